// The pages of the t-plot report: a messages page when a data set failed,
// the results page (results, the equation, the points with their
// thicknesses) and the t-plot graph; and the interactive editor's graph.
// Curve data are kept in base units (angstrom, cm3/g STP); the axes carry
// the units.
#include <algorithm>

#include "core/AdsorptionQuantities.h"
#include "core/FormatText.h"
#include "core/PressureQuantities.h"
#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "gasads/GAD.h"
#include "gasads/reports/GasAdsReportFormats.h"
#include "gasads/reports/ReportPageLine.h"
#include "gasads/reports/TPlotReportType.h"
#include "reports/framework/DataSetColumn.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

namespace {

// The pages' thickness format, ten wide: not the report quantity's.
const CFmtNum& PageThicknessFmt() {
  static const CFmtNum fmt(0, 100, 1.0, SNumFormatSpec{10, 4, 0}, SNumFormatSpec{0, 4, 0}, UT_SmallLength());
  return fmt;
}

CStr WithUnitLabel(unsigned id, const CUnits& units) { return FormatTextWith(CStr(id), units.GetLabel().ToWide()); }

CReportTextData* AddLine(CReportPageData& page, const CStr& text, CReportDataItemBase* last, bool centred) {
  return AddPageLine(page, text, last, CRect4{75, 0, 775, centred ? 25 : 0}, centred);
}

bool MicroporeAreaAvailable(const CTPlotCalc& c) {
  return c.GetMicroporeVolume() > 0 && c.GetReferenceArea() > c.GetExternalArea();
}

}  // namespace

CReportDataItemBase* CTPlotReportType::BuildPage(uint16_t p, CReportPageData& page, const GADList& data,
                                                 CReportDataItemBase* last) {
  CReportDataItemBase* after = AddValidationWarning(data, page, last);
  if (failedAny_ && p == 0) return AddMessagesTable(page, after);
  const int own = failedAny_ ? p - 1 : p;
  if (data.empty()) {
    AddNoDataError();
    return after;
  }
  if (tableFlag && own == 0) return BuildResultsPage(page, data, after);
  return BuildGraphPage(page, data, after);
}

namespace {
constexpr int32_t kVolumeStpChoice = 27;  // the amount adsorbed as cm³/g STP
}  // namespace

