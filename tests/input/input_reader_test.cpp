// The input file reader: first record, data sets, comments and
// continuation cards, the echo and its closing lines, the end of the file,
// a data-check run; and the built program on the shipped example decks and
// on decks with errors.
#include "loads/run_state.h"
#include "input/input_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "frame/page.h"
#include "input/card_reader.h"
#include "input/control_tables.h"
#include "input/hydro_tables.h"
#include "input/run_blocks.h"
#include "platform/block.h"
#include "platform/record_io.h"
#include "support/test_support.h"

namespace {

using namespace haldutest;

const std::string kHeading = " H A L D U   I N P U T   P R O C E S S O R :";
const std::string kClosing = " D A T A C H E C K I N G   F I N I S H E D";

std::string echo(int number, const std::string& card) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%8d", number);
  return std::string(15, ' ') + "CARD NO" + buf + "    " + card;
}

// The least a deck needs for a clean summary: a structure on cards and a
// water depth.
const char* const kNodes[] = {
    "NODE              1.        0.        0.      -60.",
    "NODE              2.        0.        0.       10.",
};
const std::string kDiameter = "DIAM              1.       1.0";
const std::string kMember = "MEMB              1.        1.        2.        1.";
const std::string kDepth = "DPTH             50.";
const std::string kStructureCards =
    std::string(kNodes[0]) + "\n" + kNodes[1] + "\n" + kDiameter + "\n" + kMember + "\n";
const std::string kCompleteSets = "GEOM\n" + kStructureCards + "LOAD\n" + kDepth + "\n";

const std::string kSummary = " S U M M A R Y   O F   I N P U T   S P E C I F I C A T I O N S :";

bool contains(const std::vector<std::string>& ls, const std::string& line) {
  return std::find(ls.begin(), ls.end(), line) != ls.end();
}

int index_of(const std::vector<std::string>& ls, const std::string& line) {
  const auto it = std::find(ls.begin(), ls.end(), line);
  return it == ls.end() ? -1 : static_cast<int>(it - ls.begin());
}

// The reader run in-process: the deck on unit 5, the listing on unit 6.
class InputReader : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_run_state();
    gPrintControlBlock.linesPerPage = 60;
    gPrintControlBlock.listingUnit = 6;
    gPrintControlBlock.inputUnit = 5;
  }

  // Reads deck; returns the listing lines without trailing blanks.
  std::vector<std::string> read(const std::string& deck) {
    writeFile(dir_.path() / "HALDU.INP", deck);
    const std::string file = dir_.file("HALDU.INP");
    rio::OpenSpec in;
    in.file = file;
    in.status = "OLD";
    EXPECT_EQ(rio::open(5, in), 0);
    std::vector<std::string> ls;
    {
      UnitCapture listing(6);
      InputProcessor(LOGCHK, status);
      raw_ = listing.textLines();
    }
    rio::close(5);
    for (const std::string& l : raw_) ls.emplace_back(rtrim(l));
    return ls;
  }

  // The lines after the page header of the input heading's page.
  static std::vector<std::string> input_page(const std::vector<std::string>& ls) {
    const int h = index_of(ls, kHeading);
    EXPECT_GE(h, 3);
    return std::vector<std::string>(ls.begin() + h - 2, ls.end());
  }

  TempDir dir_;
  std::vector<std::string> raw_;
  bool LOGCHK = false;
  int status = 0;
};

