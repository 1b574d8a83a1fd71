// The six NewWave shapes of the stream-function crest correction.
#include "constrained/crest_shapes.h"

#include <algorithm>

#include "constrained/constrained_services.h"
#include "constrained/newwave_profile.h"
#include "spectra/sea_memory.h"
#include "waves/wave_services.h"

// Computes three unit-amplitude NewWaves and serves them as six bases: bases 2e and 2e + 1 are the
// unit shape and the slope shape of profile e, and share its peak time. A successful allocate must
// come first, then evaluate, which overwrites the shapes of the previous point; value and
// kinematics only read what evaluate left.
float crest_shape_peak(int b) {
  const ConstrainedWaveModule& m = gConstrainedWaveModule;
  const float half = m.constrainedPeriod / 2.0f;
  const int shape = b / 2;
  return shape == 0 ? m.constrainedTime - half : shape == 1 ? m.constrainedTime + half : m.constrainedTime;
}

bool CrestShapes::allocate(int n) {
  n_ = n > 0 ? n : 0;
  const long long v = 3LL * n_, k = 12LL * n_;
  return try_allocate(eta_, v) && try_allocate(R_, v) && try_allocate(S_, v) && try_allocate(kin_, k) &&
         try_allocate(kin2_, k) && try_allocate(skin_, k);
}

int CrestShapes::evaluate(float x, float z) {
  const ConstrainedWaveModule& m = gConstrainedWaveModule;
  const int n = std::min(n_, static_cast<int>(m.timeGrid.size()));
  int first = 0;
  for (int e = 0; e < 3; ++e) {
    const std::size_t v = static_cast<std::size_t>(e) * n_, k = 4 * v;
    float Tz = 0.0f, L = 0.0f;
    int status = 0;
    NewWaveProfile(0, ConstrainedProfileKind(), 1.0f, crest_shape_peak(2 * e), 1.0f, DEPTH, 0.54f, 0.3f, x,
                   m.timeGrid.data(), n, m.crestDistance, z, Tz, L, &eta_[v], &kin_[k], &R_[v], &S_[v], &kin2_[k],
                   &skin_[k], status);
    // A failed profile does not stop the others; the first negative status is kept.
    if (status < 0 && first == 0) first = status;
  }
  return first;
}

float CrestShapes::value(int b, int i) const {
  const std::size_t at = static_cast<std::size_t>(b / 2) * n_ + static_cast<std::size_t>(i - 1);
  return b % 2 == 0 ? R_[at] : S_[at];
}

float CrestShapes::kinematics(int b, int q, int i) const {
  // Four columns per profile, each n_ long: b = 3, q = 2, i = 1 reads skin_ at (1 * 4 + 1) * n_ =
  // 5 n_.
  const std::size_t at =
      (static_cast<std::size_t>(b / 2) * 4 + static_cast<std::size_t>(q - 1)) * n_ + static_cast<std::size_t>(i - 1);
  return b % 2 == 0 ? kin2_[at] : skin_[at];
}
