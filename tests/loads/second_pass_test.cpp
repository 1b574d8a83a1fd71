// The second-pass preparation: each requesting sea state restarts at the
// phase of the first pass's extreme that its option names.
#include <gtest/gtest.h>

#include "frame/page.h"
#include "input/load_tables.h"
#include "input/input_state.h"
#include "loads/loads_services.h"
#include "platform/block.h"
#include "waves/wave_services.h"

namespace {

class SecondPass : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_input_state();
    reset_block(gPrintControlBlock);
    DepthIndex = 1;
  }
  void TearDown() override { reset_input_state(); }
  // Sea state k with option `option`, the four phases of the first pass,
  // load cases `cases` and SEA-card steps starting at 10 by 30, 12 steps.
  static void seaState(int k, int option, float p1, float p2, float p3, float p4, int cases, bool active = true) {
    SeaStateTable& t = gSeaStateTable;
    t.NSEAST = std::max(t.NSEAST, k);
    t.SEAST(k, 4) = 2.0f;
    t.SEAST(k, 5) = 10.0f;
    t.SEAST(k, 6) = 30.0f;
    t.SEAST(k, 7) = 12.0f;
    t.SEAST(k, 13) = static_cast<float>(option);
    t.SEAST(k, 14) = p1;
    t.SEAST(k, 15) = p2;
    t.SEAST(k, 18) = p3;
    t.SEAST(k, 19) = p4;
    gSeaStateCountTable.at(k, 1) = cases;
    gSeaStateCountTable.at(k, 7) = active ? 1 : 0;
  }
};

TEST_F(SecondPass, StartAndIncrementByOption) {
  struct Case {
    int option;
    float start, increment;
    int steps;
  };
  // p1 40 (maximum base shear), p2 220 (maximum moment), p3 -30 (minimum
  // base shear), p4 100 (minimum moment).
  const Case cases[] = {{1, 40, 180, 2}, {2, 40, 0, 1}, {3, 220, 0, 1},
                        {4, -30, 0, 1},  {5, 100, 0, 1}, {6, -30, 130, 2}};
  int k = 0;
  for (const Case& c : cases) seaState(++k, c.option, 40, 220, -30, 100, c.steps);
  seaState(7, 0, 40, 220, -30, 100, 12);          // no request: SEA-card steps
  seaState(8, 2, 40, 220, -30, 100, 1, false);    // not run at this depth
  int status = 5;
  SECP84(status);
  EXPECT_EQ(status, 0);
  const SeaStateTable& t = gSeaStateTable;
  k = 0;
  for (const Case& c : cases) {
    ++k;
    EXPECT_EQ(t.SEAST(k, 4), 1.0f) << c.option;
    EXPECT_EQ(t.SEAST(k, 5), c.start) << c.option;
    EXPECT_EQ(t.SEAST(k, 6), c.increment) << c.option;
    EXPECT_EQ(t.SEAST(k, 7), static_cast<float>(c.steps)) << c.option;
  }
  for (const int untouched : {7, 8}) {
    EXPECT_EQ(t.SEAST(untouched, 4), 2.0f);
    EXPECT_EQ(t.SEAST(untouched, 5), 10.0f);
    EXPECT_EQ(t.SEAST(untouched, 6), 30.0f);
    EXPECT_EQ(t.SEAST(untouched, 7), 12.0f);
  }
  // The second pass numbers its load cases by the cases of the active sea
  // states, one per step.
  EXPECT_EQ(NSTAT, 2 + 1 + 1 + 1 + 1 + 2 + 12);
}

}  // namespace
