// The constrained wave's block: the WAVC card values the input stores, the
// settings the constrained wave derives from them and the arrays of its
// preparation, with the two rules the card and the summary apply: the
// settings from the WAVC values and the peak period from Tz. Its other
// routines are the constrained wave's (constrained/constrained_services.h).
#pragma once

#include <vector>

#include "platform/farray.h"

// Largest number of components of the NewWave spectrum table.
constexpr int kMaxConstrainedComponents = 201;

struct ConstrainedWaveModule {
  // WAVC card values as read, and the settings derived from them.
  float wavcValues[10] = {};
  int constrainedWaveMode = 0;       // below 1: no constrained wave
  int numberOfConstraints = 0;       // 0, 2 (NewWave crest) or 3 (stream-function crest)
  bool useNewWave = false;
  bool useStreamFunction = false;
  float constrainedTime = 0.0f;      // peak time at the crest point (s)
  float constrainedHeight = 0.0f;    // crest-to-trough height (m)
  float constrainedPeriod = 0.0f;    // period of the stream-function crest (s)
  float constrainedPointX = 0.0f;    // crest position, global axes (m)
  float constrainedPointY = 0.0f;
  float blendFullWidth = 0.0f;       // full-weight half width, peak periods
  float blendTaperWidth = 0.0f;      // cosine taper length, peak periods
  int streamFunctionOrder = 0;
  int newWaveProfile = 0;            // 1 evolving; 2 (and any other value) frozen

  // Wave frame.
  float directionAngles[5] = {};     // component directions relative to the main one (rad)
  float toGlobal[4] = {};            // 2 x 2 by columns: (c, s, -s, c)
  float toWaveFrame[4] = {};         // 2 x 2 by columns: (c, -s, s, c)
  float constrainedPoint[3] = {};    // (value 5, value 6, 0)

  // Copies of the simulation settings and derived values (preparation).
  float waveDirection = 0.0f;        // main wave direction (degrees)
  float cosDirection = 0.0f;
  float sinDirection = 0.0f;
  float crestDistance = 0.0f;        // crest position along the wave direction (m)
  int log2Steps = 0;                 // M
  int stepCount = 0;                 // N = 2**M
  int gridPointCount = 0;            // N + 1
  int fftFrequencyCount = 0;         // N/2 + 1
  int numberOfDirections = 0;
  float timeStep = 0.0f;             // dt of the series (s)
  float seriesDuration = 0.0f;       // N dt (s)
  float frequencyStep = 0.0f;        // (2 pi / TCUT) / (N/2) (rad/s)
  float loadStartTime = 0.0f;
  float loadTimeStep = 0.0f;
  int loadStepCount = 0;
  float spectrumTz = 0.0f;           // Tz of the SPECTR card (s)
  float peakPeriod = 0.0f;           // Tp (s)
  int peakIndex = 0;                 // grid index of constrainedTime
  float randomCrestSlope = 0.0f;     // slope of the random elevation at the peak (m/s)
  float crestIncrement = 0.0f;       // constrained minus random elevation at the peak (m)
  bool constrainedWaveReady = false;

  // NewWave spectrum table (EVAKIN_CONSTRAINED_SPECTRUM).
  float spectrumPeriod = 0.0f;       // Tz used (s)
  float spectrumWaveLength = 0.0f;   // linear wave length of Tz (m)
  float spectrumCelerity = 0.0f;     // phase speed of that wave (m/s)
  float kinematicsFactor = 0.0f;
  int componentCount = 0;
  Array1<float, kMaxConstrainedComponents> componentFrequency;   // Hz
  Array1<float, kMaxConstrainedComponents> componentWaveNumber;  // 1/m
  Array1<float, kMaxConstrainedComponents> componentVariance;    // S(omega) d-omega (m^2)

  // Switches set by the callers of the series routine.
  bool kinematicsWanted = false;
  bool singleTimeMode = false;
  float singleTime = 0.0f;

  // Stream-function crest.
  float crestWaveLength = 0.0f;      // L of the fitted wave (m)
  int periodIndex = 0;               // nearest grid index of the period (0: beyond the grid)
  float correctionCoefficients[6] = {};

  // Arrays of the preparation (empty until it runs).
  std::vector<float> timeGrid;              // N + 1
  std::vector<float> randomSeries;          // (N + 1) x 7, random sea at the crest point
  std::vector<float> newWaveSeries;         // (N + 1) x 7, unit NewWave at the crest point
  std::vector<float> newWaveShape;          // N + 1
  std::vector<float> slopeShape;            // N + 1
  std::vector<float> randomElevation;       // N + 1
  std::vector<float> constrainedElevation;  // (N + 1) x 2
  std::vector<float> streamFunctionSurface; // max(N + 1, trunc(3 T / dt + 1))

  // Load-simulation switch (set by the check of the load data set) and the
  // MacCamy-Fuchs data of the current member point (set by the member
  // routine before each call of the series routine).
  bool wheelerStretching = false;
  bool macCamyFuchsActive = false;
  std::vector<float> macCamyFuchsFactors;   // one per transform frequency; squared for a generated sea
  float pointInertiaCoefficient = 0.0f;     // 2.0 is used when not above 0
};
extern ConstrainedWaveModule gConstrainedWaveModule;

// Derives the settings from the stored WAVC values.
void SetConstrainedWaveParameters();
// Tp from Tz: type 1 Pierson-Moskowitz, type 2 JONSWAP; other types leave Tp.
void PeakPeriodFromZeroCrossing(float tz, float gamma, int spectrumType, float& tp);
