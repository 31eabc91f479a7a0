#!/usr/bin/python3
"""The experiment-series cases of FlowChemSeriesBench.cpp beside numpy/scipy, one run.

    /usr/bin/python3 bench/flowchem_series_scipy.py BUILD/bin/zad_bench [repetitions]

runs zad_bench on the flow-chemisorption series cases, then builds the same
200,000-sample signal with numpy and times scipy.signal.savgol_filter (same
window, order 2) and the calibration polynomial by numpy on it. Ours include
what the experiment adds around the same arithmetic (the grid, resampling the
series onto it, the flows at every sample); the note column compares the sums
of the two results.
"""
import json
import statistics
import subprocess
import sys
import time

import numpy as np
from scipy.signal import savgol_filter


def signal():
    i = np.arange(200000, dtype=float)
    t = i * 0.25
    return 0.2 + 1e-6 * t + 0.5 * np.exp(-(np.fmod(t, 2500.0) - 1250.0) ** 2 / 20000.0) + 0.002 * np.sin(i * 12.9898)


def timed(f, reps):
    f()
    times = []
    for _ in range(reps):
        start = time.perf_counter()
        f()
        times.append((time.perf_counter() - start) * 1000.0)
    return statistics.median(times)


def main():
    exe = sys.argv[1]
    reps = int(sys.argv[2]) if len(sys.argv) > 2 else 9
    run = subprocess.run([exe, "--benchmark_filter=BM_FlowChem(Calibrated|Smoothed)Series",
                          "--benchmark_format=json", "--benchmark_repetitions=%d" % reps,
                          "--benchmark_report_aggregates_only=true"], capture_output=True, text=True, check=True)
    ours = {}
    for b in json.loads(run.stdout)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            ours[b["run_name"]] = b
    y = signal()
    coeff = [0.1, 20.0, -3.0, 0.5]
    rows = []
    # The concentration form with the offset that makes the first sample 0 %
    # is the program's own search; numpy evaluates the bare polynomial.
    poly = lambda: np.polynomial.polynomial.polyval(y, coeff)
    rows.append(("calibrated concentration, 200,000 points", "BM_FlowChemCalibratedSeries/kind:3",
                 timed(poly, reps), "numpy: the polynomial alone"))
    rows.append(("calibrated flow, 200,000 points", "BM_FlowChemCalibratedSeries/kind:5", None, ""))
    for window in (11, 51):
        sg = lambda: savgol_filter(y, window, 2, mode="interp")
        ref = sg()
        key = "BM_FlowChemSmoothedSeries/window:%d" % window
        mine = ours.get(key, {}).get("sum", float("nan"))
        rows.append(("Savitzky-Golay %d points, order 2, 200,000 points" % window, key, timed(sg, reps),
                     "sum ours %.10g, scipy %.10g" % (mine, float(np.sum(ref)))))
    print("| problem | ours (ms) | numpy/scipy (ms) | note |")
    print("|---|---|---|---|")
    for name, key, theirs, note in rows:
        mine = ours.get(key, {}).get("real_time", float("nan"))
        print("| %s | %.2f | %s | %s |" % (name, mine, "-" if theirs is None else "%.2f" % theirs, note))


if __name__ == "__main__":
    main()
