// Deterministic wave set-up of a water depth: the characteristics table,
// breaking limits, half-wave durations, apparent period in a current.
#include <span>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <fstream>
#include <sstream>
#include <string>

#include "frame/page.h"
#include "input/run_blocks.h"
#include "waves/member_state.h"
#include "memberloads/memberloads_services.h"
#include "platform/block.h"
#include "platform/record_io.h"
#include "waves/linear_dispersion.h"
#include "input/input_services.h"
#include "waves/wave_services.h"
#include "waves/wave_setup.h"
#include "support/test_support.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

class WaveSetup : public ::testing::Test {
 protected:
  std::string path;
  void SetUp() override {
    reset_block(gWaveTable);
    reset_member_state();
    reset_block(gMemberLoopControl);
    reset_block(gMemberLoadWorkBlock);
    reset_load_tables();
    reset_hydro_tables();
    reset_wave_setup();
    reset_run_blocks();
    reset_block(gTankParameters);
    reset_block(gPrintControlBlock);
    gPrintControlBlock.linesPerPage = 100000;  // no page breaks in the listing
    gPrintControlBlock.listingUnit = 77;
    path = (std::filesystem::temp_directory_path() /
            ("wave_setup_" + std::to_string(::getpid()) + ".lis")).string();
    ASSERT_EQ(rio::open(77, {.file = path, .status = "REPLACE"}), 0);
    DEPTH = 20.0f;
  }
  void TearDown() override {
    rio::close(77, "DELETE");
  }
  std::string listing() {
    rio::flush(77);
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  void add_wave(float theory, float H, float T, float icur = 0, float dir = 0) {
    const int i = ++gWaveTable.NWAVE;
    gWaveTable.WAVE(i, 1) = theory; gWaveTable.WAVE(i, 2) = H; gWaveTable.WAVE(i, 3) = T;
    gWaveTable.WAVE(i, 4) = icur; gWaveTable.WAVE(i, 5) = dir;
  }
  void add_sea(int wave, float heading) {
    const int j = ++gSeaStateTable.NSEAST;
    gSeaStateTable.SEAST(j, 1) = static_cast<float>(wave);
    gSeaStateTable.SEAST(j, 8) = heading;
  }
};

int count(const std::string& s, const std::string& what) {
  int n = 0;
  for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1)) ++n;
  return n;
}

TEST_F(WaveSetup, TableRowsCalmSeaAndSurfaceTables) {
  add_wave(1, 5, 10);
  add_wave(9, 0, 0);  // the sea-state preprocessing gives a calm sea period 0
  add_sea(1, 90);
  add_sea(2, 0);
  int ierr = 99;
  SEAD83(ierr);
  EXPECT_EQ(ierr, 0);
  const std::string lis = listing();
  EXPECT_NE(lis.find(" D E T E R M I N I S T I C   W A V E   C H A R A C T E R I S T I C S :"),
            std::string::npos);
  EXPECT_NE(lis.find("  NO   THEORY    ACTUAL  APPARENT  HEIGHT     LENGTH"), std::string::npos);
  // Linear row: L 121.24, d/L 0.16497 (published for T 10 s, d 20 m).
  EXPECT_NE(lis.find("    1    AIRY      10.00              5.00     121.24     0.16497"),
            std::string::npos) << lis;
  EXPECT_NE(lis.find("    2  CALM SEA \n"), std::string::npos) << lis;

  // Symmetric linear wave and calm sea: both half durations T/2 (0 for the
  // calm sea's period 0).
  EXPECT_NEAR(gWaveTable.crestDuration(1), 5.0, 1e-3);
  EXPECT_NEAR(gWaveTable.troughDuration(1), 5.0, 1e-3);
  EXPECT_EQ(gWaveTable.crestDuration(2), 0.0f);
  EXPECT_EQ(gWaveTable.troughDuration(2), 0.0f);
  EXPECT_EQ(gWaveTable.crestElevation(2), 0.0f);
  EXPECT_EQ(gWaveTable.troughDepth(2), 0.0f);
  EXPECT_FLOAT_EQ(gWaveTable.CRSTMX, 2.5f);
  EXPECT_EQ(gWaveTable.WAVE(1, 6), -1.0f);

  // Surface tables: one wave length along heading 90 degrees at time 0.
  auto& s = gSurfaceProfileArrays;
  ASSERT_EQ(s.nSea, 2);
  const double L = gWaveTable.WACO(1, 1);
  for (int p : {1, 126, 251, 400}) {
    const double x = (p - 1) * L / 500;
    EXPECT_NEAR(s.dist(p, 1), x, 1e-3);
    EXPECT_NEAR(s.elev(p, 1), 2.5 * std::cos(2 * kPi * x / L), 1e-3);
    EXPECT_EQ(s.elev(p, 2), 0.0f);
  }
}

