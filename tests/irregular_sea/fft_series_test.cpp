// Series of wave components by the library's planned transform and by the
// own transform: single components against their cosines, the two paths
// against each other, and the round trip of a surface record.
#include <gtest/gtest.h>
#include <fftw3.h>

#include <cmath>
#include <complex>
#include <random>
#include <string>
#include <vector>

#include "irregular_sea/fft_series.h"
#include "irregular_sea/rps.h"
#include "irregular_sea/sea_services.h"
#include "platform/aligned.h"
#include "sea_fixture.h"
#include "spectra/sea_input.h"
#include "support/vector_paths.h"

namespace {

using seatest::kPi;

class FftSeries : public seatest::SeaTest {
 protected:
  void SetUp() override {
    SeaTest::SetUp();
    reset_sea_input();
    gSeaInputModule.IFLAGS = FFTW_ESTIMATE;
  }
  void TearDown() override {
    reset_sea_input();
    reset_block(gFftSeriesArrays);
    SeaTest::TearDown();
  }
  // The caller's arrays of N + 1 values and, for the library path, the plan.
  void prepare(int n, bool ownFft) {
    gFftSeriesArrays.FFTHC.assign(static_cast<size_t>(n) + 1, 0.0f);
    gFftSeriesArrays.FFTOUT.assign(static_cast<size_t>(n) + 1, 0.0f);
    gSeaInputModule.IOWNFT = ownFft ? 1 : 0;
    if (!ownFft) SEIPLN(n);
  }
  std::vector<float> series(int m, float domega, std::vector<float> values, std::vector<float>& phi) {
    const int n = 1 << m;
    int status = -9;
    FFTSER(m, n, domega, n / 2 + 1, values.data(), phi.data(), status);
    EXPECT_EQ(status, 0);
    return gFftSeriesArrays.FFTOUT;
  }
};

TEST_F(FftSeries, SingleSpectralComponentOnBothPaths) {
  const int m = 6, n = 64, nf = 33;
  const float domega = 0.05f;
  for (bool own : {false, true}) {
    prepare(n, own);
    for (int k : {2, 9, 32}) {
      for (float phase : {0.0f, 1.5707963f}) {
        std::vector<float> S(nf, 0.0f), phi(nf, 0.4f);
        S[k - 1] = 3.0f;
        phi[k - 1] = phase;
        const std::vector<float> y = series(m, domega, S, phi);
        EXPECT_EQ(phi[0], 0.0f);
        EXPECT_EQ(phi[nf - 1], 0.0f);
        const double a = std::sqrt(2 * 3.0 * domega);
        for (int j = 0; j <= n; ++j) {
          EXPECT_NEAR(y[j], a * std::cos((k - 1) * 2 * kPi * j / n - phase), 3e-6) << own << " " << k << " " << j;
        }
        EXPECT_EQ(y[n], y[0]);
      }
    }
  }
}

TEST_F(FftSeries, SeaInputWithOnlyTheFirstAmplitude) {
  const int m = 4, n = 16, nf = 9;
  gSeaInputModule.LSEAIN = true;
  for (bool own : {false, true}) {
    prepare(n, own);
    std::vector<float> A(nf, 0.0f), phi(nf, 1.0f);
    A[0] = 0.75f;
    const std::vector<float> y = series(m, 0.1f, A, phi);
    for (int j = 0; j <= n; ++j) EXPECT_NEAR(y[j], 1.5f, 1e-6) << own << " " << j;
  }
}

TEST_F(FftSeries, LibraryAndOwnTransformAgree) {
  std::mt19937 gen(3);
  std::uniform_real_distribution<float> u(0.0f, 1.0f);
  for (int m = 3; m <= 18; ++m) {
    const int n = 1 << m, nf = n / 2 + 1;
    for (bool seaInput : {false, true}) {
      gSeaInputModule.LSEAIN = seaInput;
      std::vector<float> values(nf), phases(nf);
      for (int k = 0; k < nf; ++k) values[k] = u(gen), phases[k] = 6.2831855f * u(gen);
      std::vector<float> phi = phases;
      prepare(n, false);
      const std::vector<float> lib = series(m, 0.01f, values, phi);
      phi = phases;
      prepare(n, true);
      const std::vector<float> own = series(m, 0.01f, values, phi);
      double rms = 0, worst = 0;
      for (int j = 0; j < n; ++j) rms += static_cast<double>(lib[j]) * lib[j] / n;
      rms = std::sqrt(rms);
      for (int j = 0; j <= n; ++j) worst = std::max(worst, std::fabs(static_cast<double>(lib[j]) - own[j]));
      // Single-precision rounding of two transforms of m passes each.
      EXPECT_LT(worst, 8 * m * 6e-8 * rms) << "m=" << m << " sea input " << seaInput;
    }
    reset_sea_input();
    gSeaInputModule.IFLAGS = FFTW_ESTIMATE;
  }
}

// The series straight into the caller's array is FFTSER's series of the
// phases less the quarter turns, to the last bit, whether the array has the
// plan's alignment (the library writes into it) or not (a copy); refused
// without a plan of the length.
TEST_F(FftSeries, SeriesIntoTheCallersArrayIsFftserOfTheShiftedPhases) {
  const int m = 7, n = 128, nf = 65;
  const float domega = 0.03f;
  std::mt19937 gen(5);
  std::uniform_real_distribution<float> u(0.0f, 1.0f);
  std::vector<float> values(nf), psi(nf), cosine(nf), sine(nf);
  for (int k = 0; k < nf; ++k) {
    values[k] = u(gen);
    psi[k] = 6.2831855f * u(gen) - 3.1415927f;
    cosine[k] = std::cos(psi[k]);
    sine[k] = std::sin(psi[k]);
  }
  prepare(n, false);
  plat::AlignedVector<float> out(n + 2, -1.0f);
  for (bool seaInput : {false, true}) {
    gSeaInputModule.LSEAIN = seaInput;
    for (int quarters : {0, 1, 2}) {
      std::vector<float> phi(nf);
      for (int k = 0; k < nf; ++k) phi[k] = psi[k] - quarters * 1.5707964f;
      std::vector<float> c(nf), s(nf);  // cosines and sines of phi, exchanged and negated from psi's
      for (int k = 0; k < nf; ++k) {
        c[k] = quarters == 0 ? cosine[k] : quarters == 1 ? sine[k] : -cosine[k];
        s[k] = quarters == 0 ? sine[k] : quarters == 1 ? -cosine[k] : -sine[k];
      }
      int status = -9;
      fft_series_of(m, n, domega, nf, values.data(), c.data(), s.data(), status);
      ASSERT_EQ(status, 0);
      const std::vector<float> expected(gFftSeriesArrays.FFTOUT.begin(), gFftSeriesArrays.FFTOUT.begin() + n + 1);
      for (float* into : {out.data(), out.data() + 1}) {
        SCOPED_TRACE(testing::Message() << "sea input " << seaInput << " quarters " << quarters << " aligned "
                                        << (into == out.data()));
        status = -9;
        fft_series_into(n, domega, nf, values.data(), cosine.data(), sine.data(), quarters, into, status);
        ASSERT_EQ(status, 0);
        for (int j = 0; j <= n; ++j) ASSERT_EQ(into[j], expected[static_cast<std::size_t>(j)]) << j;
      }
    }
  }
  int status = 0;
  fft_series_into(2 * n, domega, n + 1, values.data(), cosine.data(), sine.data(), 0, out.data(), status);
  EXPECT_EQ(status, -1);
}

// Every vector path gives the series of the plain one, bit for bit: the
// components packed for the library's transform in blocks of eight (AVX2)
// and the rest one by one, for lengths that leave every remainder of eight,
// generated seas and sea input, each phase shift, with zeros, tiny and large
// values among the components; and FFTSER through the own transform, whose
// cosines and sines come from the array routine (AVX2 or AVX-512).
class FftSeriesPaths : public FftSeries, public ::testing::WithParamInterface<plat::VectorPath> {};

TEST_P(FftSeriesPaths, SameBitsAsThePlainPath) {
  HALDU_SKIP_UNLESS_PROCESSOR_RUNS(GetParam());
  std::mt19937 gen(11);
  std::uniform_real_distribution<float> u(0.0f, 1.0f);
  const float domega = 0.03f;
  std::vector<int> lengths;
  for (int n = 4; n <= 40; n += 2) lengths.push_back(n);
  lengths.insert(lengths.end(), {250, 1024});
  for (int n : lengths) {
    const int nf = n / 2 + 1;
    std::vector<float> values(nf), psi(nf), cosine(nf), sine(nf);
    for (int k = 0; k < nf; ++k) {
      values[k] = k % 7 == 3 ? 0.0f : k % 11 == 5 ? 1e-30f : k % 13 == 6 ? 3e4f : u(gen);
      psi[k] = 6.2831855f * u(gen) - 3.1415927f;
      cosine[k] = std::cos(psi[k]);
      sine[k] = std::sin(psi[k]);
    }
    prepare(n, false);
    for (bool seaInput : {false, true}) {
      gSeaInputModule.LSEAIN = seaInput;
      for (int quarters : {0, 1, 2}) {
        SCOPED_TRACE(testing::Message() << "n " << n << " sea input " << seaInput << " quarters " << quarters);
        auto series = [&](plat::VectorPath path) {
          const plat::ScopedVectorPath scope(path);
          plat::AlignedVector<float> out(static_cast<std::size_t>(n) + 1);
          int status = -9;
          fft_series_into(n, domega, nf, values.data(), cosine.data(), sine.data(), quarters, out.data(), status);
          EXPECT_EQ(status, 0);
          return std::vector<float>(out.begin(), out.end());
        };
        ASSERT_TRUE(haldutest::SameBits(series(plat::VectorPath::plain), series(GetParam())));
      }
    }
  }
  // The own transform of FFTSER, whose phases take the array routine's
  // cosines and sines.
  for (int m : {3, 6, 10}) {
    const int n = 1 << m, nf = n / 2 + 1;
    std::vector<float> values(nf), phases(nf);
    for (int k = 0; k < nf; ++k) values[k] = u(gen), phases[k] = 60.0f * u(gen) - 30.0f;
    prepare(n, true);
    auto series_of = [&](plat::VectorPath path) {
      const plat::ScopedVectorPath scope(path);
      std::vector<float> phi = phases;
      return series(m, domega, values, phi);
    };
    EXPECT_TRUE(haldutest::SameBits(series_of(plat::VectorPath::plain), series_of(GetParam()))) << "m " << m;
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, FftSeriesPaths, haldutest::wide_paths(), haldutest::PathName());

TEST_F(FftSeries, PackedHalfComplexAndItsConjugates) {
  const float hc[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  std::complex<float> c[8];
  SEIPAK(8, hc, 0, c);
  EXPECT_EQ(c[0], std::complex<float>(1, 0));
  EXPECT_EQ(c[4], std::complex<float>(5, 0));
  EXPECT_EQ(c[1], std::complex<float>(2, -6));
  EXPECT_EQ(c[3], std::complex<float>(4, -8));
  EXPECT_EQ(c[5], std::conj(c[3]));
  EXPECT_EQ(c[6], std::conj(c[2]));
  EXPECT_EQ(c[7], std::conj(c[1]));
  std::complex<float> h[8] = {};
  SEIPAK(8, hc, 1, h);
  EXPECT_EQ(h[5], std::complex<float>());  // half: only m + 1 values
}

TEST_F(FftSeries, PlanMadeOnceAndRefusedLengths) {
  SEIPLN(32);
  void* plan = gSeaInputModule.IPLAN.get();
  ASSERT_NE(plan, nullptr);
  SEIPLN(32);
  EXPECT_EQ(gSeaInputModule.IPLAN.get(), plan);
  // A series of another length than the plan's, or on arrays too short, is refused.
  gFftSeriesArrays.FFTHC.assign(65, 0.0f);
  gFftSeriesArrays.FFTOUT.assign(65, 0.0f);
  std::vector<float> v(33, 1.0f), phi(33, 0.0f);
  int status = 0;
  FFTSER(6, 64, 0.1f, 33, v.data(), phi.data(), status);
  EXPECT_EQ(status, -1);
  gFftSeriesArrays.FFTOUT.assign(10, 0.0f);
  gSeaInputModule.IOWNFT = 1;
  FFTSER(6, 64, 0.1f, 33, v.data(), phi.data(), status);
  EXPECT_EQ(status, -1);
  // The own transform with a stride that leaves its arrays.
  gFftSeriesArrays.FFTOUT.assign(65, 0.0f);
  RPSARR(6, 2, 1, status);
  EXPECT_EQ(status, -1);
  EXPECT_FALSE(gRpsTransformBlock.RPSTABLE);
}

TEST_F(FftSeries, SurfaceRecordComesBackAtItsSamplingTimes) {
  // A record of 1024 samples of zero mean and no content at the Nyquist
  // frequency, analysed and summed again with its own step.
  const int L = 1024;
  const float dt = 0.5f;
  std::vector<float> eta(L);
  std::mt19937 gen(11);
  std::uniform_real_distribution<float> u(0.0f, 6.2831855f);
  for (int i = 0; i < L; ++i) eta[i] = 0.0f;
  for (int k = 1; k < L / 2; k += 3) {
    const float a = 1.0f / (1.0f + 0.02f * k), p = u(gen);
    for (int i = 0; i < L; ++i) eta[i] += a * std::cos(6.2831855f * k * i / L - p);
  }
  for (bool mean : {false, true}) {
    std::string text;
    char line[64];
    for (int i = 0; i < L; ++i) {
      std::snprintf(line, sizeof line, "%.4f %.9g\n", dt * i, eta[i] + (mean ? -1.25f : 0.0f));
      text += line;
    }
    haldutest::writeFile(dir_.path() / "sea.dat", text);
    reset_sea_input();
    gSeaInputModule.IFLAGS = FFTW_ESTIMATE;
    SeaInputModule& s = gSeaInputModule;
    s.fileName = "sea.dat";
    s.seainValues[0] = 1;
    s.LSEAIN = true;
    int status = -9;
    SEIOPN(status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(s.NUM_SIM, L);
    ASSERT_NEAR(s.DELTAT, dt, 1e-6);
    const int m = s.MPOW, nf = L / 2 + 1;
    for (bool own : {false, true}) {
      gFftSeriesArrays.FFTHC.assign(L + 1, 0.0f);
      gFftSeriesArrays.FFTOUT.assign(L + 1, 0.0f);
      s.IOWNFT = own ? 1 : 0;
      std::vector<float> A(s.AMPGRD.begin(), s.AMPGRD.begin() + nf), phi(s.PHAGRD.begin(), s.PHAGRD.begin() + nf);
      int st = -9;
      FFTSER(m, L, s.DOMEGA, nf, A.data(), phi.data(), st);
      ASSERT_EQ(st, 0);
      double worst = 0;
      for (int i = 0; i < L; ++i) {
        const double expected = eta[i] + (mean ? -1.25 : 0.0);
        worst = std::max(worst, std::fabs(gFftSeriesArrays.FFTOUT[i] - expected));
      }
      // The record comes back, its mean with it.
      EXPECT_LT(worst, 2e-4) << "own " << own << " mean " << mean;
    }
  }
}

}  // namespace
