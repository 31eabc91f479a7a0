#!/usr/bin/env python3
"""Independent reduction of collected gas-adsorption points with numpy.

Reads a fixture of parameters ("name value" lines) followed by a line "rows"
and the rows "pressure dose minutes", computes relative pressures and the
quantities adsorbed by the branch the fixture names, and writes one line
"relative quantity" per row to the output file.

Branches (pressures mmHg, amounts cm3 STP, free space cm3 STP):
  nonideal  n = (D - (1 + k P) Vc P / 760) / m
  alpha     n = (D - G) / m, with the cold-zone part d of the free space at
            the analysis temperature T (warm reference 298 K):
            d = min(Vc, (Vc - Vw) / (1 - T / 298)), at least 0;
            G = P/760 (Vc + k d P)                       for T > 170 K,
            G = P/760 (Vc - c d + k d P (1 - f))          otherwise
            (c the free-space factor, f the non-ideality correction)
  ideal     n = (D - P Vc / 760) / m   (ideal gas, no compressibility table)
Usage: fillgad_oracle.py fixture output
"""
import sys

import numpy as np


def main(fixture, output):
    params = {}
    rows = []
    with open(fixture) as f:
        in_rows = False
        for line in f:
            parts = line.split()
            if not parts:
                continue
            if parts[0] == "rows":
                in_rows = True
                continue
            if in_rows:
                rows.append([float(v) for v in parts])
            else:
                params[parts[0]] = parts[1]
    data = np.array(rows, dtype=float)
    p, dose, minutes = data[:, 0], data[:, 1], data[:, 2]
    po = float(params["po"])
    m = float(params["mass"])
    vw = float(params["warm"])
    vc = float(params["cold"])
    k = float(params["k"])
    t = float(params["temperature"])
    c = float(params["factor"])
    f = float(params["correction"])
    branch = params["branch"]
    rel = p / po
    if branch == "nonideal":
        n = (dose - (1 + k * p) * vc * p / 760) / m
    elif branch == "alpha":
        if abs(t - 298) < 1e-6:
            d = vc
        else:
            d = min(vc, (vc - vw) / (1 - t / 298))
        d = max(d, 0.0)
        if t > 170:
            held = p / 760 * (vc + k * d * p)
        else:
            held = p / 760 * (vc - c * d + k * d * p * (1 - f))
        n = (dose - held) / m
    elif branch == "ideal":
        n = (dose - p * vc / 760) / m
    else:
        raise SystemExit("unknown branch " + branch)
    with open(output, "w") as out:
        for r, q in zip(rel, n):
            out.write("%.17g %.17g\n" % (r, q))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
