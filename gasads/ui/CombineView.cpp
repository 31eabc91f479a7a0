#include "gasads/ui/CombineView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "models/NumSVD.h"

namespace NCombine {

namespace {

constexpr double kMax = std::numeric_limits<double>::max();

bool Before(double a, double b, bool ascending) { return ascending ? a < b : a > b; }

void Transform(PointList& list, uint32_t dataSet, const SAdjustment& a) {
  for (auto& p : list)
    if (p.dataSet == dataSet) p.y = std::fabs(a.c0) <= kTiny ? 1.0 : (a.m * p.y - a.c1 * p.x) / a.c0;
}

void ComputeMeanAdjustment(SResult& r) {
  if (r.adjustments.empty()) return;
  double scale = 0.0, shift = 0.0;
  for (const auto& [k, a] : r.adjustments) {
    scale += std::fabs(a.m) <= kTiny ? 1.0 : a.c0 / a.m;
    shift += a.c1;
  }
  const double n = static_cast<double>(r.adjustments.size());
  r.meanScale = scale / n;
  r.meanShift = shift / n;
  if (r.meanScale < kTiny) r.meanScale = 1.0;
}

// Back onto the common scale: the mean of the fitted factors and shifts.
void ApplyMeanAdjustment(const SResult& r, PointList& list) {
  for (auto& p : list) {
    const auto it = r.adjustments.find(p.dataSet);
    if (it == r.adjustments.end()) continue;
    const double s = std::fabs(r.meanScale) <= kTiny ? 1.0 : it->second.c0 / r.meanScale;
    p.y = std::fabs(s) <= kTiny ? 1.0 : (it->second.c0 * p.y - p.x * r.meanShift) / s;
  }
}

std::vector<SSegment> MergeSegments(const std::vector<SSegment>& raw, bool ascending) {
  std::vector<SSegment> kept;
  for (const auto& s : raw) {
    auto it = std::find_if(kept.begin(), kept.end(), [&](const SSegment& k) { return k.dataSet == s.dataSet; });
    if (it == kept.end()) kept.push_back(s);
    else if (s.count > it->count) *it = s;
  }
  std::stable_sort(kept.begin(), kept.end(),
                   [&](const SSegment& a, const SSegment& b) { return Before(a.start, b.start, ascending); });
  if (!kept.empty()) {
    kept.front().start = ascending ? 0.0 : kMax;
    kept.back().end = ascending ? kMax : 0.0;
  }
  return kept;
}

void RefineSegmentBounds(const PointList& points, std::vector<SSegment>& segs, bool ascending) {
  const auto n = static_cast<std::ptrdiff_t>(points.size());
  for (size_t s = 0; s + 1 < segs.size(); ++s) {
    SSegment& S = segs[s];
    SSegment& T = segs[s + 1];
    std::ptrdiff_t p = -1, q = -1;
    for (std::ptrdiff_t i = 0; i < n && p < 0; ++i)
      if (points[i].dataSet == S.dataSet && std::fabs(points[i].x - S.end) <= kTiny) p = i;
    for (std::ptrdiff_t i = n - 1; i >= 0 && q < 0; --i)
      if (points[i].dataSet == T.dataSet && std::fabs(points[i].x - T.start) <= kTiny) q = i;
    if (p < 0 || q < 0 || q == n - 1) return;
    for (;;) {
      if (points[q].spacingA > points[p].spacingB) {
        do ++p;
        while (p < n && points[p].dataSet != S.dataSet);
      } else {
        do --q;
        while (q >= 0 && points[q].dataSet != T.dataSet);
      }
      if (p >= n || q < 0) return;
      const double gap = ascending ? points[q].x - points[p].x : points[p].x - points[q].x;
      if (0.75 * std::min(points[p].spacingB, points[q].spacingA) > gap) break;
      S.end = points[p].x;
      T.start = points[q].x;
    }
  }
}

// Pairs of the reference's points in `branch` (optionally only those with x
// strictly inside (lo, hi)) against the fitted data set's points there.
void AddPairs(SPairs& out, uint32_t reference, uint32_t fitted, const PointList& branch, double m, bool ascending,
              double lo, double hi) {
  CQuadraticWindow w;
  size_t cursor = 0;
  for (const auto& r : branch) {
    if (r.dataSet != reference || !(r.x > lo && r.x < hi)) continue;
    w.Put(r.x, r.y);
    if (!w.IsFull()) continue;
    for (; cursor < branch.size() && Before(branch[cursor].x, r.x, ascending); ++cursor) {
      const SPoint& c = branch[cursor];
      if (c.dataSet == fitted && Before(w.Oldest(), c.x, ascending)) {
        out.x.push_back(c.x);
        out.interpolated.push_back(w.Interpolate(c.x));
        out.target.push_back(c.y * m);
      }
    }
  }
}

}  // namespace

void CQuadraticWindow::Put(double x, double y) {
  if (n_ == 3) {
    x_[0] = x_[1];
    y_[0] = y_[1];
    x_[1] = x_[2];
    y_[1] = y_[2];
    n_ = 2;
  }
  x_[n_] = x;
  y_[n_] = y;
  ++n_;
}

double CQuadraticWindow::Interpolate(double x) const {
  const double x0 = x_[0], x1 = x_[1], x2 = x_[2];
  if (x0 == x1 || x0 == x2 || x1 == x2) return y_[0];
  return y_[0] * (x - x1) * (x - x2) / ((x0 - x1) * (x0 - x2)) +
         y_[1] * (x - x0) * (x - x2) / ((x1 - x0) * (x1 - x2)) +
         y_[2] * (x - x0) * (x - x1) / ((x2 - x0) * (x2 - x1));
}

PointList MakePoints(uint32_t dataSet, const std::vector<double>& xs, const std::vector<double>& ys) {
  const size_t n = std::min(xs.size(), ys.size());
  PointList out;
  if (n < 2) return out;
  out.resize(n);
  for (size_t i = 0; i < n; ++i) {
    SPoint& p = out[i];
    p.dataSet = dataSet;
    p.x = xs[i];
    p.y = ys[i];
    if (i == 0) {
      p.spacingA = kMax;
      p.spacingB = std::fabs(xs[1] - xs[0]);
    } else if (i == n - 1) {
      p.spacingA = std::fabs(xs[i] - xs[i - 1]);
      p.spacingB = kMax;
    } else {
      p.spacingA = std::fabs(xs[i + 1] - xs[i]);
      p.spacingB = std::fabs(xs[i] - xs[i - 1]);
    }
  }
  return out;
}

std::vector<SSegment> BuildSegments(const PointList& points, bool ascending) {
  if (points.empty()) return {};
  std::vector<SSegment> raw{{points[0].dataSet, points[0].x, points[0].x, 0}};
  double b = 0.0;
  for (const auto& p : points) {
    SSegment& cur = raw.back();
    const double larger = std::max(p.spacingA, p.spacingB), smaller = std::min(p.spacingA, p.spacingB);
    if (p.dataSet == cur.dataSet) {
      cur.end = p.x;
      ++cur.count;
      b = larger;
    } else if (smaller < 0.5 * b && std::fabs(p.x - cur.end) > 0.75 * smaller) {
      // A denser file takes over once it is clear of the current one.
      raw.push_back({p.dataSet, p.x, p.x, 1});
      b = larger;
    }
  }
  auto segs = MergeSegments(raw, ascending);
  RefineSegmentBounds(points, segs, ascending);
  return segs;
}

bool SolveScaleAndShift(const std::vector<double>& xs, const std::vector<double>& interpolated,
                        const std::vector<double>& targets, SAdjustment& a) {
  const size_t n = std::min({xs.size(), interpolated.size(), targets.size()});
  if (n == 0) return false;
  double c0 = 1.0, c1 = 0.0;
  if (n == 1) {
    c0 = std::fabs(interpolated[0]) <= kTiny ? 1.0 : targets[0] / interpolated[0];
  } else {
    CNumMatrix<double> m(static_cast<uint32_t>(n), 2);
    CNumVector<double> t(static_cast<uint32_t>(n)), c(2);
    for (uint32_t i = 0; i < n; ++i) {
      m(i, 0) = interpolated[i];
      m(i, 1) = xs[i];
      t[i] = targets[i];
    }
    CNumSVD svd(m);
    svd.Run();
    svd.DiscardSmallSingularValues(1e-4);
    svd.Solve(t, c);
    c0 = c[0];
    c1 = c[1];
  }
  // A factor of zero or below is no sample mass.
  if (!(c0 >= kTiny)) c0 = 1.0;
  a.c0 = c0;
  a.c1 = c1;
  return true;
}

SPairs CollectPairs(uint32_t reference, uint32_t fitted, const PointList& list0, const PointList& list1, double m,
                    bool ascending, bool withLowDesorption) {
  SPairs out;
  AddPairs(out, reference, fitted, ascending ? list0 : list1, m, ascending, -kMax, kMax);
  // The low-pressure desorption points pin the fit where the adsorption
  // branches of two files barely overlap.
  if (ascending && withLowDesorption) AddPairs(out, reference, fitted, list1, m, false, 0.1, 0.3);
  return out;
}

namespace {

bool FitToReference(uint32_t reference, uint32_t fitted, PointList& list0, PointList& list1, SAdjustment& a,
                    bool ascending, bool withLowDesorption) {
  const SPairs pairs = CollectPairs(reference, fitted, list0, list1, a.m, ascending, withLowDesorption);
  if (!SolveScaleAndShift(pairs.x, pairs.interpolated, pairs.target, a)) return false;
  Transform(list0, fitted, a);
  Transform(list1, fitted, a);
  return true;
}

}  // namespace

SResult CombineOverlapping(const std::vector<SDataSet>& dataSets, bool relativePressure) {
  SResult r;
  PointList list0, list1;
  for (uint32_t k = 0; k < dataSets.size(); ++k) {
    if (dataSets[k].series.empty()) continue;
    const auto& s = dataSets[k].series[0];
    const auto a = MakePoints(k, s[0].x, s[0].y);
    const auto d = MakePoints(k, s[1].x, s[1].y);
    list0.insert(list0.end(), a.begin(), a.end());
    list1.insert(list1.end(), d.begin(), d.end());
  }
  std::stable_sort(list0.begin(), list0.end(), [](const SPoint& a, const SPoint& b) { return a.x < b.x; });
  std::stable_sort(list1.begin(), list1.end(), [](const SPoint& a, const SPoint& b) { return a.x > b.x; });
  r.adsorptionSegments = BuildSegments(list0, true);
  if (r.adsorptionSegments.empty()) {
    r.error = IDS_NO_DATA;
    return r;
  }
  r.desorptionSegments = BuildSegments(list1, false);
  for (const auto* segs : {&r.adsorptionSegments, &r.desorptionSegments})
    for (const auto& s : *segs) {
      const double mass = dataSets[s.dataSet].mass;
      r.adjustments[s.dataSet] = {mass, mass, 0.0};
    }
  const auto& ads = r.adsorptionSegments;
  for (size_t i = 0; i + 1 < ads.size(); ++i)
    if (!FitToReference(ads[i].dataSet, ads[i + 1].dataSet, list0, list1, r.adjustments[ads[i + 1].dataSet], true,
                        relativePressure)) {
      r.error = IDS_NO_FIT;
      r.errorArgument = IDS_FIT_ADSORPTION;
      return r;
    }
  const auto& des = r.desorptionSegments;
  for (size_t i = 0; i < des.size(); ++i) {
    const bool ownsAdsorption =
        std::any_of(ads.begin(), ads.end(), [&](const SSegment& s) { return s.dataSet == des[i].dataSet; });
    if (ownsAdsorption) continue;
    const uint32_t ref = i == 0 ? ads.back().dataSet : des[i - 1].dataSet;
    if (!FitToReference(ref, des[i].dataSet, list0, list1, r.adjustments[des[i].dataSet], false, false)) {
      r.error = IDS_NO_FIT;
      r.errorArgument = IDS_FIT_DESORPTION;
      return r;
    }
  }
  ComputeMeanAdjustment(r);
  ApplyMeanAdjustment(r, list0);
  if (!des.empty()) ApplyMeanAdjustment(r, list1);

  size_t seg = 0;
  for (const auto& p : list0) {
    if (p.x > ads[seg].end) {
      if (seg + 1 == ads.size()) break;
      ++seg;
    }
    if (p.x >= ads[seg].start && p.dataSet == ads[seg].dataSet) {
      r.adsorption.x.push_back(p.x);
      r.adsorption.y.push_back(p.y);
    }
  }
  seg = 0;
  for (const auto& p : list1) {
    if (des.empty()) break;
    if (p.x < des[seg].end) {
      if (seg + 1 == des.size()) break;
      ++seg;
    }
    if (p.x <= des[seg].start && p.dataSet == des[seg].dataSet) {
      r.desorption.x.push_back(p.x);
      r.desorption.y.push_back(p.y);
    }
  }
  if (!des.empty()) {
    const SDataSet& d = dataSets[des.front().dataSet];
    const auto& s = d.series[0];
    const size_t points = std::min(s[0].x.size(), s[0].y.size()) + std::min(s[1].x.size(), s[1].y.size());
    r.enterPo = points == d.collectedRows;
  }
  return r;
}

bool IsWithinLoop(const std::vector<PointList>& lists, const PointList& reference, bool ascending) {
  CQuadraticWindow w;
  for (const auto& list : lists) {
    size_t cursor = 0;
    for (const auto& r : reference) {
      w.Put(r.x, r.y);
      if (!w.IsFull()) continue;
      for (; cursor < list.size() && Before(list[cursor].x, w.Newest(), ascending); ++cursor) {
        const double h = w.Interpolate(list[cursor].x);
        const double off = ascending ? h - list[cursor].y : list[cursor].y - h;
        if (!(0.05 * h > off)) return false;
      }
    }
  }
  return true;
}

SResult CombineWithReference(const std::vector<SDataSet>& dataSets) {
  SResult r;
  const uint32_t count = static_cast<uint32_t>(dataSets.size());
  // [data set][series][branch]
  std::vector<std::vector<std::array<PointList, 2>>> lists(count);
  for (uint32_t k = 0; k < count; ++k) {
    if (dataSets[k].series.empty()) {
      r.error = IDS_NO_DATA;
      return r;
    }
    for (const auto& s : dataSets[k].series) {
      std::array<PointList, 2> l;
      for (int b = 0; b < 2; ++b)
        for (size_t i = 0; i < std::min(s[b].x.size(), s[b].y.size()); ++i) l[b].push_back({k, s[b].x[i], s[b].y[i], 0, 0});
      lists[k].push_back(std::move(l));
    }
  }
  int bestAds = -1, bestDes = -1;
  double adsSpan = 0.0, desSpan = 0.0;
  for (uint32_t k = 0; k < count; ++k) {
    if (lists[k].size() != 1 || lists[k][0][0].empty() || lists[k][0][1].empty()) continue;
    const auto& a = lists[k][0][0];
    const auto& d = lists[k][0][1];
    if (a.back().x - a.front().x > adsSpan) {
      adsSpan = a.back().x - a.front().x;
      bestAds = static_cast<int>(k);
    }
    if (d.front().x - d.back().x > desSpan) {
      desSpan = d.front().x - d.back().x;
      bestDes = static_cast<int>(k);
    }
  }
  if (bestAds < 0 || bestAds != bestDes) {
    r.error = IDS_NO_REFERENCE;
    return r;
  }
  const uint32_t R = static_cast<uint32_t>(bestAds);
  r.adjustments[R] = {1.0, 1.0, 0.0};
  const PointList& refAds = lists[R][0][0];
  const PointList& refDes = lists[R][0][1];
  for (uint32_t k = 0; k < count; ++k) {
    if (k == R) continue;
    SAdjustment& a = r.adjustments[k];
    SPairs pairs;
    CQuadraticWindow w;  // one window over all the scans of the file
    for (const auto& series : lists[k]) {
      const PointList& L = series[0];
      size_t cursor = 0;
      for (const auto& p : refAds) {
        w.Put(p.x, p.y);
        if (!w.IsFull()) continue;
        for (; cursor < L.size() && L[cursor].x < p.x; ++cursor) {
          pairs.x.push_back(L[cursor].x);
          pairs.interpolated.push_back(w.Interpolate(L[cursor].x));
          pairs.target.push_back(L[cursor].y * a.m);
        }
      }
    }
    if (!SolveScaleAndShift(pairs.x, pairs.interpolated, pairs.target, a)) {
      r.error = IDS_NO_FIT;
      return r;
    }
    std::vector<PointList> adsLists, desLists;
    for (auto& series : lists[k]) {
      for (auto& l : series) Transform(l, k, a);
      adsLists.push_back(series[0]);
      desLists.push_back(series[1]);
    }
    if (!IsWithinLoop(adsLists, refAds, true) || !IsWithinLoop(desLists, refDes, false)) {
      r.error = IDS_OUTSIDE_LOOP;
      return r;
    }
  }
  ComputeMeanAdjustment(r);
  for (auto& ds : lists)
    for (auto& series : ds)
      for (auto& l : series) ApplyMeanAdjustment(r, l);

  double l = kMax;
  if (count > 1) {
    const uint32_t other = R == 0 ? 1 : 0;
    const auto& first = lists[other][0][0];
    if (!first.empty()) l = first.front().x;
  }
  auto add = [&](const SPoint& p) {
    r.adsorption.x.push_back(p.x);
    r.adsorption.y.push_back(p.y);
  };
  const PointList& ra = lists[R][0][0];
  size_t i = 0;
  for (; i < ra.size() && !(ra[i].x > l); ++i) add(ra[i]);
  for (uint32_t k = 0; k < count; ++k) {
    if (k == R) continue;
    for (const auto& series : lists[k])
      for (const auto& b : series)
        for (const auto& p : b) add(p);
  }
  for (; i < ra.size(); ++i) add(ra[i]);
  for (const auto& p : lists[R][0][1]) add(p);
  return r;
}

SResult Combine(const std::vector<SDataSet>& dataSets, uint16_t mode, bool relativePressure) {
  if (dataSets.empty()) {
    SResult r;
    r.error = IDS_NO_DATA;
    return r;
  }
  if (mode == kOverlapping) return CombineOverlapping(dataSets, relativePressure);
  if (mode == kReference) return CombineWithReference(dataSets);
  return SResult();
}

unsigned CheckPressureKinds(const std::vector<bool>& absolutePressure) {
  const bool someAbsolute = std::find(absolutePressure.begin(), absolutePressure.end(), true) != absolutePressure.end();
  const bool someRelative = std::find(absolutePressure.begin(), absolutePressure.end(), false) != absolutePressure.end();
  return someAbsolute && someRelative ? IDS_MIXED_PRESSURES : 0;
}

}  // namespace NCombine
