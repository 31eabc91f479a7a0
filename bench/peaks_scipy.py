#!/usr/bin/python3
"""The peak-analysis cases of PeakAnalysisBench.cpp beside scipy, one run.

    /usr/bin/python3 bench/peaks_scipy.py BUILD/bin/zad_bench [repetitions]

runs zad_bench on the peak cases, then builds the same signals with numpy and
times scipy on them: the 200,000-sample signal with `scipy.signal.find_peaks`
and `peak_widths` (limits at 99.9 % of each height) with
`scipy.integrate.trapezoid` over each peak above the straight line through its
limits, and the three-Gaussian window with `scipy.optimize.curve_fit` from the
same seeds. The peak search of scipy is a different algorithm: its row is a
reference for the order of the time, not the same computation; the fit is
the same problem, and its agreement column gives the largest relative
difference of the fitted centres, widths and heights.
"""
import json
import statistics
import subprocess
import sys
import time

import numpy as np
from scipy.integrate import trapezoid
from scipy.optimize import curve_fit
from scipy.signal import find_peaks, peak_widths


def ripple(i):
    return 0.001 * np.sin(i * 12.9898)


def long_signal():
    i = np.arange(200000, dtype=float)
    t = i * 0.001
    y = 0.05 + ripple(i)
    for k in range(50):
        c, h, w = 2.0 + 4.0 * k, 0.5 + 0.05 * ((k * 37) % 10), 0.1 + 0.02 * (k % 5)
        near = np.abs(t - c) < 10 * w
        y[near] += h * np.exp(-0.5 * (t[near] - c) ** 2 / (w * w))
    return t, y


def fit_signal():
    i = np.arange(5000, dtype=float)
    t = i * 0.002
    y = (0.1 + np.exp(-0.5 * ((t - 4.0) / 0.3) ** 2) + 0.7 * np.exp(-0.5 * ((t - 5.0) / 0.35) ** 2)
         + 0.5 * np.exp(-0.5 * ((t - 6.2) / 0.25) ** 2) + ripple(i))
    return t, y


def search(t, y):
    peaks, props = find_peaks(y, prominence=0.1)
    left, right = peak_widths(y, peaks, rel_height=0.999)[2:]
    areas = []
    for a, b in zip(left.astype(int), np.ceil(right).astype(int)):
        ts, ys = t[a:b + 1], y[a:b + 1]
        base = ys[0] + (ys[-1] - ys[0]) * (ts - ts[0]) / (ts[-1] - ts[0])
        areas.append(trapezoid(ys - base, ts))
    return len(peaks), areas


def three(x, *p):
    return sum(p[3 * k] * np.exp(-0.5 * ((x - p[3 * k + 1]) / p[3 * k + 2]) ** 2) for k in range(3))


def fit(t, y):
    keep = (t > 1.0) & (t <= 9.0)
    seeds = [0.9, 4.1, 0.4, 0.6, 5.1, 0.4, 0.45, 6.1, 0.4]
    return curve_fit(three, t[keep], y[keep] - 0.1, p0=seeds)[0]


def timed(fn, reps):
    fn()
    out = []
    for _ in range(reps):
        start = time.perf_counter()
        fn()
        out.append(time.perf_counter() - start)
    return statistics.median(out) * 1000.0


def main():
    exe = sys.argv[1]
    reps = int(sys.argv[2]) if len(sys.argv) > 2 else 9
    run = subprocess.run([exe, "--benchmark_filter=BM_(PeakSearch|FindExperimentPeaks|ThreeCurveFit)",
                          "--benchmark_format=json", "--benchmark_repetitions=%d" % reps,
                          "--benchmark_report_aggregates_only=true"], capture_output=True, text=True, check=True)
    ours = {}
    for b in json.loads(run.stdout)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            ours[b["run_name"]] = b
    t, y = long_signal()
    tf, yf = fit_signal()
    n, _ = search(t, y)
    p = fit(tf, yf)
    truth = np.array([1.0, 4.0, 0.3, 0.7, 5.0, 0.35, 0.5, 6.2, 0.25])
    rows = [
        ("search + integration, 200,000 samples, 50 peaks", "BM_PeakSearchLongSignal", timed(lambda: search(t, y), reps),
         "scipy finds %d peaks; ours %d" % (n, ours.get("BM_PeakSearchLongSignal", {}).get("peaks", 0))),
        ("experiment road (grid, temperatures, table)", "BM_FindExperimentPeaksLongSignal", None, ""),
        ("three-Gaussian fit, 5,000 samples", "BM_ThreeCurveFit", timed(lambda: fit(tf, yf), reps),
         "scipy centre 2 = %.6f (true 5.0), max |p - true| / true = %.1e" %
         (p[4], float(np.max(np.abs(p - truth) / truth)))),
    ]
    print("| problem | ours (ms) | scipy (ms) | note |")
    print("|---|---|---|---|")
    for name, key, theirs, note in rows:
        mine = ours.get(key, {}).get("real_time", float("nan"))
        if key == "BM_ThreeCurveFit":
            note += "; ours centre 2 = %.6f" % ours.get(key, {}).get("centre2", float("nan"))
        print("| %s | %.2f | %s | %s |" % (name, mine, "-" if theirs is None else "%.2f" % theirs, note))


if __name__ == "__main__":
    main()
