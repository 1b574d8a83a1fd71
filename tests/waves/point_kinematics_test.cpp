// Surface and particle kinematics of linear waves at a point against the
// Airy closed forms (Dean and Dalrymple, Water Wave Mechanics, ch. 4):
//   eta = A cos(kx - wt)
//   u   = w A cosh(kz)/sinh(kd) cos(kx - wt),  w_z = w A sinh(kz)/sinh(kd) sin(kx - wt)
//   du/dt = w^2 A cosh(kz)/sinh(kd) sin(kx - wt), dw/dt = -w^2 A sinh(kz)/sinh(kd) cos(kx - wt)
// with z measured up from the sea bed; deep water: cosh, sinh ratios -> exp(k(z - d)).
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "frame/page.h"
#include "input/constrained_wave_block.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "waves/member_state.h"
#include "memberloads/memberloads_services.h"
#include "platform/block.h"
#include "support/vector_paths.h"
#include "waves/cnoidal.h"
#include "waves/linear_dispersion.h"
#include "waves/point_kinematics.h"
#include "waves/stream_function.h"
#include "waves/wave_setup.h"
#include "input/input_services.h"
#include "waves/wave_services.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Airy {
  double omega, k, A, d;
  bool deep = false;
  double ch(double z) const {
    return deep ? std::exp(k * (z - d)) : std::cosh(k * z) / std::sinh(k * d);
  }
  double sh(double z) const {
    return deep ? std::exp(k * (z - d)) : std::sinh(k * z) / std::sinh(k * d);
  }
  // Along-heading u, vertical w, du/dt, dw/dt at distance X, level z, time t.
  void at(double X, double z, double t, double out[4]) const {
    const double th = k * X - omega * t;
    out[0] = omega * A * ch(z) * std::cos(th);
    out[1] = omega * A * sh(z) * std::sin(th);
    out[2] = omega * omega * A * ch(z) * std::sin(th);
    out[3] = -omega * omega * A * sh(z) * std::cos(th);
  }
};

class LinearPoint : public ::testing::Test {
 protected:
  Airy airy{};
  void SetUp() override {
    reset_block(gWaveTable);
    reset_member_state();
    reset_block(gMemberLoopControl);
    reset_block(gMemberLoadWorkBlock);
    reset_load_tables();
    reset_hydro_tables();
    reset_run_blocks();
    reset_block(gTankParameters);
    gPrintControlBlock.traceLevel = 0;
    gPrintControlBlock.linesPerPage = 60;
    gPrintControlBlock.listingUnit = 6;
    set_wave(10.0f, 20.0f, 5.0f);
    gMemberLoopControl.IW = 1;
    gMemberLoopControl.IWTHE = 1;
    gMemberLoopControl.IWFLG = 1;
    gMemberLoadWorkBlock.WKFACT = 1.0f;
    const double b = 30.0 * kPi / 180.0;
    gCurrentMemberState.CBETA = static_cast<float>(std::cos(b));
    gCurrentMemberState.SBETA = static_cast<float>(std::sin(b));
    // Member axes: 1 = global y, 2 = global z (vertical member), 3 = global x.
    auto& R = gCurrentMemberState.ROTM;
    R(1, 2) = 1; R(2, 3) = 1; R(3, 1) = 1;
  }
  // Row 1 as a linear wave of period T and height H in depth d.
  void set_wave(float T, float d, float H) {
    DEPTH = d;
    gWaveTable.NWAVE = 1;
    gWaveTable.WAVE(1, 1) = 1; gWaveTable.WAVE(1, 2) = H; gWaveTable.WAVE(1, 3) = T;
    int ierr = 0;
    AIRY83(1, ierr);
    ASSERT_EQ(ierr, 0);
    airy = {2 * kPi / T, gWaveTable.WACO(1, 3), H / 2.0, d, gWaveTable.WACO(1, 5) == 0};
  }
  double X(const float* P) const {
    return P[0] * gCurrentMemberState.CBETA + P[1] * gCurrentMemberState.SBETA;
  }
  // Expected member-axis (WVEL, WACC) from along-heading values.
  void expect_member(const double a[4], double tol) {
    const double cb = gCurrentMemberState.CBETA, sb = gCurrentMemberState.SBETA;
    const auto& v = gMemberGeometryBlock.WVEL;
    const auto& acc = gMemberGeometryBlock.WACC;
    EXPECT_NEAR(v(1), a[0] * sb, tol);
    EXPECT_NEAR(v(2), a[1], tol);
    EXPECT_NEAR(v(3), a[0] * cb, tol);
    EXPECT_NEAR(acc(1), a[2] * sb, tol);
    EXPECT_NEAR(acc(2), a[3], tol);
    EXPECT_NEAR(acc(3), a[2] * cb, tol);
  }
};

