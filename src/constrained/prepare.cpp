// Wave-phase preparation of the constrained wave: grid, wave frame, random
// sea at the crest point, NewWave shapes of the sea state's spectrum, and
// the NewWave crest of the requested height or the stream-function crest.
#include <algorithm>
#include <cmath>
#include <vector>

#include "constrained/constrained_grid.h"
#include "constrained/constrained_print.h"
#include "constrained/constrained_services.h"
#include "constrained/newwave_profile.h"
#include "constrained/prepare.h"
#include "constrained/stream_crest.h"
#include "frame/page.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "platform/numconv.h"
#include "spectra/sea_memory.h"
#include "waves/member_state.h"
#include "waves/wave_services.h"

namespace {

constexpr float kPi = 3.1415927f;
constexpr int kComponents = 100;

ConstrainedWaveModule& M() { return gConstrainedWaveModule; }

// Spectrum type of the SEASIM card, its Tz and gamma, and Tp by the rule of
// PeakPeriodFromZeroCrossing; a type without the rule keeps Tp = Tz, so
// that the band of the spectrum table stays finite and the type fails in
// the spectrum set-up or the profile.
struct SeaState {
  int type;
  float tz, gamma, tp;
};
SeaState sea_state() {
  SeaState s{nint_sat(gSeaSimulationInput.SEASIM[2]), gSEASTS.at(4), gSeaSimulationInput.SPECTR[5], 0.0f};
  s.tp = s.tz;
  PeakPeriodFromZeroCrossing(s.tz, s.gamma, s.type, s.tp);
  return s;
}

// Local work arrays of the NewWave profile at the crest point.
struct ProfileWork {
  std::vector<float> eta, kin, kin2, skin;
  bool allocate(int n) {
    const long long rows = n;
    return try_allocate(eta, rows) && try_allocate(kin, 4 * rows) && try_allocate(kin2, 4 * rows) &&
           try_allocate(skin, 4 * rows);
  }
};

float& column(std::vector<float>& v, int rows, int c, int i) {
  return v[static_cast<std::size_t>(c - 1) * static_cast<std::size_t>(rows) + static_cast<std::size_t>(i - 1)];
}

// Half width h of the trough search: trunc(N / (N dt) Tz') steps.
int trough_half_width() {
  const ConstrainedWaveModule& m = M();
  const float span = static_cast<float>(m.stepCount) * m.timeStep;
  return span > 0.0f ? int_sat(static_cast<float>(m.stepCount) / span * m.spectrumPeriod) : 0;
}

// Smallest value below 1.0 of values(first..last) (1-based) and its first
// index; 0 when no value lies below 1.0.
int trough_of(const float* values, int first, int last, float& trough) {
  trough = 1.0f;
  int at = 0;
  for (int i = first; i <= last; ++i)
    if (values[i - 1] < trough) trough = values[i - 1], at = i;
  return at;
}

}  // namespace

void PeakTimeIndex(int& index) {
  const ConstrainedWaveModule& m = M();
  const int N = m.stepCount;
  const float span = static_cast<float>(N) * m.timeStep - m.timeStep;
  index = span != 0.0f ? nint_sat(static_cast<float>(N - 1) * m.constrainedTime / span + 1.0f) : 1;
}

int EmbedNewWaveCrest(int& status) {
  ConstrainedWaveModule& m = M();
  status = 0;
  const int rows = m.gridPointCount, p = m.peakIndex, h = trough_half_width();
  const float dt = m.timeStep;
  // The trough window and the slope stencil must lie on the grid, and the
  // unit NewWave must fall below its crest within the window.
  float unitTrough = 1.0f;
  const bool inside = p - h >= 1 && p + h <= rows && p - 1 >= 1 && p + 1 <= rows && dt > 0.0f &&
                      m.newWaveSeries.size() >= static_cast<std::size_t>(7 * rows);
  if (!inside || trough_of(m.newWaveSeries.data(), p - h, p + h, unitTrough) == 0) {
    ListingWrite(3, "(/,A,A,F10.4,A,F10.4,A)", "    *** ERROR: CONSTRAINED WAVE : ", "NEWWAVE CREST AT ",
                 m.constrainedTime, " HAS NO TROUGH WITHIN THE SIMULATED TIME, TZ=", m.spectrumPeriod, "   ***");
    status = -1;
    return 0;
  }
  const float a = m.newWaveSeries[static_cast<std::size_t>(p - 1)] - unitTrough;

  // Background at the peak.
  const std::vector<float>& e = m.randomElevation;
  const float e0 = m.randomSeries[static_cast<std::size_t>(p - 1)];
  m.randomCrestSlope = (m.randomSeries[static_cast<std::size_t>(p)] - m.randomSeries[static_cast<std::size_t>(p - 2)]) /
                       (2.0f * dt);
  const float g0 = m.randomCrestSlope;

  // First correction: crest height H/a at the peak with zero slope.
  const float alpha = m.constrainedHeight / a - e0;
  for (int i = 1; i <= rows; ++i) {
    const std::size_t k = static_cast<std::size_t>(i - 1);
    const float v = e[k] - g0 * m.slopeShape[k] + alpha * m.newWaveShape[k];
    column(m.constrainedElevation, rows, 1, i) = v;
    column(m.constrainedElevation, rows, 2, i) = v;
  }

  // Height iteration on column 2: crest minus the trough within h steps.
  float* c2 = &column(m.constrainedElevation, rows, 2, 1);
  int passes = 0;
  for (passes = 1; passes <= 10; ++passes) {
    float trough = 1.0f;
    trough_of(c2, p - h, p + h, trough);
    const float u = m.constrainedHeight - (c2[p - 1] - trough);
    for (int i = 1; i <= rows; ++i) c2[i - 1] += (u / a) * m.newWaveShape[static_cast<std::size_t>(i - 1)];
    if (std::fabs(u) < 1e-6f) break;
  }
  m.crestIncrement = c2[p - 1] - e0;
  return std::min(passes, 10);
}

