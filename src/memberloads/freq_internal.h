// Helpers shared by the frequency-domain member-load routines: the
// quadrature rules of the drag linearisation and the depth factors of
// linear waves.
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>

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
  static thread_local double lastK = 0.0, lastD = 0.0, lastZ = 0.0;
  static thread_local DepthFactors last;
  if (k == lastK && d == lastD && z == lastZ && k != 0.0) return last;
  // Single precision like the rest of the point loop.
  const float kf = static_cast<float>(k), zp = static_cast<float>(std::min(z, d)), df = static_cast<float>(d);
  DepthFactors f;
  if (k * d <= 10.0) {
    const float s = std::sinh(kf * df);
    f = {std::cosh(kf * zp) / s, std::sinh(kf * zp) / s};
  } else {
    const float e = std::exp(kf * (zp - df));
    f = {e, e};
  }
  lastK = k;
  lastD = d;
  lastZ = z;
  last = f;
  return f;
}

// e^(-i phi) with phi = k (x cb + y sb), the phase of the point (kept like
// the depth factors).
inline std::complex<double> phase_factor(double k, double x, double y, double cb, double sb) {
  static thread_local double last[5] = {0, 0, 0, 0, 0};
  static thread_local std::complex<double> value(1.0, 0.0);
  const double key[5] = {k, x, y, cb, sb};
  if (std::equal(key, key + 5, last)) return value;
  const float phi = static_cast<float>(k * (x * cb + y * sb));
  value = std::complex<double>(std::cos(phi), -std::sin(phi));
  std::copy(key, key + 5, last);
  return value;
}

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
