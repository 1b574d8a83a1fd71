// Wave spectrum forms: WAVESP and the fit of the time simulation's spectra.
#include "spectra/spectrum_forms.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "frame/dates.h"
#include "frame/page.h"
#include "numerics/quadrature.h"
#include "platform/block.h"
#include "platform/numconv.h"
#include "platform/record_io.h"

constinit SpectrumMomentCache gSpectrumMomentCache;

void reset_spectrum_forms() { reset_block(gSpectrumMomentCache); }

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kPiSquared = 9.869605f;
constexpr float kPeakRatio = kSimulationPeakRatio;
// Tz * omega_p / (2 pi) of the Pierson-Moskowitz spectrum: sqrt(4 sqrt(1.25) / (5 sqrt(pi))).
constexpr float kPmPeakFactor = 0.71037068f;

int listing() { return gPrintControlBlock.listingUnit; }

float pow4(float x) {
  const float x2 = x * x;
  return x2 * x2;
}
float pow5(float x) { return pow4(x) * x; }

// The JONSWAP moments of the peak shape into the cache, unless they are
// there already.
void jonswap_moments(float GAMMA, float SIGMAA, float SIGMAB) {
  SpectrumMomentCache& c = gSpectrumMomentCache;
  const bool hit = c.I0 != 0.0 && std::fabs(GAMMA - c.gamma) < 1.0e-5f &&
                   std::fabs(SIGMAA - c.sigmaA) < 1.0e-5f && std::fabs(SIGMAB - c.sigmaB) < 1.0e-5f;
  if (hit) return;
  const double xfix[2] = {0.0, 0.0};
  GAUSQN(1, 60, 0.0, 0.0, 0, xfix, c.work, c.nodes, c.weights);
  const double lnGamma = std::log(static_cast<double>(GAMMA));
  double s0 = 0.0, s2 = 0.0;
  for (int j = 0; j < 60; ++j) {
    const double x = 1.7 * c.nodes[j] + 2.3;
    const double sigma = x < 1.0 ? SIGMAA : SIGMAB;
    const double x2 = x * x, x4 = x2 * x2;
    const double F = std::exp(lnGamma * std::exp(-(x - 1.0) * (x - 1.0) / (2.0 * sigma * sigma)) - 1.25 / x4);
    s0 += c.weights[j] * F / (x4 * x);
    s2 += c.weights[j] * F / (x2 * x);
  }
  // The tails from x = 4 to infinity carry no peak enhancement.
  c.I0 = 1.7 * s0 + 0.0009741822045038173;
  c.I2 = 1.7 * s2 + 0.031199211876810296;
  c.gamma = GAMMA;
  c.sigmaA = SIGMAA;
  c.sigmaB = SIGMAB;
}

// Peak enhancement exponent exp(-(x - 1)^2 / (2 sigma^2)) of WAVESP; 1 at the peak.
float peak_exponent(float x, float SIGMAA, float SIGMAB) {
  if (x == 1.0f) return 1.0f;
  const float sigma = x < 1.0f ? SIGMAA : SIGMAB;
  return std::exp(-(x - 1.0f) * (x - 1.0f) / (2.0f * sigma * sigma));
}

// Pierson-Moskowitz density of the form of Hs and Tz at omega u. Far below
// the peak the exponential is 0, and so is the density, even where the
// power of u alone would overflow.
float pm_density(float u, float HS, float TZ) {
  const float y = u * TZ / kTwoPi;
  const float e = std::exp(-0.31830987f / pow4(y));
  if (e == 0.0f) return 0.0f;
  return HS * HS * 0.012665147f * TZ / pow5(y) * e;
}

// JONSWAP density at omega u for the peak period Tp (the unscaled form of
// the Phillips constant ALPHA).
float jonswap_density(float u, float Tp, float omegaP, float ALPHA, float GAMMA, float SIGMAA,
                      float SIGMAB, float GRAV) {
  const float v = u * Tp / kTwoPi;
  float r = 1.0f;
  if (u != omegaP) {
    const float sigma = u < omegaP ? SIGMAA : SIGMAB;
    if (sigma > 0.0f) {
      const float q = (u * Tp - kTwoPi) / (8.885766f * sigma);
      r = std::exp(-q * q);
    }
  }
  const float e = std::exp(-1.25f / pow4(v));
  if (e == 0.0f) return 0.0f;  // far below the peak, as for pm_density
  return ALPHA * GRAV * GRAV / pow5(u) * e * std::pow(GAMMA, r);
}

// Midpoints of the integration grid of SPECTR for the period TZ: int(1100 /
// TZ), none for a period that is not positive, and never more than the
// grid's bound (a period below about 0.01 s), so that every pass ends.
int integration_points(float TZ) {
  if (!(TZ > 0.0f)) return 0;
  return std::min(int_sat(11.0f / TZ * 100.0f), kMaxSpectrumIntegrationPoints);
}

}  // namespace

