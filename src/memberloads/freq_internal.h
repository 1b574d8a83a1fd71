// Helpers shared by the frequency-domain member-load routines: the
// quadrature rules of the drag linearisation and the depth factors of
// linear waves.
#pragma once

#include <algorithm>
#include <cmath>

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
  const double zp = std::min(z, d);
  if (k * d <= 10.0) {
    const double s = std::sinh(k * d);
    return {std::cosh(k * zp) / s, std::sinh(k * zp) / s};
  }
  const double e = std::exp(k * (zp - d));
  return {e, e};
}

}  // namespace freqml
