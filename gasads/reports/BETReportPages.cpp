// The pages and graphs of the BET report: the results page (results table
// and the fitted points), the transform plot with the BET line, the isotherm
// with the BET model curve, and the graphs of the interactive editor.
// Curve data are kept in base units; the axes carry the units.
#include <algorithm>
#include <cmath>

#include "core/AdsorptionQuantities.h"
#include "core/FormatText.h"
#include "core/PressureQuantities.h"
#include "core/UnitTypes.h"
#include "gasads/reports/BETReportType.h"
#include "gasads/GAD.h"
#include "gasads/reports/ReportPageLine.h"
#include "reports/framework/DataSetColumn.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

namespace {

CStr Description(const GADList& data, size_t i) {
  GAD* gad = DataSetAt(data, i);
  return gad ? gad->GetDescription() : CStr();
}

CStr WithUnitLabel(unsigned id, const CUnits& units) {
  return FormatTextWith(CStr(id), units.GetLabel().ToWide());
}

CReportTextData* AddLine(CReportPageData& page, const CStr& text, CReportDataItemBase* last) {
  return AddPageLine(page, text, last, CRect4{75, 0, 775, 25}, true);
}

void NewColumns(CReportGraphCurve& curve, int xAxis, int yAxis) {
  curve.SetXData(CDataSetColumn::Create(), xAxis);
  curve.SetYData(CDataSetColumn::Create(), yAxis);
}

// Isotherm points from the first on while the relative pressure rises (or
// stays) and stays below 1.
uint32_t RisingCount(const CNumVector<double>& x, uint32_t n) {
  uint32_t k = 0;
  for (; k < n; ++k) {
    if (!(x[k] < 1)) break;
    if (k > 0 && x[k] < x[k - 1]) break;
  }
  return k;
}

}  // namespace

CReportDataItemBase* CBETReportType::BuildPage(uint16_t p, CReportPageData& page, const GADList& data,
                                               CReportDataItemBase* last) {
  if (data.empty()) {
    AddNoDataError();
    return AddLine(page, FormatTextWith(CStr(u"%s not generated."), GetDisplayName().ToWide()), last);
  }
  CReportDataItemBase* after = AddValidationWarning(data, page, last);
  if (p == 0 && failedAny_) return AddMessagesTable(page, after);
  if (!IsComputed() && !failedAny_) {
    // The calculation did not run (no data set): nothing to show.
    return AddLine(page, FormatTextWith(CStr(u"%s not generated."), GetDisplayName().ToWide()), after);
  }
  // Without a line there is nothing to show on a results or plot page: the
  // page says so and stays otherwise empty.
  if (GetCalculation(0).GetFitPressures().GetCount() <= 1) {
    AddPageLine(page, CStr(static_cast<unsigned>(IDS_NO_POINTS)), after, CRect4{30, 0, 775, 25}, true);
    return after;
  }
  const uint16_t own = static_cast<uint16_t>(failedAny_ ? p - 1 : p);
  int k = 0;
  for (int which = kResultsPage; which <= kIsothermPage; ++which) {
    if (!outputs[static_cast<size_t>(which)]) continue;
    if (k++ != own) continue;
    pending_[static_cast<size_t>(which)] = 0;
    if (which == kResultsPage) {
      GAD* gad = DataSetAt(data, 0);
      CReportOptionsTable table(&page, CFormattedText(CStr(static_cast<unsigned>(IDS_RESULTS_TABLE))), 75, 775);
      AddResultsTable(table, gad ? gad->crossSectionalArea : 0);
      CReportDataItemBase* item = table.GetItem(nullptr);
      // Below the validation warning when there is one: a free table would
      // sit at the top of the page, over the warning.
      if (after) item->PlaceAfter(after, 6);
      return AddTransformTable(page, item);
    }
    if (which == kTransformPage) return BuildTransformPlotPage(page, data, after);
    return BuildIsothermPlotPage(page, data, after);
  }
  return after;
}