// Defaults of the shape, then `passes` integration passes that move the
// JONSWAP period until it is within `tolerance` of TZ; `diagnostics` prints
// the line of each upward move.
SpectrumFit fit_spectrum(int passes, float tolerance, bool diagnostics, float HS, float TZ, float& SIGMAA,
                         float& SIGMAB, float& GAMMA, float& ALPHA, float GRAV) {
  if (GAMMA < 0.001f) GAMMA = 3.3f;
  if (ALPHA < 1.0e-4f) ALPHA = 0.0081f;
  if (SIGMAA < 0.001f) SIGMAA = 0.07f;
  if (SIGMAB < 0.001f) SIGMAB = 0.09f;
  SpectrumFit f;
  f.Tp = kPeakRatio * TZ;
  const float omegaP = kTwoPi / f.Tp;
  f.ALFA = 0.3125f * pow4(omegaP) * HS * HS / (GRAV * GRAV);
  const int K = integration_points(TZ);
  float TzJ1 = TZ;  // JONSWAP zero up-crossing period asked of the pass
  for (int pass = 1; pass <= passes; ++pass) {
    f.TpJ = kPeakRatio * TzJ1;
    f.omegaPJ = kTwoPi / f.TpJ;
    float m0PM = 0.0f, m2PM = 0.0f, m0J = 0.0f, m2J = 0.0f;
    for (int k = 0; k < K; ++k) {
      const float u = 0.05f * static_cast<float>(k) + 0.025f;
      const float sPM = pm_density(u, HS, TZ);
      const float sJ = jonswap_density(u, f.TpJ, f.omegaPJ, ALPHA, GAMMA, SIGMAA, SIGMAB, GRAV);
      m0PM += 0.05f * sPM;
      m2PM += 0.05f * u * u * sPM;
      m0J += 0.05f * sJ;
      m2J += 0.05f * u * u * sJ;
    }
    f.HsPM = 4.0f * std::sqrt(m0PM);
    f.TzPM = kTwoPi * std::sqrt(m0PM / m2PM);
    f.HsJ = 4.0f * std::sqrt(m0J);
    f.TzJ = kTwoPi * std::sqrt(m0J / m2J);
    if (pass == passes) break;
    const float d = TZ - f.TzJ;
    if (std::fabs(d) <= tolerance) break;
    if (d < 0.0f) {
      TzJ1 -= std::fabs(d) / 2.0f;
    } else {
      TzJ1 += std::fabs(d) / 2.0f;
      if (diagnostics) {
        rio::writef(listing(), "(' SPECTR TSTRJW=',E12.4,' TSTRE =',E12.4,' TESTD =',E12.4)", f.TzJ, TzJ1, d);
      }
    }
  }
  if (f.HsPM == 0.0f && K > 0) {
    // Both moments scale with Hs squared: a sea without height has the
    // period of the same spectrum of any height.
    float m0 = 0.0f, m2 = 0.0f;
    for (int k = 0; k < K; ++k) {
      const float u = 0.05f * static_cast<float>(k) + 0.025f;
      const float sPM = pm_density(u, 1.0f, TZ);
      m0 += 0.05f * sPM;
      m2 += 0.05f * u * u * sPM;
    }
    f.TzPM = kTwoPi * std::sqrt(m0 / m2);
  }
  return f;
}

// Densities of the fitted spectra at omega u (0 below 1.0E-6): PM of the
// given Tz, JW scaled to the given Hs.
void fitted_densities(const SpectrumFit& f, float u, float HS, float TZ, float SIGMAA, float SIGMAB, float GAMMA,
                      float ALPHA, float GRAV, float& pm, float& jw) {
  pm = jw = 0.0f;
  if (u < 1.0e-6f) return;
  pm = pm_density(u, HS, TZ);
  jw = jonswap_density(u, f.TpJ, f.omegaPJ, ALPHA, GAMMA, SIGMAA, SIGMAB, GRAV) * HS * HS / (f.HsJ * f.HsJ);
}

bool SpectrumPeriodUsable(float TZ) {
  if (!(TZ > 0.0f) || !std::isfinite(TZ)) return false;
  const float points = 11.0f / TZ * 100.0f;
  return points >= 1.0f && points < static_cast<float>(kMaxSpectrumIntegrationPoints + 1);
}

float SimulationSpectrumHighest(int ISPT, float HS, float TZ, float SIGMAA, float SIGMAB, float GAMMA, float ALPHA,
                                float GRAV) {
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  if (!SpectrumPeriodUsable(TZ)) return kInfinity;
  const SpectrumFit f =
      fit_spectrum(ISPT == 2 ? 200 : 1, 0.01f, false, HS, TZ, SIGMAA, SIGMAB, GAMMA, ALPHA, GRAV);
  float highest = 0.0f;
  auto take = [&](float u) {
    float pm = 0.0f, jw = 0.0f;
    fitted_densities(f, u, HS, TZ, SIGMAA, SIGMAB, GAMMA, ALPHA, GRAV, pm, jw);
    const float d = ISPT == 1 ? pm : jw;
    if (!std::isfinite(d)) return false;
    highest = std::max(highest, d);
    return true;
  };
  const int K = integration_points(TZ);
  for (int k = 0; k < K; ++k) {
    if (!take(0.05f * static_cast<float>(k) + 0.025f)) return kInfinity;
  }
  // The component frequencies of a simulation lie elsewhere than the grid.
  if (!take(ISPT == 1 ? kTwoPi * kPmPeakFactor / TZ : f.omegaPJ)) return kInfinity;
  return highest;
}

