// The pages of the Langmuir report: the results (parameters and the points
// of the fit range), the transform graph with its line, the isotherm with the
// model curve, the settings listing and the interactive editor's graph and
// results. Values stay in stored units; formats and axes carry the units.
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/AdsorptionQuantities.h"
#include "core/FormatText.h"
#include "core/PressureQuantities.h"
#include "core/UnitTypes.h"
#include "gasads/GAD.h"
#include "gasads/GasAdsQuantities.h"
#include "gasads/reports/GasAdsReportFormats.h"
#include "gasads/reports/LangmuirReportType.h"
#include "reports/framework/DataSetColumn.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "reports/framework/ReportTables.h"

namespace {

// P/V shown in the display units of pressure and quantity (its line's slope
// is 1/Vm): y' = (fp / fv) y for display factors fp and fv.
const CFmtNum& TransformFmt() { return GetPlainNumberFormat(6); }
double PressureFactor() { return DPressureAbs().GetUnits().ToDisplay(1.0); }
double VolumeFactor() { return DVolumeAds().GetUnits().ToDisplay(1.0); }
double TransformFactor() { return PressureFactor() / VolumeFactor(); }
CStr TransformUnit() {
  return DPressureAbs().GetUnits().GetLabel() + CStr(u"/(") + DVolumeAds().GetUnits().GetLabel() + CStr(u")");
}

void NewColumns(CReportGraphCurve& curve, int xAxis, int yAxis) {
  curve.SetXData(CDataSetColumn::Create(), xAxis);
  curve.SetYData(CDataSetColumn::Create(), yAxis);
}

CStr Text(unsigned id) { return CStr(id); }

}  // namespace

int CLangmuirReportType::PageKindOf(uint16_t k) const {
  std::vector<int> kinds;
  if (failedAny_) kinds.push_back(kMessagesKind);
  if (outputs[kResultsPage]) kinds.push_back(kResultsKind);
  if (outputs[kTransformPage]) kinds.push_back(kTransformKind);
  if (outputs[kIsothermPage]) kinds.push_back(kIsothermKind);
  return k < kinds.size() ? kinds[k] : kMessagesKind;
}

CStr CLangmuirReportType::GetPageTitle(uint16_t k) {
  static const unsigned ids[] = {IDS_PAGE_MESSAGES, IDS_PAGE_RESULTS, IDS_PAGE_TRANSFORM, IDS_PAGE_ISOTHERM};
  return Text(ids[PageKindOf(k)]);
}

CReportDataItemBase* CLangmuirReportType::BuildPage(uint16_t k, CReportPageData& page, const GADList& data,
                                                    CReportDataItemBase* last) {
  last = AddValidationWarning(data, page, last);
  const int kind = PageKindOf(k);
  if (kind == kMessagesKind) return AddMessagesTable(page, last);
  GAD* sample = DataSetAt(data, 0);
  if (!sample) {
    AddNoDataError();
    return last;
  }
  Compute(*sample);
  if (used_.size() <= 1) {
    CReportTextData* text = page.AddText();
    text->SetText(CFormattedText(Text(IDS_TOO_FEW_POINTS)));
    text->SetRect(CRect4{30, 0, 775, 25}, true);
    if (last) text->PlaceAfter(last, 6);
    else text->ClearAnchor();
    return last;
  }
  if (kind == kResultsKind) return BuildResultsPage(page, last);
  return AddGraphPage(page, data, last, kind == kIsothermKind);
}

