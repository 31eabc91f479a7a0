#!/usr/bin/env python3
"""Independent curve fit of detector calibration points.

stdin: first line "degree through_origin", then one "x y" per line.
stdout: c0 .. c5 and R^2, one per line (%.17g).

The points are divided by their largest magnitudes, fitted with
numpy.polyfit (or numpy.linalg.lstsq without the constant column when the
curve goes through the origin) at the degree the points allow, and the
scale is undone; R^2 = 1 - SSres/SStot over the scaled points, SStot
taken about the mean, or about zero for a curve through the origin.
"""
import sys

import numpy as np


def main():
    lines = [l.split() for l in sys.stdin.read().strip().splitlines() if l.strip()]
    degree, origin = int(lines[0][0]), int(lines[0][1]) != 0
    pts = np.array([[float(a), float(b)] for a, b in lines[1:]], dtype=float)
    x, y = pts[:, 0], pts[:, 1]
    n = len(x)
    c = [0.0] * 6
    if origin:
        m = degree if degree <= n else n
    else:
        m = degree if degree < n else n - 1
    X = np.max(np.abs(x)) or 1.0
    Y = np.max(np.abs(y)) or 1.0
    xs, ys = x / X, y / Y
    if origin:
        A = np.column_stack([xs ** k for k in range(1, m + 1)])
        sol = np.linalg.lstsq(A, ys, rcond=None)[0]
        a = [0.0] + list(sol)
    else:
        a = list(np.polyfit(xs, ys, m)[::-1])
    for k in range(m + 1):
        c[k] = a[k] * Y / X ** k
    f = sum(a[k] * xs ** k for k in range(m + 1))
    ss_res = float(np.sum((ys - f) ** 2))
    ss_tot = float(np.sum((ys - (0.0 if origin else ys.mean())) ** 2))
    r2 = 1.0 if ss_tot < 2.220446049250313e-16 else 1.0 - ss_res / ss_tot
    for v in c + [r2]:
        print("%.17g" % v)


if __name__ == "__main__":
    main()
