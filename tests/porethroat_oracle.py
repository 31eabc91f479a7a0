#!/usr/bin/python3
"""Ink-bottle oracle of the pore-throat ratio.

Input (stdin): line 1 "k adv rec gamma"; then one "p v" line per intrusion
point (psia, mL, rising pressure).  Output: the extrusion pressures (one per
line, in extrusion order: highest first) at which the Washburn diameter is k
times the intrusion diameter of the same volume, a line "--", then for each
intrusion point the ratio of the extrusion diameter at its volume percent
(numpy interpolation over the extrusion) to its own diameter.
"""
import sys

import numpy as np

PSI = 6894.757293168
lines = [l.split() for l in sys.stdin.read().strip().splitlines()]
k, adv, rec, gamma = map(float, lines[0])
p = np.array([float(a) for a, _ in lines[1:]])
v = np.array([float(b) for _, b in lines[1:]])


def washburn(pressure, angle):
    # metres to angstrom; surface tension in mN/m
    return -4.0 * gamma * 1e-3 * np.cos(np.radians(angle)) / (pressure * PSI) * 1e10


d_in = washburn(p, adv)
# extrusion diameter k * d_in at the same volume, read back as a pressure
p_ex = -4.0 * gamma * 1e-3 * np.cos(np.radians(rec)) / (k * d_in * 1e-10) / PSI
for x in p_ex[::-1]:
    print(repr(float(x)))
print("--")
percent = v / v.max() * 100.0
d_ex = washburn(p_ex, rec)
order = np.argsort(percent)
for q, d in zip(percent, d_in):
    print(repr(float(np.interp(q, percent[order], d_ex[order]) / d)))