TEST_F(InputReader, EitherCardFormKeywordOpensTheControlDataSet) {
  const std::vector<std::string> expected = {
      "",
      "",
      kHeading,
      "",
      "",
      "               *** DATA SET HALDU ***",
      "",
      "",
      "               *** END OF DATA SET   1 CARDS READ ***",
      "",
      "",
      "",
      "               *** DATA SET GEOM ***",
      "",
      "",
      echo(3, kNodes[0]),
      echo(4, kNodes[1]),
      echo(5, kDiameter),
      echo(6, kMember),
      "               *** END OF DATA SET   5 CARDS READ ***",
      "",
      "",
      "",
      "               *** DATA SET LOAD ***",
      "",
      "",
      echo(8, kDepth),
      "",
      "               *** END OF DATA SET   2 CARDS READ ***",
      "",
      "",
      "          ***** END OF DATA INPUT    9 CARDS READ *****",
  };
  for (const char* first : {"HALDU   ", "QX517   ", "HALDU", "QX517   any text after column 8"}) {
    SetUp();
    KINSCA = 3.0f;
    const auto ls = read(std::string(first) + "\n" + kCompleteSets + "END \n");
    const auto page = input_page(ls);
    ASSERT_GE(page.size(), expected.size()) << first;
    EXPECT_EQ(std::vector<std::string>(page.begin(), page.begin() + expected.size()), expected) << first;
    // The summary of the clean input follows; the closing line ends the listing.
    EXPECT_TRUE(contains(ls, kSummary)) << first;
    EXPECT_EQ(ls.back(), kClosing) << first;
    EXPECT_EQ(status, 0) << first;
    EXPECT_FALSE(LOGCHK);
    EXPECT_EQ(KINSCA, 1.0f);  // the reader's default without a KSCA card
    // Limitations page first, the input on a page of its own.
    ASSERT_GE(ls.size(), 4u);
    EXPECT_EQ(ls[0].substr(0, 6), "1DATE:");
    EXPECT_EQ(ls[2], " LIMITATIONS IN THIS VERSION OF HALDU :");
    EXPECT_EQ(ls[index_of(ls, kHeading) - 4].substr(0, 6), "1DATE:");
  }
}

TEST_F(InputReader, DataSetsSwitchInAnyOrderWithTheirRecordCounts) {
  const auto ls = read(
      "HALDU\n"
      "LONO      7.0\n"      // 2
      "C   a comment\n"      // 3
      "GEOM\n"               // 4
      "MUDP      -50.0\n"    // 5
      + kStructureCards +    // 6-9
      "HYDR\n"               // 10
      "LOAD\n"               // 11
      + kDepth + "\n"        // 12
      "GEOM\n"               // 13: back to the geometry
      "SELI      3.0\n"      // 14
      "END\n");              // 15
  EXPECT_EQ(status, 0);
  EXPECT_EQ(gRunControlBlock.LONO, 7);
  const std::vector<std::string> expected = {
      echo(2, "LONO      7.0"),
      echo(3, "C   a comment"),
      "               *** END OF DATA SET   3 CARDS READ ***",
      "",
      "",
      "",
      "               *** DATA SET GEOM ***",
      "",
      "",
      echo(5, "MUDP      -50.0"),
      echo(6, kNodes[0]),
      echo(7, kNodes[1]),
      echo(8, kDiameter),
      echo(9, kMember),
      "               *** END OF DATA SET   6 CARDS READ ***",
      "",
      "",
      "",
      "               *** DATA SET HYDR ***",
      "",
      "",
      "               *** END OF DATA SET   1 CARDS READ ***",
      "",
      "",
      "",
      "               *** DATA SET LOAD ***",
      "",
      "",
      echo(12, kDepth),
      "               *** END OF DATA SET   2 CARDS READ ***",
      "",
      "",
      "",
      "               *** DATA SET GEOM ***",
      "",
      "",
      echo(14, "SELI      3.0"),
      "",
      "               *** END OF DATA SET   2 CARDS READ ***",
      "",
      "",
      "          ***** END OF DATA INPUT   15 CARDS READ *****",
  };
  const int from = index_of(ls, echo(2, "LONO      7.0"));
  ASSERT_GE(from, 0);
  ASSERT_GE(ls.size(), from + expected.size());
  EXPECT_EQ(std::vector<std::string>(ls.begin() + from, ls.begin() + from + expected.size()), expected);
  // The data-set line keeps its blank after the last "***".
  EXPECT_TRUE(contains(raw_, "               *** DATA SET GEOM *** "));
}

