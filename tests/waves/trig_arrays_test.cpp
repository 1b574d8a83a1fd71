// Cosine and sine of arrays of angles against the double-precision library
// functions rounded to single precision.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "support/vector_paths.h"
#include "waves/trig_arrays.h"

namespace {

TEST(TrigArrays, EqualTheRoundedDoublePrecisionValues) {
  // A sweep of [-2000, 2000], the floats next to multiples of pi/2 (where
  // the reduced angle nearly vanishes), signed zeros, a tiny angle, the
  // largest angles the reduction takes and beyond, and lengths that leave
  // a partial block.
  std::vector<float> x;
  for (int i = -200000; i <= 200000; ++i) x.push_back(0.01f * static_cast<float>(i) + 0.003f);
  for (int k = -5000; k <= 5000; ++k) {
    const float v = static_cast<float>(k * 1.5707963267948966);
    x.insert(x.end(), {v, std::nextafter(v, 1e9f), std::nextafter(v, -1e9f)});
  }
  x.insert(x.end(), {0.0f, -0.0f, 1e-30f, -3e-8f, 999999.9f, -1.0e6f, 1.5e6f, -7.7e8f, 3.0e38f});
  for (std::size_t n : {x.size(), x.size() - 3}) {
    std::vector<float> c(n), s(n);
    sincos_array(static_cast<int>(n), x.data(), c.data(), s.data());
    for (std::size_t i = 0; i < n; ++i) {
      const float rc = static_cast<float>(std::cos(static_cast<double>(x[i])));
      const float rs = static_cast<float>(std::sin(static_cast<double>(x[i])));
      ASSERT_EQ(c[i], rc) << x[i];
      ASSERT_EQ(s[i], rs) << x[i];
      ASSERT_EQ(std::signbit(s[i]), std::signbit(rs)) << x[i];  // sine of -0 is -0
    }
  }
  // Not a number and infinities give not a number, as the library's functions do.
  const float odd[3] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                        -std::numeric_limits<float>::infinity()};
  float c[3], s[3];
  sincos_array(3, odd, c, s);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(std::isnan(c[i]) && std::isnan(s[i])) << i;
}

// Angles of a sweep, the floats next to multiples of pi/2 (where the
// reduced angle nearly vanishes or changes sign), signed zeros, random bits
// (not-a-number, infinities, subnormals, huge), and the largest angles the
// reduction takes and beyond.
std::vector<float> awkward_angles() {
  std::vector<float> x;
  for (int i = -20000; i <= 20000; ++i) x.push_back(0.013f * static_cast<float>(i) + 0.0011f);
  for (int k = -3000; k <= 3000; ++k) {
    const float v = static_cast<float>(k * 1.5707963267948966);
    x.insert(x.end(), {v, std::nextafter(v, 1e9f), std::nextafter(v, -1e9f)});
  }
  std::uint32_t bits = 0x9E3779B9u;
  for (int i = 0; i < 20000; ++i) {
    bits = bits * 1664525u + 1013904223u;
    x.push_back(std::bit_cast<float>(bits));
  }
  x.insert(x.end(), {0.0f, -0.0f, 1e-45f, -1e-45f, 999999.9f, -1.0e6f, 1.5e6f, 3.0e38f,
                     std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                     std::numeric_limits<float>::quiet_NaN()});
  return x;
}

bool same_bits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

// The blocks (of eight, or of eight at once with AVX-512) give, lane by
// lane, the bits of an angle taken alone (a call of length 1 goes through
// the one-at-a-time form), at every offset from a block's start.
TEST(TrigArrays, BlocksGiveTheBitsOfSingleAngles) {
  const std::vector<float> x = awkward_angles();
  for (int offset = 0; offset < 8; ++offset) {
    const int n = static_cast<int>(x.size()) - offset;
    std::vector<float> c(static_cast<std::size_t>(n)), s(static_cast<std::size_t>(n));
    sincos_array(n, x.data() + offset, c.data(), s.data());
    for (int i = 0; i < n; ++i) {
      float c1 = 0.0f, s1 = 0.0f;
      sincos_array(1, x.data() + offset + i, &c1, &s1);
      const std::size_t at = static_cast<std::size_t>(i);
      ASSERT_TRUE(same_bits(c[at], c1) && same_bits(s[at], s1)) << std::hexfloat << x[at + offset];
    }
  }
}

