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
// The factors of a member's points repeat for every heading of a sea state
// (they depend on the wave number, the depth and the level only): they are
// kept with the bits of k, d and z in a table of the last ones found, at
// the place `slot` names (the caller's number of the frequency and the
// point, so that the points of a frequency sit side by side; any slot gives
// the same factors). The reset empties the table.
DepthFactors depth_factors(double k, double d, double z, unsigned slot);
void reset_depth_factor_memo();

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

// The results of the drag-linearisation kernel (EQCOEF's Gauss-Hermite sums)
// by the bits of their inputs live for the whole run; the reset forgets them
// all, as a fresh process starts.
void reset_drag_kernel_memo();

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
