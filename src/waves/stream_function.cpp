// Stream-function wave fit and its kinematics.
#include "waves/stream_function.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cfloat>
#include <cmath>
#include <immintrin.h>
#include <string_view>

#include "frame/page.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "platform/numconv.h"
#include "platform/record_io.h"
#include "platform/vector_path.h"
#include "waves/exp_array.h"
#include "waves/member_state.h"
#include "waves/wave_services.h"
#include "waves/wave_setup.h"

constinit StreamFunctionBlock gStreamFunctionBlock;

namespace {

constexpr int kMaxPhases = 39;
constexpr int kMaxEq = kMaxStreamOrder + 4;
// Below this the damping counts as used up (the decrements of 0.1 leave a
// rounding residue instead of an exact zero).
constexpr double kNoDamping = 1.0e-9;

// Set while the set-up judges a fitted wave by fits of other orders, whose
// diagnostics and failures are not the wave's.
bool gQuietFits = false;

// Set while a wave in deep water is fitted at its own depth and at an
// effective depth, one of which is kept: the failure and the singular-matrix
// warnings of each fit are held back (the warnings counted; at once with
// the debugging lines) and written for the fit that is kept.
bool gDeferFailures = false;
int gDeferredSingular = 0;

bool debugging() { return !gQuietFits && gPrintControlBlock.traceLevel < 0; }

void singular_warning() {
  ListingWrite(1, "(A,A)", " CFF   : *** WARNING: CFF MATRIX IS SINGULAR",
               " -- CHECK STREAM FUNCTION RESULTS ***");
}

// The block (its prepared fields are written through its setters).
StreamFunctionBlock& B() { return gStreamFunctionBlock; }

double bottom_speed() { return B().currentType == 1 ? B().Us : B().Ub; }
double shear() {
  const StreamFunctionBlock& b = B();
  return b.currentType == 2 && b.d != 0.0f ? (b.Us - b.Ub) / b.d : 0.0;
}

// Simpson weight of phase i of n, including the factor h / (3 pi) of the mean.
double simpson(int i, int n) {
  const double f = B().phaseStep / (3 * B().piD);
  if (i == 1 || i == n) return f;
  return (i % 2 == 0 ? 4 : 2) * f;
}

// Two values at once (lanes of one register).
using Pair = double __attribute__((vector_size(16)));

Pair swapped(Pair p) { return __builtin_shufflevector(p, p, 1, 0); }

// sinh(n x) and cosh(n x), n = 1 .. N, into hc[n] = (sinh, cosh): one
// expm1 for the first harmonic, then the addition theorems, whose terms
// never cancel (relative error a few units of the last place at the
// highest order). Four interleaved chains (n to n + 4) keep the
// multiplications from waiting on each other.
void harmonic_hyperbolics(double x, int N, Pair* __restrict hc) {
  if (N < 1) return;
  const double em = std::expm1(x);
  const double r = 1.0 / (em + 1.0);
  const double s1 = 0.5 * (em + em * r), c1 = 0.5 * (em + 1.0 + r);
  const Pair C1 = {c1, c1}, S1 = {s1, s1};
  Pair h = {s1, c1};
  hc[1] = h;
  const int head = std::min(N, 4);
  for (int n = 2; n <= head; ++n) {
    h = h * C1 + swapped(h) * S1;
    hc[n] = h;
  }
  const Pair C4 = {h[1], h[1]}, S4 = {h[0], h[0]};
  for (int n = 5; n <= N; ++n) hc[n] = hc[n - 4] * C4 + swapped(hc[n - 4]) * S4;
}

// Number of coefficient slots of the harmonic sums: the orders rounded up
// to groups of four, the slots above the order held at zero.
constexpr int kSlots = (kMaxStreamOrder + 3) / 4 * 4;

// a * b + c in each lane, rounded once: the same value whether or not the
// processor fuses (std::fma is exact in either case).
Pair fma2(Pair a, Pair b, Pair c) { return Pair{std::fma(a[0], b[0], c[0]), std::fma(a[1], b[1], c[1])}; }

// A = sum a[n] y^n and Bs = sum b[n] y^n, n = 1 .. N (zero coefficients
// from N + 1 to the next multiple of four), for both lanes of y: the groups
// of four terms side by side, then the groups in powers of y^4, each step
// one fused multiply-add, so that the sum waits on few roundings in a row.
// With y = (e^x, e^-x) the sum of c[n] sinh(n x) is half the difference of
// the lanes and that of c[n] cosh(n x) half their sum.
void harmonic_sums(const double* a, const double* b, int N, Pair y, Pair& A, Pair& Bs) {
  const int G = (N + 3) / 4;
  if (G < 1) {
    A = Bs = Pair{0, 0};
    return;
  }
  const Pair y2 = y * y, y4 = y2 * y2;
  auto group = [&](const double* c, int g) {
    const double* q = c + 4 * g + 1;
    const Pair lo = fma2(y, Pair{q[1], q[1]}, Pair{q[0], q[0]});
    const Pair hi = fma2(y, Pair{q[3], q[3]}, Pair{q[2], q[2]});
    return fma2(y2, hi, lo);
  };
  Pair ha = group(a, G - 1), hb = group(b, G - 1);
  for (int g = G - 2; g >= 0; --g) {
    ha = fma2(ha, y4, group(a, g));
    hb = fma2(hb, y4, group(b, g));
  }
  A = y * ha;
  Bs = y * hb;
}

// Four lanes of one register: the two sums of harmonic_sums side by side.
using Quad = double __attribute__((vector_size(32)));

// Whether the four-lane forms are taken (AVX2 and fused multiply-add).
bool four_lanes() { return plat::vector_path() >= plat::VectorPath::avx2; }

// harmonic_sums with ab[n] = (a[n], a[n], b[n], b[n]) in the lanes (y+, y-,
// y+, y-): the same operations lane by lane, half the instructions.
__attribute__((target("avx2,fma"))) inline void harmonic_sums4(const Quad* ab, int N, Pair y, Pair& A, Pair& Bs) {
  const int G = (N + 3) / 4;
  if (G < 1) {
    A = Bs = Pair{0, 0};
    return;
  }
  const Quad Y = {y[0], y[1], y[0], y[1]};
  const Quad Y2 = Y * Y, Y4 = Y2 * Y2;
  // Written out rather than in a helper: a lambda would not carry this
  // function's target and the fused steps would become calls.
#define HALDU_GROUP(g) \
  _mm256_fmadd_pd(Y2, _mm256_fmadd_pd(Y, ab[4 * (g) + 4], ab[4 * (g) + 3]), \
                  _mm256_fmadd_pd(Y, ab[4 * (g) + 2], ab[4 * (g) + 1]))
  Quad h = HALDU_GROUP(G - 1);
  for (int g = G - 2; g >= 0; --g) h = _mm256_fmadd_pd(h, Y4, HALDU_GROUP(g));
#undef HALDU_GROUP
  const Quad r = Y * h;
  A = Pair{r[0], r[1]};
  Bs = Pair{r[2], r[3]};
}

// Wave number 2 pi / L and celerity L / T of the last wave asked for: a
// point routine asks for the same wave at every call, and the divisions
// stand at the head of every evaluation.
struct WaveNumber {
  double k = 0, c = 0;
};
WaveNumber wave_number(double L, float T) {
  static bool known = false;
  static std::uint64_t lastL = 0, lastPi = 0;
  static std::uint32_t lastT = 0;
  static WaveNumber w;
  const double pi = B().piD;
  const auto l = std::bit_cast<std::uint64_t>(L), p = std::bit_cast<std::uint64_t>(pi);
  const auto t = std::bit_cast<std::uint32_t>(T);
  if (!known || l != lastL || t != lastT || p != lastPi) {
    known = true;
    w.k = 2 * pi / L;
    w.c = L / T;
    lastL = l;
    lastT = t;
    lastPi = p;
  }
  return w;
}

// exp(x) and exp(-x), both at once rather than a division after one (a
// division waits as long as the exponential itself).
Pair exp_pair(double x) {
  const ExpPair e = library_exp_pair(x, -x);
  return Pair{e.a, e.b};
}

}  // namespace

