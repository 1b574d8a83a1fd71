// Exponentials of many arguments at once, in loops the compiler vectorises.
#pragma once

// e[i] = exp(x[i]), i = 0 .. n-1, to a few units in the last place of a
// double: enough that a result rounded to single precision is the rounded
// true value. Arguments below -700 give 0 (below any single-precision
// value), above 700 give exp(700); not a number stays so. The arrays may
// not overlap.
void exp_array(int n, const double* x, double* e);
