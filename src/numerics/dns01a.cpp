// Hybrid solver for systems of nonlinear equations.
#include "numerics/dns01a.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "numerics/dlu.h"
#include "platform/record_io.h"

namespace {

constexpr int kPrintUnit = 6;
// The fixed work vectors of the linear algebra bound N.
constexpr int kMaxN = 20;

// What the last residual evaluation was for.
enum class Eval { Start, Difference, Trial, NewtonShort, Special };

double sum_squares(int n, const double* v) {
  double s = 0.0;
  for (int i = 0; i < n; ++i) s += v[i] * v[i];
  return s;
}

// The header, one line per unknown and the sum of squares.
void print_table(int n, const double* x, const double* f, double s) {
  rio::writef(kPrintUnit, "(//4X,'I',7X,'X(I)',12X,'F(I)'//)");
  for (int i = 1; i <= n; ++i) rio::writef(kPrintUnit, "(I5,2E17.8)", i, x[i - 1], f[i - 1]);
  rio::writef(kPrintUnit, "(/5X,'THE SUM OF SQUARES IS',E17.8)", s);
}

}  // namespace

void DNS01A(int N, double* X, double* F, int LDJ, double* JINV, double STEP, double SMAX,
            double FTOL, int MAXCAL, int& IPR, double* WORK, const DNS01A_Residuals& CALFUN,
            bool REPORT) {
  if (N > kMaxN) {
    if (REPORT) rio::writef(kPrintUnit, "(' (DNS01A) N=',I10,' IS TOO LARGE')", N);
    // The work vectors hold 20 unknowns only: give up before touching anything.
    IPR = -5;
    return;
  }
  if (N <= 0) {
    // No equation to solve: a failure, not a success after one empty call.
    if (REPORT) rio::writef(kPrintUnit, "(' (DNS01A) N=',I10,' IS TOO SMALL')", N);
    IPR = -5;
    return;
  }

  // Work array: J by rows, the best point, its residuals, the predicted
  // residuals of the last trial step, a work vector, the direction counters
  // and the direction set (direction k in column k).
  const int nn = N;
  double* const jrows = WORK;
  double* const xbest = WORK + nn * nn;
  double* const fbest = xbest + nn;
  double* const fpred = fbest + nn;
  double* const wvec = fpred + nn;
  double* const count = wvec + nn;
  double* const dirs = count + nn;
  auto J = [&](int i, int j) -> double& { return jrows[(i - 1) * nn + (j - 1)]; };
  auto H = [&](int i, int j) -> double& { return JINV[(i - 1) + static_cast<long>(j - 1) * LDJ]; };
  auto omega = [&](int i, int k) -> double& { return dirs[(i - 1) + (k - 1) * nn]; };

  const double dss = STEP * STEP;     // squared difference step, smallest squared bound
  const double dm = SMAX * SMAX;      // squared largest step
  const double dmm = 4.0 * dm;
  const double tinc = 2.0 * N - 0.5;  // counter threshold of the direction test
  const double ftol2 = FTOL * FTOL;

  double dd = 0.0;      // squared step bound
  double fmin = 0.0;    // sum of squares at the best point
  double growth = 1.0;  // limit on the growth factor of the bound
  double pred = 0.0;    // sum of squares predicted at the trial point
  int ncall = 0;
  int countdown = N + 4;
  int kdiff = 0;        // column of the current difference step
  Eval mode = Eval::Start;

  int pivot[kMaxN];
  double zv[kMaxN], vv[kMaxN], determ[2];
  double d[kMaxN], dn[kMaxN], g[kMaxN], t1[kMaxN], t2[kMaxN];

  auto evaluate = [&]() {
    ++ncall;
    CALFUN(N, X, F);
  };
  auto record_best = [&](double s) {
    std::copy(X, X + nn, xbest);
    std::copy(F, F + nn, fbest);
    fmin = s;
  };
  // Sets up the first difference step of a new Jacobian from the best point.
  auto start_jacobian = [&]() {
    std::copy(xbest, xbest + nn, X);
    kdiff = 1;
    X[0] += STEP;
    mode = Eval::Difference;
  };
  // Steps STEP along the direction explored longest ago, which then becomes
  // the last one of the set; the others move up with their counters grown.
  auto special_step = [&]() {
    for (int i = 1; i <= N; ++i) {
      t1[i - 1] = omega(i, 1);
      X[i - 1] = xbest[i - 1] + STEP * omega(i, 1);
    }
    for (int k = 1; k < N; ++k) {
      for (int i = 1; i <= N; ++i) omega(i, k) = omega(i, k + 1);
      count[k - 1] = count[k] + 1.0;
    }
    for (int i = 1; i <= N; ++i) omega(i, N) = t1[i - 1];
    count[N - 1] = 1.0;
    mode = Eval::Special;
  };
  // Rank-one corrections of J and of H = JINV along s = X - Xbest with
  // residual change y = F - Fbest; the damping keeps H regular.
  auto correct = [&]() {
    double ss = 0.0;
    for (int i = 0; i < N; ++i) {
      t1[i] = X[i] - xbest[i];  // s
      t2[i] = F[i] - fbest[i];  // y
      ss += t1[i] * t1[i];
    }
    if (ss == 0.0) return;
    double sp = 0.0;
    for (int i = 1; i <= N; ++i) {
      double hy = 0.0;
      for (int j = 1; j <= N; ++j) hy += H(i, j) * t2[j - 1];
      wvec[i - 1] = hy;
      sp += t1[i - 1] * hy;
    }
    const double theta = std::fabs(sp) < 0.1 * ss ? 0.8 : 1.0;
    for (int i = 1; i <= N; ++i) {
      double js = 0.0;
      for (int j = 1; j <= N; ++j) js += J(i, j) * t1[j - 1];
      const double r = (t2[i - 1] - js) * theta / ss;
      for (int j = 1; j <= N; ++j) J(i, j) += r * t1[j - 1];
    }
    for (int j = 1; j <= N; ++j) {  // d := trans(s) * H
      double v = 0.0;
      for (int i = 1; i <= N; ++i) v += t1[i - 1] * H(i, j);
      d[j - 1] = v;
    }
    const double c = theta / (theta * sp + (1.0 - theta) * ss);
    for (int j = 1; j <= N; ++j)
      for (int i = 1; i <= N; ++i) H(i, j) += c * (t1[i - 1] - wvec[i - 1]) * d[j - 1];
  };
  // After a trial step s: drop the first direction at which the accumulated
  // squared components of s exceed a quarter of its squared length, and
  // append the normalised part of s orthogonal to the kept directions.
  auto renew_directions = [&](const double* s) {
    const double s2 = sum_squares(N, s);
    double acc = 0.0;
    int kdrop = 0;
    for (int k = 1; k <= N && kdrop == 0; ++k) {
      double p = 0.0;
      for (int i = 1; i <= N; ++i) p += s[i - 1] * omega(i, k);
      acc += p * p;
      if (acc > 0.25 * s2) kdrop = k;
    }
    if (kdrop == 0) return;
    double u[kMaxN];
    std::copy(s, s + N, u);
    for (int pass = 0; pass < 2; ++pass) {  // twice, for orthogonality
      for (int k = 1; k <= N; ++k) {
        if (k == kdrop) continue;
        double p = 0.0;
        for (int i = 1; i <= N; ++i) p += u[i - 1] * omega(i, k);
        for (int i = 1; i <= N; ++i) u[i - 1] -= p * omega(i, k);
      }
    }
    const double un = std::sqrt(sum_squares(N, u));
    if (!(un > 0.0)) return;
    for (int k = 1; k < kdrop; ++k) count[k - 1] += 1.0;
    for (int k = kdrop; k < N; ++k) {
      for (int i = 1; i <= N; ++i) omega(i, k) = omega(i, k + 1);
      count[k - 1] = count[k] + 1.0;
    }
    for (int i = 1; i <= N; ++i) omega(i, N) = u[i - 1] / un;
    count[N - 1] = 1.0;
  };
  // Chooses the next point from the best one and sets X for its evaluation;
  // returns 0, or -1 when a stationary point is predicted with a fresh
  // Jacobian.
  auto compute_step = [&]() -> int {
    double gg = 0.0, dn2 = 0.0;
    for (int i = 1; i <= N; ++i) {
      double a = 0.0, b = 0.0;
      for (int j = 1; j <= N; ++j) {
        a -= H(i, j) * fbest[j - 1];
        b += J(j, i) * fbest[j - 1];
      }
      dn[i - 1] = a;
      g[i - 1] = b;
      dn2 += a * a;
      gg += b * b;
    }
    if (fmin * fmin > dmm * gg) {
      if (mode == Eval::Difference) return -1;
      start_jacobian();
      countdown = 0;
      return 0;
    }
    if (dn2 <= dss) {  // a Newton step shorter than STEP is tried by itself
      for (int i = 0; i < N; ++i) X[i] = xbest[i] + dn[i];
      dd = dss;
      mode = Eval::NewtonShort;
      return 0;
    }
    if (dn2 <= dd) {
      std::copy(dn, dn + N, d);
      dd = std::max(dn2, dss);
    } else {
      double jg2 = 0.0;
      for (int i = 1; i <= N; ++i) {
        double a = 0.0;
        for (int j = 1; j <= N; ++j) a += J(i, j) * g[j - 1];
        jg2 += a * a;
      }
      const double alpha = jg2 > 0.0 ? gg / jg2 : std::numeric_limits<double>::infinity();
      const double ds2 = alpha * alpha * gg;
      if (dd == 0.0) dd = std::max(dss, std::min(dm, ds2));
      if (ds2 >= dd) {
        const double scale = std::sqrt(dd / gg);
        for (int i = 0; i < N; ++i) d[i] = -scale * g[i];
      } else if (dn2 <= dd) {
        std::copy(dn, dn + N, d);
      } else {
        // Dogleg: ds + theta * (dn - ds) with length sqrt(dd).
        double b = 0.0, pp = 0.0;
        for (int i = 0; i < N; ++i) {
          const double ds = -alpha * g[i];
          const double p = dn[i] - ds;
          b += ds * p;
          pp += p * p;
        }
        const double r = dd - ds2;
        const double root = std::sqrt(b * b + pp * r);
        double theta = b >= 0.0 ? r / (b + root) : (root - b) / pp;
        theta = std::clamp(theta, 0.0, 1.0);
        for (int i = 0; i < N; ++i) {
          const double ds = -alpha * g[i];
          d[i] = ds + theta * (dn[i] - ds);
        }
      }
    }
    // A direction left unexplored for long is explored now when the step
    // has only a small component along it.
    if (count[0] > tinc) {
      double p = 0.0;
      for (int i = 1; i <= N; ++i) p += d[i - 1] * omega(i, 1);
      if (p * p < 0.25 * sum_squares(N, d)) {
        special_step();
        return 0;
      }
    }
    pred = 0.0;
    for (int i = 1; i <= N; ++i) {
      X[i - 1] = xbest[i - 1] + d[i - 1];
      double a = fbest[i - 1];
      for (int j = 1; j <= N; ++j) a += J(i, j) * d[j - 1];
      fpred[i - 1] = a;
      pred += a * a;
    }
    mode = Eval::Trial;
    return 0;
  };

  if (IPR > 0) rio::writef(kPrintUnit, "('1')");
  evaluate();

  int status = 0;
  double s = 0.0;
  for (;;) {
    s = sum_squares(N, F);
    if (s <= ftol2) {
      if (IPR > 0) {
        rio::writef(kPrintUnit,
                    "(///5X,'THE FINAL SOLUTION CALCULATED BY DNS01A REQUIRED',I5,"
                    "' CALLS OF CALFUN, AND IS')",
                    ncall);
        print_table(N, X, F, s);
      }
      return;
    }
    if (mode == Eval::Trial || mode == Eval::NewtonShort) {
      if (s < fmin) {
        countdown = N + 4;
      } else if (dd <= dss) {
        --countdown;
        if (countdown < 0) {
          status = -4;
          break;
        }
        if (countdown == 0) {
          status = -3;
          break;
        }
      }
    }
    if (ncall >= MAXCAL) {
      status = -2;
      break;
    }
    if (IPR > 0) {
      rio::writef(kPrintUnit, "(///5X,'AT THE',I5,' TH CALL OF CALFUN WE HAVE')", ncall);
      print_table(N, X, F, s);
    }

    switch (mode) {
      case Eval::Start:
        record_best(s);
        start_jacobian();
        evaluate();
        continue;
      case Eval::Difference:
        for (int i = 1; i <= N; ++i) J(i, kdiff) = (F[i - 1] - fbest[i - 1]) / STEP;
        X[kdiff - 1] = xbest[kdiff - 1];
        if (kdiff < N) {
          ++kdiff;
          X[kdiff - 1] += STEP;
          evaluate();
          continue;
        }
        {
          for (int k = 1; k <= N; ++k) {
            for (int i = 1; i <= N; ++i) omega(i, k) = i == k ? 1.0 : 0.0;
            count[k - 1] = N + 1 - k;
          }
          for (int j = 1; j <= N; ++j)
            for (int i = 1; i <= N; ++i) H(i, j) = J(i, j);
          double rcn = 0.0;
          DLUCON(JINV, LDJ, N, pivot, rcn, zv);
          if (1.0 + rcn == 1.0) {
            status = -1;
            break;
          }
          DLUINV(JINV, LDJ, N, pivot, determ, vv, 1);
        }
        break;
      case Eval::Trial: {
        const double dec = 0.9 * fmin + 0.1 * pred - s;
        if (dec < 0.0) {
          dd = std::max(dss, 0.25 * dd);
          growth = 1.0;
        } else {
          double a = 0.0, b = 0.0;
          for (int i = 0; i < N; ++i) {
            const double e = F[i] - fpred[i];
            a += std::fabs(F[i] * e);
            b += e * e;
          }
          const double denom = a + std::sqrt(a * a + b * dec);
          double c;
          if (denom > 0.0)
            c = 1.0 + dec / denom;
          else  // the linear model was exact: no limit from this step
            c = dec > 0.0 ? std::numeric_limits<double>::infinity() : 1.0;
          const double fac = std::min({4.0, growth, c});
          growth = c / fac;
          dd = std::min(dm, dd * fac);
        }
        double step[kMaxN];
        for (int i = 0; i < N; ++i) step[i] = X[i] - xbest[i];
        correct();
        renew_directions(step);
        if (s < fmin) record_best(s);
        break;
      }
      case Eval::NewtonShort:
        if (s < fmin) record_best(s);
        special_step();
        evaluate();
        continue;
      case Eval::Special:
        correct();
        break;
    }
    if (status != 0) break;
    status = compute_step();
    if (status != 0) break;
    evaluate();
  }

  // Failure: the message whatever IPR is (unless the caller reports it
  // itself), and the best point back in X, F.
  switch (REPORT ? status : 0) {
    case 0: break;
    case -1:
      rio::writef(kPrintUnit,
                  "(///5X,'ERROR RETURN FROM DNS01A BECAUSE A NEARBY STATIONARY POINT OF F(X) "
                  "IS PREDICTED')");
      break;
    case -2:
      rio::writef(kPrintUnit, "(///5X,'ERROR RETURN FROM DNS01A BECAUSE THERE HAVE BEEN',I5,"
                  "' CALLS OF CALFUN')", ncall);
      break;
    case -3:
      rio::writef(kPrintUnit, "(///5X,'ERROR RETURN FROM DNS01A BECAUSE',I5,"
                  "' CALLS OF CALFUN FAILED TO IMPROVE THE RESIDUALS')", N + 4);
      break;
    default:
      rio::writef(kPrintUnit,
                  "(///5X,'ERROR RETURN FROM DNS01A BECAUSE F(X) FAILED TO DECREASE USING A NEW "
                  "JACOBIAN')");
      break;
  }
  IPR = status;
  // Before the start point is recorded (MAXCAL = 1) it is the best point known.
  const bool keep_last = mode == Eval::Start || (status == -2 && s < fmin);
  if (!keep_last) {
    std::copy(xbest, xbest + nn, X);
    std::copy(fbest, fbest + nn, F);
  }
}
