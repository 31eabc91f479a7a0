#include "gasads/ui/CombineView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/AdsorptionQuantities.h"
#include "core/Log.h"
#include "core/PressureQuantities.h"
#include "core/PressureRange.h"
#include "documents/SampleInformation.h"
#include "documents/SampleMass.h"
#include "forms/ButtonField.h"
#include "forms/EventServer.h"
#include "forms/FieldData.h"
#include "forms/FormatId.h"
#include "forms/RadioField.h"
#include "gasads/GAD.h"
#include "gasads/GasAdsAnalysisCond.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/GasAdsQuantities.h"
#include "gasads/GasAdsSample.h"
#include "gasads/GasAdsSampleSource.h"
#include "gasads/IsothermSet.h"
#include "models/NumSVD.h"
#include "platform/ui/Application.h"
#include "platform/ui/ListControls.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportOptionsBase.h"
#include "reports/framework/ReportTables.h"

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
    svd.ZeroSmallSingularValues(1e-4);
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
  r.reference = R;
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

  // The reference's isotherm first, whole, then each scan up to its turn
  // and back: the combined rows read as the reference's isotherm followed
  // by one series per scan. Scan points slipped in among the reference's
  // adsorption would turn its isotherm at the first scan's top, leaving
  // the rest of it and that scan out of every report.
  // A branch's turning point, which both branches of a file name, is one
  // row.
  auto addSeries = [&](const std::array<PointList, 2>& series) {
    for (const auto& p : series[0]) {
      r.adsorption.x.push_back(p.x);
      r.adsorption.y.push_back(p.y);
    }
    for (size_t i = 0; i < series[1].size(); ++i) {
      const SPoint& p = series[1][i];
      if (i == 0 && !series[0].empty() && p.x == series[0].back().x && p.y == series[0].back().y) continue;
      r.adsorption.x.push_back(p.x);
      r.adsorption.y.push_back(p.y);
    }
  };
  addSeries(lists[R][0]);
  // The scan files by their highest turning pressure, lowest first,
  // whatever the order they were chosen in (each file's own series stay in
  // the order it measured them): each reaches wider pores than the one
  // before, which the differential-hysteresis map reads its series by.
  std::vector<uint32_t> order;
  for (uint32_t k = 0; k < count; ++k)
    if (k != R) order.push_back(k);
  auto top = [&](uint32_t k) {
    double x = -kMax;
    for (const auto& series : lists[k])
      for (const auto& branch : series)
        for (const auto& p : branch) x = std::max(x, p.x);
    return x;
  };
  std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return top(a) < top(b); });
  for (uint32_t k : order)
    for (const auto& series : lists[k]) addSeries(series);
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
  return someAbsolute && someRelative ? static_cast<unsigned>(IDS_MIXED_PRESSURES) : 0u;
}

}  // namespace NCombine

// ---- the view ----

namespace {

constexpr uint16_t kIsothermReportId = 102;
// One atmosphere in the stored pressure unit.
constexpr double kStandardMmHg = 760.0;
constexpr int kRelativeColumn = 1, kAbsoluteColumn = 3;

CCombineView::SampleFactory& Factory() {
  static CCombineView::SampleFactory f;
  return f;
}

CGasAdsCollectedData* CollectedOf(CGasAdsSample* sample) {
  return sample ? dynamic_cast<CGasAdsCollectedData*>(sample->GetCollectedData()) : nullptr;
}

NCombine::SBranch ToBranch(const CQdPointTable& points) {
  NCombine::SBranch b;
  for (const auto& p : points) {
    b.x.push_back(p.x);
    b.y.push_back(p.y);
  }
  return b;
}

}  // namespace

struct CCombineView::SLoaded {
  std::unique_ptr<CCoordSubset> holder;
  CGasAdsSample* sample = nullptr;
  std::unique_ptr<CGasAdsSampleSource> source;
  std::unique_ptr<GAD> data;
  CStr description;
};

void CCombineView::SetSampleFactory(SampleFactory factory) { Factory() = std::move(factory); }

