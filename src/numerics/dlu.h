// Double-precision dense linear algebra: LU factorisation with partial
// pivoting (rows exchanged physically), the factorisation with an estimate
// of the reciprocal condition number in the 1-norm, determinant and inverse
// from the factors, and the level-1 vector routines they are built on.
//
// Matrices are stored by columns with leading dimension LDM >= N; element
// (i, j), counted from 1, is A[(j - 1) * LDM + i - 1]. After factorisation A
// holds U in its upper triangle and the negated elimination multipliers
// below the diagonal; PIVOT(k) is the row exchanged with row k at step k and
// PIVOT(N) = N. Vectors with stride INC use elements 1, 1 + INC, ...; the
// two-vector routines start a negative stride at element (1 - N) * INC + 1.
#pragma once

// LU factorisation. IZERO = 0, or the last k with U(k, k) = 0.
void DLUFAC(double* A, int LDM, int N, int* PIVOT, int& IZERO);

// Factorises as DLUFAC and estimates the reciprocal condition number RCN in
// the 1-norm (0 for an exactly singular matrix). Z(N) is scratch.
void DLUCON(double* A, int LDM, int N, int* PIVOT, double& RCN, double* Z);

// From the factors: the determinant DETERM(1) * 10**DETERM(2) when
// TASK / 10 != 0, the inverse in place of A when TASK % 10 != 0. V(N) is
// scratch. No test for a zero pivot is made: the caller tests RCN first.
void DLUINV(double* A, int LDM, int N, const int* PIVOT, double* DETERM, double* V, int TASK);

// Sum of magnitudes (0 when N < 1 or STRX < 1).
double DVASUM(int N, const double* X, int STRX);
// x := ALPHA * x (nothing when N < 1 or STRX < 1).
void DVSCAL(int N, double ALPHA, double* X, int STRX);
// Dot product (0 when N < 1).
double DVDOT(int N, const double* X, int STRX, const double* Y, int STRY);
// y := ALPHA * x + y.
void DVAXPY(int N, double ALPHA, const double* X, int STRX, double* Y, int STRY);
// Exchanges x and y.
void DVSWAP(int N, double* X, int STRX, double* Y, int STRY);
// Index of the first element of largest magnitude; 0 when N < 1, 1 when
// N = 1, 0 when N > 1 and STRX < 1.
int IDVMAX(int N, const double* X, int STRX);
