// Input tables that the wave set-up and the point routines read: the sea
// states of the current depth, their activity per depth, the current
// profiles, the counts of coefficient tables and the global kinematics
// factor. The input phase fills them; these are the least fields in use here.
#pragma once

#include "platform/farray.h"

// Deterministic sea states of the current water depth, NSEAST rows; columns
// as reals: 1 wave-table row, 2 option word, 3 current table, 4 time-input
// mode, 5 start, 6 increment, 7 steps, 8 heading (degrees), 9 buoyancy
// option, 10 wave-kinematics factor, 11 current factor, 12 current
// stretching, 16 wind profile, 17 extra wind cases.
struct SeaStateTable {
  int NSEAST = 0;
  Array2<float, 60000, 17> SEAST;
};
extern SeaStateTable gSeaStateTable;

// Activity of every SEA card per depth (1: run at that depth), and its wave
// row, used by the per-depth numbering.
struct SeaStateDepthTables {
  Array2<int, 60000, 20> active;     // (sea card, depth)
  Array1<int, 60000> waveRow;        // wave-table row of the sea card
};
extern SeaStateDepthTables gSeaStateDepthTables;

// Current profiles by table number: levels upward from the sea bed, a flag
// (above 0: in-line speeds, the components otherwise) and per level the
// in-line speed or the global components VX, VY, VZ.
struct CurrentTables {
  static constexpr int kTables = 100;
  Array1<int, kTables> nLevels;
  Array2<float, 30, kTables> Z;
  Array1<float, kTables> flag;
  Array2<float, 30, kTables> VX;     // in-line speed when the flag is above 0
  Array2<float, 30, kTables> VY;
  Array2<float, 30, kTables> VZ;
};
extern CurrentTables gCurrentTables;

// Counts of the drag and inertia coefficient tables (both at least 1 makes
// the wave set-up keep the linear equivalent of every wave).
struct CoefficientTableCounts {
  int nDragTables = 0;
  int nInertiaTables = 0;
};
extern CoefficientTableCounts gCoefficientTableCounts;

// Wave-kinematics adjustment factor of the KSCA card.
extern float KINSCA;

void reset_wave_inputs();