void WLENSF(double T, double D, double& L) {
  const double pi = 3.14159265358979323846;
  const double g = B().gD;
  const double L0 = g * T * T / (2 * pi);
  L = L0;
  for (int it = 0; it < 200; ++it) {
    const double x = 2 * pi * D / L;
    const double ch = std::cosh(x);
    const double corr = (L - L0 * std::tanh(x)) / (1 + L0 * x / (L * ch * ch));
    if (std::fabs(corr / L) <= 1.0e-5) return;
    L -= corr;
  }
}

namespace {

// Deep water: e^(n k s) and the products of the normal equations pass the
// range of a double once n k d reaches some 355 (the coefficients X(n),
// about e^(-n k d) times the harmonic's amplitude, stay within it). Where
// the plain sums give a value that is not finite, they are formed again
// with the hyperbolic ratios sinh(n k s) / e^(n k d) and cosh(n k s) /
// e^(n k d), which stay near e^(n k eta), and the coefficients
// X(n) e^(n k d), near the amplitudes: the same values, finite.

// X(n) e^(n k d) without overflow (nkd = n k d).
double scaled_coefficient(double x, double nkd) {
  if (x == 0.0 || !std::isfinite(x)) return x;
  return std::copysign(std::exp(std::log(std::fabs(x)) + nkd), x);
}

// e^(n k (s - d)) and e^(-n k (s + d)) for n = 1, 2, ...: the ratios are
// half their difference (sinh) and half their sum (cosh).
struct RatioPowers {
  double yp, ym, pp = 1, pm = 1;
  RatioPowers(double keta, double kd) : yp(std::exp(keta)), ym(std::exp(-(keta + 2 * kd))) {}
  void next() {
    pp *= yp;
    pm *= ym;
  }
  double sh() const { return 0.5 * (pp - pm); }
  double ch() const { return 0.5 * (pp + pm); }
};

// What the surface stream function of one phase row needs besides the
// elevation: the harmonics' coefficients times cos(n theta), and times
// n k for the derivative, formed once for all iterations at that phase.
struct PhaseRow {
  int row = 1;  // phase row of COSN
  int N = 0;
  bool four = false;  // the sums take ab, not a and b
  double k = 0, uc = 0, top = 0, d = 0;
  // k d: the exponent k (d + eta) is formed as one fused step from it, off
  // the chain that waits for eta.
  double kd = 0;
  // Coefficients of slots 1 .. N; the three slots above N are zero (the
  // sums read up to the next multiple of four).
  double a[kSlots + 4], b[kSlots + 4];
  // The same as (a, a, b, b) for the four-lane sums, where the processor
  // runs them.
  Quad ab[kSlots + 4];
};

// The coefficients of phase_row as (a, a, b, b), stored whole (the sums
// read them whole, and a read wider than the stores before it waits for
// them to reach the cache).
__attribute__((target("avx2"))) void phase_row4(int I, int N, double k, Quad* ab) {
  const StreamFunctionBlock& b = B();
  for (int n = 1; n <= N; ++n) {
    const double xc = b.X[n] * b.COSN(I, n), nkx = n * k * xc;
    ab[n] = Quad{xc, xc, nkx, nkx};
  }
  for (int n = N + 1; n <= N + 3; ++n) ab[n] = Quad{0, 0, 0, 0};
}

void phase_row(int I, PhaseRow& p) {
  const StreamFunctionBlock& b = B();
  const double L = b.X[0];
  p.row = I;
  const WaveNumber w = wave_number(L, b.T);
  p.N = b.N;
  p.k = w.k;
  p.uc = bottom_speed() - w.c;
  p.top = b.X[b.N + 1];
  p.d = b.d;
  p.kd = p.k * p.d;
  p.four = four_lanes();
  if (p.four) {
    phase_row4(I, p.N, p.k, p.ab);
    return;
  }
  for (int n = 1; n <= b.N; ++n) {
    const double xc = b.X[n] * b.COSN(I, n);
    p.a[n] = xc;
    p.b[n] = n * p.k * xc;
  }
  for (int n = b.N + 1; n <= b.N + 3; ++n) p.a[n] = p.b[n] = 0.0;
}

// psi_at with the four-lane sums in the same function, so that their
// results stay in registers.
__attribute__((target("avx2,fma"))) void psi_at4(const PhaseRow& p, double ETA, double OMEGA, double& F, double& DF) {
  const double s = p.d + ETA;
  const Pair y = exp_pair(std::fma(p.k, ETA, p.kd));
  Pair f, df;
  harmonic_sums4(p.ab, p.N, y, f, df);
  // The halving is exact, so the fused forms give the bits of psi_at's
  // with one rounding step less to wait for.
  F = std::fma(-0.5, f[0] - f[1], p.top + p.uc * ETA + 0.5 * OMEGA * s * s);
  DF = std::fma(-0.5, df[0] + df[1], p.uc + OMEGA * s);
}

// psi_at by the hyperbolic ratios (deep water).
void psi_deep(const PhaseRow& p, double ETA, double OMEGA, double& F, double& DF) {
  const StreamFunctionBlock& b = B();
  const double s = p.d + ETA;
  RatioPowers r(p.k * ETA, p.kd);
  double f = 0, df = 0;
  for (int n = 1; n <= p.N; ++n) {
    r.next();
    const double y = scaled_coefficient(b.X[n], n * p.kd) * b.COSN(p.row, n);
    f += y * r.sh();
    df += n * p.k * y * r.ch();
  }
  F = p.top + p.uc * ETA + 0.5 * OMEGA * s * s - f;
  DF = p.uc + OMEGA * s - df;
}

void psi_at(const PhaseRow& p, double ETA, double OMEGA, double& F, double& DF) {
  if (p.four) {
    psi_at4(p, ETA, OMEGA, F, DF);
  } else {
    const double s = p.d + ETA;
    const Pair y = exp_pair(std::fma(p.k, ETA, p.kd));
    Pair f, df;
    harmonic_sums(p.a, p.b, p.N, y, f, df);
    F = p.top + p.uc * ETA + 0.5 * OMEGA * s * s - 0.5 * (f[0] - f[1]);
    DF = p.uc + OMEGA * s - 0.5 * (df[0] + df[1]);
  }
  if (!std::isfinite(F) || !std::isfinite(DF)) [[unlikely]]
    psi_deep(p, ETA, OMEGA, F, DF);
}

}  // namespace