TEST_F(LinearPoint, AiryRowAndSurface) {
  // T 10 s, d 20 m: L = 121.237 m (published), sinh(kd) kept in column 5.
  EXPECT_NEAR(gWaveTable.WACO(1, 1), 121.237, 0.002);
  EXPECT_NEAR(gWaveTable.WACO(1, 2), 2 * kPi / 10, 1e-6);
  EXPECT_FLOAT_EQ(gWaveTable.WACO(1, 4), 2.5f);
  EXPECT_NEAR(gWaveTable.WACO(1, 5), std::sinh(airy.k * 20.0), 1e-5);
  EXPECT_FLOAT_EQ(gWaveTable.crestElevation(1), 2.5f);
  EXPECT_FLOAT_EQ(gWaveTable.troughDepth(1), 2.5f);

  const double L = gWaveTable.WACO(1, 1);
  struct Case { double X, t; };
  for (const Case c : {Case{0, 0}, Case{L / 2, 0}, Case{17.3, 2.2}, Case{-40, 7.9}}) {
    const float P[3] = {static_cast<float>(c.X * gCurrentMemberState.CBETA),
                        static_cast<float>(c.X * gCurrentMemberState.SBETA), 3.0f};
    gCurrentMemberState.TIME = static_cast<float>(c.t);
    float zw = -1;
    int ierr = 0;
    WSUR84(P, zw, ierr);
    EXPECT_NEAR(zw, 20.0 + 2.5 * std::cos(airy.k * X(P) - airy.omega * c.t), 2e-4);
    EXPECT_EQ(ierr, 0);
  }
}

TEST_F(LinearPoint, KinematicsBelowStillWaterEqualClosedForms) {
  const double L = gWaveTable.WACO(1, 1);
  struct Case { double X, z, t; };
  for (const Case c : {Case{0, 20, 0}, Case{L / 4, 10, 0}, Case{33, 2.5, 1.7}, Case{-12, 15, 6.1}}) {
    const float P[3] = {static_cast<float>(c.X * gCurrentMemberState.CBETA),
                        static_cast<float>(c.X * gCurrentMemberState.SBETA),
                        static_cast<float>(c.z)};
    gCurrentMemberState.TIME = static_cast<float>(c.t);
    int ierr = 0;
    WKIN84(P, ierr);
    double a[4];
    airy.at(X(P), c.z, c.t, a);
    expect_member(a, 2e-4);
  }
}

TEST_F(LinearPoint, VerticalKinematicsNearTheSeaBedKeepTheirRelativeAccuracy) {
  // sinh(kz) -> kz at the bed: the vertical velocity and acceleration are
  // small there but keep single-precision relative accuracy, and vanish on it.
  const float P[3] = {0.0f, 0.0f, 0.0f};
  gCurrentMemberState.TIME = 1.3f;
  for (const double z : {1.0e-1, 1.0e-3, 1.0e-6, 0.0}) {
    const float Pz[3] = {P[0], P[1], static_cast<float>(z)};
    int ierr = 0;
    WKIN84(Pz, ierr);
    double a[4];
    airy.at(0.0, static_cast<float>(z), 1.3, a);
    SCOPED_TRACE(::testing::Message() << "z " << z);
    EXPECT_NEAR(gMemberGeometryBlock.WVEL(2), a[1], 1e-5 * std::fabs(a[1]));
    EXPECT_NEAR(gMemberGeometryBlock.WACC(2), a[3], 1e-5 * std::fabs(a[3]));
    if (z == 0.0) {
      EXPECT_EQ(gMemberGeometryBlock.WVEL(2), 0.0f);
    }
  }
}

TEST_F(LinearPoint, StretchingAboveStillWater) {
  // A point 1.5 m above still water under the crest at x = 0, t = 0, and a
  // second one at a phase where every component is non-zero.
  struct Case { int opt; double t; double zEval; };  // zEval < 0: Wheeler
  const double z = 21.5;
  for (double t : {0.0, 1.3}) {
    const float P[3] = {0.0f, 0.0f, static_cast<float>(z)};
    gCurrentMemberState.TIME = static_cast<float>(t);
    const double eta = 2.5 * std::cos(-airy.omega * t);
    const Case cases[] = {{0, t, 20.0}, {1, t, 20.0}, {2, t, z},
                          {3, t, 20.0 * z / (20.0 + eta)}, {7, t, z}};
    for (const Case& c : cases) {
      gMemberLoopControl.IWFLG = c.opt;
      int ierr = 0;
      WKIN84(P, ierr);
      double a[4];
      airy.at(0.0, c.zEval, t, a);
      SCOPED_TRACE(::testing::Message() << "option " << c.opt << " t " << t);
      expect_member(a, 2e-4);
    }
  }
  // Wheeler: a point on the instantaneous surface gets the still-water values.
  gMemberLoopControl.IWFLG = 3;
  gCurrentMemberState.TIME = 0.0f;
  const float Ps[3] = {0.0f, 0.0f, 22.5f};
  int ierr = 0;
  WKIN84(Ps, ierr);
  double a[4];
  airy.at(0.0, 20.0, 0.0, a);
  expect_member(a, 2e-4);
}

