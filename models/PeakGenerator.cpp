#include "models/PeakGenerator.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "models/NumLinRegress.h"
#include "models/NumVector.h"
#include "models/NumSmoothSG.h"

namespace {

struct SCandidate {
  int start = 0, end = 0, max = 0;
  double baseStart = 0.0, baseEnd = 0.0;  // percent of range
  double height = 0.0, area = 0.0;        // percent; percent x minutes
  int width = 0;
  bool rider = false, dropped = false;
};

// Area of r over the straight line (in index) through the candidate's two
// baseline values, and the first index of the largest excess.
void Integrate(const double* r, double dx, SCandidate& c) {
  double area = 0.0;
  int best = c.start;
  double bestExcess = -1e300;
  const int span = c.end - c.start;
  for (int i = c.start; i <= c.end; ++i) {
    const double line =
        span > 0 ? c.baseStart + (c.baseEnd - c.baseStart) * (i - c.start) / span : c.baseStart;
    const double u = r[i] - line;
    area += u * dx;
    if (u > bestExcess) {
      bestExcess = u;
      best = i;
    }
  }
  c.area = area;
  c.max = best;
  c.height = bestExcess;
}

}  // namespace

int CPeakGenerator::IntegratePeak(int n, const double* signal, const double* temperatures,
                                  const double* x, double start, double end, double b0, double b1,
                                  SPeakRecord& out) const {
  if (n <= 0 || std::fabs(end - start) <= 1e-5) return 0;
  const double span = n > 1 ? x[n - 1] - x[0] : 0.0;
  const double dx = n > 1 ? span / (n - 1) : 1.0;
  auto index = [&](double t) {
    if (n < 2 || span == 0.0) return 0;
    const int i = static_cast<int>((t - x[0]) * (n - 1) / span + 0.5);
    return std::clamp(i, 0, n - 1);
  };
  const int i0 = index(start), i1 = index(end);
  double area = 0.0, best = 0.0, bestU = 0.0;
  int imax = 0;
  for (int i = i0; i <= i1; ++i) {
    const double u = signal[i] - (b0 + (x[i] - start) * (b1 - b0) / (end - start));
    area += u * dx;
    if (std::fabs(u) > best) {
      best = std::fabs(u);
      bestU = u;
      imax = i;
    }
  }
  out.startTime = start;
  out.endTime = end;
  out.baselineStart = b0;
  out.baselineEnd = b1;
  out.maxTime = std::clamp(x[imax], std::min(start, end), std::max(start, end));
  out.startTemperature = temperatures[i0];
  out.endTemperature = temperatures[i1];
  out.maxTemperature = temperatures[imax];
  out.height = out.height2 = bestU;
  out.signalAtMax = out.signalAtMax2 = signal[imax];
  out.area = area;
  out.absoluteArea = std::fabs(area);
  out.rampRate = (temperatures[i1] - temperatures[i0]) / (end - start);
  out.pointCount = i1 - i0 + 1;
  out.flag1 = out.flag2 = out.flag3 = 0;
  return imax;
}