void PSIFUN(double ETA, double& F, double& DF, int I, double OMEGA) {
  PhaseRow p;
  phase_row(I, p);
  psi_at(p, ETA, OMEGA, F, DF);
}

void FSITER(int I, double& ETA, int& NIT, int& FAIL, double OMEGA) {
  NIT = 0;
  FAIL = 0;
  PhaseRow p;
  phase_row(I, p);
  double e0 = ETA, f0 = 0, d0 = 0;
  psi_at(p, e0, OMEGA, f0, d0);
  double e1 = e0 - f0 / d0;
  for (;;) {
    if (e1 == e0) break;
    double f1 = 0, d1 = 0;
    psi_at(p, e1, OMEGA, f1, d1);
    // The reciprocals are independent of each other, so that the step
    // waits on one division instead of four.
    const double ih = 1 / (e1 - e0), id = 1 / d1;
    const double a = ((d0 + 2 * d1) - 3 * (f1 - f0) * ih) * ih;
    // r and a / d1 side by side, so that the step waits on three
    // operations after the division.
    const double r = f1 * id, q = a * id;
    const double e2 = e1 - r * (1 + q * r);
    if (std::fabs(e2 - e1) <= 0.001 * std::fabs(e2)) {
      e1 = e2;
      break;
    }
    e0 = e1;
    f0 = f1;
    d0 = d1;
    e1 = e2;
    if (++NIT > 20) {
      FAIL = 1;
      break;
    }
  }
  ETA = e1;
}

void FSCALC(int MODE, double& ERR, int NPHASE, float H, double* ETA) {
  int nmax = 0;
  bool failed = false;
  const double omega = shear();
  for (int i = 1; i <= NPHASE; ++i) {
    int nit = 0, fail = 0;
    FSITER(i, ETA[i - 1], nit, fail, omega);
    nmax = std::max(nmax, nit);
    if (fail) failed = true;
  }
  if (debugging()) {
    if (failed)
      ListingWrite(1, "(A)", " FSCALC: 20 ITERATIONS ON ETA FAILED TO CONVERGE");
    else
      ListingWrite(1, "(A,I3,A)", " FSCALC: ETAS AGREE WITHIN 0.001 IN ", nmax, " ITERATIONS");
  }
  if (MODE != 2) {
    ERR = H - (ETA[0] - ETA[NPHASE - 1]);
    if (debugging())
      ListingWrite(1, "(A,1PE14.6)", " FSCALC: WAVE HT THIS ITERATION =", ETA[0] - ETA[NPHASE - 1]);
  }
}

void GAUSEL(double* A, double* Bv, int N, int& KS) {
  KS = 0;
  auto a = [&](int i, int j) -> double& { return A[(i - 1) + (j - 1) * N]; };
  for (int k = 1; k <= N; ++k) {
    int p = k;
    for (int i = k + 1; i <= N; ++i)
      if (std::fabs(a(i, k)) > std::fabs(a(p, k))) p = i;
    if (a(p, k) == 0.0) {
      KS = 1;
      return;
    }
    if (p != k) {
      for (int j = k; j <= N; ++j) std::swap(a(k, j), a(p, j));
      std::swap(Bv[k - 1], Bv[p - 1]);
    }
    for (int i = k + 1; i <= N; ++i) {
      const double m = a(i, k) / a(k, k);
      if (m == 0.0) continue;
      for (int j = k + 1; j <= N; ++j) a(i, j) -= m * a(k, j);
      Bv[i - 1] -= m * Bv[k - 1];
    }
  }
  for (int k = N; k >= 1; --k) {
    double s = Bv[k - 1];
    for (int j = k + 1; j <= N; ++j) s -= a(k, j) * Bv[j - 1];
    Bv[k - 1] = s / a(k, k);
  }
}