TEST_F(InputReader, EchoShowsColumnsOneToNinetyOfALongRecord) {
  std::string record = padded("LONO      7.0", 84) + "XXXXXXXXXXXXXXXX";  // columns 85-100
  record += std::string(20, 'Z');                                          // columns 101-120
  read("HALDU\n" + record + "\n" + kCompleteSets + "END\n");
  EXPECT_EQ(status, 0);
  const std::string line = echo(2, padded("LONO      7.0", 84) + "XXXXXX");
  EXPECT_TRUE(contains(raw_, line)) << raw_.size();
}

TEST_F(InputReader, WordOfTheDataSetInForceIsReadAsACard) {
  const auto ls = read("HALDU\nGEOM\nGEOM\nHALD\nEND\n");
  EXPECT_EQ(status, -1);
  EXPECT_TRUE(contains(ls, echo(3, "GEOM")));
  EXPECT_TRUE(contains(ls, "      *** ERROR CARD NO    3: UNKNOWN KEYWORD * GEOM *"));
  // A control data-set word inside another data set is just a card.
  EXPECT_TRUE(contains(ls, "      *** ERROR CARD NO    4: UNKNOWN KEYWORD * HALD *"));
  EXPECT_TRUE(contains(ls, "               *** END OF DATA SET   3 CARDS READ ***"));
  EXPECT_TRUE(contains(ls, kClosing));
}

TEST_F(InputReader, ContinuationCardsAndTheBlankRecord) {
  const auto ls = read(
      "HALDU\n"
      "          1.0       2.0\n"   // 2: no card before it: named by the first record
      "DBUG      1.0       3.0\n"   // 3
      "C   a comment keeps the card name\n"
      "          2.0       4.0\n"   // 5: a second DBUG card
      "\n"                          // 6: blank: an error, and a third DBUG card
      "END\n");
  EXPECT_EQ(status, -1);
  EXPECT_TRUE(contains(ls, "      *** ERROR CARD NO    2: UNKNOWN KEYWORD * HALD *"));
  EXPECT_TRUE(contains(ls, echo(5, "          2.0       4.0")));
  EXPECT_EQ(gPrintOptionTable.nDBUG, 3);
  EXPECT_EQ(gPrintOptionTable.printOptions[1][0], 2.0f);
  EXPECT_EQ(gPrintOptionTable.printOptions[1][1], 4.0f);
  EXPECT_EQ(gPrintOptionTable.printOptions[2][0], 0.0f);
  const int blank = index_of(ls, "          CARD NO   6 ERROR: BLANK LINE FOUND");
  ASSERT_GT(blank, 0);
  EXPECT_EQ(ls[blank - 1], "");
  EXPECT_EQ(ls[blank + 1], rtrim(echo(6, "")));
  EXPECT_TRUE(contains(ls, "               *** END OF DATA SET   6 CARDS READ ***"));
}

TEST_F(InputReader, WrongFirstRecordIsReportedAndTheNextRecordOpensTheDataSet) {
  const auto ls = read("XX\nLONO      5.0\nLONO      7.0\n" + kCompleteSets + "END\n");
  EXPECT_TRUE(contains(raw_, "          CARD NO   1 ERROR: WRONG KEY WORD *XX      *"));
  EXPECT_FALSE(contains(ls, "               *** DATA SET HALDU ***"));
  // Record 2 is consumed by opening the data set; record 3 is the card.
  EXPECT_FALSE(contains(ls, echo(2, "LONO      5.0")));
  EXPECT_TRUE(contains(ls, "               *** END OF DATA SET   1 CARDS READ ***"));
  EXPECT_TRUE(contains(ls, "               *** DATA SET HALD ***"));
  EXPECT_EQ(gRunControlBlock.LONO, 7);
  EXPECT_EQ(gCardCountBlock.nLONO, 1);
  EXPECT_EQ(status, 0);  // not an input error by itself
}

