// Card interpreter fed with 100-column card images: lookup, value reads,
// set-name reads, member ranges, card redefinition, count limits and the
// error lines on the listing.
#include "input/card_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "constrained/constrained_services.h"
#include "frame/page.h"
#include "input/control_tables.h"
#include "input/geometry_tables.h"
#include "input/hydro_tables.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "irregular_sea/sea_services.h"
#include "waves/wave_services.h"
#include "platform/block.h"
#include "platform/record_io.h"

namespace {

constexpr int kListing = 61;

// A card image: the name in columns 1-4 and each field right-justified in
// the next 10 columns from column 11.
std::string card(std::string_view head, std::initializer_list<std::string_view> fields = {}) {
  std::string r = padded(head, 10);
  for (std::string_view f : fields) r += std::string(10 - std::min<size_t>(10, f.size()), ' ') + std::string(f);
  return padded(r, 100);
}

// Puts text into a card image from column col on.
std::string put(std::string r, int col, std::string_view text) {
  r = padded(r, std::max<int>(100, col - 1 + static_cast<int>(text.size())));
  r.replace(static_cast<size_t>(col - 1), text.size(), text);
  return r;
}

class CardReader : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_run_blocks();
    reset_card_blocks();
    reset_block(gPrintControlBlock);
    gPrintControlBlock.linesPerPage = 1000000;
    gPrintControlBlock.listingUnit = kListing;
    gPrintControlBlock.headerUnit = kListing;
    path_ = std::filesystem::temp_directory_path() /
            ("card_reader_test_" + std::to_string(::getpid()) + ".lis");
    ASSERT_EQ(rio::open(kListing, {.file = path_.string(), .status = "REPLACE"}), 0);
  }
  void TearDown() override {
    rio::close(kListing, "DELETE");
    // Cards of every kind leave their values behind for later tests.
    reset_control_tables();
    reset_geometry_tables();
    reset_hydro_tables();
    reset_load_tables();
    reset_block(gConstrainedWaveModule);
    reset_block(gSeaInputModule);
    reset_block(gTankParameters);
  }

  // Feeds one card; cards are numbered from 1 in the order fed.
  void feed(int dataSet, const std::string& record) {
    ++number_;
    CARD81(dataSet, std::string_view(record).substr(0, 4), number_, record, LOGCHK, LOGERR);
  }

  // The listing lines written so far, without trailing blanks.
  std::vector<std::string> listing() {
    rio::flush(kListing);
    std::ifstream in(path_);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.emplace_back(rtrim(line));
    return lines;
  }

  std::filesystem::path path_;
  int number_ = 0;
  bool LOGCHK = false;
  bool LOGERR = false;
};

float elim(int row, int col) { return gMemberRangeTables.XELIM(row, col); }

TEST_F(CardReader, DbugCardFillsPrintOptionRow) {
  // Implied decimals: a field without a point has 2 decimal places (E10.2).
  feed(kControlSet, card("DBUG", {"1.", "5.", "", "150", "-2.5E1", "1", "7."}));
  EXPECT_FALSE(LOGERR);
  EXPECT_EQ(gPrintOptionTable.nDBUG, 1);
  const float expected[6] = {1.0f, 5.0f, 0.0f, 1.5f, -25.0f, 0.01f};
  for (int j = 0; j < 6; ++j) EXPECT_FLOAT_EQ(gPrintOptionTable.printOptions[0][j], expected[j]) << j;
  EXPECT_TRUE(listing().empty());
}

TEST_F(CardReader, ControlCardsStoreTheirValues) {
  feed(kControlSet, card("CHCK"));
  feed(kControlSet, card("MODE", {"0.95", "2.", "3."}));
  feed(kControlSet, put(card("FMOD"), 14, "JACKET  extra words"));
  feed(kControlSet, put(card("LONO"), 11, "     12.99"));
  feed(kControlSet, put(card("TITL"), 5, "A TITLE LINE"));
  feed(kControlSet, card("CONS", {"1.", "9810."}));
  EXPECT_FALSE(LOGERR);
  EXPECT_TRUE(LOGCHK);
  EXPECT_EQ(gRunControlBlock.IGFSAV, 1);  // int(0.95 + 0.1)
  EXPECT_EQ(gRunControlBlock.ILFSAV, 2);
  EXPECT_EQ(gRunControlBlock.ISETOP, 3);
  EXPECT_EQ(gRunControlBlock.IMODE, 1);
  EXPECT_EQ(gRunControlBlock.modelPrefix.str(), padded("JACKET", 40));
  EXPECT_EQ(gRunControlBlock.LONO, 12);
  EXPECT_EQ(rtrim(gEnvironmentConstants.titleLines[0].view()), "A TITLE LINE");
  // CONS is read in double and in single precision.
  EXPECT_EQ(gCardReaderState.D(2), 9810.0);
  EXPECT_EQ(gCardReaderState.V(2), 9810.0f);
}

