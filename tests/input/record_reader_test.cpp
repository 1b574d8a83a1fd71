// The record form of the input: the shipped jacket in record form fills the
// blocks the card deck fills; unknown records stop the reading; count
// limits, current and coefficient tables, sea states and waves, text records.
#include "input/record_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "frame/page.h"
#include "input/card_reader.h"
#include "input/control_tables.h"
#include "input/geometry_tables.h"
#include "input/hydro_tables.h"
#include "input/input_reader.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "platform/block.h"
#include "platform/record_io.h"
#include "support/test_support.h"

namespace {

using namespace haldutest;

// Records are written to a scratch file in the layout the reader expects, read by RECD81, and
// checked through the global input blocks, the listing lines, the status and LOGCHK. The fixture
// resets the blocks, points the listing and input units at its own numbers and captures the
// listing while the reader runs. One test fills the blocks through the card interpreter first and
// compares them byte by byte with the result of the record deck. Tests that read several files
// call SetUp() again between them, because the blocks keep their values.
constexpr int kListing = 63;
constexpr int kInput = 64;

// One record as the formatted layout has it: "(A8,1P,4E16.8)" lines, the
// name on the first, then "(A72)" text lines.
std::string rec(const std::string& name, std::vector<double> values, std::vector<std::string> text = {}) {
  // A record has at least one value line, and the values fill whole lines of four. Thus 101 values
  // are written as 104, the last three 0.
  if (values.empty()) values.push_back(0.0);
  while (values.size() % 4 != 0) values.push_back(0.0);
  std::string out;
  for (size_t i = 0; i < values.size(); i += 4) {
    char line[80];
    // Continuation lines leave the eight name columns blank, which keeps them apart from the start
    // of a new record. Eight columns and four times sixteen make 72 characters, within the 80 of
    // the buffer; a name longer than eight would shift the values.
    std::snprintf(line, sizeof line, "%-8s%16.8E%16.8E%16.8E%16.8E", i == 0 ? name.c_str() : "", values[i],
                  values[i + 1], values[i + 2], values[i + 3]);
    out += line;
    out += '\n';
  }
  for (const std::string& t : text) out += padded(t, 72) + "\n";
  return out;
}

const std::string kHead = rec("IHALDU", {0, 0, 0, 0});
const std::string kEnd = rec("IEND", {0});

// The count line of the card interpreter.
std::string count_line(int number, int max, const std::string& name) {
  char buf[100];
  // The name is cut or padded to exactly four characters: XXXXXXXX shows as XXXX, and an empty
  // name as four blanks between the stars.
  std::snprintf(buf, sizeof buf, "      *** ERROR CARD NO%4d: ALREADY %4d CARD(S) OF TYPE *%-4.4s* HAVE BEEN INPUT",
                number, max, name.c_str());
  return buf;
}

// The blocks are global, so values of one reading would otherwise show up in the next. The print
// control block is not among them and is reset by the fixture.
void reset_input_blocks() {
  reset_run_blocks();
  reset_card_blocks();
  reset_control_tables();
  reset_geometry_tables();
  reset_hydro_tables();
  reset_load_tables();
}

class RecordReader : public ::testing::Test {
 protected:
  // Also called by tests in mid-run to start over. It resets the blocks but not the members status
  // and LOGCHK, so a test that depends on their start value must set them itself.
  void SetUp() override {
    reset_input_blocks();
    reset_block(gPrintControlBlock);
    // Large enough that no page break puts header lines between the captured messages.
    gPrintControlBlock.linesPerPage = 1000000;
    gPrintControlBlock.listingUnit = kListing;
    gPrintControlBlock.headerUnit = kListing;
    gPrintControlBlock.inputUnit = kInput;
  }
  // The records leave their values in the input blocks.
  void TearDown() override {
    reset_input_blocks();
    reset_block(gPrintControlBlock);
  }

  // Reads a record file (its first line already taken, as the input
  // reader does); returns the listing lines without trailing blanks.
  std::vector<std::string> read_file(const std::string& path) {
    rio::OpenSpec in;
    in.file = path;
    in.status = "OLD";
    // The identification line must be taken before RECD81 is called, which continues with the line
    // after it.
    EXPECT_EQ(rio::open(kInput, in), 0);
    std::string first;
    EXPECT_EQ(rio::read_line(kInput, first), 0);
    EXPECT_EQ(first.substr(0, 8), "IHALDU  ");
    std::vector<std::string> out;
    {
      // The capture lives only in this inner scope: the lines are copied into out before it ends,
      // and the input unit is closed afterwards.
      UnitCapture listing(kListing);
      RECD81(LOGCHK, status);
      for (const std::string& l : listing.textLines()) out.emplace_back(rtrim(l));
    }
    rio::close(kInput);
    return out;
  }