TEST_F(WaveSetup, ShallowWaterBreakingFailsOrWarnsOnce) {
  add_wave(1, 0.78f * 20.0f + 0.01f, 10);
  add_wave(1, 3, 10);
  int ierr = 0;
  SEAD83(ierr);
  EXPECT_EQ(ierr, -1);
  std::string lis = listing();
  EXPECT_NE(lis.find(" *** WARNING FROM SEAD83\n     ERROR FLAG =   -3"), std::string::npos) << lis;
  EXPECT_NE(lis.find("     WHICH IS  0.78  TIMES WATER DEPTH (SHALLOW WATER BREAKING LIMIT)"),
            std::string::npos);
  EXPECT_NE(lis.find(" CHECK YOUR INPUT PARAMETERS"), std::string::npos);
  EXPECT_NE(lis.find(" *** ERROR RETURN FROM SEAD83"), std::string::npos);
  EXPECT_NE(lis.find("     NUMBER OF WAVES WITH ERROR =     1"), std::string::npos) << lis;
  EXPECT_NE(lis.find("OPT10 TO RELAX THE BREAKING WAVE HEIGHT LIMITATION."), std::string::npos);
  EXPECT_EQ(count(lis, "  NO   THEORY"), 2);  // headings again after the failing wave
  EXPECT_NE(lis.find("    2    AIRY   "), std::string::npos);

  // OPT(10) = 1: a warning, the wave is set up and listed and counted once
  // although it also exceeds the deep-water and finite-depth limits.
  SetUp();
  gSpecialOptions.OPT[9] = 1;
  add_wave(1, 16, 3);  // 0.142 L0 = 1.99, 0.78 d = 15.6
  SEAD83(ierr);
  EXPECT_EQ(ierr, 0);
  lis = listing();
  EXPECT_EQ(count(lis, "*** WARNING ***: WAVE HEIGHT"), 3);
  EXPECT_NE(lis.find(" IS EXCEEDED =     1"), std::string::npos) << lis;
  EXPECT_NE(lis.find("    1    AIRY   "), std::string::npos);
  EXPECT_EQ(lis.find("ERROR"), std::string::npos);
}

TEST_F(WaveSetup, NonConvergentWaveNumberAndNewWaveInRowTwo) {
  add_wave(1, 1, INFINITY);  // omega 0: the degenerate wave number
  add_wave(8, 1, 10);        // NewWave in row 2
  int ierr = 0;
  SEAD83(ierr);
  EXPECT_EQ(ierr, -1);
  const std::string lis = listing();
  EXPECT_NE(lis.find("       NUMBER OF ITERATIONS   =  1000"), std::string::npos) << lis;
  EXPECT_NE(lis.find(" *** ERROR RETURN FROM AIRY83\n     ERROR FLAG =   -1"), std::string::npos);
  EXPECT_NE(lis.find("     CONVERGENCE NOT ACHIEVED WHEN CALCULATING THE WAVE NUMBER"),
            std::string::npos);
  EXPECT_NE(lis.find("     NUMBER OF WAVES WITH ERROR =     2"), std::string::npos) << lis;
  // The NewWave row of row 2: only row 1 may be a NewWave.
  EXPECT_NE(lis.find("     ONLY ONE WAVE MAY BE SPECIFIED WHEN THIS WAVE THEORY IS USED"),
            std::string::npos)
      << lis;
}