TEST_F(LinearPoint, KinematicsFactorsScaleHorizontalOnly) {
  gMemberLoadWorkBlock.WKFACT = 0.5f;
  KINSCA = 0.8f;
  const float P[3] = {5.0f, 7.0f, 12.0f};
  gCurrentMemberState.TIME = 2.0f;
  int ierr = 0;
  WKIN84(P, ierr);
  double a[4];
  airy.at(X(P), 12.0, 2.0, a);
  a[0] *= 0.4;
  a[2] *= 0.4;
  expect_member(a, 2e-4);
  float um0 = 0;
  WUM084(P, um0, ierr);
  airy.at(X(P), 12.0, 0.0, a);
  EXPECT_NEAR(um0, 0.4 * std::fabs(a[0]), 2e-4);
}

TEST_F(LinearPoint, DeepWaterRowUsesExponentialProfileInAllRoutines) {
  set_wave(6.0f, 200.0f, 3.0f);  // kd ~ 22
  ASSERT_EQ(gWaveTable.WACO(1, 5), 0.0f);
  const float P[3] = {10.0f, -4.0f, 190.0f};
  gCurrentMemberState.TIME = 0.7f;
  int ierr = 0;
  WKIN84(P, ierr);
  double a[4];
  airy.at(X(P), 190.0, 0.7, a);
  expect_member(a, 2e-4);
  float um0 = 0;
  WUM084(P, um0, ierr);
  airy.at(X(P), 190.0, 0.0, a);
  EXPECT_NEAR(um0, std::fabs(a[0]), 2e-4);

  float vel[6], acc[6];
  const float pts[6] = {10.0f, -4.0f, 190.0f, 0.0f, 0.0f, 150.0f};
  WKIN84_POINTS(2, pts, vel, acc, 1, ierr);
  airy.at(X(pts), 190.0, 0.7, a);
  EXPECT_NEAR(vel[0], a[0] * gCurrentMemberState.CBETA, 2e-4);
  EXPECT_NEAR(vel[2], a[1], 2e-4);
  EXPECT_NEAR(acc[1], a[2] * gCurrentMemberState.SBETA, 2e-4);
  airy.at(0.0, 150.0, 0.7, a);
  EXPECT_NEAR(vel[5], a[1], 2e-4);
  EXPECT_NEAR(acc[5], a[3], 2e-4);
  // Member axes for IGLOB <= 0, and the last point stays in WVEL and WACC.
  WKIN84_POINTS(2, pts, vel, acc, 0, ierr);
  expect_member(a, 2e-4);
  EXPECT_FLOAT_EQ(vel[3], gMemberGeometryBlock.WVEL(1));
}

// The points of one call: the surface and kinematics of each equal, bit for
// bit, those of WSUR84 and WKIN84 at that point, whatever the stretching,
// the depth, the factors and whether neighbouring points share a phase.
TEST_F(LinearPoint, PointBatchGivesEachPointsSurfaceAndKinematicsExactly) {
  const float pts[] = {0.0f, 0.0f, 2.0f,  0.0f, 0.0f, 19.0f, 0.0f, 0.0f, 21.5f,  // one phase
                       -7.0f, 3.0f, 0.0f, 4.0f, 1.0f, 12.0f, 9.0f, 2.0f, 22.0f};
  constexpr int n = 6;
  struct Case {
    float T, d;
    int opt;
    float wkfact;
  } cases[] = {{10, 20, 1, 1.0f}, {10, 20, 2, 1.0f}, {10, 20, 3, 0.9f}, {6, 200, 3, 1.0f}};
  for (const Case& c : cases) {
    set_wave(c.T, c.d, 5.0f);
    gCurrentMemberState.H = 5.0f;
    gMemberLoopControl.IWFLG = c.opt;
    gMemberLoadWorkBlock.WKFACT = c.wkfact;
    gCurrentMemberState.TIME = 1.3f;
    float zw[n], vel[3 * n], acc[3 * n];
    ASSERT_TRUE(WSKN84_POINTS(n, pts, zw, vel, acc));
    for (int i = 0; i < n; ++i) {
      SCOPED_TRACE(::testing::Message() << "option " << c.opt << " depth " << c.d << " point " << i);
      float z = 0;
      int ierr = 0;
      WSUR84(pts + 3 * i, z, ierr);
      WKIN84(pts + 3 * i, ierr);
      EXPECT_EQ(zw[i], z);
      for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(vel[3 * i + j], gMemberGeometryBlock.WVEL(j + 1));
        EXPECT_EQ(acc[3 * i + j], gMemberGeometryBlock.WACC(j + 1));
      }
    }
  }
}

