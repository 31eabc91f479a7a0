#!/usr/bin/python3
"""scipy's time for the problem of DFTReportBench.cpp.

    ZAD_BENCH_DUMP=/tmp/d BUILD/bin/zad_bench --benchmark_filter=DFTReport
    /usr/bin/python3 bench/DFTReportScipy.py /tmp/d/dft_report.txt [repetitions]

The dump holds the kernel prepared for the isotherm (rows x columns), the
isotherm and the sixteen regularisation parameters. One run is what the
report's interactive run does: the plain fit, then one fit per parameter
(index 15, the automatic choice, without smoothing rows), each with m - 2
second-difference rows of weight c0 = parameter x sqrt(sum(A^2) / (6 (m - 2)))
appended (the plain, not the log-spacing-adapted, rows: the same size and
weight of problem). Prints the median time of one run.
"""
import statistics
import sys
import time

import numpy as np
import scipy.optimize as so


def load(path):
    with open(path) as f:
        n, m = (int(v) for v in f.readline().split())
        params = [float(v) for v in f.readline().split()]
        data = np.array(f.read().split(), float).reshape(n, m + 1)
    return data[:, :m], data[:, m], params


def run(a, b, params):
    n, m = a.shape
    s = float((a * a).sum())
    so.nnls(a, b)
    for i, w in enumerate(params):
        if i == 15 or w == 0:
            so.nnls(a, b)
            continue
        c0 = w * np.sqrt(s / (6 * (m - 2)))
        d = np.zeros((m - 2, m))
        for j in range(m - 2):
            d[j, j], d[j, j + 1], d[j, j + 2] = c0, -2 * c0, c0
        so.nnls(np.vstack([a, d]), np.concatenate([b, np.zeros(m - 2)]))


def main():
    a, b, params = load(sys.argv[1])
    reps = int(sys.argv[2]) if len(sys.argv) > 2 else 9
    run(a, b, params)  # warm-up
    times = []
    for _ in range(reps):
        t = time.perf_counter()
        run(a, b, params)
        times.append(time.perf_counter() - t)
    print(f"matrix {a.shape[0]} x {a.shape[1]}, 17 fits: median {statistics.median(times) * 1e3:.2f} ms per run")


if __name__ == "__main__":
    main()