TEST_F(WaveSetup, ApparentPeriodInCurrentProfiles) {
  // Table 1: zero profile; table 2: uniform 1.2 m/s in-line; table 3 ends
  // below the still-water level.
  auto& c = gCurrentTables;
  for (int t : {1, 2, 3}) {
    c.nLevels(t) = 2;
    c.Z(1, t) = 0.0f;
    c.Z(2, t) = t == 3 ? 15.0f : 25.0f;
    c.flag(t) = 1.0f;
    c.VX(1, t) = c.VX(2, t) = t == 2 ? 1.2f : 0.0f;
  }
  add_wave(1, 3, 8, 1);
  add_wave(1, 3, 8, 2);
  add_wave(1, 3, 8, 3);
  int ierr = 0;
  SEAD83(ierr);
  EXPECT_EQ(ierr, -1);
  const std::string lis = listing();
  // Zero profile: the apparent period equals T.
  EXPECT_FLOAT_EQ(gWaveTable.WAVE(1, 6), 8.0f);
  EXPECT_NEAR(gWaveTable.WAVE(1, 3), 8.0, 1e-4);
  // Uniform current U: apparent period 2 pi / sigma with omega = sigma + U k.
  float sigma = 0, k = 0;
  WKCURR(static_cast<float>(2 * kPi / 8), 9.81f, 20.0f, 1.2f, sigma, k);
  EXPECT_NEAR(gWaveTable.WAVE(2, 3), 2 * kPi / sigma, 1e-3);
  EXPECT_NEAR(gWaveTable.WACO(2, 3), k, 1e-4 * k);
  EXPECT_NE(lis.find("    2    AIRY       8.00      " ), std::string::npos) << lis;
  // Table ending below still water: -8 with INLCUR's -3.
  EXPECT_NE(lis.find("     ERROR RETURN FROM SUBROUTINE INLCUR, IER =  -3"), std::string::npos)
      << lis;
  EXPECT_NE(lis.find("     ERROR IN SPECIFICATION OF CURRENT NO    3"), std::string::npos);
  EXPECT_NE(lis.find("     NUMBER OF WAVES WITH ERROR =     1"), std::string::npos);
}

TEST_F(WaveSetup, InlineProfileFromComponentsAndBracketingLevels) {
  auto& c = gCurrentTables;
  c.nLevels(4) = 4;
  const float z[4] = {-5, 10, 18, 30};
  const float vx[4] = {0, 1, 2, 4};
  for (int l = 1; l <= 4; ++l) {
    c.Z(l, 4) = z[l - 1];
    c.VX(l, 4) = vx[l - 1];
    c.VY(l, 4) = vx[l - 1];
  }
  c.flag(4) = -1.0f;
  int npts = 0, ier = 0;
  double zu[60] = {};
  INLCUR(4, 90.0f, 20.0f, npts, zu, ier);  // direction 90: the y components
  ASSERT_EQ(ier, 0);
  ASSERT_EQ(npts, 4);
  const double ez[4] = {0, 10, 18, 20}, eu[4] = {1.0 / 3.0, 1, 2, 2 + 2 * 2.0 / 12};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(zu[i], ez[i], 1e-6);
    EXPECT_NEAR(zu[30 + i], eu[i], 1e-6);
  }
  c.nLevels(4) = 1;
  INLCUR(4, 0.0f, 20.0f, npts, zu, ier);
  EXPECT_EQ(ier, -1);
  c.nLevels(4) = 2;
  c.Z(1, 4) = 5;
  INLCUR(4, 0.0f, 20.0f, npts, zu, ier);
  EXPECT_EQ(ier, -2);
}

