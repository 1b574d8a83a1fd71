// Wave-direction dependent coefficient groups in the hydrodynamic summary:
// grouping of the CGWD rows, each error tree, the listing of the rows, and
// the small table routines of the grouping.
#include <algorithm>
#include <string>
#include <vector>

#include "card_feed.h"
#include "input/load_tables.h"
#include "input/summaries.h"
#include "input/summary_hydro.h"

namespace {

using cardfeed::Card;

class CgwdSummary : public cardfeed::CardFeed {
 protected:
  void SetUp() override {
    CardFeed::SetUp();
    reset_load_tables();
    reset_hydro_summary_state();
  }

  // A CGWD card with coefficients 1 and 2: IGWD, DIR and ISEA (blank when empty).
  void gwd(std::string_view igwd, std::string_view dir, std::string_view isea = "") {
    feed(kHydroSet, Card("CGWD", 5).f(5, igwd).f(5, "1.").f(5, "1.").f(5, "1.").f(5, "2.").f(5, "2.").f(5, "2.")
                        .f(10, dir).f(5, isea));
  }
  // Sea state s of a deterministic run: wave theory, heading, reference number.
  static void sea(int s, float theory, float heading, float reference) {
    auto& t = gSeaCardTable.SEA;
    t(s, 1) = theory;
    t(s, 9) = heading;
    t(s, 10) = reference;
    gCardCountBlock.nSEA = std::max(gCardCountBlock.nSEA, s);
    gRunControlBlock.LOADFS = 1;
  }
  static void seas(int n) {
    for (int s = 1; s <= n; ++s) sea(s, 1.0f, 0.0f, static_cast<float>(s));
  }

