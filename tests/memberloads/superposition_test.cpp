// Members in a sea simulated by linear superposition: a sea input of one
// component is the linear wave, against the deterministic driver and the
// closed form of its surface; the cut at the surface in its three modes,
// the kinematics along the part, the dry, wet and no-load steps, load-case
// numbers, the series set-up and the surface series at the origin.
#include <fftw3.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "irregular_sea/grid_readback.h"
#include "irregular_sea/linear_superposition.h"
#include "irregular_sea/sea_services.h"
#include "memberloads/member_common.h"
#include "part_fixture.h"
#include "spectra/sea_input.h"

namespace {

using mltest::PartTest;

constexpr int kHistory = 7;
constexpr float kA = 1.0f;                          // amplitude
constexpr double kT = 10.0;                         // period (s)
constexpr float kOmega = 6.2831853f / 10.0f;

class Superposition : public PartTest {
 protected:
  void SetUp() override {
    PartTest::SetUp();
    mltest::openTimeDomainStorage();
    ASSERT_GE(gSAFE.IERR, 0);
    reset_sea_input();
    reset_block(gLinearSuperpositionComponents);
    gGridTransformBlock = GridTransformBlock{};
    DEPTH = 30.0f;
    // One component of amplitude A at 2 pi / 10 rad/s, phase 0, on a grid
    // sampled every 10/32 s.
    char line[96];
    std::snprintf(line, sizeof line, "1 %.9g %.9g 0\n", kA, kOmega);
    haldutest::writeFile(dir_.path() / "sea.dat", line);
    SeaInputModule& m = gSeaInputModule;
    m.IFLAGS = FFTW_ESTIMATE;
    m.fileName = "sea.dat";
    m.seainValues[0] = 11;
    m.seainValues[4] = 0.5f;
    m.LSEAIN = true;
    int status = 0;
    SEIOPN(status);
    ASSERT_EQ(status, 0);
    N_ = m.NUM_SIM;
    tau_ = m.DELTAT;
    gWAVGEN.field(3) = 0;
    gWAVGEN.field(4) = 1;
    gWAVGEN.field(8) = 2 * tau_;
    gWAVGEN.field(9) = 2 * kA;
    gWAVGEN.field(10) = static_cast<float>(kT);
    gWAVGEN.field(15) = static_cast<float>(m.MPOW);
    gWAVGEN.field(22) = tau_;
    gSEASTS.at(7) = tau_;  // steps on the samples
    m.NLSTEP = N_ + 1;
    SEAS83_LINSUP(status);
    ASSERT_EQ(status, 0);
    gMemberLoopControl.IHFILE = kHistory;
    SETSIM(5, status);
    ASSERT_EQ(status, 0);
    gRunControlBlock.LOADFS = 3;
    gSeaStateTable.NSEAST = 1;
    gEnvironmentConstants.segmentationCoefficient = 1.0f;  // two segments
    gSpecialOptions.OPT[10] = 0;
    gRunControlBlock.passFlags[1] = 1;
  }
  void TearDown() override {
    MACL02(0);
    reset_storage_state();
    reset_sea_input();
    reset_block(gLinearSuperpositionComponents);
    PartTest::TearDown();
  }
  static std::vector<float> totals(int k) {
    std::vector<float> w(6);
    int ip = gMemberLoopControl.IPHTOT + 6 * (k - 1);
    MARD02(kHistory, ip, 6, w.data());
    return w;
  }
  static int run() {
    int ierr = 0;
    DETL84_LINSUP(ierr);
    return ierr;
  }
  // The member from p1 to p2 with its axes and length.
  static void memberFrom(std::array<float, 3> p1, std::array<float, 3> p2) {
    member(1, p1, p2, 1.0f);
    CurrentMemberState& s = gCurrentMemberState;
    float e[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
    const float L = ml::norm3(e);
    for (float& v : e) v /= L;
    float a3[3] = {-1, 0, 0};
    const float up[3] = {0, 0, 1};
    if (std::fabs(e[2]) < 0.999f) {
      ml::cross3(e, up, a3);
      const float n = ml::norm3(a3);
      for (float& v : a3) v /= n;
    }
    float a1[3];
    ml::cross3(e, a3, a1);
    for (int j = 1; j <= 3; ++j) {
      s.ROTM(1, j) = a1[j - 1];
      s.ROTM(2, j) = e[j - 1];
      s.ROTM(3, j) = a3[j - 1];
    }
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j) s.ROTINV(i, j) = s.ROTM(j, i);
    gMemberGeometryBlock.P1P2 = L;
  }
  // Surface of the linear wave at x and t (closed form).
  static double surface(double x, double t) {
    const double k = mltest::waveNumber(kT, 30.0);
    return 30.0 + kA * std::cos(kOmega * t - k * x);
  }
  int N_ = 0;
  float tau_ = 0.0f;
};

// A submerged vertical member in the one-component sea carries the loads
// of the deterministic linear wave of height 2A and period 2 pi / omega.
TEST_F(Superposition, OneComponentIsTheLinearWave) {
  vertical(5.0f, 20.0f);
  gCurrentMemberState.P1(1) = gCurrentMemberState.P2(1) = 7.0f;
  const int nstep = gMemberLoopControl.NSTEP;
  ASSERT_EQ(nstep, N_);
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(gMemberLoopControl.NSEG, 2);
  std::vector<std::vector<float>> linsup;
  for (int k = 1; k <= nstep; ++k) linsup.push_back(totals(k));
  // The end sets of the last step on the closed-form surface.
  const double tLast = (nstep - 1) * static_cast<double>(tau_);
  EXPECT_NEAR(gMemberKinematicsSets.end1[0], surface(7.0, tLast), 2e-5);
  EXPECT_NEAR(gMemberKinematicsSets.end2[0], surface(7.0, tLast), 2e-5);

  // The same member in the deterministic linear wave.
  gRunControlBlock.LOADFS = 1;
  DepthIndex = 1;
  linear(kT, kA);
  SeaStateTable& t = gSeaStateTable;
  const float v[12] = {1, 0, 0, 2, 0, tau_, static_cast<float>(nstep), 0, 1, 1, 1, 0};
  for (int c = 1; c <= 12; ++c) t.SEAST(1, c) = v[c - 1];
  for (int d = 1; d <= 20; ++d) gSeaStateCountTable.at(1, 6 + d) = 1;
  int ierr = 0;
  DETL84(ierr);
  ASSERT_EQ(ierr, 0);
  float largest = 0.0f;
  for (int k = 1; k <= nstep; ++k) largest = std::max({largest, std::fabs(gLoadCaseTotals.FX(k)), std::fabs(gLoadCaseTotals.MY(k))});
  ASSERT_GT(largest, 0.0f);
  for (int k = 1; k <= nstep; ++k) {
    const auto& w = linsup[static_cast<size_t>(k - 1)];
    EXPECT_NEAR(w[0], gLoadCaseTotals.FX(k), 1e-4f * largest) << k;
    EXPECT_NEAR(w[1], gLoadCaseTotals.FY(k), 1e-4f * largest) << k;
    EXPECT_NEAR(w[4], gLoadCaseTotals.MY(k), 1e-4f * largest) << k;
  }
}

// The surface series at the origin is A cos(omega t), and is the series
// the loads use.
TEST_F(Superposition, SurfaceAtTheOrigin) {
  gRunControlBlock.loadPrefix = "JOB";
  gPrintControlBlock.seriesExtension = ".SER";
  int status = 0;
  SURORG_LINSUP(status);
  rio::close(7);
  ASSERT_EQ(status, 0);
  const auto f = haldutest::lines(haldutest::readFile(dir_.path() / "JOBS1030.SER"));
  ASSERT_GE(f.size(), 5u);
  EXPECT_EQ(std::stoi(f[3]), N_);
  std::vector<float> values;
  for (size_t i = 4; i < f.size(); ++i)
    for (size_t c = 0; c + 10 <= f[i].size(); c += 10) values.push_back(std::stof(f[i].substr(c, 10)));
  ASSERT_EQ(static_cast<int>(values.size()), N_);
  for (int j = 0; j < N_; ++j) EXPECT_NEAR(values[static_cast<size_t>(j)], surface(0.0, j * tau_) - 30.0, 1e-4) << j;
  // A time beyond the series fails.
  gCurrentMemberState.T0 = static_cast<float>(N_) * tau_;
  SURORG_LINSUP(status);
  EXPECT_EQ(status, -1);
}

TEST_F(Superposition, CrossingMembersAreCutAtTheSurface) {
  // A vertical member: at end 1's surface level, with no trial series.
  vertical(20.0f, 40.0f);
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(gMemberGeometryBlock.XP2(3), gMemberKinematicsSets.end1[0]);
  // An inclined member in each mode: on the closed-form crossing within
  // the surface tolerance.
  const double tLast = (gMemberLoopControl.NSTEP - 1) * static_cast<double>(tau_);
  for (int mode : {0, 1, 2}) {
    gMwiaSettings.mode = mode;
    memberFrom({-6, 0, 22}, {9, 0, 38});
    ASSERT_EQ(run(), 0) << mode;
    const Array1<float, 3>& c = gMemberGeometryBlock.XP2;
    EXPECT_NEAR(c(3), surface(c(1), tLast), 2.0e-4 + 2e-5) << mode;
    EXPECT_LT(c(3), 38.0f);
  }
  // With a constrained wave the series of the step are asked for at the
  // step's instant (the last of them, the middle of the cut part, with all
  // columns).
  const ConstrainedWaveModule& cw = gConstrainedWaveModule;
  gConstrainedWaveModule.constrainedWaveMode = 1;
  ASSERT_EQ(run(), 0);
  gConstrainedWaveModule.constrainedWaveMode = 0;
  EXPECT_TRUE(cw.singleTimeMode);
  EXPECT_TRUE(cw.kinematicsWanted);
  EXPECT_EQ(cw.singleTime, gCurrentMemberState.TIME);
  EXPECT_FLOAT_EQ(cw.singleTime, static_cast<float>(tLast));
  // Two iterations are not enough.
  gMwiaSettings.mode = 0;
  gMwiaSettings.iterationCount = 2;
  EXPECT_EQ(run(), -2);
  const auto l = listing();
  const int e = mltest::findLine(l, " *** ERROR RETURN FROM DETL84");
  ASSERT_GE(e, 0);
  EXPECT_EQ(l[static_cast<size_t>(e + 1)], "     ERROR FLAG =    -2");
}

// MacCamy-Fuchs: the inertia of a large vertical member in the one
// component takes the diffraction coefficient 4 / (pi x^2 |H1'(x)|),
// x = k D / 2 (MacCamy and Fuchs, Wave forces on piles: a diffraction
// theory, 1954), in place of CM = 2.
TEST_F(Superposition, MacCamyFuchsFactorsScaleTheInertia) {
  const float D = 30.0f;
  auto load = [&](int opt4) {
    vertical(5.0f, 20.0f);
    CurrentMemberState& s = gCurrentMemberState;
    s.P1(1) = s.P2(1) = 7.0f;
    s.DIA = D;
    s.THETA = 1.5707964f;
    gMemberNodeTables.DIAM[0] = D;
    const float cdir[6] = {0, 0, 0, 2, 0, 2};  // inertia alone
    for (int k = 1; k <= 6; ++k) gMemberRangeTables.XCDIR(1, 5 + k) = cdir[k - 1];
    gSpecialOptions.OPT[3] = opt4;
    int status = 0;
    SETSIM(5, status);
    EXPECT_EQ(run(), 0);
    std::vector<float> fx;
    for (int k = 1; k <= gMemberLoopControl.NSTEP; ++k) fx.push_back(totals(k)[0]);
    return fx;
  };
  gCardCountBlock.nSEAIN = 1;
  gCoefficientTables.mfDiameterLimit = 1.0f;
  const std::vector<float> plain = load(0), diffracted = load(1);
  const double x = 0.5 * gLinearSuperpositionComponents.COMPWK[1] * D;
  const double j1 = std::cyl_bessel_j(0, x) - std::cyl_bessel_j(1, x) / x;
  const double y1 = std::cyl_neumann(0, x) - std::cyl_neumann(1, x) / x;
  const double cm = 4.0 / (mltest::kPi * x * x * std::sqrt(j1 * j1 + y1 * y1));
  ASSERT_LT(cm, 1.9);  // a diameter where diffraction matters
  size_t k = 0;
  for (size_t i = 0; i < plain.size(); ++i)
    if (std::fabs(plain[i]) > std::fabs(plain[k])) k = i;
  ASSERT_GT(std::fabs(plain[k]), 0.0f);
  EXPECT_NEAR(diffracted[k] / plain[k], cm / 2.0, 1e-3);
}

TEST(KinematicsAlongThePart, SetsAtThePoints) {
  const float XP1[3] = {0, 0, 0}, XP2[3] = {0, 0, 8};
  float e1[7], e2[7], mid[7];
  for (int i = 0; i < 7; ++i) {
    e1[i] = 1.0f + i;
    e2[i] = 100.0f + i;
    mid[i] = 50.0f + i;
  }
  auto at = [&](int nseg, int b) {
    const float x[3] = {0, 0, 8.0f * static_cast<float>(b - 1) / static_cast<float>(nseg)};
    float r[7];
    KINT84(nseg, b, x, XP1, XP2, e1, e2, mid, r);
    return r[3];
  };
  struct Case {
    int nseg, b;
    float value;
  };
  // NSEG 4: the ends, the middle and the means of neighbours; NSEG 3:
  // points 1 and 2 between end 1 and the middle, 3 and 4 between the
  // middle and end 2.
  for (const Case c : {Case{4, 1, 4}, Case{4, 2, 28.5f}, Case{4, 3, 53}, Case{4, 4, 78}, Case{4, 5, 103},
                       Case{3, 2, 4 + 49 * 2.0f / 3}, Case{3, 3, 53 + 50 * 1.0f / 3}, Case{2, 2, 53}})
    EXPECT_NEAR(at(c.nseg, c.b), c.value, 1e-4f) << c.nseg << " " << c.b;
  // A part of no length: the lower set.
  const float x[3] = {0, 0, 0};
  float r[7];
  KINT84(4, 2, x, XP1, XP1, e1, e2, mid, r);
  EXPECT_EQ(r[3], e1[3]);
}

TEST_F(Superposition, DryWetAndNoLoadSteps) {
  gCardCountBlock.nMPRT = 1;
  auto request = [](int v) {
    gMemberLoopControl.IMPRT(1) = v;
    gMemberLoopControl.IMPRTK(1) = 1;
  };
  const int nstep = gMemberLoopControl.NSTEP;
  // Above the band: nothing, not counted even when requested.
  vertical(34.0f, 40.0f);
  request(1);
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(gCurrentMemberState.NUMMEM, 0);
  EXPECT_EQ(gMemberLoopControl.ISTAT, nstep);
  // In the band but above every surface: zero loads, still printed.
  vertical(31.5f, 32.5f);
  request(1);
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(gCurrentMemberState.NUMMEM, 1);
  // An entry of 0 selects nothing.
  vertical(5.0f, 20.0f);
  request(0);
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(gCurrentMemberState.NUMMEM, 1);

  // A horizontal member across the wave lying exactly on the surface of
  // step 1: wet with a constrained wave, a no-load step without.
  ConstrainedWaveModule& cw = gConstrainedWaveModule;
  cw.kinematicsWanted = false;
  std::vector<float> s(static_cast<size_t>(7 * (N_ + 1)));
  int ierr = 0;
  const float angles[5] = {};
  ConstrainedWaveKinematics(0, 0, 0, 1, angles, N_ / 2 + 1, gSeaInputModule.MPOW, N_, gSeaInputModule.DOMEGA,
                            s.data(), ierr);
  ASSERT_EQ(ierr, 0);
  const float z = s[0] + DEPTH;
  for (int mode : {1, 0}) {
    cw.constrainedWaveMode = mode;
    memberFrom({0, -5, z}, {0, 5, z});
    int status = 0;
    SETSIM(5, status);
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(totals(1)[0] != 0.0f, mode == 1) << mode;
  }
  cw.constrainedWaveMode = 0;
}

TEST_F(Superposition, LoadCasesAndAMissingCurrent) {
  vertical(5.0f, 20.0f);
  writeLoads(0);
  gRunControlBlock.LONO = 100;
  gPrintControlBlock.perDepthNumbering = 1;  // not consulted
  gMemberLoopControl.ISEL = 2;
  gCardCountBlock.nDPTH = 2;
  DepthIndex = 2;
  NSTAT = 50;
  gMemberLoopControl.ISTAT = 7;
  MemberKinematicsSets& k = gMemberKinematicsSets;
  for (float* set : {k.end1, k.end2, k.middle}) {
    std::fill(set, set + 7, 0.1f);
    set[0] = 30.0f;
  }
  int ierr = 0;
  MLOA84_LINSUP(ierr);
  ASSERT_EQ(ierr, 0);
  const auto l = loadLines();
  const int r = mltest::findLine(l, "BELOAD1");
  ASSERT_GE(r, 0);
  // 100 + 7 - 1 + ((2 - 1) 2 + 2 - 1) 50.
  EXPECT_EQ(std::stof(l[static_cast<size_t>(r)].substr(8, 16)), 256.0f);

  // A current profile that stops short of the points.
  gRunControlBlock.passFlags[0] = 0;
  gMemberLoopControl.ICTAB = 1;
  CurrentTables& c = gCurrentTables;
  c.nTables = 1;
  c.nLevels(1) = 2;
  c.Z(1, 1) = 0.0f;
  c.Z(2, 1) = 1.0f;
  for (int icstr : {-1, 0}) {
    gCurrentMemberState.ICSTR = icstr;
    MLOA84_LINSUP(ierr);
    EXPECT_EQ(ierr, -2);
  }
  const auto lis = listing();
  EXPECT_EQ(mltest::countLines(lis, "     THE CURRENT PROFILE MUST BE DEFINED IN THE RANGE:"), 2);
  EXPECT_EQ(mltest::countLines(lis, "     - TO (OR ABOVE) MEAN WATER LEVEL"), 1);
  EXPECT_EQ(mltest::countLines(lis, "     - TO (OR ABOVE) THE HIGHEST WAVE CREST ELEVATION"), 1);
}

TEST_F(Superposition, SeriesThatCannotServeTheSteps) {
  vertical(5.0f, 20.0f);
  // M that gives no series: refused before anything is allocated.
  for (float m : {0.0f, 31.0f}) {
    gWAVGEN.field(15) = m;
    EXPECT_EQ(run(), -1) << m;
  }
  gWAVGEN.field(15) = static_cast<float>(gSeaInputModule.MPOW);
  // A step after the end of the series.
  gCurrentMemberState.T0 = static_cast<float>(N_) * tau_;
  EXPECT_EQ(run(), -1);
  const auto l = listing();
  EXPECT_EQ(mltest::countLines(l, " *** NUMBER OF TIME POINTS OF THE SERIES NOT 2**M WITH M IN 1..30"), 2);
  EXPECT_EQ(mltest::countLines(l, " *** TIME OUTSIDE THE SERIES, TIME="), 1);
  // The end it does not reach and its last step are named.
  EXPECT_EQ(mltest::countLines(l, "     THE SERIES HOLDS TIMES BELOW"), 1);
}

}  // namespace
