// Fifth-order Stokes wave set-up.
#include "waves/stokes5.h"

#include <cmath>
#include <initializer_list>
#include <string_view>

#include "frame/page.h"
#include "input/run_blocks.h"
#include "numerics/dns01a.h"
#include "platform/record_io.h"
#include "waves/wave_services.h"

constinit StokesBlock gStokesBlock;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Hyperbolic functions of k d, formed from exp(-k d) so that no power of
// cosh or sinh overflows in deep water.
struct Hyper {
  double sech;   // 1 / cosh
  double tanh_;  // tanh
  double s;      // sech^2
};

Hyper hyper(double kd) {
  const double e = std::exp(-std::fabs(kd));
  const double e2 = e * e;
  Hyper h;
  h.sech = 2 * e / (1 + e2);
  h.tanh_ = std::copysign((1 - e2) / (1 + e2), kd);
  h.s = h.sech * h.sech;
  return h;
}

// C^a P(C^2) / (S^b (6 C^2 - 1)^n6 (8 C^4 - 11 C^2 + 3)^n8), with the
// coefficients of P from the highest power of C^2 down. Every power of C is
// taken out: P(C^2) = C^(2p) P~(sech^2), S = C tanh, and the remaining power
// C^(a + 2p - b - 2 n6 - 4 n8) is never positive for these coefficients.
double ratio(const Hyper& h, int a, std::initializer_list<double> p, int b, int n6 = 0,
             int n8 = 0) {
  const int deg = static_cast<int>(p.size()) - 1;
  double num = 0.0;
  double sp = 1.0;
  for (double c : p) {  // P~(s) = c0 + c1 s + c2 s^2 + ...
    num += c * sp;
    sp *= h.s;
  }
  double den = std::pow(h.tanh_, b);
  for (int i = 0; i < n6; ++i) den *= 6 - h.s;
  for (int i = 0; i < n8; ++i) den *= 8 - 11 * h.s + 3 * h.s * h.s;
  const int e = a + 2 * deg - b - 2 * n6 - 4 * n8;
  return std::pow(h.sech, -e) * num / den;
}

void error_block(int ierr) {
  ListingWrite(4, "(/,A,/,/,A,I4)", " *** ERROR RETURN FROM STOK83. ", "     ERROR FLAG =", ierr);
  switch (ierr) {
    case -1: ListingWrite(2, "(/,A)", "     WAVE NUMBER ZERO AFTER SOLVING EQUATION SYSTEM"); break;
    case -2:
    case -3: ListingWrite(2, "(/,A)", "     WAVE PROFILE HAS EXTRA BUMP(S) IN THE THROUGH "); break;
    case -4: ListingWrite(2, "(/,A)", "     NO SOLUTION FOUND FOR EQUATION SYSTEM "); break;
    default: break;
  }
  ListingWrite(2, "(/,A,A)", "     NO FIFTH ORDER STOKES WAVE WITH THESE", " PROPERTIES EXISTS ");
}

}  // namespace

StokesCoefficients stokes_coefficients(double kd) {
  const Hyper h = hyper(kd);
  StokesCoefficients c;
  c.A11 = ratio(h, 0, {1}, 1);
  c.A13 = -ratio(h, 2, {5, 1}, 5) / 8;
  c.A15 = -ratio(h, 0, {1184, -1440, -1992, 2641, -249, 18}, 11) / 1536;
  c.A22 = 3 * ratio(h, 0, {1}, 4) / 8;
  c.A24 = ratio(h, 0, {192, -424, -312, 480, -17}, 10) / 768;
  c.A33 = ratio(h, 0, {-4, 13}, 7) / 64;
  c.A35 = ratio(h, 0, {512, 4224, -6800, -12808, 16704, -3154, 107}, 13, 1) / 4096;
  c.A44 = ratio(h, 0, {80, -816, 1338, -197}, 10, 1) / 1536;
  c.A55 = -ratio(h, 0, {2880, -72480, 324000, -432000, 163470, -16245}, 11, 1, 1) / 61440;
  c.B22 = ratio(h, 1, {2, 1}, 3) / 4;
  c.B24 = ratio(h, 1, {272, -504, -192, 322, 21}, 9) / 384;
  c.B33 = 3 * ratio(h, 0, {8, 0, 0, 1}, 6) / 64;
  c.B35 = ratio(h, 0, {88128, -208224, 70848, 54000, -21816, 6264, -54, -81}, 12, 1) / 12288;
  c.B44 = ratio(h, 1, {768, -448, -48, 48, 106, -21}, 9, 1) / 384;
  c.B55 = ratio(h, 0, {192000, -262720, 83680, 20160, -7280, 7160, -1800, -1050, 225}, 10, 1,
                1) / 12288;
  c.C1 = ratio(h, 0, {8, -8, 9}, 4) / 8;
  c.C2 = ratio(h, 0, {3840, -4096, -2592, -1008, 5944, -1830, 147}, 10, 1) / 512;
  return c;
}