// The signs alone: +1 or -1 with the signs of sincos_array's values (of
// zero sines too), so that a product with a zero (or not-a-number) has the
// same bits; beyond the reduction and for not-a-number the values
// themselves.
TEST(TrigArrays, SignsAreThoseOfTheValues) {
  const std::vector<float> x = awkward_angles();
  for (std::size_t n : {x.size(), x.size() - 5}) {
    std::vector<float> c(n), s(n), cs(n), ss(n);
    sincos_array(static_cast<int>(n), x.data(), c.data(), s.data());
    sincos_signs_array(static_cast<int>(n), x.data(), cs.data(), ss.data());
    for (std::size_t i = 0; i < n; ++i) {
      if (!(std::fabs(x[i]) <= 1.0e6f)) {
        ASSERT_TRUE(same_bits(cs[i], c[i]) && same_bits(ss[i], s[i])) << x[i];
        continue;
      }
      ASSERT_EQ(std::fabs(cs[i]), 1.0f) << x[i];
      ASSERT_EQ(std::fabs(ss[i]), 1.0f) << x[i];
      ASSERT_EQ(std::signbit(cs[i]), std::signbit(c[i])) << std::hexfloat << x[i];
      ASSERT_EQ(std::signbit(ss[i]), std::signbit(s[i])) << std::hexfloat << x[i];
      for (float zero : {0.0f, -0.0f}) {
        ASSERT_TRUE(same_bits(zero * cs[i], zero * c[i]) && same_bits(zero * ss[i], zero * s[i])) << x[i];
      }
    }
  }
}

// Bits of the C library's single-precision cosine and sine, which the
// library routines must reproduce exactly (not-a-number compared as such).
void expect_library_values(float angle, float c, float s) {
  const float rc = std::cos(angle), rs = std::sin(angle);
  if (std::isnan(rc)) {
    EXPECT_TRUE(std::isnan(c) && std::isnan(s)) << angle;
    return;
  }
  ASSERT_EQ(std::bit_cast<std::uint32_t>(c), std::bit_cast<std::uint32_t>(rc)) << std::hexfloat << angle;
  ASSERT_EQ(std::bit_cast<std::uint32_t>(s), std::bit_cast<std::uint32_t>(rs)) << std::hexfloat << angle;
}

TEST(TrigArrays, LibraryValuesToTheBit) {
  // Where the library takes its FMA variant the four-at-a-time path must
  // agree with it (it falls back to the library when it does not).
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) {
    EXPECT_TRUE(library_sincos_vectorised());
  }
  // A sweep across the quadrants up to the end of the four-at-a-time path
  // (120) and beyond, the floats next to multiples of pi/2, the edges of
  // the branches (2**-12, 0.75, 120), signed zeros, tiny and huge angles,
  // infinities and not-a-number; the length leaves a partial group.
  std::vector<float> x;
  for (int i = -140000; i <= 140000; ++i) x.push_back(0.001f * static_cast<float>(i) + 0.0007f);
  for (int k = -90; k <= 90; ++k) {
    const float v = static_cast<float>(k * 1.5707963267948966);
    x.insert(x.end(), {v, std::nextafter(v, 1e9f), std::nextafter(v, -1e9f)});
  }
  for (float e : {0x1p-12f, 0.75f, 120.0f})
    for (float v : {e, -e})
      x.insert(x.end(), {v, std::nextafter(v, 0.0f), std::nextafter(v, 2 * v)});
  x.insert(x.end(), {0.0f, -0.0f, 1e-30f, -3e-8f, 1e-45f, 7.7e8f, -3.0e38f,
                     std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                     std::numeric_limits<float>::quiet_NaN(), 0.5f});
  ASSERT_NE(x.size() % 4, 0u);
  std::vector<float> c(x.size()), s(x.size());
  library_sincos_array(static_cast<int>(x.size()), x.data(), c.data(), s.data());
  for (std::size_t i = 0; i < x.size(); ++i) expect_library_values(x[i], c[i], s[i]);

  // The multiples j theta in single precision, for every length up to the
  // highest stream-function order, with nothing written past the last group;
  // thetas whose multiples pass 120 or stay below 2**-12.
  for (float theta : {0.37f, -2.9f, 6.2831855f, -0.00017f, 1e-7f, 17.3f, -95.0f, 0.0f}) {
    for (int n = 1; n <= 25; ++n) {
      const int whole = (n + 3) / 4 * 4;  // whole groups of four are written
      std::vector<float> cm(whole + 4, 9.0f), sm(whole + 4, 9.0f);
      library_sincos_multiples(n, theta, cm.data(), sm.data());
      for (int j = 1; j <= n; ++j) expect_library_values(static_cast<float>(j) * theta, cm[j - 1], sm[j - 1]);
      for (int j = whole; j < whole + 4; ++j) ASSERT_TRUE(cm[j] == 9.0f && sm[j] == 9.0f) << n;
      // Widened to double precision, the same values.
      std::vector<double> cd(whole + 4, 9.0), sd(whole + 4, 9.0);
      library_sincos_multiples(n, theta, cd.data(), sd.data());
      for (int j = 0; j < n; ++j) {
        ASSERT_EQ(std::bit_cast<std::uint64_t>(cd[j]), std::bit_cast<std::uint64_t>(static_cast<double>(cm[j])));
        ASSERT_EQ(std::bit_cast<std::uint64_t>(sd[j]), std::bit_cast<std::uint64_t>(static_cast<double>(sm[j])));
      }
      for (int j = whole; j < whole + 4; ++j) ASSERT_TRUE(cd[j] == 9.0 && sd[j] == 9.0) << n;
    }
  }
}

