#!/usr/bin/env python3
"""Exact steady waves for the stream-function tests, computed independently
of the program: the Fourier approximation method of Rienecker and Fenton
(J. Fluid Mech. 104, 1981, 119-137), plain Python in double precision, with
its own Newton solver.

In the frame moving with the wave, z up from the sea bed, the stream function
is  psi = -ubar z + sum_j B_j sinh(j k z) / cosh(j k d) cos(j k x);  on the
surface z = d + eta_m at k x_m = m pi / NF, m = 0 .. NF (crest to trough):
psi = -Q and (u^2 + w^2) / 2 + g eta_m = R. Closure: mean level zero
(trapezoidal rule over the half wave), crest minus trough = H, and a zero
mean current in the fixed frame (Stokes' first definition of the celerity):
ubar = c = 2 pi / (k T). The height is raised from H / STEPS to H, each
solve starting from the last (the usual continuation), and the whole run is
repeated with more Fourier terms to show the digits printed are converged.

Printed per wave: Ursell number H L^2 / d^3, wave length L, crest elevation,
trough depth (both from still water) and the fixed-frame horizontal particle
velocity at the crest.

Usage: python3 steady_wave_reference.py
"""
import math

G = 9.81


def solve(A, b):
    n = len(b)
    for k in range(n):
        p = max(range(k, n), key=lambda i: abs(A[i][k]))
        A[k], A[p] = A[p], A[k]
        b[k], b[p] = b[p], b[k]
        piv = A[k][k]
        for i in range(k + 1, n):
            m = A[i][k] / piv
            if m:
                Ai, Ak = A[i], A[k]
                for j in range(k, n):
                    Ai[j] -= m * Ak[j]
                b[i] -= m * b[k]
    x = [0.0] * n
    for k in range(n - 1, -1, -1):
        s = b[k] - sum(A[k][j] * x[j] for j in range(k + 1, n))
        x[k] = s / A[k][k]
    return x


def ratios(a, z, d):
    """sinh(a z) / cosh(a d), cosh(a z) / cosh(a d) without overflow."""
    e = math.exp(a * (z - d))
    den = 1 + math.exp(-2 * a * d)
    ez = math.exp(-2 * a * z)
    return e * (1 - ez) / den, e * (1 + ez) / den


def steady_wave(H, T, d, NF, steps):
    n = 2 * NF + 5
    omega = 2 * math.pi / T
    k = omega * omega / G
    for _ in range(200):
        k = omega * omega / (G * math.tanh(k * d))
    cosjm = [[math.cos(j * m * math.pi / NF) for j in range(NF + 1)] for m in range(NF + 1)]
    sinjm = [[math.sin(j * m * math.pi / NF) for j in range(NF + 1)] for m in range(NF + 1)]
    E = 4 + NF  # index of eta_0
    x = [0.0] * n
    x[0] = k
    x[1] = omega / k
    x[2] = x[1] * d
    x[3] = 0.5 * x[1] ** 2
    H1 = H / steps
    x[4] = x[1] * 0.5 * H1 / math.tanh(k * d)
    for m in range(NF + 1):
        x[E + m] = 0.5 * H1 * math.cos(m * math.pi / NF)

    def residual(v, Hc):
        kk, ub, Q, R = v[0], v[1], v[2], v[3]
        F = [0.0] * n
        for m in range(NF + 1):
            eta = v[E + m]
            z = d + eta
            psi, u, w = -ub * z, -ub, 0.0
            for j in range(1, NF + 1):
                sh, ch = ratios(j * kk, z, d)
                Bj = v[3 + j]
                psi += Bj * sh * cosjm[m][j]
                u += j * kk * Bj * ch * cosjm[m][j]
                w += j * kk * Bj * sh * sinjm[m][j]
            F[m] = psi + Q
            F[NF + 1 + m] = 0.5 * (u * u + w * w) + G * eta - R
        mean = 0.5 * (v[E] + v[E + NF]) + sum(v[E + m] for m in range(1, NF))
        F[2 * NF + 2] = mean / NF
        F[2 * NF + 3] = v[E] - v[E + NF] - Hc
        F[2 * NF + 4] = ub - 2 * math.pi / (kk * T)
        return F

    for step in range(1, steps + 1):
        Hc = H * step / steps
        for it in range(40):
            F = residual(x, Hc)
            if math.sqrt(sum(f * f for f in F)) < 1e-11:
                break
            J = [[0.0] * n for _ in range(n)]
            for j in range(n):
                h = 1e-7 * max(1.0, abs(x[j]))
                v2 = list(x)
                v2[j] += h
                F2 = residual(v2, Hc)
                for i in range(n):
                    J[i][j] = (F2[i] - F[i]) / h
            dx = solve(J, [-f for f in F])
            x = [a + b for a, b in zip(x, dx)]
        else:
            raise RuntimeError('no convergence at H %g' % Hc)
    kk = x[0]
    L = 2 * math.pi / kk
    crest, trough = x[E], -x[E + NF]
    z = d + crest
    u = sum(j * kk * x[3 + j] * ratios(j * kk, z, d)[1] for j in range(1, NF + 1))
    return L, crest, trough, u


CASES = [  # H, T, d
    (0.5, 20.0, 5.0),
    (1.0, 20.0, 5.0),
    (2.0, 20.0, 5.0),
    (2.7, 20.0, 5.0),
    (0.8, 12.0, 2.0),
    (1.2, 12.0, 2.0),
    (5.0, 15.0, 10.0),
]

if __name__ == '__main__':
    for H, T, d in CASES:
        rows = [steady_wave(H, T, d, NF, 20) for NF in (32, 40)]
        L, crest, trough, u = rows[-1]
        diff = max(abs(a - b) / abs(b) for a, b in zip(rows[0], rows[1]))
        print('H %4.1f T %4.1f d %4.1f  Ursell %6.1f  L %10.4f  crest %8.5f  trough %8.5f  '
              'u_crest %8.5f  (NF 32 vs 40: %.1e)' % (H, T, d, H * L * L / d ** 3, L, crest, trough, u, diff))
