#!/usr/bin/env python3
"""An independent BET fit over a window of relative pressures.

  bet_window_oracle.py csv FILE P0_BAR LOW HIGH SIGMA_NM2
      the adsorption points of a shared isotherm (pressure in bar, loading in
      mmol/g, branch) whose relative pressure p/P0 lies in [LOW, HIGH];
  bet_window_oracle.py points SIGMA_NM2 < lines "x q"
      relative pressures and quantities (cm3 STP/g) as given.

Prints: point count, BET surface area (m2/g), C, monolayer capacity
(cm3 STP/g), each on one line "n area c vm", from the least-squares line of
x/(q(1-x)) against x (numpy's lstsq).
"""
import csv
import sys

import numpy as np

N_A = 6.02214076e23
MOLAR = 22414.0  # cm3 STP per mole
MMOL_TO_CM3 = 22.414


def fit(x, q, sigma):
    x = np.asarray(x, dtype=float)
    q = np.asarray(q, dtype=float)
    y = x / (q * (1.0 - x))
    a = np.vstack([x, np.ones_like(x)]).T
    (slope, intercept), *_ = np.linalg.lstsq(a, y, rcond=None)
    vm = 1.0 / (slope + intercept)
    c = slope / intercept + 1.0
    area = vm / MOLAR * N_A * sigma * 1e-18
    return len(x), area, c, vm


def from_csv(path, p0, low, high):
    x, q = [], []
    last = -1.0
    with open(path) as f:
        rows = csv.reader(f)
        next(rows)
        for row in rows:
            if len(row) < 3 or row[2].strip() != "ads":
                continue
            rel = float(row[0]) / p0
            if rel < last:
                break
            last = rel
            if low <= rel <= high:
                x.append(rel)
                q.append(float(row[1]) * MMOL_TO_CM3)
    return x, q


def main():
    if sys.argv[1] == "csv":
        x, q = from_csv(sys.argv[2], float(sys.argv[3]), float(sys.argv[4]), float(sys.argv[5]))
        sigma = float(sys.argv[6])
    else:
        sigma = float(sys.argv[2])
        x, q = [], []
        for line in sys.stdin:
            parts = line.split()
            if len(parts) >= 2:
                x.append(float(parts[0]))
                q.append(float(parts[1]))
    n, area, c, vm = fit(x, q, sigma)
    print("%d %.10g %.10g %.10g" % (n, area, c, vm))


if __name__ == "__main__":
    main()
