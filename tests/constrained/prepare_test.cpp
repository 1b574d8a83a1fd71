// Preparation of the constrained wave on a Pierson-Moskowitz sea set up by
// the linear superposition: the NewWave crest of the requested height, the
// stream-function crest, the failures that leave the wave unprepared, and
// the series diagnostic at five points.
#include <gtest/gtest.h>
#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "constrained/constrained_services.h"
#include "constrained/prepare.h"
#include "input/load_tables.h"
#include "irregular_sea/linear_superposition.h"
#include "irregular_sea/sea_services.h"
#include "spectra/sea_input.h"
#include "stream_fixture.h"

namespace {

// Sea of Hs 4 m, Tz 8 s, one direction, 2**9 steps of 0.5 s in 60 m of
// water; a WAVC card of the given mode with the crest at (30, 20) at 128 s.
class Prepare : public cwtest::StreamCrestTest {
 protected:
  static constexpr int kN = 512;
  static constexpr float kDt = 0.5f, kTp = 128.0f;

  void SetUp() override {
    StreamCrestTest::SetUp();
    DEPTH = 60.0f;
    reset_sea_input();
    reset_load_tables();
    reset_block(gLinearSuperpositionComponents);
    gSeaInputModule.IFLAGS = FFTW_ESTIMATE;
    const float fields[][2] = {{3, 1}, {4, 1}, {5, 0}, {7, 1234}, {8, 2 * kDt}, {9, 4}, {10, 8},
                               {15, 9}, {16, 1}, {22, kDt}};
    for (const auto& f : fields) gWAVGEN.field(static_cast<int>(f[0])) = f[1];
    int status = 0;
    SEAS83_LINSUP(status);
    ASSERT_EQ(status, 0);
    gSeaSimulationInput.SEASIM[2] = 1.0f;  // Pierson-Moskowitz
    gSeaSimulationInput.SEASIM[5] = kN * kDt;
    gSeaSimulationInput.SPECTR[1] = 8.0f;
    gSEASTS.at(2) = 100.0f;  // load simulation: 4 steps of 10 s from 100 s
    gSEASTS.at(6) = 4.0f;
    gSEASTS.at(7) = 10.0f;
    set_box(25.0f, 40.0f, 15.0f, 20.0f);
  }
  void TearDown() override {
    FreeConstrainedWaveArrays();
    reset_sea_input();
    reset_load_tables();
    reset_block(gLinearSuperpositionComponents);
    StreamCrestTest::TearDown();
  }
  static void card(int mode, float H, float T = 12.0f) {
    define(mode, kTp, H, T, 8.0f);
    ConstrainedWaveModule& m = gConstrainedWaveModule;
    m.wavcValues[4] = 30.0f, m.wavcValues[5] = 20.0f;
    SetConstrainedWaveParameters();
  }
  // Column 1 of the series at the crest point, as the load phase sees it.
  static std::vector<float> elevation_at_crest() {
    const ConstrainedWaveModule& m = gConstrainedWaveModule;
    std::vector<float> s(7 * static_cast<std::size_t>(m.gridPointCount));
    int status = 99;
    ConstrainedWaveKinematics(30.0f, 20.0f, 0.0f, m.numberOfDirections, m.directionAngles, m.fftFrequencyCount,
                              m.log2Steps, m.stepCount, m.frequencyStep, s.data(), status);
    EXPECT_EQ(status, 0);
    s.resize(static_cast<std::size_t>(m.gridPointCount));
    return s;
  }
};

TEST_F(Prepare, NewWaveCrestOfTheRequestedHeight) {
  card(1, 10.0f);
  int status = 99;
  PrepareConstrainedWave(status);
  ASSERT_EQ(status, 0);
  const ConstrainedWaveModule& m = gConstrainedWaveModule;
  ASSERT_TRUE(m.constrainedWaveReady);
  EXPECT_EQ(m.gridPointCount, kN + 1);
  EXPECT_NEAR(m.peakPeriod, 8.0f / 0.70710677f, 1e-5f);
  EXPECT_FLOAT_EQ(m.crestDistance, 30.0f);
  const int p = m.peakIndex;
  ASSERT_EQ(p, 257);  // 128 s
  const int rows = m.gridPointCount;
  const int h = static_cast<int>(static_cast<float>(kN) / (kN * kDt) * m.spectrumPeriod);
  auto window_min = [&](const float* v) { return *std::min_element(v + p - 1 - h, v + p + h); };

  // After the first correction: H/a at the peak, with a the unit NewWave's
  // crest-to-trough height, and a level crest.
  const float a = m.newWaveSeries[static_cast<std::size_t>(p - 1)] - window_min(m.newWaveSeries.data());
  const float* c1 = m.constrainedElevation.data();
  EXPECT_NEAR(c1[p - 1], 10.0f / a, 1e-5f);
  const float slope = (c1[p] - c1[p - 2]) / (2 * kDt);
  EXPECT_LT(std::fabs(slope), 0.05f * std::fabs(m.randomCrestSlope) + 1e-3f) << m.randomCrestSlope;
  // After the height iteration: crest minus trough within h steps is H.
  const float* c2 = c1 + rows;
  EXPECT_NEAR(static_cast<double>(c2[p - 1]) - window_min(c2), 10.0, 1e-6);
  EXPECT_NEAR(m.crestIncrement, c2[p - 1] - m.randomElevation[static_cast<std::size_t>(p - 1)], 1e-6f);

  // The series routine at the crest point gives column 2 within the full
  // weight of the window, and the random sea far from it.
  const std::vector<float> s = elevation_at_crest();
  const float full = m.blendFullWidth * m.peakPeriod;
  for (int i = 1; i <= rows; ++i) {
    const float t = m.timeGrid[static_cast<std::size_t>(i - 1)];
    if (std::fabs(t - kTp) < full) {
      EXPECT_NEAR(s[static_cast<std::size_t>(i - 1)], c2[i - 1], 2e-5f) << t;
    }
    if (std::fabs(t - kTp) > 1.2f * (m.blendFullWidth + m.blendTaperWidth) * m.peakPeriod) {
      EXPECT_EQ(s[static_cast<std::size_t>(i - 1)], m.randomElevation[static_cast<std::size_t>(i - 1)]) << t;
    }
  }
}

TEST_F(Prepare, StreamFunctionCrestAtThePeakTime) {
  card(3, 10.0f);
  int status = 99;
  PrepareConstrainedWave(status);
  ASSERT_EQ(status, 0);
  const ConstrainedWaveModule& m = gConstrainedWaveModule;
  ASSERT_TRUE(m.constrainedWaveReady);
  const std::vector<float> s = elevation_at_crest();
  EXPECT_NEAR(s[static_cast<std::size_t>(m.peakIndex - 1)], gWaveTable.crestElevation(1), 1e-4f);
  EXPECT_NEAR(s[static_cast<std::size_t>(m.peakIndex - 1 + 12)], -gWaveTable.troughDepth(1), 1e-4f);  // + T/2

  // A fit that fails returns its status and leaves the wave unprepared.
  FreeConstrainedWaveArrays();
  card(3, 80.0f);  // beyond breaking in 60 m
  PrepareConstrainedWave(status);
  EXPECT_EQ(status, -2);
  EXPECT_FALSE(m.constrainedWaveReady);
}

TEST_F(Prepare, FailuresLeaveTheWaveUnprepared) {
  // A spectrum without variance.
  card(1, 10.0f);
  gSeaSimulationInput.SEASIM[2] = 3.0f;
  int status = 0;
  PrepareConstrainedWave(status);
  EXPECT_EQ(status, -1);
  EXPECT_TRUE(has_line(listing(), "INTEGRAL OF WAVE SPECTRUM IS ZERO"));
  EXPECT_FALSE(gConstrainedWaveModule.constrainedWaveReady);

  // A peak so early that the trough search leaves the grid.
  gSeaSimulationInput.SEASIM[2] = 1.0f;
  card(1, 10.0f);
  gConstrainedWaveModule.constrainedTime = 2.0f;
  PrepareConstrainedWave(status);
  EXPECT_EQ(status, -1);
  EXPECT_TRUE(has_line(listing(), "HAS NO TROUGH WITHIN THE SIMULATED TIME"));
  EXPECT_FALSE(gConstrainedWaveModule.constrainedWaveReady);
}

TEST_F(Prepare, ArgumentsOfTheNewWaveAndPeakIndex) {
  card(1, 10.0f);
  int status = 0;
  PrepareConstrainedWave(status);
  ASSERT_EQ(status, 0);
  int type = 0, kind = 0, count = 0;
  float gamma = 0, ds = 0, delta = 0, tp = 0, fmin = 0, fmax = 0, peak = 0, depth = 0, xc = 0, A = 0;
  SetNewWaveArguments(2, type, kind, gamma, ds, delta, tp, count, fmin, fmax, peak, depth, xc, A);
  EXPECT_EQ(count, 0);  // only 1 fills
  SetNewWaveArguments(1, type, kind, gamma, ds, delta, tp, count, fmin, fmax, peak, depth, xc, A);
  EXPECT_EQ(type, 1);
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(count, 100);
  EXPECT_FLOAT_EQ(fmin * tp, 0.35f);
  EXPECT_FLOAT_EQ(fmax * tp, 3.5f);
  EXPECT_EQ(peak, kTp);
  EXPECT_EQ(depth, 60.0f);
  EXPECT_EQ(xc, 30.0f);
  EXPECT_EQ(A, 1.0f);
  int index = 0;
  PeakTimeIndex(index);
  EXPECT_EQ(index, gConstrainedWaveModule.peakIndex);
  // The crest embedding again from the module gives the same crest.
  const float increment = gConstrainedWaveModule.crestIncrement;
  const int passes = EmbedNewWaveCrest(status);
  EXPECT_EQ(status, 0);
  EXPECT_GE(passes, 1);
  EXPECT_LE(passes, 10);
  EXPECT_EQ(gConstrainedWaveModule.crestIncrement, increment);
}

// Five points (the crest point and the corners of the structure's plan),
// each with its separators, header and a line per load step.
TEST_F(Prepare, SeriesDiagnosticListsFivePoints) {
  card(1, 10.0f);
  int status = 0;
  PrepareConstrainedWave(status);
  ASSERT_EQ(status, 0);
  restart_listing();
  ConstrainedSeriesDiagnostic(status);
  EXPECT_EQ(status, 0);
  const auto l = listing();
  ASSERT_EQ(l.size(), 5u * (9 + 4));
  const std::string rule(100, '+');
  const std::string header = "            t[s]            etaR          etaCon              VX              VY"
                             "              VZ              AX              AY              AZ";
  EXPECT_EQ(l[0], "");
  EXPECT_EQ(l[2], rule);
  EXPECT_EQ(l[3], "POINT:     0.300000E+02    0.200000E+02    0.000000E+00");
  EXPECT_EQ(l[6], rule);
  EXPECT_EQ(l[7], "");
  EXPECT_EQ(l[8], header);
  EXPECT_EQ(l[9].size(), 160u);
  EXPECT_EQ(l[9].substr(0, 16), "    0.100000E+03");
  EXPECT_EQ(l[13 + 3], "POINT:     0.250000E+02    0.150000E+02    0.000000E+00");
  // At 120 s: the weight is 1 and etaCon is the constrained elevation.
  const ConstrainedWaveModule& m = gConstrainedWaveModule;
  const std::string& at120 = l[9 + 2];
  EXPECT_NEAR(std::stof(at120.substr(16, 16)), m.randomElevation[240], 1e-5f);
  EXPECT_NEAR(std::stof(at120.substr(32, 16)), m.constrainedElevation[static_cast<std::size_t>(m.gridPointCount + 240)],
              1e-4f);
  EXPECT_EQ(at120.substr(48, 16), "    0.100000E+01");

  // No load steps: the separators and headers alone.
  gConstrainedWaveModule.loadStepCount = 0;
  restart_listing();
  ConstrainedSeriesDiagnostic(status);
  EXPECT_EQ(listing().size(), 5u * 9);
}

}  // namespace
