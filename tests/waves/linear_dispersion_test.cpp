// Wave number of linear waves against the dispersion relation
// omega^2 = g k tanh(k d), solved here independently by bisection in double
// precision, and the Doppler-shifted relation on a uniform current.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "waves/linear_dispersion.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Exact root of omega^2 = g k tanh(k d) by bisection (independent of WK503).
double exact_k(double omega, double g, double d) {
  double lo = omega * omega / g;  // deep-water number: tanh < 1 puts the root above it
  double hi = lo;
  while (hi * std::tanh(hi * d) * g < omega * omega) hi *= 2.0;
  for (int i = 0; i < 200; ++i) {
    const double mid = 0.5 * (lo + hi);
    if (g * mid * std::tanh(mid * d) < omega * omega) lo = mid; else hi = mid;
  }
  return 0.5 * (lo + hi);
}

TEST(WK503, MatchesExactDispersionRelation) {
  struct Case { double T, d; };
  const Case cases[] = {{10, 20}, {10, 100}, {6, 5}, {15, 30}, {4, 200}, {20, 3}, {8, 1000}};
  for (const Case& c : cases) {
    const float omega = static_cast<float>(2 * kPi / c.T);
    float k = 0;
    int niter = -5;
    WK503(omega, k, 9.81f, static_cast<float>(c.d), 1e-5f, niter);
    const double ke = exact_k(omega, 9.81, c.d);
    EXPECT_NEAR(k, ke, 2e-6 * ke) << "T=" << c.T << " d=" << c.d;
    EXPECT_GE(niter, 0);
    EXPECT_LT(niter, 50);
  }
}

TEST(WK503, PublishedWaveLengths) {
  // T 10 s: d 20 m gives L = 121.237 m (d/L = 0.16497); d 100 m gives L = 156.032 m.
  const float omega = static_cast<float>(2 * kPi / 10.0);
  float k = 0;
  int niter = 0;
  WK503(omega, k, 9.81f, 20.0f, 1e-5f, niter);
  EXPECT_NEAR(2 * kPi / k, 121.237, 0.002);
  EXPECT_NEAR(20.0 / (2 * kPi / k), 0.16497, 1e-5);
  EXPECT_GT(niter, 0);
  WK503(omega, k, 9.81f, 100.0f, 1e-5f, niter);
  EXPECT_NEAR(2 * kPi / k, 156.032, 0.002);
}

TEST(WK503, DeepWaterAndDegenerateInputs) {
  const float g = 9.81f;
  const float omega = 1.0f;
  const float k0 = omega * omega / g;
  float k = 123;
  int niter = -1;
  // k0 d exactly 20: deep-water number, no Newton step.
  WK503(omega, k, g, 20.0f / k0, 1e-5f, niter);
  EXPECT_EQ(niter, 0);
  EXPECT_FLOAT_EQ(k, k0);
  // No depth, or a negative one: deep water too.
  for (float d : {0.0f, -3.0f}) {
    k = 123;
    WK503(omega, k, g, d, 1e-5f, niter);
    EXPECT_EQ(niter, 0);
    EXPECT_FLOAT_EQ(k, k0);
  }
  // Zero frequency or no gravity: the degenerate mark.
  WK503(0.0f, k, g, 20.0f, 1e-5f, niter);
  EXPECT_EQ(niter, 1000);
  EXPECT_FLOAT_EQ(k, 1e-6f);
  WK503(omega, k, 0.0f, 20.0f, 1e-5f, niter);
  EXPECT_EQ(niter, 1000);
  EXPECT_FLOAT_EQ(k, 1e-6f);
}

TEST(WK503, ShallowWaterConvergesUpwardInFewSteps) {
  const float omega = static_cast<float>(2 * kPi / 20.0);  // kd ~ 0.17
  float k = 0;
  int niter = 0;
  WK503(omega, k, 9.81f, 3.0f, 0.0f /* raised to 1e-5 */, niter);
  const double k0 = double(omega) * omega / 9.81;
  EXPECT_GT(k, k0);
  EXPECT_LE(niter, 10);
  const double resid = 9.81 * k * std::tanh(k * 3.0) / (double(omega) * omega) - 1.0;
  EXPECT_LT(std::fabs(resid), 1e-5);
}

TEST(WKCURR, StillWaterFollowingAndOpposingCurrent) {
  const float g = 9.81f, d = 30.0f;
  const float omega = static_cast<float>(2 * kPi / 8.0);
  float k0 = 0;
  int niter = 0;
  WK503(omega, k0, g, d, 1e-6f, niter);

  float sigma = 0, k = 0;
  WKCURR(omega, g, d, 0.0f, sigma, k);
  EXPECT_FLOAT_EQ(k, k0);
  EXPECT_NEAR(sigma, omega, 1e-5);

  for (float U : {1.5f, -1.0f}) {
    WKCURR(omega, g, d, U, sigma, k);
    // Exact: omega = sqrt(g k tanh kd) + U k, solved by bisection in k.
    double lo = 1e-6, hi = 10.0;
    for (int i = 0; i < 200; ++i) {
      const double m = 0.5 * (lo + hi);
      const double f = std::sqrt(9.81 * m * std::tanh(m * 30.0)) + U * m - omega;
      (f < 0 ? lo : hi) = m;
    }
    EXPECT_NEAR(k, lo, 1e-5 * lo) << "U=" << U;
    EXPECT_NEAR(sigma, omega - U * k, 1e-5);
    if (U > 0) EXPECT_LT(k, k0); else EXPECT_GT(k, k0);
  }
}

// Against an opposing current no wave of a frequency above the blocking
// frequency travels upstream (omega = sqrt(g k tanh kd) + U k has no
// positive root; in deep water blocking sets in at g / (4 |U|) = 1.226 rad/s
// for U = -2 m/s): the wave number is not positive (-1 when the secant
// finds nothing in 50 steps, where it used to hand back its 50th step
// unmarked), which the callers take as no wave.
TEST(WKCURR, NoWaveBeyondBlocking) {
  float sigma = 0, k = 0;
  for (float omega : {1.5f, 3.0f}) {
    WKCURR(omega, 9.81f, 1000.0f, -2.0f, sigma, k);
    EXPECT_LE(k, 0.0f) << omega;
  }
  // Depth 5 m: the secant wanders for 50 steps (it ended on k 0.3107 and
  // 0.2930, passed off as wave numbers).
  for (auto [omega, U] : {std::pair{1.33015f, -2.0f}, std::pair{0.758566f, -3.0f}}) {
    WKCURR(omega, 9.81f, 5.0f, U, sigma, k);
    EXPECT_EQ(k, -1.0f) << omega;
    EXPECT_EQ(sigma, -1.0f);
  }
  WKCURR(1.1f, 9.81f, 1000.0f, -2.0f, sigma, k);  // below blocking: found
  EXPECT_GT(k, 0.0f);
  EXPECT_NEAR(std::sqrt(9.81 * k) - 2.0 * k, 1.1, 1e-5);
}

}  // namespace
