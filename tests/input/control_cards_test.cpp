// Control data set cards fed to the card interpreter: units and constants
// from CONS, the load files of FWAV, special options, member debug rows,
// the component-list prefix and the MWIA settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "frame/page.h"
#include "input/card_reader.h"
#include "input/control_tables.h"
#include "input/run_blocks.h"
#include "irregular_sea/sea_services.h"
#include "platform/block.h"
#include "platform/record_io.h"
#include "support/test_support.h"

namespace {

constexpr int kListing = 62;

// A card image: the name in columns 1-4 and each field right-justified in
// the next 10 columns from column 11.
std::string card(std::string_view head, std::initializer_list<std::string_view> fields = {}) {
  std::string r = padded(head, 10);
  for (std::string_view f : fields) r += std::string(10 - std::min<size_t>(10, f.size()), ' ') + std::string(f);
  return padded(r, 100);
}

// Puts text into a card image from column col on.
std::string put(std::string r, int col, std::string_view text) {
  r.replace(static_cast<size_t>(col - 1), text.size(), text);
  return r;
}

class ControlCards : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_run_blocks();
    reset_card_blocks();
    reset_control_tables();
    reset_block(gSeaInputModule);
    reset_block(gPrintControlBlock);
    gPrintControlBlock.linesPerPage = 1000000;
    gPrintControlBlock.listingUnit = kListing;
    gPrintControlBlock.headerUnit = kListing;
  }
  void feed(const std::string& record) {
    ++number_;
    CARD81(kControlSet, std::string_view(record).substr(0, 4), number_, record, LOGCHK, LOGERR);
  }
  std::vector<std::string> listing() {
    std::vector<std::string> r;
    for (const std::string& l : capture_.textLines()) r.emplace_back(rtrim(l));
    return r;
  }

  haldutest::UnitCapture capture_{kListing};
  int number_ = 0;
  bool LOGCHK = false;
  bool LOGERR = false;
};

// Unit recognition: the length unit from the gravity, the force unit from
// the water density. Reference values: 1 in = 0.0254 m, 1 ft = 0.3048 m,
// 1 lbf = 4.4482216 N (exact definitions of the international units).
TEST_F(ControlCards, ConsRecognisesLengthAndForceUnits) {
  struct Case {
    const char* flag;
    const char* gravity;
    const char* density;
    float code, scale, lengthUnit, forceUnit;
  };
  const Case cases[] = {
      {"1.", "9810.", "1.025E-9", 3.0f, 1000.0f, 0.001f, 1.0f},          // mm, N, t/mm3
      {"1.", "32.2", "1.99", 2.0f, 3.28084f, 0.3048f, 4.4482216f},       // ft, lbf, slug/ft3
      {"1.", "386.1", "9.59E-5", 1.0f, 39.3701f, 0.0254f, 4.4482216f},   // in, lbf
      {"1.", "981.", "1.025E-5", 4.0f, 100.0f, 0.01f, 1.0f},             // cm, N
      {"1.", "9.81", "1.025", 0.0f, 1.0f, 1.0f, 1000.0f},                // m, kN
      {"1.", "9.81", "1.025E-3", 0.0f, 1.0f, 1.0f, 1.0e6f},              // m, MN
      {"1.", "20.", "", 5.0f, 1.0f, 9.81f / 20.0f, std::pow(9.81f / 20.0f, 4.0f)},  // none
  };
  for (const Case& c : cases) {
    SetUp();
    feed(card("CONS", {c.flag, c.gravity, c.density}));
    SCOPED_TRACE(c.gravity);
    EXPECT_FALSE(LOGERR);
    EXPECT_EQ(gEnvironmentConstants.unitsFlag, 1.0f);
    EXPECT_EQ(gEnvironmentConstants.unitCode, c.code);
    EXPECT_EQ(gEnvironmentConstants.lengthScale, c.scale);
    EXPECT_FLOAT_EQ(gUnitScaleFactors.lengthUnit, c.lengthUnit);
    EXPECT_FLOAT_EQ(gUnitScaleFactors.inverseLengthUnit, 1.0f / c.lengthUnit);
    EXPECT_NEAR(gUnitScaleFactors.forceUnit, c.forceUnit, 1e-6f * c.forceUnit);
    EXPECT_FLOAT_EQ(gUnitScaleFactors.inverseForceUnit, 1.0f / gUnitScaleFactors.forceUnit);
  }
}

