// Cosine and sine of many angles at once, each the single-precision
// rounding of the double-precision value, in loops the compiler vectorises.
#pragma once

// cosine[i] and sine[i] of angle[i] (radians), i = 0 .. n-1. The arrays may
// not overlap. Angles beyond 10**6 radians take the library's functions.
void sincos_array(int n, const float* angle, float* cosine, float* sine);
