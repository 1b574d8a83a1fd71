// A vertical member in a linear wave, ready for the Morison loads of one
// loaded part: wave, axes, coefficients, buoyancy areas, node tables and
// the load interface file.
#pragma once

#include <cmath>

#include "member_fixture.h"
#include "memberloads/morison_part.h"

namespace mltest {

constexpr double kPi = 3.14159265358979323846;

// Wave number of period T in depth d (linear dispersion, Newton steps).
inline double waveNumber(double T, double d, double g = 9.81) {
  const double w = 2 * kPi / T;
  double k = w * w / g;
  for (int i = 0; i < 100; ++i) {
    const double f = g * k * std::tanh(k * d) - w * w;
    const double df = g * std::tanh(k * d) + g * k * d / (std::cosh(k * d) * std::cosh(k * d));
    k -= f / df;
  }
  return k;
}

class PartTest : public MemberTest {
 protected:
  static constexpr int kLoadUnit = 4;
  std::string loadFile_;

  void SetUp() override {
    MemberTest::SetUp();
    members({7});
    createMemberNodeTables(1, 2);
    gMemberNodeTables.MEMBEX[0] = 7;
    gMemberNodeTables.INOD1[0] = 1;
    gMemberNodeTables.INOD2[0] = 2;
    gMemberNodeTables.DIAM[0] = 1.0f;
    gCurrentMemberState.NNOD = 2;
    gCurrentMemberState.MMAX = 7;
    DEPTH = 20.0f;
    gBuoyancyTotalsBlock.ABUONF = 0.7853982f;  // pi D^2 / 4 of D = 1
    gBuoyancyTotalsBlock.ABUOFL = 0.1f;
    gEnvironmentConstants.segmentationCoefficient = 1000.0f;  // 20 segments
    gSpecialOptions.OPT[10] = 1;  // buoyancy spread along the member
    gLoadOutputControl.word[8] = 4;
    // CD 1 and CM 2 normal to the member, nothing axial.
    rangeCard(gMemberRangeTables.XCDIR, 1, 7, 0, 0);
    const float cdir[6] = {1, 0, 1, 2, 0, 2};
    for (int k = 1; k <= 6; ++k) gMemberRangeTables.XCDIR(1, 5 + k) = cdir[k - 1];
    gMemberRangeTables.nCDIR = 1;
    gCurrentMemberState.ISDIR = 1;
    vertical(0.0f, 15.0f);
    calm();
    switches(1);
  }
  void TearDown() override {
    rio::close(kLoadUnit);
    MemberTest::TearDown();
  }

