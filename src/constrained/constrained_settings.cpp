// The constrained wave's reset, the copies of the simulation settings and the
// release of the arrays (the settings of the WAVC card and the peak-period
// rule are the block's, input/constrained_wave_block.cpp).
#include <cmath>

#include "constrained/constrained_services.h"
#include "input/load_tables.h"
#include "platform/block.h"
#include "platform/numconv.h"

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;

void release(std::vector<float>& v) { std::vector<float>().swap(v); }

}  // namespace

void reset_constrained_state() { reset_block(gConstrainedWaveModule); }

void FreeConstrainedWaveArrays() {
  ConstrainedWaveModule& m = gConstrainedWaveModule;
  for (std::vector<float>* v : {&m.timeGrid, &m.randomSeries, &m.newWaveSeries, &m.newWaveShape, &m.slopeShape,
                                &m.randomElevation, &m.constrainedElevation, &m.streamFunctionSurface}) {
    release(*v);
  }
}

void CopySimulationSettings(int& status) {
  ConstrainedWaveModule& m = gConstrainedWaveModule;
  const WAVGEN& g = gWAVGEN;
  SEASTS& s = gSEASTS;
  status = 0;
  m.spectrumTz = gSeaSimulationInput.SPECTR[1];
  m.log2Steps = int_sat(g.fields[14]);
  // N = 2**M; 0 when it does not fit the integers of the grid.
  m.stepCount = m.log2Steps >= 0 && m.log2Steps <= 30 ? 1 << m.log2Steps : 0;
  m.gridPointCount = m.stepCount + 1;
  m.fftFrequencyCount = m.stepCount / 2 + 1;
  m.timeStep = g.linearSuperpositionStep;
  m.seriesDuration = static_cast<float>(m.stepCount) * m.timeStep;
  const float tcut = g.fields[7];
  const int half = m.stepCount / 2;
  m.frequencyStep = half > 0 && tcut != 0.0f ? (kTwoPi / tcut) / static_cast<float>(half) : 0.0f;
  m.numberOfDirections = int_sat(g.fields[3]);
  m.loadStartTime = s.at(2);
  m.loadTimeStep = s.at(7);
  m.loadStepCount = int_sat(s.at(6));
  for (float& a : m.directionAngles) a = 0.0f;
  if (m.numberOfDirections != 1) {
    const float angles[5] = {-kPi / 2.0f, -kPi / 4.0f, 0.0f, kPi / 4.0f, kPi / 2.0f};
    for (int d = 0; d < 5; ++d) m.directionAngles[d] = angles[d];
  }
  m.waveDirection = s.at(1);
  const float a = m.waveDirection * kPi / 180.0f;
  m.cosDirection = std::cos(a);
  m.sinDirection = std::sin(a);
}
