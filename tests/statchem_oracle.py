#!/usr/bin/env python3
"""Reference values for the static-chemisorption reduction, computed from the
gas law at 760 mmHg and the thermal-transpiration relation, independently of
the program.

Questions on stdin, one per line, one answer per line on stdout:
  A mass coldFreeSpace p dosed   -> quantity adsorbed per gram:
       the gas dosed minus the gas the free space holds at p, over the mass
       (a mass of 0 counts as 1 g)
  D mass coldFreeSpace p amount  -> quantity dosed for an amount per gram
  F p tube sigma t1 t2           -> thermal-transpiration factor p_used / p
"""
import math
import sys


def adsorbed(mass, vfs, p, dosed):
    m = mass if mass != 0 else 1.0
    gas_in_free_space = p / 760.0 * vfs
    return (dosed - gas_in_free_space) / m


def dosed(mass, vfs, p, amount):
    return p / 760.0 * vfs + amount * mass


def factor(p, d, sigma, t1, t2):
    if p <= 0 or t1 <= 0 or t2 <= 0:
        return 1.0
    mean_t = (t1 + t2) / 2.0
    x = 1000.0 * sigma * sigma * p * d / (2.33 * mean_t)
    denominator = (1 + 2.5 * x) / (1 + 2 * x) + 0.245 * x + 0.033 * x * x
    return 1.0 - (1.0 - math.sqrt(t1 / t2)) / denominator


for line in sys.stdin:
    f = line.split()
    if not f:
        continue
    v = [float(x) for x in f[1:]]
    if f[0] == "A":
        print(repr(adsorbed(*v)))
    elif f[0] == "D":
        print(repr(dosed(*v)))
    elif f[0] == "F":
        print(repr(factor(*v)))
