// Spectrum routines of the time simulation (SPECTR for the grid,
// SPECTR_LINSUP for the linear superposition, SPECTR_SEA1SIM for the one-sea
// simulation), which tabulate the spectrum fitted to a given Hs and Tz at the
// component frequencies; the spectrum forms and the fit are the spectra's
// (spectra/spectrum_forms.h).
//
// Angular frequencies in rad/s, periods in s, heights in the run's length
// unit, spectral densities in length^2 s/rad. Single precision throughout.
#pragma once

#include "platform/farray.h"
#include "spectra/spectrum_forms.h"

// Largest number of wave components of the grid simulation (2**13/2 + 1).
constexpr int kMaxGridComponents = 4097;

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