void CTPlotReportType::AddResultRows(CReportOptionsTable& table, const GADList& data) const {
  const CTPlotCalc& c = GetCalc(0);
  const int status = c.GetStatus();
  if (status != CTPlotCalc::kDone && status != CTPlotCalc::kNoReferenceArea && status != CTPlotCalc::kTooFewInRange) {
    table.AddIdIdRow(IDS_NO_RESULTS, IDS_NO_RESULTS_VALUE);
    return;
  }
  const CStr area(static_cast<unsigned>(IDS_AREA_UNIT));
  const GAD* first = data.empty() ? nullptr : dynamic_cast<const GAD*>(data[0].get());
  AddPoreVolumeRow(table, CStr(static_cast<unsigned>(IDS_MICRO_VOLUME)), c.GetMicroporeVolume(),
                   first ? first->densityConversion : 0, true);
  if (MicroporeAreaAvailable(c))
    table.AddNumberRow(IDS_MICRO_AREA, 4, c.GetMicroporeArea(), area.Std().c_str());
  else
    table.AddIdRow(IDS_MICRO_AREA, IsBeingEdited() ? CStr(static_cast<unsigned>(IDS_NOT_AVAILABLE)) : CStr(u"*"));
  table.AddNumberRow(IDS_EXTERNAL_AREA, 4, c.GetExternalArea(), area.Std().c_str());
  const CUnits& q = UT_GasAmountAdsorbed();
  const double amount = q.ToDisplay(1.0), length = UT_SmallLength().ToDisplay(1.0);
  // The slope is quantity per thickness, so its unit is the quantity's times
  // the inverse length; "STP" of the volume unit goes to the end.
  const CStr perLength = CStr(u"\u00B7") + UT_SmallLength_Inv().GetLabel();
  const CStr slopeUnit = UnitSelection_GasAdsorbed()->GetCurrent() == kVolumeStpChoice
                             ? CStr(static_cast<unsigned>(IDS_VOLUME_PER_GRAM)) + perLength + CStr(u" ") +
                                   CStr(static_cast<unsigned>(IDS_STP))
                             : q.GetLabel() + perLength;
  table.AddNumberWithErrorRow(IDS_SLOPE, 6, c.GetSlope() * amount / length, c.GetSlopeError() * amount / length,
                              slopeUnit.Std().c_str());
  const CStr interceptUnit = q.GetLabel();
  table.AddNumberWithErrorRow(IDS_INTERCEPT, 6, c.GetIntercept() * amount, c.GetInterceptError() * amount,
                              interceptUnit.Std().c_str());
  table.AddNumberRow(IDS_CORRELATION, 6, c.GetCorrelationCoefficient(), u"");
  table.AddNumberRow(IDS_CORRECTION, 3, correctionFactor, u"");
  table.AddNumberRow(IDS_DENSITY, 7, c.GetDensityConversion(), u"");
  const unsigned source = totalAreaSource == kTotalLangmuir ? IDS_SOURCE_LANGMUIR
                          : totalAreaSource == kTotalEntered ? IDS_SOURCE_ENTERED
                                                             : IDS_SOURCE_BET;
  const CStr totalLabel = FormatTextWith(CStr(static_cast<unsigned>(IDS_TOTAL_AREA)), CStr(source).ToWide());
  if (c.GetReferenceArea() > 0)
    table.AddNumberTextRow(totalLabel, 4, c.GetReferenceArea(), area.Std().c_str());
  else
    table.AddTextRow(totalLabel,
                     CStr(static_cast<unsigned>(totalAreaSource == kTotalBET ? IDS_NO_BET_AREA : IDS_NO_TOTAL_AREA)));
  CFormattedText range(CStr(u"{%0-v%} to {%1-v%} {%0-u%}"));
  range.AddValue(&PageThicknessFmt(), lowerThickness);
  range.AddValue(&PageThicknessFmt(), upperThickness);
  table.AddRow(CFormattedText(CStr(static_cast<unsigned>(IDS_FIT_RANGE))), range);
  table.AddIdRow(IDS_EQUATION_NAME, GetEquationName());
}

CReportDataItemBase* CTPlotReportType::BuildResultsPage(CReportPageData& page, const GADList& data,
                                                        CReportDataItemBase* after) {
  CReportOptionsTable results(&page, CFormattedText(CStr(static_cast<unsigned>(IDS_RESULTS_TABLE))), 75, 775);
  AddResultRows(results, data);
  CReportDataItemBase* last = results.GetItem(after);

  const Equation& eq = CurrentEquation();
  if (equationType != CThicknessFunction::UserDefined) {
    CReportOptionsTable table(&page, CFormattedText(CStr(static_cast<unsigned>(IDS_EQUATION_TABLE))), 75, 775);
    table.AddTextRow(CStr(), eq.GetFormulaText());
    last = table.GetItem(last);
  } else {
    CReportStdTable table(&page, CFormattedText(CStr(static_cast<unsigned>(IDS_EQUATION_TABLE))), 2, 75, 775);
    table.SetColumnTitle(0, CFormattedText(WithUnitLabel(IDS_COL_PRESSURE, UT_RelativePressure())));
    table.SetColumnTitle(1, CFormattedText(WithUnitLabel(IDS_COL_THICKNESS, UT_SmallLength())));
    table.SetColumnFormat(0, DPressureRel().GetFmt());
    table.SetColumnFormat(1, PageThicknessFmt());
    const CNumVector<double>& x = eq.Function().GetTablePressures();
    const CNumVector<double>& t = eq.Function().GetTableThicknesses();
    for (uint32_t i = 0; i < std::min(x.GetCount(), t.GetCount()); ++i) {
      table.AddColumnNumber(0, x[i]);
      table.AddColumnNumber(1, t[i]);
    }
    last = table.GetItem(last);
  }

  const CStr dataTitle = FormatTextWith(CStr(static_cast<unsigned>(IDS_DATA_TABLE)),
                                        CStr(static_cast<unsigned>(IDS_RESULTS_TABLE)).ToWide());
  CReportStdTable points(&page, CFormattedText(dataTitle), 4, 75, 775);
  points.SetColumnTitle(0, CFormattedText(WithUnitLabel(IDS_COL_PRESSURE, UT_RelativePressure())));
  points.SetColumnTitle(1, CFormattedText(WithUnitLabel(IDS_COL_THICKNESS, UT_SmallLength())));
  points.SetColumnTitle(2, CFormattedText(WithUnitLabel(IDS_COL_QUANTITY, UT_GasAmountAdsorbed())));
  points.SetColumnTitle(3, CFormattedText(CStr(static_cast<unsigned>(IDS_COL_IN_RANGE))));
  points.SetColumnFormat(0, DPressureRel().GetFmt());
  points.SetColumnFormat(1, PageThicknessFmt());
  points.SetColumnFormat(2, DVolumeAds().GetFmt());
  const int widths[] = {100, 100, 80, 50};
  for (uint16_t i = 0; i < 4; ++i) points.SetColumnWidth(i, widths[i]);
  const CTPlotCalc& c = GetCalc(0);
  for (uint32_t i = 0; i < c.GetThicknesses().GetCount(); ++i) {
    const double t = c.GetThicknesses()[i];
    if (!(t > 0)) continue;
    points.AddColumnNumber(0, c.GetRelativePressures()[i]);
    points.AddColumnNumber(1, t);
    points.AddColumnNumber(2, c.GetQuantities()[i]);
    points.AddColumnText(3, t >= lowerThickness && t <= upperThickness ? CStr(u"*") : CStr());
  }
  last = points.GetItem(last);
  if (MicroporeAreaAvailable(c)) return AddLine(page, CStr(), last, false);
  last = AddLine(page, FormatTextWith(CStr(u"* %s"), CStr(static_cast<unsigned>(IDS_NOT_AVAILABLE)).ToWide()), last,
                 false);
  // The closing item keeps a wider gap below the footnote.
  CReportTextData* end = AddLine(page, CStr(), last, false);
  end->PlaceAfter(last, 24);
  return end;
}

