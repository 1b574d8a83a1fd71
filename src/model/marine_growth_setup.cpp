// The marine-growth set-up of the run: the profiles of the growth
// definitions, the STRUCTURE DATA listing, and the growth of every member in
// the order of the running member number, read from the model store or from
// the structure given on cards.
#include <algorithm>
#include <vector>

#include "input/geometry_tables.h"
#include "input/hydro_tables.h"
#include "input/run_blocks.h"
#include "model/geo_access.h"
#include "model/member_growth.h"
#include "model/model_services.h"
#include "model/structure_setup.h"
#include "model/toolkit.h"
#include "numerics/small_matrix.h"
#include "platform/numconv.h"

namespace {

constexpr int kNodeRoom = 27;

// Room for points per member: twice the rows of the largest definition and
// of the default, plus two.
int pointRoom(const GrowthProfileStore& store) {
  int largest = 0, defaults = 0;
  for (const GrowthDefinition& d : store.definitions) {
    const int rows = d.lastRow - d.firstRow + 1;
    largest = std::max(largest, rows);
    if (d.IMEM == 0) defaults = rows;
  }
  return 2 * (largest + defaults + 2);
}

// Position of the card node with number `number` (the NODE rows), false when
// no row has it.
bool cardNode(int number, float xyz[3]) {
  const GeometryTables& g = gGeometryTables;
  const int nodes = std::clamp(gCardCountBlock.nNODE, 0, GeometryTables::kNodes);
  for (int n = 1; n <= nodes; ++n) {
    if (int_sat(g.NODE(n, 1) + (g.NODE(n, 1) >= 0 ? 0.5f : -0.5f)) == number) {
      xyz[0] = g.NODE(n, 2);
      xyz[1] = g.NODE(n, 3);
      xyz[2] = g.NODE(n, 4);
      return true;
    }
  }
  return false;
}

// One member grown: the debug selection, then growMember; errorId as there.
void grow(const GrowthProfileStore& store, GrowthMember& m, int& errorId) {
  const float mud = gGeometryTables.mudplane;
  m.end1[2] -= mud;
  m.end2[2] -= mud;
  const bool debug = growthDebugSelected(m.index, m.occurrence, m.internal, m.external);
  growMember(store, m, debug, errorId);
}

}  // namespace

void getMarineGrowth(int& status) {
  status = 0;
  GrowthProfileStore store;
  buildGrowthProfiles(gMarineGrowthTable.count, store, status);
  if (status < 0) return;
  listStructureData();
  const int E = pointRoom(store);
  const int M = std::max(gStructureTotals.NUM_MEMBERS_TOTAL, 0);
  createMemberGrowthTables(E, M);
  // The segment tables of the member loads: rows for both of their uses.
  createGrowthSegmentTables(2 * E + 160, 9);
  const StructureSetupTable& t = gStructureSetupTable;
  int errorId = 0;
  int running = 0;
  if (gRunControlBlock.IMODE < 1) {
    const GeometryTables& g = gGeometryTables;
    for (int e = 1; e <= t.NBELM(1) && errorId == 0; ++e) {
      GrowthMember m;
      m.index = 1;
      m.occurrence = 1;
      m.SETYP = t.SETYP(1);
      m.MNUMMAX = t.MNUMMAX(1);
      m.internal = e;
      m.external = g.MEMB(e, 1);
      m.running = ++running;
      if (!cardNode(g.MEMB(e, 2), m.end1) || !cardNode(g.MEMB(e, 3), m.end2)) {
        errorId = -101;
        break;
      }
      grow(store, m, errorId);
    }
  } else {
    int N = 0;
    GEONSE(N);
    N = std::clamp(N, 0, kMaxSuperelements);
    int nodes[kNodeRoom];
    for (int i = 1; i <= N && errorId == 0; ++i) {
      for (int o = 1; o <= t.NSEL(i) && errorId == 0; ++o) {
        GEOCUR(i, o);
        float R[9], inverse[9], work[3 * 5];
        int pivot[3], ierr = 0;
        GEOTRA(R);
        MATINV(R, 3, inverse, work, pivot, ierr);
        if (ierr != 0) {
          errorId = -100;
          break;
        }
        for (int e = 1; e <= t.NBELM(i) && errorId == 0; ++e) {
          int external = 0, type = 0, count = 0;
          GEOELE(e, external, type, count, nodes, kNodeRoom);
          if (type != kBeamType) continue;
          GrowthMember m;
          m.index = i;
          m.occurrence = o;
          m.SETYP = t.SETYP(i);
          m.MNUMMAX = t.MNUMMAX(i);
          m.internal = e;
          m.external = external;
          m.running = ++running;
          if (gSpecialOptions.OPT[7] == 0) {
            float length = 0.0f, ends[6] = {};
            QVXBLN(e, length, ends, ierr);
            if (ierr != 0) {
              errorId = -101;
              break;
            }
            for (int c = 0; c < 3; ++c) {
              m.end1[c] = ends[2 * c];
              m.end2[c] = ends[1 + 2 * c];
            }
            GEOXFM(m.end1);
            GEOXFM(m.end2);
          } else {
            int ext = 0;
            GEONOD(nodes[0], ext, m.end1);
            GEONOD(nodes[1], ext, m.end2);
          }
          grow(store, m, errorId);
        }
      }
    }
  }
  if (errorId != 0) {
    reportGrowthError(errorId);
    status = errorId;
  }
}
