// Exponentials of many arguments: x = n ln 2 + r with n the nearest integer
// to x / ln 2 and |r| <= ln 2 / 2 (ln 2 in two parts, the first exact in
// products with n), exp(r) by its Taylor series to r**13 (truncation below
// 2**-52 relative), and 2**n put into the exponent bits.
#include "waves/exp_array.h"

#include <bit>
#include <cstdint>

namespace {

constexpr double kLog2e = 1.44269504088896338700e+00;
constexpr double kLn2Hi = 6.93147180369123816490e-01;  // 32 bits of ln 2
constexpr double kLn2Lo = 1.90821492927058770002e-10;  // ln 2 - kLn2Hi
constexpr double kShifter = 6755399441055744.0;        // 1.5 * 2**52: adding it rounds to an integer
constexpr double kBound = 700.0;

inline double one(double x) {
  const double y = x < -kBound ? -kBound : (x > kBound ? kBound : x);
  const double shifted = y * kLog2e + kShifter;
  const std::int64_t n = std::bit_cast<std::int64_t>(shifted) - std::bit_cast<std::int64_t>(kShifter);
  const double k = shifted - kShifter;
  const double r = (y - k * kLn2Hi) - k * kLn2Lo;
  double p = 1.0 / 6227020800.0;  // 1/13!
  p = p * r + 1.0 / 479001600.0;
  p = p * r + 1.0 / 39916800.0;
  p = p * r + 1.0 / 3628800.0;
  p = p * r + 1.0 / 362880.0;
  p = p * r + 1.0 / 40320.0;
  p = p * r + 1.0 / 5040.0;
  p = p * r + 1.0 / 720.0;
  p = p * r + 1.0 / 120.0;
  p = p * r + 1.0 / 24.0;
  p = p * r + 1.0 / 6.0;
  p = p * r + 0.5;
  p = p * r + 1.0;
  p = p * r + 1.0;
  const double scale = std::bit_cast<double>(static_cast<std::uint64_t>(n + 1023) << 52);
  const double e = p * scale;
  return x != x ? x : e;  // not a number passes
}

}  // namespace

__attribute__((target_clones("avx2", "default"))) void exp_array(int n, const double* __restrict x,
                                                                 double* __restrict e) {
  constexpr int kBlock = 8;
  int i = 0;
  for (; i + kBlock <= n; i += kBlock) {
    for (int j = 0; j < kBlock; ++j) e[i + j] = one(x[i + j]);
  }
  for (; i < n; ++i) e[i] = one(x[i]);
}
