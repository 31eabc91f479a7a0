#!/usr/bin/env python3
"""Writes the byte fixtures of the pressure rows and tables of the
gas-adsorption records: one file per stored layout and version, and damaged
variants. Run from this folder; the files are committed beside it."""
import struct

NAN = struct.pack('<Q', 0x7FF8000000000000)


def d(*v):
    return b''.join(struct.pack('<d', x) for x in v)


def u16(*v):
    return b''.join(struct.pack('<H', x) for x in v)


def row_a(c, minutes, ids):
    return d(*c) + u16(minutes) + bytes([len(ids), 0]) + u16(*ids)


def row_b(c, minutes, ids, sel):
    return b'\xe0' + u16(1) + d(*c) + u16(minutes) + b'\x00' + u16(len(ids)) + u16(*ids) + bytes([sel])


def row_c(v, c, minutes, ids, sel, start=0.0, pinc=0.0, dinc=0.0, interval=5, count=None):
    b = b'\xe0' + NAN + u16(v) + d(*c) + u16(minutes)
    if v < 4:
        b += b'\x00'
    b += u16(len(ids) if count is None else count) + u16(*ids) + bytes([sel])
    if v >= 5:
        b += d(start)
    if v >= 3:
        b += d(pinc, dinc) + u16(interval)
    return b


ROW = dict(c=(1.5, 0.25, 3.0), minutes=7, ids=[103, 107])
files = {
    'row_a.bin': row_a(**ROW),
    # A version-1 header whose first column fails the plausibility test is
    # layout A from its first byte; the zero third column makes the count 0.
    'row_b_implausible.bin': b'\xe0' + u16(1) + d(1e-25, 0.5, 0.0) + b'\x00',
    'row_b.bin': row_b((0.0, 0.5, 2.0), 9, [104], 1),
    'row_c2.bin': row_c(2, (10.0, 0.1, 4.0), 11, [103], 1),
    'row_c3.bin': row_c(3, (10.0, 0.1, 4.0), 11, [103], 0, pinc=0.05, dinc=2.5, interval=30),
    'row_c4.bin': row_c(4, (10.0, 0.1, 4.0), 11, [103, 105], 1, pinc=0.05, dinc=2.5, interval=30),
    'row_c5.bin': row_c(5, (10.0, 0.1, 4.0), 11, [103, 105, 107], 1, start=0.02, pinc=0.05, dinc=2.5, interval=30),
    # Damaged rows.
    'row_c5_truncated.bin': row_c(5, (10.0, 0.1, 4.0), 11, [103], 1, start=0.02)[:40],
    'row_c5_count65535.bin': row_c(5, (10.0, 0.1, 4.0), 11, [103, 104], 1, count=65535),
    'row_c5_ids40.bin': row_c(5, (1.0, 0.2, 3.0), 1, list(range(200, 240)), 1, start=0.5),
    'row_a_ids40.bin': row_a((1.0, 0.2, 3.0), 2, list(range(300, 340))),
}

# Tables: version byte, body, tails by version.
DEFAULT = row_c(5, (0.0, 0.0, 0.0), 0, [], 0)
ROWS = [
    row_c(5, (5.0, 0.05, 1.0), 1, [103], 0, start=0.01, pinc=0.01, dinc=1.0, interval=5),
    row_c(5, (10.0, 0.10, 2.0), 2, [], 0),  # start pressure 0: takes row 0's relative pressure
    row_c(5, (20.0, 0.20, 3.0), 3, [107, 999], 0),  # 999 is no report of the list
]


def table(v, rows=ROWS, mode=0, entered=1, n=None):
    count = len(rows) if n is None else n
    b = bytes([v]) + u16(count, 0) + DEFAULT
    if v in (3, 4):
        b += b'\x00' + b''.join(r + b'\x01' for r in rows)
    else:
        b += b''.join(rows)
    b += u16(mode)
    if 2 <= v <= 5:
        b += u16(0xAAAA) + d(1.0, 2.0) + u16(0xBBBB)
    if v >= 3:
        if v <= 5:
            b += u16(0xCCCC)
        if v <= 6:
            b += b'\x11' + d(3.0, 4.0) + u16(1, 2) + b'\x22' + u16(*range(7))
    if v >= 4:
        b += u16(entered)
    return b


