#!/usr/bin/env python3
"""Writes the jacket model file in both forms from the interface-file layouts.

JACKET.FEM              formatted: (A8,1P,4E16.8) lines, the name on the
                        first line of a record and 8 blanks on its
                        continuation lines; DATE lines (A72); TD name lines
                        (8X,A); IEND (A8,4F16.2).
unformatted/JACKET.FEM  unformatted: records framed by a 4-byte little-endian
                        length before and after; reals binary32 little-endian.

Fields per record as they stand on the file (the results layer adds the
length word in front of the fields of type-2, -3 and -5 records; type-0
records such as GSETMEMB carry it themselves).

The jacket: one first-level superelement of type 1, four battered legs in
two bays (nodes at z = 0, 20 and 40 above the sea bed, half-widths 10, 8
and 6 m), a horizontal frame at z = 20. Nodes 11-14, 21-24, 31-34
(external) are internal nodes 1-12; elements 101-112 (external) are
internal elements 1-12, all BEAM-2NODES: legs 101-108, braces 109-112.

Run from this folder: python3 make_jacket.py
"""
import math
import struct

NODES = []  # (external, internal, x, y, z)
for level, (z, h) in enumerate([(0.0, 10.0), (20.0, 8.0), (40.0, 6.0)], start=1):
    for corner, (sx, sy) in enumerate([(-1, -1), (1, -1), (1, 1), (-1, 1)], start=1):
        NODES.append((10 * level + corner, 4 * (level - 1) + corner, sx * h, sy * h, z))

LEGS = [(1, 5), (2, 6), (3, 7), (4, 8), (5, 9), (6, 10), (7, 11), (8, 12)]
BRACES = [(5, 6), (6, 7), (7, 8), (8, 5)]
ELEMENTS = []  # (external, internal, node 1, node 2, section, unit vector)
for k, (a, b) in enumerate(LEGS + BRACES, start=1):
    leg = k <= len(LEGS)
    ELEMENTS.append((100 + k, k, a, b, 1 if leg else 2, 1 if leg else 2))

DATE_LINES = [
    '        DATE:     15-MAR-2024         TIME:         09:30:00',
    '        PROGRAM:  HAND-WRITTEN        VERSION:      1.0',
    '        COMPUTER: NONE                INSTALLATION: TEST DATA',
    '        USER:     HALDU TESTS         ACCOUNT:',
]

# (name, fields) of the value records, in file order
RECORDS = [('IDENT', [1, 1, 3, 0])]
RECORDS += [('GNODE', [e, i, 6, 123456]) for e, i, x, y, z in NODES]
RECORDS += [('GCOORD', [i, x, y, z]) for e, i, x, y, z in NODES]
RECORDS += [('GELMNT1', [ext, num, 15, 0, a, b]) for ext, num, a, b, s, u in ELEMENTS]
RECORDS += [('GELREF1', [num, 1, 0, 0, 0, 0, 0, 0, s, 0, 0, u]) for ext, num, a, b, s, u in ELEMENTS]
RECORDS += [('GPIPE', [1, 1.9, 2.0, 0.05, 1.0, 1.0]), ('GPIPE', [2, 0.95, 1.0, 0.025, 1.0, 1.0])]
# General beam properties of the two pipes, which the rigid-body mass reads:
# area pi (D^2 - d^2)/4, torsion 2I and bending I = pi (D^4 - d^4)/64.
for sec, D, t in [(1, 2.0, 0.05), (2, 1.0, 0.025)]:
    d = D - 2 * t
    area, inertia = math.pi / 4 * (D * D - d * d), math.pi / 64 * (D ** 4 - d ** 4)
    RECORDS += [('GBEAMG', [sec, 0, area, 2 * inertia, inertia, inertia] + [0] * 10)]
RECORDS += [('MISOSEL', [1, 2.1e11, 0.3, 7850.0, 0.0, 1.2e-5])]
RECORDS += [('GUNIVEC', [1, 1.0, 0.0, 0.0]), ('GUNIVEC', [2, 0.0, 0.0, 1.0])]
# Named sets of elements: type-0 GSETMEMB (length, set, index, set type 2,
# origin, members) and its TDSETNAM name record.
SETS = [(1, 'LEGS', [num for ext, num, a, b, s, u in ELEMENTS[:8]]),
        (2, 'BRACES', [num for ext, num, a, b, s, u in ELEMENTS[8:]])]


def e16(x):
    return '%16.8E' % struct.unpack('<f', struct.pack('<f', x))[0]


def lines_of(name, values):
    out = []
    for g in range(0, len(values), 4):
        out.append((name if g == 0 else '').ljust(8) + ''.join(e16(v) for v in values[g:g + 4]))
    return out


def formatted():
    out = lines_of('IDENT', RECORDS[0][1])
    out += lines_of('DATE', [1, 0, 4, 72]) + [l.ljust(72) for l in DATE_LINES]
    for name, values in RECORDS[1:]:
        out += lines_of(name, values)
    for ref, name, members in SETS:
        out += lines_of('TDSETNAM', [4, ref, 100 + len(name), 0]) + [' ' * 8 + name]
        out += lines_of('GSETMEMB', [5 + len(members), ref, 1, 2, 0] + members)
    out.append('IEND    ' + '%16.2F' % 0.0 * 4)
    return ''.join(l + '\n' for l in out).encode('ascii')


def rec(payload):
    return struct.pack('<I', len(payload)) + payload + struct.pack('<I', len(payload))


def reals(values):
    return b''.join(struct.pack('<f', v) for v in values)


def groups(name, values):
    v = list(values) + [0.0] * (-len(values) % 4)
    out = b''
    for g in range(0, len(v), 4):
        out += rec((name if g == 0 else '').ljust(8).encode('ascii') + reals(v[g:g + 4]))
    return out


def unformatted():
    out = groups('IDENT', RECORDS[0][1])
    out += groups('DATE', [1, 0, 4, 72]) + b''.join(rec(l.ljust(72).encode('ascii')) for l in DATE_LINES)
    for name, values in RECORDS[1:]:
        out += groups(name, values)
    for ref, name, members in SETS:
        out += groups('TDSETNAM', [4, ref, 100 + len(name), 0]) + rec(name.encode('ascii'))
        # type 0: name and RECORD(1..4), then the rest in one record (IRECSIZE 0 reads
        # it as groups of 8 characters and four reals)
        out += groups('GSETMEMB', [5 + len(members), ref, 1, 2, 0] + members)
    out += rec(b'IEND    ' + reals([0, 0, 0, 0]))
    return out


if __name__ == '__main__':
    open('JACKET.FEM', 'wb').write(formatted())
    open('unformatted/JACKET.FEM', 'wb').write(unformatted())
