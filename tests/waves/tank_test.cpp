// The tank: the classical linear diffraction of a regular wave by a vertical
// circular cylinder (MacCamy and Fuchs 1954; Havelock 1940) through the
// point routines: wall run-up, the wall as a streamline, selectors, the far
// field, the potential flow of a current around the tank and the test
// prints.
#include <gtest/gtest.h>

#include <cmath>

#include "memberloads/memberloads_services.h"
#include "waves/tank.h"
#include "wave_theory_fixture.h"

namespace {

using namespace wavetest;

class Tank : public WaveTheory {
 protected:
  float k = 0, omega = 0, A = 0;
  // A linear wave of period 9 s, height 2 m in 200 m of water, heading
  // along x, and a tank of radius a = ka / k at (30, -10).
  float set_up(float ka, int selector = 0, int order = 20) {
    DEPTH = 200.0f;
    set_row(1, 1, 2.0f, 9.0f);
    int ierr = 0;
    AIRY83(1, ierr);
    EXPECT_EQ(ierr, 0);
    select(1);
    gMemberLoadWorkBlock.BETA = 0.0f;
    omega = gWaveTable.WACO(1, 2);
    k = gWaveTable.WACO(1, 3);
    A = gWaveTable.WACO(1, 4);
    TankParameters& t = gTankParameters;
    t.tankGiven = 1;
    t.centreX = 30.0f;
    t.centreY = -10.0f;
    t.DIAM = 2.0f * ka / k;
    t.MAXQ = order;
    t.WAVOPT = selector;
    return 0.5f * t.DIAM;
  }
  // A point at polar angle theta (from the wave direction) and radius r
  // about the tank centre, at height z.
  void point(float theta, float r, float z, float* P) {
    P[0] = gTankParameters.centreX + r * std::cos(theta);
    P[1] = gTankParameters.centreY + r * std::sin(theta);
    P[2] = z;
  }
  // Amplitude of the surface elevation at P: eta(t) = Re(Z e^(i omega t)).
  double amplitude(const float* P) {
    const double e0 = zw(P, 0.0f) - DEPTH, eq = zw(P, 0.25f * 9.0f) - DEPTH;
    return std::hypot(e0, eq);
  }
  float zw(const float* P, float t) {
    gCurrentMemberState.TIME = t;
    float z = -1.0f;
    int ierr = 0;
    WSUR84(P, z, ierr);
    return z;
  }
  void vel(const float* P, float t, float* v) {
    gCurrentMemberState.TIME = t;
    int ierr = 0;
    WKIN84(P, ierr);
    for (int j = 0; j < 3; ++j) v[j] = gMemberGeometryBlock.WVEL(j + 1);
  }
};

// Run-up |eta| / A on the wall (theta = pi the up-wave face, 0 the lee,
// pi/2 the side), the values of the classical solution quoted with the task.
TEST_F(Tank, WallRunUp) {
  struct Case { float ka; double upWave, lee, side; } cases[] = {
      {0.2f, 1.0456, 0.9989, 0}, {0.5f, 1.4316, 0.9951, 0},
      {1.0f, 1.7071, 0.8882, 1.1713}, {2.0f, 1.8585, 0.7318, 1.2966}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ka);
    const float a = set_up(c.ka);
    float P[3];
    point(3.14159265f, a * 1.000001f, 0, P);
    EXPECT_NEAR(amplitude(P) / A, c.upWave, 2e-4);
    point(0.0f, a * 1.000001f, 0, P);
    EXPECT_NEAR(amplitude(P) / A, c.lee, 2e-4);
    if (c.side > 0) {
      point(0.5f * 3.14159265f, a * 1.000001f, 0, P);
      EXPECT_NEAR(amplitude(P) / A, c.side, 2e-4);
    }
  }
}

