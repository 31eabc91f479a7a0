#!/usr/bin/env python3
"""Exact points of a Langmuir isotherm q = qm*K*p/(1+K*p).

Arguments: qm K p_first p_last count out_file. Writes one line per point,
"p q", with p spaced evenly between p_first and p_last and p
recomputed exactly from q (p = q / (K * (qm - q))).
"""
import sys


def main():
    qm, k, p0, p1 = (float(a) for a in sys.argv[1:5])
    count = int(sys.argv[5])
    with open(sys.argv[6], "w") as out:
        for i in range(count):
            p = p0 + (p1 - p0) * i / (count - 1)
            q = qm * k * p / (1 + k * p)
            exact_p = q / (k * (qm - q))
            out.write("%.17g %.17g\n" % (exact_p, q))


if __name__ == "__main__":
    main()
