#!/usr/bin/python3
"""The solver and adsorption problems of SolversBench.cpp and
AdsorptionBench.cpp, ours and numpy/scipy's, in one run.

    /usr/bin/python3 bench/compare_scipy.py BUILD/bin/zad_bench [repetitions]

runs zad_bench on the solver cases (NNLS, DFT fit, Levenberg-Marquardt,
Savitzky-Golay) and the BET, t-plot and BJH cases with `repetitions`
repetitions (default 9), then solves the same problems with scipy (Debian's
python3-scipy) and prints one table: the median time of each side, the ratio
scipy / ours (above 1: ours is faster), the time of scipy's first call of the
case, and how far the two solutions agree. BET and t-plot are set against a
vectorised numpy transform with scipy's `linregress`, the way an array library
computes them; BJH has no counterpart here and shows ours alone.

scipy's timings depend on the state of the memory allocator (numpy keeps
freed buffers for reuse, so the first calls cost more than later ones), so
every scipy case is warmed up first and then timed in `repetitions` batches;
the median of the per-call times is reported. Ours are Google Benchmark's
medians over the same number of repetitions.
"""
import json
import math
import os
import statistics
import subprocess
import sys
import tempfile
import time

import numpy as np
import scipy
import scipy.optimize as so
import scipy.signal as ss
import scipy.stats as st

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
REFERENCE_KERNEL = os.path.join(ROOT, "tests/data/reference/isotherms/kernel/dft - N2 - carbon.csv")


def kernel(widths, pressures):
    """SKernel of SolversBench.cpp: a synthetic slit-pore kernel and isotherm."""
    p = np.array([10.0 ** (-6 + (6 + math.log10(0.99)) * i / (pressures - 1)) for i in range(pressures)])
    w = np.array([3.5 * (300 / 3.5) ** (j / (widths - 1)) for j in range(widths)])
    pf = 10.0 ** (-7 + 6.9 * np.log(w / 3.5) / math.log(300 / 3.5))
    rho = 0.03 * p[:, None] ** 1.5 / (p[:, None] ** 1.5 + pf[None, :] ** 1.5)
    k = rho * w[None, :] / 2 * 22414 * 1e4 / 1e8
    area = 200 * np.exp(-np.log(w / 10) ** 2 / 0.18) + 60 * np.exp(-np.log(w / 45) ** 2 / 0.1)
    b = (k @ area) * (1 + 0.002 * np.sin(7.3 * np.arange(pressures)))
    return k, b


def reference_kernel(rows):
    """SReferenceKernel of SolversBench.cpp: the reference carbon kernel's first rows."""
    with open(REFERENCE_KERNEL) as f:
        lines = [l.strip() for l in f if l.strip()]
    widths = np.array([float(c) for c in lines[0].split(",")[1:]]) * 10.0
    table = np.array([[float(c) for c in l.split(",")] for l in lines[1:rows + 1]])
    k = table[:, 1:] * (widths * 1e-8 * 1e4 / 2.0) * 22.414
    area = (300 * np.exp(-np.log(widths / 12.0) ** 2 / (2 * 0.25 * 0.25)) +
            80 * np.exp(-np.log(widths / 40.0) ** 2 / (2 * 0.2 * 0.2)))
    b = np.array([sum(k[i, j] * area[j] for j in range(len(widths))) for i in range(rows)])
    b = b * (1 + 0.002 * np.sin(7.3 * np.arange(rows)))
    return k, b


# The synthetic nitrogen isotherm of AdsorptionBench.cpp (mesoporous silica:
# BET layer, Kelvin filling of 30-80 Å pores, film on the outer surface).
KELVIN_K = 9.53
DENSITY_D = 0.0015468


def harkins_jura(p):
    return np.sqrt(13.99 / (0.034 - np.log10(p)))


def isotherm(points):
    p = 0.01 + 0.98 * np.arange(points) / (points - 1)
    t = harkins_jura(p)
    dk = 2 * (-KELVIN_K / np.log(p) + t)
    v = np.zeros(points)
    for d in np.arange(30.0, 80.0 + 1e-9, 2.0):
        r = d / 2
        share = math.exp(-(d - 50) * (d - 50) / 200)
        v += share * np.where(dk >= d, 1.0, 1.0 - (r - t) * (r - t) / (r * r))
    return p, (0.05 * v + 50 * t * 1e-4) / DENSITY_D