TEST_F(WaveSetup, HalfDurationSearchEndsWhenNoCrossingIsReachable) {
  // A linear row so slow that the surface stays above still water until past
  // T/2: the search ends with -2 instead of running on.
  add_wave(1, 1, 10);
  gWaveTable.WACO(1, 2) = static_cast<float>(2 * kPi / 1000);
  gWaveTable.WACO(1, 4) = 1.0f;
  float TC = -1, TT = -1;
  int ier = 0;
  T2CT2T(1, 10.0f, 1, 20.0f, 1.0f, TC, TT, ier);
  EXPECT_EQ(ier, -2);
  EXPECT_EQ(TC, -1.0f);

  // A calm sea: the first time tried is the crossing, for any period (the
  // tolerance is 0); a period that is not a number ends with -2.
  add_wave(9, 0, 0);
  for (float T : {0.0f, 8.0f}) {
    T2CT2T(2, T, 9, 20.0f, 0.0f, TC, TT, ier);
    EXPECT_EQ(ier, 0) << T;
    EXPECT_EQ(TC, T / 2) << T;
    EXPECT_EQ(TT, T / 2) << T;
  }
  TC = TT = -1;
  T2CT2T(1, std::nanf(""), 1, 20.0f, 1.0f, TC, TT, ier);
  EXPECT_EQ(ier, -2);
  EXPECT_EQ(TC, -1.0f);

  // A row whose surface starts below still water (negative amplitude) never
  // gives a bracket wider than its tolerance; the restarts with more steps
  // are bounded and the search ends with a failure status.
  gWaveTable.WACO(1, 2) = static_cast<float>(2 * kPi / 10);
  gWaveTable.WACO(1, 4) = -1.0f;
  T2CT2T(1, 10.0f, 1, 20.0f, 1.0f, TC, TT, ier);
  EXPECT_LT(ier, 0);
  EXPECT_EQ(TC, -1.0f);
}

// Calm seas as the input gives them (height, period and steps 0) beside a
// linear wave, with the Doppler switch 0, one in a current: the run ends
// normally, each calm sea has its row, and its one step carries no wave
// load. In the current of 1 m/s the drag on the pipe of diameter 1 m over
// the depth of 30 m (CD 1, rho 1025) is 0.5 rho CD D U^2 d = 15375 N with
// the moment 15375 x 15 = 230625 N m about the sea bed; without current the
// horizontal loads are 0. Buoyancy acts in both: rho g (pi/4) D^2 d
// (g 9.81) = 2.3692e5 N.
TEST(WaveSetupRun, CalmSeasBesideAWaveEndNormally) {
  haldutest::TempDir dir;
  haldutest::writeFile(dir.path() / "HALDU.INP",
                       haldutest::readFile(std::string(HALDU_TEST_DATA) + "/waves/calm_sea_run.inp"));
  ASSERT_EQ(haldutest::runProgram(dir.path()).exitCode, 0);
  const std::string lis = haldutest::readFile(dir.path() / "HALDU.LIS");
  EXPECT_NE(lis.find(" P R O G R A M   N O R M A L   E N D "), std::string::npos) << lis;
  EXPECT_EQ(lis.find("ERROR"), std::string::npos);
  EXPECT_NE(lis.find("\n    2  CALM SEA \n    3  CALM SEA \n"), std::string::npos);
  // The one step of sea states 2 and 3 in the total load summary.
  const struct {
    const char* sea;
    double shear, moment;
  } calm[] = {{"    SEASTATE NO    2\n", 15375.0, 230625.0}, {"    SEASTATE NO    3\n", 0.0, 0.0}};
  for (const auto& c : calm) {
    SCOPED_TRACE(c.sea);
    const size_t at = lis.find(c.sea);
    ASSERT_NE(at, std::string::npos);
    const size_t row = lis.find("          1      0.0", at);
    ASSERT_NE(row, std::string::npos);
    std::istringstream in(lis.substr(row, lis.find('\n', row) - row));
    int step = 0;
    double phase = 0, load[6] = {};
    in >> step >> phase;
    for (double& v : load) in >> v;
    ASSERT_TRUE(in) << lis.substr(row, 120);
    EXPECT_NEAR(load[0], c.shear, 1e-3 * c.shear);
    EXPECT_EQ(load[1], 0.0);
    EXPECT_NEAR(load[2], 1025.0 * 9.81 * kPi / 4 * 30.0, 2e2);
    EXPECT_NEAR(std::fabs(load[4]), c.moment, 1e-3 * c.moment);
  }
}

