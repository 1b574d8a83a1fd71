// Cnoidal waves of first-order theory: surface -A + H cn^2(2 K x / L | m),
// the modulus from the dispersion relation, complete elliptic integrals,
// Jacobian elliptic functions and Boussinesq-type kinematics.
#pragma once

struct CnoidalBlock {
  int formulation = 0;  // 1 after a set-up (the only formulation)
  double H = 0.0, T = 0.0, d = 0.0, g = 0.0;
  double A = 0.0;   // trough depth below the still-water level
  double m1 = 0.0;  // complementary parameter 1 - m
  double L = 0.0;   // wave length
  double K = 0.0;   // complete elliptic integral of the first kind
  double yt = 0.0;  // trough height above the sea bed
  double sn = 0.0, cn = 0.0, dn = 0.0;  // elliptic functions of the last surface phase
};
extern CnoidalBlock gCnoidalBlock;

// Sets up row IWAVE of the wave table. IERR 0, -1 an elliptic integral
// failed, -2 no cnoidal wave (a trial modulus outside (0, 1] or a growing
// residual), -3 no convergence in 20 iterations; a
// negative IERR on entry is reported after the set-up. The row is written
// only on success.
void CNOD83(int IWAVE, int& IERR);
// Residual F of the dispersion relation at complementary modulus KP and its
// one-sided derivative DF.
void CNRES(double KP, double& F, double& DF, int MODE);
// Complete elliptic integral of the first kind for complementary modulus KP
// (arithmetic-geometric mean). IER 1 when KP >= 1, KP < 0 or KP is not a
// number.
void ELLK(double& K, double KP, int& IER);
// Complete elliptic integral of the second kind for complementary modulus KP.
// IER 1 when the squared argument is negative or not a number.
void ELLE(double& E, double KP, int& IER);
// Surface elevation above still water at phase THETA (crest at 0); keeps
// sn, cn and dn of the phase.
void CNSURF(float THETA, double& ETA);
// Jacobian elliptic functions sn, cn, dn of U for complementary parameter EMC.
void JACELL(double& SN, double& CN, double& DN, double U, double EMC);
// Velocities and accelerations at height Y above the sea bed, the surface
// at ZW above the sea bed, for the phase of the last CNSURF; results into
// u, w, ax, az of the stream-function block.
void CNKIN(double Y, double ZW);

// Forgets the last point's elliptic functions.
void reset_cnoidal_memo();
