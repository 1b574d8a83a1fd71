// Fifth-order Stokes waves: the relative depth and the expansion parameter
// from the height and dispersion equations, the surface and
// velocity-potential coefficients, and the check of the profile.
#pragma once

// Height, depth, gravity and period of the wave being set up, read by the
// residual routine.
struct StokesBlock {
  float H = 0.0f;
  float d = 0.0f;
  float g = 0.0f;
  float T = 0.0f;
};
extern StokesBlock gStokesBlock;

// Coefficients of the expansion at relative depth k d.
struct StokesCoefficients {
  double A11, A13, A15, A22, A24, A33, A35, A44, A55;
  double B22, B24, B33, B35, B44, B55;
  double C1, C2;
};
StokesCoefficients stokes_coefficients(double kd);

// Residuals of the height and dispersion equations at X = (k d, lambda).
void STOKRS(int N, const double* X, double* F);

// Sets up row IWAVE of the wave table as a fifth-order Stokes wave. IERR 0,
// -1 zero wave number, -2/-3 extra bumps in the profile, -4 no solution of
// the equations; a negative IERR on entry is reported after the set-up.
// The row is written only on success.
void STOK83(int IWAVE, int& IERR);