  // The listing from the CGWD listing's first line to the end of the error report.
  std::vector<std::string> report() {
    const std::vector<std::string> all = listing();
    auto from = std::find(all.begin(), all.end(),
                          "FOLLOWING HYDRODYANMIC COEFFICIENTS HAVE BEEN SPECIFIED ON CGWD CARD");
    auto to = std::find(from, all.end(),
                        "  *** INFO : There may also be issues related to wrong specification of SPEC/SPEX cards");
    return {from, to};
  }
  // The lines after the first line equal to marker, up to the next empty-empty pair.
  std::vector<std::string> block(const std::string& marker, int n) {
    const std::vector<std::string> all = report();
    auto it = std::find(all.begin(), all.end(), marker);
    if (it == all.end()) return {"<" + marker + "> not found"};
    std::vector<std::string> r;
    for (++it; it != all.end() && n > 0; ++it, --n) r.push_back(*it);
    return r;
  }
  bool has(const std::string& line) {
    const std::vector<std::string> all = listing();
    return std::find(all.begin(), all.end(), line) != all.end();
  }
  float cgwd(int g, int c) { return gCgwdTables.cgwd(g, c); }
};

TEST_F(CgwdSummary, SeaStatesAndDirectionsAreCheckedAgainstTheSeaCards) {
  sea(1, 1.0f, 0.0f, 1.0f);
  sea(2, 1.0f, 30.0f, 2.0f);
  sea(3, 9.0f, 0.0f, 3.0f);  // calm sea
  gwd("4.", "45.", "2.");  // heading of sea state 2 is 30: (3b)
  gwd("", "0.", "4.");     // continues group 4; no sea state 4: (3a)
  gwd("", "0.", "3.");
  SHYD81(false, LOGERR);
  EXPECT_TRUE(LOGERR);
  const std::vector<std::string> expected = {
      "FOLLOWING HYDRODYANMIC COEFFICIENTS HAVE BEEN SPECIFIED ON CGWD CARD",
      "",
      "REC   - internal tracking number for CGWD related cards",
      "IGWD  - index specified by user on CGWD card",
      "",
      "",
      "       REC      IGWD       CD1       CD2       CD3       CM1       CM2       CM3       DIR      ISEA  DIR-ISEA",
      "",
      "         1         4      1.00      1.00      1.00      2.00      2.00      2.00     45.00         2     30.00",
      "         2         4      1.00      1.00      1.00      2.00      2.00      2.00      0.00         4      0.00",
      "         3         4      1.00      1.00      1.00      2.00      2.00      2.00      0.00         3      CALM",
      "",
      "",
      "  *** ERROR : ERRORS HAVE BEEN DETECTED.",
      "      EACH ERROR GROUP IS NUMBERED IN ORDER OF THEIR PRIORITY.",
      "      NOTE THAT ERRORS WITH HIGHER NUMBERS MAY APPEAR WHEN FIXING",
      "      ERRORS WITH LOWER NUMBERS.",
      "",
      "  *** ERROR (3a): ISEA INDEX SPECIFIED ON CGWD CARD REFERS TO UNDEFINED SEASTATE",
      "      REC           IGWD",
      "            2          4",
      "",
      "  *** ERROR (3b): DIR parameter and angle related to ISEA do not match",
      "      REC           IGWD",
      "            1          4",
      "",
      "",
      "",
  };
  EXPECT_EQ(report(), expected);
  // One group of three rows; both tables keep only their used rows.
  EXPECT_EQ(gCgwdTables.groupRows, 1);
  EXPECT_EQ(gCgwdTables.cardRows, 3);
  const float group[7] = {4, 1, 3, 3, 0, 0, 0};
  for (int c = 1; c <= 7; ++c) EXPECT_FLOAT_EQ(cgwd(1, c), group[c - 1]) << c;
  EXPECT_FLOAT_EQ(gCgwdTables.cdcm(1, 10), 30.0f);
  EXPECT_TRUE(has("             'MEMBERS WITH SPECIAL HYDRODYNAMIC PROPERTIES'"));
}

TEST_F(CgwdSummary, RowsOfAGroupMustBeConsecutive) {
  seas(3);
  gwd("1.", "0.");
  gwd("1.", "0.");  // a repeated direction, not reported: the group is not consecutive
  gwd("2.", "0.");
  gwd("1.", "90.");
  SHYD81(false, LOGERR);
  EXPECT_TRUE(LOGERR);
  EXPECT_EQ(block("  *** ERROR (1): REPEATED IGWD INDICES FOUND", 2),
            (std::vector<std::string>{"      INDEX IGWD=    1 FOUND ON     3 NON-SUBSEQUENT  RECORDS", ""}));
  EXPECT_FALSE(has("  *** ERROR (4) : DIR PARAMETER REPEATED ON"));
  const float g1[7] = {1, 1, 4, 3, -1, -1, 0}, g2[7] = {2, 3, 3, 1, 0, 0, 0};
  for (int c = 1; c <= 7; ++c) {
    EXPECT_FLOAT_EQ(cgwd(1, c), g1[c - 1]) << c;
    EXPECT_FLOAT_EQ(cgwd(2, c), g2[c - 1]) << c;
  }
}

TEST_F(CgwdSummary, RepeatedSeaStatesAreListedAsATree) {
  seas(5);
  gwd("6.", "0.", "3.");
  gwd("", "0.", "5.");
  gwd("", "90.", "3.");
  gwd("", "0.", "5.");
  gwd("", "180.");
  gwd("", "180.");  // a repeated direction as well, not reported after (2)
  gwd("8.", "0.", "9.");  // a single-row group is not checked for repeats, only its sea state
  SHYD81(false, LOGERR);
  EXPECT_TRUE(LOGERR);
  EXPECT_EQ(block("  *** ERROR (2)  : REPEATED ISEA FOUND FOR", 11),
            (std::vector<std::string>{"", "      IGWD:      6", "      |---ISEA   =       3 < isea",
                                      "      |   |--REC =       1", "      |   |--REC =       3", "      |",
                                      "      |---ISEA   =       5 < isea", "          |--REC =       2",
                                      "          |--REC =       4", "", ""}));
  EXPECT_FALSE(has("  *** ERROR (4) : DIR PARAMETER REPEATED ON"));
  EXPECT_FLOAT_EQ(cgwd(1, 6), -12.0f);
  EXPECT_EQ(block("  *** ERROR (3a): ISEA INDEX SPECIFIED ON CGWD CARD REFERS TO UNDEFINED SEASTATE", 2),
            (std::vector<std::string>{"      REC           IGWD", "            7          8"}));
}

TEST_F(CgwdSummary, RepeatedDirectionsForAnySeaState) {
  seas(2);
  gwd("3.", "0.");
  gwd("", "0.");
  gwd("", "90.");
  gwd("", "0.", "1.");  // a row with a sea state does not count among the directions
  SHYD81(false, LOGERR);
  EXPECT_TRUE(LOGERR);
  EXPECT_EQ(block("  *** ERROR (4) : DIR PARAMETER REPEATED ON", 6),
            (std::vector<std::string>{"", "      IGWD:      3", "      |---DIR    =    0.00 < dir",
                                      "          |--REC =       1", "          |--REC =       2", ""}));
  EXPECT_FLOAT_EQ(cgwd(1, 7), -11.0f);
  EXPECT_FALSE(has("  *** ERROR (3b): DIR parameter and angle related to ISEA do not match"));
}

TEST_F(CgwdSummary, SeaStateBeyondTheSeaCardTableIsUndefined) {
  // The largest reference number exceeds the table's rows; the sea state
  // named is still beyond the table and is never read.
  sea(1, 1.0f, 0.0f, 80000.0f);
  gwd("1.", "0.", "70000.");
  SHYD81(false, LOGERR);
  EXPECT_TRUE(LOGERR);
  EXPECT_EQ(block("  *** ERROR (3a): ISEA INDEX SPECIFIED ON CGWD CARD REFERS TO UNDEFINED SEASTATE", 2),
            (std::vector<std::string>{"      REC           IGWD", "            1          1"}));
  EXPECT_TRUE(has("         1         1      1.00      1.00      1.00      2.00      2.00      2.00      0.00     70000"
                  "      0.00"));
}

TEST_F(CgwdSummary, RepeatedLowestSeaStateNumberIsMarkedWithoutOverflow) {
  // -3E9 is held as the lowest integer; the repeat is still error (2).
  seas(1);
  gwd("1.", "0.", "-3E9");
  gwd("", "90.", "-3E9");
  SHYD81(false, LOGERR);
  EXPECT_TRUE(LOGERR);
  EXPECT_FLOAT_EQ(cgwd(1, 6), -11.0f);
  EXPECT_TRUE(has("  *** ERROR (2)  : REPEATED ISEA FOUND FOR"));
}

TEST_F(CgwdSummary, ValidGroupsGiveNoErrorReport) {
  seas(2);
  gwd("1.", "0.");
  gwd("", "90.");
  gwd("", "0.", "2.");
  gwd("2.", "0.", "1.");
  SHYD81(false, LOGERR);
  EXPECT_FALSE(LOGERR);
  EXPECT_FALSE(has("  *** ERROR : ERRORS HAVE BEEN DETECTED."));
  EXPECT_EQ(report().size(), 15u);  // title lines, column titles and four rows, three empty lines
}

TEST_F(CgwdSummary, OtherLoadTypesOnlyGetTheHeading) {
  gwd("1.", "0.");
  gwd("1.", "0.");
  gRunControlBlock.LOADFS = 3;
  SHYD81(false, LOGERR);
  EXPECT_FALSE(LOGERR);
  EXPECT_TRUE(has(" WAVE-DIRECTION DEPENDENT COEFFICIENTS:"));
  EXPECT_TRUE(report().empty());
  EXPECT_EQ(gCgwdTables.cardRows, CgwdTables::kCardRows);  // left as the reader made them
  EXPECT_FLOAT_EQ(cgwd(1, 1), 0.0f);
}

TEST(CgwdTableRoutines, GrowOrTrimKeepsLeadingRows) {
  int rows = 4;
  std::unique_ptr<float[]> t(new float[8]{1, 2, 3, 4, 5, 6, 7, 8});  // two columns
  GRWI81(t, rows, 2, 4);
  EXPECT_EQ(rows, 4);
  EXPECT_EQ(std::vector<float>(t.get(), t.get() + 8), (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8}));
  GRWI81(t, rows, 2, 2);
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(std::vector<float>(t.get(), t.get() + 4), (std::vector<float>{1, 2, 5, 6}));
  GRWI81(t, rows, 2, 0);
  EXPECT_EQ(rows, 0);
}

TEST(CgwdTableRoutines, MaskPositionsAndDistinctValues) {
  std::vector<int> list = {9, 9, 9};
  MSKI81({false, true, false, true}, list, 4);
  EXPECT_EQ(list, (std::vector<int>{2, 4}));
  MSKI81({false, false}, list, 2);
  EXPECT_TRUE(list.empty());

  struct Case {
    std::vector<int> values;
    int distinct;
  } cases[] = {
      {{3, 3, 0, 5, 0}, 3},
      {{}, 0},
      {{-2, -2, 4}, 2},  // a negative first entry counts, a later one does not
      {{1, -1, 2, -3}, 2},
  };
  for (const Case& c : cases) {
    int n = -1;
    IDXR81(c.values, n);
    EXPECT_EQ(n, c.distinct) << ::testing::PrintToString(c.values);
  }
}

}  // namespace