bool CBETReportType::GetRangeNote(CFormattedText& note, CStr* plain) const {
  const CPressureRange& range = const_cast<CBETReportType*>(this)->GetPressureRange();
  if (!range.IsRelative() || pressureTableMode) return false;
  const double lo = std::min(range.GetLower(), range.GetUpper()), hi = std::max(range.GetLower(), range.GetUpper());
  const double from = std::min(betFrom, betTo), to = std::max(betFrom, betTo);
  constexpr double kSlack = 1e-12;
  if (from >= lo - kSlack && to <= hi + kSlack) return false;
  const CStr base(static_cast<unsigned>(IDS_RANGE_NOTE));
  CStr text = base;
  const double values[] = {from, to, lo, hi};
  for (int i = 0; i < 4; ++i) {
    const CStr marker = CStr(u"%") + CStr::FromUtf8(std::to_string(i + 1)) + CStr(u"%");
    text.ReplaceAll(marker, CStr(u"{%") + CStr::FromUtf8(std::to_string(i)) + CStr(u"-v%}"));
    if (plain) {
      if (i == 0) *plain = base;
      CStr number = DPressureRel().GetFmt().Format(values[i]);
      plain->ReplaceAll(marker, number.Trim());
    }
  }
  note = CFormattedText(text);
  for (double v : values) note.AddValue(&DPressureRel().GetFmt(), v);
  return true;
}

void CBETReportType::AddResultsTable(CReportOptionsTable& table, double crossSection) const {
  const CNumBETCalculation& c = GetCalculation(0);
  // Which range holds which points: the report pressure range the usable
  // ones, the BET range the fitted ones among them.
  CFormattedText note;
  const bool outside = GetRangeNote(note);
  if (c.GetSlope() == 0 && c.GetSlopeError() == 0 && c.GetIntercept() == 0 && c.GetInterceptError() == 0 &&
      c.GetCorrelationCoefficient() == 0) {
    table.AddIdIdRow(IDS_NO_RESULTS, IDS_NO_RESULTS_VALUE);
    if (outside) table.AddRow(CFormattedText(CStr(static_cast<unsigned>(IDS_RANGES))), note);
    return;
  }
  const CStr areaUnit(static_cast<unsigned>(IDS_AREA_UNIT));
  // An area that is no result says why beside it: without a cross-section
  // there is no number at all; a line with a negative C or monolayer keeps
  // its number here, where its slope and intercept are read, and the
  // summary, scripts and SPC leave it out.
  const unsigned reason = GetWithheldReasonId(0);
  if (reason == IDS_WITHHELD_NO_CROSS_SECTION) {
    table.AddRow(CFormattedText(CStr(static_cast<unsigned>(IDS_AREA))), CFormattedText(CStr(reason)));
  } else {
    table.AddNumberWithErrorRow(IDS_AREA, 4, c.GetSurfaceArea(), c.GetSurfaceAreaError(), areaUnit.Std().c_str());
    if (reason) table.AddTextRow(CStr(u" "), CStr(reason));
  }
  auto withError = [&](unsigned label, double v, double e) {
    CFormattedText text(CStr(u"{%0-v%} \u00B1 {%1-v%} {%0-u%}"));
    text.AddValue(&BETTransformFmt(), v);
    text.AddValue(&BETTransformFmt(), e);
    table.AddRow(CFormattedText(CStr(label)), text);
  };
  withError(IDS_SLOPE, c.GetSlope(), c.GetSlopeError());
  withError(IDS_INTERCEPT, c.GetIntercept(), c.GetInterceptError());
  table.AddNumberRow(IDS_C, 6, c.GetC(), u"");
  AddReportValueRow(table, CStr(static_cast<unsigned>(IDS_MONOLAYER)), DVolumeAds(c.GetVm()), nullptr);
  table.AddNumberRow(IDS_CHECK_R, 7, c.GetCorrelationCoefficient(), u"");
  table.AddNumberRow(IDS_CROSS_SECTION, 4, crossSection,
                     CStr(static_cast<unsigned>(IDS_CROSS_SECTION_UNIT)).Std().c_str());
  // A result the checks doubt (a negative C above all) says so beside the
  // numbers, on the screen and in every output made from the page.
  for (const SCheck& check : EvaluateChecks())
    if (check.problem)
      table.AddTwoLineRow(CStr(static_cast<unsigned>(IDS_CHECK_WARNING)) + CStr(static_cast<unsigned>(check.label)),
                          check.status, check.remark);
  if (outside) table.AddRow(CFormattedText(CStr(static_cast<unsigned>(IDS_RANGES))), note);
}