void CTPlotReportType::SetAxisTitles(CReportGraphAxis* x, CReportGraphAxis* y) {
  if (!x || !y) return;
  x->SetTitle(CFormattedText(WithUnitLabel(IDS_AXIS_THICKNESS, UT_SmallLength())));
  x->SetUnits(UT_SmallLength());
  y->SetTitle(CFormattedText(WithUnitLabel(IDS_AXIS_QUANTITY, UT_GasAmountAdsorbed())));
  y->SetUnits(UT_GasAmountAdsorbed());
}

void CTPlotReportType::ScaleAxes(CReportGraphData& graph) const {
  CReportGraphAxis* x = graph.GetAxis(1);
  CReportGraphAxis* y = graph.GetAxis(2);
  if (!x || !y) return;
  const CQdPoint& a = plot.GetCorner(kPlotMinCorner);
  const CQdPoint& b = plot.GetCorner(kPlotMaxCorner);
  if (plot.GetFlag(kPlotAutoX)) {
    x->SetScale(true, false, true, 0, 1);
    x->reversed = false;
  } else {
    x->reversed = a.x > b.x;
    x->SetScale(true, false, false, std::min(a.x, b.x), std::max(a.x, b.x));
  }
  if (plot.GetFlag(kPlotAutoY)) y->SetScale(true, false, true, 0, 1);
  else y->SetScale(true, false, false, a.y, b.y);
  y->reversed = false;
}

CReportDataItemBase* CTPlotReportType::BuildGraphPage(CReportPageData& page, const GADList& data,
                                                      CReportDataItemBase* after) {
  CReportGraphData* graph = page.AddGraph(after, 75, 775);
  graph->SetSubtitle(CFormattedText(GetEquationName()));
  graph->SetRect(CRect4{75, 0, 775, after ? 630 : 650}, true);
  if (after) graph->PlaceAfter(after, 6);
  graph->SetTitle(CFormattedText(CStr(static_cast<unsigned>(IDS_GRAPH_TITLE))));
  graph->SetViewFlag(1);
  CReportGraphAxis* x = graph->AddAxis(0, 1, CStr(u"X-Axis"));
  CReportGraphAxis* y = graph->AddAxis(2, 2, CStr(u"Y-Axis"));
  SetAxisTitles(x, y);
  ScaleAxes(*graph);
  const size_t n = plot.GetFlag(kPlotAllDataSets) ? std::min<size_t>(data.size(), kMaxDataSets) : 1;
  for (size_t i = 0; i < n; ++i) {
    GAD* gad = DataSetAt(data, i);
    CReportGraphCurve* first =
        AddTPlotCurves(*graph, static_cast<unsigned>(i), 1, 2, gad ? gad->GetDescription() : CStr());
    FillTPlotCurves(*first, static_cast<unsigned>(i));
  }
  return graph;
}

