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
#include <cstring>

#include <immintrin.h>

#include "platform/vector_path.h"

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

// Compiled for AVX2 and for plain x86-64 (sincos_blocks).
[[gnu::always_inline]] inline void sincos_blocks_loop(int n, const float* __restrict angle, float* __restrict cosine,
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

void sincos_blocks(int n, const float* angle, float* cosine, float* sine) {
  plat::plain_or_avx2<sincos_blocks_loop>(n, angle, cosine, sine);
}

// The signs alone: the reduction of one(), whose r gives the sign of s
// (the factor after r in s is above 0.9) while c is above 0.7; odd k and
// k mod 4 then pick and sign as in one(). Each result is +1 or -1.
inline void one_sign(float angle, float& cosine, float& sine) {
  const double x = angle;
  const double shifted = x * kTwoOverPi + kShifter;
  const std::int64_t q = std::bit_cast<std::int64_t>(shifted);
  const double k = shifted - kShifter;
  const double r = ((x - k * kPio2_1) - k * kPio2_2) - k * kPio2_2t;
  const std::uint64_t unit = std::bit_cast<std::uint64_t>(1.0);
  const std::uint64_t sb = (std::bit_cast<std::uint64_t>(r) & (std::uint64_t{1} << 63)) | unit;
  const std::uint64_t odd = 0 - static_cast<std::uint64_t>(q & 1);
  const std::uint64_t sineBits = ((unit & odd) | (sb & ~odd)) ^ (static_cast<std::uint64_t>(q & 2) << 62);
  const std::uint64_t cosineBits = ((sb & odd) | (unit & ~odd)) ^ (static_cast<std::uint64_t>((q + 1) & 2) << 62);
  sine = static_cast<float>(std::bit_cast<double>(sineBits));
  cosine = static_cast<float>(std::bit_cast<double>(cosineBits));
}

[[gnu::always_inline]] inline void sincos_signs_loop(int n, const float* __restrict angle, float* __restrict cosine,
                                                     float* __restrict sine) {
  constexpr int kBlock = 8;
  int other = 0;  // any angle beyond the reduction, or not a number
  int i = 0;
  for (; i + kBlock <= n; i += kBlock) {
    for (int j = 0; j < kBlock; ++j) {
      one_sign(angle[i + j], cosine[i + j], sine[i + j]);
      other |= static_cast<int>(!(std::fabs(angle[i + j]) <= kLargest));
    }
  }
  for (; i < n; ++i) {
    one_sign(angle[i], cosine[i], sine[i]);
    other |= static_cast<int>(!(std::fabs(angle[i]) <= kLargest));
  }
  if (other == 0) return;
  for (i = 0; i < n; ++i)
    if (!(std::fabs(angle[i]) <= kLargest)) sincos_blocks(1, angle + i, cosine + i, sine + i);
}

// Eight angles at once in vectors of eight doubles (AVX-512): lane by lane
// the operations of one() in the same order, so the same bits (the file is
// compiled without fused multiply-adds, which AVX-512 would otherwise form).
// Whole blocks of eight only; the angles beyond the reduction and
// not-a-number then go through sincos_blocks one by one.
using D8 = double __attribute__((vector_size(64)));
using U8 = unsigned long long __attribute__((vector_size(64)));
using F8 = float __attribute__((vector_size(32)));
using I8 = int __attribute__((vector_size(32)));

__attribute__((target("avx512f"))) void sincos_wide(int n, const float* __restrict angle, float* __restrict cosine,
                                                    float* __restrict sine) {
  int large = 0;
  for (int i = 0; i + 8 <= n; i += 8) {
    F8 a;
    std::memcpy(&a, angle + i, sizeof a);
    const D8 x = __builtin_convertvector(a, D8);
    const D8 shifted = x * kTwoOverPi + kShifter;
    const U8 q = (U8)shifted;
    const D8 k = shifted - kShifter;
    const D8 r = ((x - k * kPio2_1) - k * kPio2_2) - k * kPio2_2t;
    const D8 z = r * r;
    const D8 s = r * (1.0 + z * (S1 + z * (S2 + z * (S3 + z * (S4 + z * (S5 + z * S6))))));
    const D8 c = 1.0 - 0.5 * z + z * z * (C1 + z * (C2 + z * (C3 + z * (C4 + z * (C5 + z * C6)))));
    const U8 odd = 0 - (q & 1);
    const U8 sb = (U8)s, cb = (U8)c;
    const U8 sineBits = ((cb & odd) | (sb & ~odd)) ^ ((q & 2) << 62);
    const U8 cosineBits = ((sb & odd) | (cb & ~odd)) ^ (((q + 1) & 2) << 62);
    const F8 sv = __builtin_convertvector((D8)sineBits, F8);
    const F8 cv = __builtin_convertvector((D8)cosineBits, F8);
    std::memcpy(sine + i, &sv, sizeof sv);
    std::memcpy(cosine + i, &cv, sizeof cv);
    const F8 magnitude = (F8)((I8)a & 0x7fffffff);
    const I8 within = magnitude <= kLargest;
    for (int j = 0; j < 8; ++j) large |= ~within[j];
  }
  if (large == 0) return;
  for (int i = 0; i < n; ++i)
    if (!(std::fabs(angle[i]) <= kLargest)) sincos_blocks(1, angle + i, cosine + i, sine + i);
}

}  // namespace

