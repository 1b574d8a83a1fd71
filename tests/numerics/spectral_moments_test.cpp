// Spectral moments against closed forms and re-tabulation onto other grids.
#include "numerics/spectral_moments.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

struct Moments {
  float m0, m1, m2, m4, hs, tz, eps;
};

Moments moments(const std::vector<float>& w, const std::vector<float>& s) {
  Moments m{};
  SPCMOM(static_cast<int>(w.size()), w.data(), w.data(), s.data(), m.m0, m.m1, m.m2, m.m4, m.hs,
         m.tz, m.eps);
  return m;
}

TEST(SpectralMoments, ConstantSpectrum) {
  const Moments m = moments({0, 1, 2}, {1, 1, 1});
  EXPECT_FLOAT_EQ(m.m0, 2.0f);
  EXPECT_FLOAT_EQ(m.m1, 2.0f);
  EXPECT_FLOAT_EQ(m.m2, 3.0f);
  EXPECT_FLOAT_EQ(m.m4, 9.0f);
  EXPECT_FLOAT_EQ(m.hs, 4.0f * std::sqrt(2.0f));
  EXPECT_FLOAT_EQ(m.tz, 2.0f * std::numbers::pi_v<float> * std::sqrt(2.0f / 3.0f));
  EXPECT_FLOAT_EQ(m.eps, std::sqrt(0.5f));
}

TEST(SpectralMoments, DegenerateSpectraGiveZeros) {
  for (const auto& [w, s] : {std::pair<std::vector<float>, std::vector<float>>{{0, 1, 2}, {0, 0, 0}},
                             {{1}, {5}},
                             {{0, 1}, {1, 0}}}) {  // M2 and M4 zero
    const Moments m = moments(w, s);
    EXPECT_EQ(m.m2, 0.0f);
    EXPECT_EQ(m.m4, 0.0f);
    EXPECT_EQ(m.hs, 0.0f);
    EXPECT_EQ(m.tz, 0.0f);
    EXPECT_EQ(m.eps, 0.0f);
  }
  // A spectrum whose second moment vanishes while the fourth does not
  // (negative densities) gives finite results.
  const Moments m = moments({0, 1, 2}, {0, -2, 1});
  EXPECT_EQ(m.m2, 0.0f);
  EXPECT_GT(m.m4, 0.0f);
  EXPECT_EQ(m.hs, 0.0f);  // M0 < 0
  EXPECT_EQ(m.tz, 0.0f);
  EXPECT_EQ(m.eps, 1.0f);
}

TEST(SpectralMoments, PiersonMoskowitzSpectrum) {
  // S(w) = 5/16 Hs^2 wp^4 w^-5 exp(-5/4 (wp/w)^4): m0 = Hs^2/16 and
  // m2 = 5/16 Hs^2 wp^2 (5/4)^(-1/2) Gamma(1/2)/4, so Tz = 2 pi sqrt(m0/m2).
  const double hs = 6.0, wp = 0.5;
  std::vector<float> w, s;
  for (double x = 0.05; x <= 40.0; x += 0.002) {
    w.push_back(static_cast<float>(x));
    s.push_back(static_cast<float>(5.0 / 16 * hs * hs * std::pow(wp, 4) * std::pow(x, -5) *
                                   std::exp(-1.25 * std::pow(wp / x, 4))));
  }
  const Moments m = moments(w, s);
  const double m2 = 5.0 / 16 * hs * hs * wp * wp / std::sqrt(1.25) * std::sqrt(std::numbers::pi) / 4;
  EXPECT_NEAR(m.hs, hs, 1e-3 * hs);
  EXPECT_NEAR(m.tz, 2 * std::numbers::pi * std::sqrt(hs * hs / 16 / m2), 2e-3 * m.tz);
}

std::vector<float> retabl(const std::vector<float>& x1, const std::vector<float>& y1,
                          const std::vector<float>& x2) {
  std::vector<float> y2(x2.size(), -7.0f);
  RETABL(static_cast<int>(x1.size()), static_cast<int>(x2.size()), x1.data(), y1.data(), x2.data(),
         y2.data());
  return y2;
}

TEST(Retabulation, Grids) {
  const std::vector<float> x1 = {1, 2, 4}, y1 = {10, 20, 0};
  struct Case {
    std::vector<float> x2, y2;
  } cases[] = {
      {{1, 2, 4}, {10, 20, 0}},                          // same grid
      {{1, 1.5f, 2, 3, 4}, {10, 15, 20, 10, 0}},         // finer grid
      // Starts below: zeros, then the first point inside takes Y1(1).
      {{0, 0.5f, 1.5f, 2.5f, 3.5f}, {0, 0, 10, 15, 5}},
      {{0.5f, 1, 2, 3, 4, 5, 6}, {0, 10, 20, 10, 0, 0, 0}},  // ends beyond: zeros
      {{5, 6, 7}, {0, 0, 0}},                            // wholly beyond
  };
  for (const auto& c : cases) {
    const std::vector<float> y2 = retabl(x1, y1, c.x2);
    for (size_t j = 0; j < y2.size(); ++j) EXPECT_FLOAT_EQ(y2[j], c.y2[j]) << "point " << j + 1;
  }
}

TEST(Retabulation, PointsWithinTheSpacingToleranceCount) {
  // A target point a rounding step below X1(1) still counts as on the table.
  const std::vector<float> x1 = {1, 2}, y1 = {3, 5};
  const float below = std::nextafter(1.0f, 0.0f);
  const std::vector<float> y2 = retabl(x1, y1, {below, 1.5f, 2.0f});
  EXPECT_EQ(y2[0], 3.0f);
  EXPECT_FLOAT_EQ(y2[1], 4.0f);
  EXPECT_FLOAT_EQ(y2[2], 5.0f);
}

}  // namespace
