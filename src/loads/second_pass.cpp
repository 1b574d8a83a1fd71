// The second load pass of a water depth: every deterministic sea state that
// asks for it (SEAO option 1 to 6) gets its steps rewritten to start at the
// phase of an extreme of the first pass, with as many steps as it has load
// cases, so that the second pass writes the same load cases at those phases.
#include <algorithm>
#include <cmath>

#include "frame/page.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "loads/loads_services.h"
#include "platform/numconv.h"
#include "waves/wave_services.h"

namespace {

bool activeAtDepth(int k) {
  const int depth = DepthIndex;
  if (k > 3000 || depth < 1 || depth > 20) return true;
  return gSeaStateCountTable.at(k, 6 + depth) == 1;
}

}  // namespace

void SECP84(int& status) {
  status = 0;
  SeaStateTable& t = gSeaStateTable;
  const bool perDepth = gPrintControlBlock.perDepthNumbering == 1;
  const int n = std::clamp(t.NSEAST, 0, 60000);
  long long cases = 0;
  for (int k = 1; k <= n; ++k) {
    if (!activeAtDepth(k)) continue;
    const int loadCases = k <= 3000 ? gSeaStateCountTable.at(k, 1) : int_sat(std::fabs(t.SEAST(k, 7)) + 0.1f);
    cases += loadCases;
    const int option = nint_sat(t.SEAST(k, 13));
    // The input refuses options above 6; 0 keeps the SEA-card steps.
    if (option < 1 || option > 6) continue;
    const float p1 = t.SEAST(k, 14), p2 = t.SEAST(k, 15), p3 = t.SEAST(k, 18), p4 = t.SEAST(k, 19);
    float start = 0.0f, increment = 0.0f;
    switch (option) {
      case 1:
        start = std::min(p1, p2);
        increment = std::fabs(p1 - p2);
        break;
      case 2: start = p1; break;
      case 3: start = p2; break;
      case 4: start = p3; break;
      case 5: start = p4; break;
      default:
        start = std::min(p3, p4);
        increment = std::fabs(p3 - p4);
        break;
    }
    t.SEAST(k, 4) = 1.0f;
    t.SEAST(k, 5) = start;
    t.SEAST(k, 6) = increment;
    t.SEAST(k, 7) = static_cast<float>(loadCases);
  }
  // Every step of the second pass is one load case: the depth's steps are
  // its load cases, which number the load files.
  const int total = static_cast<int>(std::min<long long>(cases, 200000));
  const int word = perDepth ? 6 + std::clamp(DepthIndex, 1, 20) : 7;
  gSeaStateCountTable.at(-1, word) = total;
  if (!perDepth) NSTAT = total;
}
