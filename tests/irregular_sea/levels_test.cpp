// Vertical levels of the simulation grid and their decay tests, against the
// decay of linear waves computed independently.
#include <gtest/gtest.h>

#include <cmath>

#include "irregular_sea/levels.h"
#include "sea_fixture.h"

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kG = 9.81f;

double exact_k(double omega, double g, double d) { return seatest::exact_wave_number(omega, g, d); }

struct Levels {
  float z[10], dlex[10];
  int lrem[10], lev = 0;
  float rlamin = 0;
};

Levels levels(float depth, float tz, float cutoff, float rlamin) {
  Levels l;
  l.rlamin = rlamin;
  for (int i = 0; i < 10; ++i) l.z[i] = l.dlex[i] = -99.0f, l.lrem[i] = -1;
  ZLEV83(kTwoPi, kG, depth, tz, cutoff, l.rlamin, l.z, l.dlex, l.lev, l.lrem);
  return l;
}

TEST(Zlev83, ShortestWaveLengthFromTheCutoffPeriod) {
  const Levels l = levels(100.0f, 8.0f, 2.0f, 0.0f);
  EXPECT_NEAR(l.rlamin, 6.245, 0.0005);  // g T^2/(2 pi), T = 2 s
  const Levels given = levels(100.0f, 8.0f, 2.0f, 9.0f);
  EXPECT_EQ(given.rlamin, 9.0f);
  EXPECT_EQ(given.dlex[0], 4.5f);
}

TEST(Zlev83, DeepWaterGrowsByHalfAndCountsPastTen) {
  // T = 1.5 Tz = 12 s decays to 1 % at about 165 m; the levels grow by 1.5
  // from the fourth on, so the twelfth is the first below it.
  const Levels l = levels(1000.0f, 8.0f, 2.0f, 0.0f);
  const float b = l.rlamin / 2;
  EXPECT_EQ(l.lev, 12);
  EXPECT_EQ(l.z[0], 0.0f);
  EXPECT_EQ(l.z[1], -b);
  EXPECT_EQ(l.z[2], -2 * b);
  for (int i = 3; i < 10; ++i) EXPECT_NEAR(l.z[i], 1.5 * l.z[i - 1], 1e-5 * std::fabs(l.z[i])) << i;
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(l.dlex[i], b);
    EXPECT_EQ(l.lrem[i], 0);
  }
  // The ratio at level 11 (1.5 z10) is still above 1 %, at level 12 below.
  const double k = exact_k(kTwoPi / 12.0, kG, 1000.0);
  EXPECT_GT(std::exp(k * 1.5 * l.z[9]), 0.01);
  EXPECT_LT(std::exp(k * 2.25 * l.z[9]), 0.01);
}

TEST(Zlev83, LevelsEndAtTheSeaBedAndWhereTheWavesHaveDecayed) {
  struct Case { float depth, tz, cutoff, rlamin; int lev; float last; };
  const Case cases[] = {
      {20.0f, 10.0f, 2.0f, 0.0f, 0, -20.0f},   // growing steps reach the sea bed
      {8.0f, 10.0f, 2.0f, 12.0f, 3, -8.0f},    // b = 6: the third level reaches the sea bed
      {200.0f, 1.0f, 2.0f, 20.0f, 2, -10.0f},  // a 1.5 s wave has decayed 10 m down
  };
  for (const Case& c : cases) {
    const Levels l = levels(c.depth, c.tz, c.cutoff, c.rlamin);
    if (c.lev > 0) {
      EXPECT_EQ(l.lev, c.lev) << c.depth;
    }
    ASSERT_GE(l.lev, 2);
    ASSERT_LE(l.lev, 10);
    EXPECT_NEAR(l.z[l.lev - 1], c.last, 1e-5) << c.depth;
    for (int i = 1; i < l.lev; ++i) EXPECT_LT(l.z[i], l.z[i - 1]);
    EXPECT_GT(l.z[l.lev - 2], -c.depth);
    for (int i = l.lev; i < 10; ++i) EXPECT_EQ(l.z[i], 0.0f);
  }
}

TEST(Decay, RatiosOfLinearWaves) {
  for (float depth : {30.0f, 400.0f}) {
    for (float z : {0.0f, -5.0f, -25.0f}) {
      float R = 0;
      DECAY1(depth, kTwoPi, kG, 9.0f, z, R);
      const double k = exact_k(kTwoPi / 9.0, kG, depth);
      const double expected = k * depth > 6.28 ? std::exp(k * z) : std::cosh(k * (depth + z)) / std::sinh(k * depth);
      EXPECT_NEAR(R, expected, 2e-5 * expected) << depth << " " << z;
    }
  }
  // DECAY2: the longest trial length (from -2z down in steps of 1 %) whose
  // ratio is at most 0.05.
  auto r = [](double L, double depth, double z) {
    const double k = 6.28 / L;
    return k * depth > 6.28 ? std::exp(k * z) : std::cosh(k * (depth + z)) / std::sinh(k * depth);
  };
  for (float depth : {25.0f, 60.0f}) {
    float WL = 0;
    int nit = 0;
    DECAY2(depth, -10.0f, WL, nit);
    EXPECT_LE(r(WL, depth, -10), 0.05 + 1e-6);
    if (nit > 1) {
      EXPECT_GT(r(WL / 0.99, depth, -10), 0.05 - 1e-6);
    }
    EXPECT_NEAR(WL, 20.0 * std::pow(0.99, nit - 1), 1e-3 * WL);
  }
  float WL = 0;
  int nit = 0;
  DECAY2(1000.0f, -10.0f, WL, nit);  // deep water: exp(-3.14) at the first trial
  EXPECT_EQ(nit, 1);
  EXPECT_EQ(WL, 20.0f);
}

}  // namespace
