// Gauss quadrature by the Golub-Welsch method and the gamma function.
#include "numerics/quadrature.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>

#include "numerics/machine_constants.h"
#include "platform/numconv.h"

// Builds Gauss rules by turning the recurrence coefficients of the chosen weight function into a
// symmetric tridiagonal matrix, whose eigenvalues become the nodes and whose first eigenvector
// components give the weights. GAUSQN needs DGAMMA for the total weight of the Jacobi and Laguerre
// kinds. DGAMMA and D9LGMC sum Chebyshev tables through DCSEVL, with term counts and argument
// limits computed on first use and kept in this block. Errors go to SETERR, which returns only for
// recoverable ones while the recovery option is 1.
constinit GammaSeriesState gGammaSeriesState;

namespace {

// 1-based access to an array argument.
struct One {
  double* p;
  double& operator[](int i) const { return p[i - 1]; }
};

void report(std::string_view text, int nerr, int iopt) {
  SETERR(text, static_cast<int>(text.size()), nerr, iopt);
}

// Chebyshev series of Gamma(1 + y) - 0.9375 for y in [0, 1], in 2y - 1.
const double kGammaSeries[42] = {
#include "numerics/gamma_series.inc"
};

// Chebyshev series of x * (ln Gamma(x) - Stirling's approximation) for
// x >= 10, in 2 (10/x)^2 - 1.
const double kCorrectionSeries[15] = {
#include "numerics/lgamma_correction_series.inc"
};

// Last component of the solution of (J - shift I) delta = e_(n-1) for the
// leading (n-1) x (n-1) part of the tridiagonal matrix (1-based arrays).
double last_component(double shift, int n, One diag, One off) {
  // alpha runs through the pivots of an elimination without row exchanges, and the last component
  // is the reciprocal of the last pivot. The shift must not be an eigenvalue of a leading block; a
  // fixed node at or beyond the ends of the interval meets this.
  double alpha = diag[1] - shift;
  for (int i = 2; i <= n - 1; ++i) alpha = diag[i] - shift - off[i - 1] * off[i - 1] / alpha;
  return 1.0 / alpha;
}

// Eigenvalues of the symmetric tridiagonal matrix (d, e) by the implicit QL
// method, carrying the first components z of the eigenvectors; then sorted
// ascending. 1-based arrays. Returns 0 or the index of the eigenvalue that
// did not converge in 30 iterations (the values are then left unsorted).
int tridiagonal_ql(int n, One d, One e, One z) {
  const double eps = DMCONS(4);
  if (n == 1) return 0;
  // The sweep below writes e[m], and m can reach n, so e needs n elements although only n - 1 of
  // them couple rows.
  e[n] = 0.0;
  for (int l = 1; l <= n; ++l) {
    int iter = 0;
    for (;;) {
      // Looks for the first negligible coupling at or after l. The block l..m is then handled
      // alone, and m == l means d[l] has converged.
      int m = l;
      for (; m < n; ++m) {
        if (std::fabs(e[m]) <= eps * (std::fabs(d[m]) + std::fabs(d[m + 1]))) break;
      }
      double p = d[l];
      if (m == l) break;
      if (iter == 30) return l;
      ++iter;
      double g = (d[l + 1] - p) / (2.0 * e[l]);
      double r = std::sqrt(g * g + 1.0);
      // g becomes d[m] minus a shift taken from the leading 2 x 2 block. Giving r the sign of g
      // keeps the denominator at least 1 in magnitude, and e[l] is nonzero because it failed the
      // test above.
      g = d[m] - p + e[l] / (g + std::copysign(r, g));
      double s = 1.0, c = 1.0;
      p = 0.0;
      for (int i = m - 1; i >= l; --i) {
        const double f = s * e[i];
        const double b = c * e[i];
        // Dividing by the larger of f and g keeps the ratio at most 1 in magnitude, so its square
        // cannot overflow.
        if (std::fabs(f) >= std::fabs(g)) {
          c = g / f;
          r = std::sqrt(c * c + 1.0);
          e[i + 1] = f * r;
          s = 1.0 / r;
          c *= s;
        } else {
          s = f / g;
          r = std::sqrt(s * s + 1.0);
          e[i + 1] = g * r;
          c = 1.0 / r;
          s *= c;
        }
        g = d[i + 1] - p;
        r = (d[i] - g) * s + 2.0 * c * b;
        p = s * r;
        d[i + 1] = g + p;
        g = c * r - b;
        // The rotation is applied only to the first components, since the weights need nothing
        // else of the eigenvectors.
        const double zf = z[i + 1];
        z[i + 1] = s * z[i] + c * zf;
        z[i] = c * z[i] - s * zf;
      }
      d[l] -= p;
      e[l] = g;
      e[m] = 0.0;
    }
  }
  // Selection sort, the first components moving with their eigenvalues.
  for (int i = 1; i < n; ++i) {
    int k = i;
    double p = d[i];
    for (int j = i + 1; j <= n; ++j) {
      if (d[j] < p) {
        k = j;
        p = d[j];
      }
    }
    if (k != i) {
      d[k] = d[i];
      d[i] = p;
      std::swap(z[i], z[k]);
    }
  }
  return 0;
}

}  // namespace

