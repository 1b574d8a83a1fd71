// Load summaries of a water depth: the total load summary of deterministic
// sea states with their extremes, phases and transfer functions on TRF.out,
// of a time-simulated sea read from its load history, and of a
// frequency-domain depth per heading and period; the weight and buoyancy
// summary.
#include <gtest/gtest.h>

#include <limits>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "frame/page.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "irregular_sea/frequency_domain.h"
#include "input/geometry_tables.h"
#include "loads/run_state.h"
#include "loads/loads_services.h"
#include "loads/summary_tables.h"
#include "memberloads/harmonic_totals.h"
#include "memberloads/memberloads_services.h"
#include "platform/block.h"
#include "platform/record_io.h"
#include "storage/storage_services.h"
#include "waves/wave_services.h"
#include "storage_fixture.h"
#include "support/test_support.h"

namespace {

using namespace haldutest;

constexpr int kListing = 81;
constexpr int kTransfer = 940;

// Position of the first line equal to text, -1 when there is none.
int find(const std::vector<std::string>& l, const std::string& text, int from = 0) {
  for (size_t i = static_cast<size_t>(from); i < l.size(); ++i)
    if (l[i] == text) return static_cast<int>(i);
  return -1;
}

class FrequencySummaries : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_run_state();
    gPrintControlBlock.linesPerPage = 100000;
    gPrintControlBlock.listingUnit = kListing;
    gRunControlBlock.LOADFS = 2;
    ASSERT_EQ(rio::open(kListing, {.file = dir.file("listing.txt"), .status = "REPLACE"}), 0);
    ASSERT_EQ(rio::open(kTransfer, {.file = dir.file("TRF.out"), .status = "REPLACE"}), 0);
  }
  void TearDown() override {
    rio::close(kListing);
    rio::close(kTransfer);
  }
  std::vector<std::string> read(const char* name) {
    rio::close(kListing);
    rio::close(kTransfer);
    return lines(readFile(dir.path() / name));
  }
  static std::string e16(float v) {
    char field[17];
    rio::writei(CharRef(field, 16), "(1P,E16.4)", v);
    return std::string(field, 16);
  }
  // SUML84 fails with the line that names the value, ends without the
  // weight summary and writes no NaN or Infinity anywhere else.
  void expectSummaryRefused(const std::string& named) {
    int status = 0;
    SUML84(status);
    EXPECT_EQ(status, -1);
    const std::vector<std::string> l = read("listing.txt");
    EXPECT_GT(find(l, named), 0);
    EXPECT_GT(find(l, " *** ERROR RETURN FROM SUML84"), 0);
    EXPECT_EQ(find(l, " W E I G H T   A N D   B U O Y A N C Y   S U M M A R Y : "), -1);
    std::vector<std::string> written = read("TRF.out");
    written.insert(written.end(), l.begin(), l.end());
    for (const std::string& line : written) {
      if (line == named) continue;
      EXPECT_EQ(line.find("NaN"), std::string::npos) << line;
      EXPECT_EQ(line.find("Inf"), std::string::npos) << line;
    }
  }
  TempDir dir;
  ScopedWorkingDir cwd{dir.path()};  // for the storage's scratch files
};