for v in range(1, 8):
    files['table_v%d.bin' % v] = table(v)
files['table_v7_count_past_data.bin'] = table(7, n=40)
files['table_v8.bin'] = bytes([8]) + table(7)[1:]

# Collected pressure tables: the points table record, adsorption count,
# entered type and (versions 1 and 2) the range-conversion word.
for v in (1, 2, 3):
    b = bytes([v]) + table(7) + u16(2, 1)
    if v <= 2:
        b += u16(0)
    files['collpress_v%d.bin' % v] = b

for name, data in files.items():
    with open(name, 'wb') as f:
        f.write(data)

# Older instrument records (kind 1: 19604 bytes; kinds 2 to 4: 3072 bytes).
def put(buf, off, fmt, *v):
    struct.pack_into('<' + fmt, buf, off, *v)


def kind1(count, pressures, amounts, marks=(), mode=0, p0=760.0, mass=0.5):
    b = bytearray(19604)
    put(b, 8600, 'h', count)
    put(b, 8520, 'f', mass)
    put(b, 8524, 'f', p0)
    put(b, 8334, 'B', mode)
    for i, (p, q) in enumerate(zip(pressures, amounts)):
        put(b, 8604 + 4 * i, 'f', p)
        put(b, 12604 + 4 * i, 'f', q)
        put(b, 16604 + 2 * i, 'H', 10 * i)
    for i, m in enumerate(marks):
        put(b, 18604 + i, 'B', m)
    return bytes(b)


P1 = [50, 100, 150, 200, 300, 400, 500, 700, 600, 400]   # rises to point 7, falls from 8
Q1 = [1, 2, 3, 4, 5, 6, 7, 8, 7.5, 6]
files['kind1.bin'] = kind1(10, P1, Q1, marks=[1, 1, 2, 0, 0, 0, 0, 0, 0, 0])
files['kind1_count_neg5.bin'] = kind1(-5, P1, Q1)
files['kind1_count5000.bin'] = kind1(5000, P1, Q1)


def kind2to4(kind, count, ads, pressures, amounts, marks, relative=False, mass=0.25):
    b = bytearray(3072)
    b[0] = 4 if relative else 1
    count_at, ads_at = (1739, 1739) if kind == 4 else (1746, 1748)
    press_at, amount_at = (729, 1741) if kind == 4 else (745, 1750)
    minutes_at, mark_at = (2541, 1529) if kind == 4 else (2550, 1545)
    put(b, 193, 'f', mass)
    put(b, ads_at, 'h', ads)
    put(b, count_at, 'h', count)
    for i, (p, q) in enumerate(zip(pressures, amounts)):
        put(b, press_at + 4 * i, 'f', p)
        put(b, amount_at + 4 * i, 'f', q)
        put(b, minutes_at + 2 * i, 'H', i + 1)
    for i, m in enumerate(marks):
        put(b, mark_at + i, 'B', m)
    return bytes(b)


P2 = [0.05, 0.1, 0.2, 0.3, 0.2]
Q2 = [1.0, 1.5, 2.0, 2.5, 2.25]
files['kind2_relative.bin'] = kind2to4(2, 5, 4, P2, Q2, [1, 2, 4, 8, 16], relative=True)
files['kind3.bin'] = kind2to4(3, 5, 4, P2, Q2, [0, 1, 0, 0, 0], relative=True)
files['kind4.bin'] = kind2to4(4, 5, 5, P2, Q2, [0, 0, 4, 0, 0])
files['kind2_count5000.bin'] = kind2to4(2, 5000, 5000, P2, Q2, [])

for name, data in files.items():
    with open(name, 'wb') as f:
        f.write(data)
