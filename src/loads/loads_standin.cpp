// Least forms of the load phase steps until they are built: each fails with
// the not-built line unless a test lets it pass.
#include <algorithm>
#include <climits>

#include "frame/standin_status.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "memberloads/member_state.h"
#include "loads/loads_services.h"

void SLOA84(int& status) { status = standin_result("SLOA84"); }
void SECP84(int& status) { status = standin_result("SECP84"); }

// Least form of the load-case count of the type: the occurrences times the
// load cases of one water depth times the number of water depths.
void NLCS84(int& NLC, int& IERR) {
  IERR = standin_result("NLCS84");
  const long long n = static_cast<long long>(std::max(gCurrentMemberState.NSEL, 1)) * std::max(NSTAT, 0) *
                      std::max(gCardCountBlock.nDPTH, 1);
  NLC = static_cast<int>(std::min<long long>(n, INT_MAX));
}
