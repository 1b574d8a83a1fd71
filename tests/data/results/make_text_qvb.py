#!/usr/bin/env python3
# Writes text.qvb, the unformatted text records that the text-record test
# compares byte for byte: "DATE" (name and four reals, then one record of
# 72 characters per line) and a "TDSETNAM" record of one reference value
# (its length 16, reference, name code and text code, then a name line of 8 and a text line of 29
# characters).
import struct

def record(data):
    return struct.pack('<i', len(data)) + data + struct.pack('<i', len(data))

def named(name, values):
    return record(name.ljust(8).encode() + struct.pack('<4f', *values))

lines = ["        DATE:     01-JAN-2024         TIME:         12:00:00",
         "        PROGRAM: HALDU        VERSION: 7.5-00",
         "        COMPUTER: TEST",
         "        USER: tester"]
out = named('DATE', [1, 0, 4, 72])
for l in lines:
    out += record(l.ljust(72).encode())
out += named('TDSETNAM', [16, 2, 108, 129])
out += record(b'  Braces')
out += record(b'diagonal braces of the jacket')
open('text.qvb', 'wb').write(out)
