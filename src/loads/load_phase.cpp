// Blocks of the load phase and the small services of the structure-load
// module: the conductor step, which always fails, and the sizing of the
// member and node tables.
#include <algorithm>

#include "loads/loads_services.h"

int NWCD3 = 0;
int NWMDL = 0;
int LFILE = 0;
int NCOND = 0;
int SurfaceSeriesOption = 0;
float StructuralDryWeight = 0.0f;

void COND84(int& status) { status = -1; }

// Member and node tables of the load pass, sized for nbelm members and nnod
// nodes.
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
