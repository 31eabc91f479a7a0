#!/usr/bin/env python3
"""Gas composition from mass-spectrometer signals with scipy.optimize.nnls.

The fixture holds a line "masses m1 m2 ...", one line per component
"component name mass:intensity mass:intensity ...", then one line of signals
per point ("signals s1 s2 ..."). The reference of a component at a mass is
its share of the component's total intensity found at that mass. For each
point the non-negative weights of the references that fit the signals are
written in percent of their sum, then the misfit sum((fitted - measured)^2 /
measured) over the masses that measured something.
Usage: nnls_composition_oracle.py fixture output
"""
import sys

import numpy as np
from scipy.optimize import nnls


def main(fixture, output):
    masses = []
    components = []
    signals = []
    with open(fixture) as f:
        for line in f:
            parts = line.split()
            if not parts:
                continue
            if parts[0] == "masses":
                masses = [float(v) for v in parts[1:]]
            elif parts[0] == "component":
                peaks = [tuple(float(x) for x in p.split(":")) for p in parts[2:]]
                components.append(peaks)
            elif parts[0] == "signals":
                signals.append([float(v) for v in parts[1:]])
    a = np.zeros((len(masses), len(components)))
    for j, peaks in enumerate(components):
        total = sum(i for _, i in peaks)
        for r, mass in enumerate(masses):
            a[r, j] = sum(i for m, i in peaks if abs(m - mass) < 1e-6) / total
    with open(output, "w") as out:
        for b in signals:
            b = np.array(b)
            x, _ = nnls(a, b)
            fitted = a @ x
            keep = b != 0
            misfit = float(np.sum((fitted[keep] - b[keep]) ** 2 / b[keep]))
            s = x.sum()
            w = 100 * x / s if s != 0 else x
            out.write(" ".join("%.17g" % v for v in w) + " %.17g\n" % misfit)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
