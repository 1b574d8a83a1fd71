// Batch-mode geometry: the nodes, members and diameter categories of the
// geometry cards become one superelement type whose members refer to their
// end nodes by position in the node list.
#include "input/batch_geometry.h"

#include <algorithm>

#include "frame/page.h"
#include "input/geometry_tables.h"
#include "input/input_services.h"
#include "input/run_blocks.h"
#include "platform/block.h"
#include "platform/numconv.h"
#include "platform/record_io.h"

// Copies the card tables into gBatchStructure, replaces node numbers and diameter categories by
// positions and values, and describes the result in row 1 of gBatchSuperelementTable. Nodes must
// be stored before members, since the members are looked up among them. Undefined end nodes are
// reported after the optional listing, which therefore shows them as 0. LOGERR is only ever set
// here, so its starting value is the caller's.
int NTYPE = 0;

constinit BatchSuperelementTable gBatchSuperelementTable;
constinit BatchStructure gBatchStructure;

namespace {

// Prints the card tables rather than gBatchStructure, so the numbers appear as given. The counts
// serve directly as row limits and must already be clamped.
void traceInput(int nMemb, int nNode, int nDiam) {
  const GeometryTables& g = gGeometryTables;
  ListingWrite(1, "(A)", "    WITH COMMON INPUT PARAMETERS:");
  ListingWrite(1, "(A)", "    MEMBERS DEFINITION:");
  for (int i = 1; i <= nMemb; ++i) {
    ListingWrite(1, "(4X,I3,3X,5I11)", i, g.MEMB(i, 1), g.MEMB(i, 2), g.MEMB(i, 3), g.MEMB(i, 4),
                 g.MEMB(i, 5));
  }
  ListingWrite(1, "(A)", "    NODES DEFINITION:");
  for (int i = 1; i <= nNode; ++i) {
    ListingWrite(1, "(4X,I3,3X,4G11.4)", i, g.NODE(i, 1), g.NODE(i, 2), g.NODE(i, 3), g.NODE(i, 4));
  }
  ListingWrite(1, "(A)", "    DIAMETER DEFINITION:");
  for (int i = 1; i <= nDiam; ++i) ListingWrite(1, "(4X,I3,3X,2G11.4)", i, g.DIAM(i, 1), g.DIAM(i, 2));
}

}  // namespace

void GPRP81(bool LOGCHK, bool& LOGERR) {
  const GeometryTables& g = gGeometryTables;
  BatchStructure& s = gBatchStructure;
  // A zero in endNode later means "not found", so nothing from an earlier call may remain.
  reset_block(s);
  const int level = gPrintControlBlock.traceLevel;
  // The limits come from GeometryTables, but the same counts index gBatchStructure; its 400
  // members and 300 nodes must not be smaller than those limits.
  const int nMemb = std::clamp(gCardCountBlock.nMEMB, 0, GeometryTables::kMembers);
  const int nNode = std::clamp(gCardCountBlock.nNODE, 0, GeometryTables::kNodes);
  const int nDiam = std::clamp(gCardCountBlock.nDIAM, 0, GeometryTables::kDiameters);

  if (level >= 3) ListingWrite(2, "(/A)", " ENTERING SUBROUTINE GPRP81");
  if (level >= 4) traceInput(nMemb, nNode, nDiam);

  s.nNodes = nNode;
  for (int i = 1; i <= nNode; ++i) {
    // Node numbers are stored as reals; the 0.1 lifts a value just below a whole number over it,
    // as 11.95 to 12.05.
    s.nodeNumber(i) = int_sat(g.NODE(i, 1) + 0.1f);
    for (int j = 1; j <= 3; ++j) s.xyz(i, j) = g.NODE(i, j + 1);
  }

  // In every look-up the last matching entry wins.
  s.nMembers = nMemb;
  for (int m = 1; m <= nMemb; ++m) {
    s.memberNumber(m) = g.MEMB(m, 1);
    // Columns 2 and 3 of MEMB hold the end node numbers. With nodes 10, 20 and 30, an end given as
    // 30 is stored as position 3; without a match it stays 0.
    for (int e = 1; e <= 2; ++e) {
      for (int i = 1; i <= nNode; ++i)
        if (s.nodeNumber(i) == g.MEMB(m, e + 1)) s.endNode(m, e) = i;
    }
    // An unknown category leaves the diameter at 0 and does not set LOGERR.
    for (int i = 1; i <= nDiam; ++i)
      if (int_sat(g.DIAM(i, 1) + 0.1f) == g.MEMB(m, 4)) s.diameter(m) = g.DIAM(i, 2);
  }

  NTYPE = 1;
  BatchSuperelementTable& t = gBatchSuperelementTable;
  t.words(1, 1) = 0.0f;
  t.words(2, 1) = 1.0f;
  t.words(3, 1) = static_cast<float>(nMemb);
  t.words(4, 1) = 1.0f;
  t.words(5, 1) = static_cast<float>(nNode);
  t.words(6, 1) = 1.0f;
  t.words(7, 1) = 0.0f;

  if (LOGCHK) {
    LineCount(100);
    ListingWrite(5, "(//' BATCH MODE GEOMETRIC STRUCTURE AS SET UP:'/1X,41('-')/)");
    ListingWrite(1, "(A)", "    NODES INPUT");
    for (int i = 1; i <= nNode; ++i) {
      ListingWrite(1, "(4X,I3,3X,I6,3X,3G11.4)", i, s.nodeNumber(i), s.xyz(i, 1), s.xyz(i, 2), s.xyz(i, 3));
    }
    ListingWrite(2, "(/A)", "    MEMBERS RE-INDEXED AND DIAMETER");
    for (int m = 1; m <= nMemb; ++m) {
      ListingWrite(1, "(4X,I3,3I7,3X,G11.4)", m, s.memberNumber(m), s.endNode(m, 1), s.endNode(m, 2),
                   s.diameter(m));
    }
  }

  // A member whose end node is not given would be set up from position 0.
  for (int m = 1; m <= nMemb; ++m) {
    for (int e = 1; e <= 2; ++e) {
      if (s.endNode(m, e) == 0) {
        // The number comes from the card table because endNode holds only 0 here. The loop goes
        // on, so one run reports every undefined end.
        ListingWrite(2, "(/'    *** ERROR: MEMBER NO',I6,' REFERS TO UNDEFINED NODE NO',I6,' ***')",
                     s.memberNumber(m), g.MEMB(m, e + 1));
        LOGERR = true;
      }
    }
  }

  if (level >= 3) ListingWrite(2, "(/A)", " LEAVING SUBROUTINE GPRP81");
}