CReportDataItemBase* CBETReportType::AddTransformTable(CReportPageData& page, CReportDataItemBase* last) const {
  CReportStdTable table(&page, CFormattedText(CStr()), 3, 75, 775);
  table.SetColumnTitle(0, CFormattedText(WithUnitLabel(IDS_COL_PRESSURE, UT_RelativePressure())));
  table.SetColumnTitle(1, CFormattedText(WithUnitLabel(IDS_COL_QUANTITY, DVolumeAds().GetUnits())));
  table.SetColumnTitle(2, CFormattedText(WithUnitLabel(IDS_COL_TRANSFORM, UT_InvRelativePressure())));
  table.SetColumnFormat(0, DPressureRel().GetFmt());
  table.SetColumnFormat(1, DVolumeAds().GetFmt());
  table.SetColumnFormat(2, BETTransformFmt());
  const int widths[] = {90, 80, 100};
  for (uint16_t i = 0; i < 3; ++i) {
    table.RightAlignColumn(i);
    table.SetColumnWidth(i, widths[i]);
  }
  const CNumBETCalculation& c = GetCalculation(0);
  for (uint32_t i = 0; i < c.GetFitPressures().GetCount(); ++i) {
    table.AddColumnNumber(0, c.GetFitPressures()[i]);
    table.AddColumnNumber(1, c.GetFitQuantities()[i]);
    table.AddColumnNumber(2, c.GetFitTransform()[i]);
  }
  return table.GetItem(last);
}

void CBETReportType::SetTransformAxisTitles(CReportGraphAxis* x, CReportGraphAxis* y, bool isotherm) {
  if (!x || !y) return;
  x->SetTitle(CFormattedText(WithUnitLabel(IDS_AXIS_X, UT_RelativePressure())));
  x->SetUnits(UT_RelativePressure());
  if (isotherm) {
    // The axis adds its unit to the title.
    y->SetTitle(CFormattedText(CStr(static_cast<unsigned>(IDS_COL_QUANTITY))));
    y->SetUnits(DVolumeAds().GetUnits());
  } else {
    y->SetTitle(CFormattedText(WithUnitLabel(IDS_AXIS_TRANSFORM, UT_InvRelativePressure())));
    y->SetUnits(BETTransformFmt().units);
  }
}

void CBETReportType::SetRouquerolAxisTitles(CReportGraphAxis* x, CReportGraphAxis* y) {
  if (!x || !y) return;
  x->SetTitle(CFormattedText(WithUnitLabel(IDS_AXIS_X, UT_RelativePressure())));
  x->SetUnits(UT_RelativePressure());
  y->SetTitle(CFormattedText(FormatTextWith(CStr(static_cast<unsigned>(IDS_AXIS_ROUQUEROL)),
                                            UT_RelativePressure().GetLabel().ToWide(),
                                            UT_GasAmountAdsorbed().GetLabel().ToWide())));
  y->SetUnits(UT_GasAmountAdsorbed());
}

void CBETReportType::ScaleTransformAxes(CReportGraphData& graph) const {
  CReportGraphAxis* x = graph.GetAxis(1);
  CReportGraphAxis* y = graph.GetAxis(2);
  if (!x || !y) return;
  // Automatic axes frame the fitted points and the usable ones near them:
  // a report pressure range up to 1 makes points whose transform grows
  // without bound near saturation, and scaling to those would flatten the
  // fitted line into the axis.
  const CNumBETCalculation& c = GetCalculation(0);
  double fitTop = 0;
  for (uint32_t i = 0; i < c.GetFitPressures().GetCount(); ++i) fitTop = std::max(fitTop, c.GetFitPressures()[i]);
  const double xLimit = fitTop > 0 ? std::min(1.0, std::ceil(fitTop * 1.5 / 0.05) * 0.05) : 1.0;
  double yTop = 0;
  auto take = [&](const CNumVector<double>& xs, const CNumVector<double>& ys) {
    for (uint32_t i = 0; i < xs.GetCount() && i < ys.GetCount(); ++i)
      if (xs[i] <= xLimit && std::isfinite(ys[i])) yTop = std::max(yTop, ys[i]);
  };
  take(c.GetFitPressures(), c.GetFitTransform());
  take(c.GetOtherPressures(), c.GetOtherTransform());
  const bool framed = fitTop > 0 && yTop > 0;
  if (flags[kTransformAutoX]) {
    if (framed) x->SetScale(true, false, false, 0, xLimit);
    else x->SetScale(true, false, true, 0, 1);
    x->reversed = false;
  } else {
    double a = scales[kTransformMin].x, b = scales[kTransformMax].x;
    x->reversed = a > b;
    if (a > b) std::swap(a, b);
    x->SetScale(true, false, false, a, b);
  }
  if (flags[kTransformAutoY]) {
    if (framed) y->SetScale(true, false, false, 0, yTop * 1.1);
    else y->SetScale(true, false, true, 0, 1);
  } else {
    y->SetScale(true, false, false, scales[kTransformMin].y, scales[kTransformMax].y);
  }
  y->reversed = false;
}

