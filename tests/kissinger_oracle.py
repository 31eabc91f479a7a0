#!/usr/bin/python3
"""Peak temperatures of a first-order desorption at several heating rates.

For an activation energy E (kJ/mol) and a constant c, the peak maximum Tm (K)
at heating rate b (K/min) solves ln(Tm^2 / b) = E / (R Tm) + c with
R = 0.00831441 kJ/(mol K). Usage: kissinger_oracle.py E c b1 b2 ... ; prints
one Tm per rate, with 17 significant digits.
"""
import math
import sys

from scipy.optimize import brentq

R = 0.00831441


def peak_temperature(energy, const, rate):
    def f(t):
        return math.log(t * t / rate) - energy / (R * t) - const
    return brentq(f, 50.0, 5000.0, xtol=1e-14, rtol=1e-15, maxiter=500)


def main():
    energy = float(sys.argv[1])
    const = float(sys.argv[2])
    for b in sys.argv[3:]:
        print("%.17g" % peak_temperature(energy, const, float(b)))


if __name__ == "__main__":
    main()
