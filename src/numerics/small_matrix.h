// Single-precision vector and small dense matrix routines. Matrices are
// stored by columns without gaps (element (i, j) of an M-row matrix at
// position (j - 1)*M + i, counted from 1). The LU routines address rows
// through a pivot vector of row numbers 1..N instead of moving them.
#pragma once

#include <string_view>

// C = A x B (3-vectors).
void CROSSP(const float* A, const float* B, float* C);
// Euclidean distance of A and B (N elements); 0.0 when N < 1.
float VECDST(int N, const float* A, const float* B);
// A (M x N) becomes the identity (ones on the leading diagonal).
void MATIDN(float* A, int M, int N);
// B = A (M x N).
void MATCPY(const float* A, float* B, int M, int N);
// C (L x N) = A (L x M) * B (M x N); C must not overlap A or B.
void MATPRD(const float* A, const float* B, float* C, int L, int M, int N);
// Copies A (M x N) into B (MB x NB) with A(1,1) at B(IROW, JCOL).
// ISTAT 0, or -1 (B untouched) when the block does not fit.
void MATPUT(const float* A, int M, int N, int MB, int NB, int IROW, int JCOL, float* B,
            int& ISTAT);
// LU factorisation in place with partial pivoting; PIVOT(k) is the row of the
// k-th pivot. IERR 0, -1 (N < 1), -2 (zero pivot).
void LUFACT(float* A, int* PIVOT, int N, int& IERR);
// Solves A x = B with LUFACT's factors; solution component k is left at
// X(PIVOT(k)). IERR 0, -1, -2.
void LUSOLV(const float* A, const int* PIVOT, int N, float* X, const float* B, int& IERR);
// AINV = inverse of A (N x N); WORK holds N*(N+2), PIVOT N. IERR as LUFACT.
void MATINV(const float* A, int N, float* AINV, float* WORK, int* PIVOT, int& IERR);
// Determinant of A (N x N); WORK holds N*N, PIVOT N. 0.0 when the
// factorisation fails.
void MATDET(const float* A, int N, float* WORK, int* PIVOT, float& DET);
// Linear interpolation of X in the ascending table (XTAB, YTAB) of N points.
// Below/above the table the first character of LOWOPT/HIGHOPT chooses:
// "L"/"l" (low) extends the first interval, "C"/"c" (high) holds the last
// value; otherwise the low end holds the first value and the high end extends
// the last interval. ISTAT 0 inside, 1 below, 2 above, -1 fewer than two
// points, -2 abscissas not ascending.
void TABINT(std::string_view LOWOPT, std::string_view HIGHOPT, int N, const float* XTAB,
            const float* YTAB, float X, float& Y, int& ISTAT);
// x := ALPHA * x over N elements with stride STRX (nothing for STRX < 1).
void VECSCL(int N, float ALPHA, float* X, int STRX);
// Sum of |x| over N elements with stride STRX; 0.0 when N < 1 or STRX < 1.
float VECASM(int N, const float* X, int STRX);
// Exchanges x and y element by element; a negative stride walks the vector
// from its far end.
void VECSWP(int N, float* X, int STRX, float* Y, int STRY);