CReportDataItemBase* CBETReportType::BuildTransformPlotPage(CReportPageData& page, const GADList& data,
                                                            CReportDataItemBase* last) {
  if (data.empty()) {
    AddNoDataError();
    return last;
  }
  CReportGraphData* graph = page.AddGraph(last, 75, 775);
  graph->SetTitle(CFormattedText(CStr(static_cast<unsigned>(IDS_TRANSFORM_TITLE))));
  CReportGraphAxis* x = graph->AddAxis(0, 1, CStr(u"X-Axis"));
  CReportGraphAxis* y = graph->AddAxis(2, 2, CStr(u"Y-Axis"));
  SetTransformAxisTitles(x, y, false);
  ScaleTransformAxes(*graph);
  CReportGraphCurve* first = AddTransformCurves(*graph, 0, Description(data, 0), 1, 2);
  first->SetLineColor(GetSeriesColor(0));
  if (flags[kTransformOverlays] && data.size() > 1) {
    const size_t n = std::min<size_t>(data.size(), calcs_.size());
    for (size_t d = 1; d < n && d < kMaxDataSets; ++d) {
      CReportGraphCurve* c = AddTransformCurves(*graph, static_cast<unsigned>(d), Description(data, d), 1, 2);
      c->SetLineColor(GetSeriesColor(static_cast<uint16_t>(d)));
      c->SetSymbol(GetSeriesSymbol(static_cast<uint16_t>(d)), false);
    }
  }
  return graph;
}

CReportGraphCurve* CBETReportType::AddTransformCurves(CReportGraphData& graph, unsigned d, const CStr& title,
                                                      int xAxis, int yAxis) {
  const CNumBETCalculation& c = GetCalculation(d);
  graph.SetViewFlag(1);
  const COLORREF_t colour = GetSeriesColor(static_cast<uint16_t>(d));
  CReportGraphCurve* curve = graph.AddCurve(title, xAxis, yAxis, 0);
  NewColumns(*curve, xAxis, yAxis);
  curve->SetPoints(c.GetFitPressures(), c.GetFitTransform());
  curve->SetLineColor(colour);
  curve->SetSymbol(4, false);
  curve->SetDrawMode(2);
  curve->SetPenStyle(0);
  curve->Show();
  CReportGraphCurve* other = curve->CloneForSeries(CFormattedText(CStr()));
  NewColumns(*other, xAxis, yAxis);
  other->SetPoints(c.GetOtherPressures(), c.GetOtherTransform());
  other->SetDrawMode(2);
  other->SetTitle(CFormattedText(CStr(static_cast<unsigned>(IDS_COMPANION))));
  other->SetLineColor(PaleColor(colour, 0.4f));
  other->SetPenStyle(0);
  other->SetSymbol(GetSeriesSymbol(static_cast<uint16_t>(d == 0 ? 0 : d + 1)), false);
  other->Show();
  if (CReportGraphLine* line = curve->SetFitLine(c.GetSlope(), c.GetIntercept())) {
    line->colour = static_cast<int32_t>(PaleColor(colour, 0.5f));
    line->penStyle = 0;
  }
  return curve;
}

