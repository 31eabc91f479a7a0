#!/usr/bin/env python3
"""Oracle of the static-chemisorption dispersion reports.

Input lines "F p v" (fit points of the first analysis) and "R p v" (of the
repeat analysis, at the same pressures). Output, one number a line: the
intercept of the difference isotherm (first minus repeat), the Sinfelt
uptake (first intercept minus repeat intercept), its standard error
sqrt(s1^2 + s2^2), the first intercept and its standard error, the first
slope. Standard errors from the residual variance with n - 2 degrees of
freedom.
"""
import sys

import numpy as np


def fit(points):
    x = np.array([p for p, _ in points])
    y = np.array([v for _, v in points])
    coef, cov = np.polyfit(x, y, 1, cov=True)
    return coef[1], float(np.sqrt(cov[1][1])), coef[0]


first, repeat = [], []
for line in sys.stdin:
    kind, p, v = line.split()
    (first if kind == "F" else repeat).append((float(p), float(v)))
diff = [(p, v - w) for (p, v), (_, w) in zip(first, repeat)]
d0, _, _ = fit(diff)
f0, fs, fslope = fit(first)
r0, rs, _ = fit(repeat)
for value in (d0, f0 - r0, np.hypot(fs, rs), f0, fs, fslope):
    print(repr(float(value)))
