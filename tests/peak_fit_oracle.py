#!/usr/bin/python3
"""Peak fits computed independently of the program, by scipy.optimize.curve_fit.

Input lines:
  S t y                  one sample of the signal above the baseline
  C type a c w lockA lockC lockW
                         one curve (type 0 Gaussian, 3 Lorentzian) with its
                         seed values and locks (1 = held at the seed)
Output: per curve one line "a c w area", area being the rectangle sum of the
fitted curve over the samples with their mean spacing.
"""
import sys

import numpy as np
from scipy.optimize import curve_fit


def shape(kind, x, a, c, w):
    if kind == 0:
        return a * np.exp(-((x - c) ** 2) / (2 * w * w))
    return a / ((x - c) ** 2 / (w * w) + 1)


def main(src, dst):
    t, y, curves = [], [], []
    with open(src) as f:
        for line in f:
            p = line.split()
            if not p:
                continue
            if p[0] == "S":
                t.append(float(p[1]))
                y.append(float(p[2]))
            elif p[0] == "C":
                curves.append((int(p[1]), [float(v) for v in p[2:5]], [p[5] == "1", p[6] == "1", p[7] == "1"]))
    t = np.array(t)
    y = np.array(y)
    seeds = [v for _, values, locks in curves for v, lock in zip(values, locks) if not lock]

    def full(free):
        it = iter(free)
        out = []
        for _, values, locks in curves:
            out.append([v if lock else next(it) for v, lock in zip(values, locks)])
        return out

    def model(x, *free):
        return sum(shape(kind, x, *p) for (kind, _, _), p in zip(curves, full(free)))

    fitted, _ = curve_fit(model, t, y, p0=seeds, xtol=1e-12, ftol=1e-12, maxfev=20000)
    spacing = (t[-1] - t[0]) / (len(t) - 1)
    with open(dst, "w") as f:
        for (kind, _, _), p in zip(curves, full(fitted)):
            area = np.sum(shape(kind, t, *p)) * spacing
            f.write("%.17g %.17g %.17g %.17g\n" % (p[0], p[1], p[2], area))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
