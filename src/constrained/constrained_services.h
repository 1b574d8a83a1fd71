// Constrained-wave settings, preparation and release, and the peak-period rule.
#pragma once

struct ConstrainedWaveModule {
  float cardValues[10] = {};       // the WAVC card values in card order
  int mode = 0;                    // above 0: a constrained wave is embedded
  int numberOfConstraints = 0;
  bool newWaveUsed = false;
  bool streamFunctionUsed = false;
  float peakTime = 0.0f;
  float crestHeight = 0.0f;
  float period = 0.0f;
  float crestX = 0.0f;
  float crestY = 0.0f;
  float fullWeightHalfWindow = 0.0f;  // in peak periods
  float taperLength = 0.0f;           // in peak periods
  int streamFunctionOrder = 0;
  int newWaveProfileOption = 0;       // 1 evolving, 2 frozen
  bool WheelerStretchSwitch = false;  // set by the load data check
};
extern ConstrainedWaveModule gConstrainedWaveModule;

// Derives the settings from the stored WAVC values.
void SetConstrainedWaveParameters();
// Prepares the constrained wave for the current depth's time simulation.
void PrepareConstrainedWave(int& status);
// Releases the constrained-wave tables.
void FreeConstrainedWaveArrays();
// Tp from Tz: type 1 Pierson-Moskowitz, type 2 JONSWAP; other types leave Tp.
void PeakPeriodFromZeroCrossing(float Tz, float gamma, int spectrumType, float& Tp);
