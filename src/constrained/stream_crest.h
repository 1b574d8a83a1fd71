// Stream-function crest of the constrained wave: the fit of the crest wave
// into row 1 of the wave table, the check of its time window at the
// structure, its surface and kinematics at a point for a list of times,
// and the NewWave-basis correction coefficients of the random sea at the
// crest point.
#pragma once

// Fits the stream-function wave of constrainedHeight, constrainedPeriod
// and streamFunctionOrder at DEPTH into row 1 of the wave table. status 0,
// -1 no solution (or an order the row cannot hold), -2 beyond the breaking
// limit while OPT(10) is 0.
void SSFN83_CONSTRAINED(int& status);

// The stream-function crest of the preparation: the fit, the window check
// (which ends the run when the window leaves the simulated time), the
// surface at the origin, periodIndex, and correctionCoefficients when the
// NewWave part is used. status 0, or the negative status of the first
// step that failed.
void EmbedStreamFunctionCrest(int& status);

// Surface elevation eta(count) of the fitted wave at point (x, y) for the
// times; frameFlag not 0: the point is in the wave frame. status := 0.
void StreamFunctionSurfaceSeries(const float point[2], const float* times, int count, int frameFlag, float* eta,
                                 int& status);
// Kinematics (count x 6: velocity x, y, z, acceleration x, y, z) at point
// (x, y, z from still water), evaluated at the surface when the point is
// above it. status := 0.
void StreamFunctionKinematicsSeries(const float point[3], const float* times, int count, int frameFlag,
                                    float* kinematics, int& status);

// Prints the error of a stream-function time window (windowStatus 1 start
// before 0, 2 end after the simulation, 3 both) on unit and ends the run
// with exit code 0.
[[noreturn]] void CheckStreamFunctionWindow(int unit, int windowStatus, float windowStart, float windowEnd,
                                            float simulationLength);
