// Tables of the load data set and of the sea-state preprocessing: water
// depths, current profiles, sea states and their per-depth counts, the
// simulation cards and the generation parameters of a simulated sea.
#pragma once

#include "platform/farray.h"

// Water depths of the DPTH cards.
struct DepthTable {
  float depth[20] = {};
  int depthIndex[20] = {};
  // position[0] is the first active depth row, position[k] the card position of row k.
  int position[21] = {};
  int secondActiveDepth = 0;
  int lastActiveDepth = 0;
};
extern DepthTable gDepthTable;

// Step and load-case counts: rows -2, -1, 0 hold the per-depth totals (last
// sea state, load cases, steps at depth m in word 6 + m); row s (1..3000)
// belongs to sea state s. Row 1, word 6 + k: -1 when depth row k has no sea state.
struct SeaStateCountTable {
  int words[3003][26] = {};
  int& at(int row, int word) { return words[row + 2][word - 1]; }
};
extern SeaStateCountTable gSeaStateCountTable;

// Copy of the time-stepping fields 4 to 7 (start selector, initial value,
// increment, steps) of every row of the sea-state table, kept for the
// per-depth set-up to restore after a second pass has changed them.
struct SeaStateSavedSteps {
  Array2<float, 60000, 4> saved;  // (sea-state row, field - 3)
};
extern SeaStateSavedSteps gSeaStateSavedSteps;

// Number of steps of the load phase.
extern int NSTAT;

struct SeaSimulationInput {
  float SEASIM[9] = {};
  float SPECTR[7] = {};
  float ERG[5] = {};
  float GRID[10] = {};
  float LOASIM[8] = {};
  float frequencies[199] = {};
  float amplitudes[196] = {};
  float SEAFRQ[3][100] = {};
};
extern SeaSimulationInput gSeaSimulationInput;

// Generation parameters of the simulated sea.
struct WAVGEN {
  float linearSuperpositionStep = 0.0f;  // below 1e-6: the grid simulation is used
};
extern WAVGEN gWAVGEN;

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

void reset_load_tables();