// The wall is a streamline: the total radial velocity vanishes there at
// every time, below still water and with every stretching option.
TEST_F(Tank, NoFlowThroughTheWall) {
  const float a = set_up(1.0f);
  for (float theta : {0.3f, 1.4f, 2.5f, 3.1f}) {
    float P[3], v[3];
    point(theta, a * 1.000001f, 190.0f, P);
    for (float t : {0.0f, 1.1f, 2.25f, 5.0f}) {
      vel(P, t, v);
      const double radial = v[0] * std::cos(theta) + v[1] * std::sin(theta);
      const double speed = std::hypot(v[0], v[1]);
      EXPECT_NEAR(radial, 0.0, 1e-4 * omega * A) << theta << " " << t;
      EXPECT_GT(speed + std::fabs(v[2]), 0.0);
    }
  }
}

// Selector 2 is the wave without the tank; selector 1 the scattered wave
// alone (total minus incident); a point inside the tank gets no scattered
// wave; far away the scattered wave decays like 1 / sqrt(k r).
TEST_F(Tank, SelectorsInsideAndFarField) {
  float P[3];
  float a = set_up(0.8f, 2);
  point(2.0f, 3 * a, 185.0f, P);
  const float z2 = zw(P, 1.3f);
  float v2[3], v0[3], v1[3], vi[3];
  vel(P, 1.3f, v2);
  gTankParameters.tankGiven = 0;
  EXPECT_EQ(zw(P, 1.3f), z2);
  vel(P, 1.3f, vi);
  for (int j = 0; j < 3; ++j) EXPECT_FLOAT_EQ(v2[j], vi[j]);
  gTankParameters.tankGiven = 1;
  gTankParameters.WAVOPT = 0;
  const float zboth = zw(P, 1.3f);
  vel(P, 1.3f, v0);
  gTankParameters.WAVOPT = 1;
  EXPECT_NEAR(zw(P, 1.3f) - DEPTH, zboth - z2, 1e-4);
  vel(P, 1.3f, v1);
  for (int j = 0; j < 3; ++j) EXPECT_NEAR(v1[j], v0[j] - vi[j], 1e-5);

  // Inside: nothing scattered, with the test print.
  haldutest::UnitCapture prints(77);
  gPrintControlBlock.printUnit = 77;
  gTankParameters.PRSW = 8;
  point(1.0f, 0.5f * a, 190.0f, P);
  EXPECT_EQ(zw(P, 0.7f), DEPTH);
  gTankParameters.PRSW = 0;
  const std::string out = prints.text();
  EXPECT_NE(out.find(" Point inside the tank.\n"), std::string::npos) << out;

  // Far field: |SCTVZ| sqrt(k r) tends to a constant.
  Complex H[kMaxTankOrder + 1], DH[kMaxTankOrder + 1], Q[kMaxTankOrder + 1];
  int N = 20;
  HANKAR(N, H, DH, k * a);
  QNCOF(N, Q, DH, 6, 0);
  double prev = 0;
  for (float kr : {100.0f, 400.0f, 1600.0f}) {
    Complex sx, sy, sz;
    point(0.7f, kr / k, 0, P);
    SCAT(P[0], P[1], gTankParameters.centreX, gTankParameters.centreY, a, k, 0.0f, Q, sx, sy, sz, N, 6, 0);
    const double scaled = std::abs(sz) * std::sqrt(kr);
    if (prev > 0) { EXPECT_NEAR(scaled / prev, 1.0, 0.02) << kr; }
    prev = scaled;
  }
}

// Coefficients whose highest orders are exactly zero lower the order.
TEST_F(Tank, TrailingZeroCoefficientsLowerTheOrder) {
  Complex DH[kMaxTankOrder + 1], Q[kMaxTankOrder + 1];
  for (int n = 0; n <= 10; ++n) DH[n] = n <= 3 ? Complex(0.3f + n, -1.0f - n) : Complex(0.0f, -2.0f);
  int N = 10;
  haldutest::UnitCapture prints(77);
  QNCOF(N, Q, DH, 77, 9);
  EXPECT_EQ(N, 3);
  // Q_1 = -2 (-i) J_1' / H_1' with J_1' = 1.3, H_1' = 1.3 - 2i.
  const Complex q1 = -2.0f * Complex(0, -1) * Complex(1.3f, 0) / Complex(1.3f, -2.0f);
  EXPECT_NEAR(Q[1].real(), q1.real(), 1e-6);
  EXPECT_NEAR(Q[1].imag(), q1.imag(), 1e-6);
  const std::string out = prints.text();
  EXPECT_NE(out.find("     Highest partial wave order:    3\n"), std::string::npos) << out;
  EXPECT_NE(out.find("    N      Real           Imaginary      Module        Phase \n"), std::string::npos);
}

