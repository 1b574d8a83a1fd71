// Stream-function crest of the constrained wave: the fit against the
// regular stream-function wave, its limits and messages, the time-window
// check with its end of the run, and the crest embedding with its six
// conditions.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "constrained/constrained_services.h"
#include "constrained/crest_corrections.h"
#include "constrained/newwave_profile.h"
#include "constrained/stream_crest.h"
#include "constrained_fixture.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "model/structure_setup.h"
#include "platform/block.h"
#include "stream_fixture.h"
#include "waves/linear_dispersion.h"
#include "waves/member_state.h"
#include "waves/point_kinematics.h"
#include "waves/stream_function.h"
#include "waves/wave_services.h"

namespace {

using cwtest::StreamCrestTest;

TEST_F(StreamCrestTest, FitAgreesWithTheRegularStreamFunctionWave) {
  // The regular wave of row 1: H 10 m, T 12 s, order 8 (no sea state names one).
  gWaveTable.WAVE(1, 2) = 10.0f;
  gWaveTable.WAVE(1, 3) = 12.0f;
  int regular = 99;
  SSFN83(1, regular);
  ASSERT_EQ(regular, 0);
  std::vector<float> row(28);
  for (int c = 1; c <= 28; ++c) row[static_cast<std::size_t>(c - 1)] = gWaveTable.WACO(1, c);
  const float crest = gWaveTable.crestElevation(1), trough = gWaveTable.troughDepth(1);
  reset_block(gWaveTable);

  define(2, 50.0f, 10.0f, 12.0f, 8.0f);
  int status = 99;
  SSFN83_CONSTRAINED(status);
  ASSERT_EQ(status, 0);
  const WaveTable& w = gWaveTable;
  EXPECT_EQ(w.WACO(1, 2), 9.0f);
  EXPECT_EQ(gConstrainedWaveModule.crestWaveLength, w.WACO(1, 1));
  for (int c = 1; c <= 28; ++c) EXPECT_NEAR(w.WACO(1, c), row[c - 1], 2e-5f * std::fabs(row[c - 1]) + 1e-9f) << c;
  EXPECT_NEAR(w.crestElevation(1), crest, 1e-5f);
  EXPECT_NEAR(w.troughDepth(1), trough, 1e-5f);
  // Crest and trough together make the height (the height condition of the fit).
  EXPECT_NEAR(w.crestElevation(1) + w.troughDepth(1), 10.0f, 1e-3f);
  EXPECT_GT(w.crestElevation(1), 5.0f);
  // Steeper than linear theory allows, the wave is longer than the linear
  // one, by about (ka)^2 = (pi H / L)^2, 2 per cent here.
  double linear = 0.0;
  WLENSF(12.0, 100.0, linear);
  EXPECT_GT(w.WACO(1, 1), linear * 1.01);
  EXPECT_LT(w.WACO(1, 1), linear * 1.03);
}

TEST_F(StreamCrestTest, SurfaceAtAPointIsTheCrestAtTheStartAndPeriodic) {
  define(2, 50.0f, 10.0f, 12.0f, 8.0f);
  int status = 99;
  SSFN83_CONSTRAINED(status);
  ASSERT_EQ(status, 0);
  const float crest = gWaveTable.crestElevation(1), trough = gWaveTable.troughDepth(1);
  const float point[2] = {0.0f, 0.0f};
  const float times[7] = {0.0f, 6.0f, 1.7f, -1.7f, 13.7f, 4.1f, -4.1f};
  float eta[7];
  StreamFunctionSurfaceSeries(point, times, 7, 1, eta, status);
  EXPECT_EQ(status, 0);
  EXPECT_NEAR(eta[0], crest, 1e-4f);
  EXPECT_NEAR(eta[1], -trough, 1e-4f);
  EXPECT_NEAR(eta[2], eta[3], 1e-4f);  // symmetric about the crest
  EXPECT_NEAR(eta[2], eta[4], 1e-4f);  // and periodic
  EXPECT_NEAR(eta[5], eta[6], 1e-4f);
  // In global axes the point is turned by the wave direction: (0, L/4) at
  // 90 degrees stands a quarter wave on, so the crest comes T/4 later.
  cwtest::set_direction(90.0f);
  const float L = gWaveTable.WACO(1, 1);
  const float side[2] = {0.0f, L / 4.0f};
  const float later = 3.0f;
  StreamFunctionSurfaceSeries(side, &later, 1, 0, eta, status);
  EXPECT_NEAR(eta[0], crest, 1e-4f);
  // Kinematics at the crest: forward velocity, no vertical velocity; a
  // point above the surface takes the surface values.
  float kin[6 * 2];
  const float below[3] = {0.0f, 0.0f, -2.0f}, above[3] = {0.0f, 0.0f, 50.0f};
  StreamFunctionKinematicsSeries(below, times, 1, 1, kin, status);
  EXPECT_GT(kin[0], 0.0f);
  EXPECT_EQ(kin[1], 0.0f);
  EXPECT_NEAR(kin[2], 0.0f, 1e-4f);
  const float surface[3] = {0.0f, 0.0f, crest};
  float top[6], over[6];
  StreamFunctionKinematicsSeries(surface, times, 1, 1, top, status);
  StreamFunctionKinematicsSeries(above, times, 1, 1, over, status);
  for (int q = 0; q < 6; ++q) EXPECT_NEAR(over[q], top[q], 1e-4f) << q;
  EXPECT_GT(top[0], kin[0]);
}

TEST_F(StreamCrestTest, OrderDampingAndBreakingLimit) {
  struct Case {
    float order;
    int terms;
    double damping;
  };
  // Order 0 reaching the fit means 8; above 17 the fit starts with damping
  // 0.3 (a low wave, below 0.75/32.185 of breaking, otherwise starts at 0.5).
  for (const Case& c : {Case{0.0f, 9, 0.5}, Case{17.0f, 18, 0.5}, Case{18.0f, 19, 0.3}}) {
    SCOPED_TRACE(c.order);
    define(3, 50.0f, 0.5f, 12.0f, c.order);
    gConstrainedWaveModule.streamFunctionOrder = static_cast<int>(c.order);
    int status = 99;
    SSFN83_CONSTRAINED(status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(gWaveTable.WACO(1, 2), static_cast<float>(c.terms));
    EXPECT_DOUBLE_EQ(gStreamFunctionBlock.damping, c.damping);
  }
  // An order beyond the solution row is refused.
  define(3, 50.0f, 4.0f, 12.0f, 25.0f);
  int status = 0;
  SSFN83_CONSTRAINED(status);
  EXPECT_EQ(status, -1);
  auto l = listing();
  ASSERT_GE(l.size(), 3u);
  EXPECT_EQ(l[l.size() - 2], " *** ERROR RETURN FROM SSFN83_CONSTRAINED");
  EXPECT_EQ(l.back(), "     ERROR FLAG =    -1");

  // Breaking height for T 12 s in 100 m: g T^2 0.873 tanh(28.7573 d/(g T^2))/32.185 = 37.03 m.
  define(3, 50.0f, 40.0f, 12.0f, 8.0f);
  const float rowBefore = gWaveTable.WACO(1, 1);
  SSFN83_CONSTRAINED(status);
  EXPECT_EQ(status, -2);
  EXPECT_EQ(gWaveTable.WACO(1, 1), rowBefore);  // nothing written
  l = listing();
  ASSERT_GE(l.size(), 4u);
  EXPECT_EQ(l[l.size() - 3], "     ERROR FLAG =    -2");
  EXPECT_EQ(l[l.size() - 2], "     WAVE HT OF  40.00 EXCEEDS     BREAKING HEIGHT OF APPROXIMATELY    37.03");
  EXPECT_EQ(l.back(), "     CHECK YOUR INPUT PARAMETERS");
  // With OPT(10) the wave is fitted under a warning naming row 1.
  gSpecialOptions.OPT[9] = 1;
  define(3, 50.0f, 37.5f, 12.0f, 8.0f);
  SSFN83_CONSTRAINED(status);
  l = listing();
  bool warned = false;
  for (const std::string& line : l)
    if (line.rfind("*** WARNING ***: WAVE HEIGHT", 0) == 0) {
      warned = true;
      EXPECT_NE(line.find("(IWAVE=    1)"), std::string::npos) << line;
      EXPECT_NE(line.find(" EXCCEDS HEIGHT OF BREAKING WAVE REQUIRED BY STREAM FUNCTION "), std::string::npos);
    }
  EXPECT_TRUE(warned);
}

TEST_F(StreamCrestTest, TracesAtTheirLevels) {
  define(3, 50.0f, 4.0f, 12.0f, 8.0f);
  gPrintControlBlock.traceLevel = 6;
  int status = 0;
  SSFN83_CONSTRAINED(status);
  const auto l = listing();
  ASSERT_EQ(l.size(), 6u);
  EXPECT_EQ(l[1], " ENTERING SUBROUTINE SSFN83_CONSTRAINED");
  EXPECT_EQ(l[3], " LEAVING SUBROUTINE SSFN83_CONSTRAINED");
  EXPECT_EQ(l[4], "    WITH OUTPUT PARAMETER:");
  EXPECT_EQ(l[5], "    IERR=    0");
}

// The window check ends the run with exit code 2 (a failed run) after its lines; the
// listing keeps them (the end flushes and closes every unit).
TEST_F(StreamCrestTest, WindowOutsideTheSimulationEndsTheRun) {
  struct Case {
    int status;
    float start, end;
    std::vector<std::string> lines;
  };
  const std::string lead = "    *** ERROR: CONSTRAINED WAVE : ";
  const Case cases[] = {
      {1, -3.5f, 100.0f,
       {"", lead + "START OF STREAM FUNCTION TIME DOMAIN =    -3.5000 IS LOWER THAN START TIME OF TIME SIMULATION    "
                   "0.0000   ***",
        "               INCREASE VALUE OF CONSTRAINED PEAK TIME.", ""}},
      {2, 10.0f, 612.25f,
       {"", lead + "END OF STREAM FUNCTION TIME DOMAIN =   612.2500 IS HIGHER THAN END TIME OF TIME SIMULATION  "
                   "600.0000   ***",
        "               INCREASE VALUE OF SIMULATION LENGTH OR DECREASE VALUE OF CONSTRAINED PEAK TIME.", ""}},
      {3, -3.5f, 612.25f,
       {"", lead + "BOTH START AND END OF STREAM FUNCTION TIME DOMAIN = (   -3.5000,  612.2500) EXCEED RANGE OF "
                   "SIMULATION TIME (    0.0000,  600.0000)   ***",
        "               INCREASE VALUE OF SIMULATION LENGTH AND INCREASE VALUE OF CONSTRAINED PEAK TIME.", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    restart_listing();
    rio::flush(kUnit);
    EXPECT_EXIT(CheckStreamFunctionWindow(kUnit, c.status, c.start, c.end, 600.0f), testing::ExitedWithCode(2), "");
    EXPECT_EQ(listing(), c.lines);
  }
}

TEST_F(StreamCrestTest, EmbeddingChecksTheWindowAtTheStructure) {
  // The structure's plan is the crest point itself: the window is tp -+ 0.75 T.
  prepare(4, 128, 0.5f, 9.0f, 12.0f);
  set_box(10.0f, 10.0f, 0.0f, 0.0f);
  gSeaSimulationInput.SEASIM[5] = 18.0f;  // start exactly 0, end exactly the length: accepted
  int status = 99;
  EmbedStreamFunctionCrest(status);
  EXPECT_EQ(status, 0);
  const ConstrainedWaveModule& m = gConstrainedWaveModule;
  EXPECT_EQ(m.streamFunctionSurface.size(), 129u);  // max(N + 1, 3 T/dt + 1)
  EXPECT_NEAR(m.streamFunctionSurface[0], gWaveTable.crestElevation(1), 1e-4f);
  EXPECT_EQ(m.periodIndex, 25);
  EXPECT_EQ(m.randomElevation, std::vector<float>(m.randomSeries.begin(), m.randomSeries.begin() + 129));

  // A structure reaching 2 wave lengths beyond the crest: the end is later by 2 T.
  set_box(10.0f, 10.0f + 2.0f * m.crestWaveLength, 0.0f, 0.0f);
  EXPECT_EXIT(
      {
        int s = 0;
        EmbedStreamFunctionCrest(s);
      },
      testing::ExitedWithCode(2), "");
  const auto l = listing();
  ASSERT_GE(l.size(), 3u);
  EXPECT_NE(l[l.size() - 3].find("END OF STREAM FUNCTION TIME DOMAIN =    42.0000 IS HIGHER"), std::string::npos)
      << l[l.size() - 3];
}

TEST_F(StreamCrestTest, EmbeddingStopsAtAFailedFitOrAPeriodOffTheGrid) {
  prepare(4, 128, 0.5f, 32.0f, 12.0f);
  set_box(10.0f, 10.0f, 0.0f, 0.0f);
  gConstrainedWaveModule.constrainedHeight = 40.0f;  // beyond breaking
  int status = 0;
  EmbedStreamFunctionCrest(status);
  EXPECT_EQ(status, -2);
  EXPECT_TRUE(has_line(listing(), "Problem after calling SSFN83_CONSTRAINED()"));

  // A period longer than the series leaves no trough element.
  prepare(3, 64, 0.5f, 33.0f, 40.0f);
  set_box(10.0f, 10.0f, 0.0f, 0.0f);
  gConstrainedWaveModule.constrainedHeight = 2.0f;
  gSeaSimulationInput.SEASIM[5] = 100.0f;
  EmbedStreamFunctionCrest(status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(gConstrainedWaveModule.periodIndex, 0);

  // A crest outside the structure's extent: its trough time precedes the grid.
  prepare(4, 128, 0.5f, 4.0f, 10.0f);
  set_box(10.0f, 10.0f, 0.0f, 0.0f);
  int fit = 0;
  SSFN83_CONSTRAINED(fit);
  ASSERT_EQ(fit, 0);
  const float L = gConstrainedWaveModule.crestWaveLength;
  set_box(10.0f + L, 10.0f + L, 0.0f, 0.0f);
  EmbedStreamFunctionCrest(status);
  EXPECT_EQ(status, -1);
}

// Mode 4: the correction alone makes the crest point pass through the
// trough, crest and trough of the fitted wave with zero slopes. T 10 s on a
// 0.5 s grid takes the trough from element 11 (t = T/2).
TEST_F(StreamCrestTest, NewWaveBasisCorrectionMeetsTheSixConditions) {
  prepare(4, 128, 0.5f, 32.0f, 10.0f);
  set_box(10.0f, 10.0f, 0.0f, 0.0f);
  int status = 99;
  EmbedStreamFunctionCrest(status);
  ASSERT_EQ(status, 0);
  ConstrainedWaveModule& m = gConstrainedWaveModule;
  EXPECT_EQ(m.periodIndex, 21);
  m.constrainedWaveReady = true;
  std::vector<float> series = m.randomSeries;
  const float point[3] = {10.0f, 0.0f, 0.0f};
  ApplyStreamFunctionCorrection(1, 129, point, m.timeGrid.data(), series.data(), 1);
  const float crest = gWaveTable.crestElevation(1), trough = -gWaveTable.troughDepth(1);
  auto slope = [&](int i) { return (series[static_cast<std::size_t>(i)] - series[static_cast<std::size_t>(i - 2)]) / 1.0f; };
  // Indices 55, 65, 75: tp - T/2, tp, tp + T/2.
  EXPECT_NEAR(series[54], trough, 1e-4f);
  EXPECT_NEAR(series[64], crest, 1e-4f);
  EXPECT_NEAR(series[74], trough, 1e-4f);
  // Slopes vanish up to the slope shapes' own central differences
  // (1 - O(w^2 dt^2) at their peaks), a few per cent of the slope removed.
  float removed = 0.0f;
  for (int b : {1, 3, 5}) removed = std::max(removed, std::fabs(m.correctionCoefficients[b]));
  for (int i : {55, 65, 75}) EXPECT_NEAR(slope(i), 0.0f, 0.06f * removed + 1e-4f) << i;
}

TEST_F(StreamCrestTest, StreamFunctionReplacementAndBlend) {
  prepare(2, 256, 0.25f, 32.0f, 10.0f);
  set_box(10.0f, 10.0f, 0.0f, 0.0f);
  int status = 99;
  EmbedStreamFunctionCrest(status);
  ASSERT_EQ(status, 0);
  ConstrainedWaveModule& m = gConstrainedWaveModule;
  m.constrainedWaveReady = true;
  m.kinematicsWanted = true;
  const float crest = gWaveTable.crestElevation(1), trough = -gWaveTable.troughDepth(1);
  const float point[3] = {10.0f, 0.0f, -3.0f};
  auto corrected = [&](const float* p) {
    std::vector<float> s = m.randomSeries;
    ApplyStreamFunctionCorrection(1, 257, p, m.timeGrid.data(), s.data(), 1);
    return s;
  };
  // Mode 2 at the crest point: replaced (not blended) at tp and tp -+ T/2.
  std::vector<float> s = corrected(point);
  EXPECT_NEAR(s[128], crest, 1e-4f);  // t = 32 s
  EXPECT_NEAR(s[108], trough, 1e-4f);  // 27 s
  EXPECT_NEAR(s[148], trough, 1e-4f);  // 37 s
  for (int i = 108; i <= 148; ++i) {
    EXPECT_EQ(s[static_cast<std::size_t>(2 * 257 + i)], 0.0f) << i;  // column 3
    EXPECT_EQ(s[static_cast<std::size_t>(5 * 257 + i)], 0.0f) << i;  // column 6
  }
  EXPECT_GT(s[257 + 128], 0.0f);  // forward velocity under the crest

  // Mode 3: the blend weight is 0.5 at 0.625 T and 0 at 0.75 T.
  m.useNewWave = false;
  s = corrected(point);
  const float origin[2] = {0.0f, 0.0f};
  float wave = 0.0f;
  const float tLocal = 25.75f - 32.0f + 10.0f;
  StreamFunctionSurfaceSeries(origin, &tLocal, 1, 1, &wave, status);
  EXPECT_NEAR(s[103], 0.5f * m.randomSeries[103] + 0.5f * wave, 1e-5f);  // 25.75 s
  EXPECT_EQ(s[98], m.randomSeries[98]);                                  // 24.5 s
  EXPECT_EQ(s[158], m.randomSeries[158]);                                // 39.5 s
  // A quarter wave length downstream the crest arrives T/4 later.
  const float downstream[3] = {10.0f + m.crestWaveLength / 4.0f, 0.0f, -3.0f};
  s = corrected(downstream);
  EXPECT_NEAR(s[138], crest, 1e-4f);  // 34.5 s
  // Without kinematics only the elevation is replaced.
  m.kinematicsWanted = false;
  s = corrected(point);
  for (std::size_t i = 257; i < s.size(); ++i) ASSERT_EQ(s[i], m.randomSeries[i]) << i;
  // No points: nothing happens.
  std::vector<float> none = m.randomSeries;
  ApplyStreamFunctionCorrection(0, 257, point, m.timeGrid.data(), none.data(), 1);
  EXPECT_EQ(none, m.randomSeries);
}

// On a 1 s grid three steps before the window reach back beyond one period
// before the crest: those times have no local element and the wave is
// evaluated at them directly.
TEST_F(StreamCrestTest, CoarseGridEvaluatesTheWaveAtItsOwnTimes) {
  prepare(3, 64, 1.0f, 32.0f, 10.0f);
  set_box(10.0f, 10.0f, 0.0f, 0.0f);
  int status = 99;
  EmbedStreamFunctionCrest(status);
  ASSERT_EQ(status, 0);
  ConstrainedWaveModule& m = gConstrainedWaveModule;
  m.constrainedWaveReady = true;
  std::vector<float> s = m.randomSeries;
  const float point[3] = {10.0f, 0.0f, 0.0f};
  ApplyStreamFunctionCorrection(1, 65, point, m.timeGrid.data(), s.data(), 1);
  EXPECT_NEAR(s[32], gWaveTable.crestElevation(1), 1e-4f);
  EXPECT_NEAR(s[27], -gWaveTable.troughDepth(1), 1e-4f);
  EXPECT_NEAR(s[37], -gWaveTable.troughDepth(1), 1e-4f);
  EXPECT_EQ(s[24], m.randomSeries[24]);  // 8 s before: beyond 0.75 T
}

// The crest routines write the coefficients and constants that the linear
// point routines prepare once and then keep (zero coefficients, no
// current): a linear point after any of them finds them prepared again, as
// after a reset of the block. Row 1 holds no wave (length 0) but a failed
// fit's coefficients, so that the series routines copy the row and return
// without a fit or a surface.
TEST_F(StreamCrestTest, LinearPointAfterTheCrestRoutinesPreparesTheBlockAgain) {
  WaveTable& w = gWaveTable;
  // Row 2: a linear wave of period 10 s, height 4 m.
  w.NWAVE = 2;
  w.WAVE(2, 1) = 1.0f;
  w.WAVE(2, 2) = 4.0f;
  w.WAVE(2, 3) = 10.0f;
  int ierr = 0;
  AIRY83(2, ierr);
  ASSERT_EQ(ierr, 0);
  CurrentMemberState& s = gCurrentMemberState;
  MemberLoopControl& l = gMemberLoopControl;
  s.H = 4.0f;
  s.T = 10.0f;
  s.CBETA = 1.0f;
  s.TIME = 0.7f;
  s.ROTM(1, 1) = s.ROTM(2, 2) = s.ROTM(3, 3) = 1.0f;
  gMemberLoadWorkBlock.WKFACT = 1.0f;
  l.IW = 2;
  l.IWTHE = 1;
  l.IWFLG = 1;
  const float P[3] = {3.0f, 0.0f, 80.0f}, times[2] = {0.0f, 1.0f};
  auto cleared = [] {
    const StreamFunctionBlock& b = gStreamFunctionBlock;
    bool zero = b.currentType == 0 && b.Us == 0.0 && b.Ub == 0.0 && b.Omega == 0.0;
    for (double x : b.X) zero = zero && x == 0.0;
    return zero;
  };
  const std::function<void()> routines[] = {
      [&] {
        float eta[2];
        int status = 0;
        StreamFunctionSurfaceSeries(P, times, 2, 1, eta, status);
      },
      [&] {
        float k[12];
        int status = 0;
        StreamFunctionKinematicsSeries(P, times, 2, 1, k, status);
      },
  };
  for (std::size_t r = 0; r < std::size(routines); ++r) {
    SCOPED_TRACE(testing::Message() << "routine " << r);
    WKIN84(P, ierr);
    ASSERT_TRUE(cleared());
    w.WACO(1, 1) = 0.0f;
    w.WACO(1, 2) = 9.0f;
    for (int c = 3; c <= 11; ++c) w.WACO(1, c) = 0.5f * static_cast<float>(c);
    routines[r]();
    ASSERT_FALSE(cleared());
    WKIN84(P, ierr);
    EXPECT_TRUE(cleared());
  }
  reset_member_state();
  reset_block(gMemberLoopControl);
  reset_block(gMemberLoadWorkBlock);
  reset_kinematics_memos();
}

}  // namespace
