// Initial values of the run blocks and the MWIA defaults.
#include <gtest/gtest.h>

#include "input/run_blocks.h"

namespace {

TEST(RunBlocks, InitialValuesWithoutCards) {
  // The blocks are globals and this test has no fixture, so values left by an earlier test would
  // show up here without the reset.
  reset_run_blocks();
  const EnvironmentConstants& e = gEnvironmentConstants;
  EXPECT_FLOAT_EQ(e.gravity, 9.81f);
  EXPECT_FLOAT_EQ(e.waterDensity, 1025.0f);
  EXPECT_FLOAT_EQ(e.unitCode, 0.0f);
  // The trailing blanks are part of the expected text, so trimming the padding would fail the
  // comparison.
  EXPECT_EQ(e.windProfileNames[3].str(), "API21-ENG  ");
  EXPECT_EQ(e.windForceTexts[1].str(), "Projected Pressure  ");
  EXPECT_FLOAT_EQ(gUnitScaleFactors.lengthUnit, 1.0f);
  EXPECT_FLOAT_EQ(gUnitScaleFactors.inverseForceUnit, 1.0f);
  EXPECT_EQ(gRunControlBlock.interfaceUnit, 4);
  EXPECT_FLOAT_EQ(gRunControlBlock.apiWakeAngle, 15.0f);
  // The reset value 45 differs from the 60 that MWIA81 puts in place of a count of 0 or -5.
  EXPECT_EQ(gMwiaSettings.iterationCount, 45);
}

TEST(RunBlocks, MwiaDefaultsReplaceOutOfRangeValues) {
  struct Case {
    float tol1, tol2;
    int count, mode;
    float wantTol1, wantTol2;
    int wantCount, wantMode;
  };
  const Case cases[] = {
      {0.0f, 0.0f, 0, 0, 1e-4f, 1e-4f, 60, 0},          // all fields blank
      {0.5f, 0.001f, 10, -1, 0.1f, 0.001f, 10, 0},      // tolerance capped, mode reset
      {-1.0f, -2.0f, -5, 3, 1e-4f, 1e-4f, 60, 0},
      {0.05f, 0.0005f, 45, 2, 0.05f, 0.0005f, 45, 2},   // in range: kept
  };
  for (const Case& c : cases) {
    reset_run_blocks();
    gMwiaSettings.firstTolerance = c.tol1;
    gMwiaSettings.secondTolerance = c.tol2;
    gMwiaSettings.iterationCount = c.count;
    gMwiaSettings.mode = c.mode;
    // Works in place on the four fields set above: a mode of 3 comes back as 0, while 2 stays.
    MWIA81();
    EXPECT_FLOAT_EQ(gMwiaSettings.firstTolerance, c.wantTol1);
    EXPECT_FLOAT_EQ(gMwiaSettings.secondTolerance, c.wantTol2);
    EXPECT_EQ(gMwiaSettings.iterationCount, c.wantCount);
    EXPECT_EQ(gMwiaSettings.mode, c.wantMode);
  }
}

}  // namespace
