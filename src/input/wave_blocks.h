// The wave blocks that the card handlers and the deterministic sea-state
// preprocessing fill: the table of the run's regular waves and the tank of
// the diffracted wave. Their routines are the waves' (waves/wave_services.h).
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
