#!/usr/bin/env python3
"""Oracle of the SPC values of a flow-chemisorption sample.

Input: a JSON file (the path is the only argument) with
  mass    sample mass, g
  units   the user's display units: {"pressure": "kPa" or "mmHg",
          "amount": "mmol", "umol" or "cm3"}
  pulse   a calibrated pulse experiment, every injection with its peak:
          {"peaks": [[start min, end min, area, cm3 STP], ...],
           "metal": {"fraction", "weight" (g/mol), "area" (nm2 per atom),
                     "density" (g/cm3), "stoichiometry", "atoms", "oxygen"}}
  loop    a loop-calibration experiment, as loop_calibration_oracle.py
          takes it, its peaks with a fourth number, their cm3 STP

Output, a line each: "<record>.<variable id>" and the value in its display
unit, for the records sample, pulse, pulse.<k>, loop and loop.<k> (k the
peak number from 1).
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import loop_calibration_oracle as loopcal  # noqa: E402

AVOGADRO = 6.02214129e23
MOLAR_VOLUME = 22414.0  # cm3 STP per mole


def main():
    d = json.load(open(sys.argv[1]))
    units = d["units"]
    fa = loopcal.AMOUNT[units["amount"]]
    mass = d["mass"]
    out = {"sample.100": mass}

    # The pulses: each takes up what the saturated (last) pulse shows less
    # what its own peak shows, per gram.
    peaks = d["pulse"]["peaks"]
    saturated = abs(peaks[-1][3])
    total = 0.0
    for k, (start, end, area, volume) in enumerate(peaks):
        uptake = max(0.0, saturated - abs(volume)) / mass
        total += uptake
        r = "pulse.%d." % (k + 1)
        out[r + "111"] = k + 1
        out[r + "113"] = area
        out[r + "115"] = volume / mass * fa
        out[r + "116"] = uptake * fa
        out[r + "117"] = total * fa
        out[r + "122"] = start
        out[r + "123"] = end
    metal = d["pulse"]["metal"]
    s, sigma, rho, f = metal["stoichiometry"], metal["area"], metal["density"], metal["fraction"]
    moles = f / metal["weight"]  # metal atoms per gram of sample, mol
    area = total * s / MOLAR_VOLUME * AVOGADRO * sigma / 1e18
    dispersion = total * s / MOLAR_VOLUME * 100 / moles
    out.update({
        "pulse.126": len(peaks),
        "pulse.129": metal["atoms"],
        "pulse.130": metal["oxygen"],
        "pulse.131": metal["weight"],
        "pulse.132": s,
        "pulse.133": sigma,
        "pulse.134": rho,
        "pulse.138": total * fa,
        "pulse.139": dispersion,
        "pulse.140": area,
        "pulse.141": area / f,
        # Crystallite sizes in nm: cubes (6) and hemispheres (5).
        "pulse.142": 1e10 / (rho * 1e6 * (area / f)) * 6,
        "pulse.143": 1e10 / (rho * 1e6 * (area / f)) * 5,
        "pulse.160": dispersion / 100,
    })

    loop = dict(d["loop"])
    loop["units"] = units
    loop["peaks"] = [p[:3] for p in d["loop"]["peaks"]]
    lc = loopcal.compute(loop)
    out.update({
        "loop.103": loop["loop_c"],
        "loop.104": loop["ambient_c"],
        "loop.105": lc["ambient_pressure"][0],
        "loop.106": lc["cal_mean"][0],
        "loop.107": lc["loop_mean"][0],
        "loop.108": lc["loop_stp"][0],
        "loop.109": lc["loop_volume"][0],
    })
    for k, (start, end, area, volume) in enumerate(d["loop"]["peaks"]):
        r = "loop.%d." % (k + 1)
        out[r + "111"] = k + 1
        out[r + "113"] = area
        out[r + "115"] = volume / mass * fa
        out[r + "122"] = start
        out[r + "123"] = end
        # The calibration injections' volumes and their amounts, by peak.
        if k < len(lc["cal_volumes"]):
            out[r + "124"] = lc["cal_volumes"][k]
        if k < len(lc["cal_stp"]):
            out[r + "125"] = lc["cal_stp"][k]
    for k, v in out.items():
        print(k, "%.17g" % v)


main()
