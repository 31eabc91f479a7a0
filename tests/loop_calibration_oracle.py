#!/usr/bin/env python3
"""Oracle of the loop calibration of a flow-chemisorption experiment.

Input: a JSON file (the path is the only argument) with
  mode                "peaks" (the peak-analysis instruments: three
                      calibration peaks, then three loop peaks) or
                      "matching" (injections matched to peaks by the status
                      events)
  ambient_pressure    mmHg
  ambient_c           ambient temperature, degrees C
  loop_c              loop temperature, degrees C
  volumes             per-injection volumes (cm3), in recording order
  pressures           per-injection pressures (mmHg)   [matching]
  kinds               per-injection kinds, 1 = calibration   [matching]
  events              [code, minutes] status events   [matching]
  peaks               [start minutes, end minutes, signed area]
  units               the user's display units: {"pressure": "kPa" or
                      "mmHg", "amount": "mmol", "umol" or "cm3"}
The gas is taken as ideal (Z = 1).

Output, a line each, the name then its numbers: cal_rows and loop_rows (the
peak numbers of the two tables), cal_mean, loop_mean, and the volumes:
injection_stp, loop_stp and loop_volume (peak-analysis mode);
cal_volumes, cal_stp, loop_stp, loop_volume and loop_pressure (matching
mode); ambient_pressure. Pressures and gas amounts in the display units,
physical volumes in cm3.
"""
import json
import sys

T0 = 273.1499938964844  # 273.15 as the single-precision value

# Display value per base value (mmHg, cm3 STP), as the unit table gives them.
PRESSURE = {"mmHg": 1.0, "kPa": 0.1333224}
AMOUNT = {"cm3": 1.0, "mmol": 0.04461477373617499, "umol": 44.614773736174996}


def through_origin(xs, ys):
    sxx = sum(x * x for x in xs)
    return sum(x * y for x, y in zip(xs, ys)) / sxx if sxx else 0.0


def stp(p, v, t):
    return p * v / t * T0 / 760


def physical(n, p, t):
    return n * t / p * 760 / T0


def compute(d):
    """The results by name, in the display units of d["units"]."""
    pa, ta, tl = d["ambient_pressure"], d["ambient_c"] + T0, d["loop_c"] + T0
    peaks = d["peaks"]
    out = {}
    if d["mode"] == "peaks":
        v = d["volumes"][0]
        cal = peaks[0:3]
        loop = peaks[3:6]
        # The divisor is three whatever the number of peaks found.
        out["cal_rows"] = [i + 1 for i in range(len(cal))]
        out["loop_rows"] = [i + 1 for i in range(len(loop))]
        rc = sum(abs(p[2]) for p in cal) / 3
        rl = sum(abs(p[2]) for p in loop) / 3
        out["cal_mean"] = [rc]
        out["loop_mean"] = [rl]
        out["injection_stp"] = [v * T0 / ta * pa / 760]
        # The loop filled at the loop's temperature and the ambient pressure.
        volume = v * rl / rc * tl / ta * pa / pa
        out["loop_volume"] = [volume]
        out["loop_stp"] = [volume * T0 / tl]
    else:
        kinds, events = d["kinds"], d["events"]
        code = [2 if k == 1 else 3 for k in kinds]
        matched = []  # (peak, injection)
        c = p = 0
        for n in range(len(kinds)):
            if p >= len(peaks):
                break
            while c < len(events) and events[c][0] != code[n]:
                c += 1
            if c < len(events):
                c += 1
            if n == len(kinds) - 1:
                end = events[-1][1]
            else:
                end = next((e[1] for e in events[c:] if e[0] == code[n + 1]), events[-1][1])
            if end > peaks[p][0]:
                matched.append((p, n))
                p += 1
        n_cal = sum(1 for _, n in matched if kinds[n] == 1)
        n_loop = len(matched) - n_cal
        out["cal_volumes"] = [d["volumes"][n] for _, n in matched if kinds[n] == 1]
        # The first n_cal matched entries are the calibration points.
        first, rest = matched[:n_cal], matched[n_cal:]
        out["cal_rows"] = [j + 1 for j in range(len(first))]
        out["loop_rows"] = [m + 1 for m in range(len(rest))]
        cal_stp = [stp(pa, d["volumes"][n], ta) for _, n in first]
        out["cal_stp"] = cal_stp
        out["cal_mean"] = [sum(abs(peaks[k][2]) for k, _ in first) / n_cal]
        slope = through_origin([peaks[k][2] for k, _ in first], cal_stp)
        out["loop_mean"] = [sum(abs(peaks[k][2]) for k, _ in rest) / n_loop]
        loop_stp = sum(slope * peaks[k][2] for k, _ in rest) / n_loop
        pl = sum(d["pressures"][n] for _, n in rest) / n_loop
        out["loop_stp"] = [loop_stp]
        out["loop_volume"] = [physical(loop_stp, pl, tl)]
        out["loop_pressure"] = [pl]
    units = d.get("units", {"pressure": "mmHg", "amount": "cm3"})
    fp, fa = PRESSURE[units["pressure"]], AMOUNT[units["amount"]]
    out["ambient_pressure"] = [pa * fp]
    if "loop_pressure" in out:
        out["loop_pressure"] = [out["loop_pressure"][0] * fp]
    for k in ("cal_stp", "injection_stp", "loop_stp"):
        if k in out:
            out[k] = [x * fa for x in out[k]]
    return out


def main():
    for k, v in compute(json.load(open(sys.argv[1]))).items():
        print(k, " ".join("%.17g" % x for x in v))


if __name__ == "__main__":
    main()
