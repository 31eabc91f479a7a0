// The pages of the alpha-s report: a messages page when a data set failed,
// the table page (results and every sample point with its alpha-s) and the
// graph of amount adsorbed against alpha-s with the fitted line; the option
// listing; and the interactive editor's graph. Curve data are kept in base
// units (cm3/g STP); the axes carry the units.
#include <cmath>
#include <limits>

#include "core/AdsorptionQuantities.h"
#include "core/FormatText.h"
#include "core/PressureQuantities.h"
#include "core/UnitTypes.h"
#include "gasads/reports/AlphaSReportType.h"
#include "gasads/GAD.h"
#include "gasads/reports/GasAdsReportFormats.h"
#include "gasads/reports/ReportPageLine.h"
#include "reports/framework/DataSetColumn.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "reports/framework/ReportTables.h"

namespace {

// A points column's title: its format adds the unit in force.
CStr WithUnitLabel(unsigned id, const CUnits&) { return UnitColumnTitle(CStr(id)); }

CReportTextData* AddLine(CReportPageData& page, const CStr& text, CReportDataItemBase* last) {
  return AddPageLine(page, text, last, CRect4{75, 0, 775, 25}, true);
}

bool NonZero(double v) { return v != 0 || std::isnan(v); }

CFormattedText RangeText(const CFmtNum& fmt, double from, double to) {
  CFormattedText text(CStr(u"{%0-v%} - {%1-v%} {%0-u%}"));
  text.AddValue(&fmt, from);
  text.AddValue(&fmt, to);
  return text;
}

}  // namespace

uint16_t CAlphaSReportType::GetSelectedOutputCount() {
  return static_cast<uint16_t>((failedAny_ ? 1 : 0) + (tableFlag ? 1 : 0) + (graphFlag ? 1 : 0));
}

CStr CAlphaSReportType::GetPageTitle(uint16_t p) {
  std::vector<unsigned> pages;
  if (failedAny_) pages.push_back(IDS_MESSAGES_PAGE);
  if (tableFlag) pages.push_back(IDS_RESULTS_PAGE);
  if (graphFlag) pages.push_back(IDS_GRAPH_PAGE);
  if (p >= pages.size()) return CStr();
  CStr title(static_cast<unsigned>(IDS_BASE_TITLE));
  title += CStr(pages[p]);
  return title;
}

CReportDataItemBase* CAlphaSReportType::BuildPage(uint16_t p, CReportPageData& page, const GADList& data,
                                                  CReportDataItemBase* last) {
  if (failedAny_ && p == 0) return AddMessagesTable(page, last);
  const int own = failedAny_ ? p - 1 : p;
  GAD* first = DataSetAt(data, 0);
  if (!first) {
    AddNoDataError();
    return AddLine(page, FormatTextWith(CStr(u"%s not generated."), GetDisplayName().ToWide()), last);
  }
  TransformDataSet(*first);
  if (own == 0 && tableFlag) return BuildTablePage(page, data, last);
  return BuildGraphPage(page, data, last);
}

void CAlphaSReportType::AddResultRows(CReportOptionsTable& table, const GADList& data) {
  GAD* first = DataSetAt(data, 0);
  if (!first) return;
  TransformDataSet(*first);
  const CPointTableFit& f = fit_;
  if (!(NonZero(f.slope) || NonZero(f.intercept) || NonZero(f.slopeError) || NonZero(f.interceptError) ||
        NonZero(f.correlation))) {
    table.AddIdIdRow(IDS_NO_RESULTS, IDS_NO_RESULTS_VALUE);
    return;
  }
  table.AddValueWithErrorRow(CStr(static_cast<unsigned>(IDS_SLOPE)), DVolumeAds(f.slope), DVolumeAds(f.slopeError),
                             nullptr);
  table.AddValueWithErrorRow(CStr(static_cast<unsigned>(IDS_INTERCEPT)), DVolumeAds(f.intercept),
                             DVolumeAds(f.interceptError), nullptr);
  table.AddNumberRow(IDS_CORRELATION, 6, f.correlation, u"");
  if (referenceArea > 0) {
    DSurfaceArea0 area;
    if (ComputeSurfaceArea(area)) AddReportValueRow(table, CStr(static_cast<unsigned>(IDS_AREA)), area, nullptr);
    else table.AddIdIdRow(IDS_AREA, IDS_NO_AREA);
  }
  AddPoreVolumeRow(table, CStr(static_cast<unsigned>(IDS_MICRO_VOLUME)), MicroporeVolume(*first),
                   first->densityConversion, true);
  table.AddNumberRow(IDS_DENSITY, 7, first->densityConversion, u"");
}