void CFF(int NPHASE, double D, int LAST, double& EMSL, double& ERMS, int ITER, const double* ETA) {
  StreamFunctionBlock& b = B();
  const int N = b.N;
  const int nu = N + 2;  // unknowns X(0) .. X(N+1)
  const double L = b.X[0];
  const double k = 2 * b.piD / L, c = L / b.T;
  const double g = b.gD;
  const double ub = bottom_speed(), om = shear();

  static double Bf[kMaxPhases];
  static double Dm[kMaxPhases][kMaxStreamOrder + 2];   // dB_i / dX_j
  static double De[kMaxPhases][kMaxStreamOrder + 2];   // d eta_i / dX_j
  const int ne = nu + 2;
  double A[kMaxEq * kMaxEq] = {};
  double r[kMaxEq] = {};
  auto a = [&](int i, int j) -> double& { return A[i + j * ne]; };  // 0-based here
  double Q = 0;
  // Plain sums first; where they are not finite (deep water) the step is
  // formed again by the hyperbolic ratios, for the unknowns X(n) e^(n k d)
  // in place of X(n).
  bool deep = false, yForm = false;
  for (;;) {
    for (int i = 1; i <= NPHASE; ++i) {
      const double eta = ETA[i - 1];
      const double s = b.d + eta;
      double u = ub - c + om * s, w = 0, dus = om, dws = 0;
      double fL = -eta / b.T, uL = -1.0 / b.T, wL = 0;
      double fX[kMaxStreamOrder + 2], uX[kMaxStreamOrder + 2], wX[kMaxStreamOrder + 2];
      RatioPowers rp(k * eta, k * b.d);
      for (int n = 1; n <= N; ++n) {
        const double nk = n * k;
        double sh, ch, x;
        if (!deep) {
          sh = std::sinh(nk * s);
          ch = std::cosh(nk * s);
          x = b.X[n];
        } else {
          rp.next();
          sh = rp.sh();
          ch = rp.ch();
          x = scaled_coefficient(b.X[n], nk * b.d);
        }
        const double cn = b.COSN(i, n), sn = b.SINN(i, n);
        u -= nk * x * ch * cn;
        w -= nk * x * sh * sn;
        dus -= nk * nk * x * sh * cn;
        dws -= nk * nk * x * ch * sn;
        if (!yForm) {
          fL += (k * s / L) * n * x * ch * cn;
          uL += (k / L) * n * x * cn * (ch + nk * s * sh);
          wL += (k / L) * n * x * sn * (sh + nk * s * ch);
        } else {
          // Derivatives in L at fixed X(n) e^(n k d): the ratios change
          // with k through e^(n k eta) and e^(-n k (2 d + eta)) only, where
          // X(n) sinh(n k s) at fixed X(n) would change by e^(n d dk),
          // far from linear in deep water (the fit diverges once k d is some
          // hundreds).
          const double tail = b.d * rp.pm;
          fL += (k / L) * n * x * cn * (eta * ch + tail);
          uL += (k / L) * n * x * cn * (ch + nk * (eta * sh - tail));
          wL += (k / L) * n * x * sn * (sh + nk * (eta * ch + tail));
        }
        fX[n] = -sh * cn;
        uX[n] = -nk * ch * cn;
        wX[n] = -nk * sh * sn;
      }
      fX[0] = fL;
      uX[0] = uL;
      wX[0] = wL;
      fX[N + 1] = 1.0;
      uX[N + 1] = 0.0;
      wX[N + 1] = 0.0;
      Bf[i - 1] = eta + (u * u + w * w) / (2 * g);
      const double dBdEta = 1 + (u * dus + w * dws) / g;
      for (int j = 0; j < nu; ++j) {
        De[i - 1][j] = -fX[j] / u;
        Dm[i - 1][j] = (u * uX[j] + w * wX[j]) / g + dBdEta * De[i - 1][j];
      }
    }
    Q = 0;
    double msl = 0;
    for (int i = 1; i <= NPHASE; ++i) {
      Q += simpson(i, NPHASE) * Bf[i - 1];
      msl += simpson(i, NPHASE) * ETA[i - 1];
    }
    double var = 0;
    for (int i = 1; i <= NPHASE; ++i) var += simpson(i, NPHASE) * (Bf[i - 1] - Q) * (Bf[i - 1] - Q);
    ERMS = std::sqrt(var);
    EMSL = msl;
    if (LAST == 1) {
      if (!deep && !std::isfinite(ERMS)) {
        deep = true;
        yForm = k * b.d > 20;
        continue;
      }
      break;
    }

    double Dbar[kMaxStreamOrder + 2] = {};
    for (int j = 0; j < nu; ++j)
      for (int i = 1; i <= NPHASE; ++i) Dbar[j] += simpson(i, NPHASE) * Dm[i - 1][j];
    for (int j = 0; j < nu; ++j) {
      for (int l = 0; l < nu; ++l) {
        double sum = 0;
        for (int i = 1; i <= NPHASE; ++i)
          sum += simpson(i, NPHASE) * (Dm[i - 1][j] - Dbar[j]) * (Dm[i - 1][l] - Dbar[l]);
        a(j, l) = sum;
      }
      double g1 = 0, rhs = 0;
      for (int i = 1; i <= NPHASE; ++i) {
        g1 += simpson(i, NPHASE) * De[i - 1][j];
        rhs -= simpson(i, NPHASE) * (Bf[i - 1] - Q) * (Dm[i - 1][j] - Dbar[j]);
      }
      const double g2 = De[0][j] - De[NPHASE - 1][j];
      a(j, nu) = a(nu, j) = g1;
      a(j, nu + 1) = a(nu + 1, j) = g2;
      r[j] = rhs;
    }
    r[nu] = -EMSL;
    r[nu + 1] = b.H - (ETA[0] - ETA[NPHASE - 1]);
    bool finite = std::isfinite(ERMS);
    for (int j = 0; j < ne && finite; ++j) {
      finite = std::isfinite(r[j]);
      for (int l = 0; l < ne && finite; ++l) finite = std::isfinite(a(j, l));
    }
    if (deep || finite) break;
    deep = true;
    // Up to k d of 20 (d/L about 3) the step keeps the derivatives in L at
    // fixed X(n), the plain step's; beyond, at fixed X(n) e^(n k d).
    yForm = k * b.d > 20;
    std::fill(std::begin(A), std::end(A), 0.0);
    std::fill(std::begin(r), std::end(r), 0.0);
  }
  if (LAST != 1) b.deepSums = deep;
  double spread = 0;
  for (int i = 1; i <= NPHASE; ++i) spread = std::max(spread, std::fabs(Bf[i - 1] - Q));
  b.bernoulliSpread = spread;
  if (debugging()) {
    ListingWrite(1, "(A,1PE14.6)", " CFF   : BERNOULLI CONSTANT = ", Q);
    ListingWrite(1, "(A,1PE14.6)", " CFF   : RMS ERROR IN DFSBC = ", ERMS);
    ListingWrite(1, "(A,1PE14.6)", " CFF   : MSL ERROR          = ", EMSL);
  }
  if (LAST == 1) return;
  int ks = 0;
  GAUSEL(A, r, ne, ks);
  if (ks == 1 && !gQuietFits) {
    if (gDeferFailures && !debugging())
      ++gDeferredSingular;
    else
      singular_warning();
  }
  double* const X = b.coefficients();
  if (deep && !yForm) {
    for (int j = 0; j < nu; ++j) {
      if (j >= 1 && j <= N)
        X[j] += D * r[j] * std::exp(-j * k * b.d);  // back from X(j) e^(j k d)
      else
        X[j] += D * r[j];
    }
  } else if (!deep) {
    for (int j = 0; j < nu; ++j) X[j] += D * r[j];
  } else {
    // The unknowns were L, X(n) e^(n k d) and X(N+1): the new coefficients
    // are the new scaled ones at the new length.
    double Y[kMaxStreamOrder + 2];
    for (int j = 1; j <= N; ++j) Y[j] = scaled_coefficient(X[j], j * k * b.d) + D * r[j];
    X[0] += D * r[0];
    X[N + 1] += D * r[N + 1];
    const double kNew = 2 * b.piD / X[0];
    for (int j = 1; j <= N; ++j) {
      X[j] = Y[j] * std::exp(-j * kNew * b.d);
      // A harmonic above 0.1 % of H whose coefficient passes below the range
      // of a double (n k d of some 700) is lost to the fit.
      if (std::fabs(X[j]) < DBL_MIN && std::fabs(Y[j]) > 1.0e-3 * b.H) b.rangeLost = true;
    }
  }
  if (debugging()) ListingWrite(1, "(A,I4)", " CFF   : ITERATION", ITER);
}

namespace {

void impossible() {
  if (gQuietFits || gDeferFailures) return;
  ListingWrite(4, "(/,A,/,A,I4,/,A)", " *** ERROR RETURN FROM STREAM", "     ERROR FLAG = ", -2,
               "     CONVERGENCE IMPOSSIBLE -- CHECK INPUT ***");
}

}  // namespace

