// Wave spectra of the frequency domain, NewWave and the time simulation.
#include "irregular_sea/spectra.h"

#include <algorithm>
#include <cmath>

#include "frame/dates.h"
#include "frame/page.h"
#include "irregular_sea/linear_superposition.h"
#include "numerics/quadrature.h"
#include "platform/block.h"
#include "platform/numconv.h"
#include "platform/record_io.h"

SpectrumMomentCache gSpectrumMomentCache;
SimulationComponentTables gSimulationComponentTables;

void reset_spectra() {
  reset_block(gSpectrumMomentCache);
  reset_block(gSimulationComponentTables);
}

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kPiSquared = 9.869605f;
// Tp / Tz of the time-simulation spectra.
constexpr float kPeakRatio = 1.4077158f;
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

// Pierson-Moskowitz density of the form of Hs and Tz at omega u.
float pm_density(float u, float HS, float TZ) {
  const float y = u * TZ / kTwoPi;
  return HS * HS * 0.012665147f * TZ / pow5(y) * std::exp(-0.31830987f / pow4(y));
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
  return ALPHA * GRAV * GRAV / pow5(u) * std::exp(-1.25f / pow4(v)) * std::pow(GAMMA, r);
}

// SPECTR on the given tables: OMEGA in, PM and JW out (1..NC, 0-based pointers).
void spectrum_tables(int NC, int IPRT, float HS, float TZ, float& SIGMAA, float& SIGMAB, float& GAMMA,
                     float& ALPHA, int ISPT, float GRAV, const float* OMEGA, float* PM, float* JW) {
  const int nc = std::max(NC, 0);
  std::fill(PM, PM + nc, 0.0f);
  std::fill(JW, JW + nc, 0.0f);
  if (GAMMA < 0.001f) GAMMA = 3.3f;
  if (ALPHA < 1.0e-4f) ALPHA = 0.0081f;
  if (SIGMAA < 0.001f) SIGMAA = 0.07f;
  if (SIGMAB < 0.001f) SIGMAB = 0.09f;

  const float Tp = kPeakRatio * TZ;
  const float omegaP = kTwoPi / Tp;
  const float ALFA = 0.3125f * pow4(omegaP) * HS * HS / (GRAV * GRAV);

  const int passes = ISPT == 2 ? 200 : 1;
  const int K = int_sat(11.0f / TZ * 100.0f);

  float TzJ1 = TZ;  // JONSWAP zero up-crossing period asked of the pass
  float TpJ = 0.0f, omegaPJ = 0.0f;
  float HsPM = 0.0f, TzPM = 0.0f, HsJ = 0.0f, TzJ = 0.0f;
  for (int pass = 1; pass <= passes; ++pass) {
    TpJ = kPeakRatio * TzJ1;
    omegaPJ = kTwoPi / TpJ;
    float m0PM = 0.0f, m2PM = 0.0f, m0J = 0.0f, m2J = 0.0f;
    for (int k = 0; k < K; ++k) {
      const float u = 0.05f * static_cast<float>(k) + 0.025f;
      const float sPM = pm_density(u, HS, TZ);
      const float sJ = jonswap_density(u, TpJ, omegaPJ, ALPHA, GAMMA, SIGMAA, SIGMAB, GRAV);
      m0PM += 0.05f * sPM;
      m2PM += 0.05f * u * u * sPM;
      m0J += 0.05f * sJ;
      m2J += 0.05f * u * u * sJ;
    }
    HsPM = 4.0f * std::sqrt(m0PM);
    TzPM = kTwoPi * std::sqrt(m0PM / m2PM);
    HsJ = 4.0f * std::sqrt(m0J);
    TzJ = kTwoPi * std::sqrt(m0J / m2J);
    if (pass == passes) break;
    const float d = TZ - TzJ;
    if (std::fabs(d) <= 0.01f) break;
    if (d < 0.0f) {
      TzJ1 -= std::fabs(d) / 2.0f;
    } else {
      TzJ1 += std::fabs(d) / 2.0f;
      rio::writef(listing(), "(' SPECTR TSTRJW=',E12.4,' TSTRE =',E12.4,' TESTD =',E12.4)", TzJ, TzJ1, d);
    }
  }

  const float scale = HS * HS / (HsJ * HsJ);
  for (int k = 0; k < nc; ++k) {
    const float u = OMEGA[k];
    if (u < 1.0e-6f) continue;
    PM[k] = pm_density(u, HS, TZ);
    JW[k] = jonswap_density(u, TpJ, omegaPJ, ALPHA, GAMMA, SIGMAA, SIGMAB, GRAV) * scale;
  }
  const float alphaScaled = ALPHA * (HS / HsJ) * (HS / HsJ);

  if (ISPT == 1) {
    rio::writef(listing(),
                "(/,4X,'PIERSON-MOSKOWITZ (PM) SPECTRUM',' (COMPUTED) :',/,/,7X,'HS    =',F8.2,"
                "'  TZ    =',F8.2,'  ALFA  =',F8.4,'  TP    =',F8.2,/)",
                HsPM, TzPM, ALFA, Tp);
  } else if (ISPT == 2) {
    rio::writef(listing(),
                "(/,4X,'JONSWAP (JW) SPECTRUM (COMPUTED) :',/,/,7X,'HS    =',F8.2,'  TZ    =',F8.2,"
                "'  ALPHA =',F8.4,'  TP    =',F8.2,/,7X,'GAMMA =',F8.2,'  SIGMAA=',F8.4,'  SIGMAB=',F8.4,/)",
                HS, TzJ, alphaScaled, TpJ, GAMMA, SIGMAA, SIGMAB);
  }
  if (IPRT != 0) {
    rio::writef(listing(), "(/,/,/,10X,'   OMEGA       PM         JW',/)");
    for (int k = 0; k < nc; ++k) rio::writef(listing(), "(10X,8E12.4)", OMEGA[k], PM[k], JW[k]);
  }
}

}  // namespace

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

void SPECTR(int NC, int IPRT, float HS, float TZ, float& SIGMAA, float& SIGMAB, float& GAMMA,
            float& ALPHA, int ISPT, float GRAV) {
  SimulationComponentTables& t = gSimulationComponentTables;
  const int nc = std::clamp(NC, 0, kMaxGridComponents);
  spectrum_tables(nc, IPRT, HS, TZ, SIGMAA, SIGMAB, GAMMA, ALPHA, ISPT, GRAV, t.OMEGA.data(), t.PM.data(),
                  t.JW.data());
}

void SPECTR_LINSUP(int NC, int IPRT, float HS, float TZ, float& SIGMAA, float& SIGMAB, float& GAMMA,
                   float& ALPHA, int ISPT, float GRAV) {
  LinearSuperpositionComponents& c = gLinearSuperpositionComponents;
  const std::size_t nc = static_cast<std::size_t>(std::max(NC, 0));
  if (c.COMPOM.size() < nc) c.COMPOM.resize(nc, 0.0f);
  if (c.PM.size() < nc) c.PM.resize(nc);
  if (c.JW.size() < nc) c.JW.resize(nc);
  spectrum_tables(static_cast<int>(nc), IPRT, HS, TZ, SIGMAA, SIGMAB, GAMMA, ALPHA, ISPT, GRAV, c.COMPOM.data(),
                  c.PM.data(), c.JW.data());
}
