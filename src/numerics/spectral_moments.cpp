// Re-tabulation and spectral moments of tabulated spectra.
#include "numerics/spectral_moments.h"

#include <cmath>

#include "numerics/machine_constants.h"

void RETABL(int N1, int N2, const float* X1, const float* Y1, const float* X2, float* Y2) {
  if (N2 < 1) return;
  const float eps = SMCONS(4);
  // Mean target spacing; a single target point has none and uses 1.
  const float h = N2 >= 2 ? (X2[N2 - 1] - X2[0]) / static_cast<float>(N2 - 1) : 1.0f;
  for (int j = 0; j < N2; ++j) Y2[j] = 0.0f;
  if (N1 < 1) return;

  int j = 0;
  while (j < N2 && !((X1[0] - X2[j]) * h <= eps)) ++j;
  if (j == N2) return;
  // A grid that starts beyond the table gets nothing from it.
  if ((X2[j] - X1[N1 - 1]) * h > eps) return;
  Y2[j] = Y1[0];
  ++j;
  for (int i = 1; i < N1 && j < N2; ++i) {
    const float dx = X1[i] - X1[i - 1];
    while (j < N2 && (X2[j] - X1[i]) * h <= eps) {
      // A repeated source abscissa has no interval to interpolate in.
      Y2[j] = dx == 0.0f ? Y1[i] : Y1[i - 1] + (Y1[i] - Y1[i - 1]) * (X2[j] - X1[i - 1]) / dx;
      ++j;
    }
  }
}

void SPCMOM(int N, const float* W, const float* V, const float* S, float& M0, float& M1,
            float& M2, float& M4, float& HS, float& TZ, float& EPS) {
  M0 = M1 = M2 = M4 = 0.0f;
  for (int i = 0; i + 1 < N; ++i) {
    const float d = std::fabs(W[i + 1] - W[i]);
    const float a = std::fabs(V[i]), b = std::fabs(V[i + 1]);
    const float a2 = a * a, b2 = b * b;
    M0 += 0.5f * (S[i] + S[i + 1]) * d;
    M1 += 0.5f * (a * S[i] + b * S[i + 1]) * d;
    M2 += 0.5f * (a2 * S[i] + b2 * S[i + 1]) * d;
    M4 += 0.5f * (a2 * a2 * S[i] + b2 * b2 * S[i + 1]) * d;
  }
  HS = TZ = EPS = 0.0f;
  if (M2 >= 1.0e-15f || M4 >= 1.0e-15f) {
    constexpr float kTwoPi = 6.2831855f;
    HS = M0 < 0.0f ? 0.0f : 4.0f * std::sqrt(M0);
    // Quotients that are not finite numbers (a zero moment) give 0 as well.
    const float q = M2 != 0.0f ? M0 / M2 : -1.0f;
    TZ = q >= 0.0f ? kTwoPi * std::sqrt(q) : 0.0f;
    const float r = 1.0f - (M2 / M0) * (M2 / M4);
    EPS = (r >= 0.0f && std::isfinite(r)) ? std::sqrt(r) : 0.0f;
  }
}
