// The deterministic member-load driver: time stepping of the sea states,
// wet and dry pieces with their end-pressure factors, load-case counting,
// totals, the step table of print requests with its variants, the
// default-coefficient warning, the growth weight of a dry member; and the
// automatic number of load segments.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <utility>
#include <vector>

#include "input/control_tables.h"
#include "part_fixture.h"
#include "memberloads/wind_loads.h"

namespace {

using mltest::PartTest;

class Driver : public PartTest {
 protected:
  void SetUp() override {
    PartTest::SetUp();
    gRunControlBlock.LOADFS = 1;
    DepthIndex = 1;
    gWaveTable.WAVE(1, 1) = 9.0f;  // calm sea of period 10 s
    gWaveTable.WAVE(1, 3) = 10.0f;
    gWaveTable.WACO(1, 1) = 100.0f;
    gSeaStateTable.NSEAST = 0;
    gEnvironmentConstants.segmentationCoefficient = 1.0f;
  }
  // Sea state n: wave row, time-input mode, start, increment, steps,
  // heading, IWBUOY.
  static void sea(int n, int row, float mode, float start, float inc, float steps, float heading = 0.0f,
                  float iwbuoy = 1.0f) {
    SeaStateTable& t = gSeaStateTable;
    t.NSEAST = std::max(t.NSEAST, n);
    const float v[12] = {static_cast<float>(row), 0, 0, mode, start, inc, steps, heading, iwbuoy, 1, 1, 0};
    for (int c = 1; c <= 12; ++c) t.SEAST(n, c) = v[c - 1];
    for (int d = 1; d <= 20; ++d) gSeaStateCountTable.at(n, 6 + d) = 1;
  }
  static int drive() {
    int ierr = 0;
    DETL84(ierr);
    return ierr;
  }
};

TEST_F(Driver, TimeInputModes) {
  // Mode 1 in degrees on a wave of period 12 s: T0 3 s, DELTAT 1 s.
  gWaveTable.WAVE(1, 1) = 1.0f;
  gWaveTable.WAVE(1, 3) = 12.0f;
  linear(12.0, 0.0);
  gWaveTable.WAVE(1, 1) = 1.0f;
  sea(1, 1, 1, 90, 30, 3);
  vertical(0.0f, 5.0f);
  gCardCountBlock.nMPRT = 1;
  gMemberLoopControl.IMPRT(1) = 4;  // NSTAT + NSEAST + 1: every step of every sea state
  NSTAT = 3;
  gRunControlBlock.passFlags[1] = 1;
  ASSERT_EQ(drive(), 0);
  EXPECT_FLOAT_EQ(gCurrentMemberState.T0, 3.0f);
  EXPECT_FLOAT_EQ(gCurrentMemberState.DELTAT, 1.0f);
  std::vector<std::string> rows;
  for (const auto& l : listing())
    if (l.size() > 20 && l.substr(0, 8) == "        ") rows.push_back(l.substr(8, 15));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], "   1       90.0");
  EXPECT_EQ(rows[1], "   2      120.0");
  EXPECT_EQ(rows[2], "   3      150.0");
}

TEST_F(Driver, ModeThreeAndStepCounts) {
  // Mode 3: a start of one wave length is one period.
  gWaveTable.WACO(1, 1) = 120.0f;
  sea(1, 1, 3, 120, 30, -2.4f);
  ASSERT_EQ(drive(), 0);
  EXPECT_FLOAT_EQ(gCurrentMemberState.T0, 10.0f);
  EXPECT_FLOAT_EQ(gCurrentMemberState.DELTAT, 2.5f);
  EXPECT_EQ(gMemberLoopControl.NSTEP, 2);  // the absolute value
  EXPECT_EQ(gMemberLoopControl.ISTAT, 2);
  sea(1, 1, 2, 0, 1, 0.8f);  // less than one step: set up, no step
  ASSERT_EQ(drive(), 0);
  EXPECT_EQ(gMemberLoopControl.NSTEP, 0);
  EXPECT_EQ(gMemberLoopControl.ISTAT, 0);
  gSeaStateTable.NSEAST = 0;  // no sea state at all
  ASSERT_EQ(drive(), 0);
  EXPECT_EQ(gMemberLoopControl.ISEA, 1);
}

