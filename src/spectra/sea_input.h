// Sea input from a user file (SEAIN card): a surface-elevation record
// analysed into wave components, or a list of components, put on a uniform
// frequency grid from zero with the sea state's statistics, and the plan of
// the simulation's inverse transform. Elevations and amplitudes in the run's
// length unit, times in s, angular frequencies in rad/s, phases in rad.
#pragma once

#include <complex>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/aligned.h"
#include "platform/text.h"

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

void SEIOPN(int& status);  // reads the sea-input file of the SEAIN card
void SEIFRE();             // releases the sea-input buffers

// The plan of the library's real inverse FFT of length n with its buffers
// CFFTB (n/2 + 1 complex) and RFFTB (n reals) of the sea-input module; made
// once (a plan of the same length is kept).
void SEIPLN(int n);

// Unit of the sea-input file.
constexpr int kSeaInputUnit = 909;

// SEIOPN on the named file: the SEAIN values into the module, the reader of
// the file's kind, and the plan of the simulation's transform.
void sea_input_open(std::string_view name, int& status);

// Reader of a surface record (kind below 11): time and elevation per record.
// status 0, or the I/O status of the first failed open or read, or
// rio::IOS_READ_ERROR for a record range or record that cannot be analysed;
// a failure prints the reader's error line.
void SEIRD1(int unit, std::string_view name, int& status);
// Reader of a component list (kind 11 and above): an ignored number,
// amplitude, angular frequency and phase per record. status as SEIRD1.
void SEIRD2(int unit, std::string_view name, int kind, int& status);

// Statistics of the amplitude spectrum A(1..n) at omega(1..n): HS = 4
// sqrt(m0), TZ = 2 pi sqrt(m0/m2), TP = 2 pi sqrt(m2/m4), TPEAK the period of
// the largest amplitude; and the last index of the low tail and the first of
// the high tail to be cut by the energy-cut code cut (-1 when none).
void SEISTA(int n, const float* A, const float* omega, int n2, float cut, float& HS, float& TZ, float& TP,
            float& TPEAK, int& low, int& high);

// The refined frequency grid: component k of A, omega, phi (1..n) at index
// lp + 1 + (k - 1) r of AMPGRD, PHAGRD (refined r times to cover length,
// zero-filled below the first frequency and up to the Nyquist frequency of
// step); writes MPOW, NUM_SIM, AMPGRD, PHAGRD, OMGGRD, DOMEGA. status -1 when
// the grid cannot be formed (no positive frequency step, or a transform
// beyond 2**24 points, or of fewer than 2).
void SEIGRD(int n, const float* A, const float* omega, const float* phi, float length, float step, int& status);

// Operations on caller-given arrays that repeat steps of the readers.
// Amplitudes |c|/sqrt(n) and phases (rule of SEIPHA with 1e-9) of n values.
void SEIAMP(const std::complex<float>* c, int n, float* A, float* phi);
// Fourier analysis of the samples eta(1..L) at the step dt by the closing
// trapezoidal rule: omega(k) = (k - 1) 2 pi/(L dt) and the cosine and sine
// coefficients a(k) = (2/T) I[eta cos(omega_k t)], b(k) = (2/T) I[eta sin(-omega_k t)], k = 1..Q.
void SEIDFT(int L, float dt, const float* eta, int Q, float* omega, float* a, float* b);
// Taper window w(1..n): 1 inside, int(n fraction)/2 points tapered at each
// end: type 0 raised cosine, 1 Bohman, 2 four-term Blackman-Harris.
void SEIWIN(int n, float fraction, int type, float* w);
// SEISTA over the entries first..last of the spectrum.
void SEISTR(int n, const float* A, const float* omega, int first, int last, float& HS, float& TZ, float& TP,
            float& TPEAK);
// Phases of n complex values: parts of magnitude below the tolerance count as
// 0; atan2(-imaginary, real), 0 when both are 0.
void SEIPHA(int n, const std::complex<float>* c, float tolerance, float* phi);
// Series y(1..nt) at the times (j - 1) dt of the components A cos(omega t - phi).
void SEISYN(int n, const float* A, const float* omega, const float* phi, int nt, float dt, float* y);
// Real or imaginary parts of magnitude at most the tolerance set to 0.
void SEIZER(std::complex<double>* c, int n, double tolerance);
// m = ceil(ln n / ln 2).
void SEIPOW(int n, int& m);
// The closing trapezoidal integral dt ((y1 + yn)/2 + sum (y_i + y_i+1)/2).
void SEITRP(float dt, int n, const float* y, float& result);

// Puts the sea-input module back to its initial values (its plan destroyed).
void reset_sea_input();
