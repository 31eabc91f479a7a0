#!/usr/bin/env python3
"""Thermal transpiration between a cold sample tube and a warm gauge, as
published (the Weber-Schmidt form with Miller's coefficients):

    Pc/Pw = 1 - (1 - sqrt(Tc/Tw)) / (A*Y**2 + B*Y + (G*Y + 1)/(H*Y + 1))

with A = 0.033, B = 0.245, G = 2.5, H = 2 and Y = P*d*sigma**2 / (2.33e-3*T),
T the mean of the two temperatures, P in mmHg, d the tube's inside diameter in
mm and sigma the gas's hard-sphere diameter in Angstrom. Y is the tube
diameter over the mean free path; the constant 2.33e-3 is checked here against
kinetic theory (lambda = kT / (sqrt(2) pi sigma^2 P)).

Pressures are corrected in order until the ratio reaches the limit; the rest
are taken as measured.

Usage: thermal_transpiration_oracle.py d_mm sigma_A t_cold t_warm limit p...
Prints one corrected pressure per line.
"""
import sys

import numpy as np
from scipy import constants

A, B, G, H = 0.033, 0.245, 2.5, 2.0


def knudsen_constant():
    # d / lambda = sqrt(2) pi sigma^2 P d / (k T) with P in mmHg, d in mm,
    # sigma in Angstrom: the published 1 / 2.33e-3 to within 0.1 %.
    return np.sqrt(2) * np.pi * constants.angstrom**2 * constants.mmHg * constants.milli / constants.k


def ratio(p, d, sigma, t_cold, t_warm):
    t_mean = (t_cold + t_warm) / 2
    y = p * d * sigma**2 / (2.33e-3 * t_mean)
    return 1 - (1 - np.sqrt(t_cold / t_warm)) / (A * y**2 + B * y + (G * y + 1) / (H * y + 1))


def main(argv):
    d, sigma, t_cold, t_warm, limit = map(float, argv[1:6])
    pressures = np.array([float(x) for x in argv[6:]])
    k = knudsen_constant()
    if abs(k * 2.33e-3 - 1) > 1e-3:
        print(f"constant mismatch {k}", file=sys.stderr)
        return 2
    out = pressures.copy()
    for i, p in enumerate(pressures):
        r = ratio(p, d, sigma, t_cold, t_warm)
        if r >= limit:
            break
        out[i] = r * p
    for v in out:
        print(repr(float(v)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