// One vertical cylinder at heading 0, two periods: the harmonic force is
// along x, the harmonic moment about y; the summary samples one period.
TEST_F(FrequencySummaries, HeadingAndPeriodBlocksAndTransferFunctions) {
  gSeaStateTable.NSEAST = 1;
  gFrequencySeaStates.SEASTF(1, 8) = 0.0f;
  gWaveFrequencyLists.WAVFRQ(1) = 2.0f;
  gWaveFrequencyLists.WAVFRQ(4) = 0.5f;
  gWaveFrequencyLists.WAVFRQ(5) = 0.8f;
  gWaveFrequencyLists.WAVAMP(1) = 2.0f;
  gWaveFrequencyLists.WAVAMP(2) = 1.0f;
  gWAVNUM(1) = 0.0255f;
  gWAVNUM(2) = 0.0652f;
  const std::complex<float> fx[2] = {{3.1e5f, -4.2e5f}, {-1.7e5f, 0.9e5f}};
  const std::complex<float> my[2] = {{-2.3e7f, 1.1e7f}, {0.4e7f, 0.8e7f}};
  for (int J = 1; J <= 2; ++J) {
    gHarmonicTotals.FX(J) = fx[J - 1];
    gHarmonicTotals.MY(J) = my[J - 1];
    gLoadCaseTotals.FZ(J) = -1.5e6f;  // buoyancy, a constant load
  }
  gRunControlBlock.IMASS = 1;
  gStructureTotalsBlock.AMTOT(1) = 7.5e5f;
  int status = 0;
  SUML84(status);
  EXPECT_EQ(status, 0);

  const std::vector<std::string> t = read("TRF.out");
  ASSERT_EQ(t.size(), 9u + 2u + 1u);
  EXPECT_EQ(t[1], "SUMMARY OF TRANSFER FUNCTIONS OF BASE SHEAR AND OVERTURNING MOMENT (GLOBAL MAGNITUDE/WAVE HEIGHT):");
  EXPECT_EQ(t[2], "THE MOMENT REFERENCE POINT SPECIFIED AS:    XM=       0.000   YM=       0.000   ZM=       0.000");
  EXPECT_EQ(t[5], "    SEA-CARD    WAVE PROPAG.       FREQUENCY       WAVE           BASE-SHEAR        MOMENT");
  for (int J = 1; J <= 2; ++J) {
    const std::string& row = t[static_cast<size_t>(8 + J)];
    ASSERT_EQ(row.size(), 12u + 9u * 16u);
    EXPECT_EQ(row.substr(0, 12), "           1");
    // Base-shear magnitude |FX| and moment magnitude |MY| per unit amplitude.
    EXPECT_EQ(row.substr(12 + 3 * 16, 16), e16(std::abs(fx[J - 1]))) << J;
    EXPECT_EQ(row.substr(12 + 4 * 16, 16), e16(std::abs(my[J - 1]))) << J;
    // The extremes are those of the amplitude a |FX|.
    const float a = J == 1 ? 2.0f : 1.0f;
    EXPECT_EQ(row.substr(12 + 5 * 16, 16), e16(-a * std::abs(fx[J - 1])));
    EXPECT_EQ(row.substr(12 + 7 * 16, 16), e16(a * std::abs(fx[J - 1])));
  }
  EXPECT_EQ(t[11], "");

  const std::vector<std::string> l = read("listing.txt");
  auto at = [&](const std::string& text) {
    for (size_t i = 0; i < l.size(); ++i)
      if (l[i] == text) return static_cast<int>(i);
    return -1;
  };
  const int h = at("    HEADING NO. 1   BETA=  0.0");
  ASSERT_GT(h, at(" T O T A L   L O A D   S U M M A R Y :"));
  const int p = at("       PERIOD NO.   1   T=12.57   OMEGA=0.5000   WAVE LENGTH =     246.399");
  ASSERT_EQ(p, h + 2);
  EXPECT_EQ(l[static_cast<size_t>(p + 4)], "             REAL        IMAG                         REAL        IMAG");
  EXPECT_EQ(l[static_cast<size_t>(p + 5)], "       X  3.1000E+05 -4.2000E+05    0.0000E+00     0.0000E+00  0.0000E+00    0.0000E+00");
  EXPECT_EQ(l[static_cast<size_t>(p + 6)], "       Y  0.0000E+00  0.0000E+00    0.0000E+00    -2.3000E+07  1.1000E+07    0.0000E+00");
  EXPECT_EQ(l[static_cast<size_t>(p + 7)], "       Z  0.0000E+00  0.0000E+00   -1.5000E+06     0.0000E+00  0.0000E+00    0.0000E+00");
  EXPECT_GT(at("   X     0.0000E+00     0.0000E+00     0.0000E+00     7.5000E+05"), p);
}

TEST_F(FrequencySummaries, NoHeadingsWriteOnlyTheHeaderBlocks) {
  gWaveFrequencyLists.WAVFRQ(1) = 2.0f;
  int status = 0;
  SUML84(status);
  const std::vector<std::string> t = read("TRF.out");
  ASSERT_EQ(t.size(), 9u);
  EXPECT_EQ(t[8], "");
  EXPECT_EQ(t[7], "      ------    ------------        --------      ----------       ---------      ----------");
}

// ------------------------------------------------ deterministic sea states

std::string right(const std::string& text, size_t width) { return std::string(width - text.size(), ' ') + text; }