void GAUSQN(int KIND, int N, double ALPHA, double BETA, int NFIX, const double* XFIX,
            double* OFFD, double* NODES, double* WEIGHTS) {
  if (N < 1) return;
  // 1-based views.
  const One a{NODES};
  const One b{OFFD};
  const One w{WEIGHTS};
  const int n = N;
  // mu0 is the integral of the weight function. The squared first components sum to 1, so the
  // finished weights sum to mu0.
  double mu0 = 2.0;
  switch (KIND) {
    case 2:
      mu0 = std::numbers::pi;
      for (int i = 1; i <= n; ++i) a[i] = 0.0;
      for (int i = 1; i <= n - 1; ++i) b[i] = 0.5;
      // The first coupling is sqrt(1/2), not 1/2. For n = 2 this gives nodes -0.7071 and 0.7071
      // with weights pi/2 each.
      if (n > 1) b[1] = 0.7071067811865476;
      break;
    case 3:
      mu0 = std::numbers::pi / 2.0;
      for (int i = 1; i <= n; ++i) a[i] = 0.0;
      for (int i = 1; i <= n - 1; ++i) b[i] = 0.5;
      break;
    case 4:
      mu0 = 1.7724538509055159;
      for (int i = 1; i <= n; ++i) a[i] = 0.0;
      for (int i = 1; i <= n - 1; ++i) b[i] = std::sqrt(i / 2.0);
      break;
    case 5: {
      const double s = ALPHA + BETA;
      // ALPHA and BETA must be above -1, which keeps the arguments of DGAMMA positive here.
      mu0 = std::pow(2.0, s + 1.0) * DGAMMA(ALPHA + 1.0) * DGAMMA(BETA + 1.0) / DGAMMA(s + 2.0);
      // The first row has its own reduced formulas: at i = 1 the general ones would become 0/0
      // when ALPHA + BETA is 0 (diagonal) or -1 (coupling).
      a[1] = (BETA - ALPHA) / (s + 2.0);
      if (n > 1) b[1] = std::sqrt(4.0 * (1.0 + ALPHA) * (1.0 + BETA) / ((s + 3.0) * (s + 2.0) * (s + 2.0)));
      const double a2b2 = BETA * BETA - ALPHA * ALPHA;
      for (int i = 2; i <= n; ++i) {
        const double ab = s + 2.0 * i;
        a[i] = a2b2 / ((ab - 2.0) * ab);
        if (i <= n - 1) {
          b[i] = std::sqrt(4.0 * i * (i + ALPHA) * (i + BETA) * (i + s) / ((ab * ab - 1.0) * ab * ab));
        }
      }
      break;
    }
    case 6:
      mu0 = DGAMMA(ALPHA + 1.0);
      for (int i = 1; i <= n; ++i) a[i] = 2.0 * i - 1.0 + ALPHA;
      for (int i = 1; i <= n - 1; ++i) b[i] = std::sqrt(i * (i + ALPHA));
      break;
    default:  // Legendre
      mu0 = 2.0;
      for (int i = 1; i <= n; ++i) a[i] = 0.0;
      // For n = 2, b[1] = 1/sqrt(3), so the nodes are -0.57735 and 0.57735 with weights 1.
      for (int i = 1; i <= n - 1; ++i) b[i] = i / std::sqrt(4.0 * i * i - 1.0);
      break;
  }

  // Fixed nodes change the last row of the matrix (a rule of one node has
  // no free part to adjust).
  if (NFIX != 0 && n >= 2) {
    if (NFIX == 2) {
      // Both fixed nodes must be eigenvalues, which gives two linear equations for a[n] and b[n -
      // 1] squared. Legendre with n = 3 and nodes -1 and 1: g1 = 1.5, g2 = -1.5, t = 2/3 and a[3]
      // = 0, so the nodes are -1, 0, 1.
      const double g1 = last_component(XFIX[0], n, a, b);
      const double g2 = last_component(XFIX[1], n, a, b);
      const double t = (XFIX[0] - XFIX[1]) / (g2 - g1);
      b[n - 1] = std::sqrt(t);
      a[n] = XFIX[0] + g1 * t;
    } else {
      // Only the last diagonal element changes. Legendre with n = 2 and node -1: a[2] = -1 + 1 *
      // 1/3 = -2/3, and the eigenvalues are -1 and 1/3.
      a[n] = XFIX[0] + last_component(XFIX[0], n, a, b) * b[n - 1] * b[n - 1];
    }
  }

  // Starting from the first unit vector makes the rotations leave the first eigenvector components
  // in w.
  w[1] = 1.0;
  for (int i = 2; i <= n; ++i) w[i] = 0.0;
  tridiagonal_ql(n, a, b, w);  // a failure leaves the rule as far as it got
  for (int i = 1; i <= n; ++i) w[i] = mu0 * w[i] * w[i];
}