void STOKRS(int /*N*/, const double* X, double* F) {
  const StokesBlock& b = gStokesBlock;
  const double kd = X[0], lam = X[1];
  const StokesCoefficients c = stokes_coefficients(kd);
  const double l2 = lam * lam, l3 = l2 * lam, l4 = l2 * l2, l5 = l4 * lam;
  const double d = b.d, g = b.g, T = b.T;
  F[0] = (lam + c.B33 * l3 + (c.B35 + c.B55) * l5) / kd - static_cast<double>(b.H) / (2 * d);
  F[1] = kd * std::tanh(kd) * (1 + c.C1 * l2 + c.C2 * l4) - 4 * kPi * kPi * d / (g * T * T);
}

void STOK83(int IWAVE, int& IERR) {
  const int lev = gPrintControlBlock.traceLevel;
  if (lev >= 4) ListingWrite(1, "(A)", " ENTERING SUBROUTINE STOK83");
  if (lev >= 5) ListingWrite(1, "(A,I5)", "    WITH INPUT PARAMETER: IWAVE = ", IWAVE);
  const int ierrIn = IERR;
  WaveTable& w = gWaveTable;
  StokesBlock& b = gStokesBlock;
  b.H = w.WAVE(IWAVE, 2);
  b.T = w.WAVE(IWAVE, 3);
  b.d = DEPTH;
  b.g = gEnvironmentConstants.gravity;
  const double d = b.d, g = b.g, T = b.T;

  // The equations at depth dd from the deep-water start values of k d and
  // lambda: (k d, lambda) into X, false when no solution was found (with
  // the solver's message only when report is set).
  double X[2] = {0, 0};
  auto solve = [&](double dd, bool report) {
    b.d = static_cast<float>(dd);
    X[0] = 4 * kPi * kPi * dd / (g * T * T);
    X[1] = 2 * kPi * kPi * b.H / (g * T * T);
    double F[2] = {0, 0}, JINV[4] = {0, 0, 0, 0}, WORK[18] = {};
    int ipr = 0;
    DNS01A(2, X, F, 2, JINV, 1.0e-5, 1000.0, 1.0e-5, 1000, ipr, WORK, STOKRS, report);
    // The accepted residual 1e-5 of the height equation is absolute, while
    // the equation's own scale is H / (2 d): for a low wave in deep water
    // that leaves the height percents off. Where the height is not met to
    // 1e-5 of H, the solve goes on from there on the same equations scaled
    // to their size (the height residual divided by H / (2 d), lambda by
    // its first value, so that the difference step is relative too);
    // results already within it are kept as they are.
    const double scale = static_cast<double>(b.H) / (2 * dd);
    if (ipr >= 0 && scale > 0.0 && X[1] != 0.0 && std::fabs(F[0]) > 1.0e-5 * scale) {
      const double lam0 = X[1];
      const DNS01A_Residuals scaled = [&](int n, const double* Xs, double* Fs) {
        const double x[2] = {Xs[0], Xs[1] * lam0};
        STOKRS(n, x, Fs);
        Fs[0] /= scale;
      };
      double Xs[2] = {X[0], 1.0};
      DNS01A(2, Xs, F, 2, JINV, 1.0e-5, 1000.0, 1.0e-5, 1000, ipr, WORK, scaled, report);
      X[0] = Xs[0];
      X[1] = Xs[1] * lam0;
    }
    return ipr >= 0;
  };
  // Once the water is deeper than twice the deep-water length L0 = g T^2 /
  // (2 pi), k d exceeds 4 pi L0 / L >= 10 (L stays below 1.2 L0 up to
  // breaking) and tanh(k d) is 1 in single precision: the wave no longer
  // depends on the depth. Where the equations at such a depth find no
  // solution (k d of some hundreds leaves them badly scaled for the
  // solver), they are solved at that effective depth 2 L0 instead, and the
  // wave is formed at its own depth from the k and lambda found there.
  const double dEff = static_cast<float>(2 * g * T * T / (2 * kPi));
  const bool deep = dEff > 0.0 && d > dEff && std::isfinite(d);
  bool solved = solve(d, !deep);
  double kdAtDepth = X[0];
  if (!solved && deep) {
    solved = solve(dEff, true);
    kdAtDepth = X[0] * (d / dEff);
  }
  b.d = static_cast<float>(d);
  int ierr = 0;
  const float kd = static_cast<float>(kdAtDepth);
  const float lam = static_cast<float>(X[1]);
  float k = 0.0f;
  float Fh[5] = {};
  StokesCoefficients c{};
  if (!solved) {
    ierr = -4;
  } else if (std::fabs(kd) < 1.0e-6f) {
    ierr = -1;
  } else {
    k = kd / b.d;
    c = stokes_coefficients(kd);
    const float l2 = lam * lam, l3 = l2 * lam, l4 = l2 * l2, l5 = l4 * lam;
    Fh[0] = lam;
    Fh[1] = l2 * static_cast<float>(c.B22) + l4 * static_cast<float>(c.B24);
    Fh[2] = l3 * static_cast<float>(c.B33) + l5 * static_cast<float>(c.B35);
    Fh[3] = l4 * static_cast<float>(c.B44);
    Fh[4] = l5 * static_cast<float>(c.B55);

    // The profile must fall monotonically from crest to trough: the slope
    // d eta / d theta stays below half the flatter of its two end values.
    auto sum = [&](float th) {
      float s = 0.0f;
      for (int n = 1; n <= 5; ++n) s += n * Fh[n - 1] * std::sin(n * th);
      return s;
    };
    const float pi = static_cast<float>(kPi);
    const float r = 0.5f * std::fmin(sum(pi / 200), sum(199 * pi / 200)) / (-k);
    if (r >= 0.0f) {
      ierr = -2;
    } else {
      for (int i = 1; i <= 199; ++i) {
        if (sum(i * pi / 200) / (-k) >= r) {
          ierr = -3;
          break;
        }
      }
    }
  }

  if (ierr == 0) {
    const double l2 = static_cast<double>(lam) * lam, l3 = l2 * lam, l4 = l2 * l2, l5 = l4 * lam;
    w.WACO(IWAVE, 1) = static_cast<float>(2 * kPi / k);
    w.WACO(IWAVE, 2) = lam;
    w.WACO(IWAVE, 3) = static_cast<float>(
        std::sqrt((g / k) * std::tanh(static_cast<double>(kd)) * (1 + c.C1 * l2 + c.C2 * l4)));
    const double B[6] = {c.B22, c.B24, c.B33, c.B35, c.B44, c.B55};
    for (int j = 0; j < 6; ++j) w.WACO(IWAVE, 4 + j) = static_cast<float>(B[j]);
    w.WACO(IWAVE, 10) = static_cast<float>(lam * c.A11 + l3 * c.A13 + l5 * c.A15);
    w.WACO(IWAVE, 11) = static_cast<float>(l2 * c.A22 + l4 * c.A24);
    w.WACO(IWAVE, 12) = static_cast<float>(l3 * c.A33 + l5 * c.A35);
    w.WACO(IWAVE, 13) = static_cast<float>(l4 * c.A44);
    w.WACO(IWAVE, 14) = static_cast<float>(l5 * c.A55);
    w.crestElevation(IWAVE) = (Fh[0] + Fh[1] + Fh[2] + Fh[3] + Fh[4]) / k;
    w.troughDepth(IWAVE) = (Fh[0] - Fh[1] + Fh[2] - Fh[3] + Fh[4]) / k;
    IERR = ierrIn;
  } else {
    IERR = ierr;
  }
  if (IERR < 0) error_block(IERR);
  if (lev >= 4) ListingWrite(1, "(A)", " LEAVING SUBROUTINE STOK83");
}
