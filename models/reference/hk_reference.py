#!/usr/bin/env python3
"""Independent evaluation of the Horvath-Kawazoe pore-size equations for
HKCalc_test.cpp: the slit form (Horvath and Kawazoe 1983), the cylinder form
(Saito and Foley 1991) and the sphere form (Cheng and Yang 1994), written out
in CGS units (centimetres, erg) from the published expressions, without the
pre-multiplied constants of the C++ code; the cylinder series is summed to
convergence instead of 50 terms, and each pore width is found by bisection to
full precision instead of the stepping search.

Prints, per geometry, ln(p/p0) at a few nuclear distances H (angstrom) and
the exact H for a few relative pressures, with the half-width in H of the
0.1 % band of p/p0 that the C++ search accepts.

Run: python3 models/reference/hk_reference.py
"""
import math

NA = 6.02214129e23          # 1/mol
R = 8.31441e7               # erg/(mol K)
MC2 = 8.183e-7              # electron rest energy (erg) as used by Horvath and Kawazoe
T = 77.35                   # K
ANG = 1e-8                  # cm per angstrom

# (diameter A, zero-interaction distance A, surface density 1/cm2,
#  polarizability cm3, magnetic susceptibility cm3)
CARBON = (3.4, 2.7456, 3.845e15, 1.02e-24, 1.35e-28)
NITROGEN = (3.0, 2.7456, 6.7e14, 1.46e-24, 2.0e-29)


def dispersion_constants(a, A):
    """Kirkwood-Mueller constants (erg cm6): adsorbent-adsorbate, adsorbate-adsorbate."""
    Aa = 6 * MC2 * a[3] * A[3] / (a[3] / a[4] + A[3] / A[4])
    AA = 1.5 * MC2 * A[3] * A[4]
    return Aa, AA


def geometry_terms(a, A):
    d0 = (a[0] + A[0]) / 2 * ANG
    sigma = (a[1] + A[1]) / 2 * ANG
    Aa, AA = dispersion_constants(a, A)
    return d0, sigma, Aa, AA


def ln_p_slit(H, a=CARBON, A=NITROGEN):
    d0, sigma, Aa, AA = geometry_terms(a, A)
    l = H * ANG
    ka = a[2] * Aa + A[2] * AA
    return (NA / (R * T)) * ka / (sigma ** 4 * (l - 2 * d0)) * (
        sigma ** 4 / (3 * (l - d0) ** 3) - sigma ** 10 / (9 * (l - d0) ** 9)
        - sigma ** 4 / (3 * d0 ** 3) + sigma ** 10 / (9 * d0 ** 9))


def ln_p_cylinder(H, a=CARBON, A=NITROGEN):
    d0, sigma, Aa, AA = geometry_terms(a, A)
    rp = H * ANG / 2
    ka = a[2] * Aa + A[2] * AA
    x = d0 / rp
    alpha = beta = 1.0
    total = 0.0
    for k in range(0, 5000):
        if k > 0:
            alpha *= ((-4.5 - k) / k) ** 2
            beta *= ((-1.5 - k) / k) ** 2
        term = (1 - x) ** (2 * k) / (k + 1) * (21 / 32 * alpha * x ** 10 - beta * x ** 4)
        total += term
        if k > 10 and abs(term) < 1e-17 * abs(total):
            break
    return 0.75 * math.pi * NA / (R * T) * ka / d0 ** 4 * total


def ln_p_sphere(H, a=CARBON, A=NITROGEN):
    d0, sigma, Aa, AA = geometry_terms(a, A)
    L = H * ANG                      # radius of the cavity to the centres of the wall atoms
    u = L - d0
    eps12 = Aa / (4 * d0 ** 6)
    eps22 = AA / (4 * (A[0] * ANG) ** 6)
    n1 = 4 * math.pi * L ** 2 * a[2]
    n2 = 4 * math.pi * u ** 2 * A[2]
    t1, t2 = 1 + u / L, 1 - u / L
    bracket = ((1 / t1 ** 8 - 1 / t2 ** 8) / 80 + (1 / t2 ** 9 - 1 / t1 ** 9) / 90) * (d0 / L) ** 12 \
        - ((1 / t1 ** 2 - 1 / t2 ** 2) / 8 + (1 / t2 ** 3 - 1 / t1 ** 3) / 12) * (d0 / L) ** 6
    return 6 * NA / (R * T) * (n1 * eps12 + n2 * eps22) * L ** 3 / u ** 3 * bracket


def solve(f, lnx, lo, hi):
    """H with f(H) = ln x by bisection on a rising f."""
    for _ in range(200):
        mid = (lo + hi) / 2
        if f(mid) < lnx:
            lo = mid
        else:
            hi = mid
    return (lo + hi) / 2


if __name__ == "__main__":
    d = CARBON[0] + NITROGEN[0]
    for name, f in (("slit", ln_p_slit), ("cylinder", ln_p_cylinder), ("sphere", ln_p_sphere)):
        print(name)
        for H in (7.0, 8.0, 10.0, 14.0, 20.0):
            print(f"  Potential({H}) = {f(H)!r}")
        for x in (1e-6, 1e-5, 1e-4, 1e-3, 1e-2):
            lo = 1.001 * d
            if f(lo) > math.log(x):
                print(f"  x {x}: below the smallest pressure")
                continue
            H = solve(f, math.log(x), lo, 200.0)
            slope = (f(H * (1 + 1e-6)) - f(H * (1 - 1e-6))) / (2e-6 * H)
            print(f"  x {x}: H = {H!r}, 0.1 % band +- {0.001 / slope!r}")
