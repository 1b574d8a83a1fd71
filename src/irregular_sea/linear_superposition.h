// Wave components of the linear superposition: a time-domain sea summed
// directly from its components at each member point and time.
#pragma once

#include <cstddef>
#include <vector>

// Component arrays built by WCOMPS and kept for the rest of the run; the
// member loads and the constrained wave read them. Column-major, 1-based
// through the accessors.
struct LinearSuperpositionComponents {
  int NORAN = 0;                 // number of components, 2**M/2 + 1
  int NELDIR = 0;                // number of wave directions (1 or 5)
  std::vector<float> COMPOM;     // (NORAN) angular frequencies (rad/s)
  std::vector<float> COMPPH;     // (NORAN, NELDIR) phases (rad)
  std::vector<float> COMPSD;     // (NORAN, NELDIR) density share, or half amplitudes (sea input)
  std::vector<float> COMPWK;     // (NORAN) wave numbers at DEPTH (1/length)
  std::vector<float> COMPX3;     // (NORAN, 3) filled by the superposition kinematics
  std::vector<float> COMPX1;     // (NORAN) filled by the superposition kinematics
  std::vector<float> PM;         // (NORAN) work: Pierson-Moskowitz densities of SPECTR_LINSUP
  std::vector<float> JW;         // (NORAN) work: JONSWAP densities of SPECTR_LINSUP
  std::vector<float> phaseWork;  // (NORAN, NELDIR) work: random phases per direction

  float& om(int k) { return COMPOM[k - 1]; }
  float& ph(int k, int d) { return COMPPH[at(k, d)]; }
  float& sd(int k, int d) { return COMPSD[at(k, d)]; }
  float& wk(int k) { return COMPWK[k - 1]; }

 private:
  std::size_t at(int k, int d) const {
    return static_cast<std::size_t>(k - 1) + static_cast<std::size_t>(d - 1) * static_cast<std::size_t>(NORAN);
  }
};
extern LinearSuperpositionComponents gLinearSuperpositionComponents;

struct EnvironmentConstants;
struct WAVGEN;

// Time simulation by linear superposition of the current depth: the
// components of the sea state (generated or from the sea input), the
// simulation length and steps of SEASTS, the main wave's length and the
// depth's largest wave height; prints the sea state's properties. IERR is
// left as it was on success; -1 when the set-up fails (or a restore is
// asked for, which this mode cannot do), -2 when the requested simulation
// is longer than 2**M DT.
void SEAS83_LINSUP(int& IERR);

// Unpacks the sea state of WAVGEN, plans the inverse FFT (without sea input)
// and builds the components with WCOMPS. IERR -1 when they cannot be built.
void GRISIM_LINSUP(int MAXDIR, float DEPTH, const EnvironmentConstants& constants, WAVGEN& wavgen, int unused1,
                   int unused2, int& IERR);

// The component arrays of 2**M/2 + 1 components on the frequency step
// OMCUT/(2**M/2): phases per direction from the seed, spectral density
// shares per direction (or the sea input's half amplitudes and phases),
// wave numbers at DEPTH; prints the seeds and writes COMP.lis when asked.
// IERR -1 when the arrays cannot be allocated.
void WCOMPS(int M, float HS, float TZ, float SIGMAA, float SIGMAB, float GAMMA, float ALPHA, int ISPT, float TWOPI,
            float GRAV, int ISEED, const float* EPART, int NELDIR, int MAXDIR, int IPOS, float DEPTH, float TCUT,
            float DT, int& NORAN, int& MPOINT, float& DELOM, float& FHIGH, float& TIMINC, float& OMCUT, int& IPSTA1,
            int& IPSTA2, int& IERR);