  // The member from (0, 0, z1) to (0, 0, z2), the whole member loaded.
  static void vertical(float z1, float z2) {
    member(1, {0, 0, z1}, {0, 0, z2}, 1.0f);
    CurrentMemberState& s = gCurrentMemberState;
    MemberGeometryBlock& g = gMemberGeometryBlock;
    s.ROTM = {};
    s.ROTM(1, 1) = 1.0f;
    s.ROTM(2, 3) = z2 >= z1 ? 1.0f : -1.0f;
    s.ROTM(3, 2) = z2 >= z1 ? -1.0f : 1.0f;
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j) s.ROTINV(i, j) = s.ROTM(j, i);
    gMemberNodeTables.XYZNOD = {0, 0, 0, 0, z1, z2};
    g.P1P2 = std::fabs(z2 - z1);
    g.XP1 = s.P1;
    g.XP2 = s.P2;
    s.XLENG = g.P1P2;
    s.DIST1 = s.DIST2 = 0.0f;
    gPartLoadControl.WETLEN = g.P1P2;
  }
  // Calm sea and its two-point surface profile.
  static void calm() {
    gMemberLoopControl.IW = 1;
    gMemberLoopControl.IWTHE = 9;
    gCurrentMemberState.H = 0.0f;
    gMemberProfile.XPRF = {-10.0f, 11.0f};
    gMemberProfile.EPRF = {0.0f, 0.0f};
    gMemberProfile.NP = 2;
  }
  // A linear wave of period T and amplitude A in the depth of the test.
  static void linear(double T, double A) {
    const double k = waveNumber(T, DEPTH);
    WaveTable& w = gWaveTable;
    w.WAVE(1, 1) = 1.0f;
    w.WAVE(1, 2) = static_cast<float>(2 * A);
    w.WAVE(1, 3) = static_cast<float>(T);
    w.WACO(1, 1) = static_cast<float>(2 * kPi / k);
    w.WACO(1, 2) = static_cast<float>(2 * kPi / T);
    w.WACO(1, 3) = static_cast<float>(k);
    w.WACO(1, 4) = static_cast<float>(A);
    w.WACO(1, 5) = static_cast<float>(std::sinh(k * DEPTH));
    MemberLoopControl& l = gMemberLoopControl;
    l.IW = 1;
    l.IWTHE = 1;
    l.IWFLG = 1;
    CurrentMemberState& s = gCurrentMemberState;
    s.H = static_cast<float>(2 * A);
    s.T = static_cast<float>(T);
    s.CBETA = 1.0f;
    s.SBETA = 0.0f;
  }
  // The member-load switches of IWBUOY b, as the member-load driver sets them.
  static void switches(int b) {
    PartLoadControl& p = gPartLoadControl;
    p.LMGBUO = b == 3 || b == 5 ? 0 : -1;
    p.LMGWT = b <= 3 ? -1 : 0;
    p.LMGANY = p.LMGWT != 0 || p.LMGBUO != 0 ? -1 : 0;
    p.LBUOY = b == 0 || b % 2 == 0 ? -1 : 0;
    p.LNOHYD = b == 2 || b == 3 || b == 6 || gCurrentMemberState.ISBED == 1 ? -1 : 0;
    gMemberLoopControl.IWBUOY = b;
  }
  // Records go to a formatted load interface file of the test's own.
  void writeLoads(int opt5) {
    gRunControlBlock.passFlags[0] = 1;
    gSpecialOptions.OPT[4] = opt5;
    loadFile_ = dir_.file("loads.fem");
    rio::OpenSpec how;
    how.file = loadFile_;
    how.status = "REPLACE";
    ASSERT_EQ(rio::open(kLoadUnit, how), 0);
    gRunControlBlock.interfaceUnit = kLoadUnit;
    gRunControlBlock.loadFileFormatted = true;
    gMemberLoopControl.ISTAT = 1;
    gMemberLoopControl.ISEL = 1;
    gRunControlBlock.LONO = 1;
    DepthIndex = 1;
    NSTAT = 1;
    gCardCountBlock.nDPTH = 1;
    gMemberNodeTables.LCWRIT.assign(1, 0);
    gPartLoadControl.IRECLC = 1;
  }
  std::vector<std::string> loadLines() {
    rio::close(kLoadUnit);
    return haldutest::lines(haldutest::readFile(loadFile_));
  }
  static int loads() {
    CurrentMemberState& s = gCurrentMemberState;
    s.VLOAD.fill(0.0f);
    s.VMOMT.fill(0.0f);
    int ierr = 0;
    MLOA84(ierr);
    return ierr;
  }
  // Growth points of member 1: intervals (z, z, thickness, density factor).
  static void growth(const std::vector<std::array<float, 4>>& intervals, float z1, float z2) {
    const int n = static_cast<int>(intervals.size()) * 2;
    createMemberGrowthTables(n, 1);
    MemberGrowthTables& m = gMemberGrowthTables;
    int p = 1;
    for (const auto& iv : intervals)
      for (int e = 0; e < 2; ++e, ++p) {
        m.point(p, 1, 3) = iv[e];
        m.point(p, 1, 4) = (iv[e] - z1) / (z2 - z1);
        m.point(p, 1, 5) = iv[2];
        m.point(p, 1, 7) = iv[3];
      }
    m.MemberGrowthCounts[0] = n;
    m.MemberGrowthFlags[0] = 1;
    gMemberNodeTables.IMEMBG = 1;
    gMemberNodeTables.NMGPTS = n;
    gMarineGrowthTable.count = 1;
  }
};

}  // namespace mltest
