// Deterministic sea states: rows of the sea-state table, distinct waves,
// step and load-case counts per sea state and depth, print-step positions,
// and the input errors of the preprocessing.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "card_feed.h"
#include "input/card_tables.h"
#include "input/load_tables.h"
#include "input/post_input.h"
#include "input/sea_states_deterministic.h"
#include "waves/wave_services.h"

namespace {

using cardfeed::CardFeed;

struct Sea {
  float theory = 1.0f;
  float height = 10.0f;
  float period = 12.0f;
  float steps = 4.0f;
  float heading = 0.0f;
  float current = 0.0f;
  float selector = 0.0f;   // design loads
  float wind = 0.0f;       // wind profile index
  float windMethod = 0.0f;
  float depthIndex = 0.0f;
  float dopplerPlus1 = 0.0f;
  float kinematics = 1.0f;
};

class SeaStates : public CardFeed {
 protected:
  void SetUp() override {
    CardFeed::SetUp();
    reset_load_tables();
    reset_block(gWaveTable);
    gRunControlBlock.LOADFS = 1;
  }
  void TearDown() override {
    reset_load_tables();
    CardFeed::TearDown();
  }
  // Appends a sea state as the SEA and SEAO cards leave it in the table.
  int add(const Sea& s) {
    const int v = ++gCardCountBlock.nSEA;
    SeaCardTable& t = gSeaCardTable;
    t.SEA(v, 1) = s.theory;
    t.SEA(v, 2) = s.current;
    t.SEA(v, 3) = s.height;
    t.SEA(v, 4) = s.period;
    t.SEA(v, 5) = 1.0f;
    t.SEA(v, 6) = 0.0f;
    t.SEA(v, 7) = 30.0f;
    t.SEA(v, 8) = s.steps;
    t.SEA(v, 9) = s.heading;
    t.SEA(v, 10) = static_cast<float>(v);
    t.SEA(v, 11) = s.kinematics;
    t.SEA(v, 12) = 1.0f;
    t.SEA(v, 15) = s.selector;
    t.SEA(v, 16) = s.wind;
    t.SEA(v, 17) = s.windMethod;
    t.SEA(v, 18) = s.depthIndex;
    t.SEA(v, 19) = s.dopplerPlus1;
    return v;
  }
  void depths(std::initializer_list<int> indices) {
    int k = 0;
    for (int i : indices) {
      gDepthTable.depth[k] = 50.0f + k;
      gDepthTable.depthIndex[k] = i;
      ++k;
    }
    gCardCountBlock.nDPTH = k;
  }
  void currentTable(float number) {
    CurrentTables& c = gCurrentTables;
    c.tableNumber(++c.nTables) = number;
  }
  // The post-input checks and the preprocessing, as the input phase runs them.
  void run() {
    POST81(LOGERR);
    SPRD81(LOGERR);
  }
  static float seast(int v, int c) { return gSeaStateTable.SEAST(v, c); }
  static float wave(int i, int c) { return gWaveTable.WAVE(i, c); }
  static int& count(int row, int word) { return gSeaStateCountTable.at(row, word); }
  bool listed(const std::string& part) {
    for (const auto& l : listing())
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
};

TEST_F(SeaStates, LinearVariantsShareOneWaveAndKeepTheirTreatment) {
  depths({0});
  add({.theory = 1.2f});
  add({.theory = 1.3f, .steps = 8.0f, .kinematics = 0.9f});  // other stepping and factor
  run();
  EXPECT_FALSE(LOGERR);
  EXPECT_EQ(gSeaStateTable.NSEAST, 2);
  ASSERT_EQ(gWaveTable.NWAVE, 1);
  EXPECT_EQ(wave(1, 1), 1.0f);
  EXPECT_EQ(wave(1, 2), 10.0f);
  EXPECT_EQ(wave(1, 3), 12.0f);
  EXPECT_EQ(seast(1, 1), 1.0f);
  EXPECT_EQ(seast(2, 1), 1.0f);
  EXPECT_NEAR(seast(1, 2), 2.0f, 1e-5f);
  EXPECT_NEAR(seast(2, 2), 3.0f, 1e-5f);
  EXPECT_EQ(seast(2, 7), 8.0f);
  EXPECT_EQ(seast(2, 10), 0.9f);
}

TEST_F(SeaStates, StreamFunctionOrderAndItsWaveRow) {
  depths({0});
  add({.theory = 6.0f});   // no order given: 8
  add({.theory = 6.08f});  // the same wave
  add({.theory = 6.12f});  // another order
  add({.theory = 5.0f});
  run();
  ASSERT_EQ(gWaveTable.NWAVE, 3);
  EXPECT_FLOAT_EQ(wave(1, 1), 6.08f);
  EXPECT_EQ(seast(1, 2), 8.0f);
  EXPECT_EQ(seast(2, 1), 1.0f);
  EXPECT_FLOAT_EQ(wave(2, 1), 6.12f);
  EXPECT_EQ(seast(3, 2), 12.0f);
  EXPECT_EQ(wave(3, 1), 5.0f);
  EXPECT_EQ(seast(4, 2), 0.0f);
}

TEST_F(SeaStates, DopplerZeroWithCurrentsSplitsByHeadingAndCurrent) {
  struct Case {
    const char* what;
    float dopplerPlus1;
    bool api;
    int apiSwitch;
    int waves;
  };
  const Case cases[] = {
      {"Doppler switch 0 on the sea state", 1.0f, false, 0, 3},
      {"blank switch without API card: -1", 0.0f, false, 0, 1},
      {"blank switch takes the API card's 0", 0.0f, true, 0, 3},
      {"blank switch takes the API card's -1", 0.0f, true, -1, 1},
  };
  for (const Case& c : cases) {
    restart();
    reset_load_tables();
    reset_block(gWaveTable);
    gRunControlBlock.LOADFS = 1;
    gRunControlBlock.apiGiven = c.api ? 1 : 0;
    gRunControlBlock.apiDopplerSwitch = c.apiSwitch;
    depths({0});
    currentTable(7.0f);
    currentTable(9.0f);
    add({.heading = 0.0f, .current = 9.0f, .dopplerPlus1 = c.dopplerPlus1});
    add({.heading = 45.0f, .current = 9.0f, .dopplerPlus1 = c.dopplerPlus1});
    add({.heading = 0.0f, .current = 7.0f, .dopplerPlus1 = c.dopplerPlus1});
    run();
    EXPECT_FALSE(LOGERR) << c.what;
    EXPECT_EQ(gWaveTable.NWAVE, c.waves) << c.what;
    EXPECT_EQ(seast(1, 3), 2.0f) << c.what;  // position of table 9
    EXPECT_EQ(seast(3, 3), 1.0f) << c.what;
    EXPECT_EQ(wave(1, 4), 2.0f) << c.what;
    EXPECT_EQ(wave(1, 7), c.dopplerPlus1 == 1.0f || c.api ? c.apiSwitch : -1.0f) << c.what;
  }
}

TEST_F(SeaStates, LoadCasesByDesignLoadsAndWindAndCalmSea) {
  depths({0});
  gCardCountBlock.nWIND = 2;
  gWindTable.WIND[0][0] = 3.0f;
  gWindTable.WIND[1][0] = 5.0f;
  add({.steps = 12.0f, .selector = 1.0f});                                   // 2 cases, 12 steps
  add({.steps = 12.0f, .selector = 3.0f});                                   // 1 case
  add({.steps = 4.0f, .wind = 5.0f, .windMethod = 1.0f});                    // wind case: 6, 6
  add({.steps = 4.0f, .wind = 4.0f, .windMethod = 1.0f});                    // no such profile
  add({.theory = 9.0f, .steps = 7.0f});                                      // calm sea
  run();
  EXPECT_FALSE(LOGERR);
  const int cases[] = {2, 1, 6, 4, 1};
  for (int v = 1; v <= 5; ++v) EXPECT_EQ(count(v, 1), cases[v - 1]) << v;
  EXPECT_EQ(seast(3, 16), 2.0f);
  EXPECT_EQ(seast(4, 16), 0.0f);
  EXPECT_EQ(seast(1, 13), 1.0f);
  // Calm sea: no height, period or stepping, and one step.
  for (int c = 3; c <= 7; ++c) EXPECT_EQ(gSeaCardTable.SEA(5, c), 0.0f) << c;
  EXPECT_EQ(gSeaCardTable.SEA(5, 8), 1.0f);
  EXPECT_EQ(seast(5, 7), 1.0f);
  // Totals of the run in the entries of depth 1: steps 12+12+6+4+1.
  EXPECT_EQ(NSTAT, 35);
  EXPECT_EQ(count(0, 7), 35);
  EXPECT_EQ(count(-1, 7), 14);
  EXPECT_EQ(gPrintControlBlock.perDepthNumbering, 0);
}

TEST_F(SeaStates, PerDepthNumberingCountsPairsAndCasesThroughEachDepth) {
  depths({1, 2, 3});
  add({.steps = 3.0f, .depthIndex = 1.0f});
  add({.steps = 5.0f, .selector = 1.0f, .depthIndex = 3.0f});
  add({.steps = 2.0f, .depthIndex = 1.0f});
  run();
  EXPECT_FALSE(LOGERR);
  EXPECT_EQ(gPrintControlBlock.perDepthNumbering, 1);
  const DepthLoadCaseTables& d = gDepthLoadCaseTables;
  EXPECT_EQ(d.pairNumber(1, 1), 1);
  EXPECT_EQ(d.pairNumber(3, 2), 2);
  EXPECT_EQ(d.pairNumber(1, 3), 3);
  EXPECT_EQ(d.pairNumber(2, 2), 0);
  // Load cases through depth m: sea state 2 (2 cases) only at depth 3.
  EXPECT_EQ(d.loadCasesThrough(1, 2), 0);
  EXPECT_EQ(d.loadCasesThrough(2, 2), 0);
  EXPECT_EQ(d.loadCasesThrough(3, 2), 2);
  EXPECT_EQ(d.loadCasesThrough(3, 1), 3);
  // Words 2-5 of the sea-state rows: cumulative cases and steps.
  EXPECT_EQ(count(1, 4), 3);
  EXPECT_EQ(count(2, 4), 2);
  EXPECT_EQ(count(2, 5), 5);
  EXPECT_EQ(count(3, 2), 3 + 2 + 2);
  EXPECT_EQ(count(3, 3), 3 + 5 + 2);
  // Per-depth totals: last sea state, cases and steps of depths 1 and 3.
  EXPECT_EQ(count(-2, 7), 3);
  EXPECT_EQ(count(-1, 7), 5);
  EXPECT_EQ(count(0, 7), 5);
  EXPECT_EQ(count(-2, 9), 2);
  EXPECT_EQ(count(0, 9), 5);
  EXPECT_EQ(count(1, 8), -1);  // depth row 2 runs nothing
  EXPECT_EQ(NSTAT, 5);         // the largest depth
  EXPECT_EQ(gSeaStateDepthTables.active(2, 3), 1);
  EXPECT_EQ(gSeaStateDepthTables.active(2, 1), 0);
}

TEST_F(SeaStates, StepLimit) {
  for (int steps : {200000, 200001}) {
    restart();
    reset_load_tables();
    gRunControlBlock.LOADFS = 1;
    depths({0});
    add({.steps = static_cast<float>(steps - 1)});
    add({.steps = 1.0f});
    run();
    EXPECT_EQ(NSTAT, steps);
    EXPECT_EQ(LOGERR, steps > 200000) << steps;
    EXPECT_EQ(listed("    *** ERROR: TOTAL NUMBER OF TIME STEPS TOO LARGE NSTAT=200001"),
              steps > 200000);
  }
}

TEST_F(SeaStates, HugeStepCountsAreTooManyStepsWithoutOverflow) {
  // Step counts near the integer range, with the wind case adding two and
  // per-depth numbering summing over the depths: the counts saturate and
  // the run is rejected by the step limit.
  for (bool perDepth : {false, true}) {
    restart();
    reset_load_tables();
    gRunControlBlock.LOADFS = 1;
    gCardCountBlock.nWIND = 1;
    gWindTable.WIND[0][0] = 1.0f;
    if (perDepth) {
      depths({1, 1});  // repeated index: both depths run every sea state of index 1
    } else {
      depths({0});
    }
    add({.steps = 3.0e9f, .wind = 1.0f, .windMethod = 1.0f, .depthIndex = 1.0f});
    add({.steps = -3.0e9f, .depthIndex = 1.0f});
    gMemberRangeTables.XMPRT(1, 6) = 2.0f;
    gMemberRangeTables.XMPRT(1, 7) = 5.0f;
    gMemberRangeTables.XMPRT(2, 6) = 0.0f;
    gMemberRangeTables.XMPRT(2, 7) = 0.0f;
    gCardCountBlock.nMPRT = 2;
    run();
    EXPECT_TRUE(LOGERR) << perDepth;
    EXPECT_EQ(NSTAT, std::numeric_limits<int>::max()) << perDepth;
    EXPECT_TRUE(listed("    *** ERROR: TOTAL NUMBER OF TIME STEPS TOO LARGE NSTAT=2147483647"));
    EXPECT_EQ(count(2, 1), std::numeric_limits<int>::max()) << perDepth;
  }
}

TEST_F(SeaStates, PrintStepPositions) {
  depths({0});
  gCardCountBlock.nWIND = 1;
  gWindTable.WIND[0][0] = 1.0f;
  add({.steps = 3.0f, .wind = 1.0f, .windMethod = 1.0f});  // 5 steps
  add({.steps = 4.0f});
  struct Case {
    float seaState, step, expected;
  };
  // NSTAT 9, NSEAST 2; a request for what does not exist keeps its value.
  constexpr float kKept = -1.0f;
  const Case cases[] = {
      {1, 2, 2},      // a single step
      {2, 3, 5 + 3},  // after the steps and the two wind steps of sea state 1
      {2, 0, 9 + 2},  // all steps of sea state 2
      {0, 4, 2 + 9 + 4 + 1},
      {0, 0, 2 + 9 + 1},
      {3, 1, kKept},  // no such sea state
      {1, 4, kKept},  // no such step
      {0, 5, kKept},
  };
  MemberRangeTables& m = gMemberRangeTables;
  int k = 0;
  for (const Case& c : cases) {
    ++k;
    m.XMPRT(k, 6) = c.seaState;
    m.XMPRT(k, 7) = c.step;
  }
  gCardCountBlock.nMPRT = k;
  run();
  ASSERT_EQ(NSTAT, 9);
  k = 0;
  for (const Case& c : cases) {
    ++k;
    EXPECT_EQ(m.XMPRT(k, 6), c.expected == kKept ? c.seaState : c.expected) << k;
  }
}

TEST_F(SeaStates, PerDepthPrintRequestsKeepSeaStateAndStep) {
  depths({1, 2});
  add({.depthIndex = 1.0f});
  add({.depthIndex = 2.0f});
  gMemberRangeTables.XMPRT(1, 6) = 1.95f;
  gMemberRangeTables.XMPRT(1, 7) = 2.0f;
  gCardCountBlock.nMPRT = 1;
  run();
  EXPECT_EQ(gMemberRangeTables.XMPRT(1, 6), 2.0f);
  EXPECT_EQ(gMemberRangeTables.XMPRT(1, 7), 2.0f);
}

TEST_F(SeaStates, NoSeaStateLeavesPrintRequestsAlone) {
  depths({0});
  gMemberRangeTables.XMPRT(1, 6) = 0.0f;
  gCardCountBlock.nMPRT = 1;
  gWaveFrequencyLists.largestAmplitude = 3.0f;  // left from an earlier run
  run();
  EXPECT_EQ(gWaveFrequencyLists.largestAmplitude, 0.0f);
  EXPECT_EQ(gSeaStateTable.NSEAST, 0);
  EXPECT_EQ(gWaveTable.NWAVE, 0);
  EXPECT_EQ(NSTAT, 0);
  EXPECT_EQ(gMemberRangeTables.XMPRT(1, 6), 0.0f);
}

TEST_F(SeaStates, InputErrors) {
  depths({0});
  currentTable(1.0f);
  add({.current = 2.0f});    // no current table 2
  add({.selector = 7.0f});   // beyond the design-load table
  add({.current = 1.0f, .selector = 6.0f});
  run();
  EXPECT_TRUE(LOGERR);
  EXPECT_TRUE(listed("    *** ERROR:UNDEFINED CURRENT TABLE NUMBER  1TH CARD *SEA *"));
  EXPECT_TRUE(listed("DESIGN LOAD SELECTOR ABOVE 6 ON SEA STATE NO     2"));
  EXPECT_EQ(seast(1, 3), 2.0f);  // the given number stays
  EXPECT_EQ(seast(3, 3), 1.0f);
  EXPECT_EQ(count(2, 1), 4);     // the steps stand in for the load cases
  EXPECT_EQ(count(3, 1), 2);
}

TEST_F(SeaStates, NothingIsWrittenBeyondTheCountAndWaveTables) {
  depths({0});
  for (int v = 1; v <= 3001; ++v) add({.height = static_cast<float>(v)});
  run();
  EXPECT_TRUE(LOGERR);
  EXPECT_EQ(gWaveTable.NWAVE, 3000);
  EXPECT_EQ(seast(3001, 1), 0.0f);
  EXPECT_EQ(gSeaStateTable.NSEAST, 3001);
  EXPECT_EQ(count(3, 6), -1);  // the post-input checks' sea-state code
  EXPECT_TRUE(listed("MORE SEA STATES THAN THE STEP COUNT TABLE HOLDS, NSEA=    3001"));
  EXPECT_TRUE(listed("MORE DISTINCT WAVES THAN THE WAVE TABLE HOLDS, SEA STATE NO  3001"));
}

}  // namespace