// Long point lists as the member loads pass them: a vertical member whose
// points share one phase over runs that cross groups of four and the
// batch's internal blocks, then an inclined member with a rotation of
// nine non-zero terms, cut to every length from 1 to 7, to 129 and 130
// (just over one internal block) and to the whole list. Each point's
// values equal those of WSUR84 and WKIN84 bit for bit, in and above the
// water, for every stretching option, at finite depth and in deep water
// (sinh kd stored as 0).
TEST_F(LinearPoint, LongPointListsOfVerticalAndInclinedMembersMatchSinglePoints) {
  // The members' points, from the level zb up through the surface.
  auto members = [](float zb) {
    std::vector<float> pts;
    for (int i = 0; i < 150; ++i)  // vertical
      pts.insert(pts.end(), {3.0f, -2.0f, zb + 0.5f + 0.17f * static_cast<float>(i)});
    for (int i = 0; i < 133; ++i) {  // inclined
      const float f = static_cast<float>(i) / 132.0f;
      pts.insert(pts.end(), {-20.0f + 45.0f * f, 5.0f - 8.0f * f, zb + 0.3f + 24.0f * f});
    }
    return pts;
  };
  constexpr int total = 283;
  // Rotation of an inclined member: rows are the member axes in global
  // components (unit, orthogonal, all terms non-zero).
  const double ax[3] = {45.0, -8.0, 23.7};
  const double len = std::sqrt(ax[0] * ax[0] + ax[1] * ax[1] + ax[2] * ax[2]);
  const double e1[3] = {ax[0] / len, ax[1] / len, ax[2] / len};
  double e2[3] = {-e1[1], e1[0], 0.3};
  const double dot = e2[0] * e1[0] + e2[1] * e1[1] + e2[2] * e1[2];
  for (int j = 0; j < 3; ++j) e2[j] -= dot * e1[j];
  const double n2 = std::sqrt(e2[0] * e2[0] + e2[1] * e2[1] + e2[2] * e2[2]);
  for (double& v : e2) v /= n2;
  const double e3[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                        e1[0] * e2[1] - e1[1] * e2[0]};
  const double* rows[3] = {e1, e2, e3};
  struct Case {
    float T, d;
    int opt;
  } cases[] = {{10, 20, 1}, {10, 20, 2}, {10, 20, 3}, {6, 200, 1}, {6, 200, 3}};
  const int lengths[] = {1, 2, 3, 4, 5, 6, 7, 129, 130, total};
  for (const Case& c : cases) {
    set_wave(c.T, c.d, 5.0f);
    ASSERT_EQ(gWaveTable.WACO(1, 5) == 0.0f, c.d > 100.0f);
    const std::vector<float> pts = members(c.d - 20.0f);
    auto& R = gCurrentMemberState.ROTM;
    for (int a = 1; a <= 3; ++a)
      for (int b = 1; b <= 3; ++b) R(a, b) = static_cast<float>(rows[a - 1][b - 1]);
    gCurrentMemberState.H = 5.0f;
    gCurrentMemberState.TIME = 2.1f;
    gMemberLoopControl.IWFLG = c.opt;
    gMemberLoadWorkBlock.WKFACT = 0.93f;
    KINSCA = 1.1f;
    for (int n : lengths) {
      // The short lists start on the inclined member, the vertical one's
      // shared phase in front of them.
      const float* P = n == total ? pts.data() : pts.data() + 3 * 148;
      std::vector<float> zw(n), vel(3 * n), acc(3 * n);
      ASSERT_TRUE(WSKN84_POINTS(n, P, zw.data(), vel.data(), acc.data()));
      for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(::testing::Message() << "option " << c.opt << " depth " << c.d << " length " << n
                                          << " point " << i);
        float z = 0;
        int ierr = 0;
        WSUR84(P + 3 * i, z, ierr);
        WKIN84(P + 3 * i, ierr);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(zw[i]), std::bit_cast<std::uint32_t>(z));
        for (int j = 0; j < 3; ++j) {
          EXPECT_EQ(std::bit_cast<std::uint32_t>(vel[3 * i + j]),
                    std::bit_cast<std::uint32_t>(gMemberGeometryBlock.WVEL(j + 1)));
          EXPECT_EQ(std::bit_cast<std::uint32_t>(acc[3 * i + j]),
                    std::bit_cast<std::uint32_t>(gMemberGeometryBlock.WACC(j + 1)));
        }
      }
    }
  }
}

