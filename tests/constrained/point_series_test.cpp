// Series of a point by inverse FFT against the sums of the wave components
// computed here, with the depth factors of linear theory, Wheeler
// stretching and MacCamy-Fuchs scaling.
#include <gtest/gtest.h>
#include <fftw3.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "constrained/constrained_services.h"
#include "constrained_fixture.h"
#include "irregular_sea/fft_series.h"
#include "irregular_sea/linear_superposition.h"
#include "irregular_sea/sea_services.h"
#include "platform/block.h"
#include "spectra/sea_input.h"
#include "support/vector_paths.h"
#include "waves/linear_dispersion.h"
#include "waves/wave_services.h"

namespace {

using cwtest::kPi;

// A hand-made sea of N = 64 steps of 1 s (cut-off period 2 s): component
// values of a smooth peaked shape, phases from a fixed rule, wave numbers
// of linear dispersion at the depth.
class PointSeries : public cwtest::ConstrainedTest {
 protected:
  static constexpr int kM = 6, kN = 64, kNF = kN / 2 + 1;
  static constexpr float kTcut = 2.0f;

  void SetUp() override {
    ConstrainedTest::SetUp();
    savedDepth_ = DEPTH;
    reset_sea_input();
    reset_block(gLinearSuperpositionComponents);
    gSeaInputModule.IFLAGS = FFTW_ESTIMATE;
    SEIPLN(kN);
  }
  void TearDown() override {
    reset_sea_input();
    reset_block(gLinearSuperpositionComponents);
    DEPTH = savedDepth_;
    ConstrainedTest::TearDown();
  }
  float dw() const { return (2.0f * static_cast<float>(kPi) / kTcut) / (kN / 2); }
  void sea(int directions, bool seaInput, float depth) {
    DEPTH = depth;
    LinearSuperpositionComponents& c = gLinearSuperpositionComponents;
    c.NORAN = kNF;
    c.NELDIR = directions;
    c.COMPOM.resize(kNF);
    c.COMPWK.resize(kNF);
    c.COMPSD.resize(static_cast<std::size_t>(kNF) * directions);
    c.COMPPH.resize(static_cast<std::size_t>(kNF) * directions);
    for (int j = 1; j <= kNF; ++j) {
      c.om(j) = static_cast<float>(j - 1) * dw();
      int count = 0;
      WK503(c.om(j), c.wk(j), 9.81f, depth, 1.0e-6f, count);
      for (int d = 1; d <= directions; ++d) {
        const float w = c.om(j) - 1.0f;
        c.sd(j, d) = (seaInput ? 0.2f : 1.5f) * std::exp(-4.0f * w * w) / static_cast<float>(d) + 0.01f;
        c.ph(j, d) = std::fmod(1.3f * j * j + 0.7f * d, 6.2831855f);
      }
    }
    gSeaInputModule.LSEAIN = seaInput;
    gSeaInputModule.NCOMP = kNF;
    gSeaInputModule.NCRED = kNF;
    gSeaInputModule.NLSTEP = kN + 1;
  }
  std::vector<float> run(float x, float y, float z, int directions, int* status = nullptr) {
    const float angles[5] = {-kPi / 2, -kPi / 4, 0.0f, kPi / 4, kPi / 2};
    const float one[1] = {0.0f};
    std::vector<float> s(7 * (kN + 1), 7.0f);
    int ierr = 99;
    ConstrainedWaveKinematics(x, y, z, directions, directions == 1 ? one : angles, kNF, kM, kN, dw(), s.data(),
                              ierr);
    if (status) *status = ierr;
    else EXPECT_EQ(ierr, 0);
    return s;
  }
  // Column c (1..7) at time n dt summed here from the components:
  // sum T_j a_jd cos(w_j t - k_j x_d - phi_jd + shift), the first and last
  // component with phase 0 and the weights of a real inverse FFT.
  static double expected(int c, int n, float x, float y, float z, int directions, int directionCount) {
    const LinearSuperpositionComponents& comp = gLinearSuperpositionComponents;
    const bool seaInput = gSeaInputModule.LSEAIN;
    const int NE = gSeaInputModule.NCOMP, NK = gSeaInputModule.NCRED;
    const double d = DEPTH, dwv = (2.0 * kPi / kTcut) / (kN / 2), t = n * 2.0 * kPi / (kN * dwv);
    double sum = 0.0;
    for (int dir = 1; dir <= directionCount; ++dir) {
      const double angle = directions == 1 ? 0.0 : -kPi / 2 + (dir - 1) * kPi / 4;
      const double cd = std::cos(angle), sd = std::sin(angle), xd = cd * x + sd * y;
      for (int j = 1; j <= kNF; ++j) {
        if (j > (c == 1 ? NE : NK)) continue;
        const double w = comp.COMPOM[j - 1], k = comp.COMPWK[j - 1];
        const double V = comp.COMPSD[static_cast<std::size_t>(j - 1 + (dir - 1) * kNF)];
        const bool edge = j == 1 || j == kNF;
        double a = seaInput ? (j == kNF ? V : 2.0 * V) : (edge ? std::sqrt(V * dwv / 2) : std::sqrt(2 * V * dwv));
        const double zl = std::min(static_cast<double>(z), 0.0);
        const double fc = k > 0 ? (k * d > 6.28 ? std::exp(k * zl) : std::cosh(k * (zl + d)) / std::sinh(k * d)) : 0;
        const double fs = k > 0 ? (k * d > 6.28 ? std::exp(k * zl) : std::sinh(k * (zl + d)) / std::sinh(k * d)) : 0;
        const double T[8] = {0, 1, w * fc, w * fc, w * fs, w * w * fc, w * w * fc, w * w * fs};
        const double shift[8] = {0, 0, 0, 0, kPi / 2, kPi / 2, kPi / 2, kPi};
        const double along[8] = {0, 1, cd, sd, 1, cd, sd, 1};
        const double phase = edge ? 0.0 : k * xd + comp.COMPPH[static_cast<std::size_t>(j - 1 + (dir - 1) * kNF)] -
                                              shift[c];
        sum += along[c] * T[c] * a * std::cos(w * t - phase);
      }
    }
    return sum;
  }

