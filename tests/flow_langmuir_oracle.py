#!/usr/bin/env python3
"""Oracle of the Langmuir fit of flowing-gas experiments.

Input: a JSON file (the path is the only argument) with
  mass           sample mass, g
  cross_section  nm2 per adsorbed molecule
  units          the user's display units: {"pressure": "kPa" or "mmHg",
                 "amount": "mmol", "umol" or "cm3"}
  experiments    the included ones, in the report's order: {"number": the
                 experiment's number in the sample, "concentration": percent of the
                 active gas at the last peak, "saturation": mmHg,
                 "volumes": cm3 STP of each peak}

One point per experiment: P = c / 100 * Ps, V = sum of the peak volumes per
gram; an experiment without peaks gives (775 mmHg, the saturation pressure's
default, and P/V = 1), one without uptake P/V = 1. The least-squares line of
P/V against P is fitted in the display units.

Output, a line each, the name then its numbers: pressure (per experiment,
display unit), transform (P/V per experiment, display unit), rows (the
points table: per peak its experiment number, concentration, pressure,
running sum of the uptake per gram and P/V, in the display units), slope,
slope_error, intercept, intercept_error, correlation, constant, monolayer
(cm3 STP/g) and area (m2/g).
"""
import json
import sys

import numpy as np

DEFAULT_SATURATION = 775.0
PRESSURE = {"mmHg": 1.0, "kPa": 0.1333224}
AMOUNT = {"cm3": 1.0, "mmol": 0.04461477373617499, "umol": 44.614773736174996}
# The reciprocal amount units as the unit table lists them (g/mmol ...).
AMOUNT_INV = {"cm3": 1.0, "mmol": 22.4141, "umol": 0.0224141}
AVOGADRO = 6.02214129e23
# 22414 cm3 STP per mole times 1e18 nm2 per m2.
MOLAR_VOLUME_NM3 = 2.2414e22


def main():
    d = json.load(open(sys.argv[1]))
    m = d["mass"]
    fp = PRESSURE[d["units"]["pressure"]]
    fa = AMOUNT[d["units"]["amount"]]
    fi = AMOUNT_INV[d["units"]["amount"]]
    pressures, transforms, rows = [], [], []
    for e in d["experiments"]:
        v = sum(e["volumes"])
        v = v / m if m else v
        p = e["concentration"] / 100 * e["saturation"] if e["volumes"] else DEFAULT_SATURATION
        y = p / v if v else 1.0
        pressures.append(p * fp)
        transforms.append(y * fp * fi)
        running = 0.0
        for x in e["volumes"]:
            running += x / m if m else 0.0
            rows += [e["number"], e["concentration"], p * fp, running * fa, y * fp * fi]
    x, y = np.array(pressures), np.array(transforms)
    n = len(x)
    slope, intercept = np.polyfit(x, y, 1)
    residual = y - (slope * x + intercept)
    s2 = residual @ residual / (n - 2)
    sxx = ((x - x.mean()) ** 2).sum()
    slope_error = np.sqrt(s2 / sxx)
    intercept_error = np.sqrt(s2 * (1 / n + x.mean() ** 2 / sxx))
    correlation = np.corrcoef(x, y)[0, 1]
    vm = 1 / slope  # display amount per gram
    constant = 1 / (intercept * vm)
    monolayer = vm / fa  # cm3 STP per gram
    area = d["cross_section"] * AVOGADRO * monolayer / MOLAR_VOLUME_NM3
    out = {
        "pressure": pressures,
        "transform": transforms,
        "rows": rows,
        "slope": [slope],
        "slope_error": [slope_error],
        "intercept": [intercept],
        "intercept_error": [intercept_error],
        "correlation": [correlation],
        "constant": [constant],
        "monolayer": [monolayer],
        "area": [area],
    }
    for k, v in out.items():
        print(k, " ".join("%.17g" % x for x in v))


main()
