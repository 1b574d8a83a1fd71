#!/usr/bin/env python3
"""Small formatted model files of type-0 records (their first value is the
record's length), laid out as (A8,1P,4E16.8) lines with 8-blank continuation
lines.

hierarchy.fem   HIERARCH records: 1 (level 2) with children 2, 3 and 4;
                2 and 3 first-level; 4 level 2 with the child 5 (first
                level); a child reference 0 of 4 is skipped.
deep.fem        a chain of 102 HIERARCH records, each the only child of the
                one before: deeper than the stack of the walks.
concepts.fem    structure concepts: SCONPLIS with selector pairs, SPROSELE
                with (category code, property) pairs, SPROHYDR and SPROSECT
                property records; concept 3 lists a kind that is no selector,
                concept 4 more pairs than its record holds.

Run from this folder: python3 make_hierarchy.py
"""
import struct


def e16(x):
    return '%16.8E' % struct.unpack('<f', struct.pack('<f', x))[0]


def record(name, values):
    out = []
    for g in range(0, len(values), 4):
        out.append((name if g == 0 else '').ljust(8) + ''.join(e16(v) for v in values[g:g + 4]))
    return out


def hierarch(ref, typ, level, parent, children):
    return record('HIERARCH', [8 + len(children), ref, typ, 0, level, ref, parent, len(children)] + children)


def write(name, lines):
    lines.append('IEND    ' + '%16.2F' % 0.0 * 4)
    open(name, 'w').write(''.join(l + '\n' for l in lines))


write('hierarchy.fem', hierarch(1, 3, 2, 1, [2, 3, 4]) + hierarch(2, 1, 1, 1, []) + hierarch(3, 1, 1, 1, [])
      + hierarch(4, 2, 2, 1, [0, 5]) + hierarch(5, 1, 1, 4, []))

deep = []
for r in range(1, 103):
    deep += hierarch(r, r, 2 if r < 102 else 1, max(r - 1, 1), [r + 1] if r < 102 else [])
write('deep.fem', deep)

concepts = []
concepts += record('SCONPLIS', [7, 1, 2, 1, 10, 1, 11])          # two selectors
concepts += record('SCONPLIS', [5, 3, 1, 2, 30])                  # kind 2: no selector
concepts += record('SCONPLIS', [5, 4, 9, 1, 10])                  # 9 pairs in a record of 5
concepts += record('SPROSELE', [7, 10, 2, 5, 100, 2, 200])        # SPROHYDR 100, SPROSECT 200
concepts += record('SPROSELE', [5, 11, 1, 5, 101])                # SPROHYDR 101
concepts += record('SPROHYDR', [6, 100, 1, 1.2, 1.8, 0.5])
concepts += record('SPROHYDR', [5, 101, 1, 0.9, 2.5])
concepts += record('SPROSECT', [4, 200, 1, 7.0])
write('concepts.fem', concepts)