void STREAM(float H, int NPHASE, const double* THETA, int& RESTART, int& FAIL, double MARGIN) {
  StreamFunctionBlock& b = B();
  RESTART = 0;
  FAIL = 0;
  NPHASE = std::clamp(NPHASE, 1, kMaxPhases);
  for (int i = 1; i <= NPHASE; ++i)
    for (int n = 1; n <= b.N; ++n) {
      b.COSN(i, n) = std::cos(n * THETA[i - 1]);
      b.SINN(i, n) = std::sin(n * THETA[i - 1]);
    }
  double ETA[kMaxPhases];
  for (int i = 1; i <= NPHASE; ++i) ETA[i - 1] = 0.5 * H * std::cos(THETA[i - 1]);
  const int limit = b.iterationLimit > 0 ? b.iterationLimit : 20;
  int last = limit + 1;
  double E0 = 0;
  int status = 0;
  for (int j = 1; j <= last; ++j) {
    double E1 = 0, E2 = 0, E3 = 0;
    FSCALC(1, E1, NPHASE, H, ETA);
    CFF(NPHASE, b.damping, j == last ? 1 : 0, E2, E3, j, ETA);
    if (j == last) break;
    const double E = std::fabs(E1) + std::fabs(E2) + std::fabs(E3);
    if (b.convergenceSwitch != 1 && E < 0.01) last = j + 1;
    if (j == 1) E0 = E;
    if (E > E0) {
      b.damping -= MARGIN <= 0 ? 0.1 : 0.005;
      if (b.damping <= kNoDamping) {
        status = -2;
        FAIL = 1;
      } else {
        RESTART = 1;
        if (debugging())
          ListingWrite(1, "(A,A)", " STREAM: SOLUTION DIVERGING -- PROGRAM",
                       " RESTARTING WITH MORE DAMPING");
      }
      break;
    }
  }
  if (status == -2) impossible();
}

namespace {

// SFVELS by the hyperbolic ratios (deep water).
void sfvels_deep(double k, double c, double om, float S) {
  StreamFunctionBlock& b = B();
  const double d = b.d;
  RatioPowers r(k * (S - d), k * d);
  double u = b.Ub + om * S, w = 0, uz = om, ux = 0;
  for (int n = 1; n <= b.N; ++n) {
    r.next();
    const double nk = n * k, y = scaled_coefficient(b.X[n], nk * d);
    const double cn = b.COSN(1, n), sn = b.SINN(1, n);
    u -= nk * y * r.ch() * cn;
    w -= nk * y * r.sh() * sn;
    uz -= nk * nk * y * r.sh() * cn;
    ux += nk * nk * y * r.ch() * sn;
  }
  b.u = u;
  b.w = w;
  b.ax = w * uz + ux * (u - c);
  b.az = (uz - om) * (u - c) - w * ux;
}

}  // namespace

void SFVELS(float L, float S) {
  StreamFunctionBlock& b = B();
  if (b.currentType == 1) b.set_bottom_speed(b.Us);
  const double om = shear();
  const WaveNumber wn = wave_number(L, b.T);
  const double k = wn.k, c = wn.c;
  // Lanes (u, w) and (uz, -ux): u and ux take cosh(n k S), w and uz
  // sinh(n k S). The odd and the even harmonics go to separate sums, added
  // at the end, so that the additions do not wait on each other.
  Pair hc[kMaxStreamOrder + 1];
  harmonic_hyperbolics(k * S, b.N, hc);
  Pair uw0 = {0.0, 0.0}, zx0 = {0.0, 0.0}, uw1 = {0.0, 0.0}, zx1 = {0.0, 0.0};
  auto term = [&](int n, Pair& uw, Pair& zx) {
    const double nk = n * k;
    const double t = nk * b.X[n], t2 = nk * nk * b.X[n];
    const Pair cs = {b.COSN(1, n), b.SINN(1, n)};
    uw += Pair{t, t} * swapped(hc[n]) * cs;
    zx += Pair{t2, t2} * hc[n] * cs;
  };
  int n = 1;
  for (; n + 1 <= b.N; n += 2) {
    term(n, uw0, zx0);
    term(n + 1, uw1, zx1);
  }
  if (n <= b.N) term(n, uw0, zx0);
  const Pair uw = Pair{b.Ub + om * S, 0.0} - (uw0 + uw1), zx = Pair{om, -0.0} - (zx0 + zx1);
  const double u = uw[0], w = uw[1], uz = zx[0], ux = -zx[1];
  b.u = u;
  b.w = w;
  b.ax = w * uz + ux * (u - c);
  b.az = (uz - om) * (u - c) - w * ux;
  if (!std::isfinite(b.ax) || !std::isfinite(b.az)) [[unlikely]]
    sfvels_deep(k, c, om, S);
}

bool stream_row_scaled(float column2) { return column2 - std::floor(column2) > 0.2f; }

bool stream_row_at_effective_depth(float column2) { return column2 - std::floor(column2) > 0.4f; }

float stream_effective_depth(float L) { return 2.0f * L; }

int stream_row_scale(float L, float d) {
  const double kd = 2 * 3.14159265358979323846 * d / L;
  return std::isfinite(kd) && kd > 0 ? int_sat(std::min(kd / std::log(2.0), 1000.0)) : 0;
}

void unscale_stream_row(double* X, int N, float L, float d) {
  const int q = stream_row_scale(L, d);
  for (int n = 1; n <= N; ++n) X[n] = std::ldexp(X[n], -n * q);
}

void start_stream_fit() {
  StreamFunctionBlock& b = B();
  b.set_pi(3.14159265f, 3.14159265358979323846);
  b.g = gEnvironmentConstants.gravity;
  b.gD = gEnvironmentConstants.constantsDouble[0];
  b.iterationLimit = 20;
  b.convergenceSwitch = 1;
  b.damping = 0.5;
  b.set_current(0, 0.0, 0.0, 0.0);
  b.deepSums = false;
  std::fill_n(b.coefficients(), kMaxStreamOrder + 2, 0.0);
}

void stream_crest_and_trough(float H, double& crest, double& trough) {
  StreamFunctionBlock& b = B();
  double err = 0;
  for (int n = 1; n <= b.N; ++n) {
    b.COSN(1, n) = 1.0;
    b.SINN(1, n) = 0.0;
  }
  crest = 0.5 * H;
  FSCALC(2, err, 1, H, &crest);
  for (int n = 1; n <= b.N; ++n) {
    b.COSN(1, n) = n % 2 == 0 ? 1.0 : -1.0;
    b.SINN(1, n) = 0.0;
  }
  double eta = -0.5 * H;
  FSCALC(2, err, 1, H, &eta);
  trough = -eta;
}

