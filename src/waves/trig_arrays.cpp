// Cosine and sine of many angles: the angle is reduced by the nearest
// multiple k of pi/2 in three parts (exact for |k| < 2**20), the reduced
// angle r (|r| <= pi/4) goes through the minimax polynomials of the freely
// distributed fdlibm kernels (k_sin.c, k_cos.c; errors below 2**-58), and k
// mod 4 picks and signs the results. Everything is done in double
// precision, so the single-precision results are the rounded true values
// (apart from ties closer than 2**-50 relative).
#include "waves/trig_arrays.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace {

constexpr double kTwoOverPi = 6.36619772367581382433e-01;
constexpr double kPio2_1 = 1.57079632673412561417e+00;   // first 33 bits of pi/2
constexpr double kPio2_2 = 6.07710050630396597660e-11;   // next 33 bits
constexpr double kPio2_2t = 2.02226624879595063154e-21;  // pi/2 - kPio2_1 - kPio2_2
constexpr double kShifter = 6755399441055744.0;          // 1.5 * 2**52: adding it rounds to an integer
constexpr float kLargest = 1.0e6f;                       // |k| stays below 2**20

constexpr double S1 = -1.66666666666666324348e-01, S2 = 8.33333333332248946124e-03,
                 S3 = -1.98412698298579493134e-04, S4 = 2.75573137070700676789e-06,
                 S5 = -2.50507602534068634195e-08, S6 = 1.58969099521155010221e-10;
constexpr double C1 = 4.16666666666666019037e-02, C2 = -1.38888888888741095749e-03,
                 C3 = 2.48015872894767294178e-05, C4 = -2.75573143513906633035e-07,
                 C5 = 2.08757232129817482790e-09, C6 = -1.13596475577881948265e-11;

// One angle; inlined into fixed-length loops, which vectorise whole.
inline void one(float angle, float& cosine, float& sine) {
  const double x = angle;
  const double shifted = x * kTwoOverPi + kShifter;
  const std::int64_t q = std::bit_cast<std::int64_t>(shifted);  // k in the low bits
  const double k = shifted - kShifter;
  const double r = ((x - k * kPio2_1) - k * kPio2_2) - k * kPio2_2t;
  const double z = r * r;
  // r times (1 + ...) keeps the sign of a zero r.
  const double s = r * (1.0 + z * (S1 + z * (S2 + z * (S3 + z * (S4 + z * (S5 + z * S6))))));
  const double c = 1.0 - 0.5 * z + z * z * (C1 + z * (C2 + z * (C3 + z * (C4 + z * (C5 + z * C6)))));
  // Odd k exchanges sine and cosine; k mod 4 of 2 or 3 negates the sine,
  // of 1 or 2 the cosine (selections and signs by bits, without branches).
  const std::uint64_t odd = 0 - static_cast<std::uint64_t>(q & 1);
  const std::uint64_t sb = std::bit_cast<std::uint64_t>(s), cb = std::bit_cast<std::uint64_t>(c);
  const std::uint64_t sineBits = ((cb & odd) | (sb & ~odd)) ^ (static_cast<std::uint64_t>(q & 2) << 62);
  const std::uint64_t cosineBits = ((sb & odd) | (cb & ~odd)) ^ (static_cast<std::uint64_t>((q + 1) & 2) << 62);
  sine = static_cast<float>(std::bit_cast<double>(sineBits));
  cosine = static_cast<float>(std::bit_cast<double>(cosineBits));
}

}  // namespace

__attribute__((target_clones("avx2", "default"))) void sincos_array(int n, const float* __restrict angle, float* __restrict cosine,
                                                                    float* __restrict sine) {
  constexpr int kBlock = 8;
  int large = 0;  // any angle for the library's functions
  int i = 0;
  for (; i + kBlock <= n; i += kBlock) {
    for (int j = 0; j < kBlock; ++j) {
      one(angle[i + j], cosine[i + j], sine[i + j]);
      large |= static_cast<int>(std::fabs(angle[i + j]) > kLargest);
    }
  }
  for (; i < n; ++i) {
    one(angle[i], cosine[i], sine[i]);
    large |= static_cast<int>(std::fabs(angle[i]) > kLargest);
  }
  if (large == 0) return;
  for (i = 0; i < n; ++i) {
    if (std::fabs(angle[i]) > kLargest && std::isfinite(angle[i])) {
      cosine[i] = static_cast<float>(std::cos(static_cast<double>(angle[i])));
      sine[i] = static_cast<float>(std::sin(static_cast<double>(angle[i])));
    }
  }
}
