#!/usr/bin/env python3
"""Writes the golden sequential-record files from the record layouts alone.

records_golden.fem   formatted: "(A8,1P,4E16.8)" value lines, "(A72)" TEXT
                     lines, "(A8,A64)" TD lines.
records_golden_u.fem unformatted: records framed by a 4-byte little-endian
                     length before and after; reals IEEE binary32 little-endian.

Run from this folder: python3 make_golden_records.py
"""
import struct

F32 = lambda x: struct.unpack('<f', struct.pack('<f', x))[0]

# (name, values as written (padded to a multiple of 4 where the layout pads),
#  text lines as they stand in the caller's array)
RECORDS = [
    ('IDENT', [1.0, 12.0, 0.0, 0.0], []),
    ('TEXT', [1.0, 0.0, 2.0, 10.0], ['HALDU GOLDEN RECORD FILE', 'LAST LINE IS CUT HERE']),
    ('TDSETNAM', [4.0, 1.0, 108.0, 112.0], ['JACKETS1', 'LEGS AND BRACES']),
    ('BELOAD1', [101.0, 1.0, -2.5, 0.1, 7.0], []),
    ('BNLOAD', [101.0, 1.0, 0.0, 0.0, 3.0, 3.0, 1500.5, -20000.0, 3.0e22], []),
    ('BEWALO1', [1.0, 2.0, 1.0, 1.0] + [float(k) for k in range(5, 13)], []),
    ('BNWALO', [1.0, 1.0, 2.0, 1.0, 5.0, 6.0, 7.0], []),
    ('IEND', [0.0], []),
]


def padded(values):
    v = list(values)
    while len(v) % 4:
        v.append(0.0)
    return v


def e16_8(x):
    return '%16.8E' % F32(x)


def formatted():
    out = []
    for name, values, text in RECORDS:
        v = padded(values)
        for g in range(0, len(v), 4):
            field = name if g == 0 else ''
            out.append(field.ljust(8)[:8] + ''.join(e16_8(x) for x in v[g:g + 4]))
        if name in ('TEXT', 'DATE'):
            lines = round(values[2])
            for j in range(1, lines + 1):
                keep = 72 if j < lines else round(values[3])
                out.append(text[j - 1][:keep].ljust(72))
        elif name.startswith('TD'):
            a, b = round(values[2]), round(values[3])
            for line in text[:a // 100 + b // 100]:
                out.append(' ' * 8 + line.ljust(64)[:64])
    return ''.join(line + '\n' for line in out).encode('ascii')


def record(payload):
    return struct.pack('<I', len(payload)) + payload + struct.pack('<I', len(payload))


def reals(values):
    return b''.join(struct.pack('<f', x) for x in values)


def unformatted():
    out = b''
    for name, values, text in RECORDS:
        v = padded(values)
        out += record(name.ljust(8).encode('ascii') + reals(v[0:4]))
        if name in ('BEWALO1', 'BNWALO'):
            if len(values) > 4:
                out += record(reals(values[4:]))
        else:
            for g in range(4, len(v), 4):
                out += record(b' ' * 8 + reals(v[g:g + 4]))
        if name in ('TEXT', 'DATE'):
            lines = round(values[2])
            for j in range(1, lines + 1):
                keep = 72 if j < lines else round(values[3])
                out += record(text[j - 1][:keep].ljust(72).encode('ascii'))
        elif name.startswith('TD'):
            a, b = round(values[2]), round(values[3])
            if a // 100 >= 1:
                out += record(text[0][:min(a % 100, 64)].ljust(min(a % 100, 64)).encode('ascii'))
            for line in text[a // 100:a // 100 + b // 100]:
                out += record(line[:min(b % 100, 64)].ljust(min(b % 100, 64)).encode('ascii'))
    return out


if __name__ == '__main__':
    open('records_golden.fem', 'wb').write(formatted())
    open('records_golden_u.fem', 'wb').write(unformatted())