CReportGraphCurve* CTPlotReportType::AddTPlotCurves(CReportGraphData& graph, unsigned i, int xAxis, int yAxis,
                                                    const CStr& legend) {
  const COLORREF_t colour = GetSeriesColor(static_cast<uint16_t>(i));
  CReportGraphCurve* curve = graph.AddCurve(legend, xAxis, yAxis, 0);
  curve->SetXData(CDataSetColumn::Create(), xAxis);
  curve->SetYData(CDataSetColumn::Create(), yAxis);
  curve->SetDrawMode(2);
  curve->SetLineColor(colour);
  curve->SetPenStyle(0);
  curve->SetSymbol(4, false);
  curve->Show();
  if (CReportGraphLine* line = curve->SetFitLine(0, 0)) {
    line->colour = static_cast<int32_t>(colour);
    line->penStyle = 0;
  }
  CReportGraphCurve* other = curve->CloneForSeries(CFormattedText(CStr(static_cast<unsigned>(IDS_COMPANION))));
  other->SetXData(CDataSetColumn::Create(), xAxis);
  other->SetYData(CDataSetColumn::Create(), yAxis);
  other->SetDrawMode(2);
  other->SetLineColor(PaleColor(colour, 0.4f));
  other->SetPenStyle(0);
  other->SetSymbol(GetSeriesSymbol(static_cast<uint16_t>(i == 0 ? 0 : i + 1)), false);
  other->Show();
  return curve;
}

void CTPlotReportType::FillTPlotCurves(CReportGraphCurve& first, unsigned i) const {
  const CTPlotCalc& c = GetCalc(i);
  CNumVector<double> inT, inN, outT, outN;
  for (uint32_t k = 0; k < c.GetThicknesses().GetCount(); ++k) {
    const double t = c.GetThicknesses()[k];
    if (!(t > 0)) continue;
    const bool inside = t >= c.GetThicknessMin() && t <= c.GetThicknessMax();
    (inside ? inT : outT).Append(t);
    (inside ? inN : outN).Append(c.GetQuantities()[k]);
  }
  first.SetPoints(inT, inN);
  const int32_t colour = first.GetFitLine() ? first.GetFitLine()->colour : static_cast<int32_t>(first.GetLineColor());
  if (CReportGraphLine* line = first.SetFitLine(c.GetSlope(), c.GetIntercept())) line->colour = colour;
  if (CReportGraphCurve* twin = first.GetTwin()) twin->SetPoints(outT, outN);
}

void CTPlotReportType::BuildEditorGraph(CReportGraphData& graph, const GADList& data) {
  graph.SetTitle(CFormattedText(CStr(static_cast<unsigned>(IDS_GRAPH_TITLE))));
  graph.SetRect(CRect4{75, 0, 775, 650}, true);
  CReportGraphAxis* x = graph.AddAxis(0, 1, CStr(u"X-Axis"));
  CReportGraphAxis* y = graph.AddAxis(2, 2, CStr(u"Y-Axis"));
  SetAxisTitles(x, y);
  ScaleAxes(graph);
  const uint16_t n = GetDataSetCount(data);
  for (uint16_t i = 0; i < n; ++i) {
    GAD* gad = DataSetAt(data, i);
    AddSampleCurve(graph, gad ? gad->GetDescription() : CStr(), 1, 2, i, 1, true, 0);
  }
}

void CTPlotReportType::RefreshCurves(CReportGraphData& graph, const GADList& data) {
  SetAxisTitles(graph.GetAxis(1), graph.GetAxis(2));
  for (size_t i = 0; i < graph.GetCurves().size() && i < data.size(); ++i)
    FillTPlotCurves(*graph.GetCurve(i), static_cast<unsigned>(i));
}