// Potential flow around the tank: tangential speed 2 U sin(theta) on the
// wall (2 at the side, 0 at the stagnation point), no radial flow; inside
// nothing. The current selectors: 0 the flow around the tank, 1 only its
// disturbance, 2 the undisturbed current.
TEST_F(Tank, FlowAroundTheTank) {
  const float a = 12.0f, cx = 5.0f, cy = 7.0f;
  for (float theta : {0.5f, 3.14159265f / 2, 2.2f, 3.14159265f}) {
    float rvx = 0, rvy = 0;
    const float r = a * 1.000001f;  // on the wall, not inside by rounding
    FLOW(cx + r * std::cos(theta), cy + r * std::sin(theta), cx, cy, a, 0.0f, rvx, rvy, 6, 0);
    EXPECT_NEAR(rvx * std::cos(theta) + rvy * std::sin(theta), 0.0, 1e-5) << theta;
    EXPECT_NEAR(std::hypot(rvx, rvy), 2 * std::fabs(std::sin(theta)), 1e-5) << theta;
  }
  float rvx = 0, rvy = 0;
  FLOW(cx + 0.5f * a, cy, cx, cy, a, 0.3f, rvx, rvy, 6, 0);
  EXPECT_EQ(rvx, 0.0f);
  EXPECT_EQ(rvy, 0.0f);
  // A stream at 90 degrees: the side point is now (cx + a, cy).
  FLOW(cx + a, cy, cx, cy, a, 1.5707963f, rvx, rvy, 6, 0);
  EXPECT_NEAR(rvx, 0.0, 1e-5);
  EXPECT_NEAR(rvy, 2.0, 1e-5);

  // Through the current routine: 1.5 m/s in-line at every level.
  DEPTH = 100.0f;
  auto& c = gCurrentTables;
  c.nTables = 1;
  c.nLevels(1) = 2;
  c.Z(1, 1) = 0.0f;
  c.Z(2, 1) = 120.0f;
  c.flag(1) = 1.0f;
  c.VX(1, 1) = c.VX(2, 1) = 1.5f;
  gCurrentMemberState.CBETA = 1.0f;
  gCurrentMemberState.SBETA = 0.0f;
  gMemberLoadWorkBlock.BETA = 0.0f;
  gMemberLoadWorkBlock.CURFAC = 1.0f;
  TankParameters& t = gTankParameters;
  t.tankGiven = 1;
  t.centreX = cx;
  t.centreY = cy;
  t.DIAM = 2 * a;
  const float side[3] = {cx, cy + a, 50.0f};
  const float expected[3] = {3.0f, 1.5f, 1.5f};  // selectors 0, 1, 2
  for (int sel = 0; sel <= 2; ++sel) {
    t.CUROPT = sel;
    float vc[3] = {0, 0, 0};
    int ierr = 0;
    CVEL84(0.0f, side, 1, 1, vc, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_NEAR(vc[0], expected[sel], 1e-5) << sel;
    EXPECT_NEAR(vc[1], 0.0, 1e-5) << sel;
  }
}

// The factor listing of a point at print level 6.
TEST_F(Tank, FinalResultsListing) {
  const float a = set_up(1.0f);
  haldutest::UnitCapture prints(77);
  gPrintControlBlock.printUnit = 77;
  gTankParameters.PRSW = 6;
  float P[3], v[3];
  point(1.0f, 2 * a, 195.0f, P);
  vel(P, 0.0f, v);
  const std::string out = prints.text();
  EXPECT_NE(out.find("     Final Results in WKIN84:\n    Incoming Wave Velocity, x-y-z-p Direction:\n"
                     " X-coordinate factor,         CV1 =   "),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("    Pressure,               SCTPR =       0.00000E+00    "), std::string::npos) << out;
  EXPECT_NE(out.find("    Resulting Wave Velocity, x-y-z-p Direction:\n"), std::string::npos);
}

}  // namespace
