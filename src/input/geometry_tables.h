// Tables of the geometry data set: the structure given on cards (nodes,
// members, diameter categories) and, in either mode, legs, overlapping
// members, conductor definitions, the mudplane and the eliminated
// superelement types. The card counts are in CardCountBlock; the
// member-range cards (ELIM, FLOO, COND) fill MemberRangeTables.
#pragma once

#include "platform/farray.h"

struct GeometryTables {
  static constexpr int kMembers = 400;
  static constexpr int kNodes = 300;
  static constexpr int kDiameters = 200;
  static constexpr int kLegs = 50;
  static constexpr int kOverlaps = 50;
  static constexpr int kConductors = 20;
  static constexpr int kEliminatedTypes = 100;

  // MEMB rows: member number, node at end 1, node at end 2, diameter
  // category; column 5 is left for the batch-mode set-up.
  Array2<int, kMembers, 5> MEMB;
  // NODE rows: node number, x, y, z.
  Array2<float, kNodes, 4> NODE;
  // DIAM rows: category number, diameter.
  Array2<float, kDiameters, 2> DIAM;
  // LEG rows: BAWMG, soil permeability factor, node 1, node 2,
  // superelement type, superelement index.
  Array2<float, kLegs, 6> LEG;
  // OVLP rows: member number, intersecting end, superelement type and index.
  Array2<float, kOverlaps, 4> OVLP;
  // XXXX rows: the nine values of a conductor definition card.
  Array2<float, kConductors, 9> XXXX;
  float mudplane = 0.0f;  // MUDP elevation
  // SELI: superelement types excluded from the analysis.
  Array1<float, kEliminatedTypes> SELI;
};
extern GeometryTables gGeometryTables;

void reset_geometry_tables();
