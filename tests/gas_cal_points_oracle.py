#!/usr/bin/env python3
"""Calibration flow points of a gas-calibration experiment, written from the
published mixing relations independently of the program: eleven (x, y)
pairs, one pair a line. Arguments: flow F, active share P (%), c1, c2 (%)."""
import sys

F, P, c1, c2 = (float(a) for a in sys.argv[1:5])
if 0 < c1 < 100:
    b = c1 / 100
    h = max(min(P / 100, b, 0.95), 0)
    rest = (1 - b) * F              # flow of the other gas in the blend line
    active = h / (1 - h) * rest / b  # blend flow that gives share h
    start = rest - (1 - b) * active
    pairs = [(active * (1 - k / 10), start + k * (rest - start) / 10) for k in range(11)]
else:
    g = c2 / 100 if 0 < c2 / 100 < 1 else 1.0
    h = max(min(P / 100, g, 0.95), 0)
    e = h / (1 - h) * F / g
    d = (1 - g) * e
    pairs = [(F - d + k * d / 10, e * (1 - k / 10)) for k in range(11)]
for x, y in pairs:
    print(f"{x:.17g} {y:.17g}")
