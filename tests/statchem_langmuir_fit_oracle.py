#!/usr/bin/env python3
"""Oracle of the static-chemisorption Langmuir fit.

Input: a first line "plain" or "dissociative", then lines "p v" (the fit
points). Output, one number a line: the monolayer uptake Vm = 1/slope, the
constant b = slope/intercept (squared for the dissociative form), and the
relative standard error of the slope, from scipy's linregress of p/v
against p (sqrt(p)/v against sqrt(p)).
"""
import sys

import numpy as np
from scipy import stats

lines = sys.stdin.read().split("\n")
dissociative = lines[0].strip() == "dissociative"
p, v = np.array([[float(a) for a in l.split()] for l in lines[1:] if l.strip()]).T
x = np.sqrt(p) if dissociative else p
fit = stats.linregress(x, x / v)
b = fit.slope / fit.intercept
print("%.17g" % (1 / fit.slope))
print("%.17g" % (b * b if dissociative else b))
print("%.17g" % (fit.stderr / fit.slope))
