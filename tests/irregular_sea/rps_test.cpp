// The system's own inverse real FFT against its defining sum and against
// FFTW3's single-precision complex-to-real transform, and the random-phase
// sums built on it.
#include <gtest/gtest.h>
#include <fftw3.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "irregular_sea/rps.h"
#include "sea_fixture.h"

namespace {

using seatest::kPi;

// The transform takes its input from RPSX and leaves its result in RPSY, both counted from 1 in
// one global block, so values stay there from one test to the next.
RpsTransformBlock& B() { return gRpsTransformBlock; }

// Run before each fresh set of coefficients, because one left over in RPSX would add its own
// harmonic to the next result.
void clear_io() {
  B().RPSX.fill(0.0f);
  B().RPSY.fill(0.0f);
}

TEST(Rps, SmallTransformsOfSingleHarmonics) {
  clear_io();
  // With N = 4 the mean term gives 1/sqrt(4) = 0.5 at every point; the fifth value repeats the
  // first.
  B().RPSX(1) = 1.0f;  // a_0 = 1, N = 4
  RPS(2, 1, 1);
  for (int j = 1; j <= 5; ++j) EXPECT_FLOAT_EQ(B().RPSY(j), 0.5f) << j;

  clear_io();
  B().RPSX(2) = 1.0f;  // a_1 = 1, N = 8
  RPS(3, 1, 1);
  // An inner harmonic counts twice, so its amplitude is 2/sqrt(8) = sqrt(0.5) = r; the table holds
  // cos(pi j/4).
  const double r = std::sqrt(0.5);
  const double expected[9] = {1, r, 0, -r, -1, -r, 0, r, 1};
  for (int j = 0; j < 9; ++j) EXPECT_NEAR(B().RPSY(j + 1), r * expected[j], 1e-7) << j;

  clear_io();
  // Sine coefficient b_k sits at N/2 + 1 + k, here 4 + 1 + 3 = 8, behind the cosine terms a_0 to
  // a_N/2.
  B().RPSX(8) = 1.0f;  // b_3 = 1, N = 8: (2/sqrt 8) sin(3 pi j/4)
  RPS(3, 1, 1);
  EXPECT_NEAR(B().RPSY(2), 0.5, 1e-7);
  EXPECT_NEAR(B().RPSY(3), -r, 1e-7);
  EXPECT_NEAR(B().RPSY(4), 0.5, 1e-7);

  clear_io();
  B().RPSX(17) = 1.0f;  // a_N/2 = 1, N = 32: (-1)^j/sqrt(32)
  RPS(5, 1, 1);
  for (int j = 0; j <= 32; ++j) EXPECT_NEAR(B().RPSY(j + 1), (j % 2 ? -1 : 1) / std::sqrt(32.0), 1e-7) << j;
}

// y_j of the defining sum, in double precision.
std::vector<double> direct(const std::vector<float>& x, int N) {
  std::vector<double> y(N);
  for (int j = 0; j < N; ++j) {
    // The mean and the N/2 term enter once, the inner harmonics twice.
    double s = x[0] + x[N / 2] * (j % 2 ? -1.0 : 1.0);
    for (int k = 1; k < N / 2; ++k) {
      // Taking j k modulo N keeps the angle within one turn, so large products cost no precision
      // in the cosine.
      const double t = 2 * kPi * static_cast<double>((static_cast<long long>(j) * k) % N) / N;
      s += 2 * (x[k] * std::cos(t) + x[N / 2 + k] * std::sin(t));
    }
    y[j] = s / std::sqrt(static_cast<double>(N));
  }
  return y;
}

TEST(Rps, AgreesWithDefiningSumAndFftw) {
  std::mt19937 gen(17);
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  for (int M = 2; M <= 13; ++M) {
    const int N = 1 << M;
    std::vector<float> x(N);
    for (float& v : x) v = u(gen);
    clear_io();
    for (int i = 0; i < N; ++i) B().RPSX(i + 1) = x[i];
    RPS(M, 1, 1);

    // FFTW3: X_k = a_k - i b_k, unnormalised, scaled here by 1/sqrt(N).
    fftwf_complex* X = fftwf_alloc_complex(N / 2 + 1);
    float* y = fftwf_alloc_real(N);
    fftwf_plan plan = fftwf_plan_dft_c2r_1d(N, X, y, FFTW_ESTIMATE);
    X[0][0] = x[0], X[0][1] = 0;
    X[N / 2][0] = x[N / 2], X[N / 2][1] = 0;
    // The complex-to-real transform uses exp(+i t), so the negated b_k makes each pair 2 (a cos t
    // + b sin t), as in the defining sum.
    for (int k = 1; k < N / 2; ++k) X[k][0] = x[k], X[k][1] = -x[N / 2 + k];
    fftwf_execute(plan);

    // The direct sum costs N squared steps, so the sizes for M = 12 and 13 are compared with FFTW3
    // alone.
    const std::vector<double> d = M <= 11 ? direct(x, N) : std::vector<double>();
    double rms = 0;
    // Dividing by N here gives the mean square; the second division below applies the 1/sqrt(N)
    // scaling, so the tolerance follows the size of RPSY.
    for (int j = 0; j < N; ++j) rms += static_cast<double>(y[j]) * y[j] / N;
    rms = std::sqrt(rms / N);
    // Single-precision rounding of a transform of log2 N passes.
    const double tol = 4 * M * 6e-8 * std::max(rms, 1e-3);
    double worstFftw = 0, worstDirect = 0;
    for (int j = 0; j < N; ++j) {
      worstFftw = std::max(worstFftw, std::fabs(B().RPSY(j + 1) - y[j] / std::sqrt(static_cast<double>(N))));
      if (!d.empty()) worstDirect = std::max(worstDirect, std::fabs(B().RPSY(j + 1) - d[j]));
    }
    EXPECT_LT(worstFftw, tol) << "N=" << N;
    EXPECT_LT(worstDirect, tol) << "N=" << N;
    EXPECT_EQ(B().RPSY(N + 1), B().RPSY(1));
    fftwf_destroy_plan(plan);
    fftwf_free(X);
    fftwf_free(y);
  }
}

TEST(Rps, StridesTouchOnlyTheirElements) {
  const int M = 4, N = 16, incx = 3, incy = 2;
  std::vector<float> x(N);
  for (int i = 0; i < N; ++i) x[i] = 0.1f * static_cast<float>(i + 1) * ((i % 3) ? 1.0f : -1.0f);
  clear_io();
  // The gaps between input elements hold -99, so a read at a wrong stride would spoil the sums
  // visibly.
  for (int i = 1; i <= (N - 1) * incx + 1; ++i) B().RPSX(i) = -99.0f;
  for (int i = 0; i < N; ++i) B().RPSX(1 + i * incx) = x[i];
  B().RPSY.fill(-7.0f);
  RPS(M, incx, incy);
  const std::vector<double> d = direct(x, N);
  // Results belong at 1, 3, ..., 33, which is N + 1 = 17 values; the gaps and the four elements
  // behind must keep their -7.
  for (int i = 1; i <= N * incy + 1 + 4; ++i) {
    if ((i - 1) % incy == 0 && (i - 1) / incy <= N) {
      const int j = (i - 1) / incy;
      EXPECT_NEAR(B().RPSY(i), d[j % N], 2e-6) << i;
    } else {
      EXPECT_EQ(B().RPSY(i), -7.0f) << i;
    }
  }
}

TEST(Rps, RandomPhaseSumOfOneComponent) {
  const int M = 6, N = 64, noran = N / 2 + 1;
  const float delom = 0.05f;
  for (int k : {2, 7, 32}) {
    for (float phase : {0.0f, 1.5707963f}) {
      B().density.fill(0.0f);
      // Nonzero phases everywhere show that RPSSUM itself clears those of the first and last
      // component.
      B().phase.fill(0.3f);
      B().density(k) = 2.5f;
      B().phase(k) = phase;
      RPSSUM(M, N, delom, noran);
      EXPECT_EQ(B().phase(1), 0.0f);
      EXPECT_EQ(B().phase(noran), 0.0f);
      // Component k is harmonic k - 1 with amplitude sqrt(2 S DELOM), here sqrt(2 x 2.5 x 0.05) =
      // 0.5.
      const double a = std::sqrt(2 * 2.5 * delom);
      for (int j = 0; j <= N; ++j) {
        const double t = 2 * kPi * j * (k - 1) / N;
        EXPECT_NEAR(B().RPSY(j + 1), a * std::cos(t - phase), 2e-6) << k << " " << j;
      }
    }
  }
  // The first and the last component: amplitude sqrt(0.5 S DELOM), phase 0.
  B().density.fill(0.0f);
  B().phase.fill(0.7f);
  // The end components are the mean and the alternating harmonic N/2, with amplitudes of about
  // 0.224 and 0.447.
  B().density(1) = 2.0f;
  B().density(noran) = 8.0f;
  RPSSUM(M, N, delom, noran);
  for (int j = 0; j <= N; ++j)
    EXPECT_NEAR(B().RPSY(j + 1), std::sqrt(0.5 * 2 * delom) + std::sqrt(0.5 * 8 * delom) * (j % 2 ? -1 : 1), 2e-6);
}

TEST(Rps, TableInAnAllocatedArray) {
  // RPSALC takes the exponent from the block: M = 5 gives N = 32, NQ = N/4 = 8 and the NQ - 1 = 7
  // cosines checked below.
  B().M = 5;
  RPSALC();
  ASSERT_TRUE(B().RPSTABLE);
  EXPECT_EQ(B().N, 32);
  EXPECT_EQ(B().NQ, 8);
  for (int i = 1; i <= 7; ++i) EXPECT_NEAR(B().RPSTABLE[i - 1], std::cos(i * kPi / 16), 1e-7);
  // The block outlives the test, so the table is released here.
  B().RPSTABLE.reset();
}

TEST(RpsDeathTest, ExponentBelowTwoStopsTheRun) {
  haldutest::TempDir dir;
  const std::string out = dir.file("stdout");
  // The statement runs in a child process, so the redirected stdout and the exit do not touch the
  // test program; code 9 sets a failed redirection apart from the expected 2.
  EXPECT_EXIT(
      {
        if (!std::freopen(out.c_str(), "w", stdout)) std::_Exit(9);
        RPS(1, 1, 1);
      },
      ::testing::ExitedWithCode(2), "");
  EXPECT_EQ(haldutest::readFile(out), "1* ERROR IN RPS ... M =    1, SHOULD BE .GE. 2 *\n");
  // Reopening with "w" empties the file, so only the second message is compared; M = 0 is set in
  // the child alone.
  EXPECT_EXIT(
      {
        if (!std::freopen(out.c_str(), "w", stdout)) std::_Exit(9);
        B().M = 0;
        RPSALC();
      },
      ::testing::ExitedWithCode(2), "");
  EXPECT_EQ(haldutest::readFile(out), "1* ERROR IN RPS ... M =    0, SHOULD BE .GE. 2 *\n");
}

}  // namespace