// The batch's kept exponentials of each place in the list against the full
// work: a list longer than the places kept (a vertical member and an
// inclined one through the surface) at several time steps, then the points
// moved a little, then another wave, at finite depth and in deep water and
// for every stretching option; each step's values with what the earlier
// steps kept equal, bit for bit, those of the same call after the reset
// that forgets them.
TEST_F(LinearPoint, KeptDepthExponentialsOfABatchMatchTheFullWork) {
  auto members = [](float zb, float shift) {
    std::vector<float> pts;
    for (int i = 0; i < 300; ++i) pts.insert(pts.end(), {3.0f, -2.0f, zb + shift + 0.07f * static_cast<float>(i)});
    for (int i = 0; i < 301; ++i) {
      const float f = static_cast<float>(i) / 300.0f;
      pts.insert(pts.end(), {-20.0f + 45.0f * f, 5.0f - 8.0f * f, zb + shift + 0.3f + 24.0f * f});
    }
    return pts;
  };
  constexpr int n = 601;
  struct Case {
    float d;
    int opt;
  } cases[] = {{20, 1}, {20, 2}, {20, 3}, {200, 1}, {200, 3}};
  for (const Case& c : cases) {
    gMemberLoopControl.IWFLG = c.opt;
    gCurrentMemberState.H = 5.0f;
    for (int step = 0; step < 7; ++step) {
      set_wave(step < 5 ? 10.0f : 7.0f, c.d, 5.0f);
      const std::vector<float> pts = members(c.d - 21.0f, step < 3 ? 0.0f : 0.013f);
      gCurrentMemberState.TIME = 0.7f * static_cast<float>(step);
      std::vector<float> zw(n), vel(3 * n), acc(3 * n), zw0(n), vel0(3 * n), acc0(3 * n);
      ASSERT_TRUE(WSKN84_POINTS(n, pts.data(), zw.data(), vel.data(), acc.data()));
      reset_kinematics_memos();
      ASSERT_TRUE(WSKN84_POINTS(n, pts.data(), zw0.data(), vel0.data(), acc0.data()));
      auto same = [](const std::vector<float>& a, const std::vector<float>& b) {
        for (std::size_t i = 0; i < a.size(); ++i)
          if (std::bit_cast<std::uint32_t>(a[i]) != std::bit_cast<std::uint32_t>(b[i])) return i;
        return a.size();
      };
      SCOPED_TRACE(::testing::Message() << "depth " << c.d << " option " << c.opt << " step " << step);
      EXPECT_EQ(same(zw, zw0), zw.size());
      EXPECT_EQ(same(vel, vel0), vel.size());
      EXPECT_EQ(same(acc, acc0), acc.size());
    }
  }
}

// WSUR84 and WKIN84 take a linear wave without a tank on a branch of their
// own: the surface equals d + A cos(omega t - k X) in single precision, and
// the kinematics those of WKIN84_POINTS (the general routine's path), bit
// for bit, for every stretching option, at finite depth and in deep water,
// below, at and above the surface, with factors on the horizontal
// kinematics and a rotation of nine non-zero terms.
TEST_F(LinearPoint, SinglePointRoutinesEqualTheGeneralPathBitForBit) {
  auto& R = gCurrentMemberState.ROTM;
  const double a = 0.7, b = -0.4;  // rotations about z and then y
  const double rot[3][3] = {{std::cos(a) * std::cos(b), std::sin(a) * std::cos(b), -std::sin(b)},
                            {-std::sin(a), std::cos(a), 0.0},
                            {std::cos(a) * std::sin(b), std::sin(a) * std::sin(b), std::cos(b)}};
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) R(i, j) = static_cast<float>(rot[i - 1][j - 1]);
  R(2, 3) = 0.05f;  // no zero term
  gMemberLoadWorkBlock.WKFACT = 0.93f;
  KINSCA = 1.1f;
  struct Case {
    float T, d;
    int opt;
  } cases[] = {{10, 20, 1}, {10, 20, 2}, {10, 20, 3}, {6, 200, 1}, {6, 200, 3}};
  for (const Case& c : cases) {
    set_wave(c.T, c.d, 5.0f);
    gCurrentMemberState.H = 5.0f;
    gMemberLoopControl.IWFLG = c.opt;
    for (float t : {0.0f, 1.3f, 7.9f}) {
      gCurrentMemberState.TIME = t;
      for (int i = 0; i < 40; ++i) {
        const float f = static_cast<float>(i) / 39.0f;
        const float P[3] = {-25.0f + 50.0f * f, 4.0f - 6.0f * f, c.d - 19.5f + 23.0f * f};
        SCOPED_TRACE(::testing::Message() << "option " << c.opt << " depth " << c.d << " time " << t
                                          << " point " << i);
        float zw = 0;
        int ierr = 0;
        WSUR84(P, zw, ierr);
        const float X = P[0] * gCurrentMemberState.CBETA + P[1] * gCurrentMemberState.SBETA;
        const WaveTable& w = gWaveTable;
        const float plain = DEPTH + w.WACO(1, 4) * std::cos(w.WACO(1, 2) * t - w.WACO(1, 3) * X);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(zw), std::bit_cast<std::uint32_t>(plain));
        WKIN84(P, ierr);
        std::uint32_t fastVel[3], fastAcc[3];
        for (int j = 0; j < 3; ++j) {
          fastVel[j] = std::bit_cast<std::uint32_t>(gMemberGeometryBlock.WVEL(j + 1));
          fastAcc[j] = std::bit_cast<std::uint32_t>(gMemberGeometryBlock.WACC(j + 1));
        }
        float vel[3], acc[3];
        WKIN84_POINTS(1, P, vel, acc, 0, ierr);
        for (int j = 0; j < 3; ++j) {
          EXPECT_EQ(fastVel[j], std::bit_cast<std::uint32_t>(vel[j]));
          EXPECT_EQ(fastAcc[j], std::bit_cast<std::uint32_t>(acc[j]));
        }
      }
    }
  }
}