TEST_F(CardReader, UnknownNamesAreReportedExactly) {
  feed(kGeometrySet, card("ELIM", {"1.", "2."}));
  feed(kGeometrySet, card("FLOO", {"1.", "2."}));
  feed(kGeometrySet, card("elim", {"1.", "2."}));  // names compare exactly
  feed(kGeometrySet, card("DBUG", {"1.", "2."}));  // a card of another data set
  feed(kLoadSet, card("SPECTR"));                  // SPEC of the load set is found
  EXPECT_TRUE(LOGERR);
  const std::vector<std::string> expected = {
      "      *** ERROR CARD NO    3: UNKNOWN KEYWORD * elim *",
      "      *** ERROR CARD NO    4: UNKNOWN KEYWORD * DBUG *",
  };
  EXPECT_EQ(listing(), expected);
  EXPECT_EQ(gCardCountBlock.nELIM, 1);
  EXPECT_EQ(gCardCountBlock.nSPECTR, 1);
}

// A value that is not a finite number is an input error like one that does
// not read: the card is reported and not stored.
TEST_F(CardReader, NonFiniteValuesAreFormatErrors) {
  feed(kLoadSet, card("DPTH", {"NaN"}));
  feed(kLoadSet, card("DPTH", {"-Inf"}));
  EXPECT_TRUE(LOGERR);
  const std::vector<std::string> expected = {
      "      *** ERROR CARD NO   1: DATA NOT ACCORDING TO FORMAT : (10X,E10.2,F5.2,5E10.2)",
      "      *** ERROR CARD NO   2: DATA NOT ACCORDING TO FORMAT : (10X,E10.2,F5.2,5E10.2)",
  };
  EXPECT_EQ(listing(), expected);
  EXPECT_EQ(gCardCountBlock.nDPTH, 0);
}

TEST_F(CardReader, FormatErrorsNameTheFormatOfTheLastRead) {
  feed(kControlSet, card("DBUG", {"1.", "5.X"}));
  // MEMG: the numeric read fails on the name, the set-name read on the letter
  // in its first F5.0 field (columns 41-45).
  feed(kHydroSet, put(put(card("MEMG"), 11, "SETA"), 41, "  A  "));
  // A card without a set-name form gets its own format.
  feed(kLoadSet, card("DPTH", {"1..5"}));
  EXPECT_TRUE(LOGERR);
  const std::vector<std::string> expected = {
      "      *** ERROR CARD NO   1: DATA NOT ACCORDING TO FORMAT : (10X,7E10.2)",
      "      *** ERROR CARD NO   2: DATA NOT ACCORDING TO FORMAT : (10X,A30,3F5.0)",
      "      *** ERROR CARD NO   3: DATA NOT ACCORDING TO FORMAT : (10X,E10.2,F5.2,5E10.2)",
  };
  EXPECT_EQ(listing(), expected);
  EXPECT_EQ(gPrintOptionTable.nDBUG, 0);
  EXPECT_EQ(gCardCountBlock.nMEMG, 0);
  EXPECT_EQ(gCardCountBlock.nDPTH, 0);
}