// Every iteration of the set-up ends, with an answer or a refusal, for
// values no deck should give (a period or depth that is 0, infinite or not
// a number) under every theory; the relaxing option lets each reach its
// theory's own iteration.
TEST_F(WaveSetup, EveryTheoryEndsOnHostileValues) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::nanf("");
  const struct {
    float H, T, d;
  } values[] = {{1, nan, 20}, {nan, 8, 20}, {1, 8, nan}, {1, inf, 20}, {1, 0, 20}, {1, 8, 0}, {1, 1e-20f, 20}};
  gSpecialOptions.OPT[9] = 1;
  for (float theory : {1.0f, 5.0f, 6.08f, 7.0f, 8.0f}) {
    for (const auto& v : values) {
      SCOPED_TRACE(testing::Message() << theory << " " << v.H << " " << v.T << " " << v.d);
      reset_block(gWaveTable);
      reset_block(gSeaStateTable);
      DEPTH = v.d;
      add_wave(theory, v.H, v.T);
      add_sea(1, 0);
      gSeaStateTable.SEAST(1, 2) = theory == 6.08f ? 8.0f : 0.0f;
      int ierr = 99;
      SEAD83(ierr);
      EXPECT_LE(ierr, 0);
    }
  }
}

// The jacket example runs two water depths with two linear waves each: every
// depth pass prints the characteristics table with its headings and one row
// per wave. Lengths from omega^2 = g k tanh(k d) with g 9.81 (T 12 s: 204.833
// m at d 50, 206.583 m at d 52; T 9 s: 124.829 m and 125.110 m).
TEST(WaveSetupRun, ExampleDeckListsEveryWaveAtEveryDepth) {
  haldutest::TempDir dir;
  haldutest::writeFile(dir.path() / "HALDU.INP",
                       haldutest::readFile(std::string(HALDU_TEST_DATA) + "/../../examples/jacket.inp"));
  ASSERT_EQ(haldutest::runProgram(dir.path()).exitCode, 0);
  const std::string lis = haldutest::readFile(dir.path() / "HALDU.LIS");
  const std::string block =
      " D E T E R M I N I S T I C   W A V E   C H A R A C T E R I S T I C S :\n\n"
      "                 WAVE     WAVE                           DEPTH TO    WAVE HEIGHT TO    "
      "WAVE       WAVE      HALF WAVE   HALF WAVE\n\n"
      " WAVE   WAVE     PERIOD   PERIOD    WAVE       WAVE     WAVE LENGTH    WAVE LENGTH    "
      "CREST      TROUGH      DURATION    DURATION\n\n"
      "  NO   THEORY    ACTUAL  APPARENT  HEIGHT     LENGTH       RATIO          RATIO      "
      "ELEVATION   ELEVATION     CREST       TROUGH\n\n";
  const char* rows[2][2] = {
      {"    1    AIRY      12.00             12.00     204.83     0.24410        0.05858"
       "          56.00       44.00      6.00        6.00\n",
       "    2    AIRY       9.00              8.00     124.83     0.40055        0.06409"
       "          54.00       46.00      4.50        4.50\n"},
      {"    1    AIRY      12.00             12.00     206.58     0.25171        0.05809"
       "          58.00       46.00      6.00        6.00\n",
       "    2    AIRY       9.00              8.00     125.11     0.41563        0.06394"
       "          56.00       48.00      4.50        4.50\n"}};
  size_t at = 0;
  for (auto& depth : rows) {
    at = lis.find(block, at);
    ASSERT_NE(at, std::string::npos) << lis;
    at += block.size();
    for (const char* row : depth) {
      EXPECT_EQ(lis.compare(at, std::string(row).size(), row), 0) << lis.substr(at, 300);
      at += std::string(row).size();
    }
  }
  EXPECT_EQ(lis.find(block, at), std::string::npos);
  EXPECT_NE(lis.find(" P R O G R A M   N O R M A L   E N D ", at), std::string::npos);
  EXPECT_EQ(lis.find("ERROR RETURN FROM SEAD83"), std::string::npos);
}

}  // namespace
