#!/usr/bin/python3
"""Experiment series computed independently of the program, for its series tests.

Input lines (whitespace separated; times of samples in milliseconds):
  S t y            one sample of the detector signal
  F t f1 f2        one sample of the carrier (f1) and loop (f2) flows
  E code t         one status event (codes 4 and 5 open and close an interval)
  Q window order   the signal smoothed by scipy.signal.savgol_filter
  R m...           the signal at the times m (minutes) by numpy.interp
  P shift sign c0 c1 c2 c3 c4 c5
                   the calibration polynomial (numpy) at sign * (y + shift)
                   for every signal sample y
  T a1 a2 m...     the inert flow at the detector at the times m (minutes):
                   (1 - a1/100) f1(m) + (1 - a2/100) f2(m), numpy.interp
  G interval       the thinned time grid: from the first signal time in steps
                   of interval ms, the steps inside the marked intervals
                   (between first and last time when none is marked)
  L path a b short offsetOn invert offset
                   the older raw stream of file path decoded with numpy in
                   single precision: records of 4 words plus one per set
                   auxiliary flag (a, b), one word less when short; gives
                   six lines: signal, times (ms), temperature, marker-change
                   times, auxiliary input A, auxiliary input B
Output: one line of numbers per Q, R, P, T or G line (six for L), in order.
"""
import sys

import numpy as np
from scipy.signal import savgol_filter


def marked(events, end):
    marks = [(c, t) for c, t in events if c in (4, 5)]
    if len(marks) < 2:
        return []
    if len(marks) % 2:
        marks.append((5, max(marks[-1][1], end)))
    for i, (c, t) in enumerate(marks):
        if c != (4 if i % 2 == 0 else 5) or (i and t < marks[i - 1][1]):
            return []
    return [(marks[i][1], marks[i + 1][1]) for i in range(0, len(marks), 2)]


def grid(times, events, interval):
    first, last = int(times[0]), int(times[-1])
    ranges = marked(events, last) or [(first, last)]
    out = [first]
    t = first + interval
    while t <= last:
        if any(a <= t <= b for a, b in ranges):
            out.append(t)
        t += interval
    return out


def legacy(path, a, b, short, offset_on, invert, offset):
    words = 4 + a + b - short
    raw = np.fromfile(path, dtype="<u4")
    rec = raw[: len(raw) // words * words].reshape(-1, words)
    fl = rec.view("<f4")
    off = np.float32(offset)
    if not offset_on:
        shift, sign = np.float32(0), np.float32(-1 if invert else 1)
    elif invert:
        shift, sign = off, np.float32(-1)
    else:
        shift, sign = -off, np.float32(1)
    signal = (fl[:, 2] - shift) * sign
    times = (rec[:, 0] & 0x7FFFFFFF).astype(np.int64) * 10
    marker = rec[:, 0] >> 31
    changes = times[1:][marker[1:] != marker[:-1]]
    extra = fl[:, 4 - short:]  # the reserved word is left out of short records
    aux_a = extra[:, 0] if a else np.array([])
    aux_b = extra[:, a] if b else np.array([])
    return [signal, times, fl[:, 1], changes, aux_a, aux_b]


def main(src, dst):
    ts, ys, ft, f1, f2, events, asks = [], [], [], [], [], [], []
    with open(src) as f:
        for line in f:
            p = line.split()
            if not p:
                continue
            if p[0] == "S":
                ts.append(float(p[1]))
                ys.append(float(p[2]))
            elif p[0] == "F":
                ft.append(float(p[1]))
                f1.append(float(p[2]))
                f2.append(float(p[3]))
            elif p[0] == "E":
                events.append((int(p[1]), int(p[2])))
            else:
                asks.append(p)
    ts, ys = np.array(ts), np.array(ys)
    out = []
    for p in asks:
        if p[0] == "Q":
            out.append(savgol_filter(ys, int(p[1]), int(p[2]), mode="interp"))
        elif p[0] == "R":
            out.append(np.interp(np.array([float(x) for x in p[1:]]) * 60000.0, ts, ys))
        elif p[0] == "P":
            shift, sign = float(p[1]), float(p[2])
            coeff = [float(x) for x in p[3:]]
            out.append(np.polynomial.polynomial.polyval(sign * (ys + shift), coeff))
        elif p[0] == "T":
            a1, a2 = float(p[1]), float(p[2])
            m = np.array([float(x) for x in p[3:]]) * 60000.0
            out.append((1 - a1 / 100) * np.interp(m, ft, f1) + (1 - a2 / 100) * np.interp(m, ft, f2))
        elif p[0] == "G":
            out.append(grid(ts, events, int(p[1])))
        elif p[0] == "L":
            out.extend(legacy(p[1], *(int(x) for x in p[2:7]), float(p[7])))
    with open(dst, "w") as f:
        for row in out:
            f.write(" ".join(repr(float(x)) for x in row) + "\n")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
