// Load data set cards fed as card images through the card interpreter:
// the tables they fill, the sea-state forms and conversions, the current
// tables and their errors, the lists, the sea-input cards and the load type.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "constrained/constrained_services.h"
#include "frame/page.h"
#include "input/card_reader.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "irregular_sea/sea_services.h"
#include "platform/block.h"
#include "platform/text.h"
#include "support/test_support.h"
#include "waves/wave_services.h"

namespace {

// The capture and both print units set in SetUp share this unit number, so headers and messages
// land in the one listing that the tests compare.
constexpr int kListing = 62;

// A card image: the name in columns 1-4 (or more), then from column start
// each (width, text) field right-justified in its width.
std::string img(std::string_view name, int start,
                std::initializer_list<std::pair<int, std::string_view>> fields) {
  // Fills columns 1 to start-1, so the first field begins exactly at column start.
  std::string r = padded(name, start - 1);
  // The width is compared with the text length before subtracting, so a text longer than its field
  // gets no blanks and is not cut. It then pushes the later fields to the right, so keep texts
  // within their widths. For example {5, "8."} gives three blanks and "8.".
  for (const auto& [w, t] : fields) r += std::string(w - std::min<int>(w, t.size()), ' ') + std::string(t);
  return padded(r, 100);
}

// The usual layout (10X,7E10.2): fields of 10 columns from column 11.
std::string e10(std::string_view name, std::initializer_list<std::string_view> values) {
  // Ten columns leave room for names longer than four characters, such as NEWWAVE, without moving
  // the first value from column 11.
  std::string r = padded(name, 10);
  for (std::string_view v : values) r += std::string(10 - std::min<size_t>(10, v.size()), ' ') + std::string(v);
  return padded(r, 100);
}

// SEA card (5X,3F5.0,6E10.2): V1-V3 in 5 columns, V4-V9 in 10.
std::string seaCard(std::string_view v1, std::string_view v2, std::string_view v3,
                std::initializer_list<std::string_view> rest) {
  // The name and its blanks take columns 1-5, so V1 ends in column 10, V2 in 15, V3 in 20, and V4
  // runs from 21 to 30. An empty V1 leaves columns 6-10 blank, which is how the tests below ask
  // for the short form.
  std::string r = "SEA  ";
  for (std::string_view v : {v1, v2, v3}) r += std::string(5 - std::min<size_t>(5, v.size()), ' ') + std::string(v);
  for (std::string_view v : rest) r += std::string(10 - std::min<size_t>(10, v.size()), ' ') + std::string(v);
  return padded(r, 100);
}

// CRNT card (5X,F5.0,7E10.2): the table number in columns 6-10.
std::string crnt(std::string_view table, std::initializer_list<std::string_view> rest) {
  // The table number is right-justified to end in column 10. The values after it are, in order,
  // the x, y and z components, the level z, the speed, the direction and the flag for speed along
  // the wave.
  std::string r = "CRNT " + std::string(5 - std::min<size_t>(5, table.size()), ' ') + std::string(table);
  for (std::string_view v : rest) r += std::string(10 - std::min<size_t>(10, v.size()), ' ') + std::string(v);
  return padded(r, 100);
}

// The card interpreter leaves its results in global blocks that outlive a test, so SetUp clears
// them before the test body runs. A test then feeds cards in order, reads the tables they filled,
// and compares the captured listing and LOGERR.
class LoadCards : public ::testing::Test {
 protected:
  // Tests with a table of cases call this again in their loops to start each case from empty
  // tables. It leaves number_, LOGCHK, LOGERR and the captured listing as they are, so card
  // numbers and messages run on across cases and LOGERR must be cleared by hand where it matters.
  void SetUp() override {
    reset_run_blocks();
    reset_card_blocks();
    reset_load_tables();
    reset_block(gSeaInputModule);
    reset_block(gConstrainedWaveModule);
    reset_block(gTankParameters);
    reset_block(gPrintControlBlock);
    // A page this long keeps page breaks and their headers out of the listing, which is compared
    // line by line.
    gPrintControlBlock.linesPerPage = 1000000;
    gPrintControlBlock.listingUnit = kListing;
    gPrintControlBlock.headerUnit = kListing;
  }

