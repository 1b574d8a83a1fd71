/*
 * Defines two listing counters and a routine that returns them, together with load tables and
 * switches declared elsewhere, to their starting values.
 */
#include "memberloads/module_data.h"

#include "memberloads/memberloads_services.h"
#include "memberloads/morison_part.h"
#include "platform/block.h"

int gPointListingRows = 0;
int gPreviousDebugMember = 0;

void reset_module_data() {
  gPointListingRows = 0;
  gPreviousDebugMember = 0;
  gSurfaceCutGeometry = SurfaceCutGeometry{};
  gMemberProfile = MemberProfile{};
  gSurfaceCutTable = SurfaceCutTable{};
  LCALM = 0;
  ISBEND = 0;
  ISBLOW = 0;
  // Not a plain zero: MLOA84 only tests IWET1 against 0, so -1 counts as set and the loaded part
  // goes before its extension.
  IWET1 = -1;
  IWET2 = -1;
  LAUTSG = 0;
  ISELPT.fill(0);
  reset_block(gSegmentedGrowthTable);
  gCoefficientSource = CoefficientSource{};
  gDefaultCoefficientFlag = 1;
  MacCamyFuchsSwitch = 0;
  gPartLoadControl = PartLoadControl{};
  gBuoyancyTotalsBlock = BuoyancyTotalsBlock{};
  gEqualSegmentCount = 0;
  clear_zero_block(gLoadCaseTotals);
  reset_block(gStructureTotalsBlock);
  mlpart::gBuoyancyOptions = mlpart::BuoyancyOptions{};
}
