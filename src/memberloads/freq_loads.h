// Frequency-domain member loads: the complex load amplitudes of a member in
// a harmonic wave of one heading and one angular frequency, with the drag
// linearised (statistically from the velocity spectrum of the sea state,
// LINMET 1, or harmonically from the wave amplitude, LINMET 2), and the
// constant loads that accompany them. A complex amplitude X stands for
// Re{X e^(i omega t)}; the surface elevation of a frequency is
// AMPL cos(omega t - WKNO (x cos beta + y sin beta)).
#pragma once

#include <complex>

#include "platform/farray.h"

using cfloat = std::complex<float>;

// Harmonic loads of the current member and the wave amplitudes of the
// current point.
struct FreqDomainBlock {
  Array1<cfloat, 3> CWLOAD;  // wave force of the member, global x, y, z
  Array1<cfloat, 3> CWMOMT;  // wave moment about the moment reference point, global
  Array1<cfloat, 3> CWVEL;   // particle-velocity amplitude at the point, member axes
  Array1<cfloat, 3> CWACC;   // particle-acceleration amplitude at the point, member axes
  int IOMG_FREQ = 0;         // index of the current frequency
  int NOMG_FREQ = 0;         // number of frequencies of the current sea state
  float AMPL = 0.0f;         // wave amplitude in use (length)
  float WKNO = 0.0f;         // wave number of the current frequency (1/length)
};
extern FreqDomainBlock gFreqDomainBlock;

// Loads the current member (IBELM) for every frequency-domain sea state and
// frequency: band test and cuts, MLOF84, the member print of the MPRT
// cards, the harmonic and constant structure totals. IERR 0, or -1 after a
// failed callee (the loop stops at the first failing frequency).
void FRQL84(int& IERR);

// Loads the loaded part XP1..XP2 of the current member for the current sea
// state and frequency: buoyancy, load points, intensities, the member's
// complex force and moment, its BELOAD1 records and constant loads. IERR 0;
// -1 a callee failed; -2 no current at a point; -3 the load file could not
// be written; -4 MacCamy-Fuchs on a member inclined more than 30 degrees.
void MLOF84(int& IERR);

// Complex particle velocity and acceleration of linear waves at the global
// point P into CWVEL and CWACC (member axes). IERR passed through; its
// error line is printed only when it comes in negative.
void WVAF84(const float* P, int& IERR);

// Intensities per unit length at the point XYZS (member axes, components 1
// and 3): drag per unit amplitude HRFD + i HIFD, constant drag per unit
// current HCFD, inertia per unit amplitude HRFI + i HIFI. IERR 0; -1 when
// EQCOEF or WVAF84 fails; -2 unknown LINMET.
void MORF84(const float* XYZS, float DS_INERT, float DSDR, float* HRFD, float* HIFD, float* HCFD, float* HRFI,
            float* HIFI, int& IERR);

// Statistical linearisation of |v| v at level ZH above the sea bed for the
// heading BETA (radians), member axis EVEC and current U (global): the
// factor ALFA on the wave velocity and the mean CFVEC (global) of |v| v in
// the plane normal to the member. IERR 0 or -1 (table of fewer than two
// levels, ZH below its lowest level).
void EQCOEF(float ZH, float BETA, const float* EVEC, const float* U, float& ALFA, float* CFVEC, int& IERR);

// Kernel of EQCOEF, in double precision. C is the 3x3 covariance of the
// particle velocity (global, by columns); T a basis by rows.
void EQSTAT(const double* U, const double* C, const double* EVEC, double& ALFA, double* V);
void EQBASE(const double* EVEC, double* T);
void EQCOVT(const double* C, const double* T, double* CP);
void EQROT2(const double* CP, const double* T, double* TP);
void EQPROJ(const double* TP, const double* C, const double* U, double* S, double* UM);
void EQGHER(const double* S, const double* UM, double& A, double* B);
void EQALFA(const double* S, const double* UM, const double* B, double A, double& ALFA, double* VP);
void EQCROS(const double* a, const double* b, double* c);
void EQDOT(const double* a, const double* b, double& s);