TEST_F(Driver, TotalsPerLoadCaseAndExtraWindCases) {
  switches(0);
  sea(1, 1, 2, 0, 1, 2, 0, 0);
  sea(2, 1, 2, 0, 1, 1, 0, 0);
  gSeaStateTable.SEAST(2, 16) = 0.0f;
  ASSERT_EQ(drive(), 0);
  const double buoyancy = 1025.0 * 9.81 * 0.7853982 * 15.0;
  for (int c = 1; c <= 3; ++c) EXPECT_NEAR(gLoadCaseTotals.FZ(c), buoyancy, 1.0) << c;
  EXPECT_EQ(gLoadCaseTotals.FZ(4), 0.0f);
  EXPECT_EQ(gMemberLoopControl.ISTAT, 3);
  EXPECT_EQ(gMemberLoopControl.ISEA, 3);
  // A second, shorter member off the axis adds its own force and moment of
  // each step (the same every step in calm water) to every load case.
  float before[3][6];
  LoadCaseTotals& t = gLoadCaseTotals;
  for (int c = 1; c <= 3; ++c) {
    const float v[6] = {t.FX(c), t.FY(c), t.FZ(c), t.MX(c), t.MY(c), t.MZ(c)};
    std::copy(v, v + 6, before[c - 1]);
  }
  vertical(2.0f, 12.0f);
  CurrentMemberState& s = gCurrentMemberState;
  s.P1(1) = s.P2(1) = 4.0f;
  s.P1(2) = s.P2(2) = 3.0f;
  ASSERT_EQ(drive(), 0);
  EXPECT_NEAR(s.VLOAD(3), 1025.0 * 9.81 * 0.7853982 * 10.0, 1.0);
  EXPECT_GT(std::fabs(s.VMOMT(1)), 1.0f);
  for (int c = 1; c <= 3; ++c) {
    const float v[6] = {t.FX(c), t.FY(c), t.FZ(c), t.MX(c), t.MY(c), t.MZ(c)};
    const float m[6] = {s.VLOAD(1), s.VLOAD(2), s.VLOAD(3), s.VMOMT(1), s.VMOMT(2), s.VMOMT(3)};
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(v[k] - before[c - 1][k], m[k], 1e-4 * (1.0f + std::fabs(m[k]))) << c << " " << k;
  }
  vertical(0.0f, 15.0f);
  // Extra wind cases: the step counter moves by 3 a step; the submerged
  // member needs no wind load.
  reset_block(gLoadCaseTotals);
  gSeaStateTable.NSEAST = 1;
  gSeaStateTable.SEAST(1, 16) = 1.0f;
  gSeaStateTable.SEAST(1, 17) = 1.0f;
  ASSERT_EQ(drive(), 0);
  EXPECT_EQ(gMemberLoopControl.ISTAT, 6);
  EXPECT_NEAR(gLoadCaseTotals.FZ(4), buoyancy, 1.0);
  EXPECT_EQ(gLoadCaseTotals.FZ(2), 0.0f);
  // A dry member takes the wind load of its 10 m in every step: profile row
  // 1 a uniform wind of 20 m/s along x, the default air-drag coefficient
  // of its Reynolds number.
  const float row[9] = {1, 20, 0, 1, 10, 0, 1, 4, 0};
  std::copy(row, row + 9, gWindTable.WIND[0]);
  vertical(30.0f, 40.0f);
  ASSERT_EQ(drive(), 0);
  const double cd = std::pow(20.0 / 1.462e-5, 0.2557) / 51.392;
  const double wind = 0.5 * 1.226 * cd * 1.0 * 20 * 20 * 10;
  EXPECT_NEAR(s.VLOAD(1), wind, 1e-4 * wind);
  EXPECT_NEAR(gBuoyancyTotalsBlock.wind[windword::CDX], cd, 1e-5);
}