void SetNewWaveArguments(int fill, int& spectrumType, int& profileKind, float& gamma, float& stretchDepth,
                         float& stretchParameter, float& peakPeriod, int& componentCount, float& FMIN, float& FMAX,
                         float& peakTime, float& depth, float& crestPosition, float& amplitude) {
  if (fill != 1) return;
  const ConstrainedWaveModule& m = M();
  const SeaState s = sea_state();
  spectrumType = s.type;
  profileKind = ConstrainedProfileKind();
  gamma = s.gamma;
  stretchDepth = 0.54f;
  stretchParameter = 0.3f;
  peakPeriod = s.tp;
  componentCount = kComponents;
  FMIN = 0.35f / s.tp;
  FMAX = 3.5f / s.tp;
  peakTime = m.constrainedTime;
  depth = DEPTH;
  crestPosition = m.crestDistance;
  amplitude = 1.0f;
}

void PrepareConstrainedWave(int& status) {
  ConstrainedWaveModule& m = M();
  status = 0;
  m.constrainedWaveReady = false;
  CopySimulationSettings(status);
  const int N = m.stepCount, rows = m.gridPointCount;
  if (N < 2 || m.numberOfDirections < 1 || m.numberOfDirections > 5 || !(m.timeStep > 0.0f)) {
    ListingWrite(3, "(/,A,A,I12,A,I6,A)", "    *** ERROR: CONSTRAINED WAVE : ", "NO TIME GRID OF ", N,
                 " STEPS WITH ", m.numberOfDirections, " DIRECTIONS   ***");
    status = -1;
    return;
  }

  // Module arrays (kept until the end of the run) and the local profile work.
  const long long n = rows;
  ProfileWork work;
  if (!try_allocate(m.randomSeries, 7 * n) || !try_allocate(m.timeGrid, n) || !try_allocate(m.newWaveSeries, 7 * n) ||
      !try_allocate(m.newWaveShape, n) || !try_allocate(m.slopeShape, n) ||
      !try_allocate(m.constrainedElevation, 2 * n) || !try_allocate(m.randomElevation, n) || !work.allocate(rows)) {
    constrained_allocation_error();
    status = -1;
    return;
  }

  // Wave frame and the crest point in it.
  const float c = m.cosDirection, s = m.sinDirection;
  gMemberLoadWorkBlock.BETA = m.waveDirection * kPi / 180.0f;
  m.crestDistance = c * m.constrainedPointX + s * m.constrainedPointY;
  const float toWave[4] = {c, -s, s, c}, toGlobal[4] = {c, s, -s, c};
  std::copy_n(toWave, 4, m.toWaveFrame);
  std::copy_n(toGlobal, 4, m.toGlobal);
  float crest[3] = {};
  RotateToWaveFrame(m.constrainedPoint, crest, status);

  // Random sea at the crest point (the elevation only: no kinematics asked).
  ConstrainedWaveKinematics(crest[0], crest[1], 0.0f, m.numberOfDirections, m.directionAngles, m.fftFrequencyCount,
                            m.log2Steps, N, m.frequencyStep, m.randomSeries.data(), status);
  if (status < 0) return;
  for (int i = 1; i <= rows; ++i) {
    const std::size_t k = static_cast<std::size_t>(i - 1);
    m.timeGrid[k] = static_cast<float>(i - 1) * m.timeStep;
    m.randomElevation[k] = m.randomSeries[k];
    m.constrainedElevation[k] = m.randomSeries[k];
  }

  // NewWave of the spectrum at the crest point.
  int type = 0, kind = 0, count = 0;
  float gamma = 0, ds = 0, delta = 0, tp = 0, fmin = 0, fmax = 0, peak = 0, depth = 0, xc = 0, A = 0;
  SetNewWaveArguments(1, type, kind, gamma, ds, delta, tp, count, fmin, fmax, peak, depth, xc, A);
  EVAKIN_CONSTRAINED_SPECTRUM(type, 0, gEnvironmentConstants.gravity, A, tp, gamma, 0.0f, depth, 0.0f, count, fmin,
                              fmax, 0.0f, 0.0f, 0.0f, status);
  if (status < 0) return;
  float tzProfile = 0.0f, length = 0.0f;
  NewWaveProfile(0, kind, A, peak, 1.0f, depth, ds, delta, crest[0], m.timeGrid.data(), rows, crest[0], 0.0f,
                 tzProfile, length, work.eta.data(), work.kin.data(), m.newWaveShape.data(), m.slopeShape.data(),
                 work.kin2.data(), work.skin.data(), status);
  if (status < 0) return;
  m.spectrumPeriod = tzProfile;
  m.peakPeriod = tp;
  for (int i = 1; i <= rows; ++i) {
    auto kin = [&](int q) { return column(work.kin, rows, q, i); };
    const float values[7] = {work.eta[static_cast<std::size_t>(i - 1)], kin(1) * c, kin(1) * s, kin(2),
                             kin(3) * c, kin(3) * s, kin(4)};
    for (int q = 1; q <= 7; ++q) column(m.newWaveSeries, rows, q, i) = values[q - 1];
  }

  PeakTimeIndex(m.peakIndex);
  if (m.numberOfConstraints == 3) {
    EmbedStreamFunctionCrest(status);
  } else if (m.numberOfConstraints == 2) {
    EmbedNewWaveCrest(status);
  }
  if (status < 0) return;
  m.constrainedWaveReady = true;
}