// Harmonic loads that are not finite, or whose transfer functions leave
// the single-precision range, end the summary with a line naming the
// heading and period instead of reaching the listing or TRF.out.
TEST_F(FrequencySummaries, ValuesBeyondTheSinglePrecisionRangeFailTheSummary) {
  struct Case {
    const char* name;
    std::complex<float> fx;
    const char* line;
  };
  const Case cases[] = {
      {"harmonic force infinite", {std::numeric_limits<float>::infinity(), 0.0f},
       " *** ERROR: LOADS OF HEADING NO.    1 PERIOD NO.       2 ARE NOT FINITE (NaN OR INFINITY)"},
      {"range per wave height beyond the range", {3.0e38f, 3.0e38f},
       " *** ERROR: TRANSFER FUNCTIONS OF HEADING NO.    1 PERIOD NO.       2 ARE NOT FINITE (NaN OR INFINITY)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    gSeaStateTable.NSEAST = 1;
    gWaveFrequencyLists.WAVFRQ(1) = 2.0f;
    gWaveFrequencyLists.WAVFRQ(4) = 0.5f;
    gWaveFrequencyLists.WAVFRQ(5) = 0.8f;
    gWaveFrequencyLists.WAVAMP(1) = 1.0f;
    gWaveFrequencyLists.WAVAMP(2) = 1.0f;
    gWAVNUM(1) = 0.0255f;
    gWAVNUM(2) = 0.0652f;
    gHarmonicTotals.FX(1) = {1.0e5f, 0.0f};
    gHarmonicTotals.FX(2) = c.fx;
    expectSummaryRefused(c.line);
  }
}

class DeterministicSummaries : public FrequencySummaries {
 protected:
  void SetUp() override {
    FrequencySummaries::SetUp();
    reset_block(gWaveTable);
    reset_block(gSeaStateExtremes);
    reset_block(gBuoyancyTotalsBlock);
    reset_geometry_tables();
    gRunControlBlock.LOADFS = 1;
    DepthIndex = 1;
    DEPTH = 30.0f;
  }
  // Wave row w: theory, height, period, wave length.
  static void wave(int w, float theory, float H, float T, float L) {
    gWaveTable.WAVE(w, 1) = theory;
    gWaveTable.WAVE(w, 2) = H;
    gWaveTable.WAVE(w, 3) = T;
    gWaveTable.WACO(w, 1) = L;
  }
  // Sea state k on wave row w, active at depth 1: step kind, start,
  // increment, steps, heading, second-pass option.
  static void sea(int k, int w, float kind, float start, float increment, float steps, float heading, float option) {
    SeaStateTable& t = gSeaStateTable;
    t.NSEAST = std::max(t.NSEAST, k);
    const float v[8] = {static_cast<float>(w), 0, 0, kind, start, increment, steps, heading};
    for (int c = 1; c <= 8; ++c) t.SEAST(k, c) = v[c - 1];
    t.SEAST(k, 13) = option;
    gSeaStateCountTable.at(k, 7) = 1;
  }
  // Row r of the step table: forces LX, LY and moments MX, MY.
  static void step(int r, float lx, float ly, float mx, float my) {
    gLoadCaseTotals.FX(r) = lx;
    gLoadCaseTotals.FY(r) = ly;
    gLoadCaseTotals.MX(r) = mx;
    gLoadCaseTotals.MY(r) = my;
  }
};

// Sea state 1: four phases, the base shear swinging +100, 0, -100, 0 along
// the wave (heading 0) and the moment about y +5000, 1000, -5000, -1000.
// The magnitudes tie between steps 1 and 3: the first step's phase stays.
// Sea state 2 is inactive at this depth and uses no rows; sea state 3 has
// a wind profile with option 1 and takes the first of three rows per step;
// sea state 4 is a calm sea.
TEST_F(DeterministicSummaries, ExtremesPhasesRowsAndTransferFunctions) {
  wave(1, 1.0f, 2.0f, 10.0f, 156.0f);
  wave(2, 9.0f, 0.0f, 0.0f, 0.0f);
  sea(1, 1, 1, 0, 90, 4, 0, 4);
  sea(2, 1, 1, 0, 90, 4, 0, 0);
  gSeaStateCountTable.at(2, 7) = 0;
  sea(3, 1, 2, 1.0f, 2.5f, 2, 90, 0);
  gSeaStateTable.SEAST(3, 16) = 1;
  gSeaStateTable.SEAST(3, 17) = 1;
  sea(4, 2, 1, 0, 0, 2, 0, 0);
  step(1, 100, 0, 0, 5000);
  step(2, 0, 0, 0, 1000);
  step(3, -100, 0, 0, -5000);
  step(4, 0, 0, 0, -1000);
  // Sea state 3 heads along +y: rows 5 and 8 are its steps, 6, 7, 9, 10 wind cases.
  step(5, 0, 40, -300, 0);
  step(6, 0, 1e9f, 0, 0);
  step(7, 0, 1e9f, 0, 0);
  step(8, 0, -10, 600, 0);
  step(9, 0, 1e9f, 0, 0);
  step(10, 0, 1e9f, 0, 0);
  int status = 0;
  SUML84(status);
  EXPECT_EQ(status, 0);

  const SeaStateTable& t = gSeaStateTable;
  // Columns 14, 15, 18, 19: phases of max |BS|, max |OTM|, min BS, min OTM.
  EXPECT_EQ(t.SEAST(1, 14), 0.0f);
  EXPECT_EQ(t.SEAST(1, 15), 0.0f);
  EXPECT_EQ(t.SEAST(1, 18), 180.0f);
  EXPECT_EQ(t.SEAST(1, 19), 180.0f);
  EXPECT_EQ(gSeaStateExtremes.maxBaseShear(1), 100.0f);
  EXPECT_EQ(gSeaStateExtremes.minMoment(1), -5000.0f);
  // Sea state 3, times 1 and 3.5 s of a 10 s wave: phases 36 and 126.
  // OTM = sgn(c MY - s MX) |M| with s = 1: +300 then -600.
  EXPECT_FLOAT_EQ(t.SEAST(3, 14), 36.0f);
  EXPECT_FLOAT_EQ(t.SEAST(3, 15), 126.0f);
  EXPECT_FLOAT_EQ(t.SEAST(3, 18), 126.0f);
  EXPECT_EQ(gSeaStateExtremes.maxBaseShear(3), 40.0f);
  EXPECT_EQ(gSeaStateExtremes.minBaseShear(3), -10.0f);
  EXPECT_EQ(gSeaStateExtremes.minMoment(3), -600.0f);
  EXPECT_EQ(t.SEAST(4, 14), 0.0f);
  const TransferFunctionTable& tf = gTransferFunctionTable;
  EXPECT_EQ(tf.baseShearRange(1), 100.0f);  // (100 - -100) / H
  EXPECT_EQ(tf.minMoment(1), -2500.0f);
  EXPECT_EQ(tf.number(2), 0.0f);
  EXPECT_EQ(tf.baseShearRange(3), 25.0f);  // (40 - -10) / 2
  EXPECT_EQ(tf.number(4), 4.0f);
  EXPECT_EQ(tf.frequency(4), 0.0f);

  const std::vector<std::string> trf = read("TRF.out");
  ASSERT_EQ(trf.size(), 12u);
  EXPECT_EQ(trf[11], "");
  EXPECT_EQ(trf[0], "");
  EXPECT_EQ(trf[1], "SUMMARY OF TRANSFER FUNCTIONS OF BASESHEAR AND OVERTURNING MOMENT (GLOBAL MAGNITUDE/WAVE HEIGHT):");
  EXPECT_EQ(trf[4].size(), 167u);
  EXPECT_EQ(trf[5].substr(0, 30), "      NUMBER      ANGLE [deg] ");
  // Hand-edited rows: unit text over the first columns, then k, heading,
  // 2 pi / 10, 10 s, ranges per height, the extremes times H, steps, step value.
  EXPECT_EQ(trf[8],
            "[deg]      1      0.0000E+00    6.2832E-01    1.0000E+01    1.0000E+02    5.0000E+03   -1.0000E+02   "
            "-5.0000E+03    1.0000E+02    5.0000E+03  :         4      9.00E+01");
  EXPECT_EQ(trf[9].substr(0, 30), "  [s]      3      9.0000E+01  ");
  EXPECT_EQ(trf[9].substr(142), ":         2      2.50E+00");
  std::string calm = "CALM SEA   4    ";
  for (int i = 0; i < 8; ++i) calm += right("---", 12) + "  ";
  calm += right("-", 12) + "  :  " + right("---", 8) + "    " + right("---", 10);
  EXPECT_EQ(trf[10], calm);

  const std::vector<std::string> l = read("listing.txt");
  const int s1 = find(l, "    SEASTATE NO    1");
  ASSERT_GT(s1, find(l, " T O T A L   L O A D   S U M M A R Y :"));
  EXPECT_EQ(l[static_cast<size_t>(s1 + 2)],
            "       STEP    PHASE      LX             LY             LZ             MX             MY             MZ");
  EXPECT_EQ(l[static_cast<size_t>(s1 + 5)],
            "          1      0.0      1.0000E+02     0.0000E+00     0.0000E+00     0.0000E+00     5.0000E+03     "
            "0.0000E+00");
  EXPECT_EQ(l[static_cast<size_t>(s1 + 7)].substr(0, 22), "          3    180.0  ");
  // Option 4: the signed table, then the maxima and the minima.
  const int signedHead = find(l, "    SEASTATE NO   1 (SIGN CONVENTION: + LOAD IN WAVE DIRECTION, - LOAD OPPOSITE TO WAVE DIRECTION)");
  ASSERT_GT(signedHead, s1);
  EXPECT_EQ(l[static_cast<size_t>(signedHead + 7)],
            "          3    180.0     -1.0000E+02           180.0               -5.0000E+03              270.0");
  EXPECT_GT(find(l, "       MAXIMUM BASE SHEAR         = 1.0000E+02  AT PHASE =    0.0"), signedHead);
  EXPECT_GT(find(l, "       MINIMUM OVERTURNING MOMENT =-5.0000E+03  AT PHASE =  180.0"), signedHead);
  EXPECT_EQ(find(l, "    SEASTATE NO    2"), -1);
  EXPECT_GT(find(l, "       MAXIMUM OVERTURNING MOMENT = 6.0000E+02  AT PHASE =  126.0"), signedHead);
  EXPECT_EQ(find(l, " *** WARNING: MAXIMUM AND MINIMUM BASE SHEAR FORCE ARE FOUND AT THE SAME PHASE ANGLE."), -1);
  // The summary of maxima: three items, the line ends after the moment.
  const int maxima = find(l, "    SUMMARY OF MAXIMUM BASE SHEAR AND OVERTURNING MOMENT:");
  ASSERT_GT(maxima, 0);
  EXPECT_EQ(l[static_cast<size_t>(maxima + 6)], "          1         1.0000E+02     5.0000E+03");
  EXPECT_EQ(l[static_cast<size_t>(maxima + 7)], "          3         4.0000E+01     6.0000E+02");
  EXPECT_EQ(l[static_cast<size_t>(maxima + 8)], "          4         0.0000E+00     0.0000E+00");
  const int minima = find(l, "    SUMMARY OF MINIMUM BASE SHEAR AND OVERTURNING MOMENT:");
  ASSERT_EQ(minima, maxima + 11);
  EXPECT_EQ(l[static_cast<size_t>(minima + 6)], "          1        -1.0000E+02    -5.0000E+03");
  EXPECT_EQ(l[static_cast<size_t>(minima + 7)], "");
}

// A base shear against the wave at every step: its largest magnitude and
// its signed minimum fall on one step, which options 4 to 6 warn about;
// options above 6 print no extremes but still store the phases; a start
// phase below zero gives negative phases.
TEST_F(DeterministicSummaries, SamePhaseWarningsOptionsAboveSixAndNegativePhases) {
  wave(1, 1.0f, 1.0f, 8.0f, 100.0f);
  sea(1, 1, 1, -90, 45, 3, 0, 5);
  sea(2, 1, 1, -90, 45, 3, 0, 7);
  for (int r = 1; r <= 6; ++r) step(r, -10.0f * static_cast<float>(r % 3 + 1), 0, 0, 10.0f * static_cast<float>(r));
  int status = 0;
  SUML84(status);
  EXPECT_EQ(status, 0);
  const SeaStateTable& t = gSeaStateTable;
  // Steps at -90, -45, 0 degrees; BS -20, -30, -10: both on step 2.
  EXPECT_EQ(t.SEAST(1, 14), -45.0f);
  EXPECT_EQ(t.SEAST(1, 18), -45.0f);
  EXPECT_EQ(t.SEAST(2, 14), -45.0f);  // rows 4 to 6: BS -20, -30, -10
  EXPECT_EQ(t.SEAST(2, 18), -45.0f);
  const std::vector<std::string> l = read("listing.txt");
  const int warning = find(l, " *** WARNING: MAXIMUM AND MINIMUM BASE SHEAR FORCE ARE FOUND AT THE SAME PHASE ANGLE.");
  ASSERT_GT(warning, 0);
  EXPECT_EQ(l[static_cast<size_t>(warning - 1)], "");
  EXPECT_EQ(l[static_cast<size_t>(warning + 1)],
            "              PLEASE PLOT BASE SHEAR FORCE AND FIND THE RIGHT MAXIMUM (IN WAVE DIRECTION).*** ");
  EXPECT_EQ(l[static_cast<size_t>(warning + 2)], "");
  EXPECT_EQ(find(l, " *** WARNING: MAXIMUM AND MINIMUM OVER TURNING MOMENT ARE FOUND AT THE SAME PHASE ANGLE."), -1);
  // Only one "MAXIMUM BASE SHEAR" line: sea state 2 (option 7) prints none.
  int count = 0;
  for (const std::string& line : l) count += line.rfind("       MAXIMUM BASE SHEAR ", 0) == 0 ? 1 : 0;
  EXPECT_EQ(count, 1);
  EXPECT_GT(find(l, "          2    -45.0     -3.0000E+01     0.0000E+00     0.0000E+00     0.0000E+00     2.0000E+01     "
                    "0.0000E+00"),
            0);
}

// A wave of zero height (not a calm sea) has no transfer functions, which
// are ranges per wave height: its sea state keeps only its number, the
// listing says so in a note line, TRF.out gets a note row instead of the
// sea state's values, and the summaries go on with the next sea state and the
// weight and buoyancy summary. More sea states than the transfer-function
// table holds still end the summary with an error line and -1.
TEST_F(DeterministicSummaries, ZeroWaveHeightSkipsTheTransferFunctionsAndTooManySeaStatesFail) {
  wave(1, 1.0f, 0.0f, 8.0f, 100.0f);
  wave(2, 1.0f, 2.0f, 8.0f, 100.0f);
  sea(1, 1, 1, 0, 90, 2, 0, 0);
  sea(2, 2, 1, 0, 90, 2, 0, 0);
  step(1, 0.0f, 0.0f, 5.0f, 0.0f);
  step(2, 0.0f, 0.0f, 5.0f, 0.0f);
  step(3, 4.0f, 0.0f, 5.0f, 0.0f);
  step(4, -2.0f, 0.0f, 5.0f, 0.0f);
  int status = 0;
  SUML84(status);
  EXPECT_EQ(status, 0);
  std::vector<std::string> l = read("listing.txt");
  EXPECT_GT(find(l, " *** NOTE: ZERO WAVE HEIGHT IN SEASTATE NO    1, NO TRANSFER FUNCTIONS"), 0);
  EXPECT_EQ(find(l, " *** ERROR RETURN FROM SUML84"), -1);
  EXPECT_GT(find(l, " W E I G H T   A N D   B U O Y A N C Y   S U M M A R Y : "), 0);
  const TransferFunctionTable& tf = gTransferFunctionTable;
  EXPECT_EQ(tf.number(1), 1.0f);
  EXPECT_EQ(tf.baseShearRange(1), 0.0f);
  EXPECT_EQ(tf.steps(1), 0.0f);
  EXPECT_EQ(tf.baseShearRange(2), 3.0f);  // (4 - (-2)) / 2
  const std::vector<std::string> t = read("TRF.out");
  EXPECT_GT(find(t, "           1    ZERO WAVE HEIGHT: NO TRANSFER FUNCTIONS"), 0);
  for (const std::string& line : t) EXPECT_EQ(line.find("NaN"), std::string::npos) << line;
  EXPECT_EQ(std::count_if(t.begin(), t.end(), [](const std::string& x) { return x.rfind("[deg]", 0) == 0; }), 1);

  ASSERT_EQ(rio::open(kListing, {.file = dir.file("listing.txt"), .status = "REPLACE"}), 0);
  gWaveTable.WAVE(1, 2) = 1.0f;
  gSeaStateTable.NSEAST = 3001;
  gSeaStateTable.SEAST(3001, 1) = 1.0f;  // outside the activity table: counted as active
  status = 0;
  SUML84(status);
  EXPECT_EQ(status, -1);
  l = read("listing.txt");
  EXPECT_GT(find(l, " *** ERROR: MORE THAN  3000 SEASTATES IN ONE WATER DEPTH, SEASTATE NO    3001"), 0);
}

// Totals that are not numbers never reach the listing or TRF.out: a step
// total (which the member loads already refuse) or a buoyancy sum that is
// NaN or infinite ends the summary with an error line and -1.
TEST_F(DeterministicSummaries, NonFiniteTotalsFailTheSummary) {
  struct Case {
    const char* name;
    float step1;
    float volume;
    const char* line;
  };
  const Case cases[] = {
      {"step total NaN", std::numeric_limits<float>::quiet_NaN(), 1.0f,
       " *** ERROR: LOADS OF SEASTATE NO    1 STEP       1 ARE NOT FINITE (NaN OR INFINITY)"},
      {"buoyancy volume infinite", 5.0f, std::numeric_limits<float>::infinity(),
       " *** ERROR: WEIGHT AND BUOYANCY SUMS ARE NOT FINITE (NaN OR INFINITY)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    wave(1, 1.0f, 2.0f, 8.0f, 100.0f);
    sea(1, 1, 1, 0, 90, 2, 0, 0);
    step(1, c.step1, 0.0f, 1.0f, 0.0f);
    step(2, 1.0f, 0.0f, 1.0f, 0.0f);
    gBuoyancyTotalsBlock.VBUOT = c.volume;
    int status = 0;
    SUML84(status);
    EXPECT_EQ(status, -1);
    const std::vector<std::string> l = read("listing.txt");
    EXPECT_GT(find(l, c.line), 0);
    EXPECT_GT(find(l, " *** ERROR RETURN FROM SUML84"), 0);
    EXPECT_EQ(find(l, " W E I G H T   A N D   B U O Y A N C Y   S U M M A R Y : "), -1);
    for (const std::string& line : l) {
      if (line != c.line) {
        EXPECT_EQ(line.find("NaN"), std::string::npos) << line;
      }
    }
    for (const std::string& line : read("TRF.out")) {
      EXPECT_EQ(line.find("NaN"), std::string::npos) << line;
      EXPECT_EQ(line.find("Inf"), std::string::npos) << line;
    }
  }
}

// Step totals whose single-precision squares overflow (LX 1.744E+21: its
// square is 3.0E+42) keep finite magnitudes, formed in double precision:
// the maximum base shear is LX itself, the moment MY, and the transfer
// functions are the ranges per wave height of the signed values.
TEST_F(DeterministicSummaries, MagnitudesWhoseSquaresOverflowStayFinite) {
  wave(1, 1.0f, 2.0f, 10.0f, 156.0f);
  sea(1, 1, 1, 0, 180, 2, 0, 4);
  step(1, 1.744e21f, 0.0f, 0.0f, 3.0e20f);
  step(2, -1.0e21f, 1.0e21f, 4.0e20f, 0.0f);  // against the wave: signed base shear -sqrt(2) 1E21
  int status = 0;
  SUML84(status);
  EXPECT_EQ(status, 0);
  const std::vector<std::string> l = read("listing.txt");
  EXPECT_GT(find(l, "       MAXIMUM BASE SHEAR         = 1.7440E+21  AT PHASE =    0.0"), 0);
  EXPECT_GT(find(l, "       MAXIMUM OVERTURNING MOMENT = 4.0000E+20  AT PHASE =  180.0"), 0);
  EXPECT_GT(find(l, "       MINIMUM BASE SHEAR         =-1.4142E+21  AT PHASE =  180.0"), 0);
  // The signed table's second step: the base shear against the wave at 135
  // degrees from it, the moment 4E20 about x at 0 degrees.
  EXPECT_GT(find(l, "          2    180.0     -1.4142E+21           135.0                4.0000E+20                "
                    "0.0"),
            0);
  EXPECT_GT(find(l, "          1         1.7440E+21     4.0000E+20"), 0);
  const std::vector<std::string> t = read("TRF.out");
  ASSERT_EQ(t.size(), 10u);
  // Base-shear range per metre of wave height: (1.744E21 + 1.4142E21) / 2.
  EXPECT_NEAR(std::stod(t[8].substr(58, 12)), (1.744e21 + std::sqrt(2.0) * 1e21) / 2.0, 1e-4 * 1.58e21);
  for (const std::vector<std::string>* f : {&l, &t})
    for (const std::string& line : *f) {
      EXPECT_EQ(line.find("NaN"), std::string::npos) << line;
      EXPECT_EQ(line.find("Inf"), std::string::npos) << line;
    }
}

// A value that would reach a summary line or TRF.out and is not finite
// even so (a magnitude, a range per wave height or a centre beyond the
// single-precision range, an added mass that is not a number) ends the
// summary with a line that names it, and no such value is written.
TEST_F(DeterministicSummaries, ValuesBeyondTheSinglePrecisionRangeFailTheSummary) {
  constexpr float big = 3.0e38f, inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    float H;
    float lx1, ly1, mx1, my1, lx2;
    float addedMass, moment;
    const char* line;
  };
  const Case cases[] = {
      {"base shear beyond the range", 2.0f, big, big, 0, 0, 1.0f, 0, 0,
       " *** ERROR: BASE SHEAR OF SEASTATE NO    1 STEP       1 IS NOT FINITE (NaN OR INFINITY)"},
      {"overturning moment beyond the range", 2.0f, 1.0f, 0, -big, big, 1.0f, 0, 0,
       " *** ERROR: OVERTURNING MOMENT OF SEASTATE NO    1 STEP       1 IS NOT FINITE (NaN OR INFINITY)"},
      {"range per wave height beyond the range", 0.5f, big, 0, 0, 0, -big, 0, 0,
       " *** ERROR: TRANSFER FUNCTIONS OF SEASTATE NO    1 ARE NOT FINITE (NaN OR INFINITY)"},
      {"added mass infinite", 2.0f, 1.0f, 0, 0, 0, 1.0f, inf, 0,
       " *** ERROR: TOTAL ADDED MASS IS NOT FINITE (NaN OR INFINITY)"},
      {"centre of buoyancy beyond the range", 2.0f, 1.0f, 0, 0, 0, 1.0f, 0, big,
       " *** ERROR: WEIGHT AND BUOYANCY SUMS ARE NOT FINITE (NaN OR INFINITY)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    wave(1, 1.0f, c.H, 8.0f, 100.0f);
    sea(1, 1, 1, 0, 90, 2, 0, 0);
    step(1, c.lx1, c.ly1, c.mx1, c.my1);
    step(2, c.lx2, 0.0f, 1.0f, 0.0f);
    gRunControlBlock.IMASS = 1;
    gStructureTotalsBlock.AMTOT(2) = c.addedMass;
    gBuoyancyTotalsBlock.VBUOT = 0.01f;
    gBuoyancyTotalsBlock.MBUOT[2] = c.moment;
    expectSummaryRefused(c.line);
  }
}

// The weight and buoyancy summary from the structure sums: weights as
// given, buoyancy as volume times rho g, centres as first moments over the
// total.
TEST_F(DeterministicSummaries, WeightAndBuoyancySummary) {
  gGeometryTables.mudplane = -2.0f;
  StructuralDryWeight = 8.0e6f;
  BuoyancyTotalsBlock& b = gBuoyancyTotalsBlock;
  b.WSTRUC = 1.0e7f;  // with 2e6 of point masses
  b.CGSTR[0] = 1.0f, b.CGSTR[1] = 2.0f, b.CGSTR[2] = 20.0f;
  b.WMGRW = 1.0e6f;
  b.MWMGRW[2] = 1.0e6f * 9.0f;
  b.VBUO0 = 100.0f;
  b.MBUO0[2] = 1500.0f;
  b.VMGRW = 10.0f;
  b.VSTEEL = 20.0f;
  b.VAIR = 80.0f;
  b.VBUOT = 110.0f;
  b.MBUOT[2] = 1650.0f;
  int status = 0;
  SUML84(status);
  EXPECT_EQ(status, 0);
  const std::vector<std::string> l = read("listing.txt");
  const int h = find(l, " W E I G H T   A N D   B U O Y A N C Y   S U M M A R Y : ");
  ASSERT_GT(h, 1);
  const std::vector<std::string> expected = {
      " W E I G H T   A N D   B U O Y A N C Y   S U M M A R Y : ",
      " (BUOYANCY LISTED BASED ON MARINE METHOD)",
      "",
      "",
      "   WATER DEPTH                            =  3.0000E+01",
      "",
      "   MUD PLANE ELEVATION                    = -2.0000E+00",
      "",
      "   DRY WEIGHT OF STRUCTURAL ELEMENTS      =  8.0000E+06",
      "   (INCLUDING PILES)",
      "",
      "   WEIGHT OF POINT MASSES AND EQUIPMENT   =  2.0000E+06",
      "",
      "   DRY WEIGHT OF MARINE GROWTH            =  1.0000E+06",
      "",
      "   TOTAL DRY WEIGHT                       =  1.1000E+07",
      "",
      "   CENTRE OF GRAVITY (NOT INCLUDING MARINE GROWTH) :",
      "",
      "   X= 1.0000E+00   Y= 2.0000E+00   Z= 2.0000E+01",
      "",
      "",
      "   CENTRE OF GRAVITY (INCLUDING MARINE GROWTH) :",
      "",
      // (20 x 1e7 + 9e6) / 1.1e7
      "   X= 9.0909E-01   Y= 1.8182E+00   Z= 1.9000E+01",
      "",
      "",
      // 10 m3 of growth at 1025 kg/m3 and 9.81 m/s2
      "   BUOYANCY OF MARINE GROWTH              =  1.0055E+05",
      "",
      "   BUOYANCY OF STEEL                      =  2.0110E+05",
      "",
      "   BUOYANCY OF AIR IN NON FLOODED MEMBERS =  8.0442E+05",
      "",
      "   TOTAL BUOYANCY                         =  1.1061E+06",
      "",
      "",
      "   CENTRE OF BUOYANCY (NOT INCLUDING MARINE GROWTH) :",
      "",
      "   X= 0.0000E+00   Y= 0.0000E+00   Z= 1.5000E+01",
      "",
      "",
      "   CENTRE OF BUOYANCY (INCLUDING MARINE GROWTH) :",
      "",
      "   X= 0.0000E+00   Y= 0.0000E+00   Z= 1.5000E+01",
      "",
  };
  ASSERT_GE(l.size(), static_cast<size_t>(h) + expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(l[static_cast<size_t>(h) + i], expected[i]) << i;
  EXPECT_EQ(l[static_cast<size_t>(h) - 1], "");
  EXPECT_EQ(l[static_cast<size_t>(h) - 2], "");
}

// Nothing above the mudline: the centres give way to their messages; a
// load type other than 1 adds the line on where growth is counted.
TEST_F(DeterministicSummaries, EmptyStructureMessages) {
  gRunControlBlock.LOADFS = 2;
  int status = 0;
  SUML84(status);
  const std::vector<std::string> l = read("listing.txt");
  const int h = find(l, " W E I G H T   A N D   B U O Y A N C Y   S U M M A R Y : ");
  ASSERT_GT(h, 0);
  EXPECT_EQ(l[static_cast<size_t>(h + 2)],
            " (BUOYANCY AND DRY WEIGHT OF MARINE GROWTH IS ONLY COMPUTED ON THE STRUCTURE BETWEEN MUDLINE AND STILL "
            "WATER LEVEL)");
  EXPECT_GT(find(l, "   NO PART OF THE STRUCTURE ABOVE MUDLINE CONTRIBUTES TO WEIGHT", h), h);
  const int cob = find(l, "   CENTRE OF BUOYANCY (NOT INCLUDING MARINE GROWTH) :", h);
  EXPECT_EQ(l[static_cast<size_t>(cob + 2)],
            "   NO PART OF THE STRUCTURE BETWEEN MUDLINE AND SWL CONTRIBUTES TO BUOYANCY");
}

// ------------------------------------------------------ time-simulated sea

class TimeDomainSummary : public FrequencySummaries {
 protected:
  void SetUp() override {
    FrequencySummaries::SetUp();
    gRunControlBlock.LOADFS = 3;
    gSeaStateTable.NSEAST = 1;
    gMemberLoopControl = MemberLoopControl{};
    gCurrentMemberState.T0 = 100.0f;
    gCurrentMemberState.DELTAT = 0.5f;
    ASSERT_TRUE(loadstest::openLoadPhaseStorage(kListing));
  }
  void TearDown() override {
    reset_storage_state();
    FrequencySummaries::TearDown();
  }
};

// Three steps of 0.5 s from 100 s: the maxima of |(FX, FY)| and
// |(MX, MY)| with the time of their first occurrence; nothing on TRF.out.
TEST_F(TimeDomainSummary, StepsAndMaximaFromTheHistory) {
  MemberLoopControl& l = gMemberLoopControl;
  l.IHFILE = 7;
  l.IPHTOT = 1;
  l.NSTEP = 3;
  const float history[18] = {3, 4, -1, 0, 10, 0,   // |F| 5, |M| 10
                             -4, 3, -2, 6, 8, 0,   // |F| 5 again, |M| 10 again
                             0, 1, 0, 0, 2, 0};
  int ip = l.IPHTOT;
  MAWT02(7, ip, 18, history);
  ASSERT_GE(gSAFE.IERR, 0);
  int status = 0;
  SUML84(status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(read("TRF.out").size(), 0u);
  const std::vector<std::string> t = read("listing.txt");
  const int h = find(t, "    SEASTATE NO    1");
  ASSERT_GT(h, 0);
  EXPECT_EQ(t[static_cast<size_t>(h + 2)],
            "            STEP    TIME       LX             LY             LZ             MX             MY             MZ");
  EXPECT_EQ(t[static_cast<size_t>(h + 6)],
            "               2    100.5     -4.0000E+00     3.0000E+00    -2.0000E+00     6.0000E+00     8.0000E+00     "
            "0.0000E+00");
  EXPECT_EQ(t[static_cast<size_t>(h + 9)], "       MAXIMUM BASE SHEAR         = 5.0000E+00  AT TIME =   100.0");
  EXPECT_EQ(t[static_cast<size_t>(h + 11)], "       MAXIMUM OVERTURNING MOMENT = 1.0000E+01  AT TIME =   100.0");
  EXPECT_GT(find(t, " W E I G H T   A N D   B U O Y A N C Y   S U M M A R Y : "), h);
}

// Time steps whose squares overflow keep finite magnitudes; a magnitude
// beyond the single-precision range ends the summary with a line naming it.
TEST_F(TimeDomainSummary, MagnitudesWhoseSquaresOverflow) {
  MemberLoopControl& l = gMemberLoopControl;
  l.IHFILE = 7;
  l.IPHTOT = 1;
  l.NSTEP = 2;
  const float history[12] = {2.0e20f, 0, 0, 0, -3.0e21f, 0,  // |F| 2E20, |M| 3E21
                             0, 1.0e20f, 0, 0, 0, 0};
  int ip = l.IPHTOT;
  MAWT02(7, ip, 12, history);
  ASSERT_GE(gSAFE.IERR, 0);
  int status = 0;
  SUML84(status);
  EXPECT_EQ(status, 0);
  std::vector<std::string> t = read("listing.txt");
  EXPECT_GT(find(t, "       MAXIMUM BASE SHEAR         = 2.0000E+20  AT TIME =   100.0"), 0);
  EXPECT_GT(find(t, "       MAXIMUM OVERTURNING MOMENT = 3.0000E+21  AT TIME =   100.0"), 0);

  TearDown();
  SetUp();
  l.IHFILE = 7;
  l.IPHTOT = 1;
  l.NSTEP = 2;
  const float beyond[12] = {1, 0, 0, 0, 0, 0, 3.0e38f, 3.0e38f, 0, 0, 0, 0};
  ip = l.IPHTOT;
  MAWT02(7, ip, 12, beyond);
  ASSERT_GE(gSAFE.IERR, 0);
  status = 0;
  SUML84(status);
  EXPECT_EQ(status, -1);
  t = read("listing.txt");
  EXPECT_GT(find(t, " *** ERROR: BASE SHEAR OF SEASTATE NO    1 STEP       2 IS NOT FINITE (NaN OR INFINITY)"), 0);
  EXPECT_EQ(find(t, " W E I G H T   A N D   B U O Y A N C Y   S U M M A R Y : "), -1);
  for (const std::string& line : t) EXPECT_EQ(line.find("Inf"), std::string::npos) << line;
}

// A history that cannot be read: -1 and the error line at once, without
// the weight and buoyancy summary.
TEST_F(TimeDomainSummary, UnreadableHistoryEndsTheSummary) {
  MemberLoopControl& l = gMemberLoopControl;
  l.IHFILE = 99;
  l.IPHTOT = 1;
  l.NSTEP = 2;
  int status = 0;
  SUML84(status);
  EXPECT_EQ(status, -1);
  const std::vector<std::string> t = read("listing.txt");
  EXPECT_GT(find(t, " *** ERROR RETURN FROM SUML84"), 0);
  EXPECT_GT(find(t, "     ERROR FLAG =    -1"), 0);
  EXPECT_EQ(find(t, " W E I G H T   A N D   B U O Y A N C Y   S U M M A R Y : "), -1);
}

}  // namespace