TEST_F(InputReader, EndOfFileBeforeTheEndCard) {
  struct Case {
    const char* deck;
    int LONO;
  };
  for (const Case& c : {Case{"", 0}, Case{"HALDU\nLONO      5.0\n", 5}, Case{"HALDU", 0}}) {
    SetUp();
    const auto ls = read(c.deck);
    EXPECT_EQ(status, -1) << c.deck;
    EXPECT_TRUE(contains(raw_, "          END OF FILE ECOUNTERED  ")) << c.deck;
    EXPECT_FALSE(contains(ls, "          ***** END OF DATA INPUT    2 CARDS READ *****"));
    EXPECT_EQ(ls.back(), kClosing);
    EXPECT_EQ(gRunControlBlock.LONO, c.LONO);
  }
}

TEST_F(InputReader, DataCheckStartsEveryFurtherDataSetOnANewPage) {
  const std::string sets = "GEOM\nMUDP      -50.0\n" + kStructureCards + "HYDR\nLOAD\n" + kDepth + "\nEND\n";
  const auto check = read("HALDU\nCHCK\n" + sets);
  EXPECT_TRUE(LOGCHK);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(contains(check, kSummary));
  EXPECT_FALSE(contains(check, kClosing));  // the caller prints its own end line
  for (const char* set : {"               *** DATA SET GEOM ***", "               *** DATA SET HYDR ***",
                          "               *** DATA SET LOAD ***"}) {
    const int i = index_of(check, set);
    ASSERT_GE(i, 3);
    EXPECT_EQ(check[i - 3].substr(0, 6), "1DATE:") << set;
  }

  SetUp();
  LOGCHK = false;
  const auto normal = read("HALDU\n" + sets);
  EXPECT_EQ(status, 0);
  for (const char* set : {"               *** DATA SET GEOM ***", "               *** DATA SET HYDR ***",
                          "               *** DATA SET LOAD ***"}) {
    const int i = index_of(normal, set);
    ASSERT_GE(i, 3);
    EXPECT_EQ(normal[i - 3], "") << set;
  }
}

// One record of the record form: "(A8,1P,4E16.8)" lines, the name on the first.
std::string record(const char* name, std::vector<double> values) {
  while (values.size() % 4 != 0) values.push_back(0.0);
  std::string out;
  for (size_t i = 0; i < values.size(); i += 4) {
    char line[80];
    std::snprintf(line, sizeof line, "%-8s%16.8E%16.8E%16.8E%16.8E\n", i == 0 ? name : "", values[i],
                  values[i + 1], values[i + 2], values[i + 3]);
    out += line;
  }
  return out;
}

TEST_F(InputReader, RecordFormIsReadByTheRecordReaderAndSummarised) {
  // EXEC: superelement 1, data-check flag, no save files, LONO 5.
  const auto exec = [](double check) { return record("EXEC", {1, check, 0, 0, 0, 5}); };
  const std::string head = record("IHALDU", {0, 0, 0, 0});
  const std::string tail = record("DPTH", {50}) + record("IEND", {0});
  const struct {
    std::string deck;
    int status;
    bool check;    // data check asked for by the EXEC record
    bool summary;  // the summary is listed
    std::string error;
  } cases[] = {
      {head + exec(0) + tail, 0, false, true, ""},
      {head + exec(1) + tail, 0, true, true, ""},
      // An unknown record stops the reading: named in the count message of
      // the card interpreter, no summary.
      {head + exec(0) + record("MUDQ", {1}) + tail, -1, false, false,
       "      *** ERROR CARD NO   1: ALREADY    0 CARD(S) OF TYPE *MUDQ* HAVE BEEN INPUT"},
  };
  for (const auto& c : cases) {
    SetUp();
    SCOPED_TRACE(c.deck);
    const auto ls = read(c.deck);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(LOGCHK, c.check);
    EXPECT_EQ(gRunControlBlock.IMODE, 1);
    EXPECT_EQ(gRunControlBlock.ISETOP, 1);
    EXPECT_EQ(gRunControlBlock.LONO, 5);
    EXPECT_EQ(contains(ls, kSummary), c.summary);
    EXPECT_EQ(contains(ls, "    THE PROGRAM IS USED IN INTERFACE MODE WITH PARAMETERS:"), c.summary);
    EXPECT_EQ(contains(ls, "    DEPTH=      50.000"), c.summary);
    // No card-form lines: no data set, no echo, no card count; no end of file.
    EXPECT_FALSE(contains(ls, "               *** DATA SET HALDU ***"));
    for (const std::string& l : ls) {
      EXPECT_NE(l.rfind(std::string(15, ' ') + "CARD NO", 0), 0u) << l;
      EXPECT_EQ(l.find("END OF DATA"), std::string::npos) << l;
    }
    EXPECT_FALSE(contains(raw_, "          END OF FILE ECOUNTERED  "));
    if (!c.error.empty()) {
      EXPECT_TRUE(contains(ls, c.error));
    }
    EXPECT_EQ(ls.back() == kClosing, !c.check);
  }
}

