// Series of wave components on the uniform grid omega_k = (k - 1) d-omega,
// k = 1..N/2 + 1, by one real inverse FFT of N = 2**M points: the library's
// planned transform (FFTW3 single precision) or, with OPT(14) above 0, the
// system's own (RPS).
#pragma once

#include <complex>
#include <vector>

#include "spectra/sea_input.h"

// The coefficient and series arrays of N + 1 reals that the caller (the
// constrained wave) allocates around its calls of FFTSER.
struct FftSeriesArrays {
  std::vector<float> FFTHC;   // coefficients: cosine parts 1..N/2+1, sine parts of components 2..N/2
  std::vector<float> FFTOUT;  // series: FFTOUT(j + 1) at t_j = j dt, FFTOUT(N + 1) = FFTOUT(1)
};
extern FftSeriesArrays gFftSeriesArrays;

// The plan of the library's transform is made by SEIPLN of the sea input
// (spectra/sea_input.h), which keeps it in the sea-input module.

// Packs the coefficient layout of FFTHC (n values) into complex pairs:
// c(0) = (hc(1), 0), c(m) = (hc(m+1), 0), c(k) = (hc(k+1), -hc(m+k+1));
// with half 0 also the conjugate upper half (m = n/2).
void SEIPAK(int n, const float* hc, int half, std::complex<float>* c);

// The series of one quantity into FFTOUT: values(1..nf) are spectral
// densities (no sea input) or half amplitudes (sea input), phi(1..nf) the
// phases, whose first and last are set to 0; nf = N/2 + 1, m = log2 N.
// status 0, or -1 when the transform cannot be made (no plan of length n,
// arrays of the wrong size, or the own transform's work arrays refused).
void FFTSER(int m, int n, float domega, int nf, const float* values, float* phi, int& status);

// FFTSER with the cosines and sines of the phases given (components 2 ..
// nf - 1; the first and last take the phase 0). phi is not needed, so a
// caller can share the cosines and sines of one set of phases between
// quantities whose phases differ by quarter turns.
void fft_series_of(int m, int n, float domega, int nf, const float* values, const float* cosine,
                   const float* sine, int& status);

// The series of one quantity by the library's planned transform (the
// plan SEIPLN made for n) straight into out(1..n + 1), out(n + 1) = out(1);
// FFTHC and FFTOUT are not touched. values(1..nf) as for FFTSER; cosine
// and sine those of the phases psi (components 2 .. nf - 1), and the
// phase of this quantity is psi less `quarters` (0, 1 or 2) quarter turns.
// The series is the one fft_series_of gives with the cosines and sines of
// the shifted phase, to the last bit. status 0, or -1 when there is no
// plan of length n or nf is not n/2 + 1.
void fft_series_into(int n, float domega, int nf, const float* values, const float* cosine, const float* sine,
                     int quarters, float* out, int& status);

// The own inverse transform of FFTHC into FFTOUT (strides inc_in, inc_out);
// status -1 when its work arrays cannot be had or the strides leave the arrays.
void RPSARR(int m, int incIn, int incOut, int& status);

// Frees the work arrays kept from the last series.
void reset_fft_series_work();
