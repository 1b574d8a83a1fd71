// Input-phase routines and input tables read by the main program. The tables
// hold what the main program reads; the input Parts that own them extend them.
#pragma once

#include "platform/farray.h"

// Reads the whole input (listing heading, cards or records, post-input
// checks, summary). status: 0, or -1 after input errors.
void InputProcessor(bool& LOGCHK, int& status);
void PGRS81();                              // resets the page control
void POST81(bool& LOGERR);                  // post-input sorting and checks
void SUMM81(bool LOGCHK, bool& LOGERR);     // input summary and data check
void GPRP81(bool LOGCHK, bool& LOGERR);     // batch-mode geometry preprocessing
void SPRD81(bool& LOGERR);                  // deterministic sea states
void SPRF81(bool& LOGERR);                  // frequency-domain sea states
void SPRS81(bool& LOGERR);                  // time-simulation sea states
void FREGWD();                              // releases the CGWD tables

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

struct MarineGrowthTable {
  int count = 0;
  float rows[100][7] = {};  // Z1, Z2, HMGRW, HROUGH, INFLG, IMEM, GRWFAC
};
extern MarineGrowthTable gMarineGrowthTable;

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
