#!/usr/bin/env python3
"""Reference values for the cnoidal tests, computed independently of the
program with mpmath (complete elliptic integrals and Jacobian elliptic
functions to 20 digits).

First-order cnoidal wave (Wiegel 1960; Isobe and Horikawa 1982 notation):
    eta = -A + H cn^2(2 K x / L | m),
    dispersion: d + (H / m)(2 - m - 3 E / K) = 16 d^3 m K^2 / (3 g H T^2),
    L = sqrt(16 d^3 / (3 H)) sqrt(m) K,
    A = (H / m)(E / K) - H (1 - m) / m   (trough depth, mean level zero).
The long-wave root is the one with m closest to 1.

Usage: python3 cnoidal_reference.py
"""
import mpmath as mp

mp.mp.dps = 30
G = mp.mpf('9.81')


def cnoidal(H, T, d):
    H, T, d = mp.mpf(H), mp.mpf(T), mp.mpf(d)

    def f(m):
        K, E = mp.ellipk(m), mp.ellipe(m)
        return d + (H / m) * (2 - m - 3 * E / K) - 16 * d**3 * m * K**2 / (3 * G * H * T**2)

    # the long-wave root: search down from m just below 1 for a sign change
    m_hi = 1 - mp.mpf('1e-25')
    m_lo = m_hi
    while f(m_lo) * f(m_hi) > 0:
        m_lo = 1 - (1 - m_lo) * 2 if m_lo < 1 else m_lo
        if 1 - m_lo > 0.999:
            return None
    m = mp.findroot(f, (m_lo, m_hi), solver='anderson')
    K, E = mp.ellipk(m), mp.ellipe(m)
    L = mp.sqrt(16 * d**3 / (3 * H)) * mp.sqrt(m) * K
    A = (H / m) * (E / K) - H * (1 - m) / m
    return m, L, H - A, A


if __name__ == '__main__':
    for m in ('0.1', '0.5', '0.9', '0.99', '0.999999'):
        print('m', m, 'K', mp.nstr(mp.ellipk(mp.mpf(m)), 16), 'E', mp.nstr(mp.ellipe(mp.mpf(m)), 16))
    for u, m in (('0.3', '0.5'), ('1.2', '0.9'), ('2.0', '0.99'), ('-0.7', '0.3'), ('0.8', '1.6')):
        print('u', u, 'm', m, [mp.nstr(mp.re(mp.ellipfun(f, mp.mpf(u), m=mp.mpf(m))), 16)
                               for f in ('sn', 'cn', 'dn')])
    for H, T, d in ((3, 15, 10), (3, 30, 10), (3, 60, 10)):
        m, L, crest, trough = cnoidal(H, T, d)
        print(f'H {H} T {T} d {d}: m {mp.nstr(m, 10)} 1-m {mp.nstr(1 - m, 6)} L {mp.nstr(L, 10)} '
              f'crest {mp.nstr(crest, 10)} trough {mp.nstr(trough, 10)}')
