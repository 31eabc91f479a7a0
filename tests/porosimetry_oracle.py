#!/usr/bin/env python3
"""Oracle for the porosimetry records, from first principles.

Reads lines from stdin and answers one line each:
  W theta_deg gamma_dyn_per_cm p_psia   -> Washburn pore diameter in angstrom,
                                          D = -4 gamma cos(theta) / p
  I t t0 d0 t1 d1 ...                   -> density at t, linear through the
                                          two bracketing (or end) rows
  H p raw_volume k stem head            -> head-corrected pressure
"""
import math
import sys

DYN_PER_CM2_PER_PSIA = 6894.757293168361 * 10.0  # 1 psi = 6894.757 Pa, 1 Pa = 10 dyn/cm²
ANGSTROM_PER_CM = 1e8


def washburn(theta, gamma, p):
    return -4.0 * gamma * math.cos(math.radians(theta)) / (p * DYN_PER_CM2_PER_PSIA) * ANGSTROM_PER_CM


def density(t, rows):
    if t >= rows[-1][0]:
        lo, hi = rows[-2], rows[-1]
    elif t < rows[0][0]:
        lo, hi = rows[0], rows[1]
    else:
        k = next(i for i, r in enumerate(rows) if r[0] > t)
        lo, hi = rows[k - 1], rows[k]
    return lo[1] + (t - lo[0]) * (hi[1] - lo[1]) / (hi[0] - lo[0])


def head(p, raw, k, stem, ph):
    v = raw * -0.001 * k
    return abs(p) + (1.0 - v / stem) * ph


for line in sys.stdin:
    f = line.split()
    if not f:
        continue
    x = [float(s) for s in f[1:]]
    if f[0] == "W":
        print(repr(washburn(*x)))
    elif f[0] == "I":
        rows = list(zip(x[1::2], x[2::2]))
        print(repr(density(x[0], rows)))
    elif f[0] == "H":
        print(repr(head(*x)))
    sys.stdout.flush()
