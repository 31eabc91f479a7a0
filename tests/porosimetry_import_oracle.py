#!/usr/bin/env python3
"""Summary values of an intrusion text table, worked out from the table itself.

Usage: porosimetry_import_oracle.py TABLE mass pen_volume pen_mass assembly_mass hg_density

TABLE is the text a user imports: a header line naming the pressure column
and the volume column with its unit ("mL/g", "cm3/g", "mm3/g" per gram of
sample; "mL", "cm3", "mm3" for the whole sample), then "pressure volume"
pairs. Masses in g, volumes in mL, density in g/mL. Answers one line each:
  total_intrusion  specific volume at the highest intrusion pressure (mL/g)
  bulk_density     m / Vb, Vb = pen_volume - mercury mass / hg_density
  apparent_density m / (Vb - m * total_intrusion)
  porosity         (1 - bulk / apparent) * 100
"""
import re
import sys


VOLUME = re.compile(r"\((ml|cm3|cm\u00b3|mm3|mm\u00b3)\s*(/\s*g)?\s*\)")


def volume_unit(header):
    """(factor to mL, per gram) of the header's volume column."""
    m = VOLUME.search(header.lower())
    factor = 0.001 if m.group(1).startswith("mm") else 1.0
    return factor, m.group(2) is not None


def main():
    table = sys.argv[1]
    mass, pen_volume, pen_mass, assembly, hg_density = (float(x) for x in sys.argv[2:7])
    with open(table, encoding="utf-8") as f:
        lines = [l.strip() for l in f if l.strip()]
    # The header names the volume unit in parentheses: "(mL/g)", "(mL)".
    header = next(l for l in lines if VOLUME.search(l.lower()))
    factor, per_gram = volume_unit(header)
    pairs = []
    for l in lines[lines.index(header) + 1:]:
        fields = re.split(r"[\s,]+", l)
        try:
            pairs.append((float(fields[0]), float(fields[1])))
        except (ValueError, IndexError):
            continue
    # The intrusion run: up to the highest pressure.
    top = max(range(len(pairs)), key=lambda i: pairs[i][0])
    v = pairs[top][1] * factor
    total = v if per_gram else v / mass
    hg_mass = assembly - mass - pen_mass
    vb = pen_volume - hg_mass / hg_density
    bulk = mass / vb
    apparent = mass / (vb - mass * total)
    for name, value in (("total_intrusion", total), ("bulk_density", bulk), ("apparent_density", apparent),
                        ("porosity", (1 - bulk / apparent) * 100)):
        print(name, repr(value))


main()
