// The curve of a data set's fit on the graphs of the static-chemisorption
// model reports (Langmuir, Freundlich, Temkin), in stored values that the
// axes show in the user's units. On the isotherm plot (1): the used points
// up to the first falling pressure as shown, with the model beside them as
// a pale twin curve (left out where the model has no value, p <= 0). On the
// model plot (0): the points the report gives, and its fit line where the
// fit has a slope and two transformed points.
#pragma once
#include <cmath>
#include <cstdint>

#include "core/AdsorptionQuantities.h"
#include "core/Str.h"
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