// The depth functions kept between calls against the plain formulas, bit
// for bit: the same points at several times (kept values taken), then with
// the amplitude and then sinh kd (by one unit in the last place) changed
// under the same exponent arguments, after enough other levels to push
// every kept value out, and after the reset; finite depth and deep water,
// options 1 and 2.
TEST_F(LinearPoint, KeptDepthFunctionsEqualThePlainFormulas) {
  gCurrentMemberState.CBETA = 1.0f;
  gCurrentMemberState.SBETA = 0.0f;
  auto check = [&](const float* P) {
    const WaveTable& w = gWaveTable;
    const float omega = w.WACO(1, 2), k = w.WACO(1, 3), A = w.WACO(1, 4), S = w.WACO(1, 5), d = DEPTH;
    const float t = gCurrentMemberState.TIME;
    const float phi = omega * t - k * (P[0] * 1.0f + P[1] * 0.0f);
    const float c = std::cos(phi), sn = std::sin(phi);
    const float zs = gMemberLoopControl.IWFLG <= 1 ? std::min(P[2], d) : P[2];
    float ch, sh;
    if (S != 0.0f) {
      const double m = std::expm1(static_cast<double>(k * zs)), e = m + 1.0;
      ch = A * static_cast<float>(0.5 * (e + 1.0 / e)) / S;
      sh = A * static_cast<float>(0.5 * (m + m / e)) / S;
    } else {
      ch = sh = A * std::exp(k * (zs - d));
    }
    const float expected[4] = {omega * ch * c, -omega * sh * sn, -omega * omega * ch * sn, -omega * omega * sh * c};
    float vel[3], acc[3];
    int ierr = 0;
    WKIN84_POINTS(1, P, vel, acc, 1, ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(vel[0]), std::bit_cast<std::uint32_t>(expected[0])) << P[2];
    EXPECT_EQ(std::bit_cast<std::uint32_t>(vel[2]), std::bit_cast<std::uint32_t>(expected[1])) << P[2];
    EXPECT_EQ(std::bit_cast<std::uint32_t>(acc[0]), std::bit_cast<std::uint32_t>(expected[2])) << P[2];
    EXPECT_EQ(std::bit_cast<std::uint32_t>(acc[2]), std::bit_cast<std::uint32_t>(expected[3])) << P[2];
  };
  auto sweep = [&](int n, float top) {
    for (float t : {0.0f, 2.1f, 2.1f, 6.7f}) {
      gCurrentMemberState.TIME = t;
      for (int i = 0; i < n; ++i) {
        const float P[3] = {3.0f * static_cast<float>(i), 1.0f, top * static_cast<float>(i) / static_cast<float>(n)};
        check(P);
      }
    }
  };
  for (const float depth : {20.0f, 300.0f}) {
    for (int option : {1, 2}) {
      SCOPED_TRACE(::testing::Message() << "depth " << depth << " option " << option);
      set_wave(10.0f, depth, 5.0f);
      gMemberLoopControl.IWFLG = option;
      sweep(40, depth + 3.0f);
      gWaveTable.WACO(1, 4) *= 1.25f;  // amplitude
      sweep(40, depth + 3.0f);
      float& S = gWaveTable.WACO(1, 5);
      if (S != 0.0f) S = std::nextafter(S, 2.0f * S);  // sinh kd, one unit in the last place
      sweep(40, depth + 3.0f);
      sweep(1000, depth);
      sweep(40, depth + 3.0f);
      reset_kinematics_memos();
      sweep(40, depth + 3.0f);
    }
  }
}

// The blocks as the full preparation of the theory blocks leaves them from
// their present state: the constants, depth, height and period (the
// block's own height and period kept where heightKept), no current and
// cleared coefficients, the rest as it is, byte for byte.
struct PreparedBlocks {
  StreamFunctionBlock s;
  CnoidalBlock c;
  explicit PreparedBlocks(bool heightKept) {
    std::memcpy(static_cast<void*>(&s), &gStreamFunctionBlock, sizeof s);
    std::memcpy(static_cast<void*>(&c), &gCnoidalBlock, sizeof c);
    const EnvironmentConstants& e = gEnvironmentConstants;
    const CurrentMemberState& m = gCurrentMemberState;
    s.set_pi(3.14159265f, 3.14159265358979323846);
    s.g = e.gravity;
    s.gD = e.constantsDouble[0];
    s.d = DEPTH;
    if (!heightKept) {
      s.H = m.H;
      s.T = m.T;
    }
    std::fill_n(s.coefficients(), kMaxStreamOrder + 2, 0.0);
    s.set_current(0, 0.0, 0.0, 0.0);
    s.mark_prepared();
    c.H = m.H;
    c.T = m.T;
    c.d = DEPTH;
    c.g = e.gravity;
    c.A = c.m1 = c.L = c.K = c.yt = 0.0;
  }
  void expect_held() const {
    EXPECT_EQ(std::memcmp(&s, &gStreamFunctionBlock, sizeof s), 0);
    EXPECT_EQ(std::memcmp(&c, &gCnoidalBlock, sizeof c), 0);
  }
};