TEST_F(CardReader, ElimWithSetNameStoresFirstWordAndEmptyRange) {
  feed(kGeometrySet, put(card("ELIM", {"", "", "", "3.", "2."}), 11, "  LEGS  A1"));
  EXPECT_FALSE(LOGERR);
  EXPECT_EQ(gCardCountBlock.nELIM, 1);
  EXPECT_EQ(gMemberRangeTables.elimSets(1).str(), "LEGS    ");
  const float row[5] = {0.0f, 0.0f, 1.0f, 3.0f, 2.0f};
  for (int j = 1; j <= 5; ++j) EXPECT_FLOAT_EQ(elim(1, j), row[j - 1]) << j;

  // A long first word is cut to 8 characters; a numeric card with a blank
  // first member keeps a blank set name (not the previous card's).
  feed(kGeometrySet, put(card("ELIM"), 11, "VERYLONGSETNAME"));
  EXPECT_EQ(gMemberRangeTables.elimSets(2).str(), "VERYLONG");
  feed(kGeometrySet, card("ELIM", {"", "", "", "1."}));
  EXPECT_EQ(gMemberRangeTables.elimSets(3).str(), "        ");
  EXPECT_FLOAT_EQ(elim(3, 3), 1.0f);  // blank step
  EXPECT_FLOAT_EQ(elim(3, 5), 1.0f);  // blank superelement index
  EXPECT_FALSE(LOGERR);
}

TEST_F(CardReader, SetNameFormsOfCondAndSeain) {
  // COND: V1 and V2 before the name in columns 21-45; V1 at least 1.0.
  std::string cond = put(card("COND"), 11, " 0.50 0.25");
  cond = put(cond, 21, "CONDUCTORS");
  cond = put(cond, 46, "   2.   3.   4.       0.5");
  feed(kGeometrySet, cond);
  EXPECT_FALSE(LOGERR);
  const MemberRangeTables& t = gMemberRangeTables;
  EXPECT_EQ(t.condSets(1).str(), "CONDUCTO");
  const float row[8] = {1.0f, 0.25f, 0.0f, 0.0f, 0.0f, 2.0f, 3.0f, 4.0f};
  for (int j = 1; j <= 8; ++j) EXPECT_FLOAT_EQ(t.XCOND(1, j), row[j - 1]) << j;
  EXPECT_FLOAT_EQ(t.XCOND(1, 9), 0.5f);

  // SEAIN: the file name is kept whole, no set name is taken.
  feed(kLoadSet, put(put(card("SEAIN"), 11, "waves/sea input.dat"), 51, "        1."));
  EXPECT_FALSE(LOGERR);
  EXPECT_EQ(rtrim(gCardReaderState.textField.view()), "waves/sea input.dat");
  EXPECT_EQ(gCardReaderState.setName.str(), "        ");
  EXPECT_FLOAT_EQ(gCardReaderState.V(1), 1.0f);
}

TEST_F(CardReader, ColumnsPast80ReadAsBlanksOnShortRecords) {
  // Hydrodynamic SPEC takes V11 (IGWD) from columns 81-85.
  std::string openSpec = put(card("SPEC"), 6, "   1.   2.");
  openSpec = put(openSpec, 81, "   7.");
  feed(kHydroSet, openSpec);
  feed(kHydroSet, openSpec.substr(0, 80));
  EXPECT_FALSE(LOGERR);
  EXPECT_FLOAT_EQ(gMemberRangeTables.XSPEC(1, 11), 7.0f);
  EXPECT_FLOAT_EQ(gMemberRangeTables.XSPEC(2, 11), 0.0f);
  EXPECT_EQ(gCardCountBlock.nSPEC, 2);
}

TEST_F(CardReader, WrongMemberRangeAndItsExemptions) {
  feed(kGeometrySet, card("ELIM", {"20.", "10."}));  // reported, still stored
  feed(kGeometrySet, card("ELIM", {"20.", ""}));     // last member 0: no test
  feed(kGeometrySet, card("FLOO", {"5.", "5."}));    // equal: fine
  feed(kLoadSet, card("MPRT", {"20.", "10."}));      // MPRT skips the test
  std::string cond = put(card("COND"), 11, "   1.   1.       20.       10.");
  feed(kGeometrySet, cond);                          // COND skips the test
  feed(kLoadSet, card("MEMS", {"3.", "2."}));
  EXPECT_TRUE(LOGERR);
  const std::vector<std::string> expected = {
      "      *** ERROR CARD NO   1: WRONG MEMBER RANGE DEFINITION, CARD TYPE *ELIM*",
      "      *** ERROR CARD NO   6: WRONG MEMBER RANGE DEFINITION, CARD TYPE *MEMS*",
  };
  EXPECT_EQ(listing(), expected);
  EXPECT_FLOAT_EQ(elim(1, 1), 20.0f);
  EXPECT_FLOAT_EQ(elim(1, 2), 10.0f);
  EXPECT_FLOAT_EQ(gMemberRangeTables.XCOND(1, 3), 20.0f);
  EXPECT_FLOAT_EQ(gMemberRangeTables.XMEMS(1, 1), 3.0f);
}

