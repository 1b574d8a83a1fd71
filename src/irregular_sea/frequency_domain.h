// Frequency-domain set-up of a water depth: wave numbers of the frequency
// table and, for the stochastic drag linearisation, the variances of the
// particle velocities at 101 levels from the sea bed to the still-water
// level.
#pragma once

#include "input/load_tables.h"
#include "platform/farray.h"

// Variances of the horizontal and vertical particle velocity of the sea
// state at RNZ (101) levels Z above the sea bed (Z(1) = 0, Z(101) = DEPTH),
// in (length/s)^2; rewritten per water depth, read by the drag linearisation.
struct VelocitySpectrumMoments {
  float RNZ = 0.0f;                 // number of levels as a real (101.0)
  Array1<float, 101> HPVMO;         // horizontal velocity variance per level
  Array1<float, 101> VPVMO;         // vertical velocity variance per level
  Array1<float, 101> Z;             // level heights above the sea bed
};
extern VelocitySpectrumMoments gVelocitySpectrumMoments;

// Linear wave number (1/length) of every frequency of the frequency table
// at the current water depth.
struct WAVNUM {
  Array1<float, WaveFrequencyLists::kFrequencies> values;
  float& operator()(int i) { return values(i); }
};
extern WAVNUM gWAVNUM;

// Work arrays of EQINIT: quadrature frequencies (rad/s) and weights, wave
// numbers, spectral densities, the velocity spectra and transfer functions
// of the level last computed.
struct EqinitWork {
  Array1<float, 120> OMG, WEIGHT, WK, S, HPVSP, VPVSP, H, V;
};
extern EqinitWork gEqinitWork;

// Frequency-domain set-up of the current depth (LINMET of the run): the
// velocity variances (LINMET 1), the wave numbers WAVNUM, and the linear
// waves of AiryEquivalentTable (LINMET 2 with drag and inertia tables).
// IERR is left as it was unless EQINIT fails (then negative).
void SEAF83(int& IERR);

// Spectrum of type ISPT (1 or 2) on a 120-point Gauss quadrature and the
// velocity variances at 101 levels into VelocitySpectrumMoments. IERR -1 on
// any failure (wave number not converged, unknown spectrum, bad quadrature),
// otherwise as it was on entry.
void EQINIT(int ISPT, float HS, float TZ, float GAMMA, float SIGMA, float SIGMB, float GRAV,
            float DEPTH, int& IERR);

// NOMG-point Gauss-Legendre frequencies OMG and weights WEIGHT on
// [0.6, 6] x 2 pi/(1.4 TZ). IERR -1 for TZ = 0 or NOMG above 120 (arrays
// unchanged), otherwise untouched.
void GAUS(int NOMG, float TZ, float* OMG, float* WEIGHT, int& IERR);

// Velocity spectra HPVSP = S H^2 and VPVSP = S V^2 at the height Z above the
// sea bed, with the transfer functions H and V of linear waves of wave
// numbers WK. GRAV is only printed; IERR is only tested.
void PRTVSP(int NOMG, const float* OMG, const float* WK, float DEPTH, float Z, float GRAV,
            const float* S, float* HPVSP, float* VPVSP, float* H, float* V, int IERR);
