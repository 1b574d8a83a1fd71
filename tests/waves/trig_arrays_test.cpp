// Cosine and sine of arrays of angles against the double-precision library
// functions rounded to single precision.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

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

}  // namespace
