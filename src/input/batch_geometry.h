// The structure given on NODE, MEMB and DIAM cards as the single
// superelement type of a batch-mode run.
#pragma once

#include "platform/farray.h"

// Number of superelement types of the run: one in batch mode, else the
// model's, set by the load phase.
extern int NTYPE;

// Superelement types of a batch-mode run, seven words each: 1 type number
// (0), 2 the value 1, 3 members, 4 the value 1, 5 nodes, 6 occurrences (1),
// 7 the value 0. words(w, type).
struct BatchSuperelementTable {
  Array2<float, 7, 10> words;
};
extern BatchSuperelementTable gBatchSuperelementTable;

// The structure as set up from the cards: nodes with their numbers and
// coordinates, members with their end nodes as positions in the node list
// (0: no such node) and their diameters (0: no such category).
struct BatchStructure {
  static constexpr int kNodes = 300;
  static constexpr int kMembers = 400;
  int nNodes = 0;
  int nMembers = 0;
  Array1<int, kNodes> nodeNumber;
  Array2<float, kNodes, 3> xyz;
  Array1<int, kMembers> memberNumber;
  Array2<int, kMembers, 2> endNode;
  Array1<float, kMembers> diameter;
};
extern BatchStructure gBatchStructure;

// Builds the batch-mode structure and its superelement type from the
// geometry tables; lists it in a data check. A member end node that is not
// among the nodes is an input error (LOGERR set).
void GPRP81(bool LOGCHK, bool& LOGERR);
