// Exponentials of arrays against the library's double-precision exp.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <vector>

#include "support/vector_paths.h"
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

// Every vector path gives the bits of the plain one: exp_array in blocks of
// sixteen (AVX2) or of 32 (AVX-512) with the rest one by one, at every
// length up to 100 (each remainder of both blocks) from starts of every
// alignment, and one long array; library_exp_pair by its fused two-lane form
// (AVX2 and FMA) where the plain path calls the library. The arguments: a
// sweep across the clamping ends, random bits (not-a-number, infinities,
// subnormals, huge), signed zeros, the ends of the library's main path.
class ExpPaths : public ::testing::TestWithParam<plat::VectorPath> {};

TEST_P(ExpPaths, SameBitsAsThePlainPath) {
  const plat::VectorPath path = GetParam();
  HALDU_SKIP_UNLESS_PROCESSOR_RUNS(path);
  std::vector<double> x;
  for (int i = -2000; i <= 2000; ++i) x.push_back(i * 0.37 + 1.3e-7);
  std::uint64_t bits = 0x243F6A8885A308D3ull;
  for (int i = 0; i < 4000; ++i) {
    bits = bits * 6364136223846793005ull + 1442695040888963407ull;
    x.push_back(std::bit_cast<double>(bits));
  }
  const double special[] = {0.0, -0.0, 700.0, -700.0, 700.5, -700.5, 709.78, -745.2, 0x1p-54, -0x1p-54, 512.0,
                            -512.0, 1e-310, std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
  for (std::size_t i = 0; i < std::size(special); ++i) x.insert(x.begin() + static_cast<long>(i * 37), special[i]);

  auto exp_on = [&](plat::VectorPath p, int n, int from) {
    std::vector<double> e(static_cast<std::size_t>(n));
    haldutest::on_path(p, [&] { exp_array(n, x.data() + from, e.data()); });
    return e;
  };
  for (int n = 0; n <= 100; ++n) {
    const int from = (n * 7) % 64;  // every offset from a block's start
    ASSERT_TRUE(haldutest::SameBits(exp_on(plat::VectorPath::plain, n, from), exp_on(path, n, from))) << "n " << n;
  }
  const int all = static_cast<int>(x.size());
  ASSERT_TRUE(haldutest::SameBits(exp_on(plat::VectorPath::plain, all, 0), exp_on(path, all, 0)));
  // Each special argument alone among moderate ones, in every lane of two
  // blocks of 32 and of a last partial one.
  for (double v : special) {
    for (int at = 0; at < 75; ++at) {
      std::vector<double> y(75);
      for (int i = 0; i < 75; ++i) y[i] = 0.3 * i - 11.0;
      y[at] = v;
      auto alone = [&](plat::VectorPath p) {
        std::vector<double> e(75);
        haldutest::on_path(p, [&] { exp_array(75, y.data(), e.data()); });
        return e;
      };
      ASSERT_TRUE(haldutest::SameBits(alone(plat::VectorPath::plain), alone(path)))
          << std::hexfloat << v << " at " << at;
    }
  }

  auto pairs_on = [&](plat::VectorPath p) {
    const plat::ScopedVectorPath scope(p);
    EXPECT_EQ(library_exp_vectorised(), p != plat::VectorPath::plain);
    std::vector<double> e;
    for (std::size_t i = 0; i < x.size(); ++i) {
      const ExpPair a = library_exp_pair(x[i], x[(i * 7919) % x.size()]);
      const ExpPair b = library_exp_pair(x[i] * 1e-3, -x[i] * 1e-3);  // the sweep within the main path
      e.insert(e.end(), {a.a, a.b, b.a, b.b});
    }
    return e;
  };
  EXPECT_TRUE(haldutest::SameBits(pairs_on(plat::VectorPath::plain), pairs_on(path)));
}

INSTANTIATE_TEST_SUITE_P(Paths, ExpPaths, haldutest::wide_paths(), haldutest::PathName());

}  // namespace