TEST_F(CardReader, EqvlRenamesCardAndChangesItsFormat) {
  feed(kControlSet, put(card("EQVL"), 6, "GEOMELIMXLIM(10X,3F10.0)"));
  EXPECT_FALSE(LOGERR);
  EXPECT_EQ(gPrintOptionTable.nEQVL, 1);
  EXPECT_EQ(rtrim(gPrintOptionTable.redefinitions[0].view()), "GEOMELIMXLIM(10X,3F10.0)");

  feed(kGeometrySet, card("ELIM", {"1.", "2."}));  // the old name is gone
  feed(kGeometrySet, card("XLIM", {"5", "12", ""}));  // F10.0: no implied decimals
  feed(kGeometrySet, card("XLIM", {"7", "8"}));
  EXPECT_EQ(gCardCountBlock.nELIM, 2);  // XLIM is the ELIM card
  EXPECT_FLOAT_EQ(elim(1, 1), 5.0f);
  EXPECT_FLOAT_EQ(elim(1, 2), 12.0f);
  EXPECT_FLOAT_EQ(elim(1, 3), 1.0f);
  EXPECT_FLOAT_EQ(elim(2, 1), 7.0f);
  // The set-name form belongs to the card and is not changed.
  feed(kGeometrySet, put(card("XLIM"), 11, "DECK"));
  EXPECT_EQ(gMemberRangeTables.elimSets(3).str(), "DECK    ");

  const std::vector<std::string> expected = {
      "      *** ERROR CARD NO    2: UNKNOWN KEYWORD * ELIM *",
  };
  EXPECT_EQ(listing(), expected);
}

TEST_F(CardReader, EqvlErrorsAndTheEleventhCard) {
  feed(kControlSet, put(card("EQVL"), 6, "ABCDELIMXLIM(10X,7E10.2)"));
  feed(kControlSet, put(card("EQVL"), 6, "GEOMQQQQXLIM(10X,7E10.2)"));
  feed(kControlSet, put(card("EQVL"), 6, "CONTDBUGXBUG(10X,7E10.2)"));  // control cards stay
  for (int i = 4; i <= 10; ++i) feed(kControlSet, put(card("EQVL"), 6, "LOADTANKTANK(10X,7E10.2)"));
  EXPECT_EQ(gPrintOptionTable.nEQVL, 10);
  feed(kControlSet, put(card("EQVL"), 6, "LOADTANKTNK2(10X,7E10.2)"));
  EXPECT_EQ(gPrintOptionTable.nEQVL, 10);
  EXPECT_EQ(gCardFormatTables.load[21].name.str(), "TANK");  // the 11th card changed nothing
  EXPECT_TRUE(LOGERR);
  const std::vector<std::string> expected = {
      "",
      " *** ERROR: UNKNOWN DATA SET NAME *ABCD*",
      "",
      " *** ERROR: ATTEMPT TO REDEFINE A  NON-EXISTANT CARD TYPE *QQQQ*",
      "",
      " *** ERROR: UNKNOWN DATA SET NAME *CONT*",
      "      *** ERROR CARD NO  11: ALREADY   10 CARD(S) OF TYPE *EQVL* HAVE BEEN INPUT",
  };
  EXPECT_EQ(listing(), expected);
}

