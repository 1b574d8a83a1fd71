// Dispersion relation of linear waves, still water and uniform current.
#include "waves/linear_dispersion.h"

#include <algorithm>
#include <cmath>

#include "numerics/machine_constants.h"

void WK503(float OMEGA, float& K, float G, float DEPTH, float TOL, int& NITER) {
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
  WK503(OMEGA - U * k1, k2, G, DEPTH, 1.0e-6f, niter);
  float f2 = doppler_residual(k2, OMEGA, G, DEPTH, U);
  if (std::fabs(f2) < 1.0e-6f) {
    K = k2;
    SIGMA = intrinsic_frequency(k2, G, DEPTH);
    return;
  }
  const float flat = SMCONS(3);
  float k3 = k2;
  for (int it = 0; it < 50; ++it) {
    if (std::fabs(f2 - f1) <= flat) {
      K = -1.0f;
      SIGMA = -1.0f;
      return;
    }
    k3 = k2 - (k2 - k1) * f2 / (f2 - f1);
    const float f3 = doppler_residual(k3, OMEGA, G, DEPTH, U);
    if (std::fabs(f3) < 1.0e-6f) break;
    k1 = k2;
    f1 = f2;
    k2 = k3;
    f2 = f3;
  }
  K = k3;
  SIGMA = intrinsic_frequency(k3, G, DEPTH);
}
