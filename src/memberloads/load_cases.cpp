// Load-case numbers of the current step on the load interface file, in both
// numbering modes, and the values of the per-depth numbering taken from the
// counting tables of the sea-state preprocessing.
#include <algorithm>
#include <climits>
#include <cmath>

#include "frame/page.h"

#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "memberloads/member_common.h"
#include "memberloads/memberloads_services.h"
#include "waves/wave_services.h"

namespace {

long long load_case(CurrentMemberState& s, MemberLoopControl& l) {
  const long long lc0 = gRunControlBlock.LONO;
  if (gPrintControlBlock.perDepthNumbering == 1) {
    const int nsea = gCardCountBlock.nSEA;
    // ISTAT counts within the sea state here: LoadCaseOffset(nsea + 1) is the length of one ISEL
    // block, and LoadCaseOffset(ISEA) the cases of the sea states before this one.
    long long lc = lc0 + l.ISTAT - 1 + static_cast<long long>(l.ISEL - 1) * LoadCaseOffset(nsea + 1);
    if (l.ISEA > 1) lc += LoadCaseOffset(l.ISEA);
    return lc;
  }
  // Blocks of NSTAT cases, the depths inside ISEL: with LONO 1, NSTAT 10, nDPTH 2, ISEL 2,
  // DepthIndex 2 and ISTAT 3 the case is 1 + 2 + (2 + 1) * 10 = 33.
  return lc0 + l.ISTAT - 1 +
         (static_cast<long long>(l.ISEL - 1) * gCardCountBlock.nDPTH + DepthIndex - 1) * static_cast<long long>(NSTAT);
}

int clamp_int(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

}  // namespace

bool FiniteMemberLoads(const float* v, int n) {
  for (int i = 0; i < n; ++i) {
    if (std::isfinite(v[i])) continue;
    ListingWrite(2, "(/,A,I8,A,I10,A)", " *** ERROR: LOADS OF MEMBER", ml::user_member(), " IN LOAD CASE",
                 clamp_int(load_case(gCurrentMemberState, gMemberLoopControl)), " ARE NOT FINITE (NaN OR INFINITY)");
    return false;
  }
  return true;
}

// The table holds running sums, so row k - 1 gives the cases before sea state k; the row stops at
// 3000.
int LoadCaseOffset(int k) {
  if (k <= 1) return 0;
  const int row = std::min(k - 1, 3000);
  return gSeaStateCountTable.at(row, 2);
}

int PerDepthStartISTAT(int isea, int depth) {
  if (depth <= 1 || isea < 1 || isea > DepthLoadCaseTables::kSeaStates || depth > 20) return 0;
  return gDepthLoadCaseTables.loadCasesThrough(depth - 1, isea);
}

void LDCS84(int& LC, int& IERR) {
  LC = clamp_int(load_case(gCurrentMemberState, gMemberLoopControl));
  IERR = 0;
}

// LONO is taken off before clamping, so the index starts at 1 for the first case.
void LDIX84(int& ILC, int& IERR) {
  ILC = clamp_int(load_case(gCurrentMemberState, gMemberLoopControl) - gRunControlBlock.LONO + 1);
  IERR = 0;
}
