// Deterministic wave set-up of a water depth: breaking limits, set-up by
// theory, half-wave durations, apparent period in a current profile, the
// wave characteristics table and the surface tables per sea state.
#pragma once

#include <vector>

#include "platform/farray.h"

// Linear-theory columns 1..5 of every wave, kept beside its own theory
// coefficients when both drag and inertia coefficient tables are given.
struct AiryEquivalentTable {
  Array2<float, 3000, 5> AIRYCO;
};
extern AiryEquivalentTable gAiryEquivalentTable;

// Surface along one wave length per sea state at time 0: distance and
// elevation tables (NSURFP x sea states, by columns) and two work vectors.
constexpr int NSURFP = 500;
struct SurfaceProfileArrays {
  int nSea = 0;
  std::vector<float> distance;   // (NSURFP, nSea)
  std::vector<float> elevation;  // (NSURFP, nSea), above still water
  std::vector<float> work1;      // NSURFP
  std::vector<float> work2;      // NSURFP
  float& dist(int p, int j) { return distance[(p - 1) + static_cast<size_t>(j - 1) * NSURFP]; }
  float& elev(int p, int j) { return elevation[(p - 1) + static_cast<size_t>(j - 1) * NSURFP]; }
};
extern SurfaceProfileArrays gSurfaceProfileArrays;

// Half-wave durations of crest (TC) and trough (TT) of wave IW.
// IER 0, -1 surface failed, -2 no down-crossing found, -3 more than 50
// secant steps.
void T2CT2T(int IW, float T, int ITHEO, float DEPTH, float H, float& TC, float& TT, int& IER);
// Current profile of table ICUR in line with direction DIR (degrees) from
// the sea bed to the still-water level: NPTS levels in ZU(1..30) and their
// speeds in ZU(31..60). IER -1 fewer than 2 levels, -2 the table does not
// reach the sea bed, -3 it does not reach the still-water level.
void INLCUR(int ICUR, float DIR, float DEPTH, int& NPTS, double* ZU, int& IER);
// Length L of a wave of period T on the profile ZU, its apparent period
// TAPP and the equivalent uniform current UEQ. IER 1: no bracket found.
void APPT83(double L0, double D, double G, double T, int NPTS, const double* ZU, double& L,
            double& TAPP, double& UEQ, int& IER);
// Residual of the dispersion relation on the profile of APPT83 at length L.
double CPRS83(double& L);
// Keeps the linear equivalent of wave IWAVE. IER -1: linear set-up failed.
void WMAX83(int IWAVE, int ITHEO, int& IER);
// Builds the surface tables; IERR holds the status of the last evaluation.
void SURT83(int& IERR);
// Whether wave IW is used by a sea state active at the current depth.
bool WUSE83(int IW);

void reset_wave_setup();
