// Real-to-integer conversions that never overflow.
//
// Card values are reals and many routines turn them into integers; a card
// may hold 1E30 or a computation may give a NaN, and an out-of-range
// conversion is undefined behaviour in C++. Every such conversion goes
// through these: out-of-range values saturate at the integer limits and a
// NaN gives 0.
#pragma once

#include <climits>
#include <cmath>

// Truncation toward zero (INT, IFIX).
inline int int_sat(double x) {
  if (std::isnan(x)) return 0;
  if (x >= 2147483647.0) return INT_MAX;
  if (x <= -2147483648.0) return INT_MIN;
  return static_cast<int>(x);
}

// Truncation toward zero to a 64-bit integer, for counts and positions that
// may pass the 32-bit range.
inline long long llint_sat(double x) {
  if (std::isnan(x)) return 0;
  if (x >= 9223372036854775807.0) return LLONG_MAX;
  if (x <= -9223372036854775808.0) return LLONG_MIN;
  return static_cast<long long>(x);
}

// Nearest integer, halves away from zero (NINT).
inline int nint_sat(double x) {
  if (std::isnan(x)) return 0;
  return int_sat(x >= 0 ? std::floor(x + 0.5) : -std::floor(-x + 0.5));
}