def bet_numpy(p, n, low=0.05, high=0.30, cross_section=0.162):
    """BET area and C: transform of every point, line through those in range."""
    y = p / ((1 - p) * n)
    rouquerol = n * (1 - p)
    use = (p >= low) & (p <= high) & (p < 1) & (n > 0)
    fit = st.linregress(p[use], y[use])
    s = fit.slope + fit.intercept
    c = s / fit.intercept
    model = c / s * p / (((c - 1) * p + 1) * (1 - p))
    return cross_section * 6.02214129e23 / (s * 2.2414e22), c, rouquerol, model


def tplot_numpy(p, n, low=3.5, high=5.0):
    """External area (m²/g) and micropore volume (cm³/g) of a Harkins-Jura t-plot."""
    t = harkins_jura(p)
    use = (t >= low) & (t <= high) & (n >= 0)
    fit = st.linregress(t[use], n[use])
    return DENSITY_D * fit.slope * 1e4, DENSITY_D * fit.intercept


FIRST_CALLS = {}


def median_time(fn, repetitions):
    """Median seconds per call after a warm-up, over `repetitions` batches.

    The first call's own time is kept in FIRST_CALLS (by the function's
    position in the run), to show what the warm-up leaves out."""
    t0 = time.perf_counter()
    fn()
    FIRST_CALLS[len(FIRST_CALLS)] = time.perf_counter() - t0
    start = time.perf_counter()
    calls = 0
    while calls < 20 or time.perf_counter() - start < 0.3:
        fn()
        calls += 1
    per_call = (time.perf_counter() - start) / calls
    batch = max(1, int(0.05 / per_call))
    times = []
    for _ in range(repetitions):
        t0 = time.perf_counter()
        for _ in range(batch):
            fn()
        times.append((time.perf_counter() - t0) / batch)
    return statistics.median(times)


