// Diffraction around the tank.
#include "waves/tank.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "numerics/plane_angle.h"
#include "numerics/bessel.h"
#include "platform/record_io.h"
#include "waves/wave_services.h"

namespace {

// Floor that stands in for minus infinity in Y_n: BYARR stores it and tests for it by exact
// equality, so the value written and the value compared must stay the same constant.
constexpr float kMostNegative = -std::numeric_limits<float>::max();

// Keeps a value within the single-precision range.
float saturate(float v) {
  // A NaN passes through unchanged, while an infinity becomes the largest finite value of its
  // sign.
  if (std::isnan(v)) return v;
  return std::clamp(v, kMostNegative, std::numeric_limits<float>::max());
}

void line(int unit, const char* text) { rio::writef(unit, "(A)", text); }

void complex_line(int unit, const char* label, Complex c) {
  rio::writef(unit, "(A,1P,2E15.5)", label, c.real(), c.imag());
}

}  // namespace

// Each order is evaluated on its own, because the upward recurrence used for Y_n loses accuracy
// for J_n once n exceeds X. At X = 0 the exact values 1, 0, 0, ... are stored without calling
// BESJN.
void BJARR(int N, float* JA, float X) {
  for (int n = 0; n <= N; ++n) JA[n] = X == 0.0f ? (n == 0 ? 1.0f : 0.0f) : BESJN(n, X);
}

void BYARR(int N, float* YA, float X) {
  if (N < 0) return;
  YA[0] = BESYN(0, X);
  if (N == 0) return;
  YA[1] = BESYN(1, X);
  for (int n = 1; n < N; ++n) {
    // The recurrence divides by X, so at zero every higher order repeats the value of order 1.
    if (X == 0.0f) {
      YA[n + 1] = YA[1];
      continue;
    }
    // Y_n runs to minus infinity at small arguments: held at the most
    // negative finite value, where -inf + inf would give a NaN.
    YA[n + 1] = YA[n] == kMostNegative ? kMostNegative
                                       : saturate(2.0f * static_cast<float>(n) * YA[n] / X - YA[n - 1]);
  }
}

// Uses J_N' = N J_N / X - J_(N+1). At X = 0, where that divides by zero, the limits are returned:
// 1/2 for order 1 and 0 for the others.
float BJDER(int N, float X) {
  if (X == 0.0f) return N == 1 ? 0.5f : 0.0f;
  return static_cast<float>(N) * BESJN(N, X) / X - BESJN(N + 1, X);
}

float BYDER(int N, float X) {
  // Y_N' grows to plus infinity as X falls to zero; a large finite number takes its place so that
  // later arithmetic stays finite.
  if (X == 0.0f) return 1.0e15f;
  return saturate(static_cast<float>(N) * BESYN(N, X) / X - BESYN(N + 1, X));
}

void HANKAR(int N, Complex* H, Complex* DH, float X) {
  // The clamp keeps the local arrays in bounds; H and DH must have room for the clamped N + 1
  // values.
  N = std::clamp(N, 0, kMaxTankOrder);
  float J[kMaxTankOrder + 1], Y[kMaxTankOrder + 1];
  BJARR(N, J, X);
  BYARR(N, Y, X);
  for (int n = 0; n <= N; ++n) H[n] = Complex(J[n], -Y[n]);
  // Order 0 has no order below it for the recurrence in the loop, so its derivatives come from
  // BJDER and BYDER.
  DH[0] = Complex(BJDER(0, X), -BYDER(0, X));
  for (int n = 1; n <= N; ++n) {
    const float fn = static_cast<float>(n);
    const float dj = X == 0.0f ? BJDER(n, X) : J[n - 1] - fn * J[n] / X;
    // Where Y[n] sits at its negative floor and X is small, the quotient overflows and the
    // derivative is held at the largest positive value.
    const float dy = X == 0.0f ? BYDER(n, X) : saturate(Y[n - 1] - fn * Y[n] / X);
    DH[n] = Complex(dj, -dy);
  }
}