  // Puts the identification record in front and overwrites the same scratch file on each call.
  std::vector<std::string> read(const std::string& records) {
    const std::string path = dir_.file("records.inp");
    writeFile(path, kHead + records);
    return read_file(path);
  }

  TempDir dir_;
  bool LOGCHK = false;
  int status = 0;
};

// ---------------------------------------------------------------- the jacket in both forms

// Reads the card deck through the card interpreter, data set by data set.
void read_card_deck(const std::string& path, bool& LOGCHK, bool& LOGERR) {
  // Data set 1 lasts until the GEOM line; HYDR and LOAD start 3 and 4. The number counts every
  // line, comments and headings included, so that it stays the line's place in the deck.
  int dataSet = 1, number = 0;
  for (const std::string& line : lines(readFile(path))) {
    ++number;
    // Padding to 100 columns lets short lines be read by column.
    const std::string card = padded(line, 100);
    const std::string head = card.substr(0, 4);
    if (number == 1 || head == "C   ") continue;
    if (head == "END ") return;
    if (head == "GEOM") { dataSet = 2; continue; }
    if (head == "HYDR") { dataSet = 3; continue; }
    if (head == "LOAD") { dataSet = 4; continue; }
    CARD81(dataSet, head, number, card, LOGCHK, LOGERR);
  }
}

// Address and size of a block. Comparing raw bytes covers every field without naming it, but it is
// stricter than comparing values: 0 and -0 differ.
struct BlockBytes {
  const char* name;
  const void* at;
  size_t size;
};

#define BLOCK(b) BlockBytes{#b, &(b), sizeof(b)}

// The order is the same on each call, so entry b of two snapshots and of this list is the same
// block. A block left out here is not compared by the jacket test.
std::vector<BlockBytes> input_blocks() {
  return {BLOCK(gRunControlBlock),     BLOCK(gEnvironmentConstants), BLOCK(gUnitScaleFactors),
          BLOCK(gSpecialOptions),      BLOCK(gPrintOptionTable),     BLOCK(gCardCountBlock),
          BLOCK(gMwiaSettings),        BLOCK(gMemberDebugTable),     BLOCK(gGeometryTables),
          BLOCK(gCoefficientTables),   BLOCK(gMarineGrowthTable),    BLOCK(gMemberRangeTables),
          BLOCK(gDepthTable),          BLOCK(gCurrentTables),        BLOCK(gSeaCardTable),
          BLOCK(gSeaSimulationInput),  BLOCK(gNewWaveCardValues),    BLOCK(gConductorPrintTable),
          BLOCK(gKinematicsPrintTable), BLOCK(gSegmentationRanges),  BLOCK(gWindTable),
          BLOCK(gAutoSegmentationSettings), BLOCK(KINSCA)};
}

// Copies the bytes, because the blocks are reset and filled again before the comparison.
std::vector<std::vector<unsigned char>> snapshot() {
  std::vector<std::vector<unsigned char>> s;
  for (const BlockBytes& b : input_blocks()) {
    const auto* p = static_cast<const unsigned char*>(b.at);
    s.emplace_back(p, p + b.size);
  }
  return s;
}

TEST_F(RecordReader, JacketRecordsFillTheBlocksOfTheCardDeck) {
  bool cardLOGERR = false;
  // The card deck is read first and its result kept as the reference. The checks that follow make
  // sure it really holds two sea states and a current table, so that two empty results cannot pass
  // as equal.
  read_card_deck(std::string(HALDU_TEST_DATA) + "/../../examples/jacket_model.inp", LOGCHK, cardLOGERR);
  ASSERT_FALSE(cardLOGERR);
  ASSERT_EQ(gCardCountBlock.nSEA, 2);
  ASSERT_EQ(gCurrentTables.nLevels(1), 2);
  // The sea-state rows of long-form SEA cards.
  for (int n = 1; n <= 2; ++n) {
    EXPECT_EQ(gSeaCardTable.SEA(n, 10), static_cast<float>(-n));
    EXPECT_EQ(gSeaCardTable.SEA(n, 11), 1.0f);
    EXPECT_EQ(gSeaCardTable.SEA(n, 12), 1.0f);
    EXPECT_EQ(gSeaCardTable.SEA(n, 13), -1.0f);
  }

  // What the record layouts cannot carry, set on the card result: a current
  // level is given as speed and direction, which marks its table -1, and the
  // CRNT record keeps no previous level.
  gCurrentTables.flag(1) = -1.0f;
  gCurrentTables.previousZ = -1.0f;
  const auto cards = snapshot();

  // The reset must come after the snapshot of the card result. Afterwards LOGCHK and status get
  // values that show what the reader does: the EXEC record has to clear LOGCHK, and a reading
  // without errors has to leave the 7 in status.
  SetUp();
  LOGCHK = true;  // EXEC clears it
  status = 7;
  const auto listing = read_file(std::string(HALDU_TEST_DATA) + "/../../examples/jacket_records.inp");
  EXPECT_TRUE(listing.empty());
  EXPECT_EQ(status, 7);
  EXPECT_FALSE(LOGCHK);

  const auto records = snapshot();
  const auto blocks = input_blocks();
  for (size_t b = 0; b < blocks.size(); ++b) {
    const auto& x = cards[b];
    const auto& y = records[b];
    // Looks for the first differing byte. Reaching the full size means equal blocks; otherwise the
    // position leads to the field.
    size_t first = 0;
    while (first < x.size() && x[first] == y[first]) ++first;
    EXPECT_EQ(first, x.size()) << blocks[b].name << " differs first at byte " << first;
  }
}

// ---------------------------------------------------------------- end of the reading

TEST_F(RecordReader, IdentificationAndEndOnlyStoreNothing) {
  // Two endings are tried, with an IEND record and with the plain end of the file. Both count as a
  // normal end once a record follows the first line, so status keeps its 3.
  for (const std::string& tail : {kEnd, std::string()}) {
    SetUp();
    const std::string path = dir_.file("records.inp");
    writeFile(path, kHead + rec("IHALDU", {0}) + tail);
    status = 3;
    EXPECT_TRUE(read_file(path).empty());
    EXPECT_EQ(status, 3);
  }
  // No IEND: the last record is still stored.
  EXPECT_TRUE(read(rec("MUDP", {-40})).empty());
  EXPECT_EQ(gGeometryTables.mudplane, -40.0f);
}

TEST_F(RecordReader, UnknownRecordStopsTheReading) {
  // WFRQ is a known name, so this case is refused for its length alone: 100 values still pass in
  // the test of the full lists, 101 do not.
  std::vector<double> many(101, 1.0);
  const struct {
    std::string record;  // between MUDP and DPTH
    std::string name;    // as the message shows it
  } cases[] = {
      {rec("MUDQ", {1}), "MUDQ"},
      {rec("XXXXXXXX", {1}), "XXXX"},  // a placeholder of the name table
      {rec("mudp", {1}), "mudp"},      // names keep their letter case
      {rec("WFRQ", many), "WFRQ"},     // more values than the buffer takes
  };
  for (const auto& c : cases) {
    SetUp();
    const auto ls = read(rec("MUDP", {-40}) + c.record + rec("DPTH", {50}) + kEnd);
    // The message carries number 1, the place of MUDP, and maximum 0, although the refused record
    // is the second after the identification.
    EXPECT_EQ(ls, std::vector<std::string>{count_line(1, 0, c.name)}) << c.name;
    EXPECT_EQ(status, -1);
    EXPECT_EQ(gGeometryTables.mudplane, -40.0f);  // stored before
    EXPECT_EQ(gCardCountBlock.nDPTH, 0);          // never read
    EXPECT_EQ(gSeaSimulationInput.frequencies[0], 0.0f);
  }
}

// Differs from the plain end of file above in that no record at all follows the first line; the
// message then has a blank name.
TEST_F(RecordReader, FileEndingAfterIdentificationIsAnError) {
  const std::string path = dir_.file("records.inp");
  writeFile(path, kHead);
  EXPECT_EQ(read_file(path), std::vector<std::string>{count_line(1, 0, "")});
  EXPECT_EQ(status, -1);
}

// ---------------------------------------------------------------- counts and ranges

TEST_F(RecordReader, SurplusRecordsAreReportedAndReadingGoesOn) {
  std::string records = rec("NODE", {1, 0, 0, 0}) + rec("MEMB", {1, 1, 2, 1});
  // These are records 3 to 13, so the eleventh COEF is reported as number 13 and the second MOMT
  // as 15.
  for (int i = 1; i <= 11; ++i) records += rec("COEF", {-10.0 * i, 0, 1, 0, 1});
  records += rec("MOMT", {1, 2, 3}) + rec("MOMT", {4, 5, 6}) + rec("MUDP", {-30}) + kEnd;
  const auto ls = read(records);
  // NODE and MEMB are reported at their first record with a maximum of 0, which means that this
  // form does not take them at all.
  EXPECT_EQ(ls, (std::vector<std::string>{count_line(1, 0, "NODE"), count_line(2, 0, "MEMB"),
                                          count_line(13, 10, "COEF"), count_line(15, 1, "MOMT")}));
  EXPECT_EQ(status, -1);
  EXPECT_EQ(gCoefficientTables.nCOEF, 10);
  // The tenth row still holds -100; the surplus record with -110 has not overwritten it.
  EXPECT_EQ(gCoefficientTables.COEF(10, 1), -100.0f);
  EXPECT_EQ(gEnvironmentConstants.momentReference[2], 3.0f);
  EXPECT_EQ(gGeometryTables.mudplane, -30.0f);  // after the errors
}

TEST_F(RecordReader, MemberRangesDefaultTheirStepAndIndex) {
  // ELIM runs backwards, from 5 to 3, and MGRW has both levels 0: these two are reported. SPEC has
  // a last member of 0 and is accepted, and FLOO gives its own step and index, which must be kept.
  const auto ls = read(rec("ELIM", {5, 3, 0, 2, 0}) + rec("FLOO", {1, 9, 2, 1, 4}) +
                       rec("SPEC", {1, 0, 0, 0, 0, 1.1, 0.2, 2.0, 0.3, 7}) + rec("MGRW", {0, 0, 0.1, 0.02, 1}) +
                       kEnd);
  const std::string range = "      *** ERROR CARD NO%4d: WRONG MEMBER RANGE DEFINITION, CARD TYPE *%s*";
  char elim[100], mgrw[100];
  std::snprintf(elim, sizeof elim, range.c_str(), 1, "ELIM");
  std::snprintf(mgrw, sizeof mgrw, range.c_str(), 4, "MGRW");
  EXPECT_EQ(ls, (std::vector<std::string>{elim, mgrw}));
  const MemberRangeTables& t = gMemberRangeTables;
  // Stored all the same, a zero step and a zero index made 1.
  const float elimRow[5] = {5, 3, 1, 2, 1};
  for (int j = 1; j <= 5; ++j) EXPECT_EQ(t.XELIM(1, j), elimRow[j - 1]) << j;
  EXPECT_EQ(t.XFLOO(1, 3), 2.0f);
  EXPECT_EQ(t.XFLOO(1, 5), 4.0f);
  EXPECT_EQ(t.XSPEC(1, 3), 1.0f);
  EXPECT_EQ(t.XSPEC(1, 10), 7.0f);
  // The SPEC record has ten values; the column after them stays 0.
  EXPECT_EQ(t.XSPEC(1, 11), 0.0f);
  EXPECT_EQ(gMarineGrowthTable.count, 1);
  EXPECT_EQ(gMarineGrowthTable.rows(1, 3), 0.1f);
}

TEST_F(RecordReader, FrequencyAndAmplitudeListsTakeAtMost98Values) {
  // The first word is the count and the list starts at the third, so 98 entries make a record of
  // exactly 100 values.
  std::vector<double> full{98, 0};
  for (int i = 1; i <= 98; ++i) full.push_back(0.01 * i);
  EXPECT_TRUE(read(rec("WFRQ", full) + rec("WAMP", full) + kEnd).empty());
  const SeaSimulationInput& s = gSeaSimulationInput;
  EXPECT_EQ(s.frequencies[0], 98.0f);
  // The two lists are stored differently: frequency i is at place i + 2, with the count at place
  // 0, while amplitude i is at place i - 1 without leading words.
  EXPECT_EQ(s.frequencies[3], 0.01f);
  EXPECT_EQ(s.frequencies[100], 0.98f);
  EXPECT_EQ(s.frequencies[101], 0.0f);
  EXPECT_EQ(s.amplitudes[97], 0.98f);
  EXPECT_EQ(s.amplitudes[98], 0.0f);

  SetUp();
  // The count says 99 but only 98 values follow. A real 99th value would make the record 101 long,
  // and it would stop the reading as an unknown one instead of reaching the limit check.
  std::vector<double> over{99, 0};
  for (int i = 1; i <= 98; ++i) over.push_back(1.0);
  const auto ls = read(rec("WFRQ", over) + rec("WAMP", over) + kEnd);
  EXPECT_EQ(ls, (std::vector<std::string>{count_line(1, 98, "WFRQ"), count_line(2, 98, "WAMP")}));
  EXPECT_EQ(status, -1);
  EXPECT_EQ(gSeaSimulationInput.frequencies[0], 0.0f);
  EXPECT_EQ(gSeaSimulationInput.amplitudes[0], 0.0f);
}

// ---------------------------------------------------------------- current tables

TEST_F(RecordReader, CurrentTableLevels) {
  // Speed and direction: cos 60 = 1/2, sin 30 = 1/2.
  EXPECT_TRUE(read(rec("CRNT", {4, 0, 2, -10, 2, 60, 0, 2, 30}) + rec("CRNT", {7, 1, 1, -5, 0.5, 0}) + kEnd)
                  .empty());
  // Each record gives the table number, the kind, the number of levels and then z, speed and
  // direction for each level. Kind 0 is split into components, so speed 2 at 60 degrees becomes 1
  // and the root of 3; kind 1 keeps the speed as VX.
  const CurrentTables& t = gCurrentTables;
  EXPECT_EQ(t.nTables, 2);
  EXPECT_EQ(t.tableNumber(1), 4.0f);
  EXPECT_EQ(t.nLevels(1), 2);
  EXPECT_EQ(t.flag(1), -1.0f);
  EXPECT_NEAR(t.VX(1, 1), 1.0f, 1e-6f);
  EXPECT_NEAR(t.VY(1, 1), std::sqrt(3.0f), 1e-6f);
  EXPECT_NEAR(t.VY(2, 1), 1.0f, 1e-6f);
  EXPECT_EQ(t.Z(2, 1), 0.0f);
  EXPECT_EQ(t.flag(2), 1.0f);  // speed along the wave
  EXPECT_EQ(t.VX(1, 2), 0.5f);
  EXPECT_EQ(t.VY(1, 2), 0.0f);

  // 20 levels are accepted, 21 refused; equal z on consecutive levels.
  const auto levels = [](int m, double equalAt) {
    // Builds a record of m levels with z equal to the level number. Level equalAt repeats the z of
    // the level before it: with 3 the levels are 1, 2, 2, 4, 5. As levels count from 1, equalAt 0
    // gives no repeat.
    std::vector<double> v{9, 1, static_cast<double>(m)};
    for (int i = 1; i <= m; ++i) v.insert(v.end(), {i == equalAt ? i - 1.0 : i * 1.0, 0.1, 0});
    return v;
  };
  SetUp();
  const auto ls = read(rec("CRNT", levels(20, 0)) + rec("CRNT", levels(21, 0)) + rec("CRNT", levels(5, 3)) +
                       rec("CRNT", {0, 1, 1, 1, 1}) + rec("CRNT", {1, 1, 1, 1, 1}) + rec("CRNT", {2, 1, 1, 1, 1}) +
                       kEnd);
  EXPECT_EQ(ls, (std::vector<std::string>{
                    "       *** ERROR CARD NO   2 : ALREADY  20 VALUES HAVE BEEN INPUT IN THIS TABLE",
                    "       *** ERROR CARD NO   3 : THE PREVIOUS CARD INPUT DESCRIBED A CURRENT VALUE AT A HIGHER Z "
                    "(TABLE NO       9.)",
                    "                     CURRENT CARDS SHOULD BE PLACED IN INCREASING Z .",
                    "       *** ERROR CARD NO   4 : ZERO IS NOT A VALID CURRENT TABLE NUMBER",
                    "       *** ERROR CARD NO   6 : ALREADY  5  TABLES HAVE BEEN INPUT"}));
  // Records 1 to 5 each take a table, the refused ones included, so the sixth finds all five in
  // use.
  EXPECT_EQ(t.nTables, 5);
  EXPECT_EQ(t.nLevels(1), 20);
  EXPECT_EQ(t.Z(20, 1), 20.0f);
  // The record with 21 levels is refused as a whole: its table is there but has no levels.
  EXPECT_EQ(t.nLevels(2), 0);
}

// ---------------------------------------------------------------- coefficient tables

TEST_F(RecordReader, CoefficientTablesByKind) {
  EXPECT_TRUE(read(rec("CDRN", {2, 0.01, 1e5, 1.2, 1e6, 0.7}) + rec("CDKC", {1, 0.05, 10, 1.1}) +
                   rec("CMRN", {1, 0, 1e5, 2.0}) + kEnd)
                  .empty());
  const CoefficientFunctionTable& d = gCoefficientTables.drag;
  // CDRN and CDKC records share the drag tables in the order they are read. One of each gives kind
  // 3, whereas the inertia side with only a CMRN record has kind 1.
  EXPECT_EQ(d.kind, 3);
  EXPECT_EQ(d.nTables(), 2);
  EXPECT_EQ(d.roughness(1), 0.01f);
  EXPECT_EQ(d.nPoints(1), 2);
  EXPECT_EQ(d.argument(2, 1), 1e6f);
  EXPECT_EQ(d.coefficient(2, 1), 0.7f);
  EXPECT_EQ(d.roughness(2), 0.05f);
  EXPECT_EQ(d.coefficient(1, 2), 1.1f);
  EXPECT_EQ(gCoefficientTables.inertia.kind, 1);
  EXPECT_EQ(gCoefficientTables.inertia.coefficient(1, 1), 2.0f);

  SetUp();
  // Ten points against a limit of nine. The record has 22 values, well within the buffer, so it is
  // the point count that refuses it.
  std::vector<double> ten{10, 0};
  for (int j = 1; j <= 10; ++j) ten.insert(ten.end(), {1e5 * j, 1.0});
  std::string six;
  // One record more than the five tables available. They are records 2 to 7 of the file, which is
  // why the message names number 7.
  for (int i = 1; i <= 6; ++i) six += rec("CMKC", {1, 0, 5, 1.5});
  const auto ls = read(rec("CDRN", ten) + six + kEnd);
  EXPECT_EQ(ls, (std::vector<std::string>{"      *** ERROR CARD NO   1: ATTEMPT TO INPUT MORE THAN 9 VALUES FOR CD",
                                          count_line(7, 5, "CMKC")}));
  // None of the ten points is kept, not even the first nine.
  EXPECT_EQ(gCoefficientTables.drag.nPoints(1), 0);
  EXPECT_EQ(gCoefficientTables.inertia.nTables(), 5);
}

TEST_F(RecordReader, DiameterRowsCountInPairs) {
  EXPECT_TRUE(read(rec("CDIA", {1, 0.7, 2}) + rec("CDIA", {2, 0.65, 1.8}) + rec("CDIA", {3, 0.6, 1.6}) + kEnd)
                  .empty());
  const CoefficientTables& c = gCoefficientTables;
  // Each record adds one row but the count goes up by pairs: three rows give 2. The sort after
  // input therefore has to find out from the diameter whether the fourth row is filled.
  EXPECT_EQ(c.nCDIA, 2);
  EXPECT_EQ(c.CDIA(3, 1), 3.0f);
  EXPECT_EQ(c.CDIA(3, 3), 1.6f);
  EXPECT_EQ(c.CDIA(4, 1), 0.0f);
}

// ---------------------------------------------------------------- sea states

TEST_F(RecordReader, SeaRecordsFollowTheLoadTypeInForce) {
  // A SEA record names its wave by number, and the WAVE records come later, so the rows are
  // completed afterwards. The FRDO record then changes the load type, and the last SEA record is
  // stored as a frequency-domain sea state.
  const auto ls = read(rec("SEA", {1, 5, 2, 30}) + rec("SEA", {2, 6, 0, 90}) + rec("SEA", {3, 7, 0, 0}) +
                       // linear with stretching variant 2, tens 1; stream function of order 5
                       rec("WAVE", {5, 1, 2, 9, 1, 1, 24, 10, 11, 15, 5}) + rec("WAVE", {6, 6, 9, 5, 0, 2, 8, 4, 7, 0.5, 0.1}) +
                       rec("WAVE", {8, 1, 0, 0, 0, 1, 1, 99, 99, 0, 0}) +  // matches no sea state
                       rec("FRDO", {2, 1, 1, 0}) + rec("SEA", {4, 0, 3, 45}) + kEnd);
  EXPECT_TRUE(ls.empty());
  const auto& t = gSeaCardTable.SEA;
  // Row 1 as the long-form card "SEA  11.2  2. 10. 11. ..." gives it: the
  // tens of the code are the wave and buoyancy flag (column 14), and the
  // options of a long-form card fill columns 10 to 13.
  const float first[14] = {std::fmod(11.2f, 10.0f), 2, 10, 11, 1, 15, 5, 24, 30, -1, 1, 1, -1, 1};
  for (int j = 1; j <= 14; ++j) EXPECT_EQ(t(1, j), first[j - 1]) << j;
  // Theory 6 with order 5 is coded as 6 + 5/100.
  EXPECT_FLOAT_EQ(t(2, 1), 6.05f);
  EXPECT_EQ(t(2, 14), 0.0f);
  EXPECT_EQ(t(2, 3), 4.0f);
  EXPECT_EQ(t(2, 8), 8.0f);
  EXPECT_EQ(t(2, 10), -2.0f);
  EXPECT_EQ(t(3, 1), 0.0f);
  // No WAVE record has number 7. Until a match is found, the wave's number stands negated in this
  // column.
  EXPECT_EQ(t(3, 3), -7.0f);  // the placeholder stays
  EXPECT_EQ(t(3, 10), -3.0f);
  // The fourth SEA record is not counted here but in nSEAFRQ, because FRDO was read before it.
  EXPECT_EQ(gCardCountBlock.nSEA, 3);

  EXPECT_EQ(gRunControlBlock.LOADFS, 2);
  EXPECT_EQ(gRunControlBlock.LINMET, 2);
  EXPECT_EQ(gSpecialOptions.OPT[3], 1);
  EXPECT_EQ(gRunControlBlock.IMASS, 1);
  EXPECT_EQ(gCardCountBlock.nMASS, 1);
  EXPECT_EQ(gCardCountBlock.nOPTI, 1);
  EXPECT_EQ(gCardCountBlock.nSEAFRQ, 1);
  EXPECT_EQ(gSeaSimulationInput.SEAFRQ[0][0], 2.0f);
  // The third and fourth values of that SEA record, 3 and 45.
  EXPECT_EQ(gSeaSimulationInput.SEAFRQ[1][0], 3.0f);
  EXPECT_EQ(gSeaSimulationInput.SEAFRQ[2][0], 45.0f);
}

// A LEG record carries no marine-growth code: the leg gets full growth
// buoyancy and weight (1.0), as a LEG card with a blank code field.
TEST_F(RecordReader, LegRecordsGetFullGrowthBuoyancyAndWeight) {
  EXPECT_TRUE(read(rec("LEG", {0.5, 11, 31, 1, 0}) + rec("LEG", {1, 12, 32, 3, 4}) + kEnd).empty());
  // The five values move to columns 2 to 6 and the growth code 1 is put in front. A last value of
  // 0 becomes 1, as in the first leg, and the 4 of the second is kept.
  const float rows[2][6] = {{1, 0.5f, 11, 31, 1, 1}, {1, 1, 12, 32, 3, 4}};
  for (int n = 1; n <= 2; ++n)
    for (int j = 1; j <= 6; ++j) EXPECT_EQ(gGeometryTables.LEG(n, j), rows[n - 1][j - 1]) << n << " " << j;
  EXPECT_EQ(gCardCountBlock.nLEG, 2);
}

TEST_F(RecordReader, TimeDomainRecords) {
  // Almost every input value is different, so a value found in a block shows which word it came
  // from.
  EXPECT_TRUE(read(rec("TIDO", {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}) + rec("WSPE", {21, 22, 23, 24, 25, 26}) +
                   rec("SEA", {1, 0, 31, 32}) + kEnd)
                  .empty());
  const SeaSimulationInput& s = gSeaSimulationInput;
  EXPECT_EQ(gRunControlBlock.LOADFS, 3);
  EXPECT_EQ(gRunControlBlock.ISFSAV, 2);
  // The 21 comes from the WSPE record, so this row is put together from two records. The 14 is in
  // neither of them and is computed by the reader.
  const float seasim[9] = {2, 21, 1, 0, 0, 6, 8, 14, 0};
  for (int j = 0; j < 9; ++j) EXPECT_EQ(s.SEASIM[j], seasim[j]) << j + 1;
  EXPECT_EQ(s.GRID[0], 9.0f);
  EXPECT_EQ(gCardCountBlock.nGRID, 1);
  // The last three TIDO values come first, then the third and fourth of the SEA record, then the
  // third and fourth of TIDO.
  const float afterSea[8] = {10, 11, 12, 31, 32, 4, 5, 0};
  for (int j = 0; j < 8; ++j) EXPECT_EQ(s.LOASIM[j], afterSea[j]) << j + 1;
  // The WSPE values in changed order: its first, 21, goes to the end and its fourth, 24, just
  // before it.
  const float spectr[7] = {22, 23, 25, 26, 0, 24, 21};
  for (int j = 0; j < 7; ++j) EXPECT_EQ(s.SPECTR[j], spectr[j]) << j + 1;
}

// ---------------------------------------------------------------- text records

TEST_F(RecordReader, TextRecordsByType) {
  const std::string title(72, 'T');
  // A title line holds 76 characters but a text record only 72. The old content shows that the
  // last four are not blanked.
  gEnvironmentConstants.titleLines[0] = std::string(76, 'W');
  const auto ls = read(rec("DATE", {1, 0, 2, 72}, {"  DATE LINE 1", "  DATE LINE 2"}) +
                       rec("TEXT", {4, 0, 1, 72}, {"PRINTED"}) + rec("TEXT", {1, 0, 1, 72}, {title}) +
                       rec("TEXT", {1, 0, 6, 72}, {"1", "2", "3", "4", "5", "6"}) +
                       rec("TEXT", {9, 0, 2, 72}, {"MODEL", "LOADS"}) + rec("TEXT", {9, 0, 1, 72}, {"AGAIN"}) +
                       rec("TEXT", {7, 0, 1, 72}, {"IGNORED"}) + kEnd);
  // Each printed line has an empty line before it and one blank in front of the text. The six-line
  // title is refused against a maximum of 5 and the second prefix record against 1; type 7 passes
  // without a message.
  EXPECT_EQ(ls, (std::vector<std::string>{"", "   DATE LINE 1", "", "   DATE LINE 2", "", " PRINTED",
                                          count_line(4, 5, "TEXT"), count_line(6, 1, "TEXT")}));
  // The refused record is not counted, and the title read before it stays in place.
  EXPECT_EQ(gCardCountBlock.nTITL, 1);
  EXPECT_EQ(gEnvironmentConstants.titleLines[0].view(), title + "WWWW");  // word 19 kept
  EXPECT_EQ(rtrim(gRunControlBlock.modelPrefix.view()), "MODEL");
  EXPECT_EQ(rtrim(gRunControlBlock.loadPrefix.view()), "LOADS");
  EXPECT_EQ(gCardCountBlock.nFWAV, 1);
}

TEST_F(RecordReader, ExecutionAndConstants) {
  // Cleared first, so that the value checked below must come from the EXEC record.
  LOGCHK = false;
  EXPECT_TRUE(read(rec("EXEC", {3, 1, 2, 1, 0, 100}) + rec("CONS", {1, 32.2, 1.99, 1.2e-5}) +
                   rec("DPTH", {80, 4}) + kEnd)
                  .empty());
  const RunControlBlock& r = gRunControlBlock;
  EXPECT_TRUE(LOGCHK);
  EXPECT_EQ(r.IMODE, 1);
  EXPECT_EQ(r.ISETOP, 3);
  EXPECT_EQ(r.IGFSAV, 2);
  EXPECT_EQ(r.ILFSAV, 1);
  EXPECT_FALSE(r.loadFileFormatted);
  EXPECT_EQ(r.LONO, 100);
  EXPECT_EQ(gCardCountBlock.nLONO, 1);
  const EnvironmentConstants& e = gEnvironmentConstants;
  EXPECT_EQ(e.unitsFlag, 1.0f);
  EXPECT_EQ(e.gravity, 32.2f);
  EXPECT_EQ(e.waterDensity, 1.99f);
  // Only the single-precision constants follow the CONS record: gravity is 32.2 above, while the
  // double copy still has 9.81.
  EXPECT_EQ(e.constantsDouble[0], 9.81);  // double copies and units keep their values
  EXPECT_EQ(gUnitScaleFactors.lengthUnit, 1.0f);
  EXPECT_EQ(gDepthTable.depth[0], 80.0f);
  // The second DPTH value, 4, does not become the depth index, which stays 0.
  EXPECT_EQ(gDepthTable.depthIndex[0], 0);
  EXPECT_EQ(gDepthTable.position[1], 1);
}

}  // namespace