CReportDataItemBase* CBETReportType::BuildIsothermPlotPage(CReportPageData& page, const GADList& data,
                                                           CReportDataItemBase* last) {
  if (data.empty()) {
    AddNoDataError();
    return last;
  }
  CReportGraphData* graph = page.AddGraph(last, 75, 775);
  graph->SetTitle(CFormattedText(CStr(static_cast<unsigned>(IDS_ISOTHERM_TITLE))));
  CReportGraphAxis* x = graph->AddAxis(0, 1, CStr(u"X-Axis"));
  CReportGraphAxis* y = graph->AddAxis(2, 2, CStr(u"Y-Axis"));
  SetTransformAxisTitles(x, y, true);
  if (flags[kIsothermAutoX]) {
    x->SetScale(true, true, true, 0, 1);
  } else {
    double a = scales[kIsothermMin].x, b = scales[kIsothermMax].x;
    x->reversed = a > b;
    if (a > b) std::swap(a, b);
    x->SetScale(true, false, false, a, b);
  }
  if (flags[kIsothermAutoY]) {
    const CNumVector<double>& n = GetCalculation(0).GetQuantities();
    if (n.GetCount() > 0) {
      double top = 0, bottom = 10000;
      for (uint32_t i = 0; i < n.GetCount(); ++i) {
        top = std::max(top, n[i]);
        bottom = std::min(bottom, n[i]);
      }
      y->SetScale(true, true, false, 0, top + 0.05 * (std::fabs(bottom) + std::fabs(top)));
    } else {
      y->SetScale(true, true, true, 0, 1);
    }
  } else {
    y->SetScale(true, false, false, scales[kIsothermMin].y, scales[kIsothermMax].y);
  }
  y->reversed = false;
  CReportGraphCurve* first = AddIsothermCurves(*graph, 0, Description(data, 0), 1, 2);
  first->SetLineColor(GetSeriesColor(0));
  if (flags[kIsothermOverlays]) {
    const size_t n = std::min<size_t>(data.size(), calcs_.size());
    for (size_t d = 1; d < n && d < kMaxDataSets; ++d) {
      CReportGraphCurve* c = AddIsothermCurves(*graph, static_cast<unsigned>(d), Description(data, d), 1, 2);
      c->SetLineColor(GetSeriesColor(static_cast<uint16_t>(d)));
      c->SetSymbol(GetSeriesSymbol(static_cast<uint16_t>(d)), false);
    }
  }
  return graph;
}

CReportGraphCurve* CBETReportType::AddIsothermCurves(CReportGraphData& graph, unsigned d, const CStr& title,
                                                     int xAxis, int yAxis) {
  const CNumBETCalculation& c = GetCalculation(d);
  const uint32_t all = IsDataSetFailed(d) ? 0 : c.GetRelativePressures().GetCount();
  const uint32_t n = RisingCount(c.GetRelativePressures(), all);
  CNumVector<double> x(n), q(n), model(n);
  for (uint32_t i = 0; i < n; ++i) {
    x[i] = c.GetRelativePressures()[i];
    q[i] = c.GetQuantities()[i];
    model[i] = i < c.GetFittedIsotherm().GetCount() ? c.GetFittedIsotherm()[i] : 0;
  }
  const COLORREF_t colour = GetSeriesColor(static_cast<uint16_t>(d));
  graph.SetViewFlag(1);
  CReportGraphCurve* curve = graph.AddCurve(title, xAxis, yAxis, 0);
  NewColumns(*curve, xAxis, yAxis);
  curve->SetPoints(x, q);
  curve->SetDrawMode(2);
  curve->SetPenStyle(0);
  curve->SetLineColor(colour);
  curve->Show();
  CReportGraphCurve* fit = curve->CloneForSeries(CFormattedText(CStr()));
  NewColumns(*fit, xAxis, yAxis);
  fit->SetPoints(x, model);
  fit->SetDrawMode(1);
  fit->SetSmooth(1);
  fit->SetTitle(CFormattedText(CStr(static_cast<unsigned>(IDS_MODEL_CURVE))));
  fit->SetLineColor(PaleColor(colour, 0.5f));
  fit->SetPenStyle(0);
  fit->Show();
  return curve;
}

// ---- the interactive editor's graphs ---------------------------------------

