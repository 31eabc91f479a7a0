#!/usr/bin/python3
"""Oracle for the pycnometer calculations, worked from the gas law and the
published compressibility table, not from the program's code.

Reads lines from stdin and answers one line each:
  S vc ve flag cup p1 p2              -> sample volume from two fill pressures:
                                         the gas law over the two chambers
  R gas vc ve mode tref alpha p0 p1 p2 t
                                      -> sample volume from raw pressures, each
                                         divided by Z(T, p) interpolated from
                                         tests/data/reference/gases/compressibility.csv
                                         ("ideal": Z = 1); chambers expanded
                                         volumetrically by 3 alpha per kelvin
  Z gas kelvin pascal                 -> the interpolated Z itself
  D x1 x2 ... | e1 e2 ...             -> mean, population sd (ddof 0) and
                                         relative sd of the x whose e is 0
"""
import csv
import os
import sys

import numpy as np

PA_PER_PSI = 6894.757293168361
HERE = os.path.dirname(os.path.abspath(__file__))
TABLE = os.path.join(HERE, "data", "reference", "gases", "compressibility.csv")


def load_table():
    rows = {}
    with open(TABLE) as f:
        for r in csv.DictReader(f):
            if not r["branch"].startswith("gas"):
                continue
            rows.setdefault(r["fluid"], {}).setdefault(float(r["T/K"]), []).append((float(r["p/Pa"]), float(r["Z"])))
    for by_t in rows.values():
        for pts in by_t.values():
            pts.sort()
    return rows


def line_through(x, pts):
    """Straight line through the two points that bracket x (or the two end ones)."""
    xs = [p[0] for p in pts]
    if len(pts) == 1:
        return pts[0][1]
    k = int(np.searchsorted(xs, x))
    k = min(max(k, 1), len(pts) - 1)
    (x0, y0), (x1, y1) = pts[k - 1], pts[k]
    return y0 + (x - x0) * (y1 - y0) / (x1 - x0)


def z_of(table, gas, kelvin, pascal):
    if gas == "ideal":
        return 1.0
    by_t = table[gas]
    temps = sorted(by_t)
    # Z at each tabulated temperature, then along the temperature.
    at_t = [(t, line_through(pascal, by_t[t])) for t in temps if len(by_t[t]) >= 2]
    return line_through(kelvin, at_t)


def simple(vc, ve, flag, cup, p1, p2):
    # n conserved: p1 V1 = p2 (V1 + V2) with the filled chamber holding the sample.
    if p1 == p2:
        return 0.0
    if flag == 0:
        # cell (with sample) filled, then opened to the expansion chamber:
        # p1 (vc - v) = p2 (vc - v + ve)
        return vc - ve * p2 / (p1 - p2) - cup
    # expansion chamber filled, then opened to the cell: p1 ve = p2 (ve + vc - v)
    return vc + ve - ve * p1 / p2 - cup


def real(table, gas, vc, ve, mode, tref, alpha, p0, p1, p2, t):
    tk = t + 273.15
    q0, q1, q2 = (p / z_of(table, gas, tk, p * PA_PER_PSI) for p in (p0, p1, p2))
    f = 1.0 + 3.0 * alpha * (t - tref)
    vcf, vef = vc * f, ve * f
    if q1 == q2:
        return 0.0
    if mode == 0:
        # (q1 - q0) (vc - v) = (q2 - q0) (vc - v + ve)
        return vcf - vef * (q2 - q0) / (q1 - q2)
    # (q1 - q0) ve = (q2 - q0) (ve + vc - v)
    return vcf + vef - vef * (q1 - q0) / (q2 - q0)


def main():
    table = load_table()
    for line in sys.stdin:
        f = line.split()
        if not f:
            continue
        if f[0] == "S":
            print(repr(simple(*[float(s) for s in f[1:]])))
        elif f[0] == "R":
            x = [float(s) for s in f[2:]]
            print(repr(real(table, f[1], x[0], x[1], int(x[2]), *x[3:])))
        elif f[0] == "Z":
            print(repr(z_of(table, f[1], float(f[2]), float(f[3]))))
        elif f[0] == "D":
            bar = f.index("|")
            x = np.array([float(s) for s in f[1:bar]])
            e = np.array([int(s) for s in f[bar + 1:]])
            kept = x[e == 0]
            m = float(np.mean(kept))
            sd = float(np.std(kept, ddof=0))
            print(repr(m), repr(sd), repr(sd / m))
        sys.stdout.flush()


main()
