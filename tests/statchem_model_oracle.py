#!/usr/bin/env python3
"""Oracle of the static-chemisorption Freundlich and Temkin fits.

Input: a first line "freundlich" or "temkin T" (T the analysis temperature
in kelvin), then lines "p v" (the fit points, display units). Output, one
number a line, from scipy's linregress:
  freundlich (log10 v against log10 p): n = 1/slope, its error
    stderr/slope^2, K = 10^intercept, its error ln(10) K intercept_stderr,
    the correlation coefficient;
  temkin (v against ln p): slope, intercept, H = RT/slope, its error
    RT stderr/slope^2, K = exp(intercept/slope), its error by propagation
    of both standard errors, the correlation coefficient.
"""
import math
import sys

import numpy as np
from scipy import stats

lines = sys.stdin.read().split("\n")
head = lines[0].split()
p, v = np.array([[float(a) for a in l.split()] for l in lines[1:] if l.strip()]).T
out = []
if head[0] == "freundlich":
    fit = stats.linregress(np.log10(p), np.log10(v))
    k = 10 ** fit.intercept
    out = [1 / fit.slope, fit.stderr / fit.slope ** 2, k, math.log(10) * k * fit.intercept_stderr, fit.rvalue]
else:
    rt = float(head[1]) * 0.00831441
    fit = stats.linregress(np.log(p), v)
    s, g = fit.slope, fit.intercept
    k = math.exp(g / s)
    dk = math.hypot(g * k / s ** 2 * fit.stderr, k * fit.intercept_stderr / s)
    out = [s, g, rt / s, rt * fit.stderr / s ** 2, k, dk, fit.rvalue]
for x in out:
    print("%.17g" % x)
