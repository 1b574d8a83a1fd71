// Kinematics listing of deterministic sea states at the KPRT points: the
// printed values against the point routines called directly, dry points,
// wind points, current lines, calm seas and a failing point routine.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "frame/page.h"
#include "input/hydro_tables.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "loads/loads_services.h"
#include "waves/member_state.h"
#include "memberloads/memberloads_services.h"
#include "platform/block.h"
#include "support/test_support.h"
#include "waves/point_kinematics.h"
#include "waves/wave_services.h"
#include "waves/wind_profile.h"

namespace {

constexpr int kListing = 83;

// Fortran 1PE12.3 of a value of moderate size.
std::string e12(float v) {
  char b[32];
  std::snprintf(b, sizeof b, "%12.3E", static_cast<double>(v));
  return b;
}

int find(const std::vector<std::string>& l, const std::string& text, int from = 0) {
  for (size_t i = static_cast<size_t>(std::max(from, 0)); i < l.size(); ++i)
    if (l[i].find(text) != std::string::npos) return static_cast<int>(i);
  return -1;
}

class KinematicsListing : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_block(gPrintControlBlock);
    gPrintControlBlock.linesPerPage = 100000;
    gPrintControlBlock.listingUnit = kListing;
    reset_run_blocks();
    reset_load_tables();
    reset_member_state();
    reset_block(gWaveTable);
    reset_block(gMemberLoopControl);
    reset_block(gMemberLoadWorkBlock);
    KINSCA = 1.0f;
    capture_ = std::make_unique<haldutest::UnitCapture>(kListing);
    gRunControlBlock.LOADFS = 1;
    DEPTH = 20.0f;
    DepthIndex = 1;
    // Wave 1: linear, height 4 m, length 80 m in 20 m of water; wave 2: calm.
    WaveTable& w = gWaveTable;
    const float L = 80.0f, k = 6.2831855f / L;
    w.WACO(1, 1) = L;
    w.WACO(1, 2) = std::sqrt(9.81f * k * std::tanh(k * 20.0f));
    w.WACO(1, 3) = k;
    w.WACO(1, 4) = 2.0f;
    w.WACO(1, 5) = std::sinh(k * 20.0f);
    w.WAVE(1, 1) = 1.0f;
    w.WAVE(1, 2) = 4.0f;
    w.WAVE(1, 3) = 6.2831855f / w.WACO(1, 2);
    w.WAVE(2, 1) = 9.0f;
    // Points: wet; above the crest; below still water but above the trough;
    // at the height of the second.
    const float points[4][3] = {{0, 0, 10}, {0, 0, 30}, {0, 0, 19}, {5, 0, 30}};
    gCardCountBlock.nKPRT = 4;
    for (int i = 0; i < 4; ++i)
      for (int c = 0; c < 3; ++c) gKinematicsPrintTable.KPRT[i][c] = points[i][c];
    // Wind row 1: power law without gust factor, 20 m/s at 10 m above
    // still water along x.
    const float wind[9] = {1, 20, 0, 1, 10, 0.12f, 1, 4, 0};
    std::copy(wind, wind + 9, gWindTable.WIND[0]);
    // Current table 1: 0.5 m/s at the sea bed to 1.0 m/s at 25 m, along x.
    CurrentTables& c = gCurrentTables;
    c.nTables = 1;
    c.tableNumber(1) = 1;
    c.nLevels(1) = 2;
    c.Z(1, 1) = 0.0f;
    c.Z(2, 1) = 25.0f;
    c.VX(1, 1) = 0.5f;
    c.VX(2, 1) = 1.0f;
  }
  void TearDown() override {
    capture_.reset();
    DepthIndex = 0;
    DEPTH = 0.0f;
  }
  // Sea state k: wave row, current table, wind row; phase steps from 0 by
  // 180 degrees.
  static void seaState(int k, int wave, int current, int wind, int steps) {
    SeaStateTable& t = gSeaStateTable;
    t.NSEAST = std::max(t.NSEAST, k);
    t.SEAST(k, 1) = static_cast<float>(wave);
    t.SEAST(k, 2) = 1.0f;
    t.SEAST(k, 3) = static_cast<float>(current);
    t.SEAST(k, 4) = 1.0f;
    t.SEAST(k, 5) = 0.0f;
    t.SEAST(k, 6) = 180.0f;
    t.SEAST(k, 7) = static_cast<float>(steps);
    t.SEAST(k, 10) = 1.0f;
    t.SEAST(k, 11) = 1.0f;
    t.SEAST(k, 16) = static_cast<float>(wind);
    gSeaStateCountTable.at(k, 7) = 1;
  }
  std::vector<std::string> listing() { return capture_->textLines(); }
  // The expected wave line of point i at the time, from the point routines.
  static std::string waveLine(int i, float time, int current) {
    MemberLoopControl& l = gMemberLoopControl;
    CurrentMemberState& s = gCurrentMemberState;
    l.IW = 1;
    l.IWTHE = 1;
    l.IWFLG = 1;
    s.TIME = time;
    s.CBETA = 1.0f;
    s.SBETA = 0.0f;
    s.ROTM = {};
    for (int c = 1; c <= 3; ++c) s.ROTM(c, c) = 1.0f;
    gMemberLoadWorkBlock.WKFACT = 1.0f;
    gMemberLoadWorkBlock.CURFAC = 1.0f;
    const float* p = gKinematicsPrintTable.KPRT[i - 1];
    float P[3] = {p[0], p[1], p[2]};
    float zw = 0.0f;
    int st = 0;
    WSUR84(P, zw, st);
    const bool dry = P[2] > zw;
    if (dry) P[2] = zw;
    WKIN84(P, st);
    char head[16];
    std::snprintf(head, sizeof head, "   %3d ", i);
    std::string line = std::string(head) + e12(P[0]) + e12(P[1]) + (dry ? "    SURFACE " : e12(P[2])) + e12(zw);
    const MemberGeometryBlock& g = gMemberGeometryBlock;
    for (int c = 1; c <= 3; ++c) line += e12(g.WVEL(c));
    for (int c = 1; c <= 3; ++c) line += e12(g.WACC(c));
    if (current > 0) {
      float VC[3] = {};
      CVEL84(zw - DEPTH, P, current, -1, VC, st);
      line += "\n" + std::string(43, ' ') + "    CURRENT " + e12(VC[0]) + e12(VC[1]) + e12(VC[2]);
      line += "\n" + std::string(43, ' ') + "    TOTAL   " + e12(g.WVEL(1) + VC[0]) + e12(g.WVEL(2) + VC[1]) +
              e12(g.WVEL(3) + VC[2]);
    }
    EXPECT_EQ(st, 0);
    return line;
  }
  static std::string join(const std::vector<std::string>& l, int from, int n) {
    std::string s;
    for (int i = from; i < from + n; ++i) s += (i > from ? "\n" : "") + l[static_cast<size_t>(i)];
    return s;
  }

 private:
  std::unique_ptr<haldutest::UnitCapture> capture_;
};

