// Constrained wave: a NewWave or stream-function crest embedded at a given
// place and peak time into the irregular sea simulated by linear
// superposition, and the series of surface elevation and particle
// kinematics at a point that the load phase takes from it.
//
// Times in s, lengths in the run's length unit (m), angles in radians
// unless a field says degrees. Series of a point have N + 1 rows (the
// time grid, row i at (i - 1) timeStep) and seven columns stored by
// columns: 1 elevation above still water, 2-4 velocity along the wave
// frame's x, y and z, 5-7 the accelerations; the wave frame has x along
// the main wave direction, y to its left and z up from still water.
#pragma once

#include <vector>

#include "input/constrained_wave_block.h"
#include "platform/farray.h"

// Puts the module back to its initial values (arrays released).
void reset_constrained_state();

// Releases every allocated array of the module.
void FreeConstrainedWaveArrays();
// The copies of the simulation settings, grid sizes and direction values
// (first step of the preparation, without allocating). status := 0.
void CopySimulationSettings(int& status);

// Prepares the constrained wave of the depth's time simulation (wave phase).
// status 0, or the negative status of the step that failed.
void PrepareConstrainedWave(int& status);

// The seven series of the point (x, y, z) (wave frame, z from still water)
// over the N + 1 grid times into series ((N + 1) x 7): the random sea of
// the component tables by inverse FFT, Wheeler-stretched and
// MacCamy-Fuchs-scaled as the module says, with the constrained crest once
// it is prepared. Columns 2-7 only when kinematicsWanted. IERR 0, or -1
// when the work arrays or the transform cannot be had or the arguments do
// not match the component tables.
void ConstrainedWaveKinematics(float x, float y, float z, int numberOfDirections, const float* directionAngles,
                               int fftFrequencyCount, int log2Steps, int stepCount, float frequencyStep,
                               float* series, int& IERR);

// Checking listing of the constrained series at five points against the
// load-simulation times (unit 6). status of the series routine.
void ConstrainedSeriesDiagnostic(int& status);
