// Exponentials of arrays against the library's double-precision exp.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "waves/exp_array.h"

namespace {

TEST(ExpArray, RoundsToTheSingleOfTheLibrarysValue) {
  // A sweep of [-120, 120] (single precision ends near -103.3 and 88.7),
  // zeros, a tiny argument, and a length that leaves a partial block.
  std::vector<double> x;
  for (int i = -400000; i <= 400000; ++i) x.push_back(static_cast<float>(i * 3.0e-4 + 1.0e-7));
  x.insert(x.end(), {0.0, -0.0, 1e-30, -103.5, -87.4, 88.7});
  std::vector<double> e(x.size());
  exp_array(static_cast<int>(x.size()) - 3, x.data(), e.data());
  exp_array(3, x.data() + x.size() - 3, e.data() + x.size() - 3);
  for (std::size_t i = 0; i < x.size(); ++i) {
    const double r = std::exp(x[i]);
    ASSERT_EQ(static_cast<float>(e[i]), static_cast<float>(r)) << x[i];
    ASSERT_LE(std::fabs(e[i] - r), 4e-16 * r) << x[i];
  }
  // Beyond the range: 0 below -700, exp(700) above it; not a number passes.
  const double odd[4] = {-1e6, -750.0, 1e6, std::numeric_limits<double>::quiet_NaN()};
  double r[4];
  exp_array(4, odd, r);
  EXPECT_LT(r[0], 1e-300);
  EXPECT_LT(r[1], 1e-300);
  EXPECT_NEAR(r[2], std::exp(700.0), 1e-15 * std::exp(700.0));
  EXPECT_TRUE(std::isnan(r[3]));
}

}  // namespace