 private:
  float savedDepth_ = 0.0f;
};

TEST_F(PointSeries, SeriesAreTheSumsOfTheComponents) {
  struct Case {
    int directions;
    bool seaInput;
    float depth, z;
    int NE, NK, NT;
    bool ownFft = false;  // the system's own transform instead of the library's
  };
  const Case cases[] = {
      {1, false, 30.0f, -4.0f, kNF, kNF, kN + 1},
      {5, false, 30.0f, -4.0f, kNF - 5, kNF - 12, 40},  // cut-offs; several directions up to NT only
      {1, true, 12.0f, -2.0f, kNF, kNF, kN + 1},
      {5, true, 12.0f, 1.5f, kNF, kNF, kN + 1},  // above still water: the still-water factors
      {1, false, 30.0f, -4.0f, kNF, kNF, kN + 1, true},
      {5, true, 12.0f, -2.0f, kNF - 5, kNF - 12, 40, true},
  };
  gConstrainedWaveModule.kinematicsWanted = true;
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.directions << (k.seaInput ? " sea input" : " generated") << " d=" << k.depth
                                    << (k.ownFft ? " own FFT" : ""));
    sea(k.directions, k.seaInput, k.depth);
    gSeaInputModule.IOWNFT = k.ownFft ? 1 : 0;
    gSeaInputModule.NCOMP = k.NE;
    gSeaInputModule.NCRED = k.NK;
    gSeaInputModule.NLSTEP = k.NT;
    const float x = 12.0f, y = -7.0f;
    const std::vector<float> s = run(x, y, k.z, k.directions);
    for (int c = 1; c <= 7; ++c) {
      double scale = 0.0;
      for (int n = 0; n < k.NT; ++n) scale = std::max(scale, std::fabs(expected(c, n, x, y, k.z, k.directions, k.directions)));
      for (int n = 0; n <= kN; ++n) {
        const float v = s[static_cast<std::size_t>((c - 1) * (kN + 1) + n)];
        if (n >= k.NT) {
          // Beyond NT: the first direction's elevation alone, kinematics unwritten.
          if (c == 1) {
            EXPECT_NEAR(v, expected(1, n, x, y, k.z, k.directions, 1), 2e-5 * scale + 1e-6) << n;
          } else {
            EXPECT_EQ(v, 7.0f) << c << " " << n;
          }
          continue;
        }
        EXPECT_NEAR(v, expected(c, n, x, y, k.z, k.directions, k.directions), 2e-5 * scale + 1e-6) << c << " " << n;
        if (k.directions == 1 && (c == 3 || c == 6)) {
          EXPECT_EQ(v, 0.0f);
        }
      }
    }
  }
}