TEST_F(Driver, WetDryWetMemberGetsTwoParts) {
  // A long horizontal member in a linear wave, half a metre below still
  // water: in a 4 m wave of 50 m length it is dry over the crest.
  const double k = mltest::waveNumber(5.657, 20.0);
  linear(5.657, 2.0);
  gWaveTable.crestElevation(1) = 2.0f;
  gWaveTable.troughDepth(1) = 2.0f;
  SurfaceProfileArrays& sp = gSurfaceProfileArrays;
  sp.nSea = 1;
  sp.distance.assign(NSURFP, 0.0f);
  sp.elevation.assign(NSURFP, 0.0f);
  const float L = static_cast<float>(2 * mltest::kPi / k);
  for (int p = 1; p <= NSURFP; ++p) {
    sp.dist(p, 1) = (p - 1) * L / NSURFP;
    sp.elev(p, 1) = 2.0f * std::cos(static_cast<float>(k) * sp.dist(p, 1));
  }
  member(1, {0.1f * L, 0, 19.5f}, {0.9f * L, 0, 19.5f}, 1.0f);
  CurrentMemberState& s = gCurrentMemberState;
  s.ROTM = {};
  s.ROTM(1, 2) = -1.0f;
  s.ROTM(2, 1) = 1.0f;
  s.ROTM(3, 3) = 1.0f;
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) s.ROTINV(i, j) = s.ROTM(j, i);
  gMemberGeometryBlock.P1P2 = 0.8f * L;
  switches(0);
  gSpecialOptions.OPT[10] = 0;
  sea(1, 1, 2, 0, 1, 1);
  gSeaStateTable.SEAST(1, 9) = 0.0f;
  gRunControlBlock.passFlags[0] = 0;
  gPrintControlBlock.traceLevel = 6;
  ASSERT_EQ(drive(), 0);
  const std::string text = listingText();
  int calls = 0;
  for (size_t at = text.find(" ENTERING SUBROUTINE MLOA84"); at != std::string::npos;
       at = text.find(" ENTERING SUBROUTINE MLOA84", at + 1))
    ++calls;
  EXPECT_EQ(calls, 2);
  const SurfaceCutTable& t = gSurfaceCutTable;
  ASSERT_EQ(t.NPC, 3);
  EXPECT_EQ(t.W, (std::vector<int>{1, 0, 2}));
  // The trailing wet piece came last, with START 0 and FINISH 1.
  EXPECT_EQ(gPartLoadControl.START, 0.0f);
  EXPECT_EQ(gPartLoadControl.FINISH, 1.0f);
  EXPECT_EQ(gMemberLoopControl.IMDRY, -1);
  EXPECT_NEAR(gPartLoadControl.WETLEN, 0.8f * L * (1 - (t.F[2] - t.F[1])), 1e-3);
}

TEST_F(Driver, MemberAboveTheCrestGetsOnlyGrowthWeight) {
  vertical(25.0f, 30.0f);
  const float th = 0.05f, F = 0.25f;
  growth({{25.0f, 30.0f, th, F}}, 25.0f, 30.0f);
  gWaveTable.crestElevation(1) = 1.0f;
  sea(1, 1, 2, 0, 1, 2);
  ASSERT_EQ(drive(), 0);
  const double weight = -1025.0 * 9.81 * mltest::kPi * (1.0 + th) * th * (1 + F) * 5.0;
  EXPECT_NEAR(gLoadCaseTotals.FZ(1), weight, 1e-2);
  EXPECT_NEAR(gLoadCaseTotals.FZ(2), weight, 1e-2);
  EXPECT_EQ(gLoadCaseTotals.FX(1), 0.0f);
}

TEST_F(Driver, DryMemberStatusesStopTheMember) {
  // A dry member whose growth weight cannot be segmented.
  vertical(25.0f, 30.0f);
  growth({{25.0f, 30.0f, 0.05f, 0.25f}}, 25.0f, 30.0f);
  std::vector<std::array<float, 4>> many;
  for (int i = 0; i < 520; ++i) many.push_back({25.0f + 5.0f * i / 520, 25.0f + 5.0f * (i + 1) / 520, 0.01f * (i % 2 + 1), 0.2f});
  growth(many, 25.0f, 30.0f);
  sea(1, 1, 2, 0, 1, 2);
  EXPECT_EQ(drive(), -1);
  EXPECT_NE(listingText().find(" *** ERROR RETURN FROM DETL84"), std::string::npos);
}

