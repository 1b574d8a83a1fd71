// Constrained-wave settings from the WAVC values and the peak-period rule.
#include <gtest/gtest.h>

#include <cmath>

#include "constrained/constrained_services.h"
#include "platform/block.h"

namespace {

// Checks the peak-period rule, then how SetConstrainedWaveParameters turns the ten wavcValues into
// mode flags, widths, order and profile, and how the series storage is released. Settings and
// results share the one global module and no fixture clears it, so a test resets the module before
// it relies on its contents. The usual path is reset, fill wavcValues, convert, then read the
// fields.
TEST(PeakPeriod, PiersonMoskowitzAndJonswap) {
  float Tp = -1.0f;
  // Pierson-Moskowitz by the system's rule Tp = Tz / 0.70710677 (the exact
  // spectral-moment ratio is (5 pi / 4)^(1/4) = 1.4077; the rule gives 1.4142).
  PeakPeriodFromZeroCrossing(10.0f, 3.3f, 1, Tp);
  EXPECT_NEAR(Tp, 14.142f, 1e-3f);
  // JONSWAP with gamma 1 is the Pierson-Moskowitz spectrum.
  PeakPeriodFromZeroCrossing(10.0f, 1.0f, 2, Tp);
  EXPECT_NEAR(Tp, 14.142f, 1e-3f);
  // The expected ratio is (5 + gamma) / (11 + gamma): 8.3 / 14.3 here gives 13.13 s, and 6 / 12 at
  // gamma 1 gives the 14.142 s above.
  PeakPeriodFromZeroCrossing(10.0f, 3.3f, 2, Tp);
  EXPECT_NEAR(Tp, 10.0f / std::sqrt(8.3f / 14.3f), 1e-4f);
  Tp = 7.0f;
  // Spectrum code 3 must leave Tp as the caller set it, hence the marker value 7.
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
                        {7, 3, false, true},  {-1, 0, false, false}, {0.49f, 0, false, false},
                        {1.5f, 3, true, true}};  // halves away from zero: mode 2
  for (const Case& c : cases) {
    // Clearing per case keeps one mode's flags from reaching the next and leaves the other nine
    // values unset, so the widths, order and profile below are defaults.
    reset_block(gConstrainedWaveModule);
    gConstrainedWaveModule.wavcValues[0] = c.mode;
    SetConstrainedWaveParameters();
    const ConstrainedWaveModule& m = gConstrainedWaveModule;
    EXPECT_EQ(m.numberOfConstraints, c.constraints) << c.mode;
    EXPECT_EQ(m.useNewWave, c.newWave) << c.mode;
    EXPECT_EQ(m.useStreamFunction, c.streamFunction) << c.mode;
    EXPECT_FLOAT_EQ(m.blendFullWidth, 4.0f);
    EXPECT_FLOAT_EQ(m.blendTaperWidth, 1.0f);
    EXPECT_EQ(m.streamFunctionOrder, 8);
    EXPECT_EQ(m.newWaveProfile, 1);
  }
  reset_block(gConstrainedWaveModule);
  const float v[10] = {1.6f, 50.0f, 12.0f, 13.0f, 5.0f, -5.0f, 2.5f, 0.5f, 11.4f, 2.0f};
  for (int i = 0; i < 10; ++i) gConstrainedWaveModule.wavcValues[i] = v[i];
  SetConstrainedWaveParameters();
  const ConstrainedWaveModule& m = gConstrainedWaveModule;
  EXPECT_EQ(m.constrainedWaveMode, 2);
  EXPECT_FLOAT_EQ(m.constrainedTime, 50.0f);
  EXPECT_FLOAT_EQ(m.constrainedPointY, -5.0f);
  EXPECT_FLOAT_EQ(m.blendFullWidth, 2.5f);
  EXPECT_FLOAT_EQ(m.blendTaperWidth, 0.5f);
  EXPECT_EQ(m.streamFunctionOrder, 11);
  EXPECT_EQ(m.newWaveProfile, 2);
  EXPECT_FLOAT_EQ(m.constrainedPoint[0], 5.0f);
  EXPECT_FLOAT_EQ(m.constrainedPoint[1], -5.0f);
  EXPECT_EQ(m.constrainedPoint[2], 0.0f);

  // Order 0.4 takes the default 8; profile 3 stays (the routines take it as frozen).
  gConstrainedWaveModule.wavcValues[8] = 0.4f;
  gConstrainedWaveModule.wavcValues[9] = 3.0f;
  // m refers to the global module, so the checks below see this second conversion.
  SetConstrainedWaveParameters();
  EXPECT_EQ(m.streamFunctionOrder, 8);
  EXPECT_EQ(m.newWaveProfile, 3);
}

TEST(ConstrainedSettings, ReleaseWithoutPreparationAndAfterIt) {
  reset_constrained_state();
  FreeConstrainedWaveArrays();  // nothing allocated: nothing happens
  ConstrainedWaveModule& m = gConstrainedWaveModule;
  EXPECT_TRUE(m.timeGrid.empty());
  m.timeGrid.assign(9, 1.0f);
  m.randomSeries.assign(63, 1.0f);
  m.streamFunctionSurface.assign(20, 1.0f);
  FreeConstrainedWaveArrays();
  // Capacity is checked because a vector that is merely cleared has size 0 but still holds its
  // memory.
  EXPECT_EQ(m.timeGrid.capacity(), 0u);
  EXPECT_EQ(m.randomSeries.capacity(), 0u);
  EXPECT_EQ(m.streamFunctionSurface.capacity(), 0u);
  FreeConstrainedWaveArrays();
}

}  // namespace