// Deep water: one component moves the particles on circles, so horizontal
// and vertical velocity have the same amplitude a w e^{kz} (Dean and
// Dalrymple, Water Wave Mechanics, ch. 4).
TEST_F(PointSeries, DeepWaterHorizontalAndVerticalAmplitudesAreEqual) {
  sea(1, true, 2000.0f);
  LinearSuperpositionComponents& c = gLinearSuperpositionComponents;
  for (int j = 1; j <= kNF; ++j) c.sd(j, 1) = j == 9 ? 0.5f : 0.0f;  // amplitude 2 V = 1 m
  gConstrainedWaveModule.kinematicsWanted = true;
  const float z = -3.0f;
  const std::vector<float> s = run(0.0f, 0.0f, z, 1);
  const double w = c.om(9), k = w * w / 9.81;
  const double amplitude = w * std::exp(k * z);
  for (int n = 0; n <= kN; ++n) {
    const double u = s[static_cast<std::size_t>(kN + 1 + n)], v = s[static_cast<std::size_t>(3 * (kN + 1) + n)];
    EXPECT_NEAR(std::hypot(u, v), amplitude, 1e-4 * amplitude) << n;
  }
}

TEST_F(PointSeries, WithoutKinematicsOnlyTheElevationIsWritten) {
  sea(5, false, 30.0f);
  const std::vector<float> s = run(3.0f, 4.0f, -1.0f, 5);
  for (std::size_t i = kN + 1; i < s.size(); ++i) ASSERT_EQ(s[i], 7.0f) << i;
  EXPECT_NEAR(s[5], expected(1, 5, 3.0f, 4.0f, -1.0f, 5, 5), 1e-4);
}

// A flat sea (no component in the elevation) puts the three stretched
// levels at z: every row takes the level-3 values, those at z itself.
TEST_F(PointSeries, WheelerStretchingOfAFlatSeaKeepsTheValuesAtThePoint) {
  sea(1, false, 30.0f);
  gSeaInputModule.NCOMP = 0;
  ConstrainedWaveModule& m = gConstrainedWaveModule;
  m.kinematicsWanted = true;
  const std::vector<float> plain = run(0.0f, 0.0f, -5.0f, 1);
  m.wheelerStretching = true;
  gSeaInputModule.NLSTEP = 10;  // stretching takes every row whatever the step count
  const std::vector<float> stretched = run(0.0f, 0.0f, -5.0f, 1);
  EXPECT_EQ(stretched, plain);
  // A real sea: rows whose stretched height lies above still water take
  // the level-3 values; a point far below the surface hardly moves.
  gSeaInputModule.NCOMP = kNF;
  const std::vector<float> deep = run(0.0f, 0.0f, -25.0f, 1);
  m.wheelerStretching = false;
  gSeaInputModule.NLSTEP = kN + 1;
  const std::vector<float> unstretched = run(0.0f, 0.0f, -25.0f, 1);
  double most = 0.0, diff = 0.0;
  for (int n = 0; n <= kN; ++n) {
    const double u = unstretched[static_cast<std::size_t>(kN + 1 + n)];
    most = std::max(most, std::fabs(u));
    diff = std::max(diff, std::fabs(deep[static_cast<std::size_t>(kN + 1 + n)] - u));
  }
  EXPECT_GT(most, 0.0);
  EXPECT_LT(diff, 0.2 * most);
  for (float v : deep) EXPECT_TRUE(std::isfinite(v));
}

// Under Wheeler stretching every row holds the whole surface of all
// directions, whether the call asks for kinematics or for the elevation
// alone (the surface at the origin of the load run), whatever the step
// count of the load window.
TEST_F(PointSeries, UnderWheelerStretchingEveryCallHasTheWholeSurface) {
  sea(5, false, 30.0f);
  gSeaInputModule.NLSTEP = 10;
  ConstrainedWaveModule& m = gConstrainedWaveModule;
  m.wheelerStretching = true;
  const std::vector<float> elevation = run(3.0f, 4.0f, -1.0f, 5);
  m.kinematicsWanted = true;
  const std::vector<float> full = run(3.0f, 4.0f, -1.0f, 5);
  double scale = 0.0;
  for (int n = 0; n <= kN; ++n) scale = std::max(scale, std::fabs(expected(1, n, 3.0f, 4.0f, -1.0f, 5, 5)));
  for (int n = 0; n <= kN; ++n) {
    const std::size_t i = static_cast<std::size_t>(n);
    EXPECT_EQ(elevation[i], full[i]) << n;
    EXPECT_NEAR(elevation[i], expected(1, n, 3.0f, 4.0f, -1.0f, 5, 5), 2e-5 * scale) << n;
  }
}

