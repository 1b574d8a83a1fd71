#!/usr/bin/env python3
# Writes records.qvb, the unformatted results file that the writer test
# compares byte for byte: every record is a 4-byte little-endian length, the
# data and the length again; names are 8 characters, reals binary32.
import struct

def record(data):
    return struct.pack('<i', len(data)) + data + struct.pack('<i', len(data))

def named(name, values):
    return record(name.ljust(8).encode() + struct.pack('<4f', *values))

def reals(values):
    return record(struct.pack('<%df' % len(values), *values))

out = b''
out += named('IRECSIZE', [2, 3, 0, 0])           # pieces of 3 values from now on
out += named('HIERARCH', [9, 1, 2, 3])           # type 0: name and RECORD(1..4)
out += reals([4, 5, 6]) + reals([7, 8])          # ... then RECORD(5..9) in pieces of 3
out += named('GELREF1', [1, 2, 3, 4])            # type 2: name and RECORD(2..5)
out += named('', [5, 6, 7, 8])                  # ... 8 blanks and the next four
out += named('GELREF1', [1, 2, 3, 4])
out += named('', [5, 6, 0, 0])                  # last group filled up with zeros
out += named('FORMAT24', [2, 24.16, 0, 0])
out += named('IEND', [0, 0, 0, 0])
open('records.qvb', 'wb').write(out)
