// Wave spectra: the general spectrum service WAVESP, and the spectrum
// routines of the time simulation (SPECTR for the grid, SPECTR_LINSUP for the
// linear superposition), which match a JONSWAP spectrum to a given Hs and Tz
// and tabulate it at the component frequencies.
//
// Angular frequencies in rad/s, periods in s, heights in the run's length
// unit, spectral densities in length^2 s/rad. Single precision throughout,
// except the JONSWAP moments of WAVESP (double).
#pragma once

#include "platform/farray.h"

// Largest number of wave components of the grid simulation (2**13/2 + 1).
constexpr int kMaxGridComponents = 4097;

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

// Component tables of the grid simulation, 1-based: OMEGA(k) the angular
// frequency of component k (rad/s), PM(k) and JW(k) the Pierson-Moskowitz
// and JONSWAP densities there, PHASE(k) its random phase (rad).
struct SimulationComponentTables {
  Array1<float, kMaxGridComponents> OMEGA;
  Array1<float, kMaxGridComponents> PM;
  Array1<float, kMaxGridComponents> JW;
  Array1<float, kMaxGridComponents> PHASE;
};
extern SimulationComponentTables gSimulationComponentTables;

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

// Whether the spectrum SPECTR fits for these values (type ISPT, shape values
// as given: SPECTR applies the defaults) has finite densities over its
// integration grid: the Pierson-Moskowitz density for type 1, the scaled
// JONSWAP density for the other types. Prints nothing.
bool SimulationSpectrumFinite(int ISPT, float HS, float TZ, float SIGMAA, float SIGMAB, float GAMMA, float ALPHA,
                              float GRAV);

// Pierson-Moskowitz and JONSWAP densities of the grid components
// OMEGA(1..NC) into PM(1..NC) and JW(1..NC) of SimulationComponentTables.
// Type 2 adjusts the JONSWAP peak period until its zero up-crossing period
// is TZ (at most 200 passes) and scales it to HS; type 1 and every other
// type make one pass. The shape defaults (GAMMA 3.3, ALPHA 0.0081, SIGMAA
// 0.07, SIGMAB 0.09) are written back. Types 1 and 2 print the spectrum's
// properties, IPRT non-zero also the table, on the listing unit without
// page control.
void SPECTR(int NC, int IPRT, float HS, float TZ, float& SIGMAA, float& SIGMAB, float& GAMMA,
            float& ALPHA, int ISPT, float GRAV);

// SPECTR on the component arrays of the linear superposition: reads
// COMPOM(1..NC) and fills the work densities PM and JW there.
void SPECTR_LINSUP(int NC, int IPRT, float HS, float TZ, float& SIGMAA, float& SIGMAB,
                   float& GAMMA, float& ALPHA, int ISPT, float GRAV);

// Frequency step of the one-sea simulation's components (2 pi x 0.001 rad/s).
constexpr float kOneSeaFrequencyStep = 0.0062831854f;
// Integration passes of the last SPECTR_SEA1SIM call (a type other than 1
// or 2 repeats them).
struct OneSeaSpectrumState {
  int passes = 0;
};
extern OneSeaSpectrumState gOneSeaSpectrumState;

// Spectrum of the one-sea simulation, which also chooses its components:
// NC in the components available, out the number used (0 when too few are
// available); component i at (i - 1 + u_i) kOneSeaFrequencyStep, u_i from
// URAND on ISEED (conditioned as a seed before every draw) unless NOOFFS is
// 1. From the first component whose density (JW, PM for type 1) exceeds
// 0.001 (FIRST out) the trapezoid moments are summed until Hs is within
// 0.5 % and Tz within 1 %; OMUSER (in/out, -1 none given) is the shortest
// angular frequency used. The used components go to the front of OMEGA, PM
// and JW; the prints of the choice and the spectrum block on the listing.
void SPECTR_SEA1SIM(int& NC, float HS, float TZ, float& SIGMAA, float& SIGMAB, float& GAMMA, float& ALPHA,
                    int ISPT, float GRAV, int& ISEED, int NOOFFS, float& OMUSER, int& FIRST);

void reset_spectra();
