// Constrained-wave settings from the WAVC values and the peak-period rule.
#include <gtest/gtest.h>

#include <cmath>

#include "constrained/constrained_services.h"
#include "platform/block.h"

namespace {

TEST(PeakPeriod, PiersonMoskowitzAndJonswap) {
  float Tp = -1.0f;
  // Pierson-Moskowitz by the system's rule Tp = Tz / 0.70710677 (the exact
  // spectral-moment ratio is (5 pi / 4)^(1/4) = 1.4077; the rule gives 1.4142).
  PeakPeriodFromZeroCrossing(10.0f, 3.3f, 1, Tp);
  EXPECT_NEAR(Tp, 14.142f, 1e-3f);
  // JONSWAP with gamma 1 is the Pierson-Moskowitz spectrum.
  PeakPeriodFromZeroCrossing(10.0f, 1.0f, 2, Tp);
  EXPECT_NEAR(Tp, 14.142f, 1e-3f);
  PeakPeriodFromZeroCrossing(10.0f, 3.3f, 2, Tp);
  EXPECT_NEAR(Tp, 10.0f / std::sqrt(8.3f / 14.3f), 1e-4f);
  Tp = 7.0f;
  PeakPeriodFromZeroCrossing(10.0f, 3.3f, 3, Tp);
  EXPECT_EQ(Tp, 7.0f);
}

TEST(ConstrainedSettings, ModeSelectsConstraintsAndDefaultsFillGaps) {
  struct Case {
    float mode;
    int constraints;
    bool newWave, streamFunction;
  };
  const Case cases[] = {{0, 0, false, false}, {1, 2, true, false}, {2, 3, true, true},
                        {3, 3, false, true},  {4, 3, true, false}, {6, 3, false, true},
                        {-1, 0, false, false}};
  for (const Case& c : cases) {
    reset_block(gConstrainedWaveModule);
    gConstrainedWaveModule.cardValues[0] = c.mode;
    SetConstrainedWaveParameters();
    const ConstrainedWaveModule& m = gConstrainedWaveModule;
    EXPECT_EQ(m.numberOfConstraints, c.constraints) << c.mode;
    EXPECT_EQ(m.newWaveUsed, c.newWave) << c.mode;
    EXPECT_EQ(m.streamFunctionUsed, c.streamFunction) << c.mode;
    EXPECT_FLOAT_EQ(m.fullWeightHalfWindow, 4.0f);
    EXPECT_FLOAT_EQ(m.taperLength, 1.0f);
    EXPECT_EQ(m.streamFunctionOrder, 8);
    EXPECT_EQ(m.newWaveProfileOption, 1);
  }
  reset_block(gConstrainedWaveModule);
  const float v[10] = {1.6f, 50.0f, 12.0f, 13.0f, 5.0f, -5.0f, 2.5f, 0.5f, 11.4f, 2.0f};
  for (int i = 0; i < 10; ++i) gConstrainedWaveModule.cardValues[i] = v[i];
  SetConstrainedWaveParameters();
  const ConstrainedWaveModule& m = gConstrainedWaveModule;
  EXPECT_EQ(m.mode, 2);
  EXPECT_FLOAT_EQ(m.peakTime, 50.0f);
  EXPECT_FLOAT_EQ(m.crestY, -5.0f);
  EXPECT_FLOAT_EQ(m.fullWeightHalfWindow, 2.5f);
  EXPECT_FLOAT_EQ(m.taperLength, 0.5f);
  EXPECT_EQ(m.streamFunctionOrder, 11);
  EXPECT_EQ(m.newWaveProfileOption, 2);
}

}  // namespace
