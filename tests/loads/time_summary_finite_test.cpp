// The total load summary of a time-simulated sea refuses a step whose time
// or any of its six loads is not a number or infinite before its line is
// written: such a value would otherwise be listed, and the vertical force
// and the moment about z are not part of the base shear and overturning
// moment that are checked after the line.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "frame/page.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "loads/loads_services.h"
#include "loads/run_state.h"
#include "platform/record_io.h"
#include "storage/storage_services.h"
#include "storage_fixture.h"
#include "support/test_support.h"
#include "waves/member_state.h"

namespace {

using namespace haldutest;

constexpr int kListing = 81;

class TimeSummarySteps : public ::testing::Test {
 protected:
  void TearDown() override {
    rio::close(kListing);
    reset_storage_state();
    reset_run_state();
  }
  // SUML84 of one sea state of two steps of dt from t0 whose load history
  // holds the given twelve values; the listing's lines.
  std::vector<std::string> summary(const float (&history)[12], float t0, float dt, int& status) {
    reset_run_state();
    gPrintControlBlock.linesPerPage = 100000;
    gPrintControlBlock.listingUnit = kListing;
    gRunControlBlock.LOADFS = 3;
    gSeaStateTable.NSEAST = 1;
    gCurrentMemberState.T0 = t0;
    gCurrentMemberState.DELTAT = dt;
    EXPECT_EQ(rio::open(kListing, {.file = dir.file("listing.txt"), .status = "REPLACE"}), 0);
    EXPECT_TRUE(loadstest::openLoadPhaseStorage(kListing));
    MemberLoopControl& l = gMemberLoopControl;
    l.IHFILE = 7;
    l.IPHTOT = 1;
    l.NSTEP = 2;
    int ip = l.IPHTOT;
    MAWT02(7, ip, 12, history);
    EXPECT_GE(gSAFE.IERR, 0);
    status = 0;
    SUML84(status);
    rio::close(kListing);
    reset_storage_state();
    return lines(readFile(dir.path() / "listing.txt"));
  }
  TempDir dir;
};

// Step 2 holds a NaN or an infinity in each load in turn, or its time lies
// beyond the single-precision range: the summary ends with the line naming
// the step, without the step's line, the maxima or the weight summary, and
// nothing else of the listing shows a NaN or an infinity.
TEST_F(TimeSummarySteps, NonFiniteTimeOrLoadOfAStepFailsTheSummary) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    int word;  // of step 2 (0 to 5: LX .. MZ), -1: none
    float value;
    float t0 = 100.0f, dt = 0.5f;
  };
  const Case cases[] = {
      {"LX NaN", 0, nan},  {"LY infinite", 1, -inf}, {"LZ NaN", 2, nan}, {"LZ infinite", 2, inf},
      {"MX NaN", 3, nan},  {"MY infinite", 4, inf},  {"MZ NaN", 5, nan}, {"MZ infinite", 5, -inf},
      // 3E38 + 1E38 overflows single precision.
      {"time infinite", -1, 0.0f, 3.0e38f, 1.0e38f},
  };
  const std::string refused = " *** ERROR: LOADS OF SEASTATE NO    1 STEP       2 ARE NOT FINITE (NaN OR INFINITY)";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    float history[12] = {3, 4, -1, 0, 10, 0, -4, 3, -2, 6, 8, 1};
    if (c.word >= 0) history[6 + c.word] = c.value;
    int status = 0;
    const std::vector<std::string> l = summary(history, c.t0, c.dt, status);
    EXPECT_EQ(status, -1);
    int errors = 0, steps = 0;
    bool maxima = false, weights = false;
    for (const std::string& line : l) {
      if (line == refused) {
        ++errors;
        continue;
      }
      EXPECT_EQ(line.find("NaN"), std::string::npos) << line;
      EXPECT_EQ(line.find("Inf"), std::string::npos) << line;
      steps += line.rfind("               1  ", 0) == 0 || line.rfind("               2  ", 0) == 0;
      maxima = maxima || line.rfind("       MAXIMUM BASE SHEAR", 0) == 0;
      weights = weights || line == " W E I G H T   A N D   B U O Y A N C Y   S U M M A R Y : ";
    }
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(steps, 1);  // the line of step 1 only
    EXPECT_FALSE(maxima);
    EXPECT_FALSE(weights);
  }
}

}  // namespace