namespace {

void ssfn_error(int ierr, float H, double Hb, int N = 0, int higher = 0) {
  ListingWrite(3, "(/,A,/,A,I4)", " *** ERROR RETURN FROM SSFN83", "     ERROR FLAG = ", ierr);
  if (ierr == -2)
    ListingWrite(3, "(A,F10.3,A,/,A,F10.3,/,A)", "     WAVE HT OF ", H, " EXCEEDS",
                 "     BREAKING HEIGHT OF APPROXIMATELY ", Hb, "     CHECK YOUR INPUT PARAMETERS");
  if (ierr == -3 && higher > 0)
    ListingWrite(1, "(A,I3,A,I3)", "     STREAM FUNCTION ORDER", N, " IS TOO LOW FOR THIS WAVE -- USE ORDER",
                 higher);
  if (ierr == -3 && higher < 0)
    ListingWrite(1, "(A,I3,A,I3,A)", "     STREAM FUNCTION ORDER", N,
                 " IS TOO LOW FOR THIS WAVE -- NO ORDER UP TO", kMaxStreamOrder, " FITS IT");
}

// Damping at the start of a fit of order N (b = d / (g T^2), ratio = H / H_b).
double start_damping(int N, double bb, double ratio) {
  return N + 1 > 18 || bb < 0.002330278 || ratio > 0.02330278 ? 0.3 : 0.5;
}

// The fit of the block's order to height H and period T, from the linear
// start; 1 when it failed (no damping left).
int fit_wave(float H, float T, double ratio, double margin, const double* theta) {
  StreamFunctionBlock& b = B();
  // Long waves in shallow water: fitted from the linear start at the
  // full height, the iteration settles on a wrong stationary point of
  // the least-squares problem (L and crest 10-20 % low at Ursell numbers
  // of several hundred). The height is then raised in steps, each fit
  // starting from the previous one; the number of steps grows with the
  // Ursell number of the linear wave, H L^2 / d^3, one per 50, so that
  // waves below 50 are fitted in one run as before.
  double Llin = 0;
  WLENSF(T, b.d, Llin);
  const double ursell = H * Llin * Llin / (static_cast<double>(b.d) * b.d * b.d);
  const int steps = std::isfinite(ursell) ? 1 + int_sat(std::min(ursell / 50, 39.0)) : 1;
  int restart = 0, fail = 0;
  for (;;) {
    b.rangeLost = false;
    const double H1 = static_cast<double>(H) / steps;
    const double ratio1 = ratio / steps;
    double L = Llin * (1 + 0.2 * ratio1 * ratio1);
    double* const X = b.coefficients();
    std::fill_n(X, kMaxStreamOrder + 2, 0.0);
    X[0] = L;
    const double k = 2 * b.piD / L;
    X[1] = -H1 * L / (2 * T * std::sinh(k * (b.d + H1 / 2)));
    restart = fail = 0;
    for (int j = 1; j <= steps && !fail && !restart; ++j) {
      const float Hj = j == steps ? H : static_cast<float>(H1 * j);
      b.H = Hj;
      STREAM(Hj, 37, theta, restart, fail, margin);
    }
    // The last step starts a whole step of height away from its wave,
    // where a single run starts near it: it is run once more from its
    // own result, so that the height is met as closely as in one run.
    if (steps > 1 && !fail && !restart) STREAM(H, 37, theta, restart, fail, margin);
    b.H = H;
    if (fail) break;
    if (restart) continue;
    if (std::isnan(b.X[0])) {
      b.damping -= 0.005;
      if (b.damping <= kNoDamping) {
        fail = 1;  // no damping left, as in a diverging run
        impossible();
        break;
      }
      continue;
    }
    break;
  }
  return fail;
}

// fit_wave with its failure and singular-matrix warnings held back; the
// number of warnings held into singular.
int held_fit(float H, float T, double ratio, double margin, const double* theta, int& singular) {
  gDeferFailures = true;
  gDeferredSingular = 0;
  const int fail = fit_wave(H, T, ratio, margin, theta);
  gDeferFailures = false;
  singular = gDeferredSingular;
  gDeferredSingular = 0;
  return fail;
}

// The lines a held fit owes the listing: its warnings, then its failure.
void replay_fit(int singular, int fail) {
  for (int i = 0; i < singular; ++i) singular_warning();
  if (fail != 0) impossible();
}

// Row IWAVE of the wave table from the fitted wave in the block: length,
// order, solution vector, crest and trough; a wave fitted at the effective
// depth of deep water, or whose coefficients single precision cannot hold,
// keeps them scaled.
void store_row(int IWAVE, float H, int N, bool effective) {
  StreamFunctionBlock& b = B();
  WaveTable& wt = gWaveTable;
  wt.WACO(IWAVE, 1) = static_cast<float>(b.X[0]);
  wt.WACO(IWAVE, 2) = static_cast<float>(b.nUnknowns);
  for (int j = 0; j <= kMaxStreamOrder + 1; ++j)
    wt.WACO(IWAVE, 3 + j) = static_cast<float>(b.X[j]);
  const float Lrow = wt.WACO(IWAVE, 1);
  if (effective) {
    // The coefficients at the row's effective depth: in deep water
    // X(n) sinh(n k s) keeps its value when the depth grows by D and
    // X(n) shrinks by e^(-n k D).
    const float dRow = stream_effective_depth(Lrow);
    const double k = 2 * b.piD / Lrow, shift = static_cast<double>(dRow) - b.d;
    const int q = stream_row_scale(Lrow, dRow);
    wt.WACO(IWAVE, 2) = static_cast<float>(b.nUnknowns) + 0.5f;
    for (int n = 1; n <= N; ++n)
      wt.WACO(IWAVE, 3 + n) = static_cast<float>(std::ldexp(b.X[n] * std::exp(-n * k * shift), n * q));
  }
  // A wave whose last correction step needed the hyperbolic ratios,
  // with a harmonic of some size whose coefficient single precision
  // cannot hold: the row keeps the coefficients scaled.
  const double kd = 2 * b.piD * b.d / Lrow;
  bool scale = false;
  for (int n = 1; n <= N && b.deepSums && !scale && !effective; ++n)
    scale = b.X[n] != 0.0 && std::fabs(b.X[n]) < FLT_MIN &&
            std::fabs(scaled_coefficient(b.X[n], n * kd)) > 1.0e-6 * H;
  if (scale) {
    const int q = stream_row_scale(Lrow, b.d);
    wt.WACO(IWAVE, 2) = static_cast<float>(b.nUnknowns) + 0.25f;
    for (int n = 1; n <= N; ++n) wt.WACO(IWAVE, 3 + n) = static_cast<float>(std::ldexp(b.X[n], n * q));
  }
  double crest = 0, trough = 0;
  stream_crest_and_trough(H, crest, trough);
  wt.crestElevation(IWAVE) = static_cast<float>(crest);
  wt.troughDepth(IWAVE) = static_cast<float>(trough);
}

// Length (m), crest elevation (m) and horizontal velocity at the crest
// (m/s) of the wave in the block, of height H.
struct WaveMeasures {
  double L = 0, crest = 0, u = 0;
};
WaveMeasures measures(float H) {
  StreamFunctionBlock& b = B();
  WaveMeasures m;
  double trough = 0;
  stream_crest_and_trough(H, m.crest, trough);
  for (int n = 1; n <= b.N; ++n) {
    b.COSN(1, n) = 1.0;
    b.SINN(1, n) = 0.0;
  }
  m.L = b.X[0];
  SFVELS(static_cast<float>(b.X[0]), static_cast<float>(b.d + m.crest));
  m.u = b.u;
  return m;
}

// A fitted wave is taken as the wave itself when its length and crest
// agree with those of the fit of the highest order within 0.5 % (of L and
// of H) and its crest velocity within 5 %.
bool agrees(const WaveMeasures& m, const WaveMeasures& ref, float H) {
  return std::fabs(m.L - ref.L) <= 0.005 * ref.L && std::fabs(m.crest - ref.crest) <= 0.005 * H &&
         std::fabs(m.u - ref.u) <= 0.05 * std::fabs(ref.u);
}

// Spread of the Bernoulli condition over the collocation points, relative to
// H, below which a fit is not judged: the fits whose length, crest or crest
// velocity are off by more than the limits of agrees() leave a spread of
// 0.5 % of H or more.
constexpr double kSpreadToJudge = 2.0e-3;

// Largest doubt about the crest velocity (below) of a fit that is taken as
// the wave.
constexpr double kCrestVelocityDoubt = 0.042;

// Doubt about the crest velocity of the fitted wave in the block, measured
// by its own surface condition: the Bernoulli spread dB over the collocation
// points (largest at the crest) gives a slip speed c - u at the crest that is
// off by about g dB / (c - u), relative to the crest velocity u; near
// breaking the crest velocity of a truncated series is off by more than
// that, by a factor that grows as u approaches the celerity c, taken here as
// (c / (c - u))^0.3. Long waves near breaking in shallow water (Ursell
// numbers in the thousands) need more harmonics than the highest order:
// their fits of every order give too long a wave with too low a crest
// velocity (up to 1.2 % and 12 % at 98 % of the breaking height). Against
// exact steady waves over depths of 2 to 30 m, periods of 7 to 30 s and
// heights from 70 to 99 % of breaking, every fit whose crest velocity was
// more than 5 % off showed a doubt above 0.042; of the fits within 5 %, one
// in twenty did too (their crest velocities 3.5 to 5 % off).
double crest_velocity_doubt(const WaveMeasures& m, float T) {
  const StreamFunctionBlock& b = B();
  const double c = m.L / T, slip = std::fabs(c - m.u);
  const double doubt = b.gD * b.bernoulliSpread / (slip * std::fabs(m.u)) * std::pow(c / slip, 0.3);
  return std::isnan(doubt) ? HUGE_VAL : doubt;
}

// Whether the half-wave durations of wave IWAVE can be found with the fitted
// wave in the block in its row (the wave set-up finds them next); the row
// and the wave-point inputs are put back.
bool half_wave_found(int IWAVE, float H, float T, int N, bool effective) {
  WaveTable& wt = gWaveTable;
  float row[27];
  for (int j = 1; j <= 27; ++j) row[j - 1] = wt.WACO(IWAVE, j);
  const float crest = wt.crestElevation(IWAVE), trough = wt.troughDepth(IWAVE);
  const MemberLoopControl loop = gMemberLoopControl;
  const CurrentMemberState point = gCurrentMemberState;
  const StreamFunctionBlock fitted = B();
  store_row(IWAVE, H, N, effective);
  float TC = 0, TT = 0;
  int ier = 0;
  T2CT2T(IWAVE, T, 6, DEPTH, H, TC, TT, ier);
  for (int j = 1; j <= 27; ++j) wt.WACO(IWAVE, j) = row[j - 1];
  wt.crestElevation(IWAVE) = crest;
  wt.troughDepth(IWAVE) = trough;
  gMemberLoopControl = loop;
  gCurrentMemberState = point;
  B() = fitted;
  return ier == 0;
}

// The order a wave fitted with the block's order N needs: 0 when the fit is
// taken as the wave; otherwise the lowest order above N, in steps of 2 and
// then 24, whose fit the set-up takes as the wave and whose half-wave
// durations are found, or -1 when there is none up to 24. A fit whose
// Bernoulli condition holds closely is the wave. Otherwise its crest
// velocity must be beyond doubt, and it must agree with the fit of the
// highest order where that fits. The truncated series of a long wave in
// shallow water (Ursell numbers of several hundred) fits the surface
// conditions only roughly at the collocation points and gives too long a
// wave with too low a crest and crest velocity. The block is left as it was.
int needed_order(int IWAVE, float H, float T, double bb, double ratio, double margin, const double* theta,
                 bool effective) {
  StreamFunctionBlock& b = B();
  const int N = b.N;
  if (!(b.bernoulliSpread > kSpreadToJudge * H)) return 0;
  const StreamFunctionBlock saved = b;
  gQuietFits = true;
  const WaveMeasures own = measures(H);
  auto fit_order = [&](int M, WaveMeasures& m) {
    b = saved;
    b.N = M;
    b.nUnknowns = M + 1;
    b.damping = start_damping(M, bb, ratio);
    if (fit_wave(H, T, ratio, margin, theta) != 0 || b.rangeLost) return false;
    m = measures(H);
    return true;
  };
  // Whether the set-up takes the fit of order M in the block, of measures m,
  // as the wave (judged against the fit of the highest order, ref, where
  // that fits) and then finds its half-wave durations.
  auto taken = [&](int M, const WaveMeasures& m, const WaveMeasures* ref) {
    const bool closely = !(b.bernoulliSpread > kSpreadToJudge * H);
    return (closely || (crest_velocity_doubt(m, T) <= kCrestVelocityDoubt && (!ref || agrees(m, *ref, H)))) &&
           half_wave_found(IWAVE, H, T, M, effective);
  };
  int needed = 0;
  const bool sure = crest_velocity_doubt(own, T) <= kCrestVelocityDoubt;
  WaveMeasures ref;
  StreamFunctionBlock highest;
  const bool refFitted = N < kMaxStreamOrder && fit_order(kMaxStreamOrder, ref);
  if (refFitted) highest = b;
  if (!sure || (refFitted && !agrees(own, ref, H))) {
    needed = -1;
    for (int M = N + 2; M < kMaxStreamOrder && needed < 0; M += 2) {
      WaveMeasures m;
      if (fit_order(M, m) && taken(M, m, refFitted ? &ref : nullptr)) needed = M;
    }
    if (needed < 0 && refFitted) {
      b = highest;
      if (taken(kMaxStreamOrder, ref, nullptr)) needed = kMaxStreamOrder;
    }
  }
  gQuietFits = false;
  b = saved;
  return needed;
}

// Order of the stream function of wave IWAVE: that of the first sea state
// that uses the wave, 8 when none does.
int stream_order(int IWAVE) {
  const SeaStateTable& s = gSeaStateTable;
  const int n = std::min(s.NSEAST, 60000);
  for (int j = 1; j <= n; ++j)
    if (int_sat(s.SEAST(j, 1) + 0.1f) == IWAVE) return int_sat(s.SEAST(j, 2) + 0.1f);
  return 8;
}

}  // namespace

