// Linear diffraction of a regular wave by the tank, a large vertical
// circular cylinder on the sea bed (the classical solution of MacCamy and
// Fuchs): Hankel arrays, scattering coefficients of the partial waves, the
// complex factors of the scattered velocity and elevation at a point, and
// the potential flow of a uniform stream around the tank (FLOW, declared in
// wave_services.h). Complex values use the time factor e^(i omega t).
#pragma once

#include <complex>

using Complex = std::complex<float>;

// Highest order the arrays hold (the input caps the tank's order at 50).
constexpr int kMaxTankOrder = 51;

// H(n) = J_n(X) - i Y_n(X) and DH(n) = J_n'(X) - i Y_n'(X), n = 0 .. N.
void HANKAR(int N, Complex* H, Complex* DH, float X);
// JA(n) = J_n(X), n = 0 .. N.
void BJARR(int N, float* JA, float X);
// YA(n) = Y_n(X), n = 0 .. N, by upward recurrence from orders 0 and 1;
// beyond the single-precision range the most negative finite value.
void BYARR(int N, float* YA, float X);
// J_N'(X) and Y_N'(X).
float BJDER(int N, float X);
float BYDER(int N, float X);
// Scattering coefficients Q(0..N) from DH at k a; N is lowered past trailing
// coefficients that are exactly zero. PL print level, UNIT print unit.
void QNCOF(int& N, Complex* Q, const Complex* DH, int UNIT, int PL);
// Complex velocity factors (x, y, vertical; the vertical one is also the
// elevation factor) of the scattered wave at (X, Y) for wave number WK and
// heading BETA (radians), tank centre (CX, CY) and radius A; zero inside.
void SCAT(float X, float Y, float CX, float CY, float A, float WK, float BETA, const Complex* Q,
          Complex& SCTVX, Complex& SCTVY, Complex& SCTVZ, int N, int UNIT, int PL);
// Partial-wave sums at polar angle THETA: radial (with DH), angular and
// vertical (with H).
void SUMS(int N, const Complex* Q, const Complex* H, const Complex* DH, float THETA, Complex& SUMR,
          Complex& SUMT, Complex& SUMZ, int UNIT, int PL);
