#!/usr/bin/python3
"""Goldens of the linearised isotherm-model fits: scipy.stats.linregress of
the transformed adsorption points of the shared reference isotherms.

The points are those the report types see: absolute pressure in mmHg
(bar / 1.01325 * 760), quantity adsorbed in cm3 STP/g (mmol/g * 22.414).
  langmuir:   y = P/V over P            (V > 0)
  temkin:     y = V over ln P           (P > 0)
  freundlich: y = log10 V over log10 P  (P > 0, V > 0)
Run: /usr/bin/python3 make_model_goldens.py > model_goldens.csv
"""
import csv
import math
import os
import sys

from scipy import stats

HERE = os.path.dirname(os.path.abspath(__file__))
ISOTHERMS = os.path.join(HERE, "..", "reference", "isotherms")


def points(name):
    out = []
    with open(os.path.join(ISOTHERMS, name)) as f:
        rows = csv.reader(f)
        header = next(rows)
        absolute = "pressure_bar" in header[0]
        for p, q, branch in rows:
            if not branch.startswith("ads"):
                continue
            x = float(p) / (1.01325 if absolute else 1.0)
            out.append((x * 760.0, float(q) * 22.414))
    return out


def transforms(pts):
    yield "langmuir", [(p, p / v) for p, v in pts if v > 0]
    yield "temkin", [(math.log(p), v) for p, v in pts if p > 0]
    yield "freundlich", [(math.log10(p), math.log10(v)) for p, v in pts if p > 0 and v > 0]


def main():
    w = csv.writer(sys.stdout, lineterminator="\n")
    w.writerow(["model", "file", "n", "slope", "intercept", "r", "slope_err", "intercept_err"])
    for name in ("NaY_N2_77.355.csv", "SiO2_N2_77.355.csv"):
        for model, xy in transforms(points(name)):
            x = [a for a, _ in xy]
            y = [b for _, b in xy]
            r = stats.linregress(x, y)
            w.writerow([model, name, len(xy)] + ["%.12g" % v for v in
                        (r.slope, r.intercept, r.rvalue, r.stderr, r.intercept_stderr)])


if __name__ == "__main__":
    main()
