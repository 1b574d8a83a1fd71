// Wave spectra of the frequency domain, NewWave and the time simulation.
#include "irregular_sea/spectra.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "frame/dates.h"
#include "frame/page.h"
#include "irregular_sea/linear_superposition.h"
#include "irregular_sea/random_phases.h"
#include "numerics/quadrature.h"
#include "platform/block.h"
#include "platform/numconv.h"
#include "platform/record_io.h"

constinit SpectrumMomentCache gSpectrumMomentCache;
constinit SimulationComponentTables gSimulationComponentTables;
constinit OneSeaSpectrumState gOneSeaSpectrumState;

void reset_spectra() {
  reset_block(gSpectrumMomentCache);
  reset_block(gSimulationComponentTables);
  reset_block(gOneSeaSpectrumState);
}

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

// The integrated spectra of SPECTR: the Pierson-Moskowitz values of the
// given Hs and Tz and the JONSWAP spectrum whose peak period was adjusted
// to Tz.
struct SpectrumFit {
  float Tp = 0.0f, ALFA = 0.0f;               // Pierson-Moskowitz peak period and Phillips constant
  float TpJ = 0.0f, omegaPJ = 0.0f;           // JONSWAP peak of the last pass
  float HsPM = 0.0f, TzPM = 0.0f, HsJ = 0.0f, TzJ = 0.0f;
};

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

// The property block of type 1 or 2.
void print_spectrum(const SpectrumFit& f, int ISPT, float HS, float SIGMAA, float SIGMAB, float GAMMA,
                    float ALPHA) {
  const float alphaScaled = ALPHA * (HS / f.HsJ) * (HS / f.HsJ);
  if (ISPT == 1) {
    rio::writef(listing(),
                "(/,4X,'PIERSON-MOSKOWITZ (PM) SPECTRUM',' (COMPUTED) :',/,/,7X,'HS    =',F8.2,"
                "'  TZ    =',F8.2,'  ALFA  =',F8.4,'  TP    =',F8.2,/)",
                f.HsPM, f.TzPM, f.ALFA, f.Tp);
  } else if (ISPT == 2) {
    rio::writef(listing(),
                "(/,4X,'JONSWAP (JW) SPECTRUM (COMPUTED) :',/,/,7X,'HS    =',F8.2,'  TZ    =',F8.2,"
                "'  ALPHA =',F8.4,'  TP    =',F8.2,/,7X,'GAMMA =',F8.2,'  SIGMAA=',F8.4,'  SIGMAB=',F8.4,/)",
                HS, f.TzJ, alphaScaled, f.TpJ, GAMMA, SIGMAA, SIGMAB);
  }
}

// SPECTR on the given tables: OMEGA in, PM and JW out (1..NC, 0-based pointers).
void spectrum_tables(int NC, int IPRT, float HS, float TZ, float& SIGMAA, float& SIGMAB, float& GAMMA,
                     float& ALPHA, int ISPT, float GRAV, const float* OMEGA, float* PM, float* JW) {
  const int nc = std::max(NC, 0);
  std::fill(PM, PM + nc, 0.0f);
  std::fill(JW, JW + nc, 0.0f);
  const SpectrumFit f =
      fit_spectrum(ISPT == 2 ? 200 : 1, 0.01f, true, HS, TZ, SIGMAA, SIGMAB, GAMMA, ALPHA, GRAV);
  for (int k = 0; k < nc; ++k)
    fitted_densities(f, OMEGA[k], HS, TZ, SIGMAA, SIGMAB, GAMMA, ALPHA, GRAV, PM[k], JW[k]);
  print_spectrum(f, ISPT, HS, SIGMAA, SIGMAB, GAMMA, ALPHA);
  if (IPRT != 0) {
    rio::writef(listing(), "(/,/,/,10X,'   OMEGA       PM         JW',/)");
    for (int k = 0; k < nc; ++k) rio::writef(listing(), "(10X,8E12.4)", OMEGA[k], PM[k], JW[k]);
  }
}

}  // namespace

bool SpectrumPeriodUsable(float TZ) {
  if (!(TZ > 0.0f) || !std::isfinite(TZ)) return false;
  const float points = 11.0f / TZ * 100.0f;
  return points >= 1.0f && points < static_cast<float>(kMaxSpectrumIntegrationPoints + 1);
}

