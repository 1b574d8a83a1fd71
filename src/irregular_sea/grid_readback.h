// Read-back of the stored grid simulation at structure points: the grid
// description brought into memory by the time-simulation set-up, the
// rotation into the grid frame, the grid cell that holds a point and a
// buffer of two consecutive time-step records of that cell.
#pragma once

#include <vector>

#include "irregular_sea/grid_simulation.h"

// Capacities of the stored grid that the read-back takes.
constexpr int kStoredLevels = 10;
constexpr int kStoredLines = 15;
constexpr int kStoredPoints = 2250;
constexpr int kStoredSteps = 8192;  // 2**13
constexpr int kRecordWords = 56;    // 8 points of 7 values

// The stored grid description in memory (words of the kinematics file).
struct StoredGridDescription {
  int directory[kStoredLevels] = {};  // address of each level's point-number table
  SimulationHeader header;
  int LEV = 0, MPOINT = 0, NCEL = 0, NTOTAL = 0;
  int NPOLEV[kStoredLevels] = {}, NLINE[kStoredLevels] = {}, NCOUL[kStoredLevels] = {};
  float ZPOINT[kStoredLevels] = {}, DLEX[kStoredLevels] = {};
  int LREM[kStoredLevels] = {};
  int NPOREF[kStoredLevels][kStoredLines][kStoredLines] = {};  // [L-1][row-1][col-1]
  std::vector<int> cells;                                      // 8 point numbers a cell
  std::vector<float> POINTX, POINTY, POINTZ;
  // The cells GRDLEV found for the points it was last asked about, by the
  // point's bits: what it wrote into the cell block. Cleared with the
  // description, so that they always belong to this one.
  struct CellAnswer {
    bool used = false;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    int cell = 0, corner[8] = {}, levelAbove = 0, level = 0;
    float X[8] = {}, Y[8] = {}, ZLO = 0.0f, ZHI = 0.0f;
  };
  static constexpr int kAnswers = 1024;
  CellAnswer answers[kAnswers] = {};
};
extern StoredGridDescription gStoredGridDescription;

// Rotation into the grid frame, time axis and the two-step record buffer.
struct GridTransformBlock {
  int IFIL = 0;                    // kinematics file
  int MPOINT = 0;                  // steps of the simulation (series of MPOINT + 1 values)
  float DT = 0.0f;                 // simulation time step (s)
  float R[4] = {1, 0, 0, 1};       // rotation by columns: x' = R1 x + R3 y, y' = R2 x + R4 y
  float RI[4] = {1, 0, 0, 1};      // its inverse
  float SWL = 0.0f;                // still-water level above the sea bed
  float slot[2][kRecordWords] = {};  // records of steps n - 1 and n of the current cell
  float TLO = 0.0f, THI = 0.0f;    // window of the buffer (s)
  int N = 0;                       // step of slot 2
};
extern GridTransformBlock gGridTransformBlock;

// The current cell of the read-back.
struct SimulationGridBlock {
  int cell = 0;                 // cell number, 0 none
  int corner[8] = {};           // point numbers: 1-4 on level E, 5-8 on level E - 1
  int levelAbove = 0, level = 0;  // E - 1 and E
  float X[8] = {}, Y[8] = {};   // corner coordinates (grid frame)
  float ZLO = 0.0f, ZHI = 0.0f; // ZPOINT(E) and ZPOINT(E - 1)
  bool firstCall = true;        // the first GRDPNT of the run reports "outside"
};
extern SimulationGridBlock gSimulationGridBlock;

// Reads the grid description of kinematics file IFIL into memory in the
// order of the set-up and checks it against the capacities above. status
// -1 on a storage failure, -2 on a description the read-back cannot take
// (with a line saying which value).
void read_stored_grid(int IFIL, int& status);

// Checks the header, the level tables and the WAVGEN copy of the stored
// simulation on IFIL: LEV 1..10, NLINE and NCOUL up to 15, NTOTAL up to
// 2250, M up to 13, NELDIR 1 or 5. false with a line saying which value.
bool stored_simulation_fits(int IFIL);

// Point (x, y, z) into the grid frame; status 0 inside the current cell
// (bounds inclusive), else -1; the first call of the run always -1.
void GRDPNT(float& x, float& y, float& z, int& status);
// Layer and cell of the grid-frame point; status -1 when no cell holds it.
void GRDLEV(float x, float y, float z, int& status);
// Keeps the buffer in step with time; moved odd: the point left its cell.
// status -1 on a storage failure or a time outside the simulation.
void SWITCH(float& time, int moved, int& status);
// Elevation of the sea surface above the sea bed under point (x, y, z) at
// the member state's TIME. status -1 storage failure, -2 no cell.
void SURFEL(const float* point, float& eta, int& status);

// The read-back's shortcuts: GRDLEV's kept answers, SWITCH's kept records
// of the cells it visited, read ahead a block of steps at a time past the
// buffer pool (MARD02_current), and the step of its last reload (on by
// default). Off, every call does the full work; tests compare the two.
void readback_shortcuts(bool on);
bool readback_shortcuts_on();
// Shortcuts on and nothing kept (the subsystem's reset).
void reset_grid_readback();
