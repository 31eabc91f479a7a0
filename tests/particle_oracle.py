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
  L T0 r0 e0 T1 r1 e1 T2 r2 e2 T
                          -> density and viscosity at T from numpy fits
                             through the three rows: rho quadratic in T,
                             ln eta quadratic in 1/(T + 273.15)
  G left right            -> the eleven weights of the order-2 least-squares
                             smoothing over a window with that many values
                             left and right of the target (scipy)
  P n h rho_l eta rho_s dg sg t0 t1 p_base p_full
                          -> n lines "time height period": a settling
                             suspension read at one height at n times from
                             t0 to t1 (hundredths of a second, spaced
                             evenly in log time); the particles are a
                             log-normal mass distribution (geometric mean
                             dg micrometres, geometric spread sg) and the
                             mass still above the height decides the log
                             of the period between p_base (none) and
                             p_full (all)
  C dg sg d               -> mass fraction of that distribution coarser
                             than d micrometres
  M dg sg scale           -> "weight mean sd skewness kurtosis" of that
                             distribution's class amounts over the 156
                             standard classes (boundaries computed
                             directly), each class at its geometric
                             mid-size, on scale 0 arithmetic, 1 quadratic,
                             2 cubic, 3 geometric (log10), 4 harmonic; the
                             moments by numpy weighted averages
  Z F                     -> the standard-normal quantile of F (scipy)
  A k n1 p.. n2 p.. ...   -> the average full scale of k tests, each given
                             by its point count and periods: the first
                             test's points, each further test's period
                             added where both have the point, all divided
                             by k, in single precision
  R dmin dmax n s.. t..   -> the list form of a reduction from its stored
                             form: n class sizes and the stored values;
                             classes above dmax take the value of the last
                             class at or below it (the first in-range
                             class's value when there is none)
  T level n s             -> half the two-sided confidence interval of the
                             mean of n values spread by s, t*s/sqrt(n), with
                             scipy's Student t for n - 1 degrees of freedom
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


def finer(dg, sg, d):
    return 0.5 * math.erfc(-(math.log(d) - math.log(dg)) / (math.sqrt(2.0) * math.log(sg)))


def liquid_at(rows, t):
    import numpy as np
    temps = np.array([r[0] for r in rows])
    rho = np.polyfit(temps, [r[1] for r in rows], 2)
    x = 1.0 / (temps + 273.15)
    ln_eta = np.polyfit(x, np.log([r[2] for r in rows]), 2)
    return float(np.polyval(rho, t)), float(np.exp(np.polyval(ln_eta, 1.0 / (t + 273.15))))


def savgol_weights(left, right):
    from scipy.signal import savgol_coeffs
    return savgol_coeffs(left + right + 1, 2, pos=left, use='dot')


def profile(n, h, rho_l, eta, rho_s, dg, sg, t0, t1, p_base, p_full):
    lines = []
    lb, lf = math.log10(p_base), math.log10(p_full)
    for e in range(n):
        t = round(t0 * (t1 / t0) ** (e / (n - 1)))
        fraction = finer(dg, sg, stokes(h, t, rho_l, eta, rho_s))
        lines.append('%d %r %r' % (t, h, 10.0 ** (lb + fraction * (lf - lb))))
    return lines


def average_full_scale(fields):
    import numpy as np
    k, at, tests = int(fields[0]), 1, []
    for _ in range(k):
        n = int(fields[at])
        tests.append(np.array([float(v) for v in fields[at + 1:at + 1 + n]], dtype=np.float32))
        at += 1 + n
    out = tests[0].copy()
    for t in tests[1:]:
        m = min(len(out), len(t))
        out[:m] = out[:m] + t[:m]
    return out / np.float32(k)


def list_form(dmin, dmax, sizes, stored):
    i0 = next((i for i, s in enumerate(sizes) if s >= dmin), len(sizes))
    out = list(stored)
    last = stored[i0] if i0 < len(sizes) else stored[-1]
    for k in range(i0, len(sizes)):
        if sizes[k] > dmax:
            for r in range(k, len(sizes)):
                out[r] = last
            break
        last = stored[k]
    return out


def class_moments(dg, sg, scale):
    import numpy as np
    bounds = np.array([boundary(40, i) for i in range(156)])
    coarser = 1.0 - np.array([finer(dg, sg, b) for b in bounds])
    amounts = coarser[:-1] - coarser[1:]
    mids = np.sqrt(bounds[:-1] * bounds[1:])
    forward = [lambda x: x, lambda x: x ** 2, lambda x: x ** 3, np.log10, lambda x: 1.0 / x][scale]
    inverse = [lambda x: x, np.sqrt, np.cbrt, lambda x: 10.0 ** x, lambda x: 1.0 / x][scale]
    g = forward(mids)
    mu = np.average(g, weights=amounts)
    var = np.average((g - mu) ** 2, weights=amounts)
    skew = np.average((g - mu) ** 3, weights=amounts) / var ** 1.5
    kurt = np.average((g - mu) ** 4, weights=amounts) / var ** 2 - 3.0
    return amounts.sum(), inverse(mu), inverse(np.sqrt(var)), skew, kurt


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
    elif f[0] == 'L':
        v = list(map(float, f[1:]))
        print('%r %r' % liquid_at([v[0:3], v[3:6], v[6:9]], v[9]))
    elif f[0] == 'G':
        print(' '.join(repr(float(c)) for c in savgol_weights(int(f[1]), int(f[2]))))
    elif f[0] == 'P':
        v = list(map(float, f[2:]))
        print('\n'.join(profile(int(f[1]), *v)))
    elif f[0] == 'M':
        print(' '.join(repr(float(v)) for v in class_moments(float(f[1]), float(f[2]), int(f[3]))))
    elif f[0] == 'Z':
        from scipy.stats import norm
        print(repr(float(norm.ppf(float(f[1])))))
    elif f[0] == 'T':
        from scipy.stats import t as student
        level, n, spread = float(f[1]), int(f[2]), float(f[3])
        print(repr(float(student.ppf(0.5 + level / 200.0, n - 1) * spread / math.sqrt(n))))
    elif f[0] == 'A':
        print(' '.join(repr(float(v)) for v in average_full_scale(f[1:])))
    elif f[0] == 'R':
        dmin, dmax, n = float(f[1]), float(f[2]), int(f[3])
        v = list(map(float, f[4:]))
        print(' '.join(repr(x) for x in list_form(dmin, dmax, v[:n], v[n:2 * n])))
    elif f[0] == 'C':
        v = list(map(float, f[1:]))
        print(repr(1.0 - finer(*v)))