// Every linear routine leaves the stream-function and cnoidal blocks as the
// full preparation does, whatever they held before; the surface routine
// keeps the block's height and period while a constrained wave is
// embedded. From blocks filled with a pattern (which clears the block's
// flag, as every writer does), and from blocks a linear point prepared,
// with new depth, height, period and gravity.
TEST_F(LinearPoint, LinearRoutinesLeaveTheTheoryBlocksPrepared) {
  reset_block(gConstrainedWaveModule);
  gCurrentMemberState.H = 5.0f;
  gCurrentMemberState.T = 10.0f;
  gCurrentMemberState.TIME = 1.7f;
  const float P[9] = {3.0f, 1.0f, 12.0f, 4.0f, 1.0f, 19.5f, -6.0f, 2.0f, 21.0f};
  auto fill = [] {
    std::memset(static_cast<void*>(&gStreamFunctionBlock), 0x5b, sizeof gStreamFunctionBlock);
    std::memset(static_cast<void*>(&gCnoidalBlock), 0x5b, sizeof gCnoidalBlock);
    gStreamFunctionBlock.coefficients();  // as every writer does: the block's flag cleared
  };
  for (bool filled : {true, false}) {
    for (int opt : {1, 3}) {
      for (int mode : {0, 1}) {
        SCOPED_TRACE(::testing::Message() << "filled " << filled << " option " << opt << " mode " << mode);
        gMemberLoopControl.IWFLG = opt;
        gConstrainedWaveModule.constrainedWaveMode = mode;
        auto next_inputs = [&] {
          if (filled) {
            fill();
          } else {
            DEPTH += 0.25f;
            gCurrentMemberState.H += 0.5f;
            gCurrentMemberState.T += 0.125f;
            gEnvironmentConstants.gravity += 0.01f;
          }
        };
        float zw[3], vel[9], acc[9];
        int ierr = 0;
        next_inputs();
        PreparedBlocks surface(mode > 0);
        WSUR84(P, zw[0], ierr);
        surface.expect_held();
        next_inputs();
        PreparedBlocks kinematics(false);
        WKIN84(P, ierr);
        kinematics.expect_held();
        // The pair at each point, as the member loads call it.
        next_inputs();
        PreparedBlocks pairs(false);
        for (int i = 0; i < 3; ++i) {
          WSUR84(P + 3 * i, zw[i], ierr);
          WKIN84(P + 3 * i, ierr);
        }
        pairs.expect_held();
        next_inputs();
        PreparedBlocks batch(false);
        ASSERT_TRUE(WSKN84_POINTS(3, P, zw, vel, acc));
        batch.expect_held();
      }
    }
  }
  reset_block(gConstrainedWaveModule);
  reset_block(gStreamFunctionBlock);
  reset_block(gCnoidalBlock);
  reset_run_blocks();
}

// The preparation on each vector path (on AVX2 the coefficients cleared by
// 32-byte stores) leaves the blocks as the full preparation does, from
// blocks filled with a pattern, on the plain path and on the path taken.
class LinearPointPaths : public LinearPoint, public ::testing::WithParamInterface<plat::VectorPath> {};

TEST_P(LinearPointPaths, PreparationLeavesTheBlocksOfThePlainPath) {
  HALDU_SKIP_UNLESS_PROCESSOR_RUNS(GetParam());
  reset_block(gConstrainedWaveModule);
  gCurrentMemberState.H = 5.0f;
  gCurrentMemberState.T = 10.0f;
  gCurrentMemberState.TIME = 1.7f;
  const float P[3] = {3.0f, 1.0f, 12.0f};
  for (plat::VectorPath path : {plat::VectorPath::plain, GetParam()}) {
    SCOPED_TRACE(plat::vector_path_name(path));
    const plat::ScopedVectorPath scope(path);
    std::memset(static_cast<void*>(&gStreamFunctionBlock), 0x5b, sizeof gStreamFunctionBlock);
    std::memset(static_cast<void*>(&gCnoidalBlock), 0x5b, sizeof gCnoidalBlock);
    gStreamFunctionBlock.coefficients();  // the block's flag cleared
    PreparedBlocks expected(false);
    int ierr = 0;
    WKIN84(P, ierr);
    expected.expect_held();
  }
  reset_block(gStreamFunctionBlock);
  reset_block(gCnoidalBlock);
}

INSTANTIATE_TEST_SUITE_P(Paths, LinearPointPaths, ::testing::Values(plat::VectorPath::avx2), haldutest::PathName());

