// Exponentials of many arguments at once, in loops the compiler vectorises.
#pragma once

// e[i] = exp(x[i]), i = 0 .. n-1, to a few units in the last place of a
// double: enough that a result rounded to single precision is the rounded
// true value. Arguments below -700 give 0 (below any single-precision
// value), above 700 give exp(700); not a number stays so. The arrays may
// not overlap.
void exp_array(int n, const double* x, double* e);

// exp(a) and exp(b), bit for bit the values of the C library's exp, for
// callers whose results were set by that function; both at once on
// processors with AVX2 and FMA. The pair comes back in registers.
struct ExpPair {
  double a, b;
};
ExpPair library_exp_pair(double a, double b);
// Whether the routine above takes its two-at-a-time path (the AVX2 path or a
// wider one taken, and a library that agreed with it on the check at first
// use).
bool library_exp_vectorised();
