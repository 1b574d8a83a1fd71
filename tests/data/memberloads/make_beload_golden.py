#!/usr/bin/env python3
"""Writes the golden BELOAD1 files from the record layout alone.

Each case is a value array of the element's loads (load case, element,
complex flag, NP, member length D, NP positions, 3 NP real intensities, and
3 NP imaginary ones with complex flag 1) with the member-end reference, the
arrangement and the load type; the records follow the layout of the
distributed-load record: 1 load case, 2 load type, 3 complex flag, 4 member-
end reference, 5 element, 6 L1, 7 L2, 8 6.0, 9 0.0, 10-15 the intensities at
the start and the end, 16-21 their imaginary parts.

beload_golden.fem   formatted "(A8,1P,4E16.8)", values padded to a multiple of 4
beload_golden_u.fem unformatted: one record of the name and four reals per
                    group of four values, framed by 4-byte lengths

Run from this folder: python3 make_beload_golden.py
"""
import struct

F32 = lambda x: struct.unpack('<f', struct.pack('<f', x))[0]

# (IEND, IARR, ITYPE, S)
CASES = [
    # consecutive points, three points: two intervals
    (0, 0, 1, [7, 12, 0, 3, 10.0, 0.0, 4.0, 10.0,
               1.0, 2.0, 3.0, -4.0, 5.5, 6.0, 0.0, 0.0, 0.0]),
    # consecutive points with imaginary parts
    (1, 0, 1, [8, 12, 1, 2, 10.0, 2.0, 7.5,
               1.0, 0.0, -1.0, 2.0, 0.0, -2.0,
               0.5, 0.25, 0.125, -0.5, -0.25, -0.125]),
    # pairs of points; the second pair is all zero and not written
    (0, 1, 1, [9, 13, 0, 4, 20.0, -0.5, 5.0, 5.0, 20.5,
               100.0, 0.0, 50.0, 200.0, 0.0, 60.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0]),
    # pairs of points, every load zero: every pair written
    (0, 1, 1, [10, 13, 0, 4, 20.0, 0.0, 10.0, 10.0, 20.0] + [0.0] * 12),
    # point values: first and last point moved inside the member, zero point skipped
    (0, 0, 2, [11, 14, 0, 3, 10.0, 0.0, 5.0, 10.0,
               3.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, -7.0]),
    # consecutive points, two coincident in the middle: that interval alone is left out
    (0, 0, 1, [12, 15, 0, 4, 10.0, 0.0, 5.0, 5.0, 10.0,
               1.0, 1.0, 1.0, 2.0, 2.0, 2.0, 3.0, 3.0, 3.0, 4.0, 4.0, 4.0]),
]


def records(iend, iarr, itype, s):
    S = lambda k: s[k - 1]
    np_ = round(S(4))
    D = S(5)
    cplx = round(S(3))
    x = lambda i: S(5 + i)
    real = lambda i: [S(np_ + 3 * i + 2 + c) for c in (1, 2, 3)]
    imag = lambda i: [S(4 * np_ + 3 * i + 2 + c) for c in (1, 2, 3)]
    head = [round(S(1)), itype, cplx, iend, round(S(2))]
    out = []

    def interval(a, b, l1, l2):
        v = head + [l1, l2, 6.0, 0.0] + real(a) + real(b)
        if cplx == 1:
            v += imag(a) + imag(b)
        out.append(v)

    if itype == 1 and iarr == 0:
        for i in range(1, np_):
            if abs(x(i + 1) - x(i)) < 1e-6 * D:
                continue
            interval(i, i + 1, x(i), D - x(i + 1))
    elif itype == 1 and iarr == 1:
        total = sum(v * v for i in range(1, 2 * (np_ // 2) + 1) for v in real(i))
        for p in range(1, np_ // 2 + 1):
            a, b = 2 * p - 1, 2 * p
            if total > 0 and all(v == 0 for v in real(a) + real(b)):
                continue
            interval(a, b, max(0.0, x(a)), max(0.0, D - x(b)))
    elif itype == 2:
        for i in range(1, np_ + 1):
            if all(v == 0 for v in real(i)):
                continue
            l1 = F32(x(i) - F32(0.005 * D))
            l2 = F32(F32(D - F32(0.005 * D)) - x(i))
            if l2 < 0:
                l1, l2 = F32(l1 + l2), 0.0
            if l1 < 0:
                l1, l2 = 0.0, F32(l1 + l2)
            out.append(head + [l1, l2, 6.0, 0.0] + real(i) + real(i))
    return out


def all_records():
    for case in CASES:
        for v in records(*case):
            while len(v) % 4:
                v.append(0.0)
            yield v


def formatted():
    lines = []
    for v in all_records():
        for g in range(0, len(v), 4):
            lines.append(('BELOAD1' if g == 0 else '').ljust(8) + ''.join('%16.8E' % F32(x) for x in v[g:g + 4]))
    return ''.join(l + '\n' for l in lines).encode('ascii')


def unformatted():
    out = b''
    for v in all_records():
        for g in range(0, len(v), 4):
            payload = ('BELOAD1 ' if g == 0 else ' ' * 8).encode('ascii') + b''.join(struct.pack('<f', x) for x in v[g:g + 4])
            out += struct.pack('<I', len(payload)) + payload + struct.pack('<I', len(payload))
    return out


if __name__ == '__main__':
    open('beload_golden.fem', 'wb').write(formatted())
    open('beload_golden_u.fem', 'wb').write(unformatted())
