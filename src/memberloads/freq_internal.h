// Helpers shared by the frequency-domain member-load routines: the
// quadrature rules of the drag linearisation and the depth factors of
// linear waves.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>

#include "waves/member_state.h"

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

// e^(-i phi) with phi = k (x cb + y sb), the phase of the point.
inline std::complex<double> computed_phase_factor(double k, double x, double y, double cb, double sb) {
  const float phi = static_cast<float>(k * (x * cb + y * sb));
  return {std::cos(phi), -std::sin(phi)};
}
// The same, kept like the depth factors with the bits of its arguments.
inline std::complex<double> phase_factor(double k, double x, double y, double cb, double sb) {
  static thread_local std::uint64_t last[5] = {0, 0, 0, 0, 0};
  static thread_local std::complex<double> value(1.0, 0.0);
  const std::uint64_t key[5] = {std::bit_cast<std::uint64_t>(k), std::bit_cast<std::uint64_t>(x),
                                std::bit_cast<std::uint64_t>(y), std::bit_cast<std::uint64_t>(cb),
                                std::bit_cast<std::uint64_t>(sb)};
  if (std::equal(key, key + 5, last)) return value;
  value = computed_phase_factor(k, x, y, cb, sb);
  std::copy(key, key + 5, last);
  return value;
}

// A load point's wave amplitudes as WVAF84 finds them (CWVEL and CWACC,
// member axes) with the phase and depth factors they were found with.
struct PointWave {
  std::complex<float> vel[3], acc[3];
  std::complex<double> phase;
  DepthFactors depth;
};
// WVAF84's amplitudes at the n load points P[0..n-1] (global) of the
// current member, frequency and heading, in one loop: load point p + 1's
// depth factors are kept at its slot, as WVAF84 keeps them. Prints nothing.
void point_waves(const float (*P)[3], int n, PointWave* out);
// The same without the second components (vel[1] and acc[1] are left as
// they were), and those of one point found so afterwards (the whole point
// again, from its phase and depth factors: the same values bit for bit).
void point_waves_without_second(const float (*P)[3], int n, PointWave* out);
void complete_point_wave(PointWave& wave);
// MORF84 at a load point whose amplitudes point_waves found (and which the
// caller has put into CWVEL and CWACC): the same intensities, its phase
// and depth factors taken from wave.
void morison_at(const float* XYZS, float DS_INERT, float DSDR, const PointWave& wave, float* HRFD, float* HIFD,
                float* HCFD, float* HRFI, float* HIFI, int& IERR);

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
// The memo: per load point (slot ISEG) the inputs of its last EQCOEF call
// as bits and its results, valid while their generation is the open one.
struct PointLinearisation {
  std::uint32_t key[8];
  float alfa, cf[3];
  unsigned generation;
};
struct LinearisationMemo {
  PointLinearisation point[kMaxLoadPoints];
  unsigned generation = 0;
  bool open = false;
};
extern LinearisationMemo gLinearisationMemo;
// The kept results of load point p (1-based) when the memo is open and its
// inputs are the kept ones bit for bit (what linearise_point would take
// below trace level 3); false otherwise. Inline, for the point loop that
// finds them at most of its points.
[[gnu::always_inline]] inline bool kept_linearisation(int p, float ZH, float BETA, const float* EVEC, float U1,
                                                      float U2, float U3, float& ALFA, float* CFVEC) {
  const LinearisationMemo& m = gLinearisationMemo;
  if (!m.open || p < 1 || p > kMaxLoadPoints) return false;
  const PointLinearisation& slot = m.point[p - 1];
  if (slot.generation != m.generation || slot.key[0] != std::bit_cast<std::uint32_t>(ZH) ||
      slot.key[1] != std::bit_cast<std::uint32_t>(BETA) || slot.key[2] != std::bit_cast<std::uint32_t>(EVEC[0]) ||
      slot.key[3] != std::bit_cast<std::uint32_t>(EVEC[1]) || slot.key[4] != std::bit_cast<std::uint32_t>(EVEC[2]) ||
      slot.key[5] != std::bit_cast<std::uint32_t>(U1) || slot.key[6] != std::bit_cast<std::uint32_t>(U2) ||
      slot.key[7] != std::bit_cast<std::uint32_t>(U3))
    return false;
  ALFA = slot.alfa;
  CFVEC[0] = slot.cf[0], CFVEC[1] = slot.cf[1], CFVEC[2] = slot.cf[2];
  return true;
}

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