double DCSEVL(double X, const double* COEF, int NTERM) {
  if (NTERM < 1) report("DCSEVL  NUMBER OF TERMS LE 0", 2, 2);
  if (NTERM > 1000) report("DCSEVL  NUMBER OF TERMS GT 1000", 3, 2);
  if (NTERM < 1 || NTERM > 1000) return 0.0;
  if (X < -1.1 || X > 1.1) report("DCSEVL  X OUTSIDE (-1,+1)", 1, 1);
  // Backward recurrence from the highest term, so no Chebyshev polynomial is formed. With two
  // terms the result is COEF[0]/2 + X * COEF[1].
  double b0 = 0.0, b1 = 0.0, b2 = 0.0;
  const double twox = 2.0 * X;
  for (int i = NTERM; i >= 1; --i) {
    b2 = b1;
    b1 = b0;
    b0 = twox * b1 - b2 + COEF[i - 1];
  }
  return 0.5 * (b0 - b2);
}

int INITDS(const double* COEF, int NCOEF, float ETA) {
  if (NCOEF < 1) {
    report("INITDS  NUMBER OF COEFFICIENTS LT 1", 2, 2);
    return 0;
  }
  // Adds magnitudes from the tail until they pass ETA, so the dropped terms together stay within
  // it. Coefficients 1, 0.1, 0.001 with ETA 0.01 give 2 terms.
  float err = 0.0f;
  int i = NCOEF;
  bool exceeded = false;
  for (; i >= 1; --i) {
    err += std::fabs(static_cast<float>(COEF[i - 1]));
    if (err > ETA) {
      exceeded = true;
      break;
    }
  }
  if (!exceeded) i = 1;
  // Reached when the last coefficient alone exceeds ETA or when the whole table stays within it;
  // option 2 makes both fatal.
  if (!exceeded || i == NCOEF) report("INITDS  ETA MAY BE TOO SMALL", 1, 2);
  return i;
}

void D9GAML(double& XMIN, double& XMAX) {
  const double alnsml = std::log(DMCONS(1));
  double x = -alnsml;
  bool found = false;
  for (int i = 0; i < 10 && !found; ++i) {
    const double xold = x;
    const double xln = std::log(x);
    // Newton step on the logarithm of Gamma, which stays moderate where Gamma itself would leave
    // the range.
    x -= x * ((x + 0.5) * xln - x - 0.2258 + alnsml) / (x * xln + 0.5);
    found = std::fabs(x - xold) < 0.005;
  }
  if (!found) {
    report("D9GAML  UNABLE TO FIND XMIN", 1, 2);
    return;
  }
  XMIN = 0.01 - x;

  const double alnbig = std::log(DMCONS(2));
  x = alnbig;
  found = false;
  for (int i = 0; i < 20 && !found; ++i) {
    const double xold = x;
    const double xln = std::log(x);
    x -= x * ((x - 0.5) * xln - x + 0.9189 - alnbig) / (x * xln - 0.5);
    found = std::fabs(x - xold) < 0.005;
  }
  if (!found) {
    report("D9GAML  UNABLE TO FIND XMAX", 2, 2);
    return;
  }
  XMAX = x - 0.01;
  // DGAMMA computes large negative arguments from Gamma(|X|), so XMIN must also keep |X| below
  // XMAX.
  XMIN = std::max(XMIN, 1.0 - XMAX);
}

