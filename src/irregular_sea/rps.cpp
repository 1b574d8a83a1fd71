// Inverse real FFT of the system (decimation in time on half-complex
// vectors) and the random-phase sums of the grid simulation.
#include "irregular_sea/rps.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <string>

#include "frame/page.h"
#include "frame/run.h"
#include "platform/record_io.h"

// Turns half-complex spectra into real series with a radix-2 inverse transform that alternates
// between two data regions. One global block holds the input, output, cosine table and scalars, so
// a call overwrites the results of the one before. The random-phase sum fills the input from
// densities and phases and then runs the transform, which checks the exponent, rebuilds the table,
// makes the passes and scales the result.
constinit RpsTransformBlock gRpsTransformBlock;

namespace {

// Reciprocal square root refined by one Newton step.
float reciprocal_root(int n) {
  // With x0 near 1/sqrt(n), x0 (1.5 - 0.5 n x0 x0) leaves an error of second order in that of x0.
  const float x0 = 1.0f / std::sqrt(static_cast<float>(n));
  return x0 * (1.5f - 0.5f * static_cast<float>(n) * x0 * x0);
}

void stop_with(const char* format, int M) {
  Text<80> line;
  rio::writei(line, format, M);
  const std::string text(rtrim(line.view()));
  std::fprintf(stdout, "%s\n", text.c_str());
  std::fflush(stdout);
  PRGEXT(kExitRunFailed);
}

// Scalars of a transform of 2**M points.
void set_scalars(int M) {
  RpsTransformBlock& b = gRpsTransformBlock;
  b.M = M;
  // The exponent must have been checked first, since it is the shift count here.
  b.N = 1 << M;
  b.NH = b.N / 2;
  b.NQ = b.N / 4;
  b.scale = reciprocal_root(b.N);
  b.step = 3.1415927f / static_cast<float>(b.NH);
  b.sqrt2 = 1.4142135f;
}

void fill_table(float* table) {
  const RpsTransformBlock& b = gRpsTransformBlock;
  // For N = 16 this stores cos(pi/8), cos(pi/4) and cos(3 pi/8). Sines need no table of their own,
  // because sin(i step) equals cos((N/4 - i) step).
  for (int i = 1; i <= b.NQ - 1; ++i) table[i - 1] = std::cos(static_cast<float>(i) * b.step);
}

}  // namespace

void rps_check_exponent(int M, int largest) {
  if (M < 2) stop_with("('1* ERROR IN RPS ... M =',I5,', SHOULD BE .GE. 2 *')", M);
  if (M > largest) stop_with("('1* ERROR IN RPS ... M =',I5,', TOO LARGE FOR THE WORK ARRAYS *')", M);
}

float* rps_passes(int M, const float* table, float* regionA, float* regionB) {
  const int N = 1 << M;
  const int NQ = N / 4;
  float* src = regionA;
  float* dst = regionB;
  // The vector length n halves while the number of vectors L doubles, so n L stays N through the M
  // passes.
  for (int n = N; n >= 2; n /= 2) {
    const int L = N / n, h = n / 2, L2 = 2 * L;
    for (int t = 0; t < L; ++t) {
      // Element q (1-based) of input vector t, and of output vector u.
      auto in = [&](int q) { return src[(q - 1) * L + t]; };
      auto out = [&](int q, int u) -> float& { return dst[(q - 1) * L2 + u]; };
      const float a0 = in(1), ah = in(h + 1);
      out(1, t) = a0 + ah;
      out(1, t + L) = a0 - ah;
      for (int k = 1; k <= n / 4 - 1; ++k) {
        // k L is at most N/4 - L, so both the cosine index and the mirrored sine index stay inside
        // the N/4 - 1 entries.
        const float c = table[k * L - 1];
        const float s = table[NQ - k * L - 1];
        const float ak = in(k + 1), ahk = in(h - k + 1);
        const float bk = in(h + 1 + k), bhk = in(h + 1 + (h - k));
        out(k + 1, t) = ak + ahk;
        out(h / 2 + 1 + k, t) = bk - bhk;
        const float u = ak - ahk, v = bk + bhk;
        const float cu = c * u, sv = s * v, cv = c * v, su = s * u;
        out(k + 1, t + L) = cu + sv;
        out(h / 2 + 1 + k, t + L) = cv - su;
      }
      // At k = n/4 the partner h - k is the element itself, so sum and difference collapse to a
      // doubling. The loop above stops one short of it.
      if (n >= 4) {
        out(n / 4 + 1, t) = 2.0f * in(n / 4 + 1);
        out(n / 4 + 1, t + L) = 2.0f * in(h + 1 + n / 4);
      }
    }
    // Each pass reads one region and fills the other. After the last swap src is the result:
    // regionA for even M, regionB for odd M.
    float* swap = src;
    src = dst;
    dst = swap;
  }
  return src;
}

