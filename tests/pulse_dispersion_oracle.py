#!/usr/bin/env python3
"""Dispersion of a supported metal from pulse peaks, computed independently.

Input lines: "M mass", "METAL percent atomic_weight", "PEAK volume" (cm3 STP,
in order), "GAS name factor" (the stoichiometry the metal has for the gas).
Output: one line per GAS line: name, total uptake (cm3 STP/g), dispersion (%).
"""
import sys

MOLAR_VOLUME = 22414.0  # cm3 STP per mol


def main(src, dst):
    mass = None
    percent = weight = None
    peaks, gases = [], []
    with open(src) as f:
        for line in f:
            p = line.split()
            if not p:
                continue
            if p[0] == "M":
                mass = float(p[1])
            elif p[0] == "METAL":
                percent, weight = float(p[1]), float(p[2])
            elif p[0] == "PEAK":
                peaks.append(float(p[1]))
            elif p[0] == "GAS":
                gases.append((p[1], float(p[2])))
    # The last peak is the saturated one: every earlier pulse lost what its
    # peak falls short of it to the metal.
    saturated = peaks[-1]
    uptake = sum(max(0.0, saturated - v) for v in peaks) / mass
    metal_mol_per_g = percent / 100.0 / weight
    with open(dst, "w") as out:
        for name, factor in gases:
            dispersion = uptake / MOLAR_VOLUME * factor / metal_mol_per_g * 100.0
            out.write("%s %.17g %.17g\n" % (name, uptake, dispersion))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
