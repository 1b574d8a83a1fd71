// Tables of the load data set and of the sea-state preprocessing: water
// depths, current profiles, sea states and their per-depth counts, the
// simulation cards and the generation parameters of a simulated sea.
#pragma once

#include "platform/farray.h"

// Water depths of the DPTH cards: row k (1..20) is depth[k - 1],
// depthIndex[k - 1] (DPTH V2 truncated) and position[k] (the card's position,
// 1 for the first DPTH card).
struct DepthTable {
  static constexpr int kRows = 20;
  float depth[kRows] = {};
  int depthIndex[kRows] = {};
  // position[0] is the first active depth row, position[k] the card position of row k.
  int position[kRows + 1] = {};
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

// Time-domain and frequency-domain sea-state input of the load cards.
struct SeaSimulationInput {
  float SEASIM[9] = {};
  float SPECTR[7] = {};
  float ERG[5] = {};
  float GRID[10] = {};         // 1-6 from the first GRID card, 7-10 from the second
  float LOASIM[8] = {};
  float frequencies[199] = {}; // FRQ list
  float amplitudes[196] = {};  // AMP list
  // SEAFRQ[c][n - 1]: card n's control value (c = 0), current table (1), heading (2).
  float SEAFRQ[3][100] = {};
};
extern SeaSimulationInput gSeaSimulationInput;

// Generation parameters of the simulated sea, 22 reals: 1 save/restore
// option, 2 print level, 3 spectrum type, 4 number of wave directions,
// 5 main direction (degrees), 6 simulation length asked for (s), 7 seed,
// 8 cut-off period (the grid's time step is half of it), 9 Hs, 10 Tz,
// 11 sigma-a, 12 sigma-b, 13 alpha, 14 gamma, 15 M (2**M time points),
// 16-20 energy share of each direction, 21 not used, 22 time step of the
// linear superposition. field(k) is field k.
struct WAVGEN {
  float fields[21] = {};                 // fields 1 to 21
  float linearSuperpositionStep = 0.0f;  // field 22; below 1e-6: the grid simulation is used
  float& field(int k) { return k == 22 ? linearSuperpositionStep : fields[k - 1]; }
};
extern WAVGEN gWAVGEN;

// Load simulation of the simulated sea, 10 reals: 1 rotation angle between
// the simulation and the structure axes (degrees), 2 start time (s), 3 Hs,
// 4 Tz, 5 length (s), 6 number of load steps, 7 load time step (s),
// 8 current table position (the given number when it is 0 or negative or
// matches no table), 9 LOACON and 10 MEMCON, the saving options of the
// load series of the structure and of the members.
struct SEASTS {
  float values[10] = {};
  float& at(int k) { return values[k - 1]; }
};
extern SEASTS gSEASTS;

// Corners of the simulation area, a regular pentagon about the origin:
// x1, y1, ..., x5, y5; followed by the second GRID value.
struct XYCORN {
  float XY[10] = {};
  float gridValue2 = 0.0f;
};
extern XYCORN gXYCORN;

// Frequency-domain sea states, NSEAST rows (of the sea-state table) of 8
// reals: 1-2 and 4-6 unused, 3 current table position (the given number when
// it is 0 or negative), 7 number of frequencies, 8 wave heading (degrees).
struct FrequencySeaStates {
  static constexpr int kRows = 3000;
  Array2<float, kRows, 8> SEASTF;
};
extern FrequencySeaStates gFrequencySeaStates;

// Frequency and amplitude lists of a frequency-domain or simulated sea:
// WAVFRQ 1 the number of frequencies, 2 and 3 the first and last, 4 on the
// frequencies; WAVAMP the amplitude at each frequency; and the largest
// amplitude (never below 0).
struct WaveFrequencyLists {
  static constexpr int kFrequencies = 196;
  Array1<float, kFrequencies + 3> WAVFRQ;
  Array1<float, kFrequencies> WAVAMP;
  float largestAmplitude = 0.0f;
};
extern WaveFrequencyLists gWaveFrequencyLists;

// Deterministic sea states of the current water depth, NSEAST rows; columns
// as reals: 1 wave-table row, 2 option word (linear theory: treatment above
// the still-water level; stream function: order), 3 current table position,
// 4 start selector, 5 start, 6 increment, 7 steps, 8 heading (degrees),
// 9 wave and buoyancy flag, 10 wave-kinematics factor, 11 current blockage
// factor, 12 current stretching, 13 design-load selector, 14-15 fields of
// the load phase's second pass, 16 wind profile position, 17 wind load
// method, 18-19 fields of the load phase's summary.
struct SeaStateTable {
  int NSEAST = 0;
  Array2<float, 60000, 19> SEAST;
};
extern SeaStateTable gSeaStateTable;

// Start time t0 and time increment dt (s) of a sea state's steps from its
// start selector (column 4, converted to an integer by the caller), start and
// increment: 1 phases in degrees of the wave period T (s), 2 times in
// seconds, 3 distances along the wave of length L (m). Any other selector
// leaves t0 and dt as they are.
inline void SeaStateStepTimes(int kind, float start, float increment, float T, float L, float& t0, float& dt) {
  switch (kind) {
    case 1:
      t0 = start / 360.0f * T;
      dt = increment / 360.0f * T;
      break;
    case 2:
      t0 = start;
      dt = increment;
      break;
    case 3:
      t0 = start / L * T;
      dt = increment / L * T;
      break;
    default: break;
  }
}

// Per water depth m (1..20) and sea state v (1..60000), filled with per-depth
// numbering: the running number of the pair (sea state, depth) among all
// analysed pairs, and the load cases of sea state v at the analysed depths
// 1 to m.
struct DepthLoadCaseTables {
  static constexpr int kSeaStates = 60000;
  Array2<int, 20, kSeaStates> pairNumber;       // (m, v)
  Array2<int, 20, kSeaStates> loadCasesThrough; // (m, v)
};
extern DepthLoadCaseTables gDepthLoadCaseTables;

// Reference number of every sea state (SEA column 10, truncated) at each
// depth row where it runs, for the first 3000 sea states: ids(h, s).
struct SeaStateDepthIds {
  Array2<int, 20, 3000> ids;
};
extern SeaStateDepthIds gSeaStateDepthIds;

// Activity of every SEA card per depth (1: run at that depth), and its wave
// row, used by the per-depth numbering.
struct SeaStateDepthTables {
  Array2<int, 60000, 20> active;     // (sea card, depth)
  Array1<int, 60000> waveRow;        // wave-table row of the sea card
};
extern SeaStateDepthTables gSeaStateDepthTables;

// Current tables of the CRNT cards, in the order their first cards came:
// table t (1..nTables) has its table number, a speed flag (CRNT V8 of its
// first card; -1.0 once a level is given as speed and direction) and
// nLevels(t) levels upward, each with z and either the components VX, VY,
// VZ (flag not above 0) or, when the flag is above 0, the speed along the
// wave in VX.
struct CurrentTables {
  static constexpr int kTables = 3000;
  static constexpr int kLevels = 30;
  int nTables = 0;                          // number of tables
  Array1<float, kTables> tableNumber;
  Array1<float, kTables> flag;              // speed flag
  Array1<int, kTables> nLevels;
  Array2<float, kLevels, kTables> Z;
  Array2<float, kLevels, kTables> VX;       // speed along the wave when the flag is above 0
  Array2<float, kLevels, kTables> VY;
  Array2<float, kLevels, kTables> VZ;
  float previousZ = -1.0f;                  // z of the last level of the current table
};
extern CurrentTables gCurrentTables;

// Deterministic sea states of the SEA cards, one row per card (the SEA count
// of CardCountBlock), 19 columns: 1 theory code, 2 current table, 3 height,
// 4 period, 5 start selector (1 phase, 2 time, 3 crest), 6 initial phase or
// time, 7 increment, 8 steps, 9 heading, 10 reference number (negative: a
// long-form card), 11 kinematics factor, 12 current blockage, 13 current
// stretching, 14 wave and buoyancy flag, 15 design-load selector, 16 wind
// profile index, 17 wind load method, 18 water-depth index, 19 Doppler
// switch plus 1.
struct SeaCardTable {
  static constexpr int kRows = 60000;
  Array2<float, kRows, 19> SEA;
};
extern SeaCardTable gSeaCardTable;

// The pair of NEWWAVE cards (values 1-7 from the first card, 8-14 from the
// second) and the OMEG and DENS lists.
struct NewWaveCardValues {
  float values[14] = {};
  float OMEG[198] = {};
  float DENS[198] = {};
};
extern NewWaveCardValues gNewWaveCardValues;

// Conductor print requests of the CPRT cards: row n is CPRT[n - 1].
struct ConductorPrintTable {
  float CPRT[5][5] = {};
};
extern ConductorPrintTable gConductorPrintTable;

// Kinematics print points of the KPRT cards: row n is KPRT[n - 1] = x, y, z.
struct KinematicsPrintTable {
  float KPRT[100][3] = {};
};
extern KinematicsPrintTable gKinematicsPrintTable;

// Segmentation ranges of the SEGM cards: row n is SEGM[n - 1] = Z1, Z2, SEG,
// SLMIN, SLMAX, IMEM.
struct SegmentationRanges {
  float SEGM[10][6] = {};
};
extern SegmentationRanges gSegmentationRanges;

// Wind profiles of the WIND and WINX cards: row n is WIND[n - 1] = profile
// index, mean wind velocity, wind angle, gust factor, mean velocity level,
// height exponent, mean period ratio, wind profile formula, force method.
struct WindTable {
  static constexpr int kRows = 3000;
  int WindInUseFlag = 0;      // 1 when a sea state uses a wind profile
  float WIND[kRows][9] = {};
  int tenMetreNote = 0;       // 1 when levels of formula 2 and 3 were set to 10 m
};
extern WindTable gWindTable;

// Automatic member segmentation (MSEG card with V2 above 0).
struct AutoSegmentationSettings {
  bool enabled = false;
  bool secondEnabled = false;
  int segmentMaximum = 20;
  bool firstSwitch = true;     // false when MSEG V5 is above 0
  bool secondSwitch = false;   // true when MSEG V6 is not above 0
  float factor = 1.0f;
};
extern AutoSegmentationSettings gAutoSegmentationSettings;

void reset_load_tables();
