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
