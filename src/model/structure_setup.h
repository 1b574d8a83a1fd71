// Structure set-up tables: per superelement index its type number,
// occurrences, elements, nodes, highest load case, members (BEAM-2NODES
// elements) and largest external element number; the totals over all
// occurrences; the bounding box of all node positions; and one member flag
// per running element number. Built once per run by getStructData
// (model_services.h), released by freeStructData.
//
// Running element number: 1, 2, ... over the superelement indices in
// ascending order, within each over its occurrences, within each over the
// elements in internal order. Running member number: the same walk counting
// only the BEAM-2NODES elements.
#pragma once

#include <vector>

#include "platform/farray.h"

constexpr int kMaxSuperelements = 1000;
constexpr int kBeamType = 15;  // BEAM-2NODES: the only element type that is loaded

struct StructureSetupTable {
  // minimum x, y, z, maximum x, y, z of every node of every occurrence (global)
  float box[6] = {1.0e9f, 1.0e9f, 1.0e9f, -1.0e9f, -1.0e9f, -1.0e9f};
  Array1<int, kMaxSuperelements> SETYP;    // superelement type number
  Array1<int, kMaxSuperelements> NSEL;     // occurrences
  Array1<int, kMaxSuperelements> NBELM;    // elements
  Array1<int, kMaxSuperelements> NNODE;    // nodes
  Array1<int, kMaxSuperelements> HLC;      // highest load case
  Array1<int, kMaxSuperelements> NMEMB;    // BEAM-2NODES elements
  Array1<int, kMaxSuperelements> MNUMMAX;  // largest external element number (0: no element)
};
extern StructureSetupTable gStructureSetupTable;

struct StructureTotals {
  int NODES_TOTAL = 0;           // sum of NNODE x NSEL
  int NUM_MEMBERS_TOTAL = 0;     // sum of NMEMB x NSEL
  int BASIC_ELEMENTS_TOTAL = 0;  // sum of NBELM x NSEL
};
extern StructureTotals gStructureTotals;

// True for a BEAM-2NODES element, by running element number (index 0 is
// running element 1); empty when the structure has no element.
extern std::vector<unsigned char> ElementMemberFlags;

// Smallest and largest projection of the plan rectangle of box (minimum and
// maximum x and y) on the direction (cos angle, sin angle), angle in
// radians; bounded by +1.0e9 and -1.0e9. status := 0.
void getRotatedExtent(const float box[6], float angle, float extent[2], int& status);

// Running element and member number of internal element e of occurrence o
// of superelement index i (both 0 for i below 1). An element that is no
// member gets the members of all earlier occurrences as its member number.
void getMemberIndex(int i, int o, int e, int& runningElement, int& runningMember);