void CLangmuirReportType::AddResultsRows(CReportOptionsTable& table) const {
  table.AddValueWithErrorRow(Text(IDS_AREA), DSurfaceArea(area_), DSurfaceArea(areaError_),
                             Text(IDS_AREA_UNIT).Std().c_str());
  auto withError = [&](unsigned label, const CFmtNum& fmt, double v, double e, const CStr& unit) {
    CFormattedText text(CStr(u"{%0-v%} \u00B1 {%1-v%} ") + unit);
    text.AddValue(&fmt, v);
    text.AddValue(&fmt, e);
    table.AddRow(CFormattedText(Text(label)), text);
  };
  // Slope in 1/V', intercept in P'/V', the constant in 1/P' (display units).
  withError(IDS_SLOPE, GetPlainNumberFormat(6), fit_.slope / VolumeFactor(), fit_.slopeError / VolumeFactor(),
            UT_GasAmountAdsorbedInv().GetLabel());
  withError(IDS_INTERCEPT, TransformFmt(), fit_.intercept * TransformFactor(), fit_.interceptError * TransformFactor(),
            TransformUnit());
  table.AddNumberRow(IDS_CONSTANT, 6, UT_GasPressureInv().ToDisplay(constant_),
                     UT_GasPressureInv().GetLabel().Std().c_str());
  AddReportValueRow(table, Text(IDS_MONOLAYER), DMonolayerCapacity(monolayer_), nullptr);
  table.AddNumberRow(IDS_CORRELATION, 6, fit_.correlation, u"");
  table.AddNumberRow(IDS_CROSS_SECTION, 4, crossSection_, Text(IDS_CROSS_SECTION_UNIT).Std().c_str());
}

CReportDataItemBase* CLangmuirReportType::BuildResultsPage(CReportPageData& page, CReportDataItemBase* last) {
  CReportOptionsTable params(&page, CFormattedText(Text(IDS_RESULTS_TABLE)), 75, 775);
  AddResultsRows(params);
  CReportDataItemBase* item = params.GetItem(last);
  CReportStdTable table(&page, CFormattedText(CStr()), 3, 75, 775);
  table.SetColumnTitle(0, CFormattedText(UnitColumnTitle(Text(IDS_COL_PRESSURE))));
  table.SetColumnTitle(1, CFormattedText(UnitColumnTitle(Text(IDS_COL_QUANTITY))));
  table.SetColumnTitle(2, CFormattedText(FormatTextWith(Text(IDS_COL_TRANSFORM), UT_GasPressureSym().GetLabel().ToWide(),
                                                        TransformUnit().ToWide())));
  table.SetColumnFormat(0, DPressureAbs().GetFmt());
  table.SetColumnFormat(1, DVolumeAds().GetFmt());
  table.SetColumnFormat(2, TransformFmt());
  for (uint16_t i = 0; i < 3; ++i) table.RightAlignColumn(i);
  // The points of the fit range as the user reads them: a pressure that
  // shows as the bound counts as inside.
  const CFmtNum& pf = DPressureAbs().GetFmt();
  const CStr minText = pf.Format(fitMin), maxText = pf.Format(fitMax);
  for (size_t i = 0; i < used_.size(); ++i) {
    const double p = used_[i].x;
    const CStr pText = pf.Format(p);
    if (!(pText == minText || p >= fitMin) || !(pText == maxText || p < fitMax)) continue;
    table.AddColumnNumber(0, p);
    table.AddColumnNumber(1, used_[i].y);
    table.AddColumnNumber(2, p / used_[i].y * TransformFactor());
  }
  return table.GetItem(item);
}

void CLangmuirReportType::SetAxisTitles(CReportGraphAxis* x, CReportGraphAxis* y, bool isotherm) {
  if (!x || !y) return;
  // The axis adds its unit to the title itself.
  x->SetTitle(CFormattedText(Text(IDS_AXIS_ABSOLUTE_PRESSURE)));
  x->SetUnits(DPressureAbs().GetUnits());
  if (isotherm) {
    y->SetTitle(CFormattedText(Text(IDS_AXIS_QUANTITY_PLAIN)));
    y->SetUnits(DVolumeAds().GetUnits());
  } else {
    // P/V is drawn as the user reads it, in display pressure over display
    // quantity (the points, the line and a manual range alike): the axis
    // converts nothing and its title carries that unit.
    y->SetTitle(CFormattedText(FormatTextWith(Text(IDS_AXIS_TRANSFORM), UT_GasPressureSym().GetLabel().ToWide(),
                                              TransformUnit().ToWide())));
    y->SetUnits(NoUnits());
  }
}

