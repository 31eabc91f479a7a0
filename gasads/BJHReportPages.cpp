// Pages of the BJH and Dollimore-Heal reports: a messages page while a data
// set failed, the tabular report of the six chosen columns, and one graph per
// selected plot with the sample's curve and, when asked, every overlay's.
// Problems are put on the page or in the messages list, never in a message
// box, so printing and writing files run unattended.
#include <algorithm>
#include <cwchar>

#include "core/UnitTypes.h"
#include "gasads/BJHReportType.h"
#include "gasads/GAD.h"
#include "gasads/ImportedPoreData.h"
#include "reports/framework/DataSetColumn.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

namespace {

GAD* DataSetAt(const GADList& data, size_t i) { return i < data.size() ? dynamic_cast<GAD*>(data[i].get()) : nullptr; }

CReportTextData* AddLine(CReportPageData& page, const CStr& text, CReportDataItemBase* last) {
  CReportTextData* line = page.AddText();
  line->SetText(CFormattedText(text));
  line->SetRect(CRect4{75, 0, 775, 25}, true);
  line->Center();
  if (last) line->PlaceAfter(last, 6);
  else line->ClearAnchor();
  return line;
}

const CFmtNum& ColumnFmt() {
  static const CFmtNum fmt(-1e12, 1e12, 0, SNumFormatSpec{12, 6, 0}, SNumFormatSpec{0, 6, 0}, UT_RelativePressure());
  return fmt;
}

}  // namespace

CStr CBJHBaseReportType::ColumnLabel(int kind) {
  static const unsigned ids[] = {5499, 5493, 5494, 5495, 8777, 8778, 5496, 5497, 8779, 8780, 5498, 5492};
  if (kind < 0 || kind >= kBJHColCount) return CStr(static_cast<unsigned>(10400));
  return CStr(ids[kind]);
}

CStr CBJHBaseReportType::PlotLabel(int q) {
  static const unsigned ids[] = {5499, 5480, 5495, 8777, 8778, 5497, 8779, 8780, 5481};
  if (q < 0 || q > 8) return CStr(static_cast<unsigned>(10400));
  return CStr(ids[q]);
}

CStr CBJHBaseReportType::GetAxisTitle(int plot) {
  if (plot < 0 || plot >= kPlotCount) return CStr();
  return PlotLabel(plot + kBJHPlotCumVolume);
}

const CUnits& CBJHBaseReportType::GetYAxisUnits(const CBJHPlotData& plot) {
  static CUnits units = UT_InvalidUnits();
  switch (plot.yData) {
    case kBJHPlotVolDeriv: units = UT_DifferentialVolume(); break;
    case kBJHPlotCumArea:
    case kBJHPlotAreaLogDeriv: units = UT_SurfaceArea(); break;
    case kBJHPlotAreaDeriv: units = UT_DifferentialArea(); break;
    case kBJHPlotCumVolume:
    case kBJHPlotVolLogDeriv: units = UT_Volume(); break;
    default: break;
  }
  return units;
}

CStr CBJHBaseReportType::GetPageTitle(uint16_t pageIndex) {
  std::vector<unsigned> pages;
  if (anyFailed_) pages.push_back(IDS_MESSAGES_PAGE);
  for (int i = kBJHTabular; i <= kBJHAreaLogDeriv; ++i)
    if (reportFlags[static_cast<size_t>(i)]) pages.push_back(static_cast<unsigned>(i));
  if (pageIndex >= pages.size()) return CStr();
  CStr title = GetDisplayName() + CStr(u": ");
  const unsigned p = pages[pageIndex];
  if (p == IDS_MESSAGES_PAGE) return title + CStr(p);
  if (p == kBJHTabular) return title + CStr(static_cast<unsigned>(IDS_TABULAR_PAGE));
  title += PlotLabel(plots[p - 1].yData);
  if (plots[p - 1].yData == kBJHPlotCumVolume || plots[p - 1].yData == kBJHPlotCumArea)
    title += CStr(u" ") + CStr(static_cast<unsigned>(cumulativeOrder ? IDS_CUM_LAST : IDS_CUM_FIRST));
  return title;
}

