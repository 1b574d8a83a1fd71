// Shared blocks of the regular wave theories and the wave set-up of a depth;
// the wave table and the tank, which the cards fill, are declared with the
// input (input/wave_blocks.h).
#pragma once

#include "input/wave_blocks.h"
#include "platform/farray.h"

// Water depth of the current depth pass (height of the still-water level).
extern float DEPTH;
// Position of the DPTH card of the current depth pass.
extern int DepthIndex;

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