// Every vector path gives the bits of the plain one: sincos_array in blocks
// of eight (AVX2, or eight at once in AVX-512 vectors) with the rest one by
// one, sincos_signs_array, and the library's values four at a time (AVX2
// and FMA) where the plain path calls the library; at every length up to 40
// from starts of every alignment, and the long list of awkward angles (the
// ones beyond the reduction and not-a-number among them).
class TrigPaths : public ::testing::TestWithParam<plat::VectorPath> {};

TEST_P(TrigPaths, SameBitsAsThePlainPath) {
  const plat::VectorPath path = GetParam();
  HALDU_SKIP_UNLESS_PROCESSOR_RUNS(path);
  const std::vector<float> x = awkward_angles();
  using Routine = void (*)(int, const float*, float*, float*);
  // Cosines then sines of n angles from x[from].
  auto on = [&](plat::VectorPath p, Routine routine, int n, int from) {
    std::vector<float> cs(2 * static_cast<std::size_t>(n));
    haldutest::on_path(p, [&] { routine(n, x.data() + from, cs.data(), cs.data() + n); });
    return cs;
  };
  const struct {
    const char* name;
    Routine routine;
  } routines[] = {{"sincos_array", sincos_array},
                  {"sincos_signs_array", sincos_signs_array},
                  {"library_sincos_array", library_sincos_array}};
  // The awkward angles start with a sweep: the lengths up to 40 take their
  // special ones from the end.
  const int last = static_cast<int>(x.size());
  for (const auto& r : routines) {
    SCOPED_TRACE(r.name);
    for (int n = 0; n <= 40; ++n) {
      for (int from : {(n * 5) % 8, last - n}) {
        ASSERT_TRUE(haldutest::SameBits(on(plat::VectorPath::plain, r.routine, n, from), on(path, r.routine, n, from)))
            << "n " << n << " from " << from;
      }
    }
    ASSERT_TRUE(haldutest::SameBits(on(plat::VectorPath::plain, r.routine, last, 0), on(path, r.routine, last, 0)));
  }
  // Each special angle alone among moderate ones, in every lane of three
  // blocks and of a last partial one.
  const float special[] = {1.5e6f, -7.7e8f, 3.0e38f, std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(),
                           -0.0f, 1e-45f, 119.99f, 0x1p-13f};
  for (const auto& r : routines) {
    for (float v : special) {
      for (int at = 0; at < 29; ++at) {
        std::vector<float> angles(29);
        for (int i = 0; i < 29; ++i) angles[i] = 0.7f * static_cast<float>(i) - 9.0f;
        angles[at] = v;
        auto alone = [&](plat::VectorPath p) {
          std::vector<float> cs(58);
          haldutest::on_path(p, [&] { r.routine(29, angles.data(), cs.data(), cs.data() + 29); });
          return cs;
        };
        ASSERT_TRUE(haldutest::SameBits(alone(plat::VectorPath::plain), alone(path)))
            << r.name << " " << std::hexfloat << v << " at " << at;
      }
    }
  }
  // The multiples j theta: the values up to n (the rest of the last group is
  // left unspecified), in single and widened to double precision.
  auto multiples = [&](plat::VectorPath p, int n, float theta) {
    const plat::ScopedVectorPath scope(p);
    EXPECT_EQ(library_sincos_vectorised(), p != plat::VectorPath::plain);
    const std::size_t whole = static_cast<std::size_t>((n + 3) / 4 * 4);
    std::vector<float> c(whole), s(whole);
    std::vector<double> cd(whole), sd(whole);
    library_sincos_multiples(n, theta, c.data(), s.data());
    library_sincos_multiples(n, theta, cd.data(), sd.data());
    std::vector<double> out;
    for (int j = 0; j < n; ++j) out.insert(out.end(), {c[j], s[j], cd[j], sd[j]});
    return out;
  };
  for (float theta : {0.37f, -2.9f, 6.2831855f, -0.00017f, 1e-7f, 17.3f, -95.0f, 0.0f, -0.0f, 1.0e6f})
    for (int n = 1; n <= 25; ++n)
      ASSERT_TRUE(haldutest::SameBits(multiples(plat::VectorPath::plain, n, theta), multiples(path, n, theta)))
          << "theta " << theta << " n " << n;
}

INSTANTIATE_TEST_SUITE_P(Paths, TrigPaths, haldutest::wide_paths(), haldutest::PathName());

}  // namespace