// Each coefficient makes the radial velocity of incident plus scattered wave vanish at the wall:
// -J_n' / H_n', times the weight of order n in the plane wave's expansion, 1 for n = 0 and 2
// (-i)^n above. With DH[1] = 3 - 4i, q is -0.36 - 0.48i and Q[1] is -0.96 + 0.72i.
void QNCOF(int& N, Complex* Q, const Complex* DH, int UNIT, int PL) {
  N = std::clamp(N, 0, kMaxTankOrder);
  if (PL >= 7) line(UNIT, "     Entering Subroutine QNCOF:");
  // (-i)^n cycles through 1, -i, -1, i.
  const Complex minusI[4] = {Complex(1, 0), Complex(0, -1), Complex(-1, 0), Complex(0, 1)};
  for (int n = 0; n <= N; ++n) {
    const Complex j(DH[n].real(), 0.0f);
    // A zero derivative would give 0/0, so that order is dropped instead of spreading a NaN into
    // the sums.
    const Complex q = DH[n] == Complex(0, 0) ? Complex(0, 0) : -j / DH[n];
    Q[n] = n == 0 ? q : 2.0f * minusI[n % 4] * q;
  }
  while (N > 0 && Q[N] == Complex(0, 0)) --N;
  if (PL >= 9) {
    line(UNIT, "    Scattering Coefficients, Qn:");
    line(UNIT, "    N      Real           Imaginary      Module        Phase ");
    for (int n = 0; n <= N; ++n)
      rio::writef(UNIT, "(I5,1P,4E15.5)", n, Q[n].real(), Q[n].imag(), std::abs(Q[n]),
                  ANGL84(Q[n].imag(), Q[n].real()));
  }
  if (PL >= 7) {
    rio::writef(UNIT, "(A,I4)", "     Highest partial wave order: ", N);
    line(UNIT, "     Exit from Subroutine QNCOF.");
  }
}

void SUMS(int N, const Complex* Q, const Complex* H, const Complex* DH, float THETA, Complex& SUMR,
          Complex& SUMT, Complex& SUMZ, int UNIT, int PL) {
  if (PL >= 7) line(UNIT, "     Entering Subroutine SUMS:   ");
  SUMR = SUMT = SUMZ = Complex(0, 0);
  for (int n = 0; n <= std::clamp(N, 0, kMaxTankOrder); ++n) {
    const float c = std::cos(static_cast<float>(n) * THETA), s = std::sin(static_cast<float>(n) * THETA);
    // The angular term carries n sin(n theta), the theta derivative of cos(n theta) without its
    // minus sign; SCAT supplies that sign in vt.
    const Complex r = Q[n] * DH[n] * c, t = Q[n] * H[n] * (static_cast<float>(n) * s), z = Q[n] * H[n] * c;
    SUMR += r;
    SUMT += t;
    SUMZ += z;
    if (PL >= 9)
      rio::writef(UNIT, "(I5,1P,6E13.4)", n, r.real(), r.imag(), t.real(), t.imag(), z.real(), z.imag());
  }
  if (PL >= 7) line(UNIT, "     Exit from Subroutine SUMS.");
}

