#!/usr/bin/python3
"""Peak areas computed independently of the program, for the peak finders' tests.

Input lines (whitespace separated):
  S t y          one sample of the signal (time in minutes, signal)
  W start stop   a window: the area above the straight line through the
                 signal at the first and last sample of [start, stop],
                 by scipy.integrate.trapezoid over those samples
  G h s          the area of a Gaussian of height h and standard deviation s
  L h g          the area of a Lorentzian of height h and half width g
Output: one number per W, G or L line, in order.
"""
import math
import sys

import numpy as np
from scipy.integrate import trapezoid


def main(src, dst):
    t, y, out = [], [], []
    asks = []
    with open(src) as f:
        for line in f:
            p = line.split()
            if not p:
                continue
            if p[0] == "S":
                t.append(float(p[1]))
                y.append(float(p[2]))
            else:
                asks.append((p[0], float(p[1]), float(p[2])))
    t = np.array(t)
    y = np.array(y)
    for kind, a, b in asks:
        if kind == "W":
            keep = (t >= a - 1e-12) & (t <= b + 1e-12)
            ts, ys = t[keep], y[keep]
            base = ys[0] + (ys[-1] - ys[0]) * (ts - ts[0]) / (ts[-1] - ts[0])
            out.append(trapezoid(ys - base, ts))
        elif kind == "G":
            out.append(a * b * math.sqrt(2 * math.pi))
        elif kind == "L":
            out.append(math.pi * a * b)
    with open(dst, "w") as f:
        for v in out:
            f.write("%.17g\n" % v)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