CReportDataItemBase* CBJHBaseReportType::BuildPage(uint16_t p, CReportPageData& page, const GADList& data,
                                                   CReportDataItemBase* last) {
  CReportDataItemBase* after = AddValidationWarning(data, page, last);
  if (anyFailed_ && p == 0) return AddMessagesTable(page, after);
  int own = anyFailed_ ? p - 1 : p;
  if (data.empty() || GetResult(0).GetStatus() != CBJHCalc::kDone) {
    CStr text(static_cast<unsigned>(IDS_NOT_GENERATED));
    if (!GetErrorText(0).IsEmpty()) text += CStr(u" ") + GetErrorText(0);
    return AddLine(page, text, after);
  }
  for (int i = kBJHTabular; i <= kBJHAreaLogDeriv; ++i) {
    if (!reportFlags[static_cast<size_t>(i)]) continue;
    if (own-- > 0) continue;
    if (i == kBJHTabular) return BuildTabularPage(page, after);
    return BuildPlotPage(i - 1, page, data, after);
  }
  return after;
}

CReportDataItemBase* CBJHBaseReportType::BuildTabularPage(CReportPageData& page, CReportDataItemBase* last) {
  CReportStdTable table(&page, CFormattedText(GetDisplayName()), 6, 75, 775);
  for (uint16_t i = 0; i < 6; ++i) {
    const int kind = columns.GetColumn(i);
    table.SetColumnTitle(i, CFormattedText(ColumnLabel(kind)));
    table.SetColumnFormat(i, ColumnFmt());
    table.SetColumnWidth(i, 110);
    table.RightAlignColumn(i);
    std::vector<double> v;
    if (kind == kBJHColNone || !GetColumnData(kind, 0, v)) continue;
    // Boundary columns show each interval as "upper - lower".
    const bool boundaries = tabularMode == kBJHDataIntervals && (kind == kBJHColWidthRange || kind == kBJHColRelPressure);
    if (boundaries) {
      for (size_t k = 0; k + 1 < v.size(); ++k) {
        CFormattedText text(CStr(u"{%0-v%} - {%1-v%}"));
        text.AddValue(&ColumnFmt(), v[k]);
        text.AddValue(&ColumnFmt(), v[k + 1]);
        table.AddColumnFormattedText(i, text);
      }
    } else {
      table.AddColumnNumbers(i, v);
    }
  }
  CReportDataItemBase* item = table.GetItem(last);
  const CBJHCalc& c = GetResult(0);
  CStr totals = CStr(static_cast<unsigned>(IDS_TOTAL_VOLUME)) + CStr(u" ") +
                CStr(std::to_wstring(c.GetTotalVolume()).c_str()) + CStr(u"   ") +
                CStr(static_cast<unsigned>(IDS_TOTAL_AREA)) + CStr(u" ") + CStr(std::to_wstring(c.GetTotalArea()).c_str());
  return AddLine(page, totals, item);
}

CReportDataItemBase* CBJHBaseReportType::BuildPlotPage(int plot, CReportPageData& page, const GADList& data,
                                                       CReportDataItemBase* last) {
  const CBJHPlotData& pd = plots[static_cast<size_t>(plot)];
  CReportGraphData* graph = page.AddGraph(last, 75, 775);
  graph->SetTitle(CFormattedText(PlotLabel(pd.yData)));
  CReportGraphAxis* x = graph->AddAxis(0, 1, CStr(u"X-Axis"));
  CReportGraphAxis* y = graph->AddAxis(2, 2, CStr(u"Y-Axis"));
  if (x) {
    x->SetTitle(CFormattedText(ColumnLabel(kBJHColAverageWidth)));
    x->SetScale(pd.xAxis != 0, true, true, 0, 0);
  }
  if (y) y->SetTitle(CFormattedText(PlotLabel(pd.yData)));
  const size_t n = pd.overlayData == kBJHPlotAllDataSets ? std::min<size_t>(results_.size(), kMaxDataSets) : 1;
  for (size_t d = 0; d < n; ++d) {
    std::vector<double> xs, ys;
    if (!GetPlotCurve(pd.yData, static_cast<unsigned>(d), xs, ys)) continue;
    GAD* gad = DataSetAt(data, d);
    CReportGraphCurve* curve = graph->AddCurve(gad ? gad->GetDescription() : CStr(), 1, 2, 0);
    curve->SetXData(CDataSetColumn::Create(), 1);
    curve->SetYData(CDataSetColumn::Create(), 2);
    CNumVector<double> vx, vy;
    vx.SetSize(static_cast<uint32_t>(xs.size()));
    vy.SetSize(static_cast<uint32_t>(ys.size()));
    for (size_t k = 0; k < xs.size(); ++k) {
      vx[static_cast<uint32_t>(k)] = xs[k];
      vy[static_cast<uint32_t>(k)] = ys[k];
    }
    curve->SetPoints(vx, vy);
    curve->SetLineColor(GetSeriesColor(static_cast<uint16_t>(d)));
    curve->SetSymbol(GetSeriesSymbol(static_cast<uint16_t>(d)), false);
    curve->Show();
  }
  // Distributions imported from other instruments, over the volume plots.
  if (pd.overlayData == kBJHPlotImported || GetShowImportedData()) {
    const int kind = pd.yData == kBJHPlotCumVolume     ? SImportedPlotOptions::kCumulative
                     : pd.yData == kBJHPlotVolDeriv    ? SImportedPlotOptions::kPerWidth
                     : pd.yData == kBJHPlotVolLogDeriv ? SImportedPlotOptions::kPerDecade
                                                       : SImportedPlotOptions::kNone;
    AddImportedPoreCurves(*graph, data, kind, nullptr, cumulativeOrder == 0, derivativeAtBoundaries != 0);
  }
  return graph;
}