def run_ours(bench, repetitions, dump):
    out = os.path.join(dump, "ours.json")
    env = dict(os.environ, ZAD_BENCH_DUMP=dump, ZAD_SOURCE_DIR=ROOT)
    run = subprocess.run([bench, "--benchmark_filter=NNLS|DFTFit|Marquardt|CurveFitter|Savitzky|BM_BET/|BM_TPlot/|BM_PoreDistribution",
                          f"--benchmark_repetitions={repetitions}",
                          "--benchmark_report_aggregates_only=true",
                          f"--benchmark_out={out}", "--benchmark_out_format=json"],
                         env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if run.returncode != 0:
        sys.exit(f"{bench} failed:\n{run.stderr}")
    with open(out) as f:
        data = json.load(f)
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
    medians = {}
    for b in data["benchmarks"]:
        if b.get("aggregate_name") == "median":
            medians[b["run_name"]] = b["real_time"] * scale[b["time_unit"]]
    return medians, data.get("context", {})


def load(folder, name):
    try:
        return np.loadtxt(f"{folder}/{name}.txt")
    except OSError:
        return None


def ms(t):
    return "-" if t is None else (f"{t * 1e3:.3f} ms" if t >= 1e-4 else f"{t * 1e6:.1f} µs")


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    bench = sys.argv[1]
    repetitions = int(sys.argv[2]) if len(sys.argv) > 2 else 9
    dump = tempfile.mkdtemp(prefix="zad_bench_")
    ours, context = run_ours(bench, repetitions, dump)
    rows = []

    def row(case, our_name, scipy_time, agreement):
        t = ours.get(our_name)
        ratio = f"{scipy_time / t:.2f}" if t and scipy_time else "-"
        first = ms(FIRST_CALLS[len(FIRST_CALLS) - 1]) if scipy_time else "-"
        rows.append((case, ms(t), ms(scipy_time), ratio, first, agreement))

    def nnls_cases(label, a, b, stem, our_default, our_dft):
        t = median_time(lambda: so.nnls(a, b), repetitions)
        x, _ = so.nnls(a, b)
        res = np.linalg.norm(a @ x - b)
        for mode, name in (("default", our_default), ("dft", our_dft)):
            mine = load(dump, f"{stem}_{mode}")
            if mine is None:
                agreement = "-"
            elif mode == "default":
                agreement = (f"largest difference {np.max(np.abs(mine - x)):.2g} (largest x {np.max(x):.4g}); "
                             f"residual {np.linalg.norm(a @ mine - b):.6g} vs {res:.6g}")
            else:
                agreement = f"residual {np.linalg.norm(a @ mine - b):.6g} vs {res:.6g}"
            setting = "defaults" if mode == "default" else "DFT settings"
            row(f"NNLS {label}, {setting}", name, t, agreement)
        return t

    for widths, pressures in ((50, 50), (100, 50), (200, 100), (50, 200)):
        a, b = kernel(widths, pressures)
        base = f"BM_NNLS_DFTSized/widths:{widths}/pressures:{pressures}"
        nnls_cases(f"{widths} widths x {pressures} pressures", a, b, f"nnls_{widths}x{pressures}",
                   base + "/dft:0", base + "/dft:1")
    for r in (41, 96):
        a, b = reference_kernel(r)
        base = f"BM_NNLS_ReferenceKernel/rows:{r}"
        nnls_cases(f"reference carbon kernel {r} x 77", a, b, f"nnls_ref{r}", base + "/dft:0",
                   base + "/dft:1")

    a, b = kernel(150, 80)
    c0 = 0.05 * math.sqrt(np.sum(a * a) / (6.0 * (150 - 2)))
    d2 = np.zeros((148, 150))
    for j in range(1, 149):
        d2[j - 1, j - 1:j + 2] = (c0, -2 * c0, c0)
    nnls_cases("150 widths x 80 pressures and 148 smoothing rows", np.vstack([a, d2]),
               np.concatenate([b, np.zeros(148)]), "nnls_smoothed", "BM_NNLS_Smoothed/dft:0",
               "BM_NNLS_Smoothed/dft:1")

    # The DFT fit has no scipy counterpart; its core is an NNLS on the same
    # 80 x 150 kernel and isotherm, which is what the ratio compares with.
    a, b = kernel(150, 80)
    t = median_time(lambda: so.nnls(a, b), repetitions)
    row("DFT fit 150 x 80, direct, no smoothing (scipy: nnls of the same problem)",
        "BM_DFTFit/spline:0/plain:1", t, "-")
    row("DFT fit 150 x 80, direct, smoothing 0.05", "BM_DFTFit/spline:0/plain:0", None, "-")
    row("DFT fit 150 x 80, B-spline", "BM_DFTFit/spline:1/plain:0", None, "-")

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
    t = median_time(fit, repetitions)
    popt, _ = fit()
    mine = load(dump, "lm_three_peaks")
    agreement = "-" if mine is None else f"largest relative difference {np.max(np.abs(mine - popt) / np.abs(popt)):.2g}"
    row("Levenberg-Marquardt, 3 peaks, 5,000 points", "BM_Marquardt_ThreePeaks", t, agreement)

    # NIST Gauss2 from its first start: curve_fit's Levenberg-Marquardt with
    # the analytic Jacobian, against the curve fitter and its own stopping
    # rule (more evaluations than MINPACK's, the same minimum).
    gauss2 = np.loadtxt(os.path.join(ROOT, "tests/data/reference/nist/Gauss2.dat"), skiprows=60)
    gy, gx = gauss2[:, 0], gauss2[:, 1]

    def gauss2_model(x, b1, b2, b3, b4, b5, b6, b7, b8):
        return b1 * np.exp(-b2 * x) + b3 * np.exp(-(x - b4) ** 2 / b5 ** 2) + b6 * np.exp(-(x - b7) ** 2 / b8 ** 2)

    def gauss2_jac(x, b1, b2, b3, b4, b5, b6, b7, b8):
        e = np.exp(-b2 * x)
        u, v = x - b4, x - b7
        g1, g2 = np.exp(-u * u / b5 ** 2), np.exp(-v * v / b8 ** 2)
        return np.stack([e, -b1 * x * e, g1, b3 * g1 * 2 * u / b5 ** 2, b3 * g1 * 2 * u * u / b5 ** 3,
                         g2, b6 * g2 * 2 * v / b8 ** 2, b6 * g2 * 2 * v * v / b8 ** 3], axis=1)

    g0 = [96.0, 0.009, 103.0, 106.0, 18.0, 72.0, 151.0, 18.0]
    fit = lambda: so.curve_fit(gauss2_model, gx, gy, p0=g0, jac=gauss2_jac, method="lm", full_output=True)
    t = median_time(fit, repetitions)
    popt, _, info, _, _ = fit()
    mine = load(dump, "curvefit_gauss2")
    agreement = "-" if mine is None else (
        f"largest relative difference {np.max(np.abs(mine[:8] - popt) / np.abs(popt)):.2g}; "
        f"residual {mine[8]:.10g} vs {np.sum((gauss2_model(gx, *popt) - gy) ** 2):.10g}; "
        f"scipy {info['nfev']} evaluations")
    row("Curve fitter, NIST Gauss2 (250 points, 8 parameters)", "BM_CurveFitter_Gauss2", t, agreement)

    i = np.arange(100000)
    sig = np.sin(i * 0.001) + 0.1 * np.sin(i * 0.37) + 0.05 * np.cos(i * 1.7)
    for window, order in ((5, 2), (21, 3), (101, 4)):
        t = median_time(lambda: ss.savgol_filter(sig, window, order, mode="interp"), repetitions)
        ref = ss.savgol_filter(sig, window, order, mode="interp")
        mine = load(dump, f"sg_{window}_{order}")
        agreement = "-" if mine is None else f"largest difference {np.max(np.abs(mine - ref)):.2g}"
        row(f"Savitzky-Golay {window} points, order {order}, 100,000 points",
            f"BM_SavitzkyGolay/half:{window // 2}/order:{order}", t, agreement)

    def relative(a, b):
        return abs(a - b) / abs(b)

    for points in (41, 1000, 10000):
        p, n = isotherm(points)
        t = median_time(lambda: bet_numpy(p, n), repetitions)
        area, c, _, _ = bet_numpy(p, n)
        mine = load(dump, f"bet_{points}")
        agreement = "-" if mine is None else (f"area {mine[0]:.6g} vs {area:.6g} m²/g (relative {relative(mine[0], area):.1g}), "
                                              f"C {mine[1]:.6g} vs {c:.6g}")
        row(f"BET, {points:,} points", f"BM_BET/{points}", t, agreement)
    for points in (41, 1000, 10000):
        p, n = isotherm(points)
        t = median_time(lambda: tplot_numpy(p, n), repetitions)
        external, micro = tplot_numpy(p, n)
        mine = load(dump, f"tplot_{points}")
        agreement = "-" if mine is None else (f"external area {mine[0]:.6g} vs {external:.6g} m²/g "
                                              f"(relative {relative(mine[0], external):.1g}), micropore volume "
                                              f"{mine[1]:.3g} vs {micro:.3g} cm³/g")
        row(f"t-plot, Harkins-Jura, {points:,} points", f"BM_TPlot/{points}", t, agreement)
    for points in (1000, 10000):
        for ads, label in ((1, "adsorption"), (0, "desorption")):
            row(f"BJH {label} branch, {points:,} points (no counterpart)",
                f"BM_PoreDistribution/points:{points}/ads:{ads}/bjh:1", None, "-")
        row(f"Dollimore-Heal desorption branch, {points:,} points (no counterpart)",
            f"BM_PoreDistribution/points:{points}/ads:0/bjh:0", None, "-")

    print(f"scipy {scipy.__version__}, numpy {np.__version__}; medians of {repetitions} "
          f"repetitions each; host {context.get('host_name', '?')}, "
          f"{context.get('num_cpus', '?')} CPUs, load average "
          f"{' '.join(f'{v:.1f}' for v in os.getloadavg())}")
    print()
    print("| problem | ours | scipy | scipy / ours | scipy's first call | agreement |")
    print("|---|---|---|---|---|---|")
    for r in rows:
        print("| " + " | ".join(r) + " |")


if __name__ == "__main__":
    main()