TEST_F(KinematicsListing, WaveWindAndCurrentAtThePoints) {
  seaState(1, 1, 0, 1, 2);  // wind, no current: phases 0 and 180
  seaState(2, 1, 1, 0, 1);  // current, no wind
  seaState(3, 1, 1, 1, 1);
  gSeaStateCountTable.at(3, 7) = 0;  // not at this depth
  const float T = gWaveTable.WAVE(1, 3);
  int status = 0;
  KPRI84(status);
  ASSERT_EQ(status, 0);
  const std::vector<std::string> l = listing();
  ASSERT_GE(find(l, " W A V E  /  W I N D    K I N E M A T I C S"), 0);
  EXPECT_EQ(find(l, " SEA-STATE NO   3"), -1);

  // Sea state 1: the profile head once, then per step the wind points
  // (at or above both the surface and still water) and the wave table.
  const int head = find(l, " SEA-STATE NO   1   WIND PROFILE INDEX       1 Wind-profile formula       :ABS");
  ASSERT_GT(head, 0);
  EXPECT_EQ(rtrim(l[static_cast<size_t>(head + 1)]),
            std::string(47, ' ') + "Force calculation approach :Velocity Component");
  for (int step = 1; step <= 2; ++step) {
    SCOPED_TRACE(step);
    const std::string phase = step == 1 ? "    0.00" : "  180.00";
    const int w = find(l, " SEA-STATE NO   1   STEP NO   " + std::to_string(step) + "   PHASE" + phase + "    WIND");
    ASSERT_GT(w, head);
    EXPECT_EQ(l[static_cast<size_t>(w + 2)], " POINT    Z-COORDINATE            WIND VELOCITY                      ");
    // Points 2 and 4 are wind points; at 10 m above still water the power
    // law gives the reference speed itself.
    EXPECT_EQ(l[static_cast<size_t>(w + 6)], "     2 " + e12(10.0f) + std::string(12, ' ') + e12(20.0f) + e12(0.0f));
    EXPECT_EQ(l[static_cast<size_t>(w + 7)], "     4 " + e12(10.0f) + std::string(12, ' ') + e12(20.0f) + e12(0.0f));
    // Point 3 lies above the trough at phase 180 but below still water.
    EXPECT_EQ(l[static_cast<size_t>(w + 8)], "");
    const int t = find(l, " SEA-STATE NO   1   STEP NO   " + std::to_string(step) + "   PHASE" + phase, w + 1);
    ASSERT_GT(t, w);
    const float time = (step - 1) * 0.5f * T;
    EXPECT_EQ(join(l, t + 6, 4),
              waveLine(1, time, 0) + "\n" + waveLine(2, time, 0) + "\n" + waveLine(3, time, 0) + "\n" +
                  waveLine(4, time, 0));
  }
  // Point 3 is dry in the trough and so listed at the surface.
  EXPECT_NE(waveLine(3, 0.5f * T, 0).find("    SURFACE "), std::string::npos);
  EXPECT_EQ(waveLine(3, 0.0f, 0).find("    SURFACE "), std::string::npos);

  // Sea state 2: no wind lines, a CURRENT and a TOTAL line per point.
  const int c = find(l, " SEA-STATE NO   2   STEP NO   1   PHASE    0.00");
  ASSERT_GT(c, 0);
  EXPECT_EQ(find(l, "    WIND", c), -1);
  EXPECT_EQ(join(l, c + 6, 12),
            waveLine(1, 0.0f, 1) + "\n" + waveLine(2, 0.0f, 1) + "\n" + waveLine(3, 0.0f, 1) + "\n" +
                waveLine(4, 0.0f, 1));
  EXPECT_EQ(find(l, "    CURRENT ", head), c + 7);  // none before sea state 2
}

