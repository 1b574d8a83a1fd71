// Crest corrections of the constrained wave at structure points: the
// NewWave crest alone, or the NewWave-basis correction with the
// stream-function replacement around the crest's arrival time. Series are
// (timeCount, pointCount, 7), time fastest; points (3, pointCount).
#pragma once

// Time weight of the NewWave correction at t: 1 within fullWidth peak
// periods of the peak time, a raised cosine over the next taperWidth peak
// periods, 0 beyond.
float NewWaveWindowWeight(float t, float fullWidth, float taperWidth);

// With three constraints: the NewWave-basis correction (useNewWave) and
// the stream-function replacement and blend (useStreamFunction).
void ApplyStreamFunctionCorrection(int pointCount, int timeCount, const float* points, const float* times,
                                   float* series, int frameFlag);

// With two constraints: the unit NewWave scaled by crestIncrement and the
// slope shape scaled by randomCrestSlope, weighted by the window.
void ApplyNewWaveCorrection(int NPOINT, int NT, const float* points, const float* times, float* series,
                            int inWaveFrame);