// One component (1 or 3) of MORF84's statistical (LINMET 1) intensities at
// a load point: the drag per unit amplitude RFD + i IFD, the constant drag
// per unit current CFD and the inertia per unit amplitude RFI + i IFI, from
// the linearisation factor ALFA, C = RO DSDR / 2, the component's
// coefficients CD and CM, mean drag cf and current CVEL (member axes),
// Mi = RO pi/4 DS_INERT^2, the wave amplitude A and the component's
// amplitudes vel and acc. Scalars, so that a caller's point loop keeps them
// in registers.
struct StatisticalComponent {
  float RFD, IFD, CFD, RFI, IFI;
};
[[gnu::always_inline]] inline StatisticalComponent statistical_component(float ALFA, float C, float CD, float CM,
                                                                         float cf, float CVEL, float Mi, float A,
                                                                         std::complex<float> vel,
                                                                         std::complex<float> acc) {
  StatisticalComponent r;
  r.RFD = ALFA * C * CD * vel.real();
  r.IFD = ALFA * C * CD * vel.imag();
  const float cfd = C * CD * cf;
  // Per unit amplitude (the method works with unit amplitudes, and x / 1
  // is x); constant drag per unit current.
  if (A == 1.0f) {
    r.RFI = CM * Mi * acc.real();
    r.IFI = CM * Mi * acc.imag();
  } else if (A != 0.0f) {
    r.RFD /= A;
    r.IFD /= A;
    r.RFI = CM * Mi * acc.real() / A;
    r.IFI = CM * Mi * acc.imag() / A;
  } else {
    r.RFD = r.IFD = r.RFI = r.IFI = 0.0f;
  }
  r.CFD = std::fabs(CVEL) >= 1.0e-6f ? cfd / CVEL : 0.0f;
  return r;
}

// C, Mi and the mean drag in member axes (components 1 and 3, as rotv
// gives them) of a point of statistical_component.
[[gnu::always_inline]] inline float statistical_drag_factor(float RO, float DSDR) { return 0.5f * RO * DSDR; }
[[gnu::always_inline]] inline float statistical_inertia_factor(float RO, float DS_INERT) {
  return RO * 0.7853982f * DS_INERT * DS_INERT;
}
[[gnu::always_inline]] inline float rotv_row(const float* M, const float* v, int r) {
  return M[r] * v[0] + M[3 + r] * v[1] + M[6 + r] * v[2];
}

// MORF84's statistical (LINMET 1) intensities at a load point (all three
// components; the second stays zero) from its linearisation ALFA and CFVEC
// (global), its coefficients CD and CM and current CVEL (member axes,
// components 1 to 3), its diameters and its amplitudes CWVEL and CWACC; A
// is the wave amplitude, RO the water density and M the rotation into
// member axes.
inline void statistical_intensities(float ALFA, const float* CFVEC, const float* M, float RO, float A,
                                    const float* CD, const float* CM, const float* CVEL, float DS_INERT, float DSDR,
                                    const std::complex<float>* CWVEL, const std::complex<float>* CWACC, float* HRFD,
                                    float* HIFD, float* HCFD, float* HRFI, float* HIFI) {
  HRFD[1] = HIFD[1] = HCFD[1] = HRFI[1] = HIFI[1] = 0.0f;
  const float C = statistical_drag_factor(RO, DSDR), Mi = statistical_inertia_factor(RO, DS_INERT);
  for (int k = 0; k <= 2; k += 2) {
    const StatisticalComponent c =
        statistical_component(ALFA, C, CD[k], CM[k], rotv_row(M, CFVEC, k), CVEL[k], Mi, A, CWVEL[k], CWACC[k]);
    HRFD[k] = c.RFD;
    HIFD[k] = c.IFD;
    HCFD[k] = c.CFD;
    HRFI[k] = c.RFI;
    HIFI[k] = c.IFI;
  }
}

// The statistical linearisation of the load point ISEG at level ZH (EQCOEF
// or, in an FRQL84 call below trace level 3, its kept results).
// U (global) is passed by value: the caller has just computed it.
void linearise_point(float ZH, float BETA, const float* EVEC, float U1, float U2, float U3, float& ALFA, float* CFVEC,
                     int& IERR);

}  // namespace freqml