double D9LGMC(double X) {
  GammaSeriesState& st = gGammaSeriesState;
  if (!st.correctionReady) {
    st.correctionTerms = INITDS(kCorrectionSeries, 15, static_cast<float>(DMCONS(3)));
    // From here on, about 9.5e7, the first term 1/(12 X) is accurate to working precision and the
    // series is skipped.
    st.correctionXbig = 1.0 / std::sqrt(DMCONS(3));
    // The two bounds keep 12 X from overflowing and 1/(12 X) from falling below the smallest
    // normal number.
    st.correctionXmax =
        std::exp(std::min(std::log(DMCONS(2) / 12.0), -std::log(12.0 * DMCONS(1))));
    st.correctionReady = true;
  }
  if (X < 10.0) {
    report("D9LGMC  X MUST BE GE 10", 1, 2);
    return 0.0;
  }
  if (X >= st.correctionXmax) {
    report("D9LGMC  X SO BIG D9LGMC UNDERFLOWS", 2, 1);
    return 0.0;
  }
  if (X >= st.correctionXbig) return 1.0 / (12.0 * X);
  // Maps X from 10 upward onto the series range: X = 10 gives 1, X = 20 gives -0.5, and large X
  // tends to -1.
  const double t = 10.0 / X;
  return DCSEVL(2.0 * t * t - 1.0, kCorrectionSeries, st.correctionTerms) / X;
}

double DGAMMA(double X) {
  constexpr double kPi = std::numbers::pi;
  constexpr double kLnSqrt2Pi = 0.9189385332046728;
  GammaSeriesState& st = gGammaSeriesState;
  if (!st.gammaReady) {
    st.gammaTerms = INITDS(kGammaSeries, 42, 0.1f * static_cast<float>(DMCONS(3)));
    D9GAML(st.xmin, st.xmax);
    st.relTolerance = std::sqrt(DMCONS(4));
    st.gammaReady = true;
  }
  const double y = std::fabs(X);
  if (y <= 10.0) {
    // Gamma(1 + y) for y in [0, 1), then the recurrence up or down.
    int n = int_sat(X);
    // Makes frac the distance above the next lower integer: X = -1.5 gives n = -2 and frac = 0.5.
    if (X < 0.0) --n;
    const double frac = X - n;
    double g = 0.9375 + DCSEVL(2.0 * frac - 1.0, kGammaSeries, st.gammaTerms);
    if (n == 1) return g;
    if (n > 1) {
      // X = 3.5 has n = 3 and frac = 0.5, so Gamma(1.5) is multiplied by 1.5 and 2.5.
      for (int i = 1; i <= n - 1; ++i) g *= frac + i;
      return g;
    }
    if (X == 0.0) {
      report("DGAMMA  X IS 0", 4, 2);
      return 0.0;
    }
    if (X < 0.0 && X == std::floor(X)) {
      report("DGAMMA  X IS A NEGATIVE INTEGER", 4, 2);
      return 0.0;
    }
    if (X < -0.5 && std::fabs((X - std::round(X)) / X) < st.relTolerance) {
      report("DGAMMA  ANSWER LT HALF PRECISION BECAUSE X TOO NEAR NEGATIVE INTEGER", 1, 1);
    }
    // X = -1.5 divides Gamma(1.5) by -1.5, -0.5 and 0.5, giving about 2.3633. The tests above must
    // come first, as zero or a negative integer would make one divisor zero.
    for (int i = 0; i < 1 - n; ++i) g /= X + i;
    return g;
  }

  if (X > st.xmax) {
    report("DGAMMA  X SO BIG GAMMA OVERFLOWS", 3, 2);
    return 0.0;
  }
  if (X < st.xmin) {
    report("DGAMMA  X SO SMALL GAMMA UNDERFLOWS", 2, 1);
    return 0.0;
  }
  // Stirling's formula plus its correction; y is above 10 here, as D9LGMC requires.
  const double g = std::exp((y - 0.5) * std::log(y) - y + kLnSqrt2Pi + D9LGMC(y));
  if (X > 0.0) return g;
  if (std::fabs((X - std::round(X)) / X) < st.relTolerance) {
    report("DGAMMA  ANSWER LT HALF PRECISION, X TOO NEAR NEGATIVE INTEGER", 1, 1);
  }
  const double s = std::sin(kPi * y);
  if (s == 0.0) {
    report("DGAMMA  X IS A NEGATIVE INTEGER", 4, 2);
    return 0.0;
  }
  // Reflection formula: Gamma(-y) follows from g = Gamma(y) and sin(pi y).
  return -kPi / (y * s * g);
}