CReportDataItemBase* CLangmuirReportType::AddGraphPage(CReportPageData& page, const GADList& data,
                                                       CReportDataItemBase* last, bool isotherm) {
  GAD* sample = DataSetAt(data, 0);
  if (!sample) return last;
  const bool overlays = flags[isotherm ? kIsothermOverlays : kTransformOverlays] != 0;
  const unsigned title = overlays ? IDS_OVERLAY_TITLE : (isotherm ? IDS_ISOTHERM_TITLE : IDS_TRANSFORM_TITLE);
  CReportGraphData* graph = page.AddGraph(last, 75, 775);
  graph->SetTitle(CFormattedText(Text(title)));
  CReportGraphAxis* x = graph->AddAxis(0, 1, CStr(u"X-Axis"));
  CReportGraphAxis* y = graph->AddAxis(2, 2, CStr(u"Y-Axis"));
  SetAxisTitles(x, y, isotherm);
  const CQdPoint& xs = scales[isotherm ? kIsothermX : kTransformX];
  const CQdPoint& ys = scales[isotherm ? kIsothermY : kTransformY];
  const bool autoX = flags[isotherm ? kIsothermAutoX : kTransformAutoX] != 0;
  const bool autoY = flags[isotherm ? kIsothermAutoY : kTransformAutoY] != 0;
  // The transform starts at the origin; the isotherm scales freely.
  if (autoX) x->SetScale(true, !isotherm ? false : true, true, 0, 1);
  else x->SetScale(true, false, false, xs.x, xs.y);
  if (autoY) y->SetScale(true, !isotherm ? false : true, true, 0, 1);
  else if (isotherm) y->SetScale(true, false, false, ys.x, ys.y);
  else y->SetScale(true, false, false, ys.x * TransformFactor(), ys.y * TransformFactor());
  x->reversed = y->reversed = false;
  graph->SetViewFlag(1);

  CReportGraphCurve* curve = AddLangmuirCurves(*graph, 0, sample->GetDescription(), isotherm);
  if (isotherm) FillIsothermCurve(*curve, 0);
  else FillTransformCurve(*curve, *sample);
  curve->SetLineColor(GetSeriesColor(0));
  if (overlays) {
    for (size_t n = 1; n < data.size() && n < kMaxDataSets; ++n) {
      GAD* gad = DataSetAt(data, n);
      if (!gad) continue;
      Compute(*gad);
      CReportGraphCurve* c = AddLangmuirCurves(*graph, static_cast<unsigned>(n), gad->GetDescription(), isotherm);
      if (isotherm) FillIsothermCurve(*c, static_cast<unsigned>(n));
      else FillTransformCurve(*c, *gad);
      c->SetLineColor(GetSeriesColor(static_cast<uint16_t>(n)));
      c->SetSymbol(GetSeriesSymbol(static_cast<uint16_t>(n)), false);
    }
  }
  return graph;
}

CReportGraphCurve* CLangmuirReportType::AddLangmuirCurves(CReportGraphData& graph, unsigned n, const CStr& title,
                                                          bool isotherm) {
  const COLORREF_t colour = GetSeriesColor(static_cast<uint16_t>(n));
  CReportGraphCurve* curve = graph.AddCurve(title, 1, 2, 0);
  NewColumns(*curve, 1, 2);
  curve->SetDrawMode(2);
  if (!isotherm) curve->SetSymbol(4, false);
  curve->SetLineColor(colour);
  curve->SetPenStyle(0);
  curve->Show();
  CReportGraphCurve* other = curve->CloneForSeries(CFormattedText(CStr()));
  NewColumns(*other, 1, 2);
  if (isotherm) {
    graph.SetViewFlag(1);
    other->SetDrawMode(1);
    other->SetSmooth(1);
    other->SetTitle(CFormattedText(Text(IDS_MODEL_CURVE)));
    other->SetLineColor(PaleColor(colour, 0.5f));
  } else {
    other->SetSymbol(7, false);
    other->SetDrawMode(2);
    other->SetTitle(CFormattedText(Text(IDS_COMPANION)));
    other->SetLineColor(PaleColor(colour, 0.4f));
  }
  other->SetPenStyle(0);
  other->Show();
  return curve;
}