// ---------------------------------------------------------------- built program

struct ProgramListing {
  RunResult run;
  std::vector<std::string> lines;  // without trailing blanks
  std::vector<std::string> raw;
};

ProgramListing run_deck(const std::string& deck) {
  TempDir dir;
  writeFile(dir.path() / "HALDU.INP", deck);
  ProgramListing p;
  p.run = runProgram(dir.path());
  p.raw = lines(readFile(dir.path() / "HALDU.LIS"));
  // The listing opens with the start-up banner page; the input listing
  // begins with the first page header.
  size_t first = 0;
  while (first < p.raw.size() && p.raw[first].rfind("1DATE:", 0) != 0) ++first;
  p.raw.erase(p.raw.begin(), p.raw.begin() + static_cast<std::ptrdiff_t>(first));
  for (const std::string& l : p.raw) p.lines.emplace_back(rtrim(l));
  return p;
}

std::string example(const std::string& name) {
  return readFile(std::string(HALDU_TEST_DATA) + "/../../examples/" + name);
}

bool starts(const std::string& s, const std::string& head) { return s.rfind(head, 0) == 0; }

TEST(InputReaderProgram, ExampleDecksAreReadWithoutErrorAndEndNormally) {
  for (const char* name : {"jacket.inp", "freq.inp", "time.inp"}) {
    SCOPED_TRACE(name);
    const std::string deck = example(name);
    const std::vector<std::string> cards = lines(deck);
    ASSERT_GT(cards.size(), 5u);
    const ProgramListing p = run_deck(deck);
    EXPECT_EQ(p.run.exitCode, 0) << p.run.err;
    EXPECT_TRUE(contains(p.lines, " LIMITATIONS IN THIS VERSION OF HALDU :"));
    EXPECT_TRUE(contains(p.lines, "    -  CARD TYPE LEG            :        50"));
    EXPECT_TRUE(contains(p.lines, kHeading));
    // Every example runs through its load pass to a normal end.
    EXPECT_TRUE(contains(p.lines, " P R O G R A M   N O R M A L   E N D"));
    EXPECT_FALSE(contains(p.lines, " P R O G R A M   A B O R T"));
    EXPECT_TRUE(contains(p.lines, "STRUCTURE LOADS:"));
    for (const std::string& l : p.lines) {
      // the return of the step that ends the run, with its flag
      if (l.find(" *** ERROR RETURN FROM ") == 0 || l.find("     ERROR FLAG =") == 0) continue;
      EXPECT_EQ(l.find("ERROR"), std::string::npos) << l;
    }

    // Every record but the first, the data-set words and END is echoed,
    // with its record number, in card order.
    int echoed = 0, sets = 0, counted = 0;
    for (size_t k = 1; k < cards.size(); ++k) {
      const std::string head = padded(cards[k], 4);
      if (head == "GEOM" || head == "HYDR" || head == "LOAD" || head == "END ") continue;
      EXPECT_TRUE(contains(p.lines, std::string(rtrim(echo(static_cast<int>(k + 1), cards[k]))))) << cards[k];
      ++echoed;
    }
    int echoLines = 0;
    for (const std::string& l : p.lines) {
      if (starts(l, std::string(15, ' ') + "CARD NO")) ++echoLines;
      if (starts(l, "               *** END OF DATA SET")) {
        ++sets;
        counted += std::stoi(l.substr(35, 4));
      }
    }
    EXPECT_EQ(echoLines, echoed);
    EXPECT_EQ(sets, 4);  // control, geometry, hydrodynamic, load
    EXPECT_EQ(counted, static_cast<int>(cards.size()) - 1);
    char total[80];
    std::snprintf(total, sizeof total, "          ***** END OF DATA INPUT %4d CARDS READ *****",
                  static_cast<int>(cards.size()));
    EXPECT_TRUE(contains(p.lines, total));

    // Every page under the same header; a page runs over its 60 lines
    // only by the last statement that is counted after it is written.
    int pageLines = 0, fullPages = 0;
    for (const std::string& l : p.raw) {
      if (starts(l, "1")) {
        EXPECT_EQ(l.substr(1, 117), p.raw.front().substr(1, 117));
        if (pageLines == 60) ++fullPages;
        pageLines = 0;
      }
      EXPECT_LE(++pageLines, 64);
    }
    if (std::string(name) == "jacket.inp") {
      EXPECT_GE(fullPages, 2);  // pages of echo lines
    }
  }
}

