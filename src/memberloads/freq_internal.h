// Helpers shared by the frequency-domain member-load routines: the
// quadrature rules of the drag linearisation and the depth factors of
// linear waves.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>

namespace freqml {

// Gauss-Legendre rule of 11 points on [-1, 1] and Gauss-Hermite rule of 20
// points for the weight exp(-x^2), nodes ascending.
struct QuadratureRules {
  double legendreNode[11], legendreWeight[11];
  double hermiteNode[20], hermiteWeight[20];
};
const QuadratureRules& rules();

// Depth factors of the horizontal and vertical particle motion of linear
// waves of wave number k in depth d at height z above the sea bed; a point
// above the still-water level takes the values at it.
struct DepthFactors {
  double Fh = 0.0, Fv = 0.0;
};
inline DepthFactors depth_factors(double k, double d, double z) {
  // The amplitudes and the drag of a point ask for the same factors one
  // after the other: the last ones are kept.
  // The keys are compared by their bits, so that a level of -0 does not
  // take the factors of +0 (their signs differ).
  static thread_local std::uint64_t lastK = 0, lastD = 0, lastZ = 0;
  static thread_local DepthFactors last;
  const std::uint64_t kb = std::bit_cast<std::uint64_t>(k), db = std::bit_cast<std::uint64_t>(d),
                      zb = std::bit_cast<std::uint64_t>(z);
  if (kb == lastK && db == lastD && zb == lastZ && k != 0.0) return last;
  // Single precision like the rest of the point loop.
  const float kf = static_cast<float>(k), zp = static_cast<float>(std::min(z, d)), df = static_cast<float>(d);
  DepthFactors f;
  if (k * d <= 10.0) {
    // sinh(k d) is the same at every point of a frequency: the last value
    // is kept with the bits of its argument (sinh(0) = 0 to start with).
    static thread_local std::uint32_t lastArg = 0;
    static thread_local float lastSinh = 0.0f;
    const float arg = kf * df;
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(arg);
    if (bits != lastArg) {
      lastSinh = std::sinh(arg);
      lastArg = bits;
    }
    const float s = lastSinh;
    f = {std::cosh(kf * zp) / s, std::sinh(kf * zp) / s};
  } else {
    const float e = std::exp(kf * (zp - df));
    f = {e, e};
  }
  lastK = kb;
  lastD = db;
  lastZ = zb;
  last = f;
  return f;
}

// e^(-i phi) with phi = k (x cb + y sb), the phase of the point (kept like
// the depth factors, with the bits of its arguments).
inline std::complex<double> phase_factor(double k, double x, double y, double cb, double sb) {
  static thread_local std::uint64_t last[5] = {0, 0, 0, 0, 0};
  static thread_local std::complex<double> value(1.0, 0.0);
  const std::uint64_t key[5] = {std::bit_cast<std::uint64_t>(k), std::bit_cast<std::uint64_t>(x),
                                std::bit_cast<std::uint64_t>(y), std::bit_cast<std::uint64_t>(cb),
                                std::bit_cast<std::uint64_t>(sb)};
  if (std::equal(key, key + 5, last)) return value;
  const float phi = static_cast<float>(k * (x * cb + y * sb));
  value = std::complex<double>(std::cos(phi), -std::sin(phi));
  std::copy(key, key + 5, last);
  return value;
}

// atan2(sb, cb): the heading of a member's load points (rad).
float heading_angle(float sb, float cb);

// The statistical linearisation of the load points of one member (MORF84,
// LINMET 1): its inputs other than the velocity variances (the level, the
// heading, the member axis and the current) do not depend on the frequency,
// and the variances do not change while FRQL84 loads a member, so FRQL84
// opens the memo for its call and closes it when it returns. Each load point
// keeps the last results with the bits of their inputs; below trace level 3
// (where EQCOEF prints nothing) a point whose inputs come back takes them.
void open_linearisation_memo();
void close_linearisation_memo();
void reset_linearisation_memo();

// w = M v for a 3-vector and a 3x3 matrix stored by columns (ROTV84,
// inline for the point loop).
inline void rotv(const float* v, const float* M, float* w) {
  const float r0 = M[0] * v[0] + M[3] * v[1] + M[6] * v[2];
  const float r1 = M[1] * v[0] + M[4] * v[1] + M[7] * v[2];
  const float r2 = M[2] * v[0] + M[5] * v[1] + M[8] * v[2];
  w[0] = r0;
  w[1] = r1;
  w[2] = r2;
}

}  // namespace freqml