CReportDataItemBase* CBJHBaseReportType::AddValidationDetails(CReportPageData& page, const GADList& data,
                                                              CReportDataItemBase* last) {
  CReportDataItemBase* notGenerated = RunPlotReport(data, page, last);
  if (notGenerated != last) return notGenerated;
  CReportOptionsTable table(&page, CFormattedText(GetDisplayName()), 75, 775);
  for (const SCheck& c : EvaluateChecks()) table.AddTwoLineRow(CStr(c.label), c.status, c.remark);
  table.AddBlankRow();
  return table.GetItem(last);
}

CReportDataItemBase* CBJHBaseReportType::AddReportTable(CReportPageData& page, bool showLabels,
                                                        CReportDataItemBase* anchor) {
  auto table = CReportOptionsTable::CreateWithLabels(showLabels, &page, CFormattedText(GetDisplayName()), 75, 775);
  static const unsigned curveIds[] = {8770, 8771, 8772, 8773, 3615, 8774};
  table->AddTextRow(CStr(static_cast<unsigned>(IDS_OPT_THICKNESS)),
                    thicknessType < 6 ? CStr(curveIds[thicknessType]) : CStr(static_cast<unsigned>(10400)));
  if (const Equation* curve = const_cast<CBJHBaseReportType*>(this)->GetCurrentThicknessCurve())
    curve->AddOptionRows(*table);
  table->AddTextRow(CStr(static_cast<unsigned>(IDS_OPT_WIDTHS)),
                    CStr(std::to_wstring(minPoreWidth).c_str()) + CStr(u" - ") + CStr(std::to_wstring(maxPoreWidth).c_str()));
  if (IsBJH())
    table->AddTextRow(CStr(static_cast<unsigned>(IDS_OPT_KELVIN_FRACTION)), CStr(std::to_wstring(kelvinFraction).c_str()));
  if (IsBJH()) {
    static const unsigned corr[] = {3586, 8774, 8775};
    table->AddTextRow(CStr(static_cast<unsigned>(IDS_OPT_CORRECTION)),
                      correction >= 0 && correction <= 2 ? CStr(corr[correction]) : CStr(static_cast<unsigned>(10400)));
  }
  table->AddTextRow(CStr(static_cast<unsigned>(IDS_OPT_TABULAR_MODE)),
                    CStr(static_cast<unsigned>(tabularMode == kBJHFixedPoreWidths ? 5441 : 5442)));
  table->AddTextRow(CStr(static_cast<unsigned>(IDS_OPT_CUM_ORDER)),
                    CStr(static_cast<unsigned>(cumulativeOrder ? IDS_CUM_LAST : IDS_CUM_FIRST)));
  table->AddTextRow(CStr(static_cast<unsigned>(IDS_OPT_PRESSURE_RANGE)),
                    CStr(std::to_wstring(GetPressureRange().GetLower()).c_str()) + CStr(u" - ") +
                        CStr(std::to_wstring(GetPressureRange().GetUpper()).c_str()));
  if (tabularMode == kBJHFixedPoreWidths) fixedPores.AddOptionsRows(*table);
  for (const AdsData& e : adsorbateParameters.entries) {
    if (e.IsFree()) continue;
    wchar_t value[64];
    std::swprintf(value, 64, L"%.5f", UT_SmallLength().ToDisplay(e.values[0]));
    table->AddTextRow(CStr(static_cast<unsigned>(IDS_OPT_KELVIN)) + CStr(u" ") + e.name,
                      CStr(value) + CStr(u" ") + UT_SmallLength().GetLabel());
  }
  table->AddTextRow(CStr(u" "), CStr(u" "));
  return table->GetItem(anchor);
}
