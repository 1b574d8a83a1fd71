// Tabulated wave spectra: re-tabulation on another grid and spectral moments.
#pragma once

// Carries the table (X1, Y1) of N1 points over to the ascending abscissae X2
// of N2 points by linear interpolation into Y2. Target points outside the
// source table (beyond the single-precision spacing, scaled by the mean
// target spacing) get 0; the first target point not before X1(1) takes Y1(1).
void RETABL(int N1, int N2, const float* X1, const float* Y1, const float* X2, float* Y2);

// Trapezoidal moments of the spectrum S over the abscissae W, weighted by
// powers of V: M0 = int S, M1 = int |V| S, M2 = int V^2 S, M4 = int V^4 S;
// HS = 4 sqrt(M0), TZ = 2 pi sqrt(M0/M2), EPS = sqrt(1 - M2^2/(M0 M4)).
// Degenerate spectra give zeros.
void SPCMOM(int N, const float* W, const float* V, const float* S, float& M0, float& M1,
            float& M2, float& M4, float& HS, float& TZ, float& EPS);
