// Wave spectrum forms: the general spectrum service WAVESP, and the fit of
// the time simulation's spectra to a given Hs and Tz, which the simulation's
// spectrum routines tabulate (SPECTR, irregular_sea/spectra.h) and the data
// check tries beforehand.
//
// Angular frequencies in rad/s, periods in s, heights in the run's length
// unit, spectral densities in length^2 s/rad. Single precision throughout,
// except the JONSWAP moments of WAVESP (double).
#pragma once

// Peak period of the time-simulation spectra over their zero up-crossing
// period, Tp / Tz.
constexpr float kSimulationPeakRatio = 1.4077158f;

// Bound of the integration grid of SPECTR (midpoints 0.05 rad/s apart up to
// about 55/TZ): 110000 points, the grid of a period of 0.01 s.
constexpr int kMaxSpectrumIntegrationPoints = 110000;

// Normalised JONSWAP moments I0 = int F(x)/x^5 dx and I2 = int F(x)/x^3 dx
// (x = omega/omega_p) for the last peak shape, with the 60-point
// Gauss-Legendre rule on [-1, 1] they were computed with. Kept for the run.
struct SpectrumMomentCache {
  float gamma = 0.0f;
  float sigmaA = 0.0f;
  float sigmaB = 0.0f;
  double I0 = 0.0;
  double I2 = 0.0;
  double nodes[60] = {};
  double weights[60] = {};
  double work[60] = {};
};
extern SpectrumMomentCache gSpectrumMomentCache;

// One-sided spectral density S(1..NOMG) at the angular frequencies
// OMG(1..NOMG) of spectrum type ISPT:
//   1  Pierson-Moskowitz by HS and TZ       (out: ALPHA, WP)
//   2  JONSWAP by HS, TZ, GAMMA, SIGMAA, SIGMAB (out: ALPHA, WP)
//   11 Pierson-Moskowitz by the wind speed U (out: HS, TZ, ALPHA, WP)
//   12 JONSWAP by ALPHA and WP, GAMMA, SIGMAA, SIGMAB (out: HS, TZ)
// ALPHA is the Phillips constant, WP the peak angular frequency (rad/s),
// GRAV gravity. S is 0 where omega/WP is below 0.1. An unknown type sets
// IERR = -1 and leaves S untouched; otherwise IERR is left as it was.
void WAVESP(int ISPT, int NOMG, const float* OMG, float* S, float& HS, float& TZ, float& ALPHA,
            float& WP, float U, float GAMMA, float SIGMAA, float SIGMAB, float GRAV, int& IERR);

// Whether SPECTR can integrate a spectrum of the zero up-crossing period TZ
// (s): TZ is positive and its integration grid holds at least one point (TZ
// up to 1100 s) and no more than kMaxSpectrumIntegrationPoints (TZ from
// about 0.01 s). Outside, the fitted densities are not finite numbers.
bool SpectrumPeriodUsable(float TZ);

// The highest density of the spectrum SPECTR fits for these values (type
// ISPT, shape values as given: SPECTR applies the defaults) over its
// integration grid and at its peak, where no component's density is
// exceeded: the Pierson-Moskowitz density for type 1, the scaled JONSWAP
// density for the other types. Infinity when a density is not finite or the
// period is not usable. Prints nothing.
float SimulationSpectrumHighest(int ISPT, float HS, float TZ, float SIGMAA, float SIGMAB, float GAMMA, float ALPHA,
                                float GRAV);

// Whether that spectrum has finite densities.
bool SimulationSpectrumFinite(int ISPT, float HS, float TZ, float SIGMAA, float SIGMAB, float GAMMA, float ALPHA,
                              float GRAV);

// NOMG-point Gauss-Legendre angular frequencies OMG (rad/s) and weights
// WEIGHT on [0.6, 6] x 2 pi/(1.4 TZ), the quadrature of the frequency-domain
// drag linearisation; NOMG from 1 to 120, TZ not 0.
void LinearisationQuadrature(int NOMG, float TZ, float* OMG, float* WEIGHT);

// Whether WAVESP of type ISPT (1 or 2, shape values with their defaults
// applied) gives finite ordinates over the 120-point quadrature of the drag
// linearisation for a positive TZ, and a finite sum of ordinates times
// weights (the spectrum's zeroth moment). Prints nothing.
bool LinearisationSpectrumFinite(int ISPT, float HS, float TZ, float GAMMA, float SIGMAA, float SIGMAB, float GRAV);

// Points of the quadrature of the frequency-domain drag linearisation.
constexpr int kLinearisationQuadraturePoints = 120;

// The integrated spectra of the fit: the Pierson-Moskowitz values of the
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
                         float& SIGMAB, float& GAMMA, float& ALPHA, float GRAV);

// Densities of the fitted spectra at omega u (0 below 1.0E-6): PM of the
// given Tz, JW scaled to the given Hs.
void fitted_densities(const SpectrumFit& f, float u, float HS, float TZ, float SIGMAA, float SIGMAB, float GAMMA,
                      float ALPHA, float GRAV, float& pm, float& jw);

// Puts the JONSWAP moment cache back to its start.
void reset_spectrum_forms();
