#include "gasads/ui/IsothermEditorGraphs.h"

#include <vector>

#include "core/AdsorptionQuantities.h"
#include "core/UnitTypes.h"
#include "gasads/GAD.h"
#include "gasads/reports/IsothermReport.h"
#include "reports/framework/FormattedText.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"

namespace NIsothermEditorGraphs {

namespace {

constexpr int kXAxis = 1, kYAxis = 2;
constexpr uint16_t kIsothermId = 102;

const GAD* At(const GADList& data, size_t i) {
  return i < data.size() ? dynamic_cast<const GAD*>(data[i].get()) : nullptr;
}

CStr BranchTitle(const GAD& d, bool adsorption) {
  return d.GetDescription() + CStr(u" : ") + CStr(adsorption ? IDS_ADSORPTION : IDS_DESORPTION);
}

// The x title of a kind with its units, as an axis renders it.
CStr RenderedTitle(int xKind) {
  CReportGraphAxis probe(0, kXAxis);
  if (xKind == kRelative) {
    probe.SetTitle(CFormattedText(CStr(IDS_AXIS_RELATIVE)));
    probe.SetUnits(UT_RelativePressure());
  } else if (xKind == kAbsolute) {
    probe.SetTitle(CFormattedText(CStr(IDS_AXIS_ABSOLUTE)));
    probe.SetUnits(UT_GasPressure());
  } else {
    return CStr();
  }
  return probe.FormatTitle(true);
}

}  // namespace

void FillEditorCurve(CReportGraphCurve& curve, const GAD& d, int xKind, unsigned series, bool adsorption) {
  curve.ClearPoints();
  const int branch = adsorption ? GAD::kAdsorption : GAD::kDesorption;
  CQdPointTable relative, absolute;
  if (series != 0) {
    d.GetSeriesPoints(relative, absolute, series, branch);
  } else {
    d.GetPoints(relative, 1, kIsothermId, d.fullRange, branch, false);
    d.GetPoints(absolute, 3, kIsothermId, d.fullRange, branch, false);
  }
  const size_t n = xKind == kAbsolute ? absolute.size() : relative.size();
  // A desorption branch of one point is only the turning point.
  if (n == 0 || (n == 1 && !adsorption)) return;
  const CQdPointTable& points = xKind == kAbsolute ? absolute : relative;
  std::vector<double> xs, ys;
  xs.reserve(n);
  ys.reserve(n);
  for (const CQdPoint& p : points) {
    xs.push_back(p.x);
    ys.push_back(p.y);
  }
  curve.SetXYValues(xs.data(), ys.data(), n);
}

void SetEditorAxisTitles(CReportGraphAxis* x, CReportGraphAxis* y, bool absolute) {
  if (!x || !y) return;
  x->SetTitle(CFormattedText(CStr(absolute ? IDS_AXIS_ABSOLUTE : IDS_AXIS_RELATIVE)));
  x->SetUnits(absolute ? UT_GasPressure() : UT_RelativePressure());
  y->SetTitle(CFormattedText(CStr(IDS_AXIS_QUANTITY)));
  y->SetUnits(UT_GasAmountAdsorbed());
}

void BuildEditorGraph(CIsothermReportType& report, CReportGraphData& graph, const GADList& data,
                      bool firstIsAdsorption, bool relative, bool allDataSets) {
  graph.SetTitle(CFormattedText(CStr(IDS_GRAPH_TITLE)));
  CReportGraphAxis* x = graph.HasAxis(kXAxis) ? graph.GetAxis(kXAxis) : graph.AddAxis(0, kXAxis, CStr(u"X-Axis"));
  CReportGraphAxis* y = graph.HasAxis(kYAxis) ? graph.GetAxis(kYAxis) : graph.AddAxis(2, kYAxis, CStr(u"Y-Axis"));
  if (relative)
    x->SetScale(true, x->IsAutoMin(), x->IsAutoMax(), 0, 1.0);
  else
    x->SetScale(true, false, true, 0, x->GetFixedMax());
  y->SetScale(true, false, true, 0, y->GetFixedMax());
  SetEditorAxisTitles(x, y, !relative);
  const size_t n = allDataSets ? data.size() : std::min<size_t>(1, data.size());
  for (size_t i = 0; i < n; ++i) {
    const GAD* d = At(data, i);
    if (!d) continue;
    for (int part = 0; part < 2; ++part) {
      const bool adsorption = part == 0 ? firstIsAdsorption : !firstIsAdsorption;
      CReportGraphCurve* c = report.AddSampleCurve(graph, BranchTitle(*d, adsorption), kXAxis, kYAxis,
                                                   static_cast<uint16_t>(i), 0, false, part == 1 ? 1 : 0);
      c->SetDrawMode(1);
      if (i == 0 && part == 0) {
        c->SetSymbol(4, false);
        c->SetDrawMode(3);
      }
      if (i == 0 && part == 1 && n > 1) c->SetLineColor(PaleColor(GetSeriesColor(0), 0.4f));
      FillEditorCurve(*c, *d, relative ? kRelative : kAbsolute, 0, adsorption);
    }
  }
}

void FillEditorGraph(CReportGraphData& graph, const GADList& data, int xKind, uint16_t count, bool firstIsAdsorption) {
  SetEditorAxisTitles(graph.GetAxis(kXAxis), graph.GetAxis(kYAxis), xKind != kRelative);
  const size_t curves = graph.GetCurves().size();
  for (size_t i = 0; i < count; ++i) {
    const GAD* d = At(data, i);
    if (!d) continue;
    if (2 * i < curves) FillEditorCurve(*graph.GetCurve(2 * i), *d, xKind, 0, firstIsAdsorption);
    if (2 * i + 1 < curves) FillEditorCurve(*graph.GetCurve(2 * i + 1), *d, xKind, 0, !firstIsAdsorption);
  }
}

void SetSeriesEditorAxes(CReportGraphAxis* x, CReportGraphAxis* y, int xKind, bool linear) {
  if (!x || !y) return;
  const CStr wanted = RenderedTitle(xKind);
  if (x->FormatTitle(true) != wanted) {
    if (xKind == kRelative) {
      x->SetTitle(CFormattedText(CStr(IDS_AXIS_RELATIVE)));
      x->SetUnits(UT_RelativePressure());
    } else if (xKind == kAbsolute) {
      x->SetTitle(CFormattedText(CStr(IDS_AXIS_ABSOLUTE)));
      x->SetUnits(UT_GasPressure());
    } else {
      x->SetTitle(CFormattedText(CStr()));
      x->SetUnits(NoUnits());
    }
    if (!linear)
      x->SetScale(false, true, true, x->GetFixedMin(), x->GetFixedMax());
    else if (xKind != kRelative)
      x->SetScale(true, false, true, 0, x->GetFixedMax());
    else
      x->SetScale(true, false, false, 0, 1.0);
  }
  CReportGraphAxis probe(2, kYAxis);
  probe.SetTitle(CFormattedText(CStr(IDS_AXIS_QUANTITY)));
  probe.SetUnits(UT_GasAmountAdsorbed());
  if (y->FormatTitle(true) != probe.FormatTitle(true)) {
    y->SetTitle(CFormattedText(CStr(IDS_AXIS_QUANTITY)));
    y->SetUnits(UT_GasAmountAdsorbed());
    y->SetScale(true, false, true, 0, y->GetFixedMax());
  }
}

void BuildSeriesEditorGraph(CIsothermReportType& report, CReportGraphData& graph, const GADList& data, int xKind,
                            bool linear) {
  graph.SetTitle(CFormattedText(CStr(IDS_GRAPH_TITLE)));
  CReportGraphAxis* x = graph.HasAxis(kXAxis) ? graph.GetAxis(kXAxis) : graph.AddAxis(0, kXAxis, CStr(u"X-Axis"));
  CReportGraphAxis* y = graph.HasAxis(kYAxis) ? graph.GetAxis(kYAxis) : graph.AddAxis(2, kYAxis, CStr(u"Y-Axis"));
  SetSeriesEditorAxes(x, y, xKind, linear);
  y->SetScale(true, false, true, 0, y->GetFixedMax());
  const uint16_t m = report.GetDataSetCount(data);
  for (uint16_t j = 0; j < m; ++j) {
    const GAD* d = At(data, j);
    if (!d) continue;
    const uint32_t s = d->SeriesCount();
    for (uint32_t k = 0; k < s; ++k) {
      CStr a = BranchTitle(*d, true), b = BranchTitle(*d, false);
      if (s > 1) {
        const CStr suffix = CStr::FromUtf8(" - " + std::to_string(k + 1));
        a += suffix;
        b += suffix;
      }
      CReportGraphCurve* ads = report.AddSampleCurve(graph, a, kXAxis, kYAxis, j, 0, false, 0);
      CReportGraphCurve* des = report.AddSampleCurve(graph, b, kXAxis, kYAxis, j, 0, false, 1);
      if (j == 0) {
        ads->SetSymbol(2, false);
        des->SetSymbol(3, false);
        if (m > 1) des->SetLineColor(PaleColor(GetSeriesColor(0), 0.4f));
      }
    }
  }
  FillSeriesEditorGraph(report, graph, data, xKind, linear);
}

void FillSeriesEditorGraph(CIsothermReportType& report, CReportGraphData& graph, const GADList& data, int xKind,
                           bool linear) {
  const uint16_t m = report.GetDataSetCount(data);
  // Overlays shown or hidden since the curves were made: two curves per
  // series of each data set shown, made again.
  size_t wanted = 0;
  for (uint16_t j = 0; j < m; ++j)
    if (const GAD* d = At(data, j)) wanted += 2 * size_t{d->SeriesCount()};
  if (wanted != graph.GetCurves().size()) {
    graph.ClearCurves();
    BuildSeriesEditorGraph(report, graph, data, xKind, linear);
    return;
  }
  SetSeriesEditorAxes(graph.GetAxis(kXAxis), graph.GetAxis(kYAxis), xKind, linear);
  const size_t curves = graph.GetCurves().size();
  size_t c = 0;
  for (uint16_t j = 0; j < m; ++j) {
    const GAD* d = At(data, j);
    if (!d) continue;
    for (uint32_t k = 0; k < d->SeriesCount(); ++k, c += 2) {
      if (c < curves) FillEditorCurve(*graph.GetCurve(c), *d, xKind, k, true);
      if (c + 1 < curves) FillEditorCurve(*graph.GetCurve(c + 1), *d, xKind, k, false);
    }
  }
}

}  // namespace NIsothermEditorGraphs