void sincos_array(int n, const float* angle, float* cosine, float* sine) {
  if (n >= 8 && plat::vector_path() == plat::VectorPath::avx512) {
    const int whole = n & ~7;
    sincos_wide(whole, angle, cosine, sine);
    sincos_blocks(n - whole, angle + whole, cosine + whole, sine + whole);
    return;
  }
  sincos_blocks(n, angle, cosine, sine);
}

void sincos_signs_array(int n, const float* angle, float* cosine, float* sine) {
  plat::plain_or_avx2<sincos_signs_loop>(n, angle, cosine, sine);
}

// The C library's sincosf (GNU C library 2.28 and later) works in double
// precision: an angle below 2**-12 gives (1, x); below 0.75 the polynomials
// take it as it is; below 120 it is reduced by n pi/2 with n from a
// truncating conversion of x 2**24 2/pi, the polynomials in x' = +-r give
// sine and cosine, n mod 4 swaps and signs them, and the results are
// rounded to single precision. On processors with AVX2 and FMA the library
// takes its FMA variant; the same operations here, with the same fused
// steps, give the same bits for four angles at once. Larger angles,
// infinities and not-a-number go to the library itself, as do all angles
// on other processors and on a library whose results differ from these on
// a check at first use.
namespace {

constexpr double kLibHpiInv = 0x1.45f306dc9c883p+23;  // 2**24 2/pi
constexpr double kLibHpi = 0x1.921fb54442d18p+0;      // pi/2
// Cosine polynomial c0 .. c4 in r**2 and sine polynomial r (1 + s1 r**2 ...).
constexpr double kLibC0 = 1.0, kLibC1 = -0x1.ffffffd0c621cp-2, kLibC2 = 0x1.55553e1068f19p-5,
                 kLibC3 = -0x1.6c087e89a359dp-10, kLibC4 = 0x1.99343027bf8c3p-16;
constexpr double kLibS1 = -0x1.555545995a603p-3, kLibS2 = 0x1.1107605230bc4p-7,
                 kLibS3 = -0x1.994eb3774cf24p-13;

using D4 = double __attribute__((vector_size(32)));
using F4 = float __attribute__((vector_size(16)));
using I4 = int __attribute__((vector_size(16)));
using U4 = unsigned __attribute__((vector_size(16)));
using U64x4 = unsigned long long __attribute__((vector_size(32)));

std::uint32_t top12(float x) { return (std::bit_cast<std::uint32_t>(x) >> 20) & 0x7ff; }

#define HALDU_SPLAT(v) D4{v, v, v, v}
constexpr D4 kHpi = HALDU_SPLAT(kLibHpi);
constexpr D4 kEdge = HALDU_SPLAT(200.0);
constexpr D4 kC0 = HALDU_SPLAT(kLibC0), kC1 = HALDU_SPLAT(kLibC1), kC2 = HALDU_SPLAT(kLibC2),
             kC3 = HALDU_SPLAT(kLibC3), kC4 = HALDU_SPLAT(kLibC4);
constexpr D4 kS1 = HALDU_SPLAT(kLibS1), kS2 = HALDU_SPLAT(kLibS2), kS3 = HALDU_SPLAT(kLibS3);
#undef HALDU_SPLAT

// a b + c rounded once.
__attribute__((target("avx2,fma"))) inline D4 fma4(D4 a, D4 b, D4 c) { return _mm256_fmadd_pd(a, b, c); }

// Cosines and sines of four angles; the lanes whose angle is below 2**-12,
// 120 or above, infinite or not a number are set in the mask returned (bit
// i for lane i) and left to the caller.
__attribute__((target("avx2,fma"))) inline int library_sincos4(F4 y, F4& cosine, F4& sine) {
  const U4 top = ((U4)y >> 20) & 0x7ff;
  const int edges = _mm_movemask_ps((__m128)((top <= 0x397) | (top > 0x42e)));
  const D4 x = __builtin_convertvector(y, D4);
  // n = (trunc(x 2**24 2/pi) + 2**23) >> 24, the nearest quadrant; 0 below
  // 0.75. The edge lanes are bounded first so that every conversion is in
  // range (their results are replaced).
  const D4 bounded = x < -kEdge ? -kEdge : (x > kEdge ? kEdge : x);
  const I4 t = __builtin_convertvector(bounded * kLibHpiInv, I4);
  const I4 n = (t + 0x800000) >> 24;
  const D4 r = fma4(-__builtin_convertvector(n, D4), kHpi, x);
  const D4 x2 = r * r;
  const D4 x3 = x2 * r, x4 = x2 * x2;
  const D4 x5 = x2 * x3, x6 = x2 * x4;
  const D4 s1p = fma4(x2, kS3, kS2);
  const D4 c2p = fma4(x2, kC4, kC3);
  const D4 c1 = fma4(x2, kC1, kC0);
  const D4 s = fma4(x5, s1p, fma4(x3, kS1, r));
  const D4 c = fma4(x6, c2p, fma4(x4, kC2, c1));
  // The library's quadrant tables differ in signs only: x' = -r for n mod 4
  // of 1 or 2, the cosine coefficients negated for 2 or 3. Rounding is
  // symmetric, so the signs may be put on the results instead.
  const U64x4 n64 = __builtin_convertvector(n, U64x4);
  const U64x4 sinSign = ((n64 + 1) & 2) << 62, cosSign = (n64 & 2) << 62;
  const U64x4 odd = -(n64 & 1);
  const U64x4 sb = (U64x4)s ^ sinSign, cb = (U64x4)c ^ cosSign;
  const U64x4 sineBits = (cb & odd) | (sb & ~odd), cosineBits = (sb & odd) | (cb & ~odd);
  sine = __builtin_convertvector((D4)sineBits, F4);
  cosine = __builtin_convertvector((D4)cosineBits, F4);
  return edges;
}

// An angle the four-at-a-time path leaves: below 2**-12 the library gives
// (1, x); from 120 on, infinities and not-a-number go to it.
void library_sincos_edge(float angle, float& cosine, float& sine) {
  if (top12(angle) <= 0x397) {
    cosine = 1.0f;
    sine = angle;
  } else {
    ::sincosf(angle, &sine, &cosine);
  }
}

// Lanes 0 .. m-1 of c and s into cosine and sine, as they are (float) or
// widened (double).
template <bool kWhole, class T>
__attribute__((target("avx2,fma"))) inline void store4(int m, F4 c, F4 s, T* cosine, T* sine) {
  if constexpr (sizeof(T) == sizeof(float)) {
    if (kWhole || m >= 4) {
      std::memcpy(cosine, &c, sizeof c);
      std::memcpy(sine, &s, sizeof s);
      return;
    }
    for (int k = 0; k < m; ++k) {
      cosine[k] = c[k];
      sine[k] = s[k];
    }
  } else {
    // Whole groups: the arrays hold n rounded up to four.
    const D4 cd = __builtin_convertvector(c, D4), sd = __builtin_convertvector(s, D4);
    std::memcpy(cosine, &cd, sizeof cd);
    std::memcpy(sine, &sd, sizeof sd);
  }
}

// Groups of four angles; the last group's missing lanes take zero.
template <bool kWhole, class T, class Angles>
__attribute__((target("avx2,fma"))) inline void library_sincos_groups(int n, Angles angles, T* cosine, T* sine) {
  for (int i = 0; i < n; i += 4) {
    const F4 y = angles(i);
    F4 c, s;
    const int edges = library_sincos4(y, c, s);
    const int m = n - i < 4 ? n - i : 4;
    store4<kWhole>(m, c, s, cosine + i, sine + i);
    if (edges != 0) [[unlikely]] {
      for (int k = 0; k < m; ++k) {
        if (edges & (1 << k)) {
          float ce = 0.0f, se = 0.0f;
          library_sincos_edge(y[k], ce, se);
          cosine[i + k] = ce;
          sine[i + k] = se;
        }
      }
    }
  }
}

__attribute__((target("avx2,fma"))) void library_sincos_fma(int n, const float* angle, float* cosine,
                                                            float* sine) {
  library_sincos_groups<false>(n, [angle, n](int i) {
    F4 y = {0, 0, 0, 0};
    if (n - i >= 4)
      std::memcpy(&y, angle + i, sizeof y);
    else
      for (int k = i; k < n; ++k) y[k - i] = angle[k];
    return y;
  }, cosine, sine);
}

// The multiples j theta, j = 1 .. n, formed in the registers (single
// angles stored and read back as a group would wait for the stores).
template <class T>
__attribute__((target("avx2,fma"))) void library_sincos_multiples_fma(int n, float theta, T* cosine, T* sine) {
  const F4 t = {theta, theta, theta, theta};
  library_sincos_groups<true>(n, [t](int i) {
    const float j = static_cast<float>(i);
    return (F4{1, 2, 3, 4} + F4{j, j, j, j}) * t;
  }, cosine, sine);
}

void library_sincos_each(int n, const float* angle, float* cosine, float* sine) {
  for (int i = 0; i < n; ++i) ::sincosf(angle[i], &sine[i], &cosine[i]);
}

// The FMA path where the processor has it and it agrees with the library
// on angles of every branch: quadrants, the edges of the reduction, tiny
// and signed angles.
[[gnu::cold, gnu::noinline]] bool library_path_agrees() {
  if (plat::processor_vector_path() < plat::VectorPath::avx2) return false;
  constexpr int kCount = 256;
  float a[kCount], c[kCount], s[kCount];
  for (int i = 0; i < kCount; ++i) {
    const float v = 0.0071f * static_cast<float>(i * i) - 0.37f * static_cast<float>(i);
    a[i] = i % 7 == 3 ? std::nextafter(static_cast<float>(i * 1.5707963267948966), 0.0f) : v;
  }
  a[0] = 0.0f;
  a[1] = -0.0f;
  a[2] = 1.0e-4f;
  a[3] = 0.7499f;
  a[4] = -0.7501f;
  a[5] = 119.9f;
  library_sincos_fma(kCount, a, c, s);
  for (int i = 0; i < kCount; ++i) {
    float rc, rs;
    ::sincosf(a[i], &rs, &rc);
    if (std::bit_cast<std::uint32_t>(rc) != std::bit_cast<std::uint32_t>(c[i]) ||
        std::bit_cast<std::uint32_t>(rs) != std::bit_cast<std::uint32_t>(s[i]))
      return false;
  }
  return true;
}

// Whether the path taken is the four-at-a-time one.
bool library_fast_path() {
  static const bool agrees = library_path_agrees();
  return agrees && plat::vector_path() >= plat::VectorPath::avx2;
}

}  // namespace

bool library_sincos_vectorised() { return library_fast_path(); }

void library_sincos_array(int n, const float* angle, float* cosine, float* sine) {
  if (library_fast_path())
    library_sincos_fma(n, angle, cosine, sine);
  else
    library_sincos_each(n, angle, cosine, sine);
}

namespace {

template <class T>
void library_sincos_multiples_any(int n, float theta, T* cosine, T* sine) {
  if (library_fast_path()) {
    library_sincos_multiples_fma(n, theta, cosine, sine);
  } else {
    for (int i = 0; i < n; ++i) {
      float c = 0.0f, s = 0.0f;
      ::sincosf(static_cast<float>(i + 1) * theta, &s, &c);
      cosine[i] = c;
      sine[i] = s;
    }
  }
}

}  // namespace

void library_sincos_multiples(int n, float theta, float* cosine, float* sine) {
  library_sincos_multiples_any(n, theta, cosine, sine);
}

void library_sincos_multiples(int n, float theta, double* cosine, double* sine) {
  library_sincos_multiples_any(n, theta, cosine, sine);
}