void CLangmuirReportType::FillTransformCurve(CReportGraphCurve& curve, const GAD& data) const {
  curve.ClearPoints();
  CReportGraphCurve* other = curve.GetTwin();
  if (other) other->ClearPoints();
  // The fit range is the data set's own: a sample without a Langmuir
  // report has none, and its transform stays empty.
  const auto* settings = dynamic_cast<CLangmuirReportType*>(data.FindReportType(kListId));
  if (!settings) return;
  for (size_t i = 0; i < used_.size() && i < transform_.size(); ++i) {
    const double p = used_[i].x;
    const double y = transform_[i].y * TransformFactor();
    if (p >= settings->fitMin && p <= settings->fitMax) curve.AddPoint(p, y);
    else if (other) other->AddPoint(p, y);
  }
  if (std::fabs(fit_.slope) != std::numeric_limits<double>::max() && used_.size() >= 2 && fit_.IsValid()) {
    // x stays in stored units (the axis converts it), y is displayed P'/V'.
    if (CReportGraphLine* line = curve.SetFitLine(fit_.slope * TransformFactor(), fit_.intercept * TransformFactor())) {
      line->colour = static_cast<int32_t>(PaleColor(curve.GetLineColor(), 0.5f));
      line->penStyle = 0;
    }
  }
}

void CLangmuirReportType::FillIsothermCurve(CReportGraphCurve& curve, unsigned n) const {
  curve.ClearPoints();
  CReportGraphCurve* other = curve.GetTwin();
  if (other) other->ClearPoints();
  const size_t m = IsDataSetFailed(n) ? 0 : isotherm_.size();
  for (size_t i = 0; i < m; ++i) {
    if (i > 0 && isotherm_[i].x < isotherm_[i - 1].x) break;
    curve.AddPoint(isotherm_[i].x, isotherm_[i].y);
    if (other && i < model_.size()) other->AddPoint(isotherm_[i].x, model_[i]);
  }
}

CReportDataItemBase* CLangmuirReportType::AddReportTable(CReportPageData& page, bool showLabels,
                                                         CReportDataItemBase* anchor) {
  auto table = CReportOptionsTable::CreateWithLabels(showLabels, &page, CFormattedText(GetDisplayName()), 75, 775);
  // Each limit is listed as its graph shows it, with the unit: pressures in
  // the user's pressure unit, quantities in the user's quantity unit, and
  // the transform's P/V in display pressure over display quantity (a range
  // stored in mmHg/(cm³/g STP) reads as the axis it scales).
  auto range = [&](unsigned label, const CFmtNum& fmt, double a, double b, const CStr& unit) {
    CFormattedText value(CStr(u"{%0-v%} - {%1-v%} ") + unit);
    value.AddValue(&fmt, a);
    value.AddValue(&fmt, b);
    table->AddRow(CFormattedText(CStr(label)), value);
  };
  // The unit of the row's own quantity, as the context renders it.
  const CStr ownUnit(u"{%0-u%}");
  auto xRange = [&](int xs) {
    const CQdPoint& s = scales[static_cast<size_t>(xs)];
    range(IDS_OPT_X_RANGE, DPressureAbs().GetFmt(), s.x, s.y, ownUnit);
  };
  auto yRange = [&](int ys, bool isotherm) {
    const CQdPoint& s = scales[static_cast<size_t>(ys)];
    if (isotherm) range(IDS_OPT_Y_RANGE, DVolumeAds().GetFmt(), s.x, s.y, ownUnit);
    else range(IDS_OPT_Y_RANGE, TransformFmt(), s.x * TransformFactor(), s.y * TransformFactor(), TransformUnit());
  };
  auto graphRows = [&](int overlaysFlag, int autoX, int autoY, int xs, int ys, bool isotherm) {
    table->AddBoolRow(IDS_OPT_OVERLAYS, flags[static_cast<size_t>(overlaysFlag)] != 0);
    table->AddBoolRow(IDS_OPT_AUTO_X, flags[static_cast<size_t>(autoX)] != 0);
    if (!flags[static_cast<size_t>(autoX)]) xRange(xs);
    table->AddBoolRow(IDS_OPT_AUTO_Y, flags[static_cast<size_t>(autoY)] != 0);
    if (!flags[static_cast<size_t>(autoY)]) yRange(ys, isotherm);
  };
  table->AddBoolRow(IDS_OPT_RESULTS, outputs[kResultsPage] != 0);
  table->AddBoolRow(IDS_OPT_TRANSFORM, outputs[kTransformPage] != 0);
  if (outputs[kTransformPage]) graphRows(kTransformOverlays, kTransformAutoX, kTransformAutoY, kTransformX, kTransformY, false);
  table->AddBlankRow();
  table->AddBoolRow(IDS_OPT_ISOTHERM, outputs[kIsothermPage] != 0);
  if (outputs[kIsothermPage]) graphRows(kIsothermOverlays, kIsothermAutoX, kIsothermAutoY, kIsothermX, kIsothermY, true);
  table->AddBlankRow();
  {
    CFormattedText value(CStr(u"{%0-v%} - {%1-v%}"));
    value.AddValue(&DPressureAbs().GetFmt(), fitMin);
    value.AddValue(&DPressureAbs().GetFmt(), fitMax);
    table->AddRow(CFormattedText(CStr(IDS_OPT_FIT_RANGE)), value);
  }
  table->AddBlankRow();
  return table->GetItem(anchor);
}