TEST_F(Driver, DefaultCoefficientWarningOncePerMemberCall) {
  gRunControlBlock.passFlags[1] = 1;
  sea(1, 1, 2, 0, 1, 2);
  sea(2, 1, 2, 0, 1, 3);
  gMemberRangeTables.nCDIR = 0;  // no coefficients: defaults
  gCurrentMemberState.ISDIR = 0;
  ASSERT_EQ(drive(), 0);
  const std::string text = listingText();
  const std::string warning = " *** WARNING FROM DETL84";
  const size_t first = text.find(warning);
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(text.find(warning, first + 1), std::string::npos);
  EXPECT_NE(text.find("     HYDRODYNAMIC COEFFICIENTS WERE NOT SPECIFIED FOR MEMBER NO.    7 STYPE=  1 INDEX=  1 ISEA=  1"),
            std::string::npos);
  EXPECT_NE(text.find("     DEFAULT VALUES WERE USED, CD:   0.700  0.000  0.700 CM:   2.000  0.000  2.000"),
            std::string::npos);
}

// The step tables of the four variants, against the golden listing, in a
// linear wave of 2 m and 10 s at two steps a quarter period apart, so that
// every force and coefficient column holds a value.
TEST_F(Driver, StepTablesOfEveryVariant) {
  linear(10.0, 1.0);
  gWaveTable.WAVE(1, 1) = 1.0f;
  sea(1, 1, 1, 0, 90, 2, 0, 1);  // phases 0 and 90 degrees, hydrodynamic loads and buoyancy
  switches(1);
  gRunControlBlock.passFlags[1] = 1;
  gCardCountBlock.nMPRT = 1;
  NSTAT = 2;
  CoefficientTables& c = gCoefficientTables;
  auto run = [&]() {
    gMemberLoopControl.IMPRT(1) = 4;
    ASSERT_EQ(drive(), 0);
  };
  run();  // CDIR card: the directional variant
  gMemberRangeTables.nCDIR = 0;
  gCurrentMemberState.ISDIR = 0;
  gSpecialOptions.OPT[12] = 1;  // no default warning here
  run();  // defaults: the A/D variant
  for (int kind = 1; kind <= 2; ++kind) {
    for (CoefficientFunctionTable* f : {&c.drag, &c.inertia}) {
      *f = CoefficientFunctionTable{};
      f->count = 1;
      f->kind = kind;
      f->T[0] = 1.0f;
      f->T[1] = 1.0f;
      f->T[11] = 1.0f;
      f->T[16] = 1.0f;
    }
    run();  // FUNC with Reynolds (1) and Keulegan-Carpenter (2) numbers
  }
  const std::string expected = haldutest::readFile(mltest::fixture("step_tables.lis"));
  if (std::getenv("HALDU_WRITE_GOLDEN")) std::ofstream(mltest::fixture("step_tables.lis")) << listingText();
  EXPECT_EQ(listingText(), expected);
}

// ------------------------------------------------ automatic segment count

class AutoSegments : public PartTest {
 protected:
  int nseg(float zTop = 15.0f) {
    const float a[3] = {0, 0, 0}, b[3] = {0, 0, zTop};
    int n = 0, ierr = 0;
    LSEG84(a, b, 0.0f, 0, n, ierr);
    return n;
  }
};

TEST_F(AutoSegments, LinearLoadSelectsTheMiddle) {
  // A current growing linearly with height gives a drag... take the
  // buoyancy of an inclined member: constant; and a linear load directly.
  float F[42], S[21];
  for (int k = 0; k < 21; ++k) {
    S[k] = k / 20.0f;
    F[k] = 3.0f + 2.0f * S[k];
    F[21 + k] = 0.0f;
  }
  gAutoSegmentationSettings.factor = 1.0f;
  int nsel = 0, marks[21];
  SegmentPointSelection(21, F, S, nsel, marks);
  EXPECT_EQ(nsel, 3);
  EXPECT_EQ(marks[0], 1);
  EXPECT_EQ(marks[10], 1);
  EXPECT_EQ(marks[20], 1);
  // Zero load: the same three points.
  for (float& f : F) f = 0.0f;
  SegmentPointSelection(21, F, S, nsel, marks);
  EXPECT_EQ(nsel, 3);
  EXPECT_EQ(marks[10], 1);
}