TEST_F(CardReader, MalformedRedefinedFormatFailsEveryCardThatUsesIt) {
  const char* formats[] = {"(10X,7E10.2", "10X,7E10.2)", "(10X,7#10.2)", "",
                           "(10X,'OPEN)", "(10X,99999999999E10.2)"};
  for (const char* f : formats) {
    SetUp();
    LOGERR = false;
    number_ = 0;
    feed(kControlSet, put(card("EQVL"), 6, std::string("LOADMPRTMPRT") + f));
    EXPECT_FALSE(LOGERR) << f;  // taken without a test
    feed(kLoadSet, card("MPRT", {"1.", "2."}));
    feed(kLoadSet, put(card("MPRT"), 11, "SETNAME"));  // no set-name escape either
    EXPECT_TRUE(LOGERR) << f;
    EXPECT_EQ(gCardCountBlock.nMPRT, 0) << f;
    const std::string line =
        "      *** ERROR CARD NO   2: DATA NOT ACCORDING TO FORMAT : " + std::string(f);
    const std::vector<std::string> lines = listing();
    ASSERT_EQ(lines.size(), 2u) << f;
    EXPECT_EQ(lines[0], rtrim(line)) << f;
    TearDown();
  }
}

TEST_F(CardReader, SurplusCardsAreReportedAndNotStored) {
  feed(kControlSet, card("MODE", {"1.", "1.", "1."}));
  feed(kControlSet, card("MODE", {"2.", "2.", "2."}));
  for (int i = 1; i <= 6; ++i) feed(kControlSet, put(card("TITL"), 5, "TITLE " + std::to_string(i)));
  for (int i = 1; i <= 11; ++i) feed(kControlSet, card("DBUG", {std::to_string(i) + "."}));
  EXPECT_EQ(gRunControlBlock.IGFSAV, 1);
  EXPECT_EQ(gCardCountBlock.nMODE, 2);
  EXPECT_EQ(rtrim(gEnvironmentConstants.titleLines[4].view()), "TITLE 5");
  EXPECT_EQ(gPrintOptionTable.nDBUG, 10);
  EXPECT_FLOAT_EQ(gPrintOptionTable.printOptions[9][0], 10.0f);

  // A full member-range table: the surplus card is counted and reported only.
  gCardCountBlock.nELIM = kMemberRangeRows;
  gMemberRangeTables.XELIM(kMemberRangeRows, 1) = -1.0f;
  feed(kGeometrySet, card("ELIM", {"4.", "5."}));
  EXPECT_EQ(gCardCountBlock.nELIM, kMemberRangeRows + 1);
  EXPECT_FLOAT_EQ(gMemberRangeTables.XELIM(kMemberRangeRows, 1), -1.0f);

  const std::vector<std::string> expected = {
      "      *** ERROR CARD NO   2: ALREADY    1 CARD(S) OF TYPE *MODE* HAVE BEEN INPUT",
      "      *** ERROR CARD NO   8: ALREADY    5 CARD(S) OF TYPE *TITL* HAVE BEEN INPUT",
      "      *** ERROR CARD NO  19: ALREADY   10 CARD(S) OF TYPE *DBUG* HAVE BEEN INPUT",
      "      *** ERROR CARD NO  20: ALREADY 20000 CARD(S) OF TYPE *ELIM* HAVE BEEN INPUT",
  };
  EXPECT_EQ(listing(), expected);
  EXPECT_TRUE(LOGERR);
}

}  // namespace

namespace {

// Every card of every table fed with hostile images: huge values, values
// that overflow a real, NaN, letters, long text. Nothing may crash or write
// outside a table (checked under the sanitizers); bad values are reported.
TEST_F(CardReader, HostileCardImagesNeverCrash) {
  const std::string images[] = {
      card("", {"1E30", "-1E30", "1E30", "1E30", "1E30", "1E30", "1E30"}),
      card("", {"1E39", "2", "3"}),
      card("", {"NaN", "NaN", "NaN", "NaN"}),
      card("", {"9999999999", "-999999999", "9999999999", "9999999999"}),
      std::string(100, 'Z'),
      std::string(100, '.'),
      std::string(100, ' '),
  };
  for (int dataSet = kControlSet; dataSet <= kLoadSet; ++dataSet) {
    for (int i = 1; i <= card_table_size(dataSet); ++i) {
      const std::string name(card_table(dataSet)[i - 1].name.view());
      if (name == "EQVL") continue;  // would rename the cards under test
      for (const std::string& image : images) feed(dataSet, put(image, 1, name));
    }
  }
  EXPECT_LE(gPrintOptionTable.nDBUG, 10);
  EXPECT_TRUE(LOGERR);
  EXPECT_EQ(gRunControlBlock.IGFSAV, 2147483647);  // 1E30 saturates
  EXPECT_FALSE(listing().empty());
}

}  // namespace
