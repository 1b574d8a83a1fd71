// NewWave crest correction at structure points and the time weight of the
// NewWave corrections.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "constrained/constrained_services.h"
#include "constrained/crest_corrections.h"
#include "constrained_fixture.h"
#include "stream_fixture.h"

namespace {

using cwtest::StreamCrestTest;

// Checks the time weight of the NewWave corrections, then the corrections applied to a prepared
// random sea. The weight depends on the time from constrainedTime in peak periods, while the
// fixture below builds a 129-point grid with its crest at 32 s, element 64. The series is stored
// by columns of 129 rows, surface first and kinematics after it. Corrections go to a copy, so the
// module's own series stays the reference for each comparison.
TEST(NewWaveWeight, FullWidthThenRaisedCosineThenZero) {
  reset_constrained_state();
  ConstrainedWaveModule& m = gConstrainedWaveModule;
  m.constrainedTime = 100.0f;
  m.peakPeriod = 10.0f;
  struct Case {
    float t, weight;
  };
  // Full weight reaches 4 x 10 = 40 s either side of 100 s and the taper takes 10 s more: 145 s is
  // halfway, 0.5 (1 + cos 90 deg) = 0.5, and 142.5 s a quarter, 0.854.
  const Case cases[] = {{100.0f, 1.0f}, {139.0f, 1.0f}, {140.0f, 1.0f}, {145.0f, 0.5f},
                        {150.0f, 0.0f}, {160.0f, 0.0f}, {55.0f, 0.5f},  {142.5f, 0.5f * (1.0f + 0.70710677f)}};
  for (const Case& c : cases) EXPECT_NEAR(NewWaveWindowWeight(c.t, 4.0f, 1.0f), c.weight, 1e-6f) << c.t;
  reset_constrained_state();
}

class NewWaveCorrection : public StreamCrestTest {
 protected:
  void SetUp() override {
    StreamCrestTest::SetUp();
    prepare(1, 128, 0.5f, 32.0f, 10.0f);
    ConstrainedWaveModule& m = gConstrainedWaveModule;
    m.constrainedWaveReady = true;
    m.crestIncrement = 1.7f;
    // The ramp of 0.2 per second touches the surface column only and gives the sea a clear slope
    // at the peak; without it the zero-slope check could pass with nothing corrected. It must
    // precede the slope below.
    for (int i = 0; i < 129; ++i) m.randomSeries[static_cast<std::size_t>(i)] += 0.2f * m.timeGrid[static_cast<std::size_t>(i)];
    // The random sea's slope at the peak, as the preparation takes it.
    m.randomCrestSlope = (m.randomSeries[65] - m.randomSeries[63]) / 1.0f;
  }
  std::vector<float> corrected(float x, float y, int inWaveFrame) {
    const ConstrainedWaveModule& m = gConstrainedWaveModule;
    std::vector<float> s = m.randomSeries;
    const float point[3] = {x, y, -2.0f};
    ApplyNewWaveCorrection(1, 129, point, m.timeGrid.data(), s.data(), inWaveFrame);
    return s;
  }
};

TEST_F(NewWaveCorrection, CrestIncrementWithZeroSlopeAtThePeak) {
  const ConstrainedWaveModule& m = gConstrainedWaveModule;
  const std::vector<float> s = corrected(10.0f, 0.0f, 1);
  EXPECT_NEAR(s[64], m.randomSeries[64] + 1.7f, 1e-6f);
  // The slope shape's central difference at its peak is 1 - O(w^2 dt^2).
  EXPECT_NEAR((s[65] - s[63]) / 1.0f, 0.0f, 0.05f * std::fabs(m.randomCrestSlope));
  EXPECT_GT(std::fabs(m.randomCrestSlope), 0.05f);
  for (std::size_t i = 129; i < s.size(); ++i) ASSERT_EQ(s[i], m.randomSeries[i]) << i;  // no kinematics asked
}

TEST_F(NewWaveCorrection, OnlyTheWindowChangesAndNoPointChangesNothing) {
  ConstrainedWaveModule& m = gConstrainedWaveModule;
  m.blendFullWidth = 0.5f;
  // The window starts at 19.56 s, index 40.1, and ends at 44.44 s, index 89.9, which round to 40
  // and 90.
  m.blendTaperWidth = 0.5f;  // window 32 -+ 1.1 Tp = 32 -+ 12.44 s: indices 40 .. 90
  const std::vector<float> s = corrected(10.0f, 0.0f, 1);
  for (int i = 1; i <= 129; ++i) {
    if (i < 40 || i > 90) {
      EXPECT_EQ(s[static_cast<std::size_t>(i - 1)], m.randomSeries[static_cast<std::size_t>(i - 1)]) << i;
    }
  }
  EXPECT_NE(s[64], m.randomSeries[64]);
  std::vector<float> none = m.randomSeries;
  const float point[3] = {10.0f, 0.0f, -2.0f};
  // First index 0 is how ConstrainedWindowIndices reports a window off the grid, so the series
  // must come back unchanged.
  ApplyNewWaveCorrection(0, 129, point, m.timeGrid.data(), none.data(), 1);
  EXPECT_EQ(none, m.randomSeries);
}

TEST_F(NewWaveCorrection, ProfileThreeIsFrozenAndKinematicsFollowTheDirection) {
  ConstrainedWaveModule& m = gConstrainedWaveModule;
  // x = 60 lies well away from the crest at x = 10, so the evolving and frozen shapes can differ.
  const std::vector<float> evolving = corrected(60.0f, 0.0f, 1);
  m.newWaveProfile = 2;
  const std::vector<float> frozen = corrected(60.0f, 0.0f, 1);
  m.newWaveProfile = 3;
  EXPECT_EQ(corrected(60.0f, 0.0f, 1), frozen);
  EXPECT_NE(frozen, evolving);

  // In global axes at 30 degrees the horizontal kinematics split c : s.
  m.kinematicsWanted = true;
  cwtest::set_direction(30.0f);
  const float c = std::cos(30.0f * 3.1415927f / 180.0f), sn = std::sin(30.0f * 3.1415927f / 180.0f);
  // This point lies 10 along the 30 degree direction, the crest position expressed in global axes.
  const std::vector<float> s = corrected(10.0f * c, 10.0f * sn, 0);
  for (int col : {2, 5}) {
    // Row 60 is 30 s, 2 s before the peak; adding 129 moves to the same row of the cross column.
    const std::size_t i = static_cast<std::size_t>((col - 1) * 129 + 60);
    const float along = s[i] - m.randomSeries[i], across = s[i + 129] - m.randomSeries[i + 129];
    // A clear along-wave change is needed first, as it divides the ratio below, expected to be tan
    // 30 deg = 0.577.
    EXPECT_GT(std::fabs(along), 1e-3f);
    EXPECT_NEAR(across / along, sn / c, 1e-4f) << col;
  }
  // In the wave frame the cross columns stay.
  const std::vector<float> w = corrected(10.0f, 0.0f, 1);
  for (int i = 0; i < 129; ++i) {
    EXPECT_EQ(w[static_cast<std::size_t>(2 * 129 + i)], m.randomSeries[static_cast<std::size_t>(2 * 129 + i)]);
    EXPECT_EQ(w[static_cast<std::size_t>(5 * 129 + i)], m.randomSeries[static_cast<std::size_t>(5 * 129 + i)]);
  }
}

}  // namespace