void CBETReportType::SetupInteractiveTransformGraph(CReportGraphData& graph, const GADList& data) {
  graph.SetTitle(CFormattedText(CStr(static_cast<unsigned>(IDS_TRANSFORM_TITLE))));
  CReportGraphAxis* x = graph.AddAxis(0, 1, CStr(u"X-Axis"));
  CReportGraphAxis* y = graph.AddAxis(2, 2, CStr(u"Y-Axis"));
  SetTransformAxisTitles(x, y, false);
  ScaleTransformAxes(graph);
  graph.SetViewFlag(0);
  const uint16_t n = GetDataSetCount(data);
  for (uint16_t i = 0; i < n; ++i) AddSampleCurve(graph, Description(data, i), 1, 2, i, 1, true, 0);
}

void CBETReportType::SetupInteractiveRouquerolGraph(CReportGraphData& graph, const GADList& data) {
  graph.SetTitle(CFormattedText(CStr(static_cast<unsigned>(IDS_ROUQUEROL_TITLE))));
  CReportGraphAxis* x = graph.AddAxis(0, 1, CStr(u"X-Axis"));
  CReportGraphAxis* y = graph.AddAxis(2, 2, CStr(u"Y-Axis"));
  SetRouquerolAxisTitles(x, y);
  if (flags[kTransformAutoX]) {
    x->SetScale(false, true, true, 0, 1);
  } else {
    double a = scales[kTransformMin].x, b = scales[kTransformMax].x;
    x->reversed = a > b;
    if (a > b) std::swap(a, b);
    x->SetScale(true, false, false, a, b);
  }
  // Without automatic y scaling the quantities run from 0 to the isotherm
  // plot's stored maximum (the transform plot's range is in other units).
  if (flags[kTransformAutoY]) y->SetScale(true, true, true, 0, 1);
  else y->SetScale(true, false, false, 0, scales[kIsothermMax].y);
  y->reversed = false;
  graph.SetViewFlag(0);
  const uint16_t n = GetDataSetCount(data);
  for (uint16_t i = 0; i < n; ++i) AddSampleCurve(graph, Description(data, i), 1, 2, i, 1, false, 0);
}

void CBETReportType::RefreshTransformCurves(CReportGraphCurve& curve, unsigned d) {
  const CNumBETCalculation& c = GetCalculation(d);
  curve.SetSymbol(4, false);
  curve.SetPoints(c.GetFitPressures(), c.GetFitTransform());
  if (CReportGraphCurve* twin = curve.GetTwin()) twin->SetPoints(c.GetOtherPressures(), c.GetOtherTransform());
  if (curve.GetFitLine()) {
    const int32_t colour = curve.GetFitLine()->colour;
    curve.SetFitLine(c.GetSlope(), c.GetIntercept())->colour = colour;
  }
}

void CBETReportType::RefreshRouquerolCurves(CReportGraphCurve& curve, unsigned d) {
  const CNumBETCalculation& c = GetCalculation(d);
  curve.SetSymbol(4, false);
  curve.SetPoints(c.GetFitPressures(), c.GetFitRouquerol());
  if (CReportGraphCurve* twin = curve.GetTwin()) twin->SetPoints(c.GetOtherPressures(), c.GetOtherRouquerol());
}

void CBETReportType::RefreshTransformGraph(CReportGraphData& graph, const GADList& data) {
  SetTransformAxisTitles(graph.GetAxis(1), graph.GetAxis(2), false);
  const size_t curves = graph.GetCurves().size();
  if (curves > 0) RefreshTransformCurves(*graph.GetCurve(0), 0);
  for (size_t i = 1; i < data.size() && i < curves; ++i)
    if (!IsDataSetFailed(static_cast<unsigned>(i))) RefreshTransformCurves(*graph.GetCurve(i), static_cast<unsigned>(i));
}

void CBETReportType::RefreshRouquerolGraph(CReportGraphData& graph, const GADList& data) {
  SetRouquerolAxisTitles(graph.GetAxis(1), graph.GetAxis(2));
  const size_t curves = graph.GetCurves().size();
  if (curves > 0) RefreshRouquerolCurves(*graph.GetCurve(0), 0);
  for (size_t i = 1; i < data.size() && i < curves; ++i)
    if (!IsDataSetFailed(static_cast<unsigned>(i))) RefreshRouquerolCurves(*graph.GetCurve(i), static_cast<unsigned>(i));
}
