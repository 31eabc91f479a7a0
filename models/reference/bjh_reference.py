#!/usr/bin/env python3
"""Independent evaluation of a standard BJH desorption run (Barrett, Joyner
and Halenda 1951, with the Kruk-Jaroniec-Sayari 0.3 nm radius correction),
written from the published method for the expected values of
BJHCalc_test.cpp. Plain Python floats; no code shared with the C++.

Run: python3 models/reference/bjh_reference.py
"""
import math

PI = 3.14159265
K = 9.53            # Angstrom, nitrogen at 77 K: r_K = -K / ln x
D = 0.0015468       # cm3 liquid per cm3 STP
F = 0.0             # Kelvin factor


def harkins(x):
    return (13.99 / (0.034 - math.log10(x))) ** 0.5


def kelvin_radius(x, kjs):
    if x < 1e-30 or x >= 1:
        return 0.0
    r = -K / math.log(x) / (1 + F)
    return r + 3 if kjs else r


def mean_pressure(dbar, kjs):
    d = dbar - 6 if kjs else dbar
    if d * (1 + F) < 1e-30:
        return 0.9998
    y = -2 * K / (d * (1 + F))
    return 99999 if y >= 11.51292 else math.exp(y)


def mean_kelvin_diameter(a, b):
    s = a * a + b * b
    return 0.0 if s < 1e-30 else 2 * a * b * (a + b) / s


def bjh(xs, vs, kjs):
    # Desorption branch, high to low pressure, already falling in both.
    xs = [min(max(x, 1e-10), 0.9998) for x in xs]
    xs, vs = list(xs), list(vs)
    if xs[-1] != 0 and vs[-1] != 0:
        xs.append(0.0)
        vs.append(0.0)
    n = len(xs)
    r = [kelvin_radius(x, kjs) for x in xs]
    t = [harkins(x) if x >= 1e-10 else 0.0 for x in xs]
    diam, length, bounds = [], [], [2 * (r[0] + t[0])]
    merged = 0
    s = 0
    j = s + 1
    while j + 2 <= n:
        w = sum(PI * ((dk / 2 - t[j]) ** 2 - (dk / 2 - t[s]) ** 2) * 1e-16 * lk
                for dk, lk in zip(diam, length))
        a = D * (vs[s] - vs[j]) - w
        if a < 0:
            merged += 1
            j += 1
            continue
        bounds.append(2 * (t[j] + r[j]))
        rm = mean_kelvin_diameter(r[j], r[s]) / 2
        diam.append(2 * (harkins(mean_pressure(2 * rm, kjs)) + rm))
        length.append(a / (PI * rm * rm * 1e-16) if rm > 0 else 0.0)
        s = j
        j = s + 1
    area = sum(PI * l * d * 1e-12 for d, l in zip(diam, length))
    vol = sum(PI * l * (d / 2) ** 2 * 1e-16 for d, l in zip(diam, length))
    return diam, length, bounds, area, vol, merged


if __name__ == "__main__":
    # An amount that barely falls between 0.7 and 0.6: the thinning film of
    # the pores emptied before releases more than that, so BJH merges the
    # interval with the next one.
    xs = [0.95, 0.9, 0.8, 0.7, 0.6, 0.5, 0.4]
    vs = [400.0, 330.0, 250.0, 200.0, 199.9, 150.0, 120.0]
    for kjs in (False, True):
        d, l, b, area, vol, merged = bjh(xs, vs, kjs)
        print("KJS" if kjs else "plain", "groups", len(d), "merged", merged)
        print("  diameters", ", ".join(repr(v) for v in d))
        print("  lengths", ", ".join(repr(v) for v in l))
        print("  bounds", ", ".join(repr(v) for v in b))
        print("  area", repr(area), "volume", repr(vol))
