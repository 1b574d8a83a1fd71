// Cosine and sine of many angles at once, each the single-precision
// rounding of the double-precision value, in loops the compiler vectorises.
#pragma once

// cosine[i] and sine[i] of angle[i] (radians), i = 0 .. n-1. The arrays may
// not overlap. Angles beyond 10**6 radians take the library's functions.
void sincos_array(int n, const float* angle, float* cosine, float* sine);

// For angles whose cosine and sine only multiply zeros (or not-a-number):
// +1 or -1 with the signs of the values sincos_array gives, so that such a
// product has the same bits, without the polynomials. Angles beyond 10**6
// radians and not-a-number take sincos_array's values themselves.
void sincos_signs_array(int n, const float* angle, float* cosine, float* sine);

// cosine[i] and sine[i] of angle[i] (radians), i = 0 .. n-1, bit for bit the
// values of the C library's single-precision sincosf, for callers whose
// results were set by that function; on processors with FMA the angles
// below 120 radians go four at a time. The arrays may not overlap.
void library_sincos_array(int n, const float* angle, float* cosine, float* sine);
// The same for the angles j theta (single precision), j = 1 .. n, into
// cosine[j - 1] and sine[j - 1]; the arrays hold n rounded up to a multiple
// of four (the values past n are left unspecified).
void library_sincos_multiples(int n, float theta, float* cosine, float* sine);
// The same values widened to double precision.
void library_sincos_multiples(int n, float theta, double* cosine, double* sine);
// Whether the two routines above take the four-at-a-time path (the AVX2
// path or a wider one taken, and a library that agreed with it on the check
// at first use).
bool library_sincos_vectorised();