TEST_F(KinematicsListing, CalmSeaAndWhenNothingIsPrinted) {
  seaState(1, 2, 0, 1, 3);  // calm with wind
  seaState(2, 2, 0, 0, 3);  // calm without wind
  int status = 0;
  KPRI84(status);
  ASSERT_EQ(status, 0);
  std::vector<std::string> l = listing();
  const int calm = find(l, " SEA-STATE NO   1   CALM SEA    WIND ONLY");
  ASSERT_GT(calm, 0);
  ASSERT_EQ(l.size(), static_cast<size_t>(calm + 10));  // one wind line ends the listing
  EXPECT_EQ(rtrim(l[static_cast<size_t>(calm + 2)]),
            " SEA-STATE NO   1   WIND PROFILE INDEX       1 Wind-profile formula       :ABS");
  // Points 2 and 4 share a height: only point 2; points 1 and 3 are below
  // still water.
  EXPECT_EQ(l[static_cast<size_t>(calm + 9)], "     2 " + e12(10.0f) + std::string(12, ' ') + e12(20.0f) + e12(0.0f));
  EXPECT_EQ(find(l, " SEA-STATE NO   2"), -1);
  EXPECT_EQ(find(l, "STEP NO"), -1);

  // Not a deterministic run, or no KPRT point: nothing at all.
  for (int loadfs : {2, 1}) {
    SetUp();
    seaState(1, 1, 0, 1, 1);
    gRunControlBlock.LOADFS = loadfs;
    if (loadfs == 1) gCardCountBlock.nKPRT = 0;
    KPRI84(status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(listing().empty()) << loadfs;
  }
}

TEST_F(KinematicsListing, FailingPointRoutineEndsTheListing) {
  gWindTable.WIND[0][7] = 7.0f;  // no such profile formula
  seaState(1, 2, 0, 1, 1);
  seaState(2, 1, 0, 0, 1);
  int status = 0;
  KPRI84(status);
  EXPECT_LT(status, 0);
  const std::vector<std::string> l = listing();
  const int e = find(l, " *** ERROR RETURN FROM KPRI84");
  ASSERT_GT(e, 0);
  EXPECT_EQ(l[static_cast<size_t>(e + 1)], "     ERROR FLAG =    -1");
  EXPECT_EQ(find(l, " SEA-STATE NO   2"), -1);
}

}  // namespace
