#!/usr/bin/env python3
"""Writes the golden BEMASS1 and BEDRAG1 files from the record layout.

A fully submerged, non-flooded vertical cylinder of D 1 m and length 10 m
with the default coefficients of an added-mass pass (CM 2 in all
directions, CD 0.7 normal, 0 axial), IMASS 1 (normal added mass only) and
IDAMP 2, evenly distributed points at 0, 0.5 and 1 of the member:
  BEMASS1: 0, element 1, 0, 3, the positions, then per point the axial mass
           (0 under IMASS 1) and twice rho (CM - 1) pi D^2 / 4;
  BEDRAG1: the same head, then per point CD2 rho D / 2 (0) and twice
           CD rho D / 2.
Values are single precision as the program computes them.

Run from this folder: python3 make_mass_golden.py
"""
import struct

F32 = lambda x: struct.unpack('<f', struct.pack('<f', x))[0]

ai = F32(F32(F32(3.1415927) / 4.0) * F32(1.0 * 1.0))
m1 = F32(F32(1025.0 * 1.0) * ai)
d1 = F32(F32(F32(F32(0.7) * 1025.0) * 1.0) / 2.0)
head = [0.0, 1.0, 0.0, 3.0, 0.0, 0.5, 1.0]
RECORDS = [('BEMASS1', head + [0.0, m1, m1] * 3), ('BEDRAG1', head + [0.0, d1, d1] * 3)]


def padded(v):
    v = list(v)
    while len(v) % 4:
        v.append(0.0)
    return v


def formatted():
    out = []
    for name, v in RECORDS:
        v = padded(v)
        for g in range(0, len(v), 4):
            out.append((name if g == 0 else '').ljust(8) + ''.join('%16.8E' % F32(x) for x in v[g:g + 4]))
    return ''.join(l + '\n' for l in out).encode('ascii')


def unformatted():
    out = b''
    for name, v in RECORDS:
        v = padded(v)
        for g in range(0, len(v), 4):
            payload = (name.ljust(8) if g == 0 else ' ' * 8).encode('ascii') + b''.join(struct.pack('<f', x) for x in v[g:g + 4])
            out += struct.pack('<I', len(payload)) + payload + struct.pack('<I', len(payload))
    return out


if __name__ == '__main__':
    open('mass_golden.fem', 'wb').write(formatted())
    open('mass_golden_u.fem', 'wb').write(unformatted())
