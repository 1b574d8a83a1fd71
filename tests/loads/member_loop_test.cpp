// The member loop's own limits, run directly on member and node tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frame/frame_state.h"
#include "frame/page.h"
#include "input/input_state.h"
#include "input/run_blocks.h"
#include "loads/loads_services.h"
#include "memberloads/memberloads_services.h"
#include "platform/block.h"
#include "support/test_support.h"

namespace {

constexpr int kListing = 77;

TEST(MemberLoop, MoreThan600000EndNodesEndTheLoopWithMinusThree) {
  reset_input_state();
  reset_memberloads_state();
  reset_block(gPrintControlBlock);
  gPrintControlBlock.linesPerPage = 100000;
  gPrintControlBlock.listingUnit = kListing;
  haldutest::UnitCapture listing(kListing);
  // Elements whose ends are not in the node table count two new end nodes
  // each and are passed over: the 300001st brings the count to 600002.
  gRunControlBlock.LOADFS = 2;
  createMemberNodeTables(300001, 2);
  gCurrentMemberState.NBELM = 300001;
  gCurrentMemberState.NNOD = 2;
  int status = 0;
  SULD84(status);
  EXPECT_EQ(status, -3);  // the process goes on: the caller prints its abort banners
  const std::vector<std::string> l = listing.textLines();
  const auto has = [&](const std::string& line) { return std::find(l.begin(), l.end(), line) != l.end(); };
  EXPECT_TRUE(has("     MAXIMUM NO. OF BASIC ELEMENTS OR NODES EXCEEDED.  NMEMB1=  300001 NNOD1=  600002"));
  EXPECT_TRUE(has("     MAXIMUM VALID NO. OF BASIC ELEMENTS OR NODES:   NMEMB1=  300001 NNOD1=  600002"));
  EXPECT_TRUE(has(" *** ERROR RETURN FROM SULD84"));
  EXPECT_TRUE(has("     ERROR FLAG =    -3"));
  createMemberNodeTables(0, 0);
  reset_input_state();
}

}  // namespace