// A curved load, F = s^2 at five points s = 0, 1/4, .., 1 (every value exact
// in binary), by hand: h = 1/8, cumulative trapezoid integrals C = 0,
// 1/128, 3/64, 19/128, 11/32. The end-point trapezoid misses the integral
// by 45 % (above either tolerance). From point 1, the chord to point j
// errs by e = (T - E) / E against the allowance (j - a) (tol / 4) / (E / C(5)):
//   tol 5:  to 3: 33.3 % > 18.3  -> 2 kept, from 2; to 4: 11.1 % > 6.11
//           -> 3 kept, from 3; to 5: 5.26 % > 2.89 at the end, below
//           2 tol: 5 kept. Points 1, 2, 3, 5.
//   tol 12: to 3: 33.3 % <= 44.0; to 4: 42.1 % > 20.8 -> 3 kept, from 3;
//           to 5: 5.26 % <= 6.95: 5 kept. Points 1, 3, 5.
TEST_F(AutoSegments, CurvedLoadSelectsPointsByHand) {
  struct Case {
    float tol;
    std::array<int, 5> marks;
  };
  for (const Case& c : {Case{5.0f, {1, 1, 1, -1, 1}}, Case{12.0f, {1, -1, 1, -1, 1}}}) {
    SCOPED_TRACE(c.tol);
    float F[10] = {}, S[5];
    for (int k = 0; k < 5; ++k) {
      S[k] = k / 4.0f;
      F[k] = S[k] * S[k];
    }
    gAutoSegmentationSettings.factor = c.tol;
    int nsel = 0, marks[5];
    SegmentPointSelection(5, F, S, nsel, marks);
    EXPECT_EQ(std::vector<int>(marks, marks + 5), std::vector<int>(c.marks.begin(), c.marks.end()));
    EXPECT_EQ(nsel, static_cast<int>(std::count(c.marks.begin(), c.marks.end(), 1)));
  }
}

// Equal segments of F = s^2 sampled at 21 points (s = k / 20), by hand: the
// samples' trapezoid integral is 1/3 + 1/2400; n equal segments of the
// sampled load give 1/3 + 1/(6 n^2) where n divides 20 (elsewhere the
// interpolated values add (x - s_k)(s_k+1 - x)). Errors: n 2: 12.36 %,
// 3: 5.53 %, 4: 3.00 %, 5: 1.87 %, .., 9: 0.615 %, 10: 0.374 %, 11: 0.412 %,
// 12: 0.333 % and below after. The count is the last n whose error falls
// below the tolerance from above: 4 for 5 %, 5 for 2 %, and 12 (not 10) for
// 0.4 %, where n = 11 rises above it again.
TEST_F(AutoSegments, EqualSegmentsOfACurvedLoadByHand) {
  float S[21], F[21];
  for (int k = 0; k < 21; ++k) {
    S[k] = k / 20.0f;
    F[k] = S[k] * S[k];
  }
  for (const auto& [tol, count] : {std::pair{5.0f, 4}, std::pair{2.0f, 5}, std::pair{0.4f, 12}}) {
    SCOPED_TRACE(tol);
    float integral = 0.0f;
    int n = 0;
    SegmentCountByIntegral(21, S, F, tol, integral, n);
    EXPECT_NEAR(integral, 1.0 / 3 + 1.0 / 2400, 1e-7);
    EXPECT_EQ(n, count);
  }
}

