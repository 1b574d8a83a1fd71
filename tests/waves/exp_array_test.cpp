// Exponentials of arrays against the library's double-precision exp.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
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

// The blocks of sixteen (of 32 with AVX-512) give, lane by lane, the bits
// of an argument taken alone (a call of length 1 goes through the
// one-at-a-time form): a sweep, arguments of random bits (not-a-number,
// infinities, subnormals, huge), zeros and the clamping ends, at every
// offset from a block's start.
TEST(ExpArray, BlocksGiveTheBitsOfSingleArguments) {
  std::vector<double> x;
  for (int i = -20000; i <= 20000; ++i) x.push_back(i * 3.7e-3 + 1.1e-9);
  std::uint64_t bits = 0x9E3779B97F4A7C15ull;
  for (int i = 0; i < 20000; ++i) {
    bits = bits * 6364136223846793005ull + 1442695040888963407ull;
    x.push_back(std::bit_cast<double>(bits));
  }
  x.insert(x.end(), {0.0, -0.0, 700.0, -700.0, 700.5, -700.5, std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()});
  for (int offset = 0; offset < 32; ++offset) {
    const int n = static_cast<int>(x.size()) - offset;
    std::vector<double> e(static_cast<std::size_t>(n));
    exp_array(n, x.data() + offset, e.data());
    for (int i = 0; i < n; ++i) {
      double one = 0.0;
      exp_array(1, x.data() + offset + i, &one);
      ASSERT_EQ(std::bit_cast<std::uint64_t>(e[static_cast<std::size_t>(i)]), std::bit_cast<std::uint64_t>(one))
          << std::hexfloat << x[static_cast<std::size_t>(offset + i)];
    }
  }
}

// exp two at a time, bit for bit the C library's values: a sweep across
// the range of the main path (every entry of its table is met), both signs
// and the same argument in both lanes, the ends of the main path (2**-54,
// 512) and beyond (overflow, underflow), zeros, infinities, not-a-number.
TEST(LibraryExpPair, LibraryValuesToTheBit) {
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) {
    EXPECT_TRUE(library_exp_vectorised());
  }
  std::vector<double> x;
  for (int i = -300000; i <= 300000; ++i) x.push_back(0.0017 * i + 1.3e-7);
  for (double e : {0x1p-54, 512.0})
    for (double v : {e, -e}) x.insert(x.end(), {v, std::nextafter(v, 0.0), std::nextafter(v, 2 * v)});
  x.insert(x.end(), {0.0, -0.0, 1e-300, 709.78, 709.79, -745.1, -745.2, 1e308,
                     std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN()});
  auto same = [](double a, double b) {
    return std::isnan(a) ? std::isnan(b) : std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
  };
  for (std::size_t i = 0; i < x.size(); ++i) {
    const double a = x[i], b = x[(i * 7919) % x.size()];
    const ExpPair e = library_exp_pair(a, b);
    ASSERT_TRUE(same(e.a, std::exp(a))) << std::hexfloat << a;
    ASSERT_TRUE(same(e.b, std::exp(b))) << std::hexfloat << b;
    ASSERT_TRUE(same(library_exp_pair(a, -a).b, std::exp(-a))) << std::hexfloat << -a;
  }
}

}  // namespace
