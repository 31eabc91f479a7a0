#!/usr/bin/env python3
"""Writes the stored degas records used by the degas tests (little-endian,
each file one record: its version byte, then its body)."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def u8(v): return struct.pack('<B', v)
def u16(v): return struct.pack('<H', v)
def u32(v): return struct.pack('<I', v)
def f64(v): return struct.pack('<d', v)


def cstr(text):
    if not text:
        return b'\xe0' + u16(1) + u32(0)
    data = text.encode('utf-16-le') + b'\0\0'
    return b'\xe0' + u16(1) + u32(len(data)) + data


def ansi(text, n):
    b = text.encode('latin-1')[:n]
    return b + b'\0' * (n - len(b))


# One step of each stored version: soak temperature, rates, soak time.
def step(v, temp, rate, time):
    if v == 1:
        return u8(1) + u16(int(temp)) + u16(int(rate)) + u16(time)
    b = u8(v) + f64(temp)
    if v == 2:
        b += u16(int(rate))
    else:
        b += f64(rate) + f64(rate / 2)
    if v >= 4:
        b += f64(rate / 4)
    if v >= 5:
        b += f64(rate / 5)
    return b + u16(time)


STEPS = [(1, 150, 10, 60), (2, 200.5, 15, 45), (3, 250, 8, 30), (4, 300, 12, 20), (5, 500, 16, 90)]


def table(v, steps):
    b = u8(v) + u16(len(steps)) + b''.join(step(*s) for s in steps)
    if v == 2:
        b += u16(0)
    return b


def cond(v, vacuum, steps=STEPS[:2], heat_temp=150.7):
    b = u8(v)
    if v == 1:
        return b
    b += ansi('Older degas', 51) if v <= 4 else cstr('Degas %d' % v)
    b += table(3, steps)
    if v <= 2:
        return b
    if v <= 7:
        b += u16(3)
    b += f64(2.5) + f64(110) + f64(7) + f64(8) + f64(vacuum) + f64(12) + f64(4.5) + f64(heat_temp)
    b += u16(95) + f64(90) + u16(1)
    if v >= 4:
        b += u16(1)
    if v == 6:
        b += u16(0) + u16(0)
    return b


def main():
    files = {}
    for v in (1, 2, 3):
        files['table-v%d.bin' % v] = table(v, STEPS)
    files['table-six-steps.bin'] = table(3, STEPS + [STEPS[0]])
    vacuum = {3: 10, 4: 10, 5: 20, 6: 0.01, 7: 0.03, 8: 0.04}
    for v in range(1, 9):
        files['cond-v%d.bin' % v] = cond(v, vacuum.get(v, 0))
    files['cond-v8-no-step.bin'] = cond(8, 0.01, steps=[], heat_temp=150.7)
    for name, data in files.items():
        with open(os.path.join(HERE, name), 'wb') as f:
            f.write(data)


if __name__ == '__main__':
    main()