TEST_F(AutoSegments, CountCappedAndModes) {
  gAutoSegmentationSettings.enabled = true;
  gAutoSegmentationSettings.factor = 0.01f;
  gAutoSegmentationSettings.segmentMaximum = 20;
  linear(10.0, 1.0);
  const int free = nseg();
  // The count is the number of selected sample points less one.
  int selected = 0;
  for (int k = 1; k <= 21; ++k) selected += ISELPT(k) == 1 ? 1 : 0;
  EXPECT_GT(free, 5);
  EXPECT_EQ(free, selected - 1);
  EXPECT_EQ(ISELPT(1), 1);
  EXPECT_EQ(ISELPT(21), 1);
  EXPECT_EQ(LAUTSG, -1);
  gAutoSegmentationSettings.segmentMaximum = 5;
  EXPECT_EQ(nseg(), 5);
  // Equal segments of the wave's non-zero load: the count of the integral
  // rule, within the cap.
  gAutoSegmentationSettings.firstSwitch = false;
  gAutoSegmentationSettings.segmentMaximum = 20;
  gEqualSegmentCount = -1;
  const int equal = nseg();
  EXPECT_EQ(LAUTSG, 0);
  EXPECT_GE(gEqualSegmentCount, 2);
  EXPECT_EQ(equal, std::min(gEqualSegmentCount, 20));
  gAutoSegmentationSettings.firstSwitch = true;
  gAutoSegmentationSettings.segmentMaximum = 5;
  // Equal segments of a load that is zero everywhere: 2.
  gAutoSegmentationSettings.firstSwitch = false;
  switches(2);
  gSpecialOptions.OPT[10] = 1;
  EXPECT_EQ(nseg(), 2);  // no Morison load at all
  EXPECT_EQ(LAUTSG, 0);
  switches(1);
  gCurrentMemberState.H = 0.0f;
  gMemberLoopControl.IWTHE = 9;
  EXPECT_EQ(nseg(), 2);
  EXPECT_EQ(LAUTSG, 0);
}

TEST(GrowthLayer, WeightOfAUniformAndATaperedLayer) {
  const double pi = 3.14159265358979;
  const float R[2] = {0.1f, 0.1f}, F[2] = {0.3f, 0.3f}, Z[2] = {0.0f, 4.0f};
  float v = 0.0f;
  int ierr = 9;
  MGLW84(R, F, Z, 2.0f, 0, 1.0f, 1025.0f, 9.81f, v, ierr);
  EXPECT_EQ(ierr, 0);
  // pi (R + D) R (1 + F) rho g over 4 m, times W / DZ.
  EXPECT_NEAR(v, pi * 1.1 * 0.1 * 1.3 * 1025 * 9.81 * 4 * 2 / 4, 0.05);
  // A frustum of growth: the mean of the cross-section areas of a cone.
  const float R2[2] = {0.1f, 0.2f};
  MGLW84(R2, F, Z, 4.0f, 0, 1.0f, 1025.0f, 9.81f, v, ierr);
  const double exact = 1025 * 9.81 * 1.3 * 4 * pi * ((0.01 + 0.04) / 3 + 0.02 / 3 + 0.3 * 1.0 / 2);
  EXPECT_NEAR(v, exact, 0.1);
  MGLW84(R2, F, Z, 4.0f, 1, 1.0f, 1025.0f, 9.81f, v, ierr);
  EXPECT_NEAR(v, (pi * 1.1 * 0.1 * 1.3 + pi * 1.2 * 0.2 * 1.3) * 1025 * 9.81 * 4 / 2, 0.1);
}

// Interpolation in the logarithm of the ordinate: geometric means between
// the two points, extrapolation above the second, and below the first the
// result of the last call (0 after the reset).
TEST(LogInterpolate, GeometricBetweenAndAboveLastResultBelow) {
  reset_log_interpolate();
  const float X[2] = {1.0f, 3.0f}, Y[2] = {2.0f, 8.0f};
  float yp = -1.0f;
  LogInterpolate(X, Y, 0.0f, yp);
  EXPECT_EQ(yp, 0.0f);
  struct Case { float xp, yp; };
  const Case cases[] = {{1.0f, 2.0f}, {2.0f, 4.0f}, {3.0f, 8.0f}, {4.0f, 16.0f}, {1.5f, 2.8284271f}};
  for (const Case& c : cases) {
    LogInterpolate(X, Y, c.xp, yp);
    EXPECT_NEAR(yp, c.yp, 2e-6f * c.yp) << c.xp;
  }
  LogInterpolate(X, Y, -5.0f, yp);
  EXPECT_NEAR(yp, 2.8284271f, 1e-6f);  // the last call's result
  reset_log_interpolate();
  LogInterpolate(X, Y, -5.0f, yp);
  EXPECT_EQ(yp, 0.0f);
}

}  // namespace