void SCAT(float X, float Y, float CX, float CY, float A, float WK, float BETA, const Complex* Q,
          Complex& SCTVX, Complex& SCTVY, Complex& SCTVZ, int N, int UNIT, int PL) {
  if (PL >= 7) line(UNIT, "     Entering Subroutine SCAT.");
  const float cb = std::cos(BETA), sb = std::sin(BETA);
  const float wkcr = WK * (CX * cb + CY * sb);
  // The partial waves are centred on the tank, so this factor gives them the incident wave's phase
  // at the tank centre.
  const Complex eikr = std::polar(1.0f, -wkcr);
  // Turns the offset from the centre into axes with x along the wave heading, from which theta is
  // measured.
  const float xt = cb * (X - CX) + sb * (Y - CY);
  const float yt = -sb * (X - CX) + cb * (Y - CY);
  const float R = std::sqrt(xt * xt + yt * yt);
  if (PL >= 8) {
    line(UNIT, "     Input and Related Values:     ");
    rio::writef(UNIT, "(A,1P,4E13.4)", "     X, Y, CX, CY: ", X, Y, CX, CY);
    rio::writef(UNIT, "(A,1P,4E13.4)", "     A, WK, BETA, R: ", A, WK, BETA, R);
  }
  // A point exactly on the wall counts as outside and gets the full sums.
  if (R < A) {
    SCTVX = SCTVY = SCTVZ = Complex(0, 0);
    if (PL >= 8) line(UNIT, " Point inside the tank.");
  } else {
    const float theta = ANGL84(yt, xt);
    Complex H[kMaxTankOrder + 1], DH[kMaxTankOrder + 1];
    const int n = std::clamp(N, 0, kMaxTankOrder);
    // Q is used as computed at the wall, but the Hankel arrays are needed afresh at this point's
    // own k R.
    HANKAR(n, H, DH, WK * R);
    Complex sr, st, sz;
    SUMS(n, Q, H, DH, theta, sr, st, sz, UNIT, PL);
    const Complex i(0, 1);
    const Complex vr = i * eikr * sr;
    // The angular derivative is divided by k R to be on the same scale as the radial one, which is
    // taken with respect to k R.
    const Complex vt = -i * eikr * st / (WK * R);
    SCTVZ = i * eikr * sz;
    // Adding the heading gives the radial direction in global axes. With theta = 0 and a heading
    // of 90 degrees, vr goes wholly into SCTVY and vt into -SCTVX.
    const float psi = theta + BETA;
    SCTVX = vr * std::cos(psi) - vt * std::sin(psi);
    SCTVY = vr * std::sin(psi) + vt * std::cos(psi);
    if (PL >= 8) {
      line(UNIT, "     Sums of Diffracted Wave Components:     ");
      complex_line(UNIT, "     SUMR = ", sr);
      complex_line(UNIT, "     SUMT = ", st);
      complex_line(UNIT, "     SUMZ = ", sz);
      line(UNIT, "   Sums Multiplied with EIKR=exp(-ikR):");
      complex_line(UNIT, "     SCTVR = ", vr);
      complex_line(UNIT, "     SCTVT = ", vt);
      line(UNIT, "   Velocity factors in x-y-z direction:");
      complex_line(UNIT, "     SCTVX = ", SCTVX);
      complex_line(UNIT, "     SCTVY = ", SCTVY);
      complex_line(UNIT, "     SCTVZ = ", SCTVZ);
    }
  }
  if (PL >= 7) {
    rio::writef(UNIT, "(A,I4)", "     Highest partial wave order was:", N);
    line(UNIT, "     Exit from Subroutine SCAT.");
  }
}

// Gives velocity factors for a stream of unit speed towards PHI, worked out in axes along the
// stream and turned back at the end; inside the tank both are zero.
void FLOW(float X, float Y, float CX, float CY, float A, float PHI, float& RVX, float& RVY, int UNIT,
          int PL) {
  if (PL >= 6) line(UNIT, "     Entering Subroutine FLOW.");
  // A positive radius also keeps the divisions by r2 and r4 below away from zero, since they run
  // only for rt >= A.
  if (A <= 0.0f) A = 1.0f;
  const float cp = std::cos(PHI), sp = std::sin(PHI);
  const float xt = cp * (X - CX) + sp * (Y - CY);
  const float yt = -sp * (X - CX) + cp * (Y - CY);
  const float rt = std::sqrt(xt * xt + yt * yt);
  float rvxt = 0.0f, rvyt = 0.0f;
  if (rt >= A) {
    const float a2 = A * A, r2 = rt * rt, r4 = r2 * r2;
    // With A = 1 the factor is 0 at the stagnation point (1, 0), 2 at the side of the tank (0, 1)
    // and 1.25 at (0, 2), tending to 1 far away.
    rvxt = 1.0f + a2 / r2 - 2.0f * a2 * xt * xt / r4;
    rvyt = -2.0f * a2 * xt * yt / r4;
  } else if (PL >= 6) {
    rio::writef(UNIT, "(A,1P,2E13.4,A)", "     Location (", X, Y, ") is inside the tank.");
  }
  RVX = rvxt * cp - rvyt * sp;
  RVY = rvxt * sp + rvyt * cp;
  if (PL >= 8) {
    line(UNIT, "     TEST PRINT FROM SUBROUTINE FLOW:");
    rio::writef(UNIT, "(A,1P,6E13.4)", "     X, Y, CX, CY, A, PHI: ", X, Y, CX, CY, A, PHI);
    rio::writef(UNIT, "(A,1P,2E13.4)", "     TANK SYSTEM   RVXT, RVYT: ", rvxt, rvyt);
    rio::writef(UNIT, "(A,1P,2E13.4)", "     GLOBAL SYSTEM RVX,  RVY:  ", RVX, RVY);
  }
  if (PL >= 6) line(UNIT, "     Exit from Subroutine FLOW.");
}