void SSFN83(int IWAVE, int& IERR) {
  const int lev = gPrintControlBlock.traceLevel;
  if (lev >= 4) ListingWrite(1, "(A)", " ENTERING SUBROUTINE SSFN83");
  if (lev >= 5) ListingWrite(2, "(A,/,A,I5)", "    WITH INPUT PARAMETER:", "    IWAVE=", IWAVE);
  StreamFunctionBlock& b = B();
  start_stream_fit();
  IERR = 0;

  WaveTable& wt = gWaveTable;
  const float H = wt.WAVE(IWAVE, 2);
  const float T = wt.WAVE(IWAVE, 3);
  b.H = H;
  b.T = T;
  b.d = DEPTH;
  const int N = stream_order(IWAVE);
  double Hb = 0.0;
  bool warn = false;
  if (N < 1 || N > kMaxStreamOrder) {
    // An order the row cannot hold is refused instead of overrunning it.
    IERR = -1;
    ssfn_error(IERR, H, Hb);
  } else {
    b.N = N;
    b.nUnknowns = N + 1;
    double theta[37];
    for (int i = 1; i <= 37; ++i) theta[i - 1] = (i - 1) * b.piD / 36;

    // Breaking index (fit with its constants for g in ft/s^2).
    const double gT2 = b.gD * static_cast<double>(T) * T;
    const double a = H / gT2, bb = b.d / gT2;
    const double ab = (0.873 / 32.185) * std::tanh(28.7572975 * bb);
    const double ratio = a / ab;
    const double margin = a - 0.00031070374 - ab;
    Hb = ab * gT2;
    b.damping = start_damping(N, bb, ratio);
    if (margin > 0) {
      if (gSpecialOptions.OPT[9] == 0) {
        IERR = -2;
        ssfn_error(IERR, H, Hb);
      } else {
        b.damping = 0.3;
        warn = true;
      }
    } else if (std::fabs(a - ab) <= 0.00031070374 && debugging()) {
      ListingWrite(1, "(A,A,A)", " SSFN83:", " INPUT WAVE PARAMETERS WITHIN", " ACCURACY OF BREAK INDEX");
    }

    if (IERR == 0) {
      // Once the water is deeper than twice the deep-water length L0 = g T^2
      // / (2 pi), k d exceeds 4 pi L0 / L >= 10 (L stays below 1.2 L0 up to
      // breaking) and tanh(k d) is 1 in single precision: the wave no
      // longer depends on the depth. A wave within the breaking limit is
      // then fitted at its own depth and at that effective depth 2 L0; the
      // fit at its own depth is kept where it agrees with the other within
      // 1e-3 of L and of H at the crest, or where the other fails. Beyond
      // some hundreds of n k d the fit at the wave's own depth loses
      // harmonics whose coefficients, about e^(-n k d), pass the range of
      // the doubles (crests up to 2.5e-3 H low), or diverges.
      const float dEff = static_cast<float>(2 * gT2 / (2 * b.piD));
      const bool deep = margin <= 0 && dEff > 0.0f && b.d > dEff && std::isfinite(b.d);
      int fail = 0;
      bool effective = false;
      if (!deep) {
        fail = fit_wave(H, T, ratio, margin, theta);
      } else {
        const double damping0 = b.damping;
        int singular = 0;
        fail = held_fit(H, T, ratio, margin, theta, singular);
        const StreamFunctionBlock own = b;
        b.d = dEff;
        b.damping = damping0;
        b.deepSums = false;
        int singularEff = 0;
        if (held_fit(H, T, ratio, margin, theta, singularEff) == 0) {
          effective = fail != 0 || own.rangeLost;
          if (!effective) {
            double crest = 0, trough = 0, ownCrest = 0;
            stream_crest_and_trough(H, crest, trough);
            const StreamFunctionBlock eff = b;
            b = own;
            stream_crest_and_trough(H, ownCrest, trough);
            effective = std::fabs(own.X[0] - eff.X[0]) > 1.0e-3 * eff.X[0] ||
                        std::fabs(ownCrest - crest) > 1.0e-3 * H;
            if (effective) b = eff;
          }
        }
        if (effective) {
          fail = 0;
          replay_fit(singularEff, 0);
        } else {
          b = own;
          replay_fit(singular, fail);
        }
      }
      // Within the breaking limit a fit is judged by its own surface
      // condition and against fits of higher orders; beyond it (with the relaxing option) the wave already
      // carries its warning.
      const bool judge = fail == 0 && margin <= 0 && !b.rangeLost;
      const int needed = judge ? needed_order(IWAVE, H, T, bb, ratio, margin, theta, effective) : 0;
      if (needed != 0) {
        IERR = -3;
        ssfn_error(IERR, H, Hb, N, needed);
      } else if (fail == 0 && b.rangeLost) {
        IERR = -1;
        ssfn_error(IERR, H, Hb);
        ListingWrite(1, "(A,A)", "     THE WATER IS TOO DEEP FOR THIS WAVE'S HARMONICS",
                     " -- USE THE FIFTH-ORDER STOKES THEORY");
      } else if (fail) {
        IERR = -1;
        ssfn_error(IERR, H, Hb);
      } else {
        store_row(IWAVE, H, N, effective);
        if (warn) {
          ListingWrite(2, "(/,A,F9.3,A,I4,A,A,F9.3)", "*** WARNING ***: WAVE HEIGHT", H, "(IWAVE= ",
                       IWAVE, ")", " EXCCEDS HEIGHT OF BREAKING WAVE REQUIRED BY STREAM FUNCTION ", Hb);
          if (lev >= 5)
            ListingWrite(1, "(A,F6.3,A)", "                 A SMALLER DAMPING FACTOR ", b.damping,
                         " IS USED. FOR SUCH VERY NON-LINEAR WAVE");
        }
      }
    }
  }
  b.d = DEPTH;
  if (lev >= 6) ListingWrite(2, "(A,/,A,I4)", "    WITH OUTPUT PARAMETER:", "    IERR=", IERR);
  if (lev >= 4) ListingWrite(1, "(A)", " LEAVING SUBROUTINE SSFN83");
}
