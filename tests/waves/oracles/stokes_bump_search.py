#!/usr/bin/env python3
"""Search for fifth-order Stokes waves whose profile is not monotone between
crest and trough, computed independently of the program (plain Python,
double precision, own Newton solver).

Surface coefficients of Skjelbreia and Hendrickson (1961) in the form the
program's set-up uses; k d and lambda solve
    k H / 2 = lambda + B33 lambda^3 + (B35 + B55) lambda^5
    omega^2 d / g = k d tanh(k d) (1 + C1 lambda^2 + C2 lambda^4).
The profile check: s(theta) = -sum n F_n sin(n theta) / k must stay below
r = 0.5 * max(s(pi/200), s(199 pi/200)) (< 0) at theta = i pi / 200,
i = 1..199; r >= 0 is status -2, a point with s >= r status -3.

Usage: python3 stokes_bump_search.py   (prints the cases found)
"""
import math

G = 9.81


def coefficients(kd):
    C = math.cosh(kd)
    S = math.sinh(kd)
    c2 = C * C
    f6 = 6 * c2 - 1
    f8 = 8 * c2 * c2 - 11 * c2 + 3
    B22 = C * (2 * c2 + 1) / (4 * S**3)
    B33 = 3 * (8 * C**6 + 1) / (64 * S**6)
    B24 = C * (272 * C**8 - 504 * C**6 - 192 * C**4 + 322 * c2 + 21) / (384 * S**9)
    B35 = (88128 * C**14 - 208224 * C**12 + 70848 * C**10 + 54000 * C**8
           - 21816 * C**6 + 6264 * C**4 - 54 * c2 - 81) / (12288 * S**12 * f6)
    B44 = C * (768 * C**10 - 448 * C**8 - 48 * C**6 + 48 * C**4 + 106 * c2 - 21) / (
        384 * S**9 * f6)
    B55 = (192000 * C**16 - 262720 * C**14 + 83680 * C**12 + 20160 * C**10
           - 7280 * C**8 + 7160 * C**6 - 1800 * C**4 - 1050 * c2 + 225) / (
        12288 * S**10 * f6 * f8)
    C1 = (8 * C**4 - 8 * c2 + 9) / (8 * S**4)
    C2 = (3840 * C**12 - 4096 * C**10 - 2592 * C**8 - 1008 * C**6 + 5944 * C**4
          - 1830 * c2 + 147) / (512 * S**10 * f6)
    return dict(B22=B22, B24=B24, B33=B33, B35=B35, B44=B44, B55=B55, C1=C1, C2=C2)


def residuals(x, H, T, d):
    kd, lam = x
    c = coefficients(kd)
    f1 = (lam + c['B33'] * lam**3 + (c['B35'] + c['B55']) * lam**5) / kd - H / (2 * d)
    f2 = kd * math.tanh(kd) * (1 + c['C1'] * lam**2 + c['C2'] * lam**4) \
        - 4 * math.pi**2 * d / (G * T * T)
    return [f1, f2]


def solve(H, T, d):
    x = [4 * math.pi**2 * d / (G * T * T), 2 * math.pi**2 * H / (G * T * T)]
    for _ in range(100):
        f = residuals(x, H, T, d)
        if math.hypot(*f) < 1e-13:
            return x
        J = [[0.0, 0.0], [0.0, 0.0]]
        for j in range(2):
            h = 1e-7 * max(1.0, abs(x[j]))
            y = list(x)
            y[j] += h
            g = residuals(y, H, T, d)
            for i in range(2):
                J[i][j] = (g[i] - f[i]) / h
        det = J[0][0] * J[1][1] - J[0][1] * J[1][0]
        if det == 0:
            return None
        dx0 = (-f[0] * J[1][1] + f[1] * J[0][1]) / det
        dx1 = (-J[0][0] * f[1] + J[1][0] * f[0]) / det
        x = [x[0] + dx0, x[1] + dx1]
        if x[0] <= 0:
            return None
    return None


def check(H, T, d):
    x = solve(H, T, d)
    if x is None:
        return None
    kd, lam = x
    k = kd / d
    c = coefficients(kd)
    F = [lam, lam**2 * c['B22'] + lam**4 * c['B24'], lam**3 * c['B33'] + lam**5 * c['B35'],
         lam**4 * c['B44'], lam**5 * c['B55']]

    def ssum(th):
        return sum((n + 1) * F[n] * math.sin((n + 1) * th) for n in range(5))

    r = 0.5 * min(ssum(math.pi / 200), ssum(199 * math.pi / 200)) / (-k)
    if r >= 0:
        return -2, kd, lam
    for i in range(1, 200):
        if ssum(i * math.pi / 200) / (-k) >= r:
            return -3, kd, lam
    return 0, kd, lam


if __name__ == '__main__':
    d = 10.0
    for T in (8.0, 10.0, 12.0):
        for H in [0.5 * j for j in range(1, 16)]:
            res = check(H, T, d)
            if res and res[0] != 0:
                print(f"d {d} T {T} H {H}: status {res[0]} kd {res[1]:.5f} lambda {res[2]:.5f}")