CReportDataItemBase* CAlphaSReportType::BuildTablePage(CReportPageData& page, const GADList& data,
                                                       CReportDataItemBase* after) {
  CReportOptionsTable results(&page, CFormattedText(CStr(static_cast<unsigned>(IDS_RESULTS_TABLE))), 75, 775);
  AddResultRows(results, data);
  CReportDataItemBase* item = results.GetItem(after);

  CReportStdTable points(&page, CFormattedText(referenceName), 4, 75, 775);
  points.SetColumnTitle(0, CFormattedText(WithUnitLabel(IDS_COL_PRESSURE, UT_RelativePressure())));
  points.SetColumnTitle(1, CFormattedText(WithUnitLabel(IDS_COL_QUANTITY, UT_GasAmountAdsorbed())));
  points.SetColumnTitle(2, CFormattedText(CStr(static_cast<unsigned>(IDS_COL_ALPHA))));
  points.SetColumnTitle(3, CFormattedText(CStr(static_cast<unsigned>(IDS_COL_IN_RANGE))));
  points.SetColumnFormat(0, DPressureRel().GetFmt());
  points.SetColumnFormat(1, DVolumeAds().GetFmt());
  points.SetColumnFormat(2, AlphaSFmt());
  const int widths[] = {100, 100, 80, 50};
  for (uint16_t i = 0; i < 4; ++i) points.SetColumnWidth(i, widths[i]);
  for (size_t i = 0; i < samplePoints_.size(); ++i) {
    const bool inSpan = i < inReference_.size() && inReference_[i];
    points.AddColumnNumber(0, samplePoints_[i].x);
    points.AddColumnNumber(1, samplePoints_[i].y);
    points.AddColumnNumber(2, inSpan ? alphaPoints_[i].x : std::numeric_limits<double>::quiet_NaN());
    points.AddColumnText(3, i < inFit_.size() && inFit_[i] ? CStr(u"*") : CStr());
  }
  points.GetItem(item);
  return item;
}

void CAlphaSReportType::SetAxisTitles(CReportGraphAxis* x, CReportGraphAxis* y) {
  if (!x || !y) return;
  x->SetTitle(CFormattedText(CStr(static_cast<unsigned>(IDS_BASE_TITLE))));
  x->SetUnits(NoUnits());
  // The axis adds its unit to the title itself.
  y->SetTitle(CFormattedText(CStr(static_cast<unsigned>(IDS_AXIS_QUANTITY_PLAIN))));
  y->SetUnits(UT_GasAmountAdsorbed());
}

void CAlphaSReportType::ScaleAxes(CReportGraphData& graph) const {
  CReportGraphAxis* x = graph.GetAxis(1);
  CReportGraphAxis* y = graph.GetAxis(2);
  if (!x || !y) return;
  const CQdPoint& a = plot.GetCorner(kPlotMinCorner);
  const CQdPoint& b = plot.GetCorner(kPlotMaxCorner);
  if (plot.GetFlag(kPlotAutoX)) {
    x->SetScale(true, false, true, 0, 1);
  } else {
    x->reversed = !(a.x < b.x);
    x->SetScale(true, false, false, std::min(a.x, b.x), std::max(a.x, b.x));
  }
  if (plot.GetFlag(kPlotAutoY)) y->SetScale(true, false, true, 0, 1);
  else y->SetScale(true, false, false, a.y, b.y);
  y->reversed = false;
}