  void feed(const std::string& record) {
    ++number_;
    // The key is the first four characters, so NEWWAVE arrives as NEWW and SEAFRQ as SEAF, while
    // the whole record is passed for the fields. The record must hold at least the name, and the
    // helpers above pad it to 100 columns.
    CARD81(kLoadSet, std::string_view(record).substr(0, 4), number_, record, LOGCHK, LOGERR);
  }
  void feed(std::initializer_list<std::string> records) {
    for (const auto& r : records) feed(r);
  }

  // Listing lines without trailing blanks.
  std::vector<std::string> listing() {
    std::vector<std::string> r;
    for (const auto& l : capture_.textLines()) r.emplace_back(rtrim(l));
    return r;
  }

  // Both indices count from 1: the row is the sea state in input order, the column one of its 19
  // values.
  float sea(int row, int col) { return gSeaCardTable.SEA(row, col); }

  haldutest::UnitCapture capture_{kListing};
  // Raised before the card is passed on, so the first card is number 1. The error messages quote
  // it, so adding or removing a feed in a test changes the expected texts.
  int number_ = 0;
  bool LOGCHK = false;
  bool LOGERR = false;
};

// ------------------------------------------------------------------ SEA cards

TEST_F(LoadCards, LongFormSplitsTheTheoryCodeAndConvertsTheStart) {
  // v1 and steps are put on the card; the other members are the values expected in columns 1, 14,
  // 5, 6 and 8. The tens of V1 go to the flag and the rest stays as theory: 31 gives flag 3 and
  // theory 1, and 16.12 gives flag 1 and theory 6.12.
  struct Case {
    const char* v1;
    float theory;
    float flag;
    const char* steps;
    float selector, start, nsteps;
  };
  // Period 10 s, phase 30 degrees, time 2.5 s: negative steps give a phase
  // start 2.5/10*360 + 30 = 120 degrees, positive steps a time start
  // 30/360*10 + 2.5 = 3.3333 s; zero steps leave both as given.
  const Case cases[] = {
      {"31.", 1.0f, 3.0f, "-10.", 1.0f, 120.0f, 10.0f},
      {"16.12", 6.12f, 1.0f, "10.", 2.0f, 3.333333f, 10.0f},
      {"5.", 5.0f, 0.0f, "0.", 30.0f, 2.5f, 0.0f},
  };
  // The cases share one table without a reset, so n is the row that the latest card has filled.
  int n = 0;
  for (const Case& k : cases) {
    feed(seaCard(k.v1, "3.", "12.", {"10.", "30.", "2.5", "0.5", k.steps, "45."}));
    ++n;
    SCOPED_TRACE(k.v1);
    EXPECT_NEAR(sea(n, 1), k.theory, 1e-5);
    EXPECT_FLOAT_EQ(sea(n, 14), k.flag);
    EXPECT_FLOAT_EQ(sea(n, 2), 3.0f);   // current table
    EXPECT_FLOAT_EQ(sea(n, 3), 12.0f);  // height
    EXPECT_FLOAT_EQ(sea(n, 4), 10.0f);  // period
    // With steps given, this column tells how column 6 is to be read: 1 for a phase start, 2 for a
    // time start. With zero steps it holds the phase itself, 30 in the third case, and column 6
    // holds the time 2.5.
    EXPECT_FLOAT_EQ(sea(n, 5), k.selector);
    EXPECT_NEAR(sea(n, 6), k.start, 1e-4);
    EXPECT_FLOAT_EQ(sea(n, 7), 0.5f);
    // The sign of V8 has done its work in choosing the kind of start, so -10 is stored as 10.
    EXPECT_FLOAT_EQ(sea(n, 8), k.nsteps);
    EXPECT_FLOAT_EQ(sea(n, 9), 45.0f);  // heading
    // The long form carries no reference number of its own and gets the negative of its row: -1,
    // -2, -3.
    EXPECT_FLOAT_EQ(sea(n, 10), static_cast<float>(-n));
    EXPECT_FLOAT_EQ(sea(n, 11), 1.0f);
    EXPECT_FLOAT_EQ(sea(n, 12), 1.0f);
    EXPECT_FLOAT_EQ(sea(n, 13), -1.0f);
  }
  EXPECT_EQ(gCardCountBlock.nSEA, 3);
  EXPECT_EQ(gRunControlBlock.LOADFS, 1);
  EXPECT_FALSE(LOGERR);
}

// With V1 blank, V2 is the reference number and V3 the theory, and the later fields move up by
// one: height, period, phase, time, step, number of steps. What the card has no room for stays
// zero until a SEAO card with the same reference fills it.
TEST_F(LoadCards, ShortFormTakesItsOptionsFromSeaoCards) {
  // Reference 7, theory 5: height 8, period 12, phase 90, time 1, step 0.2, 20 time steps.
  feed(seaCard("", "7.", "5.", {"8.", "12.", "90.", "1.", "0.2", "20."}));
  // Negative steps again give a phase start, here 0/6*360 + 0 = 0 degrees, with the count stored
  // as 4.
  feed(seaCard("", "8.", "1.1", {"2.", "6.", "0.", "0.", "10.", "-4."}));
  ASSERT_EQ(gCardCountBlock.nSEA, 2);
  EXPECT_FLOAT_EQ(sea(1, 1), 5.0f);  // theory code not split
  EXPECT_FLOAT_EQ(sea(1, 2), 0.0f);
  EXPECT_FLOAT_EQ(sea(1, 3), 8.0f);
  EXPECT_FLOAT_EQ(sea(1, 4), 12.0f);
  EXPECT_FLOAT_EQ(sea(1, 5), 2.0f);
  // Positive steps give a time start: 90 degrees of a 12 s period is 3 s, plus the time of 1 s
  // makes 4 s.
  EXPECT_NEAR(sea(1, 6), 90.0f / 360.0f * 12.0f + 1.0f, 1e-5);
  EXPECT_FLOAT_EQ(sea(1, 8), 20.0f);
  EXPECT_FLOAT_EQ(sea(1, 10), 7.0f);
  for (int j : {9, 11, 12, 13, 14, 15, 16, 17, 18, 19}) EXPECT_EQ(sea(1, j), 0.0f) << j;
  EXPECT_NEAR(sea(2, 1), 1.1f, 1e-6);
  EXPECT_FLOAT_EQ(sea(2, 5), 1.0f);
  EXPECT_FLOAT_EQ(sea(2, 8), 4.0f);

  // SEAO (10X,12F5.2): reference 8, heading 30, kinematics and blockage
  // blank (1.0), current table 2, stretching 1, flag 4, design loads 1,
  // wind 3, method 2, depth 1, Doppler 2.
  feed(img("SEAO", 11, {{5, "8."}, {5, "30."}, {5, ""}, {5, "2."}, {5, ""}, {5, "1."},
                        {5, "4."}, {5, "1."}, {5, "3."}, {5, "2."}, {5, "1."}, {5, "2."}}));
  // Element 0 is a filler so that j is the column number. Columns 1, 3 to 8 and 10 still hold what
  // the SEA card gave; column 2 and the others come from SEAO, with the blank kinematics and
  // blockage fields read as 1 in columns 11 and 12.
  const float expected[20] = {0, 1.1f, 2, 2, 6, 1, 0, 10, 4, 30, 8, 1, 1, 1, 4, 1, 3, 2, 1, 2};
  for (int j = 1; j <= 19; ++j) EXPECT_NEAR(sea(2, j), expected[j], 1e-6) << j;
  EXPECT_EQ(gRunControlBlock.secondPassFlag, 1);
  EXPECT_EQ(sea(1, 9), 0.0f);  // the other sea state is untouched

  // A reference that names no sea state is ignored silently.
  feed(img("SEAO", 11, {{5, "9."}, {5, "77."}}));
  EXPECT_EQ(sea(1, 9), 0.0f);
  EXPECT_FLOAT_EQ(sea(2, 9), 30.0f);
  EXPECT_FALSE(LOGERR);
  EXPECT_TRUE(listing().empty());
}

// The SEAO card asks for -1, exactly the number stored in column 10, yet its heading of 30 must
// not reach the row. Equality of the two numbers is therefore not enough to pair them.
TEST_F(LoadCards, LongFormSeaStatesAreNeverMatchedBySeao) {
  feed(seaCard("1.", "", "10.", {"8.", "0.", "0.", "1.", "5.", "0."}));
  ASSERT_FLOAT_EQ(sea(1, 10), -1.0f);
  feed(img("SEAO", 11, {{5, "-1."}, {5, "30."}}));
  EXPECT_EQ(sea(1, 9), 0.0f);
  EXPECT_FLOAT_EQ(sea(1, 11), 1.0f);
}

// Distinct references are kept as given until one repeats. The third card repeats 10, which turns
// the flag off, and column 10 then holds the row numbers, also for the rows read before and for
// the later card with reference 55.
TEST_F(LoadCards, DuplicateReferenceNumbersSwitchToNumberingInOrder) {
  feed(seaCard("", "10.", "1.", {"2.", "6.", "", "", "1.", "1."}));
  feed(seaCard("", "20.", "1.", {"3.", "7.", "", "", "1.", "1."}));
  EXPECT_FLOAT_EQ(sea(2, 10), 20.0f);
  EXPECT_TRUE(gCardReaderState.seaStateNumbering);
  feed(seaCard("", "10.", "1.", {"4.", "8.", "", "", "1.", "1."}));
  EXPECT_FALSE(gCardReaderState.seaStateNumbering);
  feed(seaCard("", "55.", "1.", {"5.", "9.", "", "", "1.", "1."}));
  for (int r = 1; r <= 4; ++r) EXPECT_FLOAT_EQ(sea(r, 10), static_cast<float>(r)) << r;
  // SEAO cards now pair with the sea states in order, whatever their V1.
  for (const char* heading : {"11.", "12.", "13."}) {
    // The cards carry 55, which no row holds any longer, so the headings can reach rows 1 to 3 by
    // order alone. Row 4 has no SEAO card left and keeps heading zero.
    feed(img("SEAO", 11, {{5, "55."}, {5, heading}}));
  }
  EXPECT_FLOAT_EQ(sea(1, 9), 11.0f);
  EXPECT_FLOAT_EQ(sea(2, 9), 12.0f);
  EXPECT_FLOAT_EQ(sea(3, 9), 13.0f);
  EXPECT_EQ(sea(4, 9), 0.0f);
  EXPECT_FALSE(LOGERR);
}

// ------------------------------------------------------------------ current tables

TEST_F(LoadCards, CurrentTablesFromComponentsSpeedsAndDirections) {
  // Three cards build table 5 with levels at z 0, 10 and 20, and two build table 6 with levels at
  // -3 and 30. A repeated table number adds a level to that table, just as 0 does.
  feed({
      crnt("5.", {"0.5", "0.1", "0.", "0.", "", "", ""}),
      crnt("0.", {"0.7", "", "", "10.", "", "", ""}),          // 0 continues table 5
      crnt("5.", {"", "", "", "20.", "2.", "90.", ""}),        // speed and direction
      crnt("6.", {"", "", "", "-3.", "1.2", "", "1."}),        // speed along the wave
      crnt("6.", {"9.", "9.", "9.", "30.", "1.4", "", ""}),
  });
  EXPECT_FALSE(LOGERR);
  const CurrentTables& t = gCurrentTables;
  ASSERT_EQ(t.nTables, 2);
  EXPECT_EQ(t.tableNumber(1), 5.0f);
  EXPECT_EQ(t.nLevels(1), 3);
  EXPECT_EQ(t.flag(1), -1.0f);  // a level was given as speed and direction
  EXPECT_FLOAT_EQ(t.VX(1, 1), 0.5f);
  EXPECT_FLOAT_EQ(t.VY(1, 1), 0.1f);
  EXPECT_FLOAT_EQ(t.Z(2, 1), 10.0f);
  // Speed 2 at 90 degrees is resolved into x = 2 cos 90 = 0 and y = 2 sin 90 = 2. The tolerance is
  // needed because the cosine does not come out as an exact zero.
  EXPECT_NEAR(t.VX(3, 1), 0.0f, 1e-6);
  EXPECT_NEAR(t.VY(3, 1), 2.0f, 1e-6);
  EXPECT_EQ(t.tableNumber(2), 6.0f);
  // The flag is given on the table's first card alone, yet the second card is still read as speed
  // along the wave: 1.4 goes to VX and its three components of 9 are dropped.
  EXPECT_EQ(t.flag(2), 1.0f);
  EXPECT_EQ(t.nLevels(2), 2);
  EXPECT_FLOAT_EQ(t.Z(1, 2), -3.0f);
  // Speed along the wave; the components of such a table are not taken.
  EXPECT_FLOAT_EQ(t.VX(1, 2), 1.2f);
  EXPECT_FLOAT_EQ(t.VX(2, 2), 1.4f);
  EXPECT_EQ(t.VY(2, 2), 0.0f);
  EXPECT_EQ(t.VZ(2, 2), 0.0f);
}

TEST_F(LoadCards, CurrentCardErrors) {
  // Zero continues the table before it, and on the first card there is none, so the card is
  // refused and no table is opened.
  feed(crnt("0.", {"1.", "", "", "0."}));  // no table yet
  EXPECT_EQ(gCurrentTables.nTables, 0);
  feed(crnt("2.", {"1.", "", "", "0."}));
  feed(crnt("2.", {"1.", "", "", "5."}));
  feed(crnt("2.", {"1.", "", "", "5."}));  // z not increasing: counted, z not taken
  EXPECT_EQ(gCurrentTables.nLevels(1), 3);
  // The three levels above are followed by levels 4 to 30, with z rising from 40 to 300 so that
  // the order check stays quiet. The last pass, l = 31, is one level too many; it is card 4 + 28 =
  // 32, the number in the last message.
  for (int l = 4; l <= 31; ++l) feed(crnt("0.", {"1.", "", "", std::to_string(l * 10) + "."}));
  EXPECT_EQ(gCurrentTables.nLevels(1), 30);
  EXPECT_FLOAT_EQ(gCurrentTables.Z(30, 1), 300.0f);
  EXPECT_TRUE(LOGERR);
  const std::vector<std::string> expected = {
      "       *** ERROR CARD NO   1 : ZERO IS NOT A VALID CURRENT TABLE NUMBER",
      "       *** ERROR CARD NO   4 : THE PREVIOUS CARD INPUT DESCRIBED A CURRENT VALUE AT A "
      "HIGHER Z (TABLE NO       2.)",
      "                     CURRENT CARDS SHOULD BE PLACED IN INCREASING Z .",
      "       *** ERROR CARD NO  32 : ALREADY  30 VALUES HAVE BEEN INPUT IN THIS TABLE",
  };
  EXPECT_EQ(listing(), expected);
}

TEST_F(LoadCards, TableBeyondTheLastIsReportedWithTheLimit) {
  // A new table number on each card opens a new table. "3001." fills its five columns exactly, so
  // the last number is still read in full when the card is refused.
  for (int k = 1; k <= 3001; ++k) feed(crnt(std::to_string(k) + ".", {"1.", "", "", "0."}));
  EXPECT_EQ(gCurrentTables.nTables, 3000);
  EXPECT_EQ(gCurrentTables.tableNumber(3000), 3000.0f);
  EXPECT_TRUE(LOGERR);
  const std::vector<std::string> expected = {
      "       *** ERROR CARD NO3001 : ALREADY 3000 TABLES HAVE BEEN INPUT",
  };
  EXPECT_EQ(listing(), expected);
}

// ------------------------------------------------------------------ lists

TEST_F(LoadCards, FirstFrequencyCardTakesCountAndBounds) {
  struct Case {
    const char* count;
    bool error;
  };
  // 196 is the highest count accepted and 197 the first refused. The bounds are stored in both
  // cases, so a refused count does not stop the rest of the card.
  for (const Case k : {Case{"196.", false}, Case{"197.", true}}) {
    SetUp();
    // SetUp does not clear the error flag, and without this a failed case would carry its error
    // into the next one. The listing is not cleared either, so the single message expected after
    // the loop also proves that the first case printed nothing.
    LOGERR = false;
    feed(e10("FRQ", {k.count, "0.1", "2.", "9.", "9."}));
    EXPECT_EQ(LOGERR, k.error) << k.count;
    EXPECT_FLOAT_EQ(gSeaSimulationInput.frequencies[1], 0.1f);
    EXPECT_FLOAT_EQ(gSeaSimulationInput.frequencies[2], 2.0f);
    EXPECT_EQ(gSeaSimulationInput.frequencies[3], 0.0f);  // V4 and on not taken
    // This is the place where the next FRQ card goes on, after the two bounds at 1 and 2.
    EXPECT_EQ(gCardReaderState.listPosition, 3);
  }
  EXPECT_EQ(listing(), std::vector<std::string>{
                           " *** ERROR : THE USER DEFINED FREQUENCY No. IS BEYOND THE MAXIMUM "
                           "LIMIT."});
}

TEST_F(LoadCards, LaterFrequencyCardsWarnWithoutError) {
  // Two frequencies announced, upper bound given, then seven frequencies.
  feed(e10("FRQ", {"2.", "0.1", "2."}));
  feed(e10("FRQ", {"0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9"}));
  EXPECT_FALSE(LOGERR);
  // The warnings do not keep the values out: the seven are stored from position 3, where the first
  // card left off, up to 9.
  EXPECT_FLOAT_EQ(gSeaSimulationInput.frequencies[3], 0.3f);
  EXPECT_FLOAT_EQ(gSeaSimulationInput.frequencies[9], 0.9f);
  const std::vector<std::string> expected = {
      " *** WARNING :USER HAS INPUT NPER/TMIN/TMAX.",
      "              THE EXTRA FREQUENCIES DEFINED THROUGH FRQ LINES WILL BE OMITTED.",
      " *** WARNING :USER HAS INPUT MORE FREQUENCIES THAN DEFINED.",
      "              THE EXTRA INPUT FREQUENCIES WILL BE OMITTED.",
  };
  EXPECT_EQ(listing(), expected);
}

TEST_F(LoadCards, ListsShareOnePositionAndDropValuesBeyondTheirPlaces) {
  // OMEG: the first card takes V1 and V2, later cards seven values each.
  feed(e10("OMEG", {"1.", "30.", "7.", "7."}));
  // The first card filled places 0 and 1 and dropped its two sevens, so these values go to places
  // 2 to 8.
  feed(e10("OMEG", {"3.", "4.", "5.", "6.", "7.", "8.", "9."}));
  EXPECT_FLOAT_EQ(gNewWaveCardValues.OMEG[1], 30.0f);
  EXPECT_FLOAT_EQ(gNewWaveCardValues.OMEG[2], 3.0f);
  EXPECT_FLOAT_EQ(gNewWaveCardValues.OMEG[8], 9.0f);
  // AMP: 28 cards of 7 values reach place 196, the last of the list.
  for (int k = 1; k <= 28; ++k) feed(e10("AMP", {"1.", "1.", "1.", "1.", "1.", "1.", std::to_string(k) + "."}));
  EXPECT_FLOAT_EQ(gSeaSimulationInput.amplitudes[195], 28.0f);
  // The refused card leaves the position at 196. It is card 2 + 28 + 1 = 31, as the message says.
  feed(e10("AMP", {"5."}));  // the 29th card is one too many
  EXPECT_TRUE(LOGERR);
  EXPECT_EQ(gCardReaderState.listPosition, 196);
  // The second GRID card takes four values and sets the position to 6.
  feed(e10("GRID", {"1.", "2.", "3.", "4.", "5.", "6."}));
  // The first card gave six values, so 7 to 10 complete the ten places and 11 and 12 are dropped.
  feed(e10("GRID", {"7.", "8.", "9.", "10.", "11.", "12."}));
  for (int j = 0; j < 10; ++j) EXPECT_FLOAT_EQ(gSeaSimulationInput.GRID[j], j + 1.0f) << j;
  EXPECT_EQ(gCardReaderState.listPosition, 6);
  EXPECT_EQ(listing(), std::vector<std::string>{
                           "      *** ERROR CARD NO  31: ALREADY   28 CARD(S) OF TYPE *AMP * "
                           "HAVE BEEN INPUT"});
}

// ------------------------------------------------------------------ sea input, NewWave

TEST_F(LoadCards, SeaInputCardsStopAtThePlacesHeld) {
  // (10X,A40,3F10.0): a file name in columns 11-50, three numbers after it.
  auto seain = [](int k) {
    std::string r = padded("SEAIN     sea_" + std::to_string(k) + ".dat", 50);
    return padded(r + "        1.        2." + padded(std::to_string(k) + ".", 10), 100);
  };
  for (int k = 1; k <= 11; ++k) feed(seain(k));
  const SeaInputModule& m = gSeaInputModule;
  // One file name is held and each accepted card replaces it, so the tenth remains after the
  // eleventh is refused. The numbers are kept for all ten cards, three per card, which puts the
  // third number of card 10 at index 29.
  EXPECT_EQ(rtrim(m.fileName.view()), "sea_10.dat");
  EXPECT_FLOAT_EQ(m.seainValues[0], 1.0f);
  EXPECT_FLOAT_EQ(m.seainValues[1], 2.0f);
  EXPECT_FLOAT_EQ(m.seainValues[29], 10.0f);
  // The refused card is counted as well, so this count can exceed the number of cards held.
  EXPECT_EQ(gCardCountBlock.nSEAIN, 11);
  EXPECT_EQ(gRunControlBlock.LOADFS, 3);
  EXPECT_TRUE(LOGERR);
  EXPECT_EQ(listing(), std::vector<std::string>{
                           "      *** ERROR CARD NO  11: ALREADY   10 CARD(S) OF TYPE *SEAI* "
                           "HAVE BEEN INPUT"});
}

// Two cards of seven values fill the 14 places, and the limit in the message counts that pair as
// one. The third card is reported, the fourth is dropped without a message, and neither raises the
// count nor changes the stored values.
TEST_F(LoadCards, NewWaveCardsComeInOnePair) {
  feed(e10("NEWWAVE", {"1.", "2.", "3.", "4.", "5.", "6.", "7."}));
  feed(e10("NEWWAVE", {"8.", "9.", "10.", "11.", "12.", "13.", "14."}));
  feed(e10("NEWWAVE", {"-1.", "-1."}));
  feed(e10("NEWWAVE", {"-2.", "-2."}));
  for (int j = 0; j < 14; ++j) EXPECT_FLOAT_EQ(gNewWaveCardValues.values[j], j + 1.0f) << j;
  EXPECT_EQ(gCardCountBlock.nNEWWAVE, 2);
  EXPECT_EQ(listing(), std::vector<std::string>{
                           "      *** ERROR CARD NO   3: ALREADY    1 CARD(S) OF TYPE *NEWW* "
                           "HAVE BEEN INPUT"});
}

// ------------------------------------------------------------------ load type

TEST_F(LoadCards, LastSeaStateCardSetsTheLoadType) {
  const std::string seaLong = seaCard("1.", "", "10.", {"8.", "", "", "1.", "5."});
  // The name takes columns 1-6, so the first field is four wide to end in column 10 like the other
  // cards.
  const std::string seafrq = img("SEAFRQ", 7, {{4, "1."}, {10, "2."}, {10, "90."}});
  struct Case {
    std::vector<std::string> cards;
    int loadType;
  };
  // The long SEA card and SEAFRQ are given in both orders to show that the later one decides, not
  // the higher type. The last case also needs the reset in SetUp, since it expects 0 after cases
  // that set a type.
  const Case cases[] = {
      {{seaLong}, 1},
      {{seafrq}, 2},
      {{img("SEASIM", 7, {{4, "1."}})}, 3},
      {{e10("LOASIM", {"0.", "100."})}, 3},
      {{e10("TSKI", {"1.5", "2.5"})}, 3},
      {{seaLong, seafrq}, 2},
      {{seafrq, seaLong}, 1},
      {{e10("SPECTR", {"1."}), e10("ERG", {"1."})}, 0},  // no sea-state card
  };
  for (const Case& k : cases) {
    SetUp();
    for (const auto& c : k.cards) feed(c);
    EXPECT_EQ(gRunControlBlock.LOADFS, k.loadType) << k.cards.front();
  }
}

// ------------------------------------------------------------------ a whole load data set

TEST_F(LoadCards, LoadDataSetFixtureFillsItsTables) {
  std::ifstream in(std::string(HALDU_TEST_DATA) + "/input/load_cards.dat");
  ASSERT_TRUE(in);
  // Holds the key of the latest named card, because a line with blank columns 1-4 continues that
  // card.
  std::string card = "    ";
  for (std::string line; std::getline(in, line);) {
    // Comment lines are skipped before the number is raised, so they take no card number.
    if (line.rfind("C   ", 0) == 0) continue;
    ++number_;
    if (line.substr(0, 4) != "    ") card = line.substr(0, 4);
    // CARD81 is called directly because feed takes the key from the record itself, which would be
    // blank for a continuation line.
    CARD81(kLoadSet, card, number_, padded(line, 100), LOGCHK, LOGERR);
  }
  // The listing is added to the failure text, so the message of the card that was refused can be
  // read there.
  EXPECT_FALSE(LOGERR) << capture_.text();

  const DepthTable& d = gDepthTable;
  EXPECT_EQ(gCardCountBlock.nDPTH, 2);
  EXPECT_FLOAT_EQ(d.depth[0], 80.0f);
  EXPECT_EQ(d.depthIndex[0], 1);
  EXPECT_FLOAT_EQ(d.depth[1], 95.5f);
  // Whole numbers are not taken alike on all cards: the depth index cuts 2.9 to 2, while MAXQ
  // below turns 7.6 into 8 and ITSKI turns 2.5 into 3.
  EXPECT_EQ(d.depthIndex[1], 2);  // 2.9 truncated
  EXPECT_EQ(d.position[1], 1);
  EXPECT_EQ(d.position[2], 2);

  EXPECT_FLOAT_EQ(gEnvironmentConstants.segmentationCoefficient, 1.5f);
  const AutoSegmentationSettings& a = gAutoSegmentationSettings;
  EXPECT_TRUE(a.enabled);
  EXPECT_EQ(a.segmentMaximum, 20);  // 25 limited to 20
  EXPECT_FALSE(a.firstSwitch);
  EXPECT_FALSE(a.secondSwitch);
  EXPECT_FLOAT_EQ(a.factor, 1.0f);

  EXPECT_FLOAT_EQ(gWindTable.WIND[0][1], 40.0f);
  EXPECT_FLOAT_EQ(gWindTable.WIND[1][7], 2.0f);  // WINX row
  EXPECT_EQ(gCardCountBlock.nWIND, 2);

  const TankParameters& t = gTankParameters;
  EXPECT_EQ(t.tankGiven, 1);
  EXPECT_FLOAT_EQ(t.DIAM, 12.0f);
  EXPECT_EQ(t.MAXQ, 8);  // 7.6 to the nearest integer

  EXPECT_FLOAT_EQ(gConductorPrintTable.CPRT[0][4], 5.0f);
  EXPECT_FLOAT_EQ(gKinematicsPrintTable.KPRT[1][2], -10.0f);
  EXPECT_FLOAT_EQ(gSegmentationRanges.SEGM[0][5], 3.0f);

  // WAVC: mode 2 gives three constraints, NewWave and stream function.
  const ConstrainedWaveModule& w = gConstrainedWaveModule;
  EXPECT_FLOAT_EQ(w.wavcValues[1], 100.0f);
  EXPECT_EQ(w.numberOfConstraints, 3);
  EXPECT_TRUE(w.useNewWave && w.useStreamFunction);

  EXPECT_EQ(gSeaInputModule.ITSKI, 3);  // 2.5 rounds away from zero
  EXPECT_EQ(gCurrentTables.nTables, 1);
  EXPECT_EQ(gCurrentTables.nLevels(1), 3);
  EXPECT_EQ(gCardCountBlock.nSEA, 2);
  EXPECT_FLOAT_EQ(gSeaCardTable.SEA(2, 18), 2.0f);  // depth index from SEAO
  EXPECT_FLOAT_EQ(gSeaSimulationInput.SEAFRQ[2][0], 90.0f);
  EXPECT_EQ(gRunControlBlock.LOADFS, 3);  // TSKI is the last sea-state card
}

TEST_F(LoadCards, AutoSegmentationSettings) {
  struct Case {
    const char *v3, *v5, *v6, *v7;
    int maximum;
    bool first, second;
    float factor;
  };
  // V5 and V6 above 0 turn the first and second switch off, and blank leaves them on. V3 is taken
  // as the maximum when V6 is above 0 and the rounded value lies in range: 0.4 rounds to 0 and
  // gives 20, and 1E9 is limited to 20. A V7 that is blank or negative gives factor 1.
  const Case cases[] = {
      {"6.", "1.", "1.", "0.5", 6, false, false, 0.5f},
      {"6.", "", "", "", 20, true, true, 1.0f},     // V6 not above 0: maximum 20
      {"0.4", "", "1.", "-1.", 20, true, false, 1.0f},  // below 1 after rounding
      {"1E9", "", "1.", "", 20, true, false, 1.0f},
  };
  for (const Case& k : cases) {
    SetUp();
    feed(e10("MSEG", {"2.", "1.", k.v3, "", k.v5, k.v6, k.v7}));
    const AutoSegmentationSettings& a = gAutoSegmentationSettings;
    SCOPED_TRACE(k.v3);
    EXPECT_TRUE(a.enabled && a.secondEnabled);
    EXPECT_EQ(a.segmentMaximum, k.maximum);
    EXPECT_EQ(a.firstSwitch, k.first);
    EXPECT_EQ(a.secondSwitch, k.second);
    EXPECT_FLOAT_EQ(a.factor, k.factor);
  }
  // Without this reset the settings of the last case would remain and the check that they stay off
  // would fail.
  SetUp();
  feed(e10("MSEG", {"2.", "0.", "6."}));  // V2 not above 0: settings stay
  // V1 is taken even when V2 leaves the automatic settings alone, whereas the 6 in V3 is not.
  EXPECT_FLOAT_EQ(gEnvironmentConstants.segmentationCoefficient, 2.0f);
  EXPECT_FALSE(gAutoSegmentationSettings.enabled);
  EXPECT_EQ(gAutoSegmentationSettings.segmentMaximum, 20);
}

}  // namespace
