// Steps of the constrained-wave preparation that are also routines of their
// own: the peak index, the NewWave crest of the requested height and the
// argument set of the NewWave of the spectrum.
#pragma once

// Grid index nearest to constrainedTime, not stored.
void PeakTimeIndex(int& index);

// The NewWave crest of constrainedHeight at peakIndex into
// constrainedElevation (column 1 after the first correction, column 2
// after the height iteration), with randomCrestSlope and crestIncrement.
// Returns the number of passes. status 0, or -1 when the trough window or
// the slope stencil leaves the grid or the unit NewWave has no trough in it.
int EmbedNewWaveCrest(int& status);

// With fill 1: the arguments of the NewWave of the spectrum (spectrum
// type, profile kind, gamma, stretching depth and parameter, Tp, component
// count, band in Hz, peak time, depth, crest position, amplitude 1);
// otherwise nothing.
void SetNewWaveArguments(int fill, int& spectrumType, int& profileKind, float& gamma, float& stretchDepth,
                         float& stretchParameter, float& peakPeriod, int& componentCount, float& FMIN, float& FMAX,
                         float& peakTime, float& depth, float& crestPosition, float& amplitude);
