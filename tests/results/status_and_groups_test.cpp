// Status texts (STXT73), the predefined data-group table and the lookups of
// a data-group name on the output and input file.
#include "results/results_test_support.h"

namespace {

using namespace resultstest;

std::string text(int code, int length = 72) {
  std::string t(static_cast<size_t>(length), '?');
  STXT73(code, CharRef(t.data(), length));
  return t;
}

TEST(StatusTexts, CodesAndTheUndefinedForm) {
  const std::string undefined = "ERROR MESSAGE NOT DEFINED, ";
  struct Case {
    int code;
    std::string want;  // the first 36 columns
  } const cases[] = {
      {7341, "File does not contain result data base."},
      {-7341, "File does not contain result data base."},
      {7356, "Record is empty or destroyed."},
      {-7301, "End of result file."},
      {-7320, undefined + "    -7320"},  // a blank row of the table
      {7357, undefined + "     7357"},   // beyond the table
      {7300, undefined + "     7300"},
      {-7399, undefined + "    -7399"},
      {0, undefined + "        0"},
      {-1234567890, undefined + "*********"},  // more than nine columns with its sign
      {INT32_MIN, undefined + "*********"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const std::string t = text(c.code);
    EXPECT_EQ(t, padded(c.want, 72));
  }
  // The texts are 60 characters: a longer TEXT is blank beyond them.
  EXPECT_EQ(text(7345, 80), padded("Specified Reference not found.", 80));
  // Under 28 characters: the first characters and no code.
  EXPECT_EQ(text(7320, 20), "ERROR MESSAGE NOT DE");
  // 28 to 35 characters: the code in the columns from 28 on that exist.
  EXPECT_EQ(text(-7320, 33), undefined + " -7320");
  EXPECT_EQ(text(-7320, 30), undefined + "***");
}

TEST(DataGroupTable, RowsAndCodesAsListed) {
  int named = 0;
  std::map<int, int> byCode;
  for (int r = 1; r <= 200; ++r) {
    if (results::predefinedName(r).empty()) {
      EXPECT_EQ(results::predefinedCode(r), 0) << r;
      continue;
    }
    ++named;
    ++byCode[results::predefinedCode(r)];
  }
  EXPECT_EQ(named, 154);
  EXPECT_EQ(byCode[0], 6);
  EXPECT_EQ(byCode[1], 25);
  EXPECT_EQ(byCode[2], 7);
  EXPECT_EQ(byCode[3], 15);
  EXPECT_EQ(byCode[20], 35);
  EXPECT_EQ(byCode[21], 26);
  EXPECT_EQ(byCode[22], 4);
  EXPECT_EQ(byCode[31], 4);
  EXPECT_EQ(byCode[40], 2);
  EXPECT_EQ(byCode[41], 13);
  EXPECT_EQ(byCode[51], 5);
  EXPECT_EQ(byCode[52], 12);
  // Landmarks of the row order.
  EXPECT_EQ(results::predefinedRow("IDENT"), 1);
  EXPECT_EQ(results::predefinedRow("BEUVLO"), 45);
  EXPECT_EQ(results::predefinedRow("GSETMEMB"), 90);
  EXPECT_EQ(results::predefinedRow("HIERARCH"), 101);
  EXPECT_EQ(results::predefinedRow("TSOILPRF"), 190);
  EXPECT_EQ(results::predefinedRow("RDSOIDSP"), 200);
}

class Lookups : public LayerTest {
 protected:
  // A group of the descriptor table defined on file.
  void define(int group, std::string_view name, int file, int code) {
    results::ResultsFileState& r = results::st();
    r.groupNames[group - 1] = name;
    results::dw(results::indOf(group), results::IFTAB) = file;
    results::dw(results::indOf(group), results::NRTAB) = code;
    r.groupCount = std::max(r.groupCount, group);
  }
  // Input on MD-file 3, output on MD-file 4 (the slots only; no file is read).
  void slots() {
    results::ResultsFileState& r = results::st();
    r.slotKind[0] = "TEVLIN";
    r.slotFile[0] = 3;
    r.slotKind[1] = "TEVLIN";
    r.slotFile[1] = 4;
    r.inputSlot = 1;
    r.outputSlot = 2;
  }
  struct Answer {
    int ind, nref, irec, status;
    bool operator==(const Answer&) const = default;
  };
  static Answer out(std::string_view name) {
    Answer a{-1, -1, -1, -1};
    LKOU73(name, a.ind, a.nref, a.irec, a.status);
    return a;
  }
  static Answer in(std::string_view name) {
    Answer a{-1, -1, -1, -1};
    LKIN73(name, a.ind, a.nref, a.irec, a.status);
    return a;
  }
};

TEST_F(Lookups, PredefinedAndUnknownNames) {
  slots();
  EXPECT_EQ(out("GNODE"), (Answer{0, 1, 3, 7309}));
  EXPECT_EQ(in("GNODE   "), (Answer{0, 1, 3, 7309}));
  EXPECT_EQ(out("BNLOAD"), (Answer{0, 2, 5, 7309}));
  EXPECT_EQ(out(""), (Answer{0, 0, 0, 7309}));  // the first blank row (44)
  EXPECT_EQ(out("NOSUCH"), (Answer{0, 0, 0, 7331}));
  EXPECT_EQ(in("NOSUCH"), (Answer{0, 0, 0, 7331}));
}

TEST_F(Lookups, GroupsOnTwoFiles) {
  slots();
  define(1, "MYDATA", 3, 121);  // on the input file
  define(2, "MYDATA", 4, 132);  // on the output file
  define(3, "ONLYOUT", 4, 122);
  define(4, "ELSEWHER", 9, 153);  // on a third file
  EXPECT_EQ(out("MYDATA"), (Answer{19, 2, 3, 0}));
  EXPECT_EQ(in("MYDATA"), (Answer{1, 1, 2, 0}));
  // The input lookup falls back on the output file.
  EXPECT_EQ(in("ONLYOUT"), (Answer{37, 2, 2, 0}));
  // A name defined only on another file: the output lookup answers 7309
  // with that group's numbers, the input lookup does not know it.
  EXPECT_EQ(out("ELSEWHER"), (Answer{0, 3, 5, 7309}));
  EXPECT_EQ(in("ELSEWHER"), (Answer{0, 0, 0, 7331}));
  // The remembered last match is checked by name and file before use.
  EXPECT_EQ(out("MYDATA"), (Answer{19, 2, 3, 0}));
  results::st().slotFile[1] = 3;  // the output is now the input's file
  EXPECT_EQ(out("MYDATA"), (Answer{1, 1, 2, 0}));
}

TEST_F(Lookups, TraceLinesFromSwitchFour) {
  slots();
  define(1, "MYDATA", 4, 121);
  results::st().printSwitch = 3;
  out("MYDATA");
  EXPECT_TRUE(messages().empty());
  results::st().printSwitch = 4;
  out("MYDATA");
  out("GNODE");
  out("NOSUCH");
  EXPECT_EQ(messages(), (std::vector<std::string>{"     Pointer table, IDGR: MYDATA  IND:   1  NREF: 1  IREC: 2",
                                                  "     Predefined data group, IDGR: GNODE  NREF: 1  IREC: 3",
                                                  "     Unknown data group type, IDGR: NOSUCH"}));
}

}  // namespace
