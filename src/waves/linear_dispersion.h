// Linear (Airy) wave theory: the dispersion relation omega^2 = g k tanh(k d)
// in still water and on a uniform current.
#pragma once

// Wave number K of angular frequency OMEGA in water of depth DEPTH by Newton
// steps from the deep-water number. TOL is the relative tolerance (at least
// 1e-5). NITER: 0 deep-water answer (k0 DEPTH >= 20 or DEPTH <= 0), 1000 for
// OMEGA = 0 or G <= 0 (K = 1e-6), otherwise the number of steps (1..200).
void WK503(float OMEGA, float& K, float G, float DEPTH, float TOL, int& NITER);

// Wave number K and intrinsic frequency SIGMA of a wave of absolute angular
// frequency OMEGA on a uniform current U in the wave direction (secant on the
// Doppler-shifted relation). Both are -1 when the secant becomes flat or
// does not reach its residual in 50 steps (no wave: blocking).
void WKCURR(float OMEGA, float G, float DEPTH, float U, float& SIGMA, float& K);

// Sets up row IWAVE of the wave table as a linear wave. IERR -1 when the
// wave number did not converge; a negative IERR on entry is reported and kept.
void AIRY83(int IWAVE, int& IERR);
