// Crest corrections of the constrained wave at structure points.
#include "constrained/crest_corrections.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "constrained/constrained_grid.h"
#include "constrained/constrained_print.h"
#include "constrained/constrained_services.h"
#include "constrained/crest_shapes.h"
#include "constrained/newwave_profile.h"
#include "constrained/stream_crest.h"
#include "frame/page.h"
#include "platform/numconv.h"
#include "spectra/sea_memory.h"
#include "waves/wave_services.h"

namespace {

// Corrects series that the caller has already filled, point by point, over the rows that
// ConstrainedWindowIndices gives for the point's distance along the wave. ApplyNewWaveCorrection
// adds a scaled NewWave profile and its slope shape. ApplyStreamFunctionCorrection first adds a
// weighted sum of six basis shapes and then blends that result into a stream-function wave, so its
// two steps cannot be swapped. Both use the module's row numbers directly on times, and both leave
// the series unchanged when a work array cannot be had.
constexpr float kPi = 3.1415927f;

ConstrainedWaveModule& M() { return gConstrainedWaveModule; }

// Element (i, p, c) of a (NT, NP, 7) series, all 1-based.
float& at(float* series, int NT, int NP, int i, int p, int c) {
  // With NT = 100 and NP = 3, element (5, 2, 4) lies at ((4 - 1) * 3 + 1) * 100 + 4 = 1004.
  return series[(static_cast<std::size_t>(c - 1) * NP + static_cast<std::size_t>(p - 1)) * NT +
                static_cast<std::size_t>(i - 1)];
}

}  // namespace

float NewWaveWindowWeight(float t, float fullWidth, float taperWidth) {
  const ConstrainedWaveModule& m = M();
  const float full = fullWidth * m.peakPeriod, taper = taperWidth * m.peakPeriod;
  const float e = std::fabs(t - m.constrainedTime);
  if (e < full) return 1.0f;
  const float d = std::fabs(e - full);
  // Without a taper the weight drops straight from 1 to 0, and the division by taper is avoided.
  if (!(taper > 0.0f)) return d <= 0.0f ? 1.0f : 0.0f;
  // With a peak period of 10 s, fullWidth 1 and taperWidth 0.5, a time 12.5 s from the peak has d
  // = 2.5 of a 5 s taper and weight 0.5.
  return d <= taper ? (std::cos(kPi * d / taper) + 1.0f) / 2.0f : 0.0f;
}

