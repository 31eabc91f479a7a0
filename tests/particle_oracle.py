#!/usr/bin/env python3
"""Oracle for the particle-sizing arithmetic, from the physical relations.

Reads lines from stdin and answers one line each:
  S h t rho_l eta rho_s   -> Stokes diameter in micrometres: a sphere that
                             settles h cm in t hundredths of a second, from
                             the balance of weight, buoyancy and drag
  B K i                   -> boundary i of the K-classes-per-decade table:
                             class centres 10**(-1 + j/K), boundaries half a
                             class away (each exponent computed directly,
                             not accumulated)
  N d0 d1 d2 m0 m1        -> cumulative value at d1 after turning a mass
                             distribution with class masses m0, m1 into
                             numbers of spheres (mass / mean diameter**3)
"""
import math
import sys

G_CM_PER_S2 = 980.0
POISE_PER_CENTIPOISE = 0.01
UM_PER_CM = 1e4


def stokes(h, t, rho_l, eta, rho_s):
    v = h / (t / 100.0)                       # settling velocity, cm/s
    mu = eta * POISE_PER_CENTIPOISE           # poise
    # v = (rho_s - rho_l) g d^2 / (18 mu)
    d_cm = math.sqrt(18.0 * mu * v / ((rho_s - rho_l) * G_CM_PER_S2))
    return d_cm * UM_PER_CM


def boundary(k, i):
    if i == 0:
        return 10.0 ** (-1.0 - 0.5 / k)
    return 10.0 ** (-1.0 + (i - 1) / k + 0.5 / k)


def mass_to_number(d, m):
    means = [math.sqrt(a * b) for a, b in zip(d[:-1], d[1:])]
    counts = [mi / c ** 3 for mi, c in zip(m, means)]
    return 1.0 - counts[0] / sum(counts)


for line in sys.stdin:
    f = line.split()
    if not f:
        continue
    if f[0] == 'S':
        print(repr(stokes(*map(float, f[1:6]))))
    elif f[0] == 'B':
        print(repr(boundary(int(f[1]), int(f[2]))))
    elif f[0] == 'N':
        v = list(map(float, f[1:]))
        print(repr(mass_to_number(v[0:3], v[3:5])))