void CLangmuirReportType::SetupEditorGraph(CReportGraphData& graph, const GADList& data) {
  graph.SetTitle(CFormattedText(Text(IDS_TRANSFORM_TITLE)));
  CReportGraphAxis* x = graph.AddAxis(0, 1, CStr(u"X-Axis"));
  CReportGraphAxis* y = graph.AddAxis(2, 2, CStr(u"Y-Axis"));
  SetAxisTitles(x, y, false);
  // The editor shows the transform, so it follows the transform graph's
  // settings (not the isotherm's).
  if (flags[kTransformAutoX]) x->SetScale(true, false, true, 0, 1);
  else x->SetScale(true, false, false, scales[kTransformX].x, scales[kTransformX].y);
  if (flags[kTransformAutoY]) y->SetScale(true, false, true, 0, 1);
  else y->SetScale(true, false, false, scales[kTransformY].x * TransformFactor(), scales[kTransformY].y * TransformFactor());
  x->reversed = y->reversed = false;
  const uint16_t n = GetDataSetCount(data);
  for (uint16_t i = 0; i < n && i < data.size(); ++i)
    if (GAD* gad = DataSetAt(data, i)) AddSampleCurve(graph, gad->GetDescription(), 1, 2, i, 1, true, 0);
}

unsigned CLangmuirReportType::FillEditorGraph(CReportGraphData& graph, const GADList& data) {
  SetAxisTitles(graph.GetAxis(1), graph.GetAxis(2), false);
  const uint16_t n = GetDataSetCount(data);
  for (uint16_t i = 0; i < n && i < data.size(); ++i) {
    GAD* gad = DataSetAt(data, i);
    CReportGraphCurve* curve = i < graph.GetCurves().size() ? graph.GetCurve(i) : nullptr;
    if (!gad || !curve) continue;
    Compute(*gad);
    FillTransformCurve(*curve, *gad);
  }
  return n;
}

void CLangmuirReportType::FillEditorResults(CReportOptionsTable& table, const GADList& data) {
  if (GAD* gad = DataSetAt(data, 0)) Compute(*gad);
  if (fit_.slope != 0 || fit_.slopeError != 0 || fit_.intercept != 0 || fit_.interceptError != 0 ||
      fit_.correlation != 0)
    AddResultsRows(table);
  else
    table.AddIdIdRow(IDS_NO_RESULTS, IDS_TOO_FEW_POINTS);
}