void ApplyStreamFunctionCorrection(int pointCount, int timeCount, const float* points, const float* times,
                                   float* series, int frameFlag) {
  ConstrainedWaveModule& m = M();
  if (timeCount < 2) return;
  const float T = m.constrainedPeriod, L = m.crestWaveLength, tp = m.constrainedTime, xc = m.crestDistance;
  const float dt = times[1] - times[0];
  // The step of the first two times stands for the whole series. T = 10 s and dt = 0.5 s give 61
  // local times.
  const int local = dt > 0.0f ? std::max(int_sat(3.0f * T / dt + 1.0f), 0) : 0;
  // The local times cover three periods; where the index range of a point
  // does not fit them, its own times are evaluated (up to timeCount).
  const int room = std::max(local, timeCount);
  std::vector<float> localTimes, kinematics;
  CrestShapes shapes;
  // All work arrays are obtained before the first point is changed. The surface array belongs to
  // the module and is only enlarged here, so a later call can use it again.
  if (!try_allocate(localTimes, room) || !try_allocate(kinematics, 6LL * room) ||
      (m.useNewWave && !shapes.allocate(timeCount)) ||
      (m.streamFunctionSurface.size() < static_cast<std::size_t>(room) &&
       !try_allocate(m.streamFunctionSurface, room))) {
    constrained_allocation_error();
    return;
  }
  // A nonzero frameFlag means points already in the wave frame: the angle is 0 and sp is simply
  // the point's x.
  const float angle = frameFlag != 0 ? 0.0f : 0.017453292f * m.waveDirection;
  const float c = std::cos(angle), s = std::sin(angle);

  for (int p = 1; p <= pointCount; ++p) {
    const float* point = points + 3 * static_cast<std::size_t>(p - 1);
    const float sp = c * point[0] + s * point[1], z = point[2];
    int n1 = 0, n2 = 0, m1 = 0, m2 = 0;
    ConstrainedWindowIndices(sp, n1, n2, m1, m2);
    // The windows count rows of the module's grid, which may have more rows than this series.
    n2 = std::min(n2, timeCount);
    m2 = std::min(m2, timeCount);

    if (m.useNewWave && n1 >= 1 && n1 <= n2) {
      shapes.evaluate(sp, z);
      const float* k = m.correctionCoefficients;
      for (int i = n1; i <= n2; ++i) {
        const float w = NewWaveWindowWeight(times[i - 1], m.blendFullWidth, m.blendTaperWidth);
        float sum = 0.0f;
        for (int b = 0; b < 6; ++b) sum += k[b] * shapes.value(b, i);
        at(series, timeCount, pointCount, i, p, 1) += w * sum;
        // The shapes act in the vertical plane of the wave, so the transverse columns 3 and 6 get
        // nothing.
        const int columns[4] = {2, 4, 5, 7};
        for (int q = 1; q <= 4; ++q) {
          float kin = 0.0f;
          for (int b = 0; b < 6; ++b) kin += k[b] * shapes.kinematics(b, q, i);
          at(series, timeCount, pointCount, i, p, columns[q - 1]) += w * kin;
        }
      }
    }

    // L must be positive for the arrival time below; the NewWave part above has been added by
    // then.
    if (!m.useStreamFunction || m1 < 1 || !(L > 0.0f)) continue;
    const float tx = tp + (sp - xc) * T / L;
    // The range grows by three rows at each end, but only where all three exist: m1 = 20, m2 = 40
    // and timeCount = 41 give rows 17 to 40.
    const int b = m1 > 3 ? m1 - 3 : m1;
    const int e = m2 + 3 <= timeCount ? m2 + 3 : m2;
    if (e < b) continue;
    // Local element `offset + j` holds the wave at times(b + j) - tx + T,
    // whose crest passes the origin at T.
    int offset = 0, count = 0, status = 0;
    float fraction = 0.0f;
    GridIntervalOf(times[b - 1] - tx + T, offset, fraction, status);
    // The regular local times serve only if the first row falls in the module's grid and the last
    // one, offset + (e - b), still lies within them.
    if (status == 0 && offset + (e - b) <= local) {
      count = local;
      float t = 0.0f;
      // The fraction shifts the local times onto the rows of the series. With a grid from 0 in
      // steps of 0.5, a first local time of 1.7 gives offset 4 and fraction 0.4, and element 4
      // holds 1.5 + 0.2 = 1.7.
      for (int k = 0; k < count; ++k, t += dt) localTimes[static_cast<std::size_t>(k)] = t + fraction * dt;
    } else {
      offset = 1;
      count = e - b + 1;
      for (int j = 0; j < count; ++j) localTimes[static_cast<std::size_t>(j)] = times[b - 1 + j] - tx + T;
    }
    // The horizontal place is 0 because the travel to the point is already contained in tx.
    const float origin[3] = {0.0f, 0.0f, z};
    // Without kinematics only the elevation is replaced.
    const int columns = m.kinematicsWanted ? 7 : 1;
    if (columns == 7) StreamFunctionKinematicsSeries(origin, localTimes.data(), count, 1, kinematics.data(), status);
    StreamFunctionSurfaceSeries(origin, localTimes.data(), count, 1, m.streamFunctionSurface.data(), status);

    for (int j = 0; j <= e - b; ++j) {
      const int i = b + j;
      const std::size_t k = static_cast<std::size_t>(offset + j - 1);
      const float lag = std::fabs(times[i - 1] - tx);
      if (lag > 0.75f * T) continue;
      const std::size_t rows = static_cast<std::size_t>(count);
      // The columns of kinematics are count rows long, not room. The transverse components are 0,
      // so the blend also fades out the transverse motion of the sea.
      const float wave[7] = {m.streamFunctionSurface[k], kinematics[k], 0.0f, kinematics[2 * rows + k],
                             kinematics[3 * rows + k], 0.0f, kinematics[5 * rows + k]};
      // The share of the wave is 1 up to half a period from the crest and falls to 0 at 0.75 T; at
      // 0.625 T the cosine is 0 and l = 0.5.
      const float l = lag <= 0.5f * T ? 1.0f : 0.5f + 0.5f * std::cos(12.566371f * (lag / T - 0.5f));
      for (int col = 1; col <= columns; ++col) {
        float& v = at(series, timeCount, pointCount, i, p, col);
        // At full share the wave is assigned outright, so the old value has no influence on the
        // result.
        v = l == 1.0f ? wave[col - 1] : v * (1.0f - l) + wave[col - 1] * l;
      }
    }
  }
}

