// Members in a sea simulated on the stored grid: the kinematics at a point,
// the cut at the simulated surface, the loads of the wet piece with their
// records, the driver's steps with the total-load and member histories.
#include <cmath>
#include <filesystem>
#include <numbers>

#include "irregular_sea/grid_readback.h"
#include "irregular_sea/sea_services.h"
#include "memberloads/member_common.h"
#include "model/geo_access.h"
#include "model/model_store.h"
#include "part_fixture.h"

namespace {

using mltest::PartTest;

constexpr int kKinematics = 5;
constexpr int kHistory = 7;
constexpr float kHeading = 30.0f;  // degrees between the grid and the structure axes

std::vector<float> vec(const Array1<float, 3>& a) { return {a(1), a(2), a(3)}; }

class SimulatedSea : public PartTest {
 protected:
  void SetUp() override {
    PartTest::SetUp();
    openFiles();
    if (HasFatalFailure()) return;
    ASSERT_GE(gSAFE.IERR, 0);
    gStoredGridDescription = StoredGridDescription{};
    gGridTransformBlock = GridTransformBlock{};
    gSimulationGridBlock = SimulationGridBlock{};
    DEPTH = 30.0f;
    // Pierson-Moskowitz Hs 4 Tz 8, one direction, 2**5 steps of 1 s on the
    // pentagon of radius 100 with a spacing of 20.
    const float fields[][2] = {{3, 1}, {4, 1}, {7, 4711}, {8, 2}, {9, 4}, {10, 8}, {15, 5}, {16, 1}};
    for (const auto& f : fields) gWAVGEN.field(static_cast<int>(f[0])) = f[1];
    seatestPentagon();
    gXYCORN.gridValue2 = 20.0f;
    int status = 0;
    SEAS83(status);
    ASSERT_EQ(status, 0);
    gSEASTS.at(1) = kHeading;
    gSEASTS.at(2) = 0.0f;
    gSEASTS.at(3) = 4.0f;
    gSEASTS.at(6) = 6.0f;   // six steps of 1 s from 0
    gSEASTS.at(7) = 1.0f;
    gMemberLoopControl.IHFILE = kHistory;
    SETSIM(kKinematics, status);
    ASSERT_EQ(status, 0);
    gRunControlBlock.LOADFS = 3;
    gSeaStateTable.NSEAST = 1;
    NSTAT = 6;
    gSpecialOptions.OPT[10] = 0;
    gEnvironmentConstants.segmentationCoefficient = 1.0f;
  }
  void TearDown() override {
    MACL02(0);
    reset_storage_state();
    PartTest::TearDown();
  }
  virtual void openFiles() { mltest::openTimeDomainStorage(); }
  static void seatestPentagon() {
    const double angles[5] = {200, 128, 56, -16, -88};
    for (int i = 0; i < 5; ++i) {
      gXYCORN.XY[2 * i] = static_cast<float>(100 * std::cos(angles[i] * std::numbers::pi / 180));
      gXYCORN.XY[2 * i + 1] = static_cast<float>(100 * std::sin(angles[i] * std::numbers::pi / 180));
    }
  }
  // The stored record of cell c at step s.
  static std::vector<float> record(int c, int s) {
    const StoredGridDescription& d = gStoredGridDescription;
    std::vector<float> v(56);
    int ip = d.header.H[22] + (c - 1) * 56 * (d.MPOINT + 1) + 56 * s;
    MARD02(kKinematics, ip, 56, v.data());
    return v;
  }
  // Structure coordinates of the grid-frame point (x', y').
  static void toStructure(float xg, float yg, float& x, float& y) {
    const double t = kHeading * std::numbers::pi / 180;
    x = static_cast<float>(std::cos(t) * xg - std::sin(t) * yg);
    y = static_cast<float>(std::sin(t) * xg + std::cos(t) * yg);
  }
  static float surface(const float* p) {
    float eta = 0.0f;
    int status = 0;
    SURFEL(p, eta, status);
    EXPECT_EQ(status, 0);
    return eta;
  }
  // Six words of the total-load history of load case k.
  static std::vector<float> totals(int k) {
    std::vector<float> w(6);
    int ip = gMemberLoopControl.IPHTOT + 6 * (k - 1);
    MARD02(kHistory, ip, 6, w.data());
    return w;
  }
  static std::vector<int> ints(int address, int n) {
    std::vector<int> w(static_cast<size_t>(n));
    int ip = address;
    MARI02(kHistory, ip, n, w.data());
    return w;
  }
  static int run() {
    int ierr = 0;
    DETL84(ierr);
    return ierr;
  }
};

// A member rotation that is not the identity: the member axes of a member
// inclined in the x-z plane.
void inclinedAxes() {
  CurrentMemberState& s = gCurrentMemberState;
  const float c = 0.6f, n = 0.8f;
  s.ROTM = {};
  s.ROTM(1, 1) = n;
  s.ROTM(1, 3) = -c;
  s.ROTM(2, 1) = c;
  s.ROTM(2, 3) = n;
  s.ROTM(3, 2) = -1.0f;
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) s.ROTINV(i, j) = s.ROTM(j, i);
}