CCombineView::CCombineView(CQdViewFrame* frame, const plat::Rect& rect)
    : CQdFormView(frame, IDD_VIEW, rect), CInteractive(this, GetDialogTemplateExtent(IDD_VIEW)) {
  CreateGraphWin(0, false);
  CreateGraphWin(2, false);
  SetupPage(3, CStr(IDS_PAGE_TITLE), 0.5);
  if (CQdButtonField* b = AddButtonField(IDC_CHOOSE_FILES))
    b->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, &CCombineView::OnChooseFiles);
  auto* axis = static_cast<CQdRadioField*>(AddField(new CQdRadioField(IDC_AXIS_LINEAR, IDC_AXIS_LOG, MakeFieldData(&axis_))));
  modeRadio_ = static_cast<CQdRadioField*>(
      AddField(new CQdRadioField(IDC_MODE_OVERLAPPING, IDC_MODE_REFERENCE, MakeFieldData(&mode_))));
  for (CQdRadioField* r : {axis, modeRadio_})
    if (r) r->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, &CCombineView::OnChoiceClicked);
  files_.SetTitle(CStr(IDS_FILE_LIST_TITLE));
  files_.SetChooserMode(2, 5);
  InitFields();
  Layout();
}

CCombineView::~CCombineView() = default;

void CCombineView::Layout() {
  const plat::Rect r = GetClientRect();
  if (r.Width() > 0 && r.Height() > 0) LayoutWindows(r.Width(), r.Height());
}

int CCombineView::OnChooseFiles(zEvent*) {
  LoadFiles();
  return 1;
}

int CCombineView::OnChoiceClicked(zEvent*) {
  // The radio groups store on the click; the views follow at once.
  UpdateViews();
  return 0;
}

bool CCombineView::LoadFiles() {
  if (!files_.ChooseFiles()) return false;
  std::vector<CStr> chosen;
  for (int i = 0; i < files_.GetCount(); ++i) chosen.push_back(files_.GetFile(i));
  const CStr problems = LoadFileList(chosen);
  if (!problems.IsEmpty()) LogMessageBox(problems, plat::GetMainWindow(), 2);
  return true;
}