namespace {

// The trace of a coefficient-table record follows the trace level: entry
// after a blank line from 5 on, the input from 6 on, the output from 7 on.
TEST_F(RecordReader, CoefficientTableTraceFollowsTheTraceLevel) {
  std::vector<double> values{1, 0.02, 1e5, 1.2};
  // The trace prints twenty words of the record in two lines of ten, so all of them are given here
  // to fix the expected text.
  values.resize(20, 0.0);
  struct Case {
    int level;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {4, {}},
      {5, {"", " ENTERING SUBROUTINE CTAB81", " LEAVING SUBROUTINE CTAB81"}},
      {7,
       {"", " ENTERING SUBROUTINE CTAB81", "    WITH INPUT PARAMETERS:",
        "    CARD:  1.0000E+00 2.0000E-02 1.0000E+05 1.2000E+00 0.0000E+00 0.0000E+00 0.0000E+00"
        " 0.0000E+00 0.0000E+00 0.0000E+00",
        "           0.0000E+00 0.0000E+00 0.0000E+00 0.0000E+00 0.0000E+00 0.0000E+00 0.0000E+00"
        " 0.0000E+00 0.0000E+00 0.0000E+00",
        "    CRDNAM: CDRN     NCARD=    1", " LEAVING SUBROUTINE CTAB81", "    WITH OUTPUT PARAMETER:",
        "    LOGERR= F"}},
  };
  for (const Case& c : cases) {
    SetUp();
    gPrintControlBlock.traceLevel = c.level;
    const auto ls = read(rec("CDRN", values) + kEnd);
    EXPECT_EQ(ls, c.lines) << c.level;
    // The table must be stored alike at each level; tracing changes only the listing.
    EXPECT_EQ(gCoefficientTables.drag.nPoints(1), 1) << c.level;
  }
}

}  // namespace
