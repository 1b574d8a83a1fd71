// Time grid, rotations, interpolation and index windows of the constrained
// wave on hand-filled grids.
#include <gtest/gtest.h>

#include "constrained/constrained_grid.h"
#include "constrained/constrained_services.h"
#include "constrained_fixture.h"

namespace {

using cwtest::ConstrainedTest;
using cwtest::set_direction;
using cwtest::set_grid;

class ConstrainedGrid : public ConstrainedTest {
 protected:
  void SetUp() override {
    ConstrainedTest::SetUp();
    set_grid(8, 0.5f);  // 0 .. 4 s
  }
};

TEST_F(ConstrainedGrid, NearestIndexAndInterval) {
  struct Case {
    float time;
    int nearest, interval;
    float fraction;
    int status;
  };
  const Case cases[] = {
      {4.0f, 9, 8, 1.0f, 0},    // the last time falls in the last interval
      {1.2f, 3, 3, 0.4f, 0},
      {1.25f, 4, 3, 0.5f, 0},   // halfway rounds to the later time
      {0.0f, 1, 1, 0.0f, 0},
      {-0.1f, 0, 0, -7.0f, -1},  // outside: index 0, fraction untouched
      {4.01f, 0, 0, -7.0f, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    int index = -5, status = 5;
    NearestGridIndex(c.time, index, status);
    EXPECT_EQ(index, c.nearest);
    EXPECT_EQ(status, c.status);
    float fraction = -7.0f;
    GridIntervalOf(c.time, index, fraction, status);
    EXPECT_EQ(index, c.interval);
    EXPECT_NEAR(fraction, c.fraction, 1e-6f);
    EXPECT_EQ(status, c.status);
  }
}

TEST_F(ConstrainedGrid, LocateTimesSearchesForwardAndKeepsUnfoundTimes) {
  const float times[3] = {0.3f, 5.0f, 0.9f};
  int indices[3] = {-1, -2, -3};
  float fractions[3] = {-1.0f, -2.0f, -3.0f};
  int status = 9;
  LocateTimes(times, 3, indices, fractions, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(indices[0], 1);
  EXPECT_NEAR(fractions[0], 0.6f, 1e-6f);
  EXPECT_EQ(indices[1], -2);  // beyond the grid: unchanged
  EXPECT_EQ(fractions[1], -2.0f);
  EXPECT_EQ(indices[2], 2);
  EXPECT_NEAR(fractions[2], 0.8f, 1e-6f);
  // A time below the interval of the previous one is not found.
  const float back[2] = {2.2f, 0.2f};
  int backIndices[2] = {0, 0};
  LocateTimes(back, 2, backIndices, fractions, status);
  EXPECT_EQ(backIndices[0], 5);
  EXPECT_EQ(backIndices[1], 0);
}

TEST_F(ConstrainedGrid, InterpolationOfSevenColumnsAndRowsOffTheGrid) {
  // Column j holds 10 j + t: linear in time, so interpolation is exact.
  std::vector<float> series(9 * 7);
  for (int j = 0; j < 7; ++j)
    for (int i = 0; i < 9; ++i) series[static_cast<std::size_t>(j * 9 + i)] = 10.0f * (j + 1) + 0.5f * i;
  const int indices[3] = {3, 8, 0};
  const float fractions[3] = {0.4f, 1.0f, 0.5f};
  float values[3 * 7];
  InterpolateSeries(series.data(), 3, indices, fractions, values);
  for (int j = 0; j < 7; ++j) {
    EXPECT_NEAR(values[j * 3 + 0], 10.0f * (j + 1) + 1.2f, 1e-5f);
    EXPECT_NEAR(values[j * 3 + 1], 10.0f * (j + 1) + 4.0f, 1e-5f);
    EXPECT_EQ(values[j * 3 + 2], 0.0f);  // no interval: no value read
  }
}

TEST_F(ConstrainedGrid, RotationsIntoAndOutOfTheWaveFrame) {
  set_direction(90.0f);
  const float p[3] = {1.0f, 0.0f, 5.0f};
  float q[3], r[3];
  int status = 3;
  RotateToWaveFrame(p, q, status);
  EXPECT_EQ(status, 0);
  EXPECT_NEAR(q[0], 0.0f, 1e-6f);
  EXPECT_NEAR(q[1], -1.0f, 1e-6f);
  EXPECT_EQ(q[2], 5.0f);
  RotateToGlobal(q, r, status);
  EXPECT_NEAR(r[0], 1.0f, 1e-6f);
  EXPECT_NEAR(r[1], 0.0f, 1e-6f);
  EXPECT_EQ(r[2], 5.0f);
}

TEST_F(ConstrainedGrid, UniformTableAndPeriodicIndices) {
  const float table[11] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  int index = 42, status = 0;
  NearestTableIndex(3.4f, 11, table, index, status);
  EXPECT_EQ(index, 4);
  EXPECT_EQ(status, 0);
  NearestTableIndex(-1.0f, 11, table, index, status);
  EXPECT_EQ(index, 4);
  EXPECT_EQ(status, -1);
  // Ten points over 0 .. 10 s: k = nint(8 t / 10) + 1, wrapped.
  const float times[3] = {5.0f, 20.0f, -5.0f};
  const int expected[3] = {5, 7, 6};
  for (int c = 0; c < 3; ++c) {
    PeriodicTimeIndex(times[c], 0.0f, 10.0f, 0.0f, 10, index);
    EXPECT_EQ(index, expected[c]) << times[c];
  }
}

class ConstrainedWindows : public ConstrainedTest {
 protected:
  void SetUp() override {
    ConstrainedTest::SetUp();
    set_grid(64, 0.5f);  // 0 .. 32 s
    ConstrainedWaveModule& m = gConstrainedWaveModule;
    m.constrainedWaveMode = 2;
    m.numberOfConstraints = 3;
    m.useNewWave = m.useStreamFunction = true;
    m.peakPeriod = 2.0f;
    m.blendFullWidth = 4.0f;
    m.blendTaperWidth = 1.0f;  // NewWave window tp -+ 1.1 x 10 s
    m.constrainedPeriod = 4.0f;
    m.crestWaveLength = 25.0f;  // stream-function window tx -+ 3.3 s
    m.crestDistance = 10.0f;
  }
  struct Window {
    int nw1, nw2, sf1, sf2;
  };
  static Window at(float x) {
    Window w{};
    ConstrainedWindowIndices(x, w.nw1, w.nw2, w.sf1, w.sf2);
    return w;
  }
};

TEST_F(ConstrainedWindows, WholeGridUntilThePreparationIsDone) {
  for (int mode : {0, 1, 3}) {
    gConstrainedWaveModule.useNewWave = mode == 1;
    gConstrainedWaveModule.useStreamFunction = mode == 3;
    const Window w = at(123.0f);
    EXPECT_EQ(w.nw1, 1);
    EXPECT_EQ(w.nw2, 65);
    EXPECT_EQ(w.sf1, 1);
    EXPECT_EQ(w.sf2, 65);
  }
}

TEST_F(ConstrainedWindows, WindowsAfterThePreparation) {
  ConstrainedWaveModule& m = gConstrainedWaveModule;
  m.constrainedWaveReady = true;
  m.constrainedTime = 16.0f;
  // Both windows inside: NewWave 5 .. 27 s, stream function 12.7 .. 19.3 s.
  Window w = at(10.0f);
  EXPECT_EQ(w.nw1, 11);
  EXPECT_EQ(w.nw2, 55);
  EXPECT_EQ(w.sf1, 26);
  EXPECT_EQ(w.sf2, 40);
  // A quarter wave length downstream the crest comes T/4 later.
  w = at(10.0f + 6.25f);
  EXPECT_EQ(w.sf1, 28);
  EXPECT_EQ(w.sf2, 42);

  // A NewWave window from before t(1) into the grid starts at 1.
  m.constrainedTime = 5.0f;
  w = at(10.0f);
  EXPECT_EQ(w.nw1, 1);
  EXPECT_EQ(w.nw2, 33);
  // Windows ending past the last grid time end at N + 1.
  m.constrainedTime = 30.0f;
  w = at(10.0f);
  EXPECT_EQ(w.nw1, 39);
  EXPECT_EQ(w.nw2, 65);
  EXPECT_EQ(w.sf1, 54);
  EXPECT_EQ(w.sf2, 65);
  // A stream-function window starting before t(1) keeps its end.
  m.constrainedTime = 2.0f;
  w = at(10.0f);
  EXPECT_EQ(w.sf1, 1);
  EXPECT_EQ(w.sf2, 12);
  // A window wholly after the grid gives nothing.
  m.constrainedTime = 60.0f;
  w = at(10.0f);
  EXPECT_EQ(w.nw1, 0);
  EXPECT_EQ(w.nw2, 0);
  EXPECT_EQ(w.sf1, 0);
  EXPECT_EQ(w.sf2, 0);

  // Mode 3: no NewWave part; mode 1: no stream-function part.
  m.constrainedTime = 16.0f;
  m.useNewWave = false;
  w = at(10.0f);
  EXPECT_EQ(w.nw1, 0);
  EXPECT_EQ(w.nw2, 0);
  EXPECT_EQ(w.sf1, 26);
  m.useNewWave = true;
  m.useStreamFunction = false;
  w = at(10.0f);
  EXPECT_EQ(w.nw1, 11);
  EXPECT_EQ(w.sf1, 0);
  EXPECT_EQ(w.sf2, 0);
}

TEST_F(ConstrainedWindows, SingleTimeIsJudgedAlone) {
  ConstrainedWaveModule& m = gConstrainedWaveModule;
  m.constrainedWaveReady = true;
  m.constrainedTime = 16.0f;
  m.singleTimeMode = true;
  m.singleTime = 17.2f;  // inside both windows
  Window w = at(10.0f);
  EXPECT_EQ(w.nw1, 35);  // both rows of the interval of 17.2 s (17.0 and 17.5 s)
  EXPECT_EQ(w.nw2, 36);
  EXPECT_EQ(w.sf1, 35);  // the interval of 17.2 s
  EXPECT_EQ(w.sf2, 35);
  m.singleTime = 25.0f;  // NewWave window only; on a grid time its interval
  w = at(10.0f);
  EXPECT_EQ(w.nw1, 51);
  EXPECT_EQ(w.nw2, 52);
  EXPECT_EQ(w.sf1, 0);
  m.singleTime = 28.0f;  // neither: no NewWave window, and none for the stream function
  w = at(10.0f);
  EXPECT_EQ(w.nw1, 0);
  EXPECT_EQ(w.nw2, 0);
  EXPECT_EQ(w.sf1, 0);
  EXPECT_EQ(w.sf2, 0);
  m.constrainedTime = 25.0f;
  m.singleTime = 32.0f;  // the last grid time falls in the last interval
  w = at(10.0f);
  EXPECT_EQ(w.nw1, 64);
  EXPECT_EQ(w.nw2, 65);
  m.singleTime = 33.0f;  // inside the NewWave window, beyond the grid
  w = at(10.0f);
  EXPECT_EQ(w.nw1, 0);
  EXPECT_EQ(w.nw2, 0);
}

}  // namespace