CStr CCombineView::LoadFileList(const std::vector<CStr>& chosen) {
  if (chosen.empty()) {
    acceptable_ = false;
    if (acceptListener_) acceptListener_(false);
    return CStr();
  }
  CStr problems;
  relative_ = false;
  bool absoluteSeen = false;
  samples_.clear();
  for (size_t i = 0; i < chosen.size() && i < static_cast<size_t>(kMaxFiles); ++i) {
    const CFileSpec file(chosen[i]);
    auto loaded = std::make_unique<SLoaded>();
    loaded->holder.reset(CreateGasAdsSample(file, HRX_READER));
    loaded->sample = dynamic_cast<CGasAdsSample*>(loaded->holder.get());
    CGasAdsCollectedData* data = CollectedOf(loaded->sample);
    if (!loaded->sample || !loaded->sample->IsValid() || !data) {
      problems += FormatStringId(NCombine::IDS_CANNOT_OPEN, {file.GetDisplayPath()});
    } else if (data->GetRowCount() > 0 && data->GetAdsorptionPointCount() > 0) {
      auto* cond = dynamic_cast<CGasAdsAnalysisCond*>(loaded->sample->GetAnalysisConditions());
      if (cond && cond->IsAbsoluteMode()) absoluteSeen = true;
      else relative_ = true;
    } else {
      problems += FormatStringId(NCombine::IDS_NO_DATA, {file.GetDisplayPath()});
    }
    samples_.push_back(std::move(loaded));
  }
  if (absoluteSeen && relative_) problems += CStr(NCombine::IDS_MIXED_PRESSURES);

  // The combined sample: a new untitled one with the first file's methods.
  combined_ = Factory() ? Factory()() : nullptr;
  if (auto* sample = GetCombinedSample(); sample && sample->IsValid()) {
    sample->SetStatus(8);
    sample->LoadDefinitionFrom(CFileSpec(chosen.front()), false);
    // Its points are entered, not measured by an analysis of its own.
    if (CSampleInformationBase* info = sample->GetSampleInfo()) info->SetDataKind(1);
    sample->SetStatus(4);
    if (CSampleInformationBase* info = sample->GetSampleInfo()) info->GetMass().SetSampleMass(1.0);
  } else {
    combined_.reset();
  }

  CStr referenceText;
  bool scansFound = false;
  if (problems.IsEmpty()) {
    mode_ = kOverlapping;
    for (auto& l : samples_) {
      l->source = std::make_unique<CGasAdsSampleSource>(*l->sample);
      l->data = std::make_unique<GAD>(*l->source);
      CollectedOf(l->sample)->FillGAD(*l->data);
      l->description = l->data->GetDescription();
      if (l->data->IsMultiSeries()) mode_ = kReference;
    }
    // Files that each hold both branches are an isotherm and its scans when
    // one of them encloses the others: joined by density they would lose
    // every scan but the densest stretch, so the reference road is taken.
    if (mode_ == kOverlapping && samples_.size() > 1 && Combine(kReference).IsEmpty()) {
      bool allTurn = true;
      for (const auto& d : MakeDataSets(kReference))
        allTurn = allTurn && !d.series.empty() && d.series[0][0].x.size() > 1 && d.series[0][1].x.size() > 1;
      if (allTurn) mode_ = kReference;
      scansFound = allTurn;
    }
    if (mode_ == kOverlapping) problems += Combine(kOverlapping);
    referenceText = Combine(kReference);
    if (mode_ == kReference) problems += referenceText;
    // The overlapping combination is the one shown.
    else Combine(kOverlapping);
  }
  acceptable_ = problems.IsEmpty() && combined_ != nullptr;
  if (acceptListener_) acceptListener_(acceptable_);
  if (problems.IsEmpty()) {
    if (auto* list = dynamic_cast<plat::ListBox*>(GetDlgItem(IDC_FILE_LIST))) {
      list->ResetContent();
      for (const auto& l : samples_) list->AddString(l->description.View());
    }
    // The choice of the method only where both apply.
    // (Scans found among single runs can still be joined by density.)
    ShowModeChoice(referenceText.IsEmpty() && (mode_ != kReference || scansFound));
    UpdateFields();
    UpdateViews();
  }
  return problems;
}

void CCombineView::ShowModeChoice(bool show) {
  modeShown_ = show;
  if (modeRadio_) modeRadio_->Show(show);
}

std::vector<NCombine::SDataSet> CCombineView::MakeDataSets(uint16_t mode) const {
  std::vector<NCombine::SDataSet> sets;
  const int column = relative_ ? kRelativeColumn : kAbsoluteColumn;
  const CPressureRange range(0, std::numeric_limits<double>::max(), 1);
  for (const auto& l : samples_) {
    NCombine::SDataSet d;
    CGasAdsCollectedData* data = CollectedOf(l->sample);
    if (!l->data || !data) {
      sets.push_back(std::move(d));
      continue;
    }
    d.mass = mode == kOverlapping ? data->GetSampleMass() : 1.0;
    d.collectedRows = data->GetRowCount();
    std::array<NCombine::SBranch, 2> main;
    for (int b = 0; b < 2; ++b) {
      if (mode == kOverlapping) {
        l->data->GetPointVectors(main[b].x, main[b].y, column, kIsothermReportId, range, b);
      } else {
        CQdPointTable points;
        l->data->GetPoints(points, column, kIsothermReportId, range, b, true);
        main[b] = ToBranch(points);
      }
    }
    d.series.push_back(std::move(main));
    if (mode == kReference)
      for (unsigned i = 1; i < l->data->SeriesCount(); ++i) {
        std::array<NCombine::SBranch, 2> scan;
        for (int b = 0; b < 2; ++b) {
          CQdPointTable rel, abs;
          l->data->GetSeriesPoints(rel, abs, i, b);
          scan[b] = ToBranch(relative_ ? rel : abs);
        }
        d.series.push_back(std::move(scan));
      }
    sets.push_back(std::move(d));
  }
  return sets;
}