TEST(InputReaderProgram, PageHeaderFieldsStandInTheirColumns) {
  const ProgramListing p = run_deck(example("jacket.inp"));
  ASSERT_FALSE(p.raw.empty());
  const std::string h = p.raw.front().substr(1);  // after the carriage control
  ASSERT_GE(h.size(), 117u);
  auto col = [&](int i, int j) { return h.substr(static_cast<size_t>(i - 1), static_cast<size_t>(j - i + 1)); };
  EXPECT_EQ(col(1, 5), "DATE:");
  const std::string date = col(7, 17);
  EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(date[0])) && date[2] == '-' && date[6] == '-') << date;
  EXPECT_NE(std::string("JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC").find(date.substr(3, 3)), std::string::npos);
  EXPECT_EQ(col(19, 23), "TIME:");
  const std::string time = col(25, 32);
  EXPECT_TRUE(time[2] == ':' && time[5] == ':') << time;
  EXPECT_EQ(col(33, 35), "   ");
  EXPECT_EQ(col(36, 42), "ORVEX :");
  EXPECT_EQ(col(44, 48), "HALDU");
  EXPECT_EQ(col(51, 58), "VERSION:");
  EXPECT_EQ(col(60, 62), "7.5");
  EXPECT_EQ(h.substr(117, 7), " PAGE :");
}

TEST(InputReaderProgram, InputErrorsEndTheRunInOrder) {
  struct Case {
    std::string deck;
    std::vector<std::string> lines;  // expected among the listing
  };
  const Case cases[] = {
      {readFile(std::string(HALDU_TEST_DATA) + "/input/bad_card.inp"),
       {"      *** ERROR CARD NO    4: UNKNOWN KEYWORD * LOMO *",
        "      *** ERROR CARD NO    7: UNKNOWN KEYWORD * DPTH *",
        "               *** END OF DATA SET   2 CARDS READ ***"}},
      {"", {"          END OF FILE ECOUNTERED"}},
      {"HALDU\nLONO      1.\n\nEND\n", {"          CARD NO   3 ERROR: BLANK LINE FOUND"}},
  };
  for (const Case& c : cases) {
    const ProgramListing p = run_deck(c.deck);
    EXPECT_EQ(p.run.exitCode, 2) << p.run.err;  // a run that ends with input errors
    for (const std::string& l : c.lines) EXPECT_TRUE(contains(p.lines, l)) << l;
    const int closing = index_of(p.lines, kClosing);
    const int errors = index_of(p.lines, " I N P U T   E R R O R S   D E T E C T E D");
    EXPECT_GE(closing, 0);
    EXPECT_GT(errors, closing);
    EXPECT_FALSE(contains(p.lines, " P R O G R A M   N O R M A L   E N D"));
  }
}

}  // namespace
