// Bracketing root finder.
#include "numerics/root_finder.h"

#include <cmath>

#include "numerics/machine_constants.h"

double RTBRNT(double AX, double BX, const std::function<double(double&)>& F, double TOL) {
  const double eps = DMCONS(4);
  double a = AX;
  double b = BX;
  double fa = F(a);
  double fb = F(b);
  // Without a sign change there is nothing to bracket; the method would not
  // be sure to end, so the better end is answered.
  if ((fa > 0.0 && fb > 0.0) || (fa < 0.0 && fb < 0.0)) {
    return std::fabs(fa) < std::fabs(fb) ? a : b;
  }
  double c = 0.0, fc = 0.0, d = 0.0, e = 0.0;
  bool newBracket = true;
  for (;;) {
    if (newBracket) {
      c = a;
      fc = fa;
      d = b - a;
      e = d;
    }
    // b becomes the point of smallest magnitude.
    if (std::fabs(fc) < std::fabs(fb)) {
      a = b;
      b = c;
      c = a;
      fa = fb;
      fb = fc;
      fc = fa;
    }
    const double tol1 = 2.0 * eps * std::fabs(b) + 0.5 * TOL;
    const double m = 0.5 * (c - b);
    if (std::fabs(m) <= tol1 || fb == 0.0) return b;

    if (std::fabs(e) >= tol1 && std::fabs(fa) > std::fabs(fb)) {
      const double s = fb / fa;
      double p, q;
      if (a == c) {
        p = 2.0 * m * s;  // secant
        q = 1.0 - s;
      } else {
        const double qq = fa / fc;  // inverse quadratic interpolation
        const double r = fb / fc;
        p = s * (2.0 * m * qq * (qq - r) - (b - a) * (r - 1.0));
        q = (qq - 1.0) * (r - 1.0) * (s - 1.0);
      }
      if (p > 0.0) q = -q;
      p = std::fabs(p);
      if (2.0 * p < 3.0 * m * q - std::fabs(tol1 * q) && p < std::fabs(0.5 * e * q)) {
        e = d;
        d = p / q;
      } else {
        d = m;
        e = m;
      }
    } else {
      d = m;
      e = m;
    }
    a = b;
    fa = fb;
    if (std::fabs(d) > tol1) {
      b += d;
    } else {
      b += m > 0.0 ? tol1 : -tol1;
    }
    fb = F(b);
    newBracket = fb * (fc / std::fabs(fc)) > 0.0;
  }
}