void CPeakGenerator::FindPeaks(const SPeakSettings* settingsIn, int n, const double* signal,
                               const double* temperatures, const double* x, int16_t& count,
                               SPeakRecord* peaks, int capacity) const {
  if (n <= 0) return;
  count = 0;
  const SPeakSettings settings = settingsIn ? *settingsIn : SPeakSettings();
  int window = settings.smoothingWindow >= 2 ? settings.smoothingWindow : std::max(n / 100, 3);
  if (window % 2 == 0) ++window;
  const double dx = n >= 2 ? (x[n - 1] - x[0]) / (n - 1) : 1.0;
  const double stepSeconds = 60.0 * dx;

  const auto [lo, hi] = std::minmax_element(signal, signal + n);
  const double minimum = *lo, range = *hi - *lo;
  if (range == 0.0) return;
  // Every element of the four work arrays is written before it is read, so
  // they start unset; on a long signal they come from the vectors' kept
  // storage instead of fresh pages that the system zeroes and faults in.
  CNumVector<double> rStore(static_cast<uint32_t>(n)), sStore(static_cast<uint32_t>(n)),
      dStore(static_cast<uint32_t>(n)), baseStore(static_cast<uint32_t>(n));
  double* const r = rStore.GetData();
  double* const s = sStore.GetData();
  double* const d = dStore.GetData();
  double* const base = baseStore.GetData();
  for (int i = 0; i < n; ++i) r[i] = (signal[i] - minimum) * 100.0 / range;

  // Moving-average smoothing with its least-squares slope; the ends are
  // extrapolated from the first and last full windows.
  int h = window / 2;
  if (2 * h + 1 > n) h = (n - 1) / 2;
  // The slope of the full window is sum(j r[i + j]) / sum(j^2) over
  // j = -h..h; its numerator is carried from one sample to the next (and
  // summed afresh every 4096 samples so that rounding cannot build up),
  // which keeps the pass linear in n whatever the width.
  CNumSmoothSG sg(h, h, 1);
  for (int i = 0; i < 2 * h; ++i) sg.Add(r[i]);
  double den = 0.0;
  for (int j = -h; j <= h; ++j) den += static_cast<double>(j) * j;
  auto exactNumerator = [&](int i) {
    double num = 0.0;
    for (int j = -h; j <= h; ++j) num += j * r[i + j];
    return num;
  };
  // Three passes of the same arithmetic: the smoothed values, the slope
  // numerators (kept in d), then the slopes, whose two divisions per sample
  // run on whole registers of samples instead of one after the other.
  for (int i = h; i + h < n; ++i) {
    sg.Add(r[i + h]);
    s[i] = sg.Value();
  }
  double num = 0.0, sum = 0.0;
  for (int i = h; i + h < n; ++i) {
    if ((i - h) % 4096 == 0) {
      num = exactNumerator(i);
      sum = 0.0;
      for (int j = -h; j <= h; ++j) sum += r[i + j];
    } else {
      // From window i - 1 to window i: every weight drops by one.
      num = num + h * r[i - 1 - h] + h * r[i + h] - (sum - r[i - 1 - h]);
      sum += r[i + h] - r[i - 1 - h];
    }
    d[i] = num;
  }
  if (den > 0.0) {
    for (int i = h; i + h < n; ++i) d[i] = d[i] / den / stepSeconds;
  } else {
    for (int i = h; i + h < n; ++i) d[i] = 0.0 / stepSeconds;
  }
  const double slopeFirst = d[h] * stepSeconds, slopeLast = d[n - 1 - h] * stepSeconds;
  for (int i = 0; i < h; ++i) {
    s[i] = s[h] - (h - i) * slopeFirst;
    d[i] = d[h];
  }
  for (int i = n - h; i < n; ++i) {
    s[i] = s[n - 1 - h] + (i - (n - 1 - h)) * slopeLast;
    d[i] = d[n - 1 - h];
  }

  // Baseline from the flat regions at both ends.
  const double bt = settings.baselineSlope;
  int firstSteep = -1, lastSteep = -1;
  for (int i = 0; i < n; ++i)
    if (std::fabs(d[i]) > bt) {
      if (firstSteep < 0) firstSteep = i;
      lastSteep = i;
    }
  int L = firstSteep < 0 ? n - 2 : std::max(firstSteep - 1, 0);
  int R0 = lastSteep < 0 ? 1 : std::min(lastSteep + 1, n - 1);
  L = std::min(L, std::max(n - 2, 0));
  R0 = std::max(R0, std::min(1, n - 1));
  double startSlope = 0.0, startIntercept = s[0];
  if (L >= 1) {
    CNumLinRegress reg;
    for (int i = 0; i <= L; ++i) reg.Add(x[i], r[i]);
    startSlope = reg.Slope();
    startIntercept = reg.Intercept();
    // The rise of the line over the start region, timed from the first
    // point: a segment late in a recording has the same baseline as one that
    // starts the clock.
    if (std::fabs(startSlope) > 0.5 || std::fabs(startSlope * (x[L] - x[0])) > 5.0) {
      L = 0;
      startSlope = 0.0;
      startIntercept = s[0];
    }
  } else {
    startSlope = 0.0;
    startIntercept = s[0];
  }
  double endSlope = 0.0, endIntercept = s[n - 1];
  if (R0 <= n - 2) {
    CNumLinRegress reg;
    for (int i = R0; i < n; ++i) reg.Add(x[i], r[i]);
    endSlope = reg.Slope();
    endIntercept = reg.Intercept();
    // The rise of the line over as many points as the end region holds,
    // timed from the first point as for the start region.
    if (std::fabs(endSlope) > 0.5 || std::fabs(endSlope * (x[n - R0] - x[0])) > 5.0) {
      R0 = n - 1;
      endSlope = 0.0;
      endIntercept = s[n - 1];
    }
  } else {
    R0 = n - 1;
    endSlope = 0.0;
    endIntercept = s[n - 1];
  }
  if (x[R0] - x[L] <= 1e-5) return;
  const double bL = startSlope * x[L] + startIntercept, bR = endSlope * x[R0] + endIntercept;
  // The three stretches in their own loops (the middle one divides per
  // sample; apart it runs on whole registers).
  const int lastStart = std::min(L, n - 1), firstEnd = std::max(R0, lastStart + 1);
  for (int i = 0; i <= lastStart; ++i) base[i] = startSlope * x[i] + startIntercept;
  const double rise = bR - bL, xL = x[L], xSpan = x[R0] - x[L];
  for (int i = lastStart + 1; i < firstEnd && i < n; ++i) base[i] = bL + rise * (x[i] - xL) / xSpan;
  for (int i = firstEnd; i < n; ++i) base[i] = endSlope * x[i] + endIntercept;

  // Candidates on the smoothed signal.
  const double hmin = settings.minHeight, sens = settings.sensitivity;
  std::vector<SCandidate> cands;
  int previousEnd = -1;
  for (int i = L + 1; i < R0 - 1 && static_cast<int>(cands.size()) < capacity; ++i) {
    int pl = i, pr = i;
    while (pl > 0 && s[pl - 1] == s[i]) --pl;
    while (pr < n - 1 && s[pr + 1] == s[i]) ++pr;
    if (pl == 0 || pr == n - 1) continue;
    if (!(s[i] - base[i] > hmin && s[pl - 1] < s[i] && s[pr + 1] < s[i])) continue;
    const int lowLimit = previousEnd + 1;
    int a = i;
    double m = s[i];
    while (a > lowLimit) {
      m = std::min(m, s[a]);
      if (s[a - 1] - m > sens) break;
      --a;
    }
    int e = i;
    m = s[i];
    while (e < n - 1) {
      m = std::min(m, s[e]);
      if (s[e + 1] - m > sens) break;
      ++e;
    }
    if (base[a] - s[a] > 2 * hmin)
      while (a < i && s[a] < base[a]) ++a;
    if (base[e] - s[e] > 2 * hmin)
      while (e > i && s[e] < base[e]) --e;
    if (!(s[i] - s[a] > sens || s[i] - s[e] > sens)) continue;
    SCandidate c;
    c.start = a;
    c.max = i;
    c.end = e;
    c.width = 2 * std::max(i - a, e - i);
    cands.push_back(c);
    previousEnd = e;
    i = e;  // the scan continues after its end
  }

  // Groups of candidates closer than the separation allows, resolved together.
  const double shoulder = settings.shoulderPercent / 100.0;
  auto resolve = [&](int g0, int g1) {
    const double rA = r[cands[g0].start], rB = r[cands[g1].end];
    const int A = cands[g0].start, B = cands[g1].end;
    auto groupLine = [&](int i) { return B > A ? rA + (rB - rA) * (i - A) / (B - A) : rA; };
    for (int k = g0; k <= g1; ++k) {
      cands[k].baseStart = groupLine(cands[k].start);
      cands[k].baseEnd = groupLine(cands[k].end);
      Integrate(r, dx, cands[k]);
    }
    const double ceiling = std::max(rA, rB) + 3.0 * std::fabs(rB - rA);
    for (int p = g0; p <= g1; ++p) {
      SCandidate& P = cands[p];
      if (P.dropped) continue;
      for (int q = p + 1; q <= g1; ++q) {
        SCandidate& Q = cands[q];
        if (Q.dropped) continue;
        if (s[P.end] - P.baseEnd <= ceiling || s[Q.start] - Q.baseStart <= ceiling ||
            (s[P.max] - s[P.end] >= hmin && s[Q.max] - s[Q.start] >= hmin))
          break;
        if (Q.end > P.end || (Q.end == P.end && Q.baseEnd < P.baseEnd)) {
          P.end = Q.end;
          P.baseEnd = Q.baseEnd;
        }
        if (Q.start < P.start || (Q.start == P.start && Q.baseStart < P.baseStart)) {
          P.start = Q.start;
          P.baseStart = Q.baseStart;
        }
        Integrate(r, dx, P);
        Q.dropped = true;
      }
      if (P.area < settings.minArea || P.height < hmin) P.dropped = true;
    }
    auto skim = [&](SCandidate& Q, int a, int b) {
      const double before = Q.area;
      Q.rider = true;
      Q.start = a;
      Q.end = b;
      Q.baseStart = r[a];
      Q.baseEnd = r[b];
      Integrate(r, dx, Q);
      if (Q.area < settings.minArea || Q.height < hmin) {
        Q.dropped = true;
        Q.area = 0.0;
      }
      return before - Q.area;
    };
    // Riders on a falling flank.
    for (int q = g0 + 1; q <= g1; ++q) {
      SCandidate& Q = cands[q];
      if (Q.dropped || s[Q.end] > s[Q.start]) continue;
      int p = g0, f = -1;
      for (int k = q - 1; k >= g0; --k) {
        if (cands[k].dropped) continue;
        if (cands[k].rider) {
          if (f < 0) f = cands[k].end;
          continue;
        }
        p = k;
        break;
      }
      SCandidate& P = cands[p];
      if (f < 0) f = P.max;
      if (P.dropped || !(s[Q.start] > ceiling) ||
          !(s[Q.max] - s[Q.start] < shoulder * (s[P.max] - s[Q.start])))
        continue;
      auto slopeFromStart = [&](int i) { return (s[i] - s[Q.start]) / (i - Q.start); };
      int tangent = Q.end;
      double best = slopeFromStart(Q.end);
      for (int i = Q.max + 1; i <= Q.end; ++i)
        if (slopeFromStart(i) <= best) {
          best = slopeFromStart(i);
          tangent = i;
        }
      int newStart = Q.start;
      double bestUp = (s[tangent] - s[Q.start]) / (tangent - Q.start);
      for (int i = f + 1; i <= Q.start; ++i) {
        const double sl = (s[tangent] - s[i]) / (tangent - i);
        if (sl >= bestUp) {
          bestUp = sl;
          newStart = i;
        }
      }
      P.end = Q.end;
      P.baseEnd = Q.baseEnd;
      P.area += skim(Q, newStart, tangent);
    }
    // Riders on a rising flank: the mirror image.
    for (int q = g1 - 1; q >= g0; --q) {
      SCandidate& Q = cands[q];
      if (Q.dropped || s[Q.start] > s[Q.end]) continue;
      int p = g1, f = -1;
      for (int k = q + 1; k <= g1; ++k) {
        if (cands[k].dropped) continue;
        if (cands[k].rider) {
          if (f < 0) f = cands[k].start;
          continue;
        }
        p = k;
        break;
      }
      if (p == q) continue;
      SCandidate& P = cands[p];
      if (f < 0) f = P.max;
      if (P.dropped || !(s[Q.end] > ceiling) ||
          !(s[Q.max] - s[Q.end] < shoulder * (s[P.max] - s[Q.end])))
        continue;
      auto slopeToEnd = [&](int i) { return (s[Q.end] - s[i]) / (Q.end - i); };
      int tangent = Q.start;
      double best = slopeToEnd(Q.start);
      for (int i = Q.start; i < Q.max; ++i)
        if (slopeToEnd(i) > best) {
          best = slopeToEnd(i);
          tangent = i;
        }
      int newEnd = Q.end;
      double bestDown = (s[Q.end] - s[tangent]) / (Q.end - tangent);
      for (int i = Q.end; i < f; ++i) {
        const double sl = (s[i] - s[tangent]) / (i - tangent);
        if (sl < bestDown) {
          bestDown = sl;
          newEnd = i;
        }
      }
      P.start = Q.start;
      P.baseStart = Q.baseStart;
      P.area += skim(Q, tangent, newEnd);
    }
    if (settings.baselineMode == 1)
      for (int k = g0; k <= g1; ++k) {
        cands[k].baseStart = r[cands[k].start];
        cands[k].baseEnd = r[cands[k].end];
        Integrate(r, dx, cands[k]);
      }
  };
  const double sep = settings.separationPercent / 100.0;
  for (size_t g0 = 0; g0 < cands.size();) {
    size_t g1 = g0;
    while (g1 + 1 < cands.size() &&
           cands[g1 + 1].start - cands[g1].end <=
               1 + sep * std::min(cands[g1].width, cands[g1 + 1].width))
      ++g1;
    resolve(static_cast<int>(g0), static_cast<int>(g1));
    g0 = g1 + 1;
  }

  const double scale = range / 100.0;
  for (const SCandidate& c : cands) {
    if (c.dropped || count >= capacity) continue;
    SPeakRecord& rec = peaks[count++];
    rec = SPeakRecord();
    rec.startTime = x[c.start];
    rec.endTime = x[c.end];
    rec.maxTime = x[c.max];
    rec.baselineStart = c.baseStart * scale + minimum;
    rec.baselineEnd = c.baseEnd * scale + minimum;
    rec.startTemperature = temperatures[c.start];
    rec.endTemperature = temperatures[c.end];
    rec.maxTemperature = temperatures[c.max];
    rec.height = rec.height2 = c.height * scale;
    rec.signalAtMax = rec.signalAtMax2 = signal[c.max];
    rec.area = rec.absoluteArea = c.area * scale;
    rec.rampRate = x[c.end] != x[c.start]
                       ? (temperatures[c.end] - temperatures[c.start]) / (x[c.end] - x[c.start])
                       : 0.0;
    rec.pointCount = c.end - c.start + 1;
  }
}
