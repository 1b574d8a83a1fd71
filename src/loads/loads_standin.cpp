// Least forms of the load phase steps until they are built: each fails with
// the not-built line unless a test lets it pass. COND84 always fails.
#include <algorithm>
#include <climits>

#include "frame/standin_status.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "memberloads/member_state.h"
#include "loads/loads_services.h"

LoadOutputControl gLoadOutputControl;
int NWCD3 = 0;
int NWMDL = 0;
int NTYPE = 0;
int LFILE = 0;
int NCOND = 0;
int SurfaceSeriesOption = 0;

void SLOA84(int& status) { status = standin_result("SLOA84"); }
void GRSP84(int& status) { status = standin_result("GRSP84"); }
void SECP84(int& status) { status = standin_result("SECP84"); }
void ORVINP(int& status) { status = standin_result("ORVINP"); }
void KPRI84(int& status) { status = standin_result("KPRI84"); }
void SURORG_LINSUP(int& status) { status = standin_result("SURORG_LINSUP"); }
void COND84(int& status) { status = -1; }
void ORVINP_END(int& status) { status = standin_result("ORVINP_END"); }

// Member and node tables of the load pass: sized by the tests until the
// load pass that fills them is built.
MemberNodeTables gMemberNodeTables;

void createMemberNodeTables(int nbelm, int nnod) {
  MemberNodeTables& t = gMemberNodeTables;
  const size_t n = static_cast<size_t>(std::max(nbelm, 0));
  const size_t k = static_cast<size_t>(std::max(nnod, 0));
  t.MEMBEX.assign(n, 0);
  t.INOD1.assign(n, 0);
  t.INOD2.assign(n, 0);
  t.DIAM.assign(n, 0.0f);
  t.AREA.assign(n, 0.0f);
  t.SECTYP.assign(n, Text<8>());
  t.CPERM.assign(n, 1.0f);
  t.BAWMG_BUO.assign(2 * n, 1.0f);
  t.NODEX.assign(k, 0);
  t.XYZNOD.assign(3 * k, 0.0f);
  t.LCWRIT.clear();
  t.IMEMBG = 0;
  t.NMGPTS = -1;
}

// Least form of the load-case count of the type: the occurrences times the
// load cases of one water depth times the number of water depths.
void NLCS84(int& NLC, int& IERR) {
  IERR = standin_result("NLCS84");
  const long long n = static_cast<long long>(std::max(gCurrentMemberState.NSEL, 1)) * std::max(NSTAT, 0) *
                      std::max(gCardCountBlock.nDPTH, 1);
  NLC = static_cast<int>(std::min<long long>(n, INT_MAX));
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
