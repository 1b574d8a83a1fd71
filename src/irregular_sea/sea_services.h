// Sea set-ups of the wave phase and the sea-input data.
#pragma once

#include <complex>
#include <memory>
#include <vector>

#include "platform/aligned.h"
#include "platform/text.h"

void SEAF83(int& status);          // frequency-domain sea set-up of the current depth
void SEAS83(int& status);          // time simulation on the stored grid
void SEAS83_SEA1SIM(int& status);  // the same with the one-sea choice of components
void SEAS83_LINSUP(int& status);   // time simulation by linear superposition
void SEIOPN(int& status);          // reads the sea-input file of the SEAIN card
void SEIFRE();                     // releases the sea-input buffers

// Plan of the library's real inverse FFT; destroyed only with the module.
struct FftPlanDeleter {
  void operator()(void* plan) const;
};
using FftPlanHandle = std::unique_ptr<void, FftPlanDeleter>;

// The sea given on a user file (SEAIN card) as wave components on a uniform
// frequency grid from zero, its statistics and the transform of the
// simulation, and the switches of the wave-component series. Amplitudes in
// the run's length unit (half amplitudes once read), angular frequencies in
// rad/s, phases in rad, times in s, frequencies in Hz.
struct SeaInputModule {
  // Card values as the input stores them.
  Text<40> fileName;               // SEAIN file name
  float seainValues[30] = {};      // SEAIN values 1 to 6 (three a card)
  Text<40> componentJobPrefix;     // FCOM job prefix of COMP.lis

  int IFKIND = 0;                  // file kind: below 11 a surface record, 11 and above components
  int IREC1 = 0;                   // first record used
  int IREC2 = 0;                   // last record used (the record count when counted)
  float SIMREQ = 0.0f;             // requested simulation length (s)
  float DTREQ = 0.0f;              // requested time step (s)
  float ECUT = 0.0f;               // energy-cut code of the spectrum's tails
  int NRECSI = 0;                  // records used
  int MPOW = 0;                    // exponent of the transform length
  int NUM_SIM = 0;                 // transform length 2**MPOW
  float DOMEGA = 0.0f;             // angular-frequency step of the refined grid (rad/s)
  float DFREQ = 0.0f;              // frequency step (Hz)
  float SIMLEN = 0.0f;             // simulation length 1/DFREQ (s)
  float DELTAT = 0.0f;             // time step SIMLEN/NUM_SIM (s)
  float FSAMP = 0.0f;              // 1/DELTAT (Hz)
  float HS = 0.0f;                 // significant wave height 4 sqrt(m0)
  float TZ = 0.0f;                 // zero-crossing period 2 pi sqrt(m0/m2)
  float TP = 0.0f;                 // 2 pi sqrt(m2/m4)
  float TPEAK = 0.0f;              // period of the largest amplitude
  FftPlanHandle IPLAN;             // plan of the real inverse FFT of length NUM_SIM
  int planLength = 0;              // length the plan was made for
  int IFLAGS = 0;                  // planner flags (0: measure)
  int IOWNFT = 0;                  // OPT(14): above 0 the own FFT is used and no plan is made
  bool LSEAIN = false;             // a SEAIN card is given
  int IFCOMP = 0;                  // FCOM cards; above 0 COMP.lis is written
  float TSKFAC = 0.0f;             // TSKI value 1
  int ITSKI = 0;                   // TSKI value 2, nearest integer
  int NCRED = 0;                   // components up to the frequency 2 pi/TSKFAC
  int NCOMP = 0;                   // components of the constrained-wave series
  int NLSTEP = 0;                  // step count of the load simulation

  // The planned transform's buffers start on 64-byte boundaries, and so
  // should any other array given to the plan.
  plat::AlignedVector<std::complex<float>> CFFTB;  // (NUM_SIM/2 + 1) input of the planned transform
  plat::AlignedVector<float> RFFTB;                // (NUM_SIM) output of the planned transform
  std::vector<float> TIMSER, ETASER;       // time and elevation columns of a surface record
  std::vector<float> AMPSI, PHASI, OMGSI;  // (NRECSI) components on the file's grid
  std::vector<float> AMPGRD, PHAGRD, OMGGRD;  // (NUM_SIM) components on the refined grid
};
extern SeaInputModule gSeaInputModule;

// Puts every block of the irregular-sea subsystem back to its start: sea
// input, spectra, simulation grid and components, transforms and work arrays.
void reset_irregular_sea_state();
