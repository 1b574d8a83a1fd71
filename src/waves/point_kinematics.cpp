// Surface elevation and particle kinematics of a deterministic wave at a
// point: linear waves with their stretching options above the still-water
// level, fifth-order Stokes, stream-function and cnoidal waves from their
// stored coefficients, calm sea.
#include "waves/point_kinematics.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <cstring>

#include "frame/page.h"
#include "waves/member_state.h"
#include "platform/numconv.h"
#include "platform/record_io.h"
#include "platform/vector_path.h"
#include "input/run_blocks.h"
#include "numerics/plane_angle.h"
#include "input/input_services.h"
#include "input/constrained_wave_block.h"
#include "waves/cnoidal.h"
#include "waves/newwave.h"
#include "waves/stream_function.h"
#include "waves/tank.h"
#include "waves/trig_arrays.h"
#include "waves/wave_services.h"

namespace {

constexpr float kTwoPi = 6.28318531f;

int trace_level() { return gPrintControlBlock.traceLevel; }

void error_return(std::string_view name, int ierr) {
  ListingWrite(3, "(/,A,A,/,A,I6)", " *** ERROR RETURN FROM ", name, "     ERROR FLAG = ", ierr);
}

float waco(int r, int c) { return gWaveTable.WACO(r, c); }
float depth() { return DEPTH; }

// Components of a wave along its heading: horizontal velocity and
// acceleration, vertical velocity and acceleration.
struct Along {
  float uh = 0.0f, w = 0.0f, ah = 0.0f, az = 0.0f;
};

float heading_distance(const float* P) {
  return P[0] * gCurrentMemberState.CBETA + P[1] * gCurrentMemberState.SBETA;
}

// The part of the preparation below that no point changes: the constants,
// no current and cleared coefficients, some twenty stores. On the AVX2
// path, 32-byte stores halve those of the coefficients (the values are only
// copied, the same on either path).
[[gnu::always_inline]] inline void prepare_constants_loop() {
  StreamFunctionBlock& s = gStreamFunctionBlock;
  s.set_pi(3.14159265f, 3.14159265358979323846);
  double* const X = s.coefficients();
  // Plain stores: a string store of this size costs more than the rest.
#pragma GCC unroll 32
  for (int j = 0; j < kMaxStreamOrder + 2; ++j) X[j] = 0.0;
  s.set_current(0, 0.0, 0.0, 0.0);
  s.mark_prepared();
}

void prepare_constants() { plat::plain_or_avx2<prepare_constants_loop>(); }

// Inputs of the stream-function and cnoidal routines, prepared at every
// call whatever the theory: constants, depth, height and period (the
// surface routine keeps the fitted constrained crest's height and period
// while a constrained wave is embedded), no current, cleared coefficients.
// The constant part is stored only when the block says it no longer holds
// it (every writer of those fields clears the block's flag): from one
// point of a linear wave to the next nothing touches it.
[[gnu::always_inline]] inline void prepare_blocks(bool keepConstrained) {
  StreamFunctionBlock& s = gStreamFunctionBlock;
  if (!s.preparedForPoints) [[unlikely]]
    prepare_constants();
  s.g = gEnvironmentConstants.gravity;
  s.gD = gEnvironmentConstants.constantsDouble[0];
  s.d = DEPTH;
  if (!(keepConstrained && gConstrainedWaveModule.constrainedWaveMode > 0)) {
    s.H = gCurrentMemberState.H;
    s.T = gCurrentMemberState.T;
  }
  CnoidalBlock& c = gCnoidalBlock;
  c.H = gCurrentMemberState.H;
  c.T = gCurrentMemberState.T;
  c.d = DEPTH;
  c.g = gEnvironmentConstants.gravity;
  c.A = c.m1 = c.L = c.K = c.yt = 0.0;
}

std::uint32_t bits(float v) { return std::bit_cast<std::uint32_t>(v); }
std::uint64_t bits64(double v) { return std::bit_cast<std::uint64_t>(v); }

// Phase 2 pi (X - c t) / L of a wave travelling at c = L / T.
// The celerity of the last wave is kept: the division stands at the head
// of every evaluation.
float steady_phase(float L, float X, float t) {
  static float lastL = 0.0f, lastT = 0.0f, c = std::nanf("");
  const float T = gCurrentMemberState.T;
  if (bits(L) != bits(lastL) || bits(T) != bits(lastT) || std::isnan(c)) {
    c = L / T;
    lastL = L;
    lastT = T;
  }
  return kTwoPi * (X - c * t) / L;
}

// Cosine and sine of a linear wave's phase. The member loads ask for the
// surface at a point and then for the kinematics there, at the same phase:
// the last phase's pair is kept.
struct PhaseMemo {
  std::uint32_t lastBits = 0;
  bool valid = false;
  float c = 0.0f, s = 0.0f;
};
constinit PhaseMemo gPhaseMemo;

[[gnu::always_inline]] inline void phase_cos_sin(float phi, float& c, float& s) {
  PhaseMemo& m = gPhaseMemo;
  if (!m.valid || bits(phi) != m.lastBits) {
    m.c = std::cos(phi);
    m.s = std::sin(phi);
    m.lastBits = bits(phi);
    m.valid = true;
  }
  c = m.c;
  s = m.s;
}

// The last stream-function surface found: everything the surface iteration
// reads (the wave's row, the phase, the start value, period, depth and
// current of the block) and what it gave (the elevation and the phase row).
// The member loads ask for the surface at a point and then for the
// kinematics there, which need the same surface again; a vertical member
// asks for one phase at every point.
struct StreamSurfaceMemo {
  bool valid = false;
  int N = 0;
  float L = 0.0f, M = 0.0f;  // row columns 1 and 2
  float coef[kMaxStreamOrder + 2] = {};  // row columns 3 .. N + 4
  float theta = 0.0f, H = 0.0f, T = 0.0f, d = 0.0f;
  int currentType = 0;
  double Us = 0.0, Ub = 0.0;
  double eta = 0.0;
  // Harmonics 1 .. N, with room for whole groups of four from 1.
  double cosn[kMaxStreamOrder + 4] = {}, sinn[kMaxStreamOrder + 4] = {};
};
constinit StreamSurfaceMemo gStreamSurfaceMemo;

// Surface elevation of the stream-function wave of row r at distance X and
// time t; leaves the coefficients and the phase row in the block. Of the
// row only the length, the number of unknowns and X(0) .. X(N+1) are read
// (each entry of the row lies on a page of its own); the block's later
// coefficients stay as prepared (zero), as no routine reads them.
double stream_surface(int r, float X, float t) {
  StreamFunctionBlock& s = gStreamFunctionBlock;
  double* const coef = s.coefficients();  // the row's coefficients go into X
  StreamSurfaceMemo& m = gStreamSurfaceMemo;
  const float L = waco(r, 1), Mf = waco(r, 2);
  const int M = int_sat(Mf + 0.1f);
  s.nUnknowns = M;
  const int N = s.N = std::clamp(M - 1, 0, kMaxStreamOrder);
  const float theta = steady_phase(L, X, t);
  const float H = gCurrentMemberState.H;
  if (stream_row_at_effective_depth(Mf)) [[unlikely]]
    s.d = stream_effective_depth(L);
  // The diagnostic lines of the iteration print at every call.
  // The phase first: it is what differs from one point to the next.
  // Reals by their bits: -0 is not +0 (the sines of the phase row keep the
  // sign of a zero phase).
  bool same = m.valid && bits(m.theta) == bits(theta) && trace_level() >= 0 && m.N == N && bits(m.L) == bits(L) &&
              bits(m.M) == bits(Mf) && bits(m.H) == bits(H) && bits(m.T) == bits(s.T) && bits(m.d) == bits(s.d) &&
              m.currentType == s.currentType && bits64(m.Us) == bits64(s.Us) && bits64(m.Ub) == bits64(s.Ub);
  // The row's coefficients go into the block, compared on the way with the
  // memo's when the rest agrees and else taken by the memo. The row's
  // columns and the block's phase row are walked from their first entry:
  // the index arithmetic of every entry costs more than its move.
  const float* w = &gWaveTable.WACO(r, 3);
  const std::ptrdiff_t wStep = &gWaveTable.WACO(r, 4) - w;
  if (same) {
    std::uint32_t diff = 0;
#pragma GCC unroll 4
    for (int j = 0; j <= N + 1; ++j) {
      const float v = w[j * wStep];
      diff |= bits(v) ^ bits(m.coef[j]);
      coef[j] = v;
    }
    same = diff == 0;
  }
  if (!same) {
    m.valid = false;
#pragma GCC unroll 4
    for (int j = 0; j <= N + 1; ++j) {
      const float v = w[j * wStep];
      m.coef[j] = v;
      coef[j] = v;
    }
    // Cosine and sine of the harmonics' single-precision angles, as the
    // library's functions give them, four at a time.
    library_sincos_multiples(N, theta, m.cosn + 1, m.sinn + 1);
  }
  if (stream_row_scaled(Mf)) [[unlikely]]
    unscale_stream_row(coef, N, L, s.d);
  double* cosRow = &s.COSN(1, 1);
  double* sinRow = &s.SINN(1, 1);
  const std::ptrdiff_t rowStep = &s.COSN(1, 2) - cosRow;
  const double *mc = m.cosn + 1, *ms = m.sinn + 1;
#pragma GCC unroll 4
  for (const double* end = mc + N; mc != end; ++mc, ++ms, cosRow += rowStep, sinRow += rowStep) {
    *cosRow = *mc;
    *sinRow = *ms;
  }
  if (same) return m.eta;
  double eta = 0.5 * H * (N >= 1 ? s.COSN(1, 1) : std::cos(theta));
  double err = 0.0;
  FSCALC(2, err, 1, H, &eta);
  m.N = N;
  m.L = L;
  m.M = Mf;
  m.theta = theta;
  m.H = H;
  m.T = s.T;
  m.d = s.d;
  m.currentType = s.currentType;
  m.Us = s.Us;
  m.Ub = s.Ub;
  m.eta = eta;
  m.valid = true;
  return eta;
}

// Surface elevation of the cnoidal wave of row r; leaves the elliptic
// functions of the phase in the block.
double cnoidal_surface(int r, float X, float t) {
  CnoidalBlock& c = gCnoidalBlock;
  const float L = waco(r, 1);
  c.A = waco(r, 2);
  c.m1 = waco(r, 3);
  c.L = L;
  c.K = waco(r, 4);
  c.yt = waco(r, 5);
  double eta = 0.0;
  CNSURF(steady_phase(L, X, t), eta);
  return eta;
}

// The tank's wave selector when the tank diffracts the linear waves (0 when
// no tank is given): 1 scattered wave only, 2 incident only, else both.
int tank_selector() {
  const TankParameters& t = gTankParameters;
  if (t.tankGiven == 0) return 0;
  return t.WAVOPT == 1 || t.WAVOPT == 2 ? t.WAVOPT : 3;
}

// Scattered-wave factors of the tank at P for the linear wave of row r:
// P1, P2 horizontal velocity, P3 vertical velocity and elevation.
void tank_factors(int r, const float* P, Complex& P1, Complex& P2, Complex& P3) {
  const TankParameters& t = gTankParameters;
  const int unit = gPrintControlBlock.printUnit;
  const float a = 0.5f * t.DIAM, k = waco(r, 3);
  int N = std::clamp(t.MAXQ, 0, kMaxTankOrder);
  Complex H[kMaxTankOrder + 1], DH[kMaxTankOrder + 1], Q[kMaxTankOrder + 1];
  HANKAR(N, H, DH, k * a);
  QNCOF(N, Q, DH, unit, t.PRSW);
  SCAT(P[0], P[1], t.centreX, t.centreY, a, k, gMemberLoadWorkBlock.BETA, Q, P1, P2, P3, N, unit, t.PRSW);
}

// Scattered elevation A Im(P3 e^(i omega t)).
float scattered_elevation(float A, Complex P3, float omega, float t) {
  return A * (P3.imag() * std::cos(omega * t) + P3.real() * std::sin(omega * t));
}

// The tank listing of the complex factors of one point.
void tank_listing(const Complex* cv, const Complex* sv, const Complex* gv, float omega) {
  const int unit = gPrintControlBlock.printUnit;
  auto row = [&](const char* text, Complex c) {
    rio::writef(unit, "(A,1P,4E15.5)", text, c.real(), c.imag(), std::abs(c), ANGL84(c.imag(), c.real()));
  };
  rio::writef(unit, "(A)", "     Final Results in WKIN84:");
  rio::writef(unit, "(A)", "    Incoming Wave Velocity, x-y-z-p Direction:");
  row(" X-coordinate factor,         CV1 =   ", cv[0]);
  row(" Y-coordinate factor,         CV2 =   ", cv[1]);
  row(" Z-coordinate factor,         CV3 =   ", cv[2]);
  row("    Pressure,                 CPR =   ", Complex(0, 0));
  rio::writef(unit, "(A)", "    Scattered Wave Velocity, x-y-z-p Direction:");
  row(" X-coordinate factor,       SCTVX =   ", sv[0]);
  row(" Y-coordinate factor,       SCTVY =   ", sv[1]);
  row(" Z-coordinate factor,       SCTVZ =   ", sv[2]);
  row("    Pressure,               SCTPR =   ", Complex(0, omega));
  rio::writef(unit, "(A)", "    Resulting Wave Velocity, x-y-z-p Direction:");
  row(" X-coordinate factor,      CGVEL1 =   ", gv[0]);
  row(" Y-coordinate factor,      CGVEL2 =   ", gv[1]);
  row(" Z-coordinate factor,      CGVEL3 =   ", gv[2]);
  row("    Pressure,              CGPRS  =   ", Complex(0, 0));
}

// Depth functions Ch and Sh of a linear wave (amplitude A, sinh kd S, 0 in
// deep water) at the level z stretched by option iwflg, eta the surface
// elevation of the Wheeler stretching. Inlined: the point loops call it at
// every point.
//
// Without Wheeler stretching the level does not move with the surface, and
// the member loads ask for the same points at every time step: the
// functions are kept per exponent argument, amplitude and sinh kd (their
// only inputs), in a table of the last ones found.
struct DepthMemoEntry {
  std::uint32_t arg = 0, A = 0, S = 0;
  bool valid = false;
  float ch = 0.0f, sh = 0.0f;
};
constexpr int kDepthMemoBits = 8;
constinit DepthMemoEntry gDepthMemo[1 << kDepthMemoBits];

[[gnu::always_inline]] inline void depth_functions_of(float A, float S, float x, float& ch, float& sh) {
  if (S != 0.0f) {
    // One exponential gives both hyperbolic functions: with m = e^x - 1,
    // cosh x = (e^x + 1/e^x) / 2 and sinh x = (m + m / e^x) / 2, in double
    // precision and from expm1 so that sinh keeps its relative accuracy
    // down to the sea bed (both round to the nearest float).
    const double m = std::expm1(static_cast<double>(x)), e = m + 1.0;
    const float cosh_kz = static_cast<float>(0.5 * (e + 1.0 / e)), sinh_kz = static_cast<float>(0.5 * (m + m / e));
    ch = A * cosh_kz / S;
    sh = A * sinh_kz / S;
  } else {
    ch = sh = A * std::exp(x);  // deep-water form
  }
}

[[gnu::always_inline]] inline void linear_depth_functions(float A, float k, float S, float z, int iwflg, float eta, float& ch,
                            float& sh) {
  const float d = depth();
  float zs = z;
  if (iwflg <= 1) {
    zs = std::min(z, d);  // above still water: the values at still water
  } else if (iwflg == 3) {
    zs = d + (z - d - eta) / (1.0f + eta / d);  // Wheeler: surface mapped to still water
    depth_functions_of(A, S, S != 0.0f ? k * zs : k * (zs - d), ch, sh);
    return;
  }
  const float x = S != 0.0f ? k * zs : k * (zs - d);
  const std::uint32_t xb = bits(x), ab = bits(A), sb = bits(S);
  DepthMemoEntry& m = gDepthMemo[((xb ^ (sb >> 7)) * 0x9E3779B1u) >> (32 - kDepthMemoBits)];
  if (!m.valid || m.arg != xb || m.A != ab || m.S != sb) {
    depth_functions_of(A, S, x, m.ch, m.sh);
    m.arg = xb;
    m.A = ab;
    m.S = sb;
    m.valid = true;
  }
  ch = m.ch;
  sh = m.sh;
}

// Linear wave of row r at P and time t with the tank's diffraction:
// global velocity and acceleration before the kinematics factors.
void linear_tank(int r, const float* P, float t, int iwflg, float* vel, float* acc) {
  const float omega = waco(r, 2), k = waco(r, 3), A = waco(r, 4), S = waco(r, 5);
  const float X = heading_distance(P);
  const float phi = omega * t - k * X;
  const int sel = tank_selector();
  Complex P1, P2, P3;
  if (sel != 2) tank_factors(r, P, P1, P2, P3);
  float eta = A * std::cos(phi);
  if (iwflg == 3 && sel != 2) eta += scattered_elevation(A, P3, omega, t);
  float ch, sh;
  linear_depth_functions(A, k, S, P[2], iwflg, eta, ch, sh);
  const float cb = gCurrentMemberState.CBETA, sb = gCurrentMemberState.SBETA;
  const Complex i(0, 1), e = std::polar(1.0f, -k * X);
  Complex cv[3], ca[3], sv[3], sa[3], gv[3], ga[3];
  if (sel != 1) {
    cv[0] = omega * ch * cb * e;
    cv[1] = omega * ch * sb * e;
    cv[2] = i * omega * sh * e;
    ca[0] = i * (omega * omega * ch * cb) * e;
    ca[1] = i * (omega * omega * ch * sb) * e;
    ca[2] = -(omega * omega * sh) * e;
  }
  if (sel != 2) {
    sv[0] = omega * ch * P1;
    sv[1] = omega * ch * P2;
    sv[2] = omega * sh * P3;
    for (int j = 0; j < 3; ++j) sa[j] = i * omega * sv[j];
  }
  const Complex et = std::polar(1.0f, omega * t);
  for (int j = 0; j < 3; ++j) {
    gv[j] = cv[j] + sv[j];
    ga[j] = ca[j] + sa[j];
    vel[j] = (gv[j] * et).real();
    acc[j] = (ga[j] * et).real();
  }
  if (gTankParameters.PRSW >= 6) tank_listing(cv, sv, gv, omega);
}

// Linear wave of row r at level z and time t, stretched by option iwflg
// above the still-water level.
[[gnu::always_inline]] inline Along linear_along(int r, const float* P, float t, int iwflg) {
  const float omega = waco(r, 2), k = waco(r, 3), A = waco(r, 4), S = waco(r, 5);
  const float phi = omega * t - k * heading_distance(P);
  float c, s;
  phase_cos_sin(phi, c, s);
  float ch, sh;
  linear_depth_functions(A, k, S, P[2], iwflg, A * c, ch, sh);
  Along o;
  o.uh = omega * ch * c;
  o.w = -omega * sh * s;
  o.ah = -omega * omega * ch * s;
  o.az = -omega * omega * sh * c;
  return o;
}

// The NewWave of the NEWW cards at distance X, time t and height z above the
// sea bed: surface (mode 2) or surface and kinematics (mode 3); eta the
// surface above still water. A failure sets IERR.
Along newwave_along(int mode, float X, float t, float z, float& eta, int& IERR) {
  const float* v = gNewWaveCardValues.values;
  const float theta = v[7] * kTwoPi / 360.0f;
  int freez = 0, nf = 0;
  float ds = 0, delta = 0, tz = 0, L = 0;
  Along o;
  EVAKIN(mode, 0, 0, freez, 0, gEnvironmentConstants.gravity, gCurrentMemberState.H, 0.0f, 0.0f, 0.0f,
         theta, depth(), 0.0f, ds, delta, nf, 0.0f, 0.0f, X, t, v[10], z - depth(), 0, nullptr, nullptr,
         tz, L, eta, o.uh, o.ah, o.w, o.az, IERR);
  return o;
}

// Fifth-order Stokes wave of row r (coefficients of its set-up), z unchanged.
Along stokes_along(int r, const float* P, float t) {
  const float L = waco(r, 1), lam = waco(r, 2), c = waco(r, 3);
  const float d = depth();
  const float z = P[2];
  const float k = kTwoPi / L;
  const float theta = k * (heading_distance(P) - c * t);
  // cos(n theta) and sin(n theta) of the harmonics, the library's values.
  float cosn[8], sinn[8];
  library_sincos_multiples(5, theta, cosn, sinn);
  Along o;
  if (k * d <= 10.0f) {
    for (int n = 1; n <= 5; ++n) {
      const float g = waco(r, 9 + n);
      const float chz = std::cosh(n * k * z), shz = std::sinh(n * k * z);
      const float cn = cosn[n - 1], sn = sinn[n - 1];
      o.uh += n * g * chz * cn;
      o.w += n * g * shz * sn;
      o.ah += n * n * g * chz * sn;
      o.az += n * n * g * shz * cn;
    }
  } else {
    const float l2 = lam * lam, l4 = l2 * l2;
    const float C[3] = {0.5f * lam * (2.0f - 1.25f * l2 - (37.0f / 24.0f) * l4), l4,
                        1.5f * l4 * lam};
    for (int n = 1; n <= 3; ++n) {
      const float e1 = std::exp(n * k * (z - d)), e2 = std::exp(-n * k * (z + d));
      const float E = e1 + e2, F = e1 - e2;
      const float cn = cosn[n - 1], sn = sinn[n - 1];
      o.uh += C[n - 1] * E * cn;
      o.w += C[n - 1] * F * sn;
      o.ah += n * C[n - 1] * E * sn;
      o.az += n * C[n - 1] * F * cn;
    }
  }
  o.uh *= c;
  o.w *= c;
  o.ah *= k * c * c;
  o.az *= -k * c * c;
  return o;
}

// Stream-function (theory 6) or cnoidal (7) wave of row r: the surface at
// the point, then the kinematics at the point or, above the surface, at the
// surface. zw receives the surface height above the sea bed.
Along steady_along(int theory, int r, const float* P, float t, float& zw) {
  const float X = heading_distance(P);
  const double d = depth();
  const double eta = theory == 6 ? stream_surface(r, X, t) : cnoidal_surface(r, X, t);
  zw = static_cast<float>(d + eta);
  const float z = std::min(P[2], zw);
  const StreamFunctionBlock& s = gStreamFunctionBlock;
  if (theory == 7) {
    CNKIN(z, zw);
  } else if (stream_row_at_effective_depth(waco(r, 2))) [[unlikely]] {
    // A row fitted at an effective depth: the point at its distance below
    // the still-water level, at the effective sea bed when deeper (the
    // wave's motion there is e^(-4 pi), some 4e-6, of that at the surface).
    SFVELS(waco(r, 1), static_cast<float>(std::max(0.0, z - (d - s.d))));
  } else {
    SFVELS(waco(r, 1), z);
  }
  Along o;
  o.uh = static_cast<float>(s.u);
  o.w = static_cast<float>(s.w);
  o.ah = static_cast<float>(s.ax);
  o.az = static_cast<float>(s.az);
  return o;
}

// Global velocity and acceleration of components a along the heading,
// after the kinematics factor f on the horizontal components.
[[gnu::always_inline]] inline void along_to_global(const Along& a, float f, float* vel, float* acc) {
  const float cb = gCurrentMemberState.CBETA, sb = gCurrentMemberState.SBETA;
  vel[0] = a.uh * cb * f;
  vel[1] = a.uh * sb * f;
  vel[2] = a.w;
  acc[0] = a.ah * cb * f;
  acc[1] = a.ah * sb * f;
  acc[2] = a.az;
}

// Global velocity and acceleration of the linear wave of row r at P and
// time t without a tank, after the kinematics factor f on the horizontal
// components. Inlined: WKIN84 takes this branch without the general
// routine's call.
[[gnu::always_inline]] inline void linear_global(int r, const float* P, float t, int iwflg, float f, float* vel,
                                                 float* acc) {
  along_to_global(linear_along(r, P, t, iwflg), f, vel, acc);
}

// Global velocity and acceleration of the current wave at P and time t,
// after the wave-kinematics factors on the horizontal components; zw is the
// surface level of the stream-function and cnoidal branches.
void global_kinematics(const float* P, float t, float* vel, float* acc, float& zw, int& IERR,
                       bool withTank = true) {
  const int r = gMemberLoopControl.IW;
  const float f = gMemberLoadWorkBlock.WKFACT * KINSCA;
  if (withTank && gMemberLoopControl.IWTHE == 1 && tank_selector() != 0) {
    linear_tank(r, P, t, gMemberLoopControl.IWFLG, vel, acc);
    vel[0] *= f;
    vel[1] *= f;
    acc[0] *= f;
    acc[1] *= f;
    return;
  }
  if (gMemberLoopControl.IWTHE == 1) {
    linear_global(r, P, t, gMemberLoopControl.IWFLG, f, vel, acc);
    return;
  }
  Along a;
  switch (gMemberLoopControl.IWTHE) {
    case 5: a = stokes_along(r, P, t); break;
    case 6: case 7: a = steady_along(gMemberLoopControl.IWTHE, r, P, t, zw); break;
    case 8: {
      float eta = 0.0f;
      a = newwave_along(3, heading_distance(P), t, P[2], eta, IERR);
      break;
    }
    default: break;  // calm sea and theories without kinematics here: at rest
  }
  along_to_global(a, f, vel, acc);
}

void to_member_axes(const float* vel, const float* acc) {
  const float* R = gCurrentMemberState.ROTM.data();
  ROTV84(vel, R, gMemberGeometryBlock.WVEL.data());
  ROTV84(acc, R, gMemberGeometryBlock.WACC.data());
}

void trace_inputs(std::string_view name, float t, const float* P) {
  const int r = gMemberLoopControl.IW;
  ListingWrite(1, "(A)", "    WITH COMMON INPUT PARAMETERS:");
  ListingWrite(1, "(A,I5,A,I3,1P,A,E12.5,A,E12.5,A,E12.5)", "    IW=", gMemberLoopControl.IW,
               name == "WSUR84" ? " IWTHE=" : "IWTHE=", gMemberLoopControl.IWTHE,
               name == "WSUR84" ? " H=" : "H=", gCurrentMemberState.H,
               name == "WSUR84" ? " T=" : "T=", gCurrentMemberState.T, " TIME=", t);
  if (name == "WSUR84") return;
  float w[14];
  for (int c = 1; c <= 14; ++c) w[c - 1] = r >= 1 ? waco(r, c) : 0.0f;
  ListingWrite(1, "(A,1P,7E12.4)", "    WACO: ", rio::arr(w, 7));
  ListingWrite(1, "(A,1P,7E12.4)", "    WACO: ", rio::arr(w + 7, 7));
  ListingWrite(1, "(A,1P,3E12.4)", "    P: ", rio::arr(P, 3));
}

void trace_leaving(std::string_view name, const float* vel, const float* acc, float zw,
                   bool members) {
  const int lev = trace_level();
  if (lev >= 10) {
    ListingWrite(1, "(A)", "    INTERNAL PARAMETERS WKIN84:");
    if (acc)
      ListingWrite(1, "(A,1P,3E12.4,A,3E12.4,A,E12.4)", "    VEL: ", rio::arr(vel, 3), " ACC: ",
                   rio::arr(acc, 3), " ZW=", zw);
    else
      ListingWrite(1, "(A,1P,3E12.4,A,E12.4)", "    VEL: ", rio::arr(vel, 3), " ZW=", zw);
  }
  if (lev >= 9 && members) {
    ListingWrite(1, "(A)", "    WITH COMMON OUTPUT PARAMETERS:");
    ListingWrite(1, "(A,1P,3E12.4,A,3E12.4)", "    WVEL: ", rio::arr(gMemberGeometryBlock.WVEL.data(), 3),
                 " WACC: ", rio::arr(gMemberGeometryBlock.WACC.data(), 3));
  }
  if (lev >= 7) ListingWrite(1, "(A,A)", " LEAVING SUBROUTINE ", name);
}

// The linear wave of WSKN84_POINTS: its row's values and the member's.
struct LinearPointWave {
  float omega, k, A, S;  // frequency (rad/s), wave number (1/m), amplitude (m), sinh kd (0 deep)
  float d, t;            // still-water level above the sea bed (m), time (s)
  float cb, sb, f;       // heading cosine and sine, kinematics factor of the horizontal components
  int iwflg;             // stretching option above still water
  float R[9];            // member rotation, 3 x 3 by columns
};

// Four points at a time in SSE registers (two for four doubles). The
// arithmetic below is, lane by lane, that of the single-point routines:
// the same operations in the same order on the same types.
typedef float F4 __attribute__((vector_size(16)));
typedef double D4 __attribute__((vector_size(32)));

constexpr int kPointChunk = 128;  // most points of one pass over the local arrays

// The exponentials of the depth functions of WSKN84_POINTS per point of the
// call (its place in the list): without Wheeler stretching a point's level
// stays, and the member loads pass a member's points at every time step.
// An entry holds the exponent's bits, which function it took (1 the double
// expm1, 2 the float exp of deep water, 0 nothing) and the result; a point
// takes it only for the same function of the same bits.
constexpr int kBatchMemoPoints = 512;
struct BatchDepthMemo {
  std::uint32_t arg[kBatchMemoPoints];
  std::uint8_t kind[kBatchMemoPoints];
  double value[kBatchMemoPoints];
};
constinit BatchDepthMemo gBatchDepthMemo{};

F4 load4(const float* p) {
  F4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
void store4(float* p, F4 v) { std::memcpy(p, &v, sizeof v); }

// x, y and z of four points P(3, 4) stored point after point.
void split_points(const float* P, F4& x, F4& y, F4& z) {
  const F4 a = load4(P), b = load4(P + 4), c = load4(P + 8);  // x0 y0 z0 x1 | y1 z1 x2 y2 | z2 x3 y3 z3
  const F4 x01 = __builtin_shufflevector(a, b, 0, 3, 4, 5);   // x0 x1 y1 z1
  const F4 x23 = __builtin_shufflevector(b, c, 2, 3, 5, 6);   // x2 y2 x3 y3
  const F4 y01 = __builtin_shufflevector(a, b, 1, 4, 1, 4);   // y0 y1 y0 y1
  const F4 z01 = __builtin_shufflevector(a, b, 2, 5, 2, 5);   // z0 z1 z0 z1
  x = __builtin_shufflevector(x01, x23, 0, 1, 4, 6);
  y = __builtin_shufflevector(y01, x23, 0, 1, 5, 7);
  z = __builtin_shufflevector(z01, c, 0, 1, 4, 7);
}

// The inverse: components u, v, w of four points into OUT(3, 4).
void join_points(float* OUT, F4 u, F4 v, F4 w) {
  const F4 uv01 = __builtin_shufflevector(u, v, 0, 4, 1, 5);   // u0 v0 u1 v1
  const F4 uv23 = __builtin_shufflevector(u, v, 2, 6, 3, 7);   // u2 v2 u3 v3
  const F4 vw1 = __builtin_shufflevector(uv01, w, 3, 5, 3, 5);  // v1 w1 v1 w1
  store4(OUT, __builtin_shufflevector(uv01, w, 0, 1, 4, 2));      // u0 v0 w0 u1
  store4(OUT + 4, __builtin_shufflevector(vw1, uv23, 0, 1, 4, 5));  // v1 w1 u2 v2
  store4(OUT + 8, __builtin_shufflevector(w, uv23, 2, 6, 7, 3));    // w2 u3 v3 w3
}

// Surface and member-axis kinematics of 4 <= n <= kPointChunk points:
// passes over local arrays, so that the library's cos, sin and expm1 run in
// loops of their own and the arithmetic between them four points at a time.
// When n is no multiple of four the last group is the last four points,
// which overlaps the group before it: those points are computed twice, to
// the same values. The wave's values are taken by value: the compiler then
// knows that the stores into the results leave them alone.
// first is the place of the chunk's first point in the call's list.
void linear_point_chunk(const LinearPointWave w, int first, int n, const float* P, float* ZW, float* VEL,
                        float* ACC) {
  alignas(16) float phi[kPointChunk], z[kPointChunk], c[kPointChunk], sn[kPointChunk], arg[kPointChunk];
  alignas(16) double m[kPointChunk];
  if (n < 4) return;
  // First point of the group that starts at i.
  auto group = [n](int i) { return std::min(i, n - 4); };
  const float omegaT = w.omega * w.t;

  // Phases and levels.
  for (int i = 0; i < n; i += 4) {
    const int g = group(i);
    F4 x, y, zz;
    split_points(P + 3 * g, x, y, zz);
    store4(phi + g, omegaT - w.k * (x * w.cb + y * w.sb));
    store4(z + g, zz);
  }

  // Cosine and sine, with the memo of the single-point routines: points
  // that share a phase (a vertical member's) share one pair.
  PhaseMemo& memo = gPhaseMemo;
  // An empty memo holds bits that differ from the first phase's.
  std::uint32_t lastBits = memo.valid ? memo.lastBits : ~bits(phi[0]);
  float lastC = memo.c, lastS = memo.s;
  for (int i = 0; i < n; ++i) {
    const std::uint32_t b = bits(phi[i]);
    if (b != lastBits) {
      lastC = std::cos(phi[i]);
      lastS = std::sin(phi[i]);
      lastBits = b;
    }
    c[i] = lastC;
    sn[i] = lastS;
  }
  memo.lastBits = lastBits;
  memo.valid = true;
  memo.c = lastC;
  memo.s = lastS;

  // Surface, stretched level and the exponent of the depth functions.
  const float d = w.d;
  const bool deep = w.S == 0.0f;
  for (int i = 0; i < n; i += 4) {
    const int g = group(i);
    const F4 eta = w.A * load4(c + g);
    store4(ZW + g, d + eta);
    const F4 zi = load4(z + g);
    F4 zs = zi;
    if (w.iwflg <= 1) {
      const F4 dv = {d, d, d, d};
      zs = dv < zi ? dv : zi;  // std::min(z, d)
    } else if (w.iwflg == 3) {
      zs = d + (zi - d - eta) / (1.0f + eta / d);
    }
    store4(arg + g, deep ? w.k * (zs - d) : w.k * zs);
  }

  // The library's exponentials: the double expm1 of sinh kd != 0, else the
  // float exp of the deep-water form (kept in arg).
  // Under Wheeler stretching the levels move with the surface: no memo.
  const int kept = w.iwflg == 3 ? 0 : std::clamp(kBatchMemoPoints - first, 0, n);
  BatchDepthMemo& dm = gBatchDepthMemo;
  if (!deep) {
    for (int i = 0; i < kept; ++i) {
      const int e = first + i;
      const std::uint32_t b = bits(arg[i]);
      if (dm.kind[e] != 1 || dm.arg[e] != b) {
        dm.value[e] = std::expm1(static_cast<double>(arg[i]));
        dm.arg[e] = b;
        dm.kind[e] = 1;
      }
      m[i] = dm.value[e];
    }
    for (int i = kept; i < n; ++i) m[i] = std::expm1(static_cast<double>(arg[i]));
  } else {
    for (int i = 0; i < kept; ++i) {
      const int e = first + i;
      const std::uint32_t b = bits(arg[i]);
      if (dm.kind[e] != 2 || dm.arg[e] != b) {
        dm.value[e] = std::exp(arg[i]);
        dm.arg[e] = b;
        dm.kind[e] = 2;
      }
      arg[i] = static_cast<float>(dm.value[e]);
    }
    for (int i = kept; i < n; ++i) arg[i] = std::exp(arg[i]);
  }

  // Depth functions, global kinematics and the rotation into member axes.
  const float* R = w.R;  // a copy of its own
  const float negOmega = -w.omega, negOmega2 = -w.omega * w.omega;
  for (int i = 0; i < n; i += 4) {
    const int g = group(i);
    F4 ch, sh;
    if (!deep) {
      // cosh x = (e^x + 1/e^x) / 2 and sinh x = (m + m / e^x) / 2 with
      // m = e^x - 1, in double, each rounded to float.
      D4 md;
      std::memcpy(&md, m + g, sizeof md);
      const D4 e = md + 1.0;
      const F4 coshKz = __builtin_convertvector(0.5 * (e + 1.0 / e), F4);
      const F4 sinhKz = __builtin_convertvector(0.5 * (md + md / e), F4);
      ch = w.A * coshKz / w.S;
      sh = w.A * sinhKz / w.S;
    } else {
      ch = sh = w.A * load4(arg + g);
    }
    const F4 ci = load4(c + g), si = load4(sn + g);
    const F4 uh = w.omega * ch * ci, ww = negOmega * sh * si;
    const F4 ah = negOmega2 * ch * si, az = negOmega2 * sh * ci;
    const F4 v0 = uh * w.cb * w.f, v1 = uh * w.sb * w.f;
    const F4 a0 = ah * w.cb * w.f, a1 = ah * w.sb * w.f;
    // ROTV84's product, row by row in its order.
    const F4 vr0 = R[0] * v0 + R[3] * v1 + R[6] * ww;
    const F4 vr1 = R[1] * v0 + R[4] * v1 + R[7] * ww;
    const F4 vr2 = R[2] * v0 + R[5] * v1 + R[8] * ww;
    const F4 ar0 = R[0] * a0 + R[3] * a1 + R[6] * az;
    const F4 ar1 = R[1] * a0 + R[4] * a1 + R[7] * az;
    const F4 ar2 = R[2] * a0 + R[5] * a1 + R[8] * az;
    join_points(VEL + 3 * g, vr0, vr1, vr2);
    join_points(ACC + 3 * g, ar0, ar1, ar2);
  }
}

// Surface height ZW at P of the wave of theory `theory` (row IW) after the
// blocks' preparation: every theory but the linear wave without a tank.
void other_surface(int theory, const float* P, float& ZW, int& IERR) {
  const int r = gMemberLoopControl.IW;
  const float d = depth();
  const float X = heading_distance(P);
  const float t = gCurrentMemberState.TIME;
  switch (theory) {
    case 1: {
      const float omega = waco(r, 2), A = waco(r, 4);
      const float phi = omega * t - waco(r, 3) * X;
      const int sel = tank_selector();
      float c = 0.0f, sn = 0.0f;
      if (sel != 1) phase_cos_sin(phi, c, sn);
      float eta = sel == 1 ? 0.0f : A * c;
      if (sel != 0 && sel != 2) {
        Complex P1, P2, P3;
        tank_factors(r, P, P1, P2, P3);
        eta += scattered_elevation(A, P3, omega, t);
      }
      ZW = d + eta;
      break;
    }
    case 5: {
      const float L = waco(r, 1), lam = waco(r, 2), c = waco(r, 3);
      const float theta = kTwoPi * (X - c * t) / L;
      const float l2 = lam * lam, l3 = l2 * lam, l4 = l3 * lam, l5 = l4 * lam;
      float cn[8], sn[8];
      library_sincos_multiples(5, theta, cn, sn);
      const float eta =
          (L / kTwoPi) *
          (lam * cn[0] + (waco(r, 4) * l2 + waco(r, 5) * l4) * cn[1] + (waco(r, 6) * l3 + waco(r, 7) * l5) * cn[2] +
           waco(r, 8) * l4 * cn[3] + waco(r, 9) * l5 * cn[4]);
      ZW = d + eta;
      break;
    }
    case 6: ZW = static_cast<float>(static_cast<double>(d) + stream_surface(r, X, t)); break;
    case 7: ZW = static_cast<float>(static_cast<double>(d) + cnoidal_surface(r, X, t)); break;
    case 8: {
      float eta = 0.0f;
      newwave_along(2, X, t, P[2], eta, IERR);
      ZW = d + eta;
      break;
    }
    case 9: ZW = d; break;
    default: break;  // no surface of this theory here: ZW is left as it is
  }
}

}  // namespace

void WSUR84(const float* P, float& ZW, int& IERR) {
  const int lev = trace_level();
  if (lev >= 7) ListingWrite(1, "(A)", " ENTERING SUBROUTINE WSUR84");
  if (lev >= 8) trace_inputs("WSUR84", gCurrentMemberState.TIME, P);
  const int theory = gMemberLoopControl.IWTHE;
  if (theory == 1 && tank_selector() == 0) [[likely]] {
    // The linear wave reads nothing of the blocks that the preparation
    // sets: they are set after it, while its last operations complete.
    const int r = gMemberLoopControl.IW;
    const float phi = waco(r, 2) * gCurrentMemberState.TIME - waco(r, 3) * heading_distance(P);
    float c, sn;
    phase_cos_sin(phi, c, sn);
    ZW = depth() + waco(r, 4) * c;
    prepare_blocks(true);
  } else {
    prepare_blocks(true);
    other_surface(theory, P, ZW, IERR);
  }
  if (IERR < 0) error_return("WSUR84", IERR);
  if (lev >= 9) {
    ListingWrite(1, "(A)", "    WITH COMMON OUTPUT PARAMETERS:");
    ListingWrite(1, "(A,1PE12.5)", "    ZW=", ZW);
  }
  if (lev >= 7) ListingWrite(1, "(A)", " LEAVING SUBROUTINE WSUR84");
}

void WKIN84(const float* P, int& IERR) {
  const int lev = trace_level();
  if (lev >= 7) ListingWrite(1, "(A)", " ENTERING SUBROUTINE WKIN84");
  if (lev >= 8) trace_inputs("WKIN84", gCurrentMemberState.TIME, P);
  float vel[3], acc[3], zw = 0.0f;
  const MemberLoopControl& l = gMemberLoopControl;
  if (l.IWTHE == 1 && tank_selector() == 0) [[likely]] {
    // The linear wave reads nothing of the blocks that the preparation
    // sets: they are set after it, while its last operations complete.
    linear_global(l.IW, P, gCurrentMemberState.TIME, l.IWFLG, gMemberLoadWorkBlock.WKFACT * KINSCA, vel, acc);
    prepare_blocks(false);
  } else {
    prepare_blocks(false);
    global_kinematics(P, gCurrentMemberState.TIME, vel, acc, zw, IERR);
  }
  to_member_axes(vel, acc);
  if (IERR < 0) error_return("WKIN84", IERR);
  if (lev >= 7) trace_leaving("WKIN84", vel, acc, zw, true);
}

void WKIN84_POINTS(int NPT, const float* P, float* VEL, float* ACC, int IGLOB, int& IERR) {
  const int lev = trace_level();
  if (lev >= 7) ListingWrite(1, "(A)", " ENTERING SUBROUTINE WKIN84");
  prepare_blocks(false);
  float vel[3] = {0, 0, 0}, acc[3] = {0, 0, 0}, zw = 0.0f;
  for (int i = 0; i < NPT; ++i) {
    global_kinematics(P + 3 * i, gCurrentMemberState.TIME, vel, acc, zw, IERR);
    to_member_axes(vel, acc);
    const float* v = IGLOB > 0 ? vel : gMemberGeometryBlock.WVEL.data();
    const float* a = IGLOB > 0 ? acc : gMemberGeometryBlock.WACC.data();
    std::copy(v, v + 3, VEL + 3 * i);
    std::copy(a, a + 3, ACC + 3 * i);
  }
  if (IERR < 0) error_return("WKIN84", IERR);
  trace_leaving("WKIN84", vel, acc, zw, NPT >= 1);
}

bool WSKN84_POINTS(int NPT, const float* P, float* ZW, float* VEL, float* ACC) {
  const MemberLoopControl& l = gMemberLoopControl;
  const CurrentMemberState& s = gCurrentMemberState;
  if (l.IWTHE != 1 || tank_selector() != 0 || !(s.H > 0.0f)) return false;
  // The blocks as WSUR84 and WKIN84 leave them: the kinematics' preparation
  // overwrites all that the surface's one sets.
  prepare_blocks(false);
  const int r = l.IW;
  LinearPointWave w{waco(r, 2), waco(r, 3), waco(r, 4), waco(r, 5), depth(), s.TIME, s.CBETA, s.SBETA,
                    gMemberLoadWorkBlock.WKFACT * KINSCA, l.IWFLG, {}};
  std::copy(s.ROTM.data(), s.ROTM.data() + 9, w.R);
  if (NPT < 4) {
    // Fewer than four: filled up with copies of the last point.
    float p[12], zw[4], vel[12], acc[12];
    for (int j = 0; j < 12; ++j) p[j] = P[3 * std::min(j / 3, NPT - 1) + j % 3];
    if (NPT >= 1) linear_point_chunk(w, 0, 4, p, zw, vel, acc);
    for (int i = 0; i < NPT; ++i) ZW[i] = zw[i];
    for (int j = 0; j < 3 * NPT; ++j) {
      VEL[j] = vel[j];
      ACC[j] = acc[j];
    }
    return true;
  }
  // Chunks of at least four points.
  for (int i = 0; i < NPT;) {
    const int rest = NPT - i, n = rest <= kPointChunk ? rest : std::min(kPointChunk, rest - 4);
    linear_point_chunk(w, i, n, P + 3 * i, ZW + i, VEL + 3 * i, ACC + 3 * i);
    i += n;
  }
  return true;
}

void WUM084(const float* P, float& UM0, int& IERR) {
  const int lev = trace_level();
  if (lev >= 7) ListingWrite(1, "(A)", " ENTERING SUBROUTINE WUM084");
  if (lev >= 8) trace_inputs("WUM084", 0.0f, P);
  prepare_blocks(false);
  float vel[3], acc[3], zw = 0.0f;
  global_kinematics(P, 0.0f, vel, acc, zw, IERR, false);
  UM0 = std::sqrt(vel[0] * vel[0] + vel[1] * vel[1]);
  if (IERR < 0) error_return("WUM084", IERR);
  if (lev >= 10) {
    ListingWrite(1, "(A)", "    INTERNAL PARAMETERS WKIN84:");
    ListingWrite(1, "(A,1P,3E12.4,A,E12.4)", "    VEL: ", rio::arr(vel, 3), " ZW=", zw);
  }
  if (lev >= 7) ListingWrite(1, "(A)", " LEAVING SUBROUTINE WUM084");
}

void reset_kinematics_memos() {
  gPhaseMemo = PhaseMemo{};
  for (DepthMemoEntry& e : gDepthMemo) e = DepthMemoEntry{};
  gStreamSurfaceMemo = StreamSurfaceMemo{};
  std::fill(std::begin(gBatchDepthMemo.kind), std::end(gBatchDepthMemo.kind), std::uint8_t{0});
}
