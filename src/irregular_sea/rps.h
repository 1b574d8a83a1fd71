// The system's own inverse real FFT of N = 2**M points (RPS) and the
// random-phase sums of wave components built on it (RPSSUM).
//
// Half-complex input RPSX: RPSX(1..N/2+1) = a_0..a_N/2, RPSX(N/2+2..N) =
// b_1..b_N/2-1; output RPSY(j+1) = y_j, j = 0..N-1, RPSY(N+1) = y_0, with
//   y_j = (a_0 + a_N/2 (-1)^j + 2 sum_k (a_k cos(2 pi jk/N) + b_k sin(2 pi jk/N))) / sqrt(N).
#pragma once

#include <memory>

#include "platform/farray.h"

// Largest transform of the fixed arrays (M = 13).
constexpr int kRpsMaxPoints = 8192;

struct RpsTransformBlock {
  int M = 0;            // exponent of the last transform
  int NQ = 0;           // N/4
  int NH = 0;           // N/2
  int N = 0;            // 2**M
  float scale = 0.0f;   // 1/sqrt(N)
  float step = 0.0f;    // angle step pi/(N/2) of the table
  float sqrt2 = 0.0f;   // sqrt(2), kept
  Array1<float, kRpsMaxPoints> RPSX;                          // input
  Array1<float, kRpsMaxPoints + 1> RPSY;                      // output
  Array1<float, kRpsMaxPoints / 4 - 1 + 2 * kRpsMaxPoints> RPSW;  // cosine table, two data regions
  Array1<float, kRpsMaxPoints / 2 + 1> density;               // RPSSUM input: variance densities
  Array1<float, kRpsMaxPoints / 2 + 1> phase;                 // RPSSUM input: phases (rad)
  std::unique_ptr<float[]> RPSTABLE;                          // RPSALC: table and work area, 5N reals
};
extern RpsTransformBlock gRpsTransformBlock;

// Inverse transform of RPSX(1 + (i-1) INCX), i = 1..N, into RPSY(1 + j INCY),
// j = 0..N. M below 2 (or above 13, or strides that leave the arrays) stops
// the process with a message on the standard output.
void RPS(int M, int INCX, int INCY);
// The cosine table of RPS for the M last given to RPS: RPSW(i) = cos(i pi/(N/2)),
// i = 1..N/4-1, and the scalars.
void RPSTAB();
// The random-phase sum of NORAN = N/2 + 1 components of variance densities
// density(i) and phases phase(i) (component i at (i-1) DELOM) at the N + 1
// times j 2 pi/(N DELOM), into RPSY; phase(1) and phase(NORAN) are set to 0.
void RPSSUM(int M, int MPOINT, float DELOM, int NORAN);
// The cosine table of RPS in an allocated work array RPSTABLE of 5N reals,
// for the M of the block (set by RPSARR). An allocation failure is printed
// and leaves no table.
void RPSALC();

// The passes of RPS on caller memory: the N half-complex values in
// regionA, the cosine table of N/4 - 1 values, the second region of N values;
// returns the region (regionA or regionB) that holds sqrt(N) y_0..y_N-1.
float* rps_passes(int M, const float* table, float* regionA, float* regionB);
// Stops the process when M is outside what the RPS routines can take.
void rps_check_exponent(int M, int largest);
