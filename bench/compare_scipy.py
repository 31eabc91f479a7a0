#!/usr/bin/python3
"""The problems of SolversBench.cpp solved by scipy (Debian's python3-scipy).

Run zad_bench first with ZAD_BENCH_DUMP=<folder> so that its solutions are
in <folder>; then `/usr/bin/python3 bench/compare_scipy.py <folder>` prints
scipy's time per solve and the largest difference from our solutions.
"""
import math
import sys
import timeit

import numpy as np
import scipy
import scipy.optimize as so
import scipy.signal as ss


def kernel(widths, pressures):
    p = np.array([10.0 ** (-6 + (6 + math.log10(0.99)) * i / (pressures - 1)) for i in range(pressures)])
    w = np.array([3.5 * (300 / 3.5) ** (j / (widths - 1)) for j in range(widths)])
    pf = 10.0 ** (-7 + 6.9 * np.log(w / 3.5) / math.log(300 / 3.5))
    rho = 0.03 * p[:, None] ** 1.5 / (p[:, None] ** 1.5 + pf[None, :] ** 1.5)
    k = rho * w[None, :] / 2 * 22414 * 1e4 / 1e8
    area = 200 * np.exp(-np.log(w / 10) ** 2 / 0.18) + 60 * np.exp(-np.log(w / 45) ** 2 / 0.1)
    b = (k @ area) * (1 + 0.002 * np.sin(7.3 * np.arange(pressures)))
    return k, b


def best_time(fn, repeat=5):
    number = 1
    while timeit.timeit(fn, number=number) < 0.2:
        number *= 2
    return min(timeit.repeat(fn, number=number, repeat=repeat)) / number


def load(folder, name):
    try:
        return np.loadtxt(f"{folder}/{name}.txt")
    except OSError:
        return None


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "/tmp/zdump"
    print(f"scipy {scipy.__version__}, numpy {np.__version__}")
    for widths, pressures in ((100, 50), (200, 100)):
        a, b = kernel(widths, pressures)
        t = best_time(lambda: so.nnls(a, b))
        x, _ = so.nnls(a, b)
        res = np.linalg.norm(a @ x - b)
        line = f"nnls {widths}x{pressures}: {t * 1e3:.3f} ms, residual {res:.6g}"
        for mode in ("default", "dft"):
            ours = load(folder, f"nnls_{widths}x{pressures}_{mode}")
            if ours is not None:
                line += (f"; ours ({mode}) max |dx| {np.max(np.abs(ours - x)):.3g}"
                         f" (max x {np.max(x):.4g}), residual {np.linalg.norm(a @ ours - b):.6g}")
        print(line)

    n = 5000
    xs = 100.0 * np.arange(n) / (n - 1)
    truth = [100, 30, 4, 60, 42, 6, 35, 60, 5]

    def model(x, *q):
        return sum(q[3 * c] * np.exp(-0.5 * ((x - q[3 * c + 1]) / q[3 * c + 2]) ** 2) for c in range(3))

    def jac(x, *q):
        cols = []
        for c in range(3):
            A, m, s = q[3 * c:3 * c + 3]
            e = np.exp(-0.5 * ((x - m) / s) ** 2)
            cols += [e, A * e * (x - m) / s ** 2, A * e * (x - m) ** 2 / s ** 3]
        return np.stack(cols, axis=1)

    y = model(xs, *truth) * (1 + 0.005 * np.sin(0.37 * np.arange(n)))
    p0 = [90, 28, 5, 50, 45, 5, 40, 62, 4]
    fit = lambda: so.curve_fit(model, xs, y, p0=p0, jac=jac, method="lm")
    t = best_time(fit)
    popt, _ = fit()
    line = f"lm three peaks 5000 points: {t * 1e3:.3f} ms"
    ours = load(folder, "lm_three_peaks")
    if ours is not None:
        line += f"; max |da| {np.max(np.abs(ours - popt)):.3g}, max |da|/|a| {np.max(np.abs(ours - popt) / np.abs(popt)):.3g}"
    print(line)

    i = np.arange(100000)
    sig = np.sin(i * 0.001) + 0.1 * np.sin(i * 0.37) + 0.05 * np.cos(i * 1.7)
    for window, order in ((5, 2), (21, 3), (101, 4)):
        t = best_time(lambda: ss.savgol_filter(sig, window, order, mode="interp"))
        ref = ss.savgol_filter(sig, window, order, mode="interp")
        line = f"savgol {window}/{order} on 100000 points: {t * 1e3:.3f} ms"
        ours = load(folder, f"sg_{window}_{order}")
        if ours is not None:
            line += f"; max |dy| {np.max(np.abs(ours - ref)):.3g}"
        print(line)


if __name__ == "__main__":
    main()
