// The curve of a data set's fit on the graphs of the static-chemisorption
// model reports (Langmuir, Freundlich, Temkin), in stored values that the
// axes show in the user's units. On the isotherm plot (1): the used points
// up to the first falling pressure as shown, with the model beside them as
// a pale twin curve (left out where the model has no value, p <= 0). On the
// model plot (0): the points the report gives, and its fit line where the
// fit has a slope and two transformed points. The graph's curves of the
// data sets in the order every model report draws them, and the
// interactive editor's curve of a data set's fit.
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/AdsorptionQuantities.h"
#include "core/Str.h"
#include "models/ReportGraphLine.h"
#include "reports/framework/DataSetColumn.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"

// modelPoints(xs, ys) adds the model plot's points; fitLine(curve, pale)
// draws the model plot's line.
template <class Calc, class ModelPoints, class FitLine>
CReportGraphCurve* AddChemiFitCurve(CReportGraphData& graph, const Calc& c, uint16_t series, const CStr& title,
                                    int plot, unsigned modelCurveId, ModelPoints modelPoints, FitLine fitLine) {
  auto xs = CDataSetColumn::Create();
  auto ys = CDataSetColumn::Create();
  size_t rising = 0;
  if (plot == 1 && c.IsUsable()) {
    const CUnits& pu = DPressureAbs().GetUnits();
    const auto& all = c.GetAllPoints();
    for (; rising < all.size(); ++rising) {
      if (rising > 0 && pu.ToDisplay(all[rising].x) < pu.ToDisplay(all[rising - 1].x)) break;
      xs->AddNumber(all[rising].x);
      ys->AddNumber(all[rising].y);
    }
  } else if (plot == 0) {
    modelPoints(*xs, *ys);
  }
  const COLORREF_t colour = GetSeriesColor(series);
  const COLORREF_t pale = PaleColor(colour, 0.5f);
  CReportGraphCurve* curve = graph.AddCurveWithData(title, xs, 1, ys, 2, nullptr, 0, {});
  curve->SetDrawMode(2);
  curve->SetLineColor(colour);
  curve->SetPenStyle(0);
  curve->SetVisible(true);
  if (plot == 1 && rising > 0) {
    auto mx = CDataSetColumn::Create();
    auto my = CDataSetColumn::Create();
    const auto& all = c.GetAllPoints();
    const auto& model = c.GetModel();
    for (size_t i = 0; i < rising && i < model.size(); ++i) {
      if (!std::isfinite(model[i])) continue;
      mx->AddNumber(all[i].x);
      my->AddNumber(model[i]);
    }
    graph.SetViewFlag(1);
    CReportGraphCurve* line = curve->AddTwin(CFormattedText(CStr(modelCurveId)));
    line->SetXData(mx, 1);
    line->SetYData(my, 2);
    line->SetDrawMode(1);
    line->SetSmooth(1);
    line->SetLineColor(pale);
    line->SetPenStyle(0);
    line->SetVisible(true);
  }
  if (plot == 0 && std::isfinite(c.GetFit().GetSlope()) && c.GetTransformedFit().size() >= 2) fitLine(*curve, pale);
  return curve;
}

// The data sets' curves on a model report's graph: the sample's selected
// kinds (first, repeat, difference) with a usable fit, each its series;
// then, with overlays, each overlay's under its title (marked failed where
// the run warned of it), a series per overlay with its symbol. usable(k,
// i) says whether kind k of data set i has a usable fit; warned(i) whether
// the run warned of data set i; add(k, series, i, title) adds the curve
// (null when it has none).
template <class Gen, class Usable, class Warned, class Add>
void AddChemiFitCurves(const Gen& gen, const uint16_t (&selected)[3], bool overlays, size_t maxDataSets,
                       unsigned failedPrefixId, unsigned curveFirstId, Usable usable, Warned warned, Add add) {
  const size_t n = gen.GetCount();
  uint16_t s = 0;
  const CStr base = gen.GetAt(0)->GetTitle();
  for (int k : {0, 1, 2}) {
    if (!selected[k] || !usable(k, 0)) continue;
    add(k, s, 0, base + CStr(static_cast<unsigned>(curveFirstId + k)));
    ++s;
  }
  if (!overlays) return;
  for (size_t i = 1; i < n; ++i) {
    CStr t = gen.GetAt(i)->GetTitle();
    if (warned(i)) t = CStr(failedPrefixId) + t;
    ++s;
    if (i >= maxDataSets) continue;
    for (int k : {0, 1, 2}) {
      if (!selected[k] || !usable(k, i)) continue;
      if (CReportGraphCurve* curve = add(k, s, i, t + CStr(static_cast<unsigned>(curveFirstId + k))))
        curve->SetSymbol(s, false);
    }
  }
}

// The interactive editor's curve of a data set's fit: its points and its
// twin's cleared and its fit line hidden; with a calculation, fill(into,
// excluded) puts the fit points (excluded false) on the curve and the
// points outside the fit range (true) on the twin, and with withLine the
// fit line shows where the fit has a slope and two transformed points.
template <class Calc, class Fill>
void FillChemiInteractiveCurves(CReportGraphCurve& curve, const Calc* calc, bool withLine, Fill fill) {
  CReportGraphLine* line = curve.GetFitLine();
  if (line) {
    line->SetPolynomial(CNumFitState(CNumFitParams(0.0, 0.0)));
    line->visible = 0;
  }
  CReportGraphCurve* outside = curve.GetTwin();
  curve.ClearPoints();
  if (outside) outside->ClearPoints();
  if (!calc) return;
  fill(curve, false);
  if (outside) fill(*outside, true);
  const double slope = calc->GetFit().GetSlope();
  if (withLine && line && std::isfinite(slope) && std::fabs(slope) != std::numeric_limits<double>::max() &&
      calc->GetTransformedFit().size() >= 2) {
    line->SetPolynomial(CNumFitState(CNumFitParams(calc->GetFit().GetIntercept(), slope)));
    line->visible = 1;
  }
}
