// The constrained wave's block and the rules of its card values.
#include "input/constrained_wave_block.h"

#include <cmath>

#include "platform/numconv.h"

// Turns the raw WAVC values into named wave settings with defaults and mode switches, and converts
// a zero-crossing period to a peak period.
constinit ConstrainedWaveModule gConstrainedWaveModule;

void SetConstrainedWaveParameters() {
  ConstrainedWaveModule& m = gConstrainedWaveModule;
  const float* v = m.wavcValues;
  m.constrainedHeight = v[2];
  m.constrainedPeriod = v[3];
  m.constrainedTime = v[1];
  m.constrainedPointX = v[4];
  m.constrainedPointY = v[5];
  m.constrainedWaveMode = nint_sat(v[0]);
  // Zero or negative widths take the defaults, 4 here and 1 for the taper.
  m.blendFullWidth = v[6] > 0.0f ? v[6] : 4.0f;
  m.blendTaperWidth = v[7] > 0.0f ? v[7] : 1.0f;
  m.streamFunctionOrder = nint_sat(v[8]);
  if (m.streamFunctionOrder < 1) m.streamFunctionOrder = 8;
  m.newWaveProfile = nint_sat(v[9]);
  if (m.newWaveProfile < 1) m.newWaveProfile = 1;
  m.constrainedPoint[0] = v[4];
  m.constrainedPoint[1] = v[5];
  m.constrainedPoint[2] = 0.0f;

  const int mode = m.constrainedWaveMode;
  // Mode 1 gives 2 constraints and higher modes 3. Mode 2 sets both profile switches, mode 4 only
  // useNewWave.
  m.numberOfConstraints = mode < 1 ? 0 : mode == 1 ? 2 : 3;
  m.useNewWave = mode == 1 || mode == 2 || mode == 4;
  m.useStreamFunction = mode == 2 || mode == 3 || mode >= 5;
}

// For other spectrum types tp keeps the caller's value. With gamma = 1 the second form gives
// sqrt(6/12), the constant of the first.
void PeakPeriodFromZeroCrossing(float tz, float gamma, int spectrumType, float& tp) {
  if (spectrumType == 1) {
    tp = tz / 0.70710677f;
  } else if (spectrumType == 2) {
    tp = tz / std::sqrt((5.0f + gamma) / (11.0f + gamma));
  }
}
