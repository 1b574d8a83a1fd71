// Load data summary, sections 1 to 5: the listing of a card file line for
// line, the defaults of an empty load data set, the IMEM checks, the
// auto-segmentation switch, the depth-index reports and the MEMS header
// repeated on a new page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "summary_fixture.h"

namespace {

using summarytest::Card;
using Lines = std::vector<std::string>;

class LoadSummary : public summarytest::SummaryTest {
 protected:
  void load(const std::string& card) { feed(kLoadSet, card); }
  void run() { SLOA81(LOGCHK, LOGERR); }
};

// MEMS card (10X,3F10.0,3F5.0): first, last and step, type, index and IMEM.
std::string mems(const char* first, const char* last, const char* imem) {
  return Card("MEMS").e({first, last, "0."}).f(5, "1.").f(5, "1.").f(5, imem);
}

TEST_F(LoadSummary, CardFileListingLineForLine) {
  feedFile(kLoadSet, "summary_load.cards");
  ASSERT_FALSE(LOGERR);
  run();
  EXPECT_TRUE(LOGERR);  // the MEMS card with IMEM 5 has no SEGM card
  const Lines expected =
      haldutest::lines(haldutest::readFile(std::string(HALDU_TEST_DATA) + "/input/summary_load.lis"));
  summarytest::expect_lines(listing(), expected);
}

TEST_F(LoadSummary, EmptyLoadDataSetListsEveryDefault) {
  run();
  EXPECT_TRUE(LOGERR);  // no water depth
  const Lines expected = {
      "", "",
      " MOMENT REFERENCE POINT:",
      " -----------------------",
      "",
      "    THE ORGIN OF THE GLOBAL COORDINATE SYSTEM WILL BE USED AS DEFAULT",
      "    FOR THE MOMENT REFERENCE POINT, I.E. : XM=0.0   YM=0.0   ZM=0.0",
      "", "",
      " MEMBER SEGMENTATION:",
      " --------------------",
      "",
      "    THE DEFAULT VALUE SEG=1.0 IS USED FOR THE MEMBER SEGMENTATION COEFFICIENT.",
      "", "",
      " SEGMENTATION BY REFERENCE TO MEMBERS:",
      " -------------------------------------",
      "",
      "    INDIVIDUAL SEGMENTATION IS NOT SPECIFIED FOR ANY MEMBERS.",
      "",
      "", "",
      " WATER DEPTH SPECIFICATION:",
      " --------------------------",
      "",
      "",
      "    *** ERROR: NO WATER DEPTH HAS BEEN SPECIFIED ON CARD TYPE DPTH ***",
      "", "",
      " CURRENT SPECIFICATION:",
      " ----------------------",
      "",
      "    NO CURRENT TABLES HAVE BEEN SPECIFIED.",
      "",
      "    *** WARNING: NO SEASTATES HAVE BEEN SPECIFIED ON CARD TYPE SEA, SEASIM OR SEAFRQ ***",
  };
  summarytest::expect_lines(listing(), expected);
}

TEST_F(LoadSummary, AutoSegmentationSkipsRangesAndMemberChecks) {
  load(Card("MSEG").e({"1.", "1.", "10."}));
  load(Card("SEGM").e({"-60.", "-20.", "3.", "0.5", "4.", "2."}));
  load(mems("1.", "0.", "7."));
  load(Card("DPTH").e({"50."}));
  ASSERT_TRUE(gAutoSegmentationSettings.enabled);
  run();
  EXPECT_FALSE(LOGERR);
  EXPECT_EQ(after(" --------------------", 3),
            (Lines{"", "    AUTO-SEGMENTATION IS ENABLED.", "    GLOBAL SEGMENTATION COEFFICIENT WILL BE IGNORED."}));
  EXPECT_EQ(after(" -------------------------------------", 3),
            (Lines{"", "    AUTO-SEGMENTATION IS ENABLED.",
                   "    ALL INDIVIDUAL SEGMENTATION COEFFICIENTS WILL BE IGNORED."}));
  EXPECT_FALSE(has("    MEMBER SEGMENTATION IS SPECIFIED FOR THE FOLLOWING DEPTH RANGES:"));
}

TEST_F(LoadSummary, ImemZeroIsIllegalAndMissingFromTheSegmTable) {
  load(Card("SEGM").e({"-60.", "-20.", "3.", "0.5", "4.", "1."}));
  load(mems("3.", "0.", "0."));
  load(Card("DPTH").e({"50."}));
  run();
  EXPECT_TRUE(LOGERR);
  const Lines rows = after("    ( OR SETNAME )            OF      TYPE       INDEX", 6);
  EXPECT_EQ(rows, (Lines{"", "", "    *** ERROR: IMEM=0 IS AN ILLEGAL VALUE", "",
                         "    *** ERROR: SEGM CARD WITH IMEM=    0 DO NOT EXISTS",
                         "        3                               1          1           0"}));
}

// Depth-index codes and per-depth exclusions recorded by the post-input checks.
TEST_F(LoadSummary, DepthIndexErrorsAndExcludedDepths) {
  load(Card("DPTH").f(10, "50.").f(5, "1."));
  load(Card("DPTH").f(10, "60.").f(5, "1."));
  load(Card("DPTH").f(10, "70.").f(5, "0."));
  gPrintControlBlock.perDepthNumbering = 1;
  gSeaStateCountTable.at(2, 6) = -3;
  gSeaStateCountTable.at(1, 6 + 2) = -1;  // depth row 2 has no sea state
  gSeaStateCountTable.at(2, 6 + 2) = -1;  // its negated depth index
  run();
  EXPECT_TRUE(LOGERR);
  EXPECT_EQ(after(" --------------------------", 16),
            (Lines{"", "", "    *** ERROR : ZERO AND NON-ZERO DEPTH INDECES USED - CARD *DPTH*", "",
                   "    *** ERROR : REPEATED DEPTH INDECES - CARD *DPTH*", "",
                   "    THE WATER DEPTH HAS BEEN SPECIFIED TO:", "",
                   "           DEPTH    IDPTN",
                   "          50.000        1",
                   "          60.000        1",
                   "          70.000        0",
                   "", "    *** WARNING: DEPTH MARKED WITH NUMBER:   1 NOT INCLUDED IN CALCULATION",
                   "", ""}));

  // Each code alone gives its own message only.
  for (int code : {-1, -2, 0}) {
    SCOPED_TRACE(code);
    restart();
    load(Card("DPTH").e({"50."}));
    gPrintControlBlock.perDepthNumbering = 1;
    gSeaStateCountTable.at(2, 6) = code;
    run();
    EXPECT_EQ(LOGERR, code != 0);
    EXPECT_EQ(has("    *** ERROR : ZERO AND NON-ZERO DEPTH INDECES USED - CARD *DPTH*"), code == -1);
    EXPECT_EQ(has("    *** ERROR : REPEATED DEPTH INDECES - CARD *DPTH*"), code == -2);
  }
}

TEST_F(LoadSummary, OnlyOneDepthWithASimulatedSea) {
  load(Card("DPTH").e({"50."}));
  load(Card("DPTH").e({"60."}));
  gCardCountBlock.nSEASIM = 1;
  run();
  EXPECT_TRUE(LOGERR);
  EXPECT_EQ(after("    DEPTH=      60.000", 2),
            (Lines{"", "    *** ERROR: ONLY ONE DEPTH IS POSSIBLE WHEN CARD TYPE SEASIM HAS BEEN SPECIFIED ***"}));
}

// Levels are measured from the sea bed: a depth of 0 or below is refused with
// its own line, each such depth once, before the wave set-up would take it
// for a breaking wave; a depth just above zero passes.
TEST_F(LoadSummary, DepthNotAboveZeroIsAnInputError) {
  load(Card("DPTH").e({"-50."}));
  load(Card("DPTH").e({"30."}));
  load(Card("DPTH").e({"0."}));
  run();
  EXPECT_TRUE(LOGERR);
  EXPECT_EQ(after("    DEPTH=       0.000", 4),
            (Lines{"", "    *** ERROR: WATER DEPTH     -50.000 IS NOT ABOVE ZERO - CARD *DPTH* ***", "",
                   "    *** ERROR: WATER DEPTH       0.000 IS NOT ABOVE ZERO - CARD *DPTH* ***"}));

  restart();
  load(Card("DPTH").e({"0.001"}));
  run();
  EXPECT_FALSE(LOGERR);
  EXPECT_FALSE(has("IS NOT ABOVE ZERO"));
}

// A MEMS list over a page break: the column header with its two blank lines
// follows the row that ends a page.
TEST_F(LoadSummary, MemsHeaderRepeatedAfterAPageBreak) {
  load(Card("SEGM").e({"-60.", "-20.", "3.", "0.5", "4.", "1."}));
  load(Card("DPTH").e({"50."}));
  for (int i = 1; i <= 40; ++i) load(mems((std::to_string(i) + ".").c_str(), "0.", "1."));
  pages(30);
  run();
  EXPECT_FALSE(LOGERR);
  const Lines all = listing();
  const std::string header = "    MEMBER  THROUGH  MEMBER  STEP SUP.ELEMENT SUP.ELEMENT    IMEM";
  int headers = 0, rows = 0;
  for (size_t i = 0; i < all.size(); ++i) {
    if (all[i].size() == 64 && all[i].substr(59) == "    1" && all[i].substr(0, 1) == " ") ++rows;
    if (all[i] != header) continue;
    ++headers;
    if (headers > 1) {
      // page header, its blank line, the header's two blank lines and first line
      EXPECT_EQ(all[i - 5].substr(0, 7), "1HEADER") << i;
      EXPECT_EQ(all[i - 4] + all[i - 3] + all[i - 2], "");
    }
  }
  EXPECT_EQ(rows, 40);
  EXPECT_EQ(headers, 3);  // rows on three pages of 30 lines
}

}  // namespace
