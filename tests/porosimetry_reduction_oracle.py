#!/usr/bin/env python3
"""Independent reduction of raw mercury intrusion points.

Reads from stdin a first line "K mass pen_volume pen_mass assembly_mass
hg_density" (K the Washburn constant in angstrom psia, masses in g, volumes
in mL, density in g/mL), then one line "pressure volume run" per raw point
(psia, mL absolute, 0 intrusion or 1 extrusion); answers one line per value,
"name v1 v2 ...", with the reduced intrusion run and the summary values:
Washburn diameters D = K / P, specific cumulative and incremental volumes,
incremental areas 4 dV / Dmean (m2/g for mL/g and angstrom: 40000 dV / Dm),
cumulative areas, medians by volume and area (linear interpolation),
the average diameter 4V/A, bulk and apparent densities and the porosity.
"""
import sys

import numpy as np


def main():
    lines = [l.split() for l in sys.stdin if l.strip()]
    head = [float(x) for x in lines[0]]
    q = dict(zip(["k", "mass", "pen_volume", "pen_mass", "assembly_mass", "hg_density"], head))
    k, m = q["k"], q["mass"]
    rows = np.array([[float(x) for x in l] for l in lines[1:]])
    p, v, run = rows[:, 0], rows[:, 1] / m, rows[:, 2].astype(int)
    ip, iv = p[run == 0], v[run == 0]
    ep, ev = p[run == 1], v[run == 1]
    d = k / ip
    dm = np.concatenate(([d[0]], 0.5 * (d[1:] + d[:-1])))
    dv = np.concatenate(([0.0], np.diff(iv)))
    da = 40000.0 * dv / dm
    area = np.cumsum(da)
    vt, at = iv[-1], area[-1]
    # Medians: the pressure where half of the volume (area) is reached.
    pv = float(np.interp(vt / 2, iv, ip))
    pa = float(np.interp(at / 2, area, ip))
    hg_mass = q["assembly_mass"] - m - q["pen_mass"]
    vb = q["pen_volume"] - hg_mass / q["hg_density"]
    bulk = m / vb
    apparent = m / (vb - m * vt)
    out = {
        "diameter": d.tolist(), "cum_volume": iv.tolist(), "inc_volume": dv.tolist(),
        "inc_area": da.tolist(), "cum_area": area.tolist(),
        "extrusion_diameter": (k / ep).tolist(), "extrusion_volume": ev.tolist(),
        "total_volume": vt, "total_area": at,
        "median_volume_diameter": k / pv, "median_area_diameter": k / pa,
        "average_diameter": 4 * vt / at * 1e4, "bulk_density": bulk,
        "apparent_density": apparent, "porosity": (1 - bulk / apparent) * 100,
    }
    for name, value in out.items():
        values = value if isinstance(value, list) else [value]
        print(name, " ".join(repr(float(x)) for x in values))


main()