void RPSTAB() {
  RpsTransformBlock& b = gRpsTransformBlock;
  rps_check_exponent(b.M, 13);
  set_scalars(b.M);
  fill_table(b.RPSW.data());
}

void RPS(int M, int INCX, int INCY) {
  RpsTransformBlock& b = gRpsTransformBlock;
  b.M = M;
  rps_check_exponent(M, 13);
  const int N = 1 << M;
  // The last input element is at (N-1) INCX and the last output element at N INCY. M = 13
  // therefore allows stride 1 only, while M = 12 also allows 2.
  if (INCX < 1 || INCY < 1 || static_cast<long long>(N - 1) * INCX + 1 > kRpsMaxPoints ||
      static_cast<long long>(N) * INCY + 1 > kRpsMaxPoints + 1) {
    stop_with("('1* ERROR IN RPS ... M =',I5,', STRIDES TOO LARGE FOR THE WORK ARRAYS *')", M);
  }
  RPSTAB();
  // The data regions start right behind the N/4 - 1 table values. NQ is set by RPSTAB, which has
  // to run first.
  float* regionA = b.RPSW.data() + (b.NQ - 1);
  float* regionB = regionA + N;
  for (int i = 0; i < N; ++i) regionA[i] = b.RPSX.data()[i * INCX];
  const float* y = rps_passes(M, b.RPSW.data(), regionA, regionB);
  float* out = b.RPSY.data();
  for (int j = 0; j < N; ++j) out[j * INCY] = y[j] * b.scale;
  out[N * INCY] = out[0];
}

void RPSSUM(int M, int MPOINT, float DELOM, int NORAN) {
  RpsTransformBlock& b = gRpsTransformBlock;
  const int n = std::min(NORAN, kRpsMaxPoints / 2 + 1);
  if (n >= 1) {
    b.phase(1) = 0.0f;
    b.phase(n) = 0.0f;
  }
  const float points = static_cast<float>(MPOINT);
  for (int i = 1; i <= n; ++i) {
    // With MPOINT = N the transform's 2/sqrt(N) turns A into the component amplitude sqrt(2 S
    // DELOM). Density 2, DELOM 0.25 and N = 16 give A = 2 and an amplitude of 1.
    const float A = std::sqrt(b.density(i) * points * 0.5f * DELOM);
    b.RPSX(i) = A * std::cos(b.phase(i));
    // For i = 1 this puts a zero sine into RPSX(n), which the cosine of i = n later replaces; the
    // upward order matters. With MPOINT = N, the sine of i = n would fall at N + 1 and is skipped.
    if (n + i - 1 <= MPOINT && n + i - 1 <= kRpsMaxPoints) b.RPSX(n + i - 1) = A * std::sin(b.phase(i));
  }
  RPS(M, 1, 1);
}

void RPSALC() {
  RpsTransformBlock& b = gRpsTransformBlock;
  // The storage here is allocated, so the limit is 30, the largest exponent for which 2**M fits a
  // 32-bit int.
  rps_check_exponent(b.M, 30);
  set_scalars(b.M);
  b.RPSTABLE.reset(new (std::nothrow) float[static_cast<std::size_t>(5) * static_cast<std::size_t>(b.N)]);
  if (!b.RPSTABLE) {
    ListingWrite(1, "(5X,' Array allocation error, stat=',I8)", 41);
    return;
  }
  fill_table(b.RPSTABLE.get());
}
