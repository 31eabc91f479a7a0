#!/usr/bin/env python3
"""Oracle of the static-chemisorption dispersion reports.

Input lines "F p v" (fit points of the first analysis) and "R p v" (of the
repeat analysis, at the same pressures). Output, one number a line: the
intercept of the difference isotherm (first minus repeat), the Sinfelt
uptake (first intercept minus repeat intercept), its standard error
sqrt(s1^2 + s2^2), the first intercept and its standard error, the first
slope. Standard errors from the residual variance with n - 2 degrees of
freedom.

An optional line "M s n w a rho" (stoichiometry, metal amount n in the
units of the dispersion formula, metal weight fraction, cross-sectional
area in nm^2, metal density in g/cm^3) adds, for the Sinfelt uptake v:
the dispersion v*s/22414*100/n, the metallic area per gram of metal and
the crystallite sizes 6, 5 and 4 times V/A (in angstroms).
"""
import sys

import numpy as np


def fit(points):
    x = np.array([p for p, _ in points])
    y = np.array([v for _, v in points])
    coef, cov = np.polyfit(x, y, 1, cov=True)
    return coef[1], float(np.sqrt(cov[1][1])), coef[0]


first, repeat, metal = [], [], None
for line in sys.stdin:
    parts = line.split()
    if parts[0] == "M":
        metal = [float(t) for t in parts[1:]]
        continue
    kind, p, v = parts
    (first if kind == "F" else repeat).append((float(p), float(v)))
diff = [(p, v - w) for (p, v), (_, w) in zip(first, repeat)]
d0, _, _ = fit(diff)
f0, fs, fslope = fit(first)
r0, rs, _ = fit(repeat)
values = [d0, f0 - r0, np.hypot(fs, rs), f0, fs, fslope]
if metal:
    s, n, w, a, rho = metal
    v = f0 - r0
    values.append(v * s / 22414 * 100 / n)
    area = v * s / 22414 * 6.02214076e23 * a / 1e18 / w
    values.append(area)
    for k in (6, 5, 4):
        values.append(k * 1e10 / (rho * 1e6 * area))
for value in values:
    print(repr(float(value)))