// Factors stored squared for a generated sea: 4.0 with Cm 0 (2.0 used)
// leaves a generated sea as it is and doubles a sea input.
TEST_F(PointSeries, MacCamyFuchsScalesTheHorizontalAccelerationOnly) {
  ConstrainedWaveModule& m = gConstrainedWaveModule;
  m.kinematicsWanted = true;
  for (bool seaInput : {false, true}) {
    SCOPED_TRACE(seaInput);
    sea(5, seaInput, 30.0f);
    m.macCamyFuchsActive = false;
    const std::vector<float> plain = run(1.0f, 2.0f, -3.0f, 5);
    m.macCamyFuchsActive = true;
    m.macCamyFuchsFactors.assign(kNF, 4.0f);
    m.pointInertiaCoefficient = 0.0f;
    const std::vector<float> scaled = run(1.0f, 2.0f, -3.0f, 5);
    for (int c = 1; c <= 7; ++c)
      for (int n = 0; n <= kN; ++n) {
        const std::size_t i = static_cast<std::size_t>((c - 1) * (kN + 1) + n);
        const float factor = (c == 5 || c == 6) && seaInput ? 2.0f : 1.0f;
        EXPECT_NEAR(scaled[i], factor * plain[i], 1e-5f * (1.0f + std::fabs(plain[i]))) << c << " " << n;
      }
    // Fewer factors than frequencies are refused.
    m.macCamyFuchsFactors.assign(kNF - 1, 4.0f);
    int status = 0;
    run(1.0f, 2.0f, -3.0f, 5, &status);
    EXPECT_EQ(status, -1);
    m.macCamyFuchsActive = false;
  }
}

// Components of spectral value zero, or past those of the elevation and of
// the kinematics, take neither cosines and sines nor depth factors: the
// series keep the bits they had when every component took them (recorded
// then, as a hash of the seven columns). The own transform, so that the
// bits do not hang on the library's choice of algorithm: a zero tail, a
// zero head with zeros of both signs among the others, a direction without
// waves, cut-offs, Wheeler stretching, MacCamy-Fuchs factors (one not
// finite), a level just above still water.
TEST_F(PointSeries, ZeroComponentsLeaveTheBitsOfTheSeries) {
  struct Case {
    bool seaInput;
    int directions;
    int zeros;  // 0 tail, 1 head and holes, 2 the last direction
    int NCOMP, NCRED;
    bool wheeler, mcf;
    float z;
    std::uint64_t hash;
  };
  const Case cases[] = {
      {false, 1, 0, kNF, kNF, false, false, -3.0f, 17362862034089024305u},
      {false, 2, 1, kNF, kNF, false, true, -3.0f, 16827633531253791237u},
      {true, 1, 0, 25, 15, false, false, -1.5f, 2252087173309191508u},
      {true, 2, 1, 12, 20, false, true, -0.5f, 18069385709519087283u},
      {false, 1, 0, kNF, kNF, true, false, -2.0f, 14926774136891387834u},
      {false, 2, 2, kNF, 18, false, false, 0.5e-6f, 5252402912172856027u},
      {true, 2, 2, kNF, kNF, true, false, -4.0f, 17154503134046696958u},
  };
  ConstrainedWaveModule& m = gConstrainedWaveModule;
  m.kinematicsWanted = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(&c - cases);
    sea(c.directions, c.seaInput, 30.0f);
    gSeaInputModule.IOWNFT = 1;
    gSeaInputModule.NCOMP = c.NCOMP;
    gSeaInputModule.NCRED = c.NCRED;
    LinearSuperpositionComponents& comp = gLinearSuperpositionComponents;
    for (int d = 1; d <= c.directions; ++d)
      for (int j = 1; j <= kNF; ++j) {
        const bool zero = c.zeros == 0   ? j > 21
                          : c.zeros == 1 ? j <= 4 || j % 5 == 0
                                         : d == c.directions;
        if (zero) comp.sd(j, d) = j % 2 == 0 ? -0.0f : 0.0f;
      }
    m.wheelerStretching = c.wheeler;
    m.macCamyFuchsActive = c.mcf;
    m.macCamyFuchsFactors.assign(kNF, 0.8f);
    m.macCamyFuchsFactors[10] = std::numeric_limits<float>::infinity();
    const std::vector<float> s = run(2.0f, -1.0f, c.z, c.directions);
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a of the bytes
    for (float v : s) {
      const std::uint32_t b = std::bit_cast<std::uint32_t>(v);
      for (int k = 0; k < 4; ++k) hash = (hash ^ ((b >> (8 * k)) & 0xffu)) * 1099511628211ull;
    }
    EXPECT_EQ(hash, c.hash);
  }
  m.wheelerStretching = false;
  m.macCamyFuchsActive = false;
}

