#include <cmath>

#include "constrained/constrained_services.h"
#include "platform/numconv.h"

ConstrainedWaveModule gConstrainedWaveModule;

void SetConstrainedWaveParameters() {
  ConstrainedWaveModule& m = gConstrainedWaveModule;
  const float* v = m.cardValues;
  m.mode = nint_sat(v[0]);
  if (m.mode <= 0) {
    m.numberOfConstraints = 0;
    m.newWaveUsed = false;
    m.streamFunctionUsed = false;
  } else if (m.mode == 1) {
    m.numberOfConstraints = 2;
    m.newWaveUsed = true;
    m.streamFunctionUsed = false;
  } else if (m.mode == 2) {
    m.numberOfConstraints = 3;
    m.newWaveUsed = true;
    m.streamFunctionUsed = true;
  } else if (m.mode == 4) {
    m.numberOfConstraints = 3;
    m.newWaveUsed = true;
    m.streamFunctionUsed = false;
  } else {  // 3 and 5 or more
    m.numberOfConstraints = 3;
    m.newWaveUsed = false;
    m.streamFunctionUsed = true;
  }
  m.peakTime = v[1];
  m.crestHeight = v[2];
  m.period = v[3];
  m.crestX = v[4];
  m.crestY = v[5];
  m.fullWeightHalfWindow = v[6] > 0.0f ? v[6] : 4.0f;
  m.taperLength = v[7] > 0.0f ? v[7] : 1.0f;
  m.streamFunctionOrder = nint_sat(v[8]);
  if (m.streamFunctionOrder < 1) m.streamFunctionOrder = 8;
  m.newWaveProfileOption = nint_sat(v[9]);
  if (m.newWaveProfileOption < 1) m.newWaveProfileOption = 1;
}

void PeakPeriodFromZeroCrossing(float Tz, float gamma, int spectrumType, float& Tp) {
  if (spectrumType == 1) {
    Tp = Tz / 0.70710677f;
  } else if (spectrumType == 2) {
    Tp = Tz / std::sqrt((5.0f + gamma) / (11.0f + gamma));
  }
}