void ApplyNewWaveCorrection(int NPOINT, int NT, const float* points, const float* times, float* series,
                            int inWaveFrame) {
  const ConstrainedWaveModule& m = M();
  if (NPOINT < 1 || NT < 1) return;
  std::vector<float> eta, R, S, KR, KR2, KS;
  if (!try_allocate(eta, NT) || !try_allocate(R, NT) || !try_allocate(S, NT) || !try_allocate(KR, 4LL * NT) ||
      !try_allocate(KR2, 4LL * NT) || !try_allocate(KS, 4LL * NT)) {
    constrained_allocation_error();
    return;
  }
  const float a = inWaveFrame != 0 ? 0.0f : m.waveDirection * kPi / 180.0f;
  const float ca = std::cos(a), sa = std::sin(a);
  const std::size_t rows = static_cast<std::size_t>(NT);
  for (int p = 1; p <= NPOINT; ++p) {
    const float* point = points + 3 * static_cast<std::size_t>(p - 1);
    const float s = ca * point[0] + sa * point[1], z = point[2];
    int nw1 = 0, nw2 = 0, sf1 = 0, sf2 = 0;
    ConstrainedWindowIndices(s, nw1, nw2, sf1, sf2);
    nw2 = std::min(nw2, NT);
    // Points whose window is empty are left before the profile is computed.
    if (nw1 < 1 || nw2 < nw1) continue;
    float Tz = 0.0f, L = 0.0f;
    int status = 0;
    // The profile is filled for all NT times, though only the window rows are used. eta and KR2
    // are needed as output arrays but are not read afterwards.
    NewWaveProfile(0, ConstrainedProfileKind(), 1.0f, m.constrainedTime, 1.0f, DEPTH, 0.54f, 0.3f, s, times, NT,
                   m.crestDistance, z, Tz, L, eta.data(), KR.data(), R.data(), S.data(), KR2.data(), KS.data(),
                   status);
    for (int i = nw1; i <= nw2; ++i) {
      const std::size_t r = static_cast<std::size_t>(i - 1);
      const float w = NewWaveWindowWeight(times[r], m.blendFullWidth, m.blendTaperWidth);
      const float b = w * m.crestIncrement, g = w * m.randomCrestSlope;
      // The slope shape is subtracted. With w = 0.5, crestIncrement 2 and randomCrestSlope 0.4, b
      // = 1 and g = 0.2, so shape values 1 and 0.5 add 0.9.
      auto kin = [&](std::size_t q) { return b * KR[q * rows + r] - g * KS[q * rows + r]; };
      at(series, NT, NPOINT, i, p, 1) += b * R[r] - g * S[r];
      const float h = kin(0), q = kin(2);
      // The horizontal part is split along the axes of the points' frame. With inWaveFrame set, ca
      // = 1 and sa = 0, so it all goes to columns 2 and 5.
      at(series, NT, NPOINT, i, p, 2) += ca * h;
      at(series, NT, NPOINT, i, p, 3) += sa * h;
      at(series, NT, NPOINT, i, p, 4) += kin(1);
      at(series, NT, NPOINT, i, p, 5) += ca * q;
      at(series, NT, NPOINT, i, p, 6) += sa * q;
      at(series, NT, NPOINT, i, p, 7) += kin(3);
    }
  }
}
