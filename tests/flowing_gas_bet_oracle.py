#!/usr/bin/env python3
"""Independent BET and Langmuir fits of flowing-gas points.

Input lines: "P x V" (relative pressure, quantity adsorbed per gram, cm3 STP/g),
then "S sigma" (cross-section, nm2). Output: slope intercept Vm C area of the
x/(V(1-x)) regression, then the Langmuir slope, intercept and Vm of x/V
against x.
"""
import sys

import numpy as np

N_A = 6.02214129e23
MOLAR = 22414.0  # cm3 STP per mole

x, v, sigma = [], [], 0.0
with open(sys.argv[1]) as f:
    for line in f:
        parts = line.split()
        if not parts:
            continue
        if parts[0] == "P":
            x.append(float(parts[1]))
            v.append(float(parts[2]))
        elif parts[0] == "S":
            sigma = float(parts[1])
x = np.array(x)
v = np.array(v)
y = x / (v * (1 - x))
slope, intercept = np.polyfit(x, y, 1)
vm = 1 / (slope + intercept)
c = 1 + slope / intercept
area = vm * sigma * 1e-18 * N_A / MOLAR
ls, li = np.polyfit(x, x / v, 1)
with open(sys.argv[2], "w") as out:
    out.write("%.17g %.17g %.17g %.17g %.17g\n" % (slope, intercept, vm, c, area))
    out.write("%.17g %.17g %.17g\n" % (ls, li, 1 / ls))