// The stream-function fit and a stream-function wave's points write the
// coefficients the linear points leave cleared: a linear point after them
// clears them again, as after a reset of the block.
TEST_F(LinearPoint, LinearPointsAfterStreamFunctionWorkPrepareTheBlocksAgain) {
  reset_block(gConstrainedWaveModule);
  reset_block(gStreamFunctionBlock);
  reset_block(gCnoidalBlock);
  // Row 2: a stream-function wave of order 10 (H 5 m, T 10 s, d 20 m).
  gWaveTable.NWAVE = 2;
  gWaveTable.WAVE(2, 1) = 6;
  gWaveTable.WAVE(2, 2) = 5.0f;
  gWaveTable.WAVE(2, 3) = 10.0f;
  gSeaStateTable.NSEAST = 2;
  gSeaStateTable.SEAST(2, 1) = 2.0f;
  gSeaStateTable.SEAST(2, 2) = 10.0f;
  auto linear = [] {
    gMemberLoopControl.IW = 1;
    gMemberLoopControl.IWTHE = 1;
  };
  auto stream = [] {
    gMemberLoopControl.IW = 2;
    gMemberLoopControl.IWTHE = 6;
  };
  gCurrentMemberState.H = 5.0f;
  gCurrentMemberState.T = 10.0f;
  gCurrentMemberState.TIME = 0.4f;
  const float P[6] = {2.0f, 1.0f, 14.0f, -3.0f, 0.5f, 19.0f};
  float zw[2], vel[6], acc[6];
  int ierr = 0;
  linear();
  WSUR84(P, zw[0], ierr);
  WKIN84(P, ierr);
  int e = 0;
  WMAX83(2, 6, e);
  SSFN83(2, e);
  ASSERT_EQ(e, 0);
  ASSERT_NE(gStreamFunctionBlock.X[1], 0.0);  // the fit's coefficients
  {
    PreparedBlocks full(false);
    WKIN84(P, ierr);
    full.expect_held();
  }
  for (int routine = 0; routine < 3; ++routine) {
    SCOPED_TRACE(::testing::Message() << "linear routine " << routine);
    stream();
    WSUR84(P + 3, zw[1], ierr);
    WKIN84(P + 3, ierr);
    WSUR84(P + 3, zw[1], ierr);  // the kept surface of the point
    ASSERT_NE(gStreamFunctionBlock.X[1], 0.0);  // the row's coefficients
    linear();
    PreparedBlocks full(routine == 0 && gConstrainedWaveModule.constrainedWaveMode > 0);
    if (routine == 0) {
      WSUR84(P, zw[0], ierr);
    } else if (routine == 1) {
      WKIN84(P, ierr);
    } else {
      ASSERT_TRUE(WSKN84_POINTS(2, P, zw, vel, acc));
    }
    full.expect_held();
  }
  reset_block(gStreamFunctionBlock);
  EXPECT_FALSE(gStreamFunctionBlock.preparedForPoints);
  PreparedBlocks full(false);
  WKIN84(P, ierr);
  full.expect_held();
  reset_block(gStreamFunctionBlock);
  reset_block(gCnoidalBlock);
}

// Waves it does not take together are left to the per-point routines.
TEST_F(LinearPoint, PointBatchDeclinesOtherWaves) {
  const float P[3] = {1.0f, 2.0f, 10.0f};
  float zw = -1.0f, v[3] = {}, a[3] = {};
  gCurrentMemberState.H = 5.0f;
  gMemberLoopControl.IWTHE = 6;
  EXPECT_FALSE(WSKN84_POINTS(1, P, &zw, v, a));
  gMemberLoopControl.IWTHE = 1;
  gTankParameters.tankGiven = 1;
  EXPECT_FALSE(WSKN84_POINTS(1, P, &zw, v, a));
  gTankParameters.tankGiven = 0;
  gCurrentMemberState.H = 0.0f;
  EXPECT_FALSE(WSKN84_POINTS(1, P, &zw, v, a));
  EXPECT_EQ(zw, -1.0f);
}

TEST_F(LinearPoint, CalmSeaAndEmptyPointList) {
  gMemberLoopControl.IWTHE = 9;
  const float P[3] = {3.0f, 4.0f, 10.0f};
  float zw = 0;
  int ierr = 0;
  WSUR84(P, zw, ierr);
  EXPECT_FLOAT_EQ(zw, 20.0f);
  gMemberGeometryBlock.WVEL(1) = 7.0f;
  WKIN84(P, ierr);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(gMemberGeometryBlock.WVEL(i), 0.0f);
    EXPECT_EQ(gMemberGeometryBlock.WACC(i), 0.0f);
  }
  float um0 = 1;
  WUM084(P, um0, ierr);
  EXPECT_EQ(um0, 0.0f);
  gMemberGeometryBlock.WVEL(1) = 7.0f;
  WKIN84_POINTS(0, P, nullptr, nullptr, 1, ierr);
  EXPECT_EQ(gMemberGeometryBlock.WVEL(1), 7.0f);
}

}  // namespace