bool SimulationSpectrumFinite(int ISPT, float HS, float TZ, float SIGMAA, float SIGMAB, float GAMMA, float ALPHA,
                              float GRAV) {
  if (!SpectrumPeriodUsable(TZ)) return false;
  const SpectrumFit f =
      fit_spectrum(ISPT == 2 ? 200 : 1, 0.01f, false, HS, TZ, SIGMAA, SIGMAB, GAMMA, ALPHA, GRAV);
  const int K = integration_points(TZ);
  for (int k = 0; k < K; ++k) {
    const float u = 0.05f * static_cast<float>(k) + 0.025f;
    float pm = 0.0f, jw = 0.0f;
    fitted_densities(f, u, HS, TZ, SIGMAA, SIGMAB, GAMMA, ALPHA, GRAV, pm, jw);
    if (!std::isfinite(ISPT == 1 ? pm : jw)) return false;
  }
  return true;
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

void SPECTR_SEA1SIM(int& NC, float HS, float TZ, float& SIGMAA, float& SIGMAB, float& GAMMA, float& ALPHA,
                    int ISPT, float GRAV, int& ISEED, int NOOFFS, float& OMUSER, int& FIRST) {
  const int available = std::max(NC, 0);
  NC = 0;
  FIRST = 0;
  int& passes = gOneSeaSpectrumState.passes;
  if (ISPT == 1 || ISPT == 2) passes = ISPT == 2 ? 200 : 1;
  const SpectrumFit f = fit_spectrum(passes, 1.0e-5f, false, HS, TZ, SIGMAA, SIGMAB, GAMMA, ALPHA, GRAV);

  // Component frequencies with their random offsets, and the densities.
  const float dw = kOneSeaFrequencyStep;
  const std::size_t n = static_cast<std::size_t>(available);
  std::vector<float> offset(n, 0.0f), omega(n), pm(n, 0.0f), jw(n, 0.0f);
  for (std::size_t i = 0; i < n; ++i) {
    if (NOOFFS != 1) {
      int first = 1;
      condition_seed(first, ISEED);
      offset[i] = URAND(ISEED);
    }
    omega[i] = static_cast<float>(i) * dw + offset[i] * dw;
    if (passes > 0) fitted_densities(f, omega[i], HS, TZ, SIGMAA, SIGMAB, GAMMA, ALPHA, GRAV, pm[i], jw[i]);
  }
  const std::vector<float>& S = ISPT == 1 ? pm : jw;

  // The first useful component, then the trapezoid moments until Hs and Tz
  // are close enough.
  std::size_t i0 = 0;
  while (i0 < n && !(S[i0] > 0.001f)) ++i0;
  std::size_t last = n;  // the component that fixes the highest frequency
  double m0 = 0.0, m2 = 0.0;
  for (std::size_t i = i0 + 1; i < n; ++i) {
    const double du = static_cast<double>(omega[i]) - omega[i - 1];
    m0 += (static_cast<double>(S[i - 1]) + S[i]) / 2.0 * du;
    m2 += (static_cast<double>(omega[i]) * omega[i] * S[i] +
           static_cast<double>(omega[i - 1]) * omega[i - 1] * S[i - 1]) / 2.0 * du;
    const float hs = static_cast<float>(4.0 * std::sqrt(m0));
    const float tz = static_cast<float>(kTwoPi * std::sqrt(m0 / m2));
    rio::list_write(listing(), rio::Items({static_cast<int>(i - i0), hs, tz}));
    if (std::fabs(hs - HS) / HS * 100.0f < 0.5f && std::fabs(tz - TZ) / TZ * 100.0f < 1.0f) {
      last = i;
      break;
    }
  }
  if (last >= n) {
    rio::writef(listing(),
                "(/,4X,'THE USER SPECIFIED WVAE COMPONENT NUMBER IS TOO SMALL ,PLEASE INCREASE NUMBER OF WAVE "
                "COMPONENT AT LEAST 1000')");
    return;
  }
  const float periodCalculated = kTwoPi / omega[last];
  std::size_t used = last - i0 + 1;
  if (OMUSER < 0.0f) {
    OMUSER = omega[last];
    rio::writef(listing(),
                "(/,4X,'SMALLEST WAVE PERIOD (CALCULATED) CONTAINED IN THE GENERATED IRREGULAR SEA IS (seconds) : ',"
                "F8.2,/,4X,'SMALLEST WAVE PERIOD (USED)IN THE FOLLOWING CALCULATION ACCORDING TO INPUT IS "
                "(seconds) : ',F8.2)",
                periodCalculated, periodCalculated);
  } else {
    // The components end at the user's frequency.
    const int steps = int_sat((OMUSER - omega[i0]) / dw + 0.1f);
    used = static_cast<std::size_t>(std::clamp(steps + 1, 1, static_cast<int>(n - i0)));
    const float periodUser = kTwoPi / OMUSER;
    rio::writef(listing(),
                "(/,4X,'SMALLEST WAVE PERIOD (CALCULATED) CONTAINED IN THE GENERATED IRREGULAR SEA IS (seconds) : ',"
                "F8.2,/,4X,'HOWEVER, SMALLEST WAVE PERIOD (USER SPECIFIED) CONTAINED IN THE GENERATED IRREGULAR SEA "
                "IS (seconds) : ',F8.2,/,4X,'SMALLEST WAVE PERIOD (USED)IN THE FOLLOWING CALCULATION ACCORDING TO "
                "INPUT IS (seconds) : ',F8.2)",
                periodCalculated, periodUser, periodUser);
  }
  used = std::min<std::size_t>(used, kMaxGridComponents);
  rio::writef(listing(),
              "(/,4X,'NUMBER OF WAVE COMPONENT (CALCULATED AND USED IN THE FOLLOWING SIMULATION) IS: ',I8)",
              static_cast<int>(used));

  // The used components to the front of the component tables.
  SimulationComponentTables& t = gSimulationComponentTables;
  for (std::size_t k = 0; k < used; ++k) {
    t.OMEGA(static_cast<int>(k) + 1) = omega[i0 + k];
    t.PM(static_cast<int>(k) + 1) = pm[i0 + k];
    t.JW(static_cast<int>(k) + 1) = jw[i0 + k];
    rio::list_write(listing(), rio::Items({omega[i0 + k], S[i0 + k]}));
  }
  print_spectrum(f, ISPT, HS, SIGMAA, SIGMAB, GAMMA, ALPHA);
  NC = static_cast<int>(used);
  FIRST = static_cast<int>(i0) + 1;
}
