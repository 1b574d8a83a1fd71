// Shared blocks of the regular wave theories and the wave set-up of a depth.
#pragma once

#include "platform/farray.h"

// Distinct regular waves of the run.
struct WaveTable {
  int NWAVE = 0;
  // WAVE(j, c) for wave j: 1 theory value, 2 height, 3 period in use, 4 current
  // index, 5 heading (degrees), 6 given period saved by the set-up (-1 none),
  // 7 Doppler switch.
  Array2<float, 3000, 7> WAVE;
  Array1<float, 3000> crestElevation;
  Array1<float, 3000> troughDepth;
  Array1<float, 3000> crestDuration;   // half-wave duration of the crest
  Array1<float, 3000> troughDuration;  // half-wave duration of the trough
  // WACO(j, c): theory coefficients of wave j (linear: 1 L, 2 omega, 3 k,
  // 4 amplitude, 5 sinh(kd) or 0 in deep water). Column 28 gives the
  // stream-function row room for the surface value of the highest order.
  Array2<float, 3000, 28> WACO;
  float CRSTMX = 0.0f;  // highest crest elevation of all rows, never below 0
};
extern WaveTable gWaveTable;

// Water depth of the current depth pass (height of the still-water level).
extern float DEPTH;
// Position of the DPTH card of the current depth pass.
extern int DepthIndex;

// The large vertical cylinder whose diffracted wave is added to linear waves.
struct TankParameters {
  float centreX = 0.0f;
  float centreY = 0.0f;
  float DIAM = 0.0f;
  int tankGiven = 0;  // 1 when a TANK card was read
  int PRSW = 0;       // print level of the diffraction routines
  int MAXQ = 0;       // highest partial-wave order
  int WAVOPT = 0;     // 2: scattered wave not included
  int CUROPT = 0;     // 2: modified flow not included
};
extern TankParameters gTankParameters;

// Sets up every deterministic wave of the current water depth.
void SEAD83(int& status);

// Moments of the horizontal particle displacement of the NewWave spectrum by
// level: row j = 1..101 holds the level Z(j) relative to still water
// (Z(101) = 0) and the moments m0, m1, m2 at that level.
struct NewWaveLevelMoments {
  Array2<float, 101, 4> ZM;
};
extern NewWaveLevelMoments gNewWaveLevelMoments;

// Velocity factors RVX, RVY (relative to the undisturbed stream) of a
// uniform stream in direction PHI (radians) around the tank of radius A at
// the point (X, Y).
void FLOW(float X, float Y, float CX, float CY, float A, float PHI, float& RVX, float& RVY, int UNIT,
          int PL);

// Puts every block of the wave subsystem back to its start: wave table, tank,
// theory blocks, set-up tables and the memos of the last point.
void reset_waves_state();