TEST_F(ControlCards, ConsFootUnitsComputedForceLiesWithinOnePercentOfPoundForce) {
  // 1025 / 1.99 x 0.3048^4 = 4.4457 N before it is replaced by the table value.
  const double computed = 1025.0 / 1.99 * std::pow(0.3048, 4);
  EXPECT_NEAR(computed, 4.4457, 1e-4);
  feed(card("CONS", {"1.", "32.2", "1.99", "1.1E-5", "0.0024", "1.6E-4"}));
  EXPECT_EQ(gUnitScaleFactors.forceUnit, 4.4482216f);
  EXPECT_EQ(gEnvironmentConstants.gravity, 32.2f);
  EXPECT_EQ(gEnvironmentConstants.constantsDouble[0], 32.2);  // read in double precision too
  EXPECT_EQ(gEnvironmentConstants.waterDensity, 1.99f);
  EXPECT_EQ(gEnvironmentConstants.waterViscosity, 1.1e-5f);
  EXPECT_EQ(gEnvironmentConstants.airDensity, 0.0024f);
  EXPECT_EQ(gEnvironmentConstants.airViscosity, 1.6e-4f);
  EXPECT_EQ(gEnvironmentConstants.constantsDouble[4], 1.6e-4);
}

TEST_F(ControlCards, ConsWithSiFlagChangesNothing) {
  feed(card("CONS", {"0.", "32.2", "1.99", "1.", "2.", "3."}));
  const EnvironmentConstants fresh;
  EXPECT_EQ(gEnvironmentConstants.gravity, fresh.gravity);
  EXPECT_EQ(gEnvironmentConstants.waterDensity, fresh.waterDensity);
  EXPECT_EQ(gEnvironmentConstants.waterViscosity, fresh.waterViscosity);
  EXPECT_EQ(gEnvironmentConstants.airDensity, fresh.airDensity);
  EXPECT_EQ(gEnvironmentConstants.unitCode, 0.0f);
  EXPECT_EQ(gUnitScaleFactors.lengthUnit, 1.0f);
  EXPECT_EQ(gUnitScaleFactors.forceUnit, 1.0f);
}

TEST_F(ControlCards, ConsKeepsGravityAndDensityThatCannotBeDividedBy) {
  // Blank fields are zero; a value below the single-precision range would
  // become zero too. Gravity and water density keep their values, the
  // viscosities and the air density are taken as given (zero).
  feed(card("CONS", {"1.", "", ""}));
  EXPECT_EQ(gEnvironmentConstants.gravity, 9.81f);
  EXPECT_EQ(gEnvironmentConstants.waterDensity, 1025.0f);
  EXPECT_EQ(gEnvironmentConstants.waterViscosity, 0.0f);
  EXPECT_EQ(gEnvironmentConstants.airDensity, 0.0f);
  EXPECT_EQ(gEnvironmentConstants.unitCode, 0.0f);
  EXPECT_EQ(gUnitScaleFactors.forceUnit, 1.0f);

  feed(card("CONS", {"1.", "1.0E-50", "1.0E-60"}));
  EXPECT_EQ(gEnvironmentConstants.gravity, 9.81f);
  EXPECT_EQ(gEnvironmentConstants.waterDensity, 1025.0f);
  EXPECT_TRUE(std::isfinite(gUnitScaleFactors.inverseLengthUnit));
  EXPECT_TRUE(std::isfinite(gUnitScaleFactors.inverseForceUnit));

  // The last CONS card counts.
  feed(card("CONS", {"1.", "9810.", "1.025E-9"}));
  EXPECT_EQ(gEnvironmentConstants.unitCode, 3.0f);
  EXPECT_FALSE(LOGERR);
}

TEST_F(ControlCards, FwavPrefixAndFormattedWord) {
  struct Case {
    int col;           // column of the form word
    const char* word;
    bool formatted;
  };
  const Case cases[] = {
      {51, "FORMATTED", true},
      {54, "FORMATTED", true},   // leading blanks are skipped
      {51, "formatted", false},  // compared exactly
      {51, "FORMATTEDX", false},
      {51, "UNFORMATTED", false},
      {56, "FORMATTED", false},  // only columns 51-62 are looked at
  };
  for (const Case& c : cases) {
    SetUp();
    feed(put(put(card("FWAV"), 13, "run/jkt extra"), c.col, c.word));
    EXPECT_EQ(gRunControlBlock.loadPrefix.str(), padded("run/jkt", 40)) << c.word;
    EXPECT_EQ(gRunControlBlock.loadFileFormatted, c.formatted) << c.word << " at " << c.col;
  }
  // A second FWAV card is reported and changes nothing.
  feed(put(put(card("FWAV"), 11, "OTHER"), 51, "UNFORMATTED"));
  EXPECT_EQ(gRunControlBlock.loadPrefix.str(), padded("run/jkt", 40));
  EXPECT_TRUE(LOGERR);
  EXPECT_EQ(listing(), std::vector<std::string>{
                           "      *** ERROR CARD NO   7: ALREADY    1 CARD(S) OF TYPE *FWAV* HAVE BEEN INPUT"});
}

