// Dispersion relation of linear waves, still water and uniform current.
#include "waves/linear_dispersion.h"

#include <algorithm>
#include <cmath>

#include "frame/page.h"
#include "input/run_blocks.h"
#include "numerics/machine_constants.h"
#include "platform/record_io.h"
#include "waves/wave_services.h"

// Only the square of OMEGA enters, so a negative frequency, which WKCURR can pass as OMEGA - U k1,
// gives the same K as the positive one.
void WK503(float OMEGA, float& K, float G, float DEPTH, float TOL, int& NITER) {
  // Single precision cannot settle much below this, so the 1e-6 that WKCURR asks for becomes 1e-5.
  const float tol = std::max(TOL, 1.0e-5f);
  if (OMEGA == 0.0f || G <= 0.0f) {
    K = 1.0e-6f;
    NITER = 1000;
    return;
  }
  const float k0 = OMEGA * OMEGA / G;
  if (DEPTH <= 0.0f || k0 * DEPTH >= 20.0f) {
    K = k0;
    NITER = 0;
    return;
  }
  // Newton on k0/k - tanh(k d) = 0, starting from the deep-water number and
  // climbing towards the finite-depth root.
  float k = k0;
  int n = 0;
  while (n < 200) {
    const float t = std::tanh(k * DEPTH);
    const float r = k0 / k;
    // The denominator is minus the slope of k0/k - tanh(k d). The function falls and is convex, so
    // steps from k0, left of the root, rise without passing it except by rounding. With k0 = 1 and
    // DEPTH = 1: r = 1, t = 0.762, delta = 0.238 / 1.420 = 0.168, k = 1.168; the root is 1.200.
    const float delta = (r - t) / ((1.0f - t * t) * DEPTH + r * r / k0);
    k += delta;
    ++n;
    if (delta / k <= tol) break;  // signed: an overshoot downward also ends
  }
  K = k;
  NITER = n;
}

namespace {

// Residual of the Doppler-shifted dispersion relation at wave number k.
float doppler_residual(float k, float OMEGA, float G, float DEPTH, float U) {
  // Double precision, because near the root the terms cancel and WKCURR tests what is left against
  // 1e-6.
  const double kd = static_cast<double>(k) * DEPTH;
  const double sigma = std::sqrt(static_cast<double>(G) * k * std::tanh(kd));
  return static_cast<float>(sigma - OMEGA + static_cast<double>(U) * k);
}

float intrinsic_frequency(float k, float G, float DEPTH) {
  return std::sqrt(G * k * std::tanh(k * DEPTH));
}

}  // namespace

void WKCURR(float OMEGA, float G, float DEPTH, float U, float& SIGMA, float& K) {
  int niter = 0;
  float k1 = 0.0f;
  WK503(OMEGA, k1, G, DEPTH, 1.0e-6f, niter);
  float f1 = doppler_residual(k1, OMEGA, G, DEPTH, U);
  float k2 = 0.0f;
  // The second starting point takes the Doppler shift from the still-water number k1, which puts
  // it near the root for a weak current.
  WK503(OMEGA - U * k1, k2, G, DEPTH, 1.0e-6f, niter);
  float f2 = doppler_residual(k2, OMEGA, G, DEPTH, U);
  if (std::fabs(f2) < 1.0e-6f) {
    K = k2;
    SIGMA = intrinsic_frequency(k2, G, DEPTH);
    return;
  }
  const float flat = SMCONS(3);
  for (int it = 0; it < 50; ++it) {
    // Tested before the division below, which would otherwise blow up on equal residuals.
    if (std::fabs(f2 - f1) <= flat) break;
    // In deep water with G = 10, OMEGA = 1, U = 1: k1 = 0.1 has f1 = 0.1, k2 = 0.081 has f2 =
    // -0.019, and the secant gives k3 = 0.0840.
    const float k3 = k2 - (k2 - k1) * f2 / (f2 - f1);
    const float f3 = doppler_residual(k3, OMEGA, G, DEPTH, U);
    if (std::fabs(f3) < 1.0e-6f) {
      K = k3;
      SIGMA = intrinsic_frequency(k3, G, DEPTH);
      return;
    }
    k1 = k2;
    f1 = f2;
    k2 = k3;
    f2 = f3;
  }
  // A flat secant, or 50 steps without reaching the residual: no wave
  // number, marked by -1 in both outputs (an unconverged value would pass
  // for a result).
  K = -1.0f;
  SIGMA = -1.0f;
}

namespace {

void airy_error(int ierr) {
  ListingWrite(3, "(/,A,/,A,I4)", " *** ERROR RETURN FROM AIRY83", "     ERROR FLAG = ", ierr);
}

}  // namespace

void AIRY83(int IWAVE, int& IERR) {
  const int lev = gPrintControlBlock.traceLevel;
  if (lev >= 4) ListingWrite(1, "(A)", " ENTERING SUBROUTINE AIRY83");
  if (lev >= 5) ListingWrite(2, "(A,/,A,I5)", "    WITH INPUT PARAMETER:", "    IWAVE=", IWAVE);
  if (IERR < 0) {
    airy_error(IERR);
  } else {
    WaveTable& w = gWaveTable;
    const float H = w.WAVE(IWAVE, 2);
    const float T = w.WAVE(IWAVE, 3);
    const float omega = 6.28318531f / T;
    const float tol = 1.0e-5f;
    float k = 0.0f;
    int niter = 0;
    WK503(omega, k, gEnvironmentConstants.gravity, DEPTH, tol, niter);
    if (lev >= 7 || niter >= 50)
      ListingWrite(5, "(/,A,/,A,I6,/,A,1PE12.4,/,A,1PE12.4,/)", "    ITERATION REPORT: ",
                   "       NUMBER OF ITERATIONS   =", niter, "       ACCURACY               =", tol,
                   "       CALCULATED WAVE NUMBER =", k);
    // The 1000 that WK503 returns for zero frequency or gravity not above zero also ends here, so
    // its placeholder K stays out of the wave table and the row keeps its old values.
    if (niter >= 50) {
      IERR = -1;
      airy_error(IERR);
      ListingWrite(1, "(A,A)", "     CONVERGENCE NOT ACHIEVED WHEN CALCULATING", " THE WAVE NUMBER");
    } else {
      const float kd = k * DEPTH;
      w.WACO(IWAVE, 1) = 6.28318531f / k;
      w.WACO(IWAVE, 2) = omega;
      w.WACO(IWAVE, 3) = k;
      w.WACO(IWAVE, 4) = 0.5f * H;
      // Above k d = 10 a zero is stored instead of the fast-growing sinh, already about 11013 at
      // 10.
      w.WACO(IWAVE, 5) = kd <= 10.0f ? std::sinh(kd) : 0.0f;
      w.crestElevation(IWAVE) = 0.5f * H;
      w.troughDepth(IWAVE) = 0.5f * H;
    }
  }
  if (lev >= 6) ListingWrite(2, "(A,/,A,I4)", "    WITH OUTPUT PARAMETER:", "    IERR=", IERR);
  if (lev >= 4) ListingWrite(1, "(A)", " LEAVING SUBROUTINE AIRY83");
}