CStr CCombineView::Combine(uint16_t mode) {
  if (mode != kOverlapping && mode != kReference) return CStr();
  if (samples_.empty()) return FormatStringId(NCombine::IDS_NO_DATA, {CStr()});
  NCombine::SResult r = NCombine::Combine(MakeDataSets(mode), mode, relative_);
  if (r.error != 0) {
    if (r.error == NCombine::IDS_NO_FIT)
      return FormatStringId(r.error, {r.errorArgument ? CStr(r.errorArgument) : CStr()});
    if (r.error == NCombine::IDS_NO_DATA) return FormatStringId(r.error, {CStr()});
    return CStr(r.error);
  }
  result_ = std::move(r);
  if (CGasAdsCollectedData* data = CollectedOf(GetCombinedSample())) {
    // Po first: the relative pressures are turned into pressures with it.
    if (result_.enterPo) {
      // No saturation-pressure readings among the rows: Po is the entered
      // 760 and the bath temperature follows from it.
      CGasCollPoAndT& po = data->GetPoAndT();
      po.PoOption = kPoEntered;
      po.TempOption = kTempFromPo;
      po.SetEnteredPo(PressureAbsFullFmt(), 760.0);
    }
    std::vector<double> x = result_.adsorption.x, y = result_.adsorption.y;
    x.insert(x.end(), result_.desorption.x.begin(), result_.desorption.x.end());
    y.insert(y.end(), result_.desorption.y.begin(), result_.desorption.y.end());
    data->SetIsothermPoints(relative_, x, y);
    // Entered per gram, the points leave the gas to the user, as in the
    // file saved from them.
    GetCombinedSample()->NoteWhetherDataStateTheGas();
  }
  return CStr();
}

void CCombineView::UpdateViews() {
  Combine(GetMode());
  CInteractive::UpdateViews();
}

std::unique_ptr<CCoordSubset> CCombineView::TakeCombinedSample() {
  acceptable_ = false;
  return std::move(combined_);
}

CGasAdsSample* CCombineView::GetCombinedSample() const { return dynamic_cast<CGasAdsSample*>(combined_.get()); }

void CCombineView::SetUpAxes(CReportGraphData& graph, unsigned title) const {
  graph.SetTitle(CFormattedText(CStr(title)));
  graph.SetUnitsContext(GetGasLibUnitsContext());
  CReportGraphAxis* x = graph.GetAxis(1);
  if (!x) x = graph.AddAxis(0, 1, CStr());
  const unsigned xTitle = relative_ ? static_cast<unsigned>(IDS_RELATIVE_PRESSURE)
                                    : static_cast<unsigned>(NGasNotebook::IDS_ISO_AXIS_PRESSURE);
  x->SetTitle(CFormattedText(CStr(xTitle)));
  x->SetUnits(relative_ ? CUnits() : PressureAbsFullFmt().units);
  if (axis_ != 0) x->SetScale(false, true, true, 0, 0);
  else x->SetScale(true, false, true, 0, 0);
  CReportGraphAxis* y = graph.GetAxis(2);
  if (!y) {
    y = graph.AddAxis(2, 2, CStr(NGasNotebook::IDS_ISO_AXIS_QUANTITY));
    y->SetUnits(VolumeAdsFmt().units);
  }
  y->SetScale(true, false, true, 0, 0);
}

void CCombineView::BuildGraph(int pane, CReportGraphData& graph) {
  if (pane == 0 || pane == 2) SetUpAxes(graph, pane == 0 ? IDS_COMBINED_TITLE : IDS_SOURCES_TITLE);
}