TEST_F(ControlCards, OptiSetsOptionsInTwoCardsAndReportsAThird) {
  feed(card("OPTI", {"1.", "2.9", "-1.5", "", "5.", "6.", "7."}));
  feed(card("OPTI", {"8.", "9.", "10.", "11.", "12.", "13.", "1."}));
  EXPECT_FALSE(LOGERR);
  const int expected[14] = {1, 2, -1, 0, 5, 6, 7, 8, 9, 10, 11, 12, 13, 1};
  for (int i = 0; i < 14; ++i) EXPECT_EQ(gSpecialOptions.OPT[i], expected[i]) << i + 1;
  EXPECT_EQ(gSeaInputModule.IOWNFT, 1);  // OPT(14)

  feed(card("OPTI", {"99.", "99.", "99.", "99.", "99.", "99.", "99."}));
  EXPECT_TRUE(LOGERR);
  for (int i = 0; i < 14; ++i) EXPECT_EQ(gSpecialOptions.OPT[i], expected[i]) << i + 1;
  EXPECT_EQ(listing(), std::vector<std::string>{
                           "      *** ERROR CARD NO   3: ALREADY    2 CARD(S) OF TYPE *OPTI* HAVE BEEN INPUT"});
}

TEST_F(ControlCards, MdbgRowsUpToTenThenReported) {
  // (10X,6F10.0,2F5.0): the routine code in columns 76-80.
  for (int n = 1; n <= 11; ++n) {
    std::string r = card("MDBG", {"1.", "2.", "0.", "-3.", std::to_string(10 * n), std::to_string(10 * n + 9) + ".9"});
    r = put(r, 71, "  -1.");
    r = put(r, 76, n == 11 ? "  999" : "  333");
    feed(r);
  }
  const MemberDebugTable& t = gMemberDebugTable;
  EXPECT_EQ(t.count, 10);
  EXPECT_EQ(gCardCountBlock.nMDBG, 11);
  const int first[8] = {1, 2, 0, -3, 10, 19, -1, 333};
  for (int j = 0; j < 8; ++j) EXPECT_EQ(t.rows[0][j], first[j]) << j;
  EXPECT_EQ(t.rows[9][4], 100);
  EXPECT_EQ(t.rows[9][7], 333);
  EXPECT_TRUE(LOGERR);
  EXPECT_EQ(listing(), std::vector<std::string>{
                           "      *** ERROR CARD NO  11: ALREADY   10 CARD(S) OF TYPE *MDBG* HAVE BEEN INPUT"});
}

TEST_F(ControlCards, FcomTakesFirstWordAndCountsEveryCard) {
  feed(put(card("FCOM"), 12, "job7/waves more"));
  EXPECT_FALSE(LOGERR);
  EXPECT_EQ(gSeaInputModule.componentJobPrefix.str(), padded("job7/waves", 40));
  EXPECT_EQ(gSeaInputModule.IFCOMP, 1);
  feed(put(card("FCOM"), 11, "second"));
  EXPECT_TRUE(LOGERR);
  EXPECT_EQ(gSeaInputModule.componentJobPrefix.str(), padded("job7/waves", 40));
  EXPECT_EQ(gCardCountBlock.nFCOM, 2);
}

TEST_F(ControlCards, MwiaStoresValuesAndAppliesDefaults) {
  struct Case {
    std::vector<std::string_view> fields;
    float first, second;
    int count, mode;
  };
  const std::vector<Case> cases = {
      {{"", "", "", ""}, 1e-4f, 1e-4f, 60, 0},
      {{"0.5", "44.5", "0.002", "-1."}, 0.1f, 0.002f, 45, 0},  // count rounded half away
      {{"0.001", "30.4", "0.003", "2."}, 0.001f, 0.003f, 30, 2},
      {{"0.001", "10.", "0.003", "2.6"}, 0.001f, 0.003f, 10, 0},  // mode 3 is outside 0-2
  };
  for (const Case& c : cases) {
    SetUp();
    std::string r = padded("MWIA", 10);
    for (std::string_view f : c.fields) r += std::string(10 - f.size(), ' ') + std::string(f);
    feed(padded(r, 100));
    EXPECT_FALSE(LOGERR);
    EXPECT_FLOAT_EQ(gMwiaSettings.firstTolerance, c.first);
    EXPECT_FLOAT_EQ(gMwiaSettings.secondTolerance, c.second);
    EXPECT_EQ(gMwiaSettings.iterationCount, c.count);
    EXPECT_EQ(gMwiaSettings.mode, c.mode);
  }
  feed(card("MWIA", {"0.01"}));
  EXPECT_TRUE(LOGERR);
  EXPECT_FLOAT_EQ(gMwiaSettings.firstTolerance, 0.001f);
}

}  // namespace