CReportDataItemBase* CAlphaSReportType::BuildGraphPage(CReportPageData& page, const GADList& data,
                                                       CReportDataItemBase* after) {
  CReportGraphData* graph = page.AddGraph(after, 75, 775);
  graph->SetRect(CRect4{75, 0, 775, after ? 630 : 650}, true);
  if (after) graph->PlaceAfter(after, 6);
  graph->SetTitle(CFormattedText(CStr(static_cast<unsigned>(IDS_GRAPH_TITLE))));
  CReportGraphAxis* x = graph->AddAxis(0, 1, CStr(u"X-Axis"));
  CReportGraphAxis* y = graph->AddAxis(2, 2, CStr(u"Y-Axis"));
  SetAxisTitles(x, y);
  ScaleAxes(*graph);
  graph->SetViewFlag(1);
  GAD* first = DataSetAt(data, 0);
  AddAlphaSCurves(*graph, 0, 1, 2, first ? first->GetDescription() : CStr());
  if (plot.GetFlag(kPlotAllDataSets)) {
    for (size_t o = 1; o < data.size() && o < static_cast<size_t>(kMaxDataSets); ++o) {
      GAD* gad = DataSetAt(data, o);
      if (!gad) continue;
      CStr legend = gad->GetDescription();
      if (IsDataSetFailed(static_cast<unsigned>(o))) legend = CStr(static_cast<unsigned>(IDS_FAILED_PREFIX)) + legend;
      TransformDataSet(*gad);
      AddAlphaSCurves(*graph, static_cast<uint16_t>(o), 1, 2, legend);
    }
  }
  return graph;
}

CReportGraphCurve* CAlphaSReportType::AddAlphaSCurves(CReportGraphData& graph, uint16_t series, int xAxis, int yAxis,
                                                      const CStr& legend) {
  const COLORREF_t colour = GetSeriesColor(series);
  const COLORREF_t pale = PaleColor(colour, 0.4f);
  CNumVector<double> inX, inY, outX, outY;
  for (size_t i = 0; i < alphaPoints_.size(); ++i) {
    if (i >= inReference_.size() || !inReference_[i]) continue;
    const bool inside = i < inFit_.size() && inFit_[i];
    (inside ? inX : outX).Append(alphaPoints_[i].x);
    (inside ? inY : outY).Append(alphaPoints_[i].y);
  }
  CReportGraphCurve* fitCurve = nullptr;
  if (fit_.IsValid() && samplePoints_.size() > 1 && inX.GetCount() > 0) {
    fitCurve = graph.AddCurve(legend, xAxis, yAxis, 0);
    fitCurve->SetXData(CDataSetColumn::Create(), xAxis);
    fitCurve->SetYData(CDataSetColumn::Create(), yAxis);
    fitCurve->SetPoints(inX, inY);
    fitCurve->SetDrawMode(2);
    fitCurve->SetLineColor(colour);
    fitCurve->SetPenStyle(0);
    fitCurve->SetSymbol(4, false);
    fitCurve->Show();
    if (std::fabs(fit_.GetSlope()) != std::numeric_limits<double>::max())
      if (CReportGraphLine* line = fitCurve->SetFitLine(fit_.GetSlope(), fit_.GetIntercept())) {
        line->colour = static_cast<int32_t>(pale);
        line->penStyle = 0;
      }
  }
  if (outX.GetCount() > 0) {
    CReportGraphCurve* other = nullptr;
    if (fitCurve) {
      other = fitCurve->CloneForSeries(CFormattedText(CStr(static_cast<unsigned>(IDS_OTHER_POINTS))));
    } else {
      other = graph.AddCurve(legend, xAxis, yAxis, 0);
    }
    other->SetXData(CDataSetColumn::Create(), xAxis);
    other->SetYData(CDataSetColumn::Create(), yAxis);
    other->SetPoints(outX, outY);
    other->SetDrawMode(2);
    other->SetLineColor(pale);
    other->SetPenStyle(0);
    other->Show();
  }
  return fitCurve;
}