void CCombineView::UpdateGraph(int pane, CReportGraphData& graph) {
  if (pane != 0 && pane != 2) return;
  SetUpAxes(graph, pane == 0 ? IDS_COMBINED_TITLE : IDS_SOURCES_TITLE);
  graph.ClearCurves();
  auto addCurve = [&](const CStr& description, const NCombine::SBranch& b, bool adsorption, uint16_t series,
                      int drawMode) {
    // A desorption branch of one point is no curve.
    if (!adsorption && b.x.size() < 2) return;
    const CStr label = description + u" : " + CStr(adsorption ? IDS_ADSORPTION : IDS_DESORPTION);
    CReportGraphCurve* curve = graph.AddCurve(label, 1, 2, 0);
    if (!curve) return;
    curve->ApplySeriesStyle(drawMode, series, adsorption ? 0 : 1);
    for (size_t i = 0; i < b.x.size() && i < b.y.size(); ++i) curve->AddPoint(b.x[i], b.y[i]);
  };
  if (pane == 0) {
    if (samples_.empty()) return;
    const CStr name = combined_ ? combined_->GetFileSpec().GetStem() : CStr();
    addCurve(name, result_.adsorption, true, 0, 3);
    addCurve(name, result_.desorption, false, 0, 3);
    return;
  }
  const std::vector<NCombine::SDataSet> sets = MakeDataSets(GetMode());
  for (size_t k = 0; k < sets.size() && k < samples_.size(); ++k)
    for (int b = 0; b < 2; ++b)
      for (const auto& series : sets[k].series)
        addCurve(samples_[k]->description, series[static_cast<size_t>(b)], b == 0, static_cast<uint16_t>(k), 2);
}

void CCombineView::FillPageTable(CReportOptionsTable& table) {
  const double meanScale = result_.meanScale, meanShift = result_.meanShift;
  // Every chosen file heads its rows, in the order of the list; one that no
  // stretch of the combination came from says so rather than vanish.
  for (uint32_t k = 0; k < samples_.size(); ++k) {
    CGasAdsCollectedData* data = CollectedOf(samples_[k]->sample);
    // The file heads its rows; no row is left blank (the page ends a table
    // at its first empty row).
    table.AddTextRow(samples_[k]->description, samples_[k]->holder->GetFileSpec().GetFileName());
    // Each value with the unit it is shown in, the user's.
    const double mass = data ? data->GetSampleMass() : 1.0;
    table.AddTextRow(CStr(IDS_SAMPLE_MASS), DSampleMass(mass).FormatWithUnit());
    double warm = 0, cold = 0;
    if (data) data->GetFreeSpaceVolumes(warm, cold, true);
    const auto it = result_.adjustments.find(k);
    if (it == result_.adjustments.end()) {
      table.AddTextRow(CStr(IDS_FREE_SPACE), DFreespaceVolume(cold).FormatWithUnit());
      table.AddTextRow(CStr(IDS_NOT_USED), CStr(IDS_NOT_USED_WHY));
      continue;
    }
    const NCombine::SAdjustment& a = it->second;
    // With a reference the fit's factor is relative (the reference's 1):
    // the file's own mass carries it.
    const double factor = std::fabs(meanScale) <= NCombine::kTiny ? 1.0 : a.c0 / meanScale;
    const double adjusted = GetMode() == kReference ? mass * factor : factor;
    table.AddTextRow(CStr(IDS_ADJUSTED_MASS), DSampleMass(adjusted).FormatWithUnit());
    table.AddTextRow(CStr(IDS_FREE_SPACE), DFreespaceVolume(cold).FormatWithUnit());
    // The shift is gas counted as adsorbed per unit of the x axis (the
    // file's whole amount on the overlapping road, per gram against a
    // reference); the free space holds V x P / 760 mmHg of it: the volume
    // that counts c1 x x is c1 x 760 / Po on a relative axis, c1 x 760 on
    // an absolute one.
    const double po = data ? data->GetSaturationPressure() : 0.0;
    const double perX = relative_ ? (po > 0 ? kStandardMmHg / po : 0.0) : kStandardMmHg;
    const double amount = (a.c1 - meanShift) * (GetMode() == kReference ? mass : 1.0);
    table.AddTextRow(CStr(IDS_ADJUSTED_FREE_SPACE), DFreespaceVolume(cold + amount * perX).FormatWithUnit());
  }
}