bool SimulationSpectrumFinite(int ISPT, float HS, float TZ, float SIGMAA, float SIGMAB, float GAMMA, float ALPHA,
                              float GRAV) {
  return std::isfinite(SimulationSpectrumHighest(ISPT, HS, TZ, SIGMAA, SIGMAB, GAMMA, ALPHA, GRAV));
}

void LinearisationQuadrature(int NOMG, float TZ, float* OMG, float* WEIGHT) {
  const float omegaP = kTwoPi / (1.4f * TZ);
  const float a = 0.6f * omegaP, b = 6.0f * omegaP;
  double t[kLinearisationQuadraturePoints], w[kLinearisationQuadraturePoints], work[kLinearisationQuadraturePoints];
  const int n = std::clamp(NOMG, 0, kLinearisationQuadraturePoints);
  const double xfix[2] = {0.0, 0.0};
  GAUSQN(1, n, 0.0, 0.0, 0, xfix, work, t, w);
  const float half = (b - a) / 2.0f, mid = (a + b) / 2.0f;
  for (int i = 0; i < n; ++i) {
    OMG[i] = static_cast<float>(t[i]) * half + mid;
    WEIGHT[i] = static_cast<float>(w[i]) * half;
  }
}

bool LinearisationSpectrumFinite(int ISPT, float HS, float TZ, float GAMMA, float SIGMAA, float SIGMAB, float GRAV) {
  if (!(TZ > 0.0f) || !std::isfinite(TZ)) return false;
  constexpr int n = kLinearisationQuadraturePoints;
  float OMG[n], WEIGHT[n], S[n];
  LinearisationQuadrature(n, TZ, OMG, WEIGHT);
  float hs = HS, tz = TZ, alpha = 0.0f, wp = 0.0f;
  int IERR = 0;
  WAVESP(ISPT, n, OMG, S, hs, tz, alpha, wp, 0.0f, GAMMA, SIGMAA, SIGMAB, GRAV, IERR);
  if (IERR < 0) return false;
  float m0 = 0.0f;
  for (int i = 0; i < n; ++i) {
    if (!std::isfinite(S[i])) return false;
    m0 += S[i] * WEIGHT[i];
  }
  return std::isfinite(m0);
}

void WAVESP(int ISPT, int NOMG, const float* OMG, float* S, float& HS, float& TZ, float& ALPHA,
            float& WP, float U, float GAMMA, float SIGMAA, float SIGMAB, float GRAV, int& IERR) {
  TIMBGN(115, "WAVESP");
  const int n = std::max(NOMG, 0);
  switch (ISPT) {
    case 1: {
      WP = 4.4610615f / TZ;
      const float D = 0.3125f * HS * HS / WP;
      ALPHA = 0.3125f * HS * HS * pow4(WP) / (GRAV * GRAV);
      for (int i = 0; i < n; ++i) {
        const float x = OMG[i] / WP;
        S[i] = x < 0.1f ? 0.0f : D * std::exp(-1.25f / pow4(x)) / pow5(x);
      }
      break;
    }
    case 11: {
      ALPHA = 0.0081f;
      WP = 0.87716323f * GRAV / U;
      HS = 2.0f * U * U / GRAV * 0.10462288f;
      TZ = kTwoPi * kPmPeakFactor / WP;
      const float A = 0.0081f * GRAV * GRAV;
      for (int i = 0; i < n; ++i) {
        const float x = OMG[i] / WP;
        S[i] = x < 0.1f ? 0.0f : A * std::exp(-1.25f / pow4(x)) / pow5(OMG[i]);
      }
      break;
    }
    case 2:
    case 12: {
      jonswap_moments(GAMMA, SIGMAA, SIGMAB);
      const double I0 = gSpectrumMomentCache.I0, I2 = gSpectrumMomentCache.I2;
      const float root = static_cast<float>(std::sqrt(I0 / I2));
      if (ISPT == 2) {
        WP = root * kTwoPi / TZ;
        const float a = kPiSquared * HS / (GRAV * TZ * TZ);
        ALPHA = static_cast<float>(static_cast<double>(a * a) * I0 / (I2 * I2));
      } else {
        HS = 4.0f * static_cast<float>(std::sqrt(static_cast<double>(ALPHA) * I0)) * GRAV / (WP * WP);
        TZ = kTwoPi * root / WP;
      }
      const float lnGamma = std::log(GAMMA);
      const float A = ALPHA * GRAV * GRAV;
      for (int i = 0; i < n; ++i) {
        const float x = OMG[i] / WP;
        S[i] = x < 0.1f ? 0.0f
                        : A * std::exp(lnGamma * peak_exponent(x, SIGMAA, SIGMAB) - 1.25f / pow4(x)) / pow5(OMG[i]);
      }
      break;
    }
    default:
      IERR = -1;
      break;
  }
  TIMEND(115, "WAVESP");
}
