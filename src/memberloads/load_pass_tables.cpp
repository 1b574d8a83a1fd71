// The words and tables of the load pass that the member routines share with
// the load-phase driver, the number of load cases of the current type and the
// all-zero test of a stretch of a real array.
#include "memberloads/load_pass_tables.h"

#include <algorithm>
#include <climits>

#include "frame/page.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "memberloads/memberloads_services.h"
#include "waves/member_state.h"

constinit LoadOutputControl gLoadOutputControl;

constinit MemberNodeTables gMemberNodeTables;

void NLCS84(int& NLC, int& IERR) {
  IERR = 0;
  const long long nsel = std::max(gCurrentMemberState.NSEL, 0);
  long long n = 0;
  if (gPrintControlBlock.perDepthNumbering == 1) {
    n = nsel * LoadCaseOffset(gCardCountBlock.nSEA + 1);
  } else {
    n = nsel * std::max(NSTAT, 0) * std::max(gCardCountBlock.nDPTH, 0);
  }
  NLC = static_cast<int>(std::clamp<long long>(n, 0, INT_MAX));
}

void ALLZRO(const float* A, int first, int last, bool flag, bool& write, bool& allZero) {
  allZero = true;
  for (int i = first; i <= last; ++i) {
    if (!(A[i - 1] == 0.0f)) {
      allZero = false;
      break;
    }
  }
  write = !(allZero && flag);
}
