// Gauss quadrature rules for the classical weight functions (Golub-Welsch)
// and the double-precision gamma function with its helpers.
#pragma once

// Nodes (ascending) and weights of the N-point Gauss rule of kind KIND:
// 1 Legendre on (-1, 1) (also any unknown kind), 2 Chebyshev first kind,
// 3 Chebyshev second kind, 4 Hermite, 5 Jacobi (1-x)^ALPHA (1+x)^BETA,
// 6 generalised Laguerre exp(-x) x^ALPHA. NFIX = 0 no fixed node, 2 fixed
// nodes at XFIX[0] and XFIX[1], any other value one fixed node at XFIX[0].
// OFFD (N elements) is scratch. Arrays hold N elements, XFIX 2.
void GAUSQN(int KIND, int N, double ALPHA, double BETA, int NFIX, const double* XFIX,
            double* OFFD, double* NODES, double* WEIGHTS);

// Gamma function. Errors go to the numeric error handler (and end the run).
double DGAMMA(double X);
// For X >= 10: ln Gamma(X) - ((X - 0.5) ln X - X + ln sqrt(2 pi)).
double D9LGMC(double X);
// Chebyshev series sum COEF[i] T_i(X), i = 0..NTERM-1, first term halved.
double DCSEVL(double X, const double* COEF, int NTERM);
// Number of terms of the Chebyshev series COEF needed for an error of ETA.
int INITDS(const double* COEF, int NCOEF, float ETA);
// Smallest and largest arguments for which Gamma neither under- nor overflows.
void D9GAML(double& XMIN, double& XMAX);

// Saved state of the gamma-function family, computed on the first call.
struct GammaSeriesState {
  bool gammaReady = false;
  int gammaTerms = 0;        // terms of the gamma series
  double xmin = 0.0;         // argument limits of Gamma
  double xmax = 0.0;
  double relTolerance = 0.0; // sqrt of the relative spacing
  bool correctionReady = false;
  int correctionTerms = 0;   // terms of the log-gamma correction series
  double correctionXbig = 0.0;
  double correctionXmax = 0.0;
};
extern GammaSeriesState gGammaSeriesState;
