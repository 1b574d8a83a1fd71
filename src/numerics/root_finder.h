// Zero of a scalar function inside a bracket by Brent's method (bisection,
// secant step and inverse quadratic interpolation; no derivative needed).
#pragma once

#include <functional>

// The zero of F between AX and BX, where F(AX) and F(BX) have opposite signs
// or one of them is 0. Ends when the bracket is narrower than
// 2*eps*|b| + TOL/2 (eps the double relative spacing) or F is exactly 0.
// F is called at AX, at BX and once per step.
// A bracket without a sign change returns at once the end with the smaller
// function magnitude.
double RTBRNT(double AX, double BX, const std::function<double(double&)>& F, double TOL);