CReportDataItemBase* CAlphaSReportType::AddReportTable(CReportPageData& page, bool showLabels,
                                                       CReportDataItemBase* anchor) {
  auto table = CReportOptionsTable::CreateWithLabels(showLabels, &page, CFormattedText(GetDisplayName()), 75, 775);
  table->AddIdRow(IDS_OPT_REFERENCE, referenceName);
  table->AddRow(CFormattedText(CStr(static_cast<unsigned>(IDS_OPT_RANGE))),
                RangeText(AlphaSFmt(), lowerLimit, upperLimit));
  AddReportValueRow(*table, CStr(static_cast<unsigned>(IDS_OPT_REFERENCE_AREA)), DSurfaceArea0(referenceArea), nullptr);
  // The amount the area divides by, as the reference gives it (its points
  // or the amount entered with them); "not known" when neither does.
  if (GetReferenceAmountAt04() > 0)
    AddReportValueRow(*table, CStr(static_cast<unsigned>(IDS_OPT_AMOUNT04)), DVolumeAds(GetReferenceAmountAt04()), nullptr);
  else
    table->AddIdIdRow(IDS_OPT_AMOUNT04, IDS_NO_AREA);
  table->AddBoolRow(IDS_RESULTS_TABLE, tableFlag != 0);
  table->AddBoolRow(IDS_GRAPH_TITLE, graphFlag != 0);
  if (graphFlag) {
    const CQdPoint& a = plot.GetCorner(kPlotMinCorner);
    const CQdPoint& b = plot.GetCorner(kPlotMaxCorner);
    table->AddBoolRow(IDS_OPT_OVERLAYS, plot.GetFlag(kPlotAllDataSets) != 0);
    table->AddBoolRow(IDS_OPT_AUTO_X, plot.GetFlag(kPlotAutoX) != 0);
    if (!plot.GetFlag(kPlotAutoX))
      table->AddRow(CFormattedText(CStr(static_cast<unsigned>(IDS_OPT_X_RANGE))), RangeText(AlphaSFmt(), a.x, b.x));
    table->AddBoolRow(IDS_OPT_AUTO_Y, plot.GetFlag(kPlotAutoY) != 0);
    if (!plot.GetFlag(kPlotAutoY))
      table->AddRow(CFormattedText(CStr(static_cast<unsigned>(IDS_OPT_Y_RANGE))), RangeText(VolumeAdsFmt(), a.y, b.y));
  }
  return table->GetItem(anchor);
}

void CAlphaSReportType::BuildEditorGraph(CReportGraphData& graph, const GADList& data) {
  graph.SetTitle(CFormattedText(CStr(static_cast<unsigned>(IDS_GRAPH_TITLE))));
  graph.SetRect(CRect4{75, 0, 775, 650}, true);
  CReportGraphAxis* x = graph.AddAxis(0, 1, CStr(u"X-Axis"));
  CReportGraphAxis* y = graph.AddAxis(2, 2, CStr(u"Y-Axis"));
  SetAxisTitles(x, y);
  ScaleAxes(graph);
  graph.SetViewFlag(0);
  const uint16_t n = GetDataSetCount(data);
  for (uint16_t i = 0; i < n; ++i) {
    GAD* gad = DataSetAt(data, i);
    AddSampleCurve(graph, gad ? gad->GetDescription() : CStr(), 1, 2, i, 1, true, 0);
  }
}

uint16_t CAlphaSReportType::RecalculateGraph(CReportGraphData& graph, const GADList& data) {
  const uint16_t n = GetDataSetCount(data);
  for (uint16_t i = 0; i < n; ++i) {
    GAD* gad = DataSetAt(data, i);
    if (!gad || i >= graph.GetCurves().size()) continue;
    TransformDataSet(*gad);
    RefreshCurves(*graph.GetCurve(i), *gad);
  }
  return n;
}

void CAlphaSReportType::RefreshCurves(CReportGraphCurve& curve, const GAD&) {
  CNumVector<double> inX, inY, outX, outY;
  for (size_t i = 0; i < alphaPoints_.size(); ++i) {
    if (i >= inReference_.size() || !inReference_[i]) continue;
    const bool inside = i < inFit_.size() && inFit_[i];
    (inside ? inX : outX).Append(alphaPoints_[i].x);
    (inside ? inY : outY).Append(alphaPoints_[i].y);
  }
  curve.SetPoints(inX, inY);
  if (CReportGraphCurve* twin = curve.GetTwin()) twin->SetPoints(outX, outY);
  if (std::fabs(fit_.GetSlope()) != std::numeric_limits<double>::max()) {
    const int32_t colour =
        curve.GetFitLine() ? curve.GetFitLine()->colour : static_cast<int32_t>(curve.GetLineColor());
    if (CReportGraphLine* line = curve.SetFitLine(fit_.GetSlope(), fit_.GetIntercept())) line->colour = colour;
  }
}
