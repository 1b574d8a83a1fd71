// Solver for a system of N nonlinear equations F(X) = 0 in N unknowns by
// Powell's hybrid method: a dogleg combination, inside a trust region, of the
// Newton step from an approximate inverse Jacobian and the steepest-descent
// step for the sum of squares. The Jacobian is estimated by forward
// differences and then corrected by rank-one updates along the steps taken.
#pragma once

#include <functional>

// CALFUN(N, X, F) fills F(1..N) with the residuals at X(1..N).
using DNS01A_Residuals = std::function<void(int N, const double* X, double* F)>;

// Solves F(X) = 0 until sum F(i)**2 <= FTOL**2.
//   N       number of equations and unknowns, 1..20
//   X       start point; on return the solution or the best point found
//   F       residuals at the returned X
//   LDJ     leading dimension of JINV (>= N)
//   JINV    LDJ x N: inverse of the last Jacobian approximation
//   STEP    forward-difference step, also the smallest step bound
//   SMAX    largest step length
//   MAXCAL  largest number of residual evaluations
//   IPR     in: > 0 asks for the progress listing on unit 6; out: a negative
//           status on failure, left as given on success:
//           -1 stationary point predicted or singular Jacobian, -2 MAXCAL
//           evaluations done, -3 N + 4 evaluations without improvement at
//           the smallest step bound, -4 no decrease with a new Jacobian,
//           -5 N below 1 or above 20 (nothing evaluated)
//   WORK    N * (2N + 5) elements
//   REPORT  false: a failure is left to the caller, without its message (a
//           caller that tries another way first)
void DNS01A(int N, double* X, double* F, int LDJ, double* JINV, double STEP, double SMAX,
            double FTOL, int MAXCAL, int& IPR, double* WORK, const DNS01A_Residuals& CALFUN,
            bool REPORT = true);