TEST_F(SimulatedSea, KinematicsAtAGridNodeMidwayAndAboveStillWater) {
  inclinedAxes();
  const StoredGridDescription& d = gStoredGridDescription;
  // A node below still water: corner 5 of a cell whose upper level is deep.
  int p = 0;
  for (int c = 1; c <= d.NCEL && p == 0; ++c) {
    const int q = d.cells[static_cast<size_t>(8 * (c - 1) + 4)];
    if (d.POINTZ[static_cast<size_t>(q - 1)] < -5.0f) p = q;
  }
  ASSERT_GT(p, 0);
  float point[3];
  toStructure(d.POINTX[static_cast<size_t>(p - 1)], d.POINTY[static_cast<size_t>(p - 1)], point[0], point[1]);
  point[2] = DEPTH + d.POINTZ[static_cast<size_t>(p - 1)];
  const double t = kHeading * std::numbers::pi / 180;
  const float ct = static_cast<float>(std::cos(t)), st = static_cast<float>(std::sin(t));
  // Stored (u', v', w) of the grid frame back into structure axes, then
  // into member axes by ROTM.
  auto expected = [&](const float* g, float* out) {
    const float v[3] = {ct * g[0] - st * g[1], st * g[0] + ct * g[1], g[2]};
    const CurrentMemberState& s = gCurrentMemberState;
    for (int i = 1; i <= 3; ++i) out[i - 1] = s.ROTM(i, 1) * v[0] + s.ROTM(i, 2) * v[1] + s.ROTM(i, 3) * v[2];
  };
  for (int step : {0, 3}) {
    for (float half : {0.0f, 0.5f}) {
      gCurrentMemberState.TIME = (static_cast<float>(step) + half) * gGridTransformBlock.DT;
      int ierr = 0;
      ACCVEL(point, ierr);
      ASSERT_EQ(ierr, 0);
      const SimulationGridBlock& g = gSimulationGridBlock;
      int k = 0;
      while (k < 8 && g.corner[k] != p) ++k;
      ASSERT_LT(k, 8);
      const std::vector<float> a = record(g.cell, step), b = record(g.cell, step + 1);
      float stored[6];
      for (int i = 0; i < 6; ++i) {
        const float va = a[static_cast<size_t>(7 * k + 1 + i)], vb = b[static_cast<size_t>(7 * k + 1 + i)];
        stored[i] = half == 0.0f ? va : 0.5f * (va + vb);
      }
      float wv[3], wa[3];
      expected(stored, wv);
      expected(stored + 3, wa);
      for (int i = 1; i <= 3; ++i) {
        EXPECT_NEAR(gMemberGeometryBlock.WVEL(i), wv[i - 1], 1e-5f) << step << " " << half;
        EXPECT_NEAR(gMemberGeometryBlock.WACC(i), wa[i - 1], 1e-5f) << step << " " << half;
      }
    }
  }
  // A point above still water takes the values at still water.
  gCurrentMemberState.TIME = 2.25f;
  float at[3] = {point[0], point[1], DEPTH}, above[3] = {point[0], point[1], DEPTH + 3.0f};
  int ierr = 0;
  ACCVEL(at, ierr);
  const Array1<float, 3> v0 = gMemberGeometryBlock.WVEL, a0 = gMemberGeometryBlock.WACC;
  ACCVEL(above, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(vec(gMemberGeometryBlock.WVEL), vec(v0));
  EXPECT_EQ(vec(gMemberGeometryBlock.WACC), vec(a0));
  // Outside the grid.
  const float far[3] = {500.0f, 0.0f, 10.0f};
  ACCVEL(far, ierr);
  EXPECT_EQ(ierr, -2);
  const auto l = listing();
  const int e = mltest::findLine(l, " *** ERROR RETURN FROM ACCVEL");
  ASSERT_GE(e, 0);
  EXPECT_EQ(l[static_cast<size_t>(e + 1)], "     ERROR FLAG =    -2");
  EXPECT_EQ(l[static_cast<size_t>(e + 3)], "     THE POINT ON THE STRUCTURE WITH COORDINATES:");
  EXPECT_EQ(l[static_cast<size_t>(e + 4)], "     X =     500.000   Y =       0.000   Z =      10.000");
  EXPECT_EQ(l[static_cast<size_t>(e + 5)], "     IS OUTSIDE THE GENERATED SIMULATION GRID.  ");
  EXPECT_EQ(l[static_cast<size_t>(e + 6)], "     PARAMETER RADMAX ON THE GRID CARD TOO SMALL");
}

TEST_F(SimulatedSea, CutAtTheSimulatedSurface) {
  MemberGeometryBlock& g = gMemberGeometryBlock;
  CurrentMemberState& s = gCurrentMemberState;
  s.TIME = 2.5f;
  // An inclined member from 12 m below still water to 8 m above it.
  auto part = [&](float z1, float z2) {
    g.XP1 = {-10.0f, 5.0f, z1};
    g.XP2 = {6.0f, -2.0f, z2};
    s.XLENG = ml::dist3(g.XP1.data(), g.XP2.data());
    s.DIST1 = s.DIST2 = 0.0f;
  };
  for (bool upward : {true, false}) {
    part(upward ? 18.0f : 38.0f, upward ? 38.0f : 18.0f);
    const Array1<float, 3> a = g.XP1, b = g.XP2;
    const float length = s.XLENG;
    int notexp = -1, ierr = 0;
    SURINT(notexp, ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(notexp, 0);
    const Array1<float, 3>& cut = upward ? g.XP2 : g.XP1;
    EXPECT_LE(std::fabs(surface(cut.data()) - cut(3)), 1.0e-4f * length) << upward;
    const float moved = upward ? s.DIST2 : s.DIST1;
    EXPECT_NEAR(moved, ml::dist3(cut.data(), (upward ? b : a).data()), 1e-4f);
    EXPECT_NEAR(s.XLENG, length - moved, 1e-4f);
    EXPECT_EQ(vec(upward ? g.XP1 : g.XP2), vec(upward ? a : b));  // the wet end stays
  }
  // Both ends exactly on their surfaces: dry. One on its surface and one
  // below: wholly wet, nothing cut.
  part(0.0f, 0.0f);
  g.XP1(3) = surface(g.XP1.data());
  g.XP2(3) = surface(g.XP2.data());
  int notexp = 0, ierr = 0;
  SURINT(notexp, ierr);
  EXPECT_EQ(notexp, 1);
  g.XP2(3) -= 5.0f;
  const Array1<float, 3> before = g.XP2;
  SURINT(notexp, ierr);
  EXPECT_EQ(notexp, 0);
  EXPECT_EQ(vec(g.XP2), vec(before));
  EXPECT_EQ(s.DIST1 + s.DIST2, 0.0f);
  // A calm sea: the cut on the level above end 1, no bisection.
  s.H = 0.0f;
  gPrintControlBlock.traceLevel = 9;
  part(18.0f, 38.0f);
  const float z1 = surface(g.XP1.data());
  const Array1<float, 3> a = g.XP1, b = g.XP2;
  SURINT(notexp, ierr);
  gPrintControlBlock.traceLevel = 0;
  ASSERT_EQ(ierr, 0);
  EXPECT_FLOAT_EQ(g.XP2(3), z1);
  const float f = (z1 - a(3)) / (b(3) - a(3));
  EXPECT_NEAR(g.XP2(1), a(1) + f * (b(1) - a(1)), 1e-5f);
  EXPECT_NEAR(g.XP2(2), a(2) + f * (b(2) - a(2)), 1e-5f);
  const auto l = listing();
  EXPECT_GE(mltest::findLine(l, "    ZWP1="), 0);
  EXPECT_EQ(mltest::findLine(l, "    ITER="), -1);
}

// Hydrostatics: a submerged vertical member without axial coefficients and
// growth carries rho g U L upward at every step, whatever the sea (the end
// pressures differ by rho g L).
TEST_F(SimulatedSea, SubmergedVerticalMemberCarriesItsDisplacedWeight) {
  vertical(2.0f, 12.0f);
  switches(0);
  const float U = gBuoyancyTotalsBlock.ABUONF;
  const float expected = 1025.0f * 9.81f * U * 10.0f;
  for (int opt11 : {0, 1}) {
    SCOPED_TRACE(opt11);
    gSpecialOptions.OPT[10] = opt11;
    int status = 0;
    SETSIM(kKinematics, status);
    ASSERT_EQ(status, 0);
    gPrintControlBlock.traceLevel = 6;
    ASSERT_EQ(run(), 0);
    gPrintControlBlock.traceLevel = 0;
    for (int k = 1; k <= 6; ++k) {
      const std::vector<float> w = totals(k);
      EXPECT_NEAR(w[2], expected, 1e-4f * expected) << k;
      EXPECT_NE(w[0], 0.0f) << k;  // the sea still pushes it sideways
    }
    EXPECT_EQ(gMemberLoopControl.ISTAT, 6);
  }
  const auto l = listing();
  EXPECT_EQ(mltest::findLine(l, " ENTERING SUBROUTINE SURINT"), -1);  // below the band: no cut
  EXPECT_GE(mltest::findLine(l, " ENTERING SUBROUTINE MLOA84"), 0);
}

TEST_F(SimulatedSea, BandDecidesTheCut) {
  int status = 0;
  // Wholly above DEPTH + 1.5 H: nothing in any step.
  vertical(37.0f, 45.0f);
  gPrintControlBlock.traceLevel = 6;
  ASSERT_EQ(run(), 0);
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(totals(k), std::vector<float>(6, 0.0f));
  auto l = listing();
  EXPECT_EQ(mltest::findLine(l, " ENTERING SUBROUTINE MLOA84"), -1);
  // Across the band: cut, then loaded; its upward force is less than the
  // whole member's.
  listing_.reset();
  listing_ = std::make_unique<haldutest::UnitCapture>(mltest::kListing);
  SETSIM(kKinematics, status);
  vertical(10.0f, 40.0f);
  ASSERT_EQ(run(), 0);
  gPrintControlBlock.traceLevel = 0;
  l = listing();
  EXPECT_EQ(mltest::countLines(l, " ENTERING SUBROUTINE SURINT"), 6);
  for (int k = 1; k <= 6; ++k) {
    const float z = totals(k)[2];
    EXPECT_GT(z, 0.0f);
    EXPECT_LT(z, 1025.0f * 9.81f * gBuoyancyTotalsBlock.ABUONF * 30.0f);
  }
}

// Record kinds by OPT(5); growth by IWBUOY and the diameter's sign.
TEST_F(SimulatedSea, RecordKindsAndGrowthLoads) {
  vertical(2.0f, 12.0f);
  gEnvironmentConstants.segmentationCoefficient = 1000.0f;
  struct Case {
    int opt5, beload, bewakin;
  };
  for (const Case c : {Case{0, 1, 0}, Case{1, 0, 1}, Case{2, 1, 1}}) {
    writeLoads(c.opt5);
    gCurrentMemberState.TIME = 1.0f;
    gCurrentMemberState.VLOAD.fill(0.0f);
    int ierr = 0;
    MLOA84_TSIM(ierr);
    ASSERT_EQ(ierr, 0);
    const std::vector<std::string> l = loadLines();
    // One distributed-load record a segment.
    EXPECT_EQ(mltest::countLines(l, "BELOAD1"), c.beload * gMemberLoopControl.NSEG) << c.opt5;
    EXPECT_EQ(mltest::countLines(l, "BEWAKIN"), c.bewakin) << c.opt5;
    if (c.bewakin == 1) {
      // 8 NSEG + 13 values, four a line: the count is the fourth value.
      const int nseg = gMemberLoopControl.NSEG;
      const int k = mltest::findLine(l, "BEWAKIN");
      EXPECT_EQ(std::stof(l[static_cast<size_t>(k)].substr(56, 16)), static_cast<float>(nseg + 1));
      int lines = 0;
      for (size_t i = static_cast<size_t>(k); i < l.size() && (i == static_cast<size_t>(k) || l[i].substr(0, 8) == "        "); ++i)
        ++lines;
      EXPECT_EQ(lines, (8 * nseg + 13 + 3) / 4);
    }
  }
  // Growth 0.1 thick all along: weight by IWBUOY, none for a flooded
  // diameter or IWBUOY 5.
  gRunControlBlock.passFlags[0] = 0;
  gMarineGrowthTable.count = 1;
  const float row[7] = {0, 100, 0.1f, 0, 0, 0, 0.3f};  // GRWFAC 0.3
  for (int c = 1; c <= 7; ++c) gMarineGrowthTable.rows(1, c) = row[c - 1];
  const float area = 3.1415927f * (1.0f + 0.1f) * 0.1f, w = 1025.0f * 9.81f * area * 10.0f;
  struct Growth {
    int iwbuoy;
    float diameter, weight;
  };
  for (const Growth c : {Growth{0, 1, -0.3f * w}, Growth{3, 1, -1.3f * w}, Growth{4, 1, w}, Growth{5, 1, 0},
                         Growth{0, -1, 0}}) {
    gMemberNodeTables.DIAM[0] = c.diameter;
    gMemberLoopControl.IWBUOY = c.iwbuoy;
    gBuoyancyTotalsBlock.ABUONF = gBuoyancyTotalsBlock.ABUOFL = 0.0f;  // the growth alone
    gCurrentMemberState.IFLOO = 0;
    int ierr = 0;
    MLOA84_TSIM(ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_NEAR(gCurrentMemberState.VLOAD(3), c.weight, 1e-3f * w) << c.iwbuoy << " " << c.diameter;
  }
}

// The structure from a model file: the element's type decides the
// buoyancy area, and IWBUOY 5 takes it away.
class ModelFileSea : public SimulatedSea {
 protected:
  void openFiles() override {
    reset_model_store_state();
    ASSERT_EQ(haldutest::openModelStorage(mltest::kListing), 0);
    const std::string prefix = dir_.file("JACKET");
    std::filesystem::copy_file(std::string(HALDU_TEST_DATA) + "/model/JACKET.FEM", prefix + ".FEM");
    int status = 0;
    GEOQVD(prefix, 0, 1, 47, status);
    ASSERT_EQ(status, 0);
    GEOSET(prefix, 1, 1, status);
    ASSERT_EQ(status, 0);
    GEOCUR(1, 1);
  }
  void TearDown() override {
    SimulatedSea::TearDown();
    reset_model_store_state();
  }
};

TEST_F(ModelFileSea, BuoyancyOfABeamByTheLoadOption) {
  gRunControlBlock.IMODE = 1;
  vertical(2.0f, 12.0f);
  const float full = 1025.0f * 9.81f * gBuoyancyTotalsBlock.ABUONF * 10.0f;
  for (const auto& [iwbuoy, z] : {std::pair{0, full}, std::pair{5, 0.0f}}) {
    switches(iwbuoy);
    gCurrentMemberState.TIME = 1.0f;
    int ierr = 0;
    MLOA84_TSIM(ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_NEAR(gCurrentMemberState.VLOAD(3), z, 1e-4f * full) << iwbuoy;
  }
}

class SimulatedHistories : public SimulatedSea {
 protected:
  // Member ibelm of user number n, fully submerged and vertical at x.
  static void submerged(int ibelm, float x) {
    member(ibelm, {x, 0, 2}, {x, 0, 12}, 1.0f);
    vertical(2.0f, 12.0f);
    gCurrentMemberState.IBELM = ibelm;
    gCurrentMemberState.P1(1) = gCurrentMemberState.P2(1) = x;
    gMemberGeometryBlock.XP1 = gCurrentMemberState.P1;
    gMemberGeometryBlock.XP2 = gCurrentMemberState.P2;
  }
};

TEST_F(SimulatedHistories, TwoRequestedMembersAndTheTotals) {
  members({11, 12});
  gMemberNodeTables.DIAM = {1.0f, 1.0f};
  gMemberNodeTables.INOD1 = {1, 1};
  gMemberNodeTables.INOD2 = {2, 2};
  gRunControlBlock.passFlags[1] = 1;
  gCardCountBlock.nMPRT = 2;
  gMemberLoopControl.ISETYP = 3;
  gMemberLoopControl.ISEL = 2;
  for (int m = 1; m <= 2; ++m) {
    submerged(m, m == 1 ? -20.0f : 20.0f);
    // Card m takes member m; the other card does not.
    gMemberLoopControl.IMPRT.fill(-1);
    gMemberLoopControl.IMPRTK.fill(0);
    gMemberLoopControl.IMPRT(m) = 1;
    gMemberLoopControl.IMPRTK(m) = 1;
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(gMemberLoopControl.IMPRT(3 - m), -1);  // left alone
    EXPECT_EQ(gCurrentMemberState.NUMMEM, m);
  }
  const MemberLoopControl& l = gMemberLoopControl;
  const int nstep = 6;
  const std::vector<int> area = ints(l.IPHMEM, 12);
  EXPECT_EQ(area[0], 20);
  EXPECT_EQ(area[1], 2);
  EXPECT_EQ(std::vector<int>(area.begin() + 2, area.end()), std::vector<int>(10, 0));
  std::vector<float> summed(6 * nstep, 0.0f);
  for (int m = 1; m <= 2; ++m) {
    const int block = l.IPHMEM + 12 * m + 3 * nstep * (m - 1);
    EXPECT_EQ(ints(block, 3), (std::vector<int>{3, 2, m == 1 ? 11 : 12}));
    for (int s = 1; s <= nstep; ++s) {
      std::vector<float> f(3);
      int ip = block + 9 + 3 * s;
      MARD02(kHistory, ip, 3, f.data());
      for (int i = 0; i < 3; ++i) summed[static_cast<size_t>(6 * (s - 1) + i)] += f[static_cast<size_t>(i)];
    }
  }
  for (int s = 1; s <= nstep; ++s)
    for (int i = 0; i < 3; ++i)
      EXPECT_FLOAT_EQ(totals(s)[static_cast<size_t>(i)], summed[static_cast<size_t>(6 * (s - 1) + i)]) << s;
  // The history writer reads the same numbers back into the series files.
  gRunControlBlock.loadPrefix = "JOB";
  gPrintControlBlock.seriesExtension = ".SER";
  gMemberLoopControl.ISERT = 3;
  gMemberLoopControl.ISERM = 3;
  int status = 0;
  HISLOA(status);
  rio::close(7);
  ASSERT_EQ(status, 0);
  const auto fx = haldutest::lines(haldutest::readFile(dir_.path() / "JOBS1031.SER"));
  const auto m2 = haldutest::lines(haldutest::readFile(dir_.path() / "JOBS1040.SER"));
  ASSERT_GE(fx.size(), 5u);
  ASSERT_GE(m2.size(), 5u);
  EXPECT_NEAR(std::stof(fx[4].substr(0, 10)), totals(1)[0], 1e-3f * std::fabs(totals(1)[0]));
  int ip = l.IPHMEM + 12 * 2 + 3 * nstep + 12;  // member 2, step 1, FX
  float first = 0.0f;
  MARD02(kHistory, ip, 1, &first);
  EXPECT_NEAR(std::stof(m2[4].substr(0, 10)), first, 1e-3f * std::fabs(first));
  // So does the total load summary: step 1 in its table.
  SUML84(status);
  const auto lis = listing();
  const int head = mltest::findLine(lis, " T O T A L   L O A D   S U M M A R Y :");
  ASSERT_GE(head, 0);
  const int row = mltest::findLine(std::vector<std::string>(lis.begin() + head, lis.end()), "               1      0.0 ");
  ASSERT_GE(row, 0) << lis[static_cast<size_t>(head + 6)];
  const std::string& r = lis[static_cast<size_t>(head + row)];
  for (int i = 0; i < 6; ++i)
    EXPECT_NEAR(std::stof(r.substr(static_cast<size_t>(30 + 15 * i), 11)), totals(1)[static_cast<size_t>(i)],
                1e-3f * std::fabs(totals(1)[static_cast<size_t>(i)]) + 1e-6f)
        << i;
}

TEST_F(SimulatedHistories, TwentyFirstMemberIsWarnedAndTheStorageIsTested) {
  gRunControlBlock.passFlags[1] = 1;
  gCardCountBlock.nMPRT = 1;
  gMemberLoopControl.IMPRT(1) = 1;
  gMemberLoopControl.IMPRTK(1) = 1;
  vertical(37.0f, 45.0f);  // above the band: no loads, quick
  gCurrentMemberState.NUMMEM = 20;
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(gCurrentMemberState.NUMMEM, 21);
  // A failed history write stops the member.
  gCurrentMemberState.NUMMEM = 0;
  gMemberLoopControl.IMPRT(1) = 1;
  gSAFE.IERR = -5;
  EXPECT_EQ(run(), -1);
  gSAFE.IERR = 0;
  const auto l = listing();
  const int w = mltest::findLine(l, "*** WARNING *** NO MORE SPACE FOR SAVING OF");
  ASSERT_GE(w, 0);
  EXPECT_EQ(l[static_cast<size_t>(w)], "       *** WARNING *** NO MORE SPACE FOR SAVING OF MEMBER LOAD HISTORY: ");
  EXPECT_EQ(l[static_cast<size_t>(w + 1)], "                    NUMMEM =  21  MAXMEM =  20");
  EXPECT_EQ(mltest::countLines(l, "SAVING OF MEMBER LOAD HISTORY FOR THIS MEMBER"), 1);
  EXPECT_GE(mltest::findLine(l, " *** ERROR RETURN FROM DETL84"), 0);
}

}  // namespace
