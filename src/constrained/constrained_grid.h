// Time grid of the constrained wave (timeGrid of the module, N + 1 times
// from 0 in steps of timeStep), rotations into and out of the wave frame,
// linear interpolation of seven-column series, and the index windows of the
// NewWave and stream-function parts at a point. Index 0 stands for a time
// outside the grid.
#pragma once

// (x', y') = toWaveFrame (x, y); z copied. status := 0.
void RotateToWaveFrame(const float point[3], float rotated[3], int& status);
// (x, y) = toGlobal (x', y'); z copied. status := 0.
void RotateToGlobal(const float point[3], float rotated[3], int& status);

// Nearest grid index of time (halves to the later time); index 0 and
// status -1 outside the grid.
void NearestGridIndex(float time, int& index, int& status);
// Interval i of the grid holding time (the last time in the last interval)
// and the fraction (t - t(i)) / (t(i+1) - t(i)); index 0 and status -1
// (fraction unwritten) outside the grid.
void GridIntervalOf(float time, int& index, float& fraction, int& status);
// Nearest index of value in the uniform table of n values; status -1 (index
// unchanged) outside the table.
void NearestTableIndex(float value, int n, const float* table, int& index, int& status);
// Interval and fraction of each of n ascending times by a forward search;
// a time that no interval holds keeps its index and fraction. status := 0.
void LocateTimes(const float* times, int n, int* indices, float* fractions, int& status);
// values (n x 7) = series ((N + 1) x 7) interpolated at the intervals and
// fractions; a row whose index lies outside 1..N gets zeros.
void InterpolateSeries(const float* series, int n, const int* indices, const float* fractions, float* values);
// Index windows at the distance x along the wave direction: the NewWave
// part (newWaveFirst..newWaveLast) and the stream-function part
// (streamFirst..streamLast); the whole grid until the preparation is done.
// In single-time mode both parts cover the interval k holding singleTime:
// the NewWave part its rows k and k + 1, the stream-function part k alone
// (its correction reaches three rows to either side).
void ConstrainedWindowIndices(float x, int& newWaveFirst, int& newWaveLast, int& streamFirst, int& streamLast);
// Index of time in a periodic grid of n points between lower and upper.
void PeriodicTimeIndex(float time, float unused, float upper, float lower, int n, int& index);