TEST_F(PointSeries, NoComponentTablesGiveMinusOne) {
  int status = 0;
  run(0.0f, 0.0f, 0.0f, 1, &status);  // no sea state set up
  EXPECT_EQ(status, -1);
  EXPECT_TRUE(has_line(listing(), " *** ERROR RETURN FROM ConstrainedWaveKinematics"));
  sea(1, false, 30.0f);
  run(0.0f, 0.0f, 0.0f, 5, &status);  // more directions than the sea state has
  EXPECT_EQ(status, -1);
  EXPECT_TRUE(gFftSeriesArrays.FFTHC.empty());
}

// Every vector path gives the series of the plain one, bit for bit: the
// per-component and per-step loops in blocks of eight (AVX2), the cosines
// and sines and the depth factors' exponentials of the array routines
// (AVX2 or AVX-512). The seas: one to five directions, generated and sea
// input, water where the components change from neither deep nor steady
// to deep within a block, cut-offs of several remainders of eight, zero
// values at the head, in holes, at the tail and over a whole direction
// (components passed over), Wheeler stretching, MacCamy-Fuchs factors
// (one not finite), a level above still water, both transforms.
class PointSeriesPaths : public PointSeries, public ::testing::WithParamInterface<plat::VectorPath> {};

TEST_P(PointSeriesPaths, SameBitsAsThePlainPath) {
  HALDU_SKIP_UNLESS_PROCESSOR_RUNS(GetParam());
  enum Zeros { none, tail, holes, direction };
  struct Case {
    int directions;
    bool seaInput;
    float depth, z;
    int NE, NK, NT;
    Zeros zeros;
    bool wheeler, mcf, ownFft;
  };
  const Case cases[] = {
      {1, false, 30.0f, -4.0f, kNF, kNF, kN + 1, none, false, false, false},
      {5, false, 12.0f, -4.0f, kNF - 5, kNF - 12, 40, none, false, false, false},
      {1, true, 3.0f, -1.0f, kNF, kNF, kN + 1, tail, false, true, true},
      {5, true, 12.0f, 1.5f, kNF, 19, kN + 1, holes, false, false, false},
      {2, false, 12.0f, -2.0f, 13, 27, 33, holes, false, true, true},
      {3, true, 30.0f, -3.0f, 9, kNF, kN + 1, direction, true, false, false},
      {2, false, 2000.0f, -0.5f, kNF, 22, kN + 1, tail, true, true, true},
  };
  ConstrainedWaveModule& m = gConstrainedWaveModule;
  m.kinematicsWanted = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(&c - cases);
    auto series = [&](plat::VectorPath path) {
      const plat::ScopedVectorPath scope(path);
      sea(c.directions, c.seaInput, c.depth);
      gSeaInputModule.IOWNFT = c.ownFft ? 1 : 0;
      gSeaInputModule.NCOMP = c.NE;
      gSeaInputModule.NCRED = c.NK;
      gSeaInputModule.NLSTEP = c.NT;
      LinearSuperpositionComponents& comp = gLinearSuperpositionComponents;
      for (int d = 1; d <= c.directions; ++d)
        for (int j = 1; j <= kNF; ++j) {
          const bool zero = c.zeros == tail    ? j > 19
                            : c.zeros == holes ? j <= 3 || j % 5 == 0
                                               : c.zeros == direction && d == 2;
          if (zero) comp.sd(j, d) = j % 2 == 0 ? -0.0f : 0.0f;
        }
      m.wheelerStretching = c.wheeler;
      m.macCamyFuchsActive = c.mcf;
      m.macCamyFuchsFactors.assign(kNF, 0.8f);
      m.macCamyFuchsFactors[10] = std::numeric_limits<float>::infinity();
      return run(2.0f, -1.0f, c.z, c.directions);
    };
    EXPECT_TRUE(haldutest::SameBits(series(plat::VectorPath::plain), series(GetParam())));
  }
  m.wheelerStretching = false;
  m.macCamyFuchsActive = false;
}

INSTANTIATE_TEST_SUITE_P(Paths, PointSeriesPaths, haldutest::wide_paths(), haldutest::PathName());

}  // namespace
