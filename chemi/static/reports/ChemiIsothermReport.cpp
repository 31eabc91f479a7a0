#include "chemi/static/reports/ChemiIsothermReport.h"

#include <cmath>
#include <istream>
#include <limits>
#include <ostream>

#include "chemi/static/reports/ChemStatReportGen.h"
#include "core/FormatText.h"
#include "core/StreamUtil.h"
#include "reports/framework/DataSetColumn.h"
#include "reports/framework/PlotData.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "reports/framework/ReportTables.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The title of a column whose format shows the unit.
CStr IsoWithUnit(unsigned id, const CUnits&) { return UnitColumnTitle(CStr(id)); }

}  // namespace

CChemiIsothermReport::CChemiIsothermReport(const CFileSpec& file, EHrxState state) : CChemStatReportType(file, state) {
  CChemiIsothermReport::Reset();
  Register();
}

CChemiIsothermReport::CChemiIsothermReport(CCoordSubset* owner) : CChemStatReportType(owner) {
  CChemiIsothermReport::Reset();
  SetValid(true);
}

CChemiIsothermReport::~CChemiIsothermReport() = default;

CReportTypeBase* CChemiIsothermReport::Clone(CCoordSubset* owner) const {
  auto* copy = new CChemiIsothermReport(owner);
  copy->Register();
  return copy;
}

void CChemiIsothermReport::Reset() {
  plotOptions.Reset();
  pressureAxisLinear = showTable = showGraph = showFirst = showRepeat = 1;
  firstRange.Reset();
  secondRange.Reset();
}

bool CChemiIsothermReport::Read(std::istream& is) {
  if (GetStoredVersion() <= 1) {
    CPlotData old;
    if (!ReadNestedRecord(is, old)) return false;
    plotOptions.FromPlotData(old);
  } else if (!ReadNestedRecord(is, plotOptions)) {
    return false;
  }
  return zad::ReadLE(is, pressureAxisLinear) && zad::ReadLE(is, showTable) && zad::ReadLE(is, showGraph) &&
         zad::ReadLE(is, showFirst) && zad::ReadLE(is, showRepeat);
}

bool CChemiIsothermReport::Write(std::ostream& os) {
  if (!WriteNestedRecord(os, plotOptions)) return false;
  zad::WriteLE(os, pressureAxisLinear);
  zad::WriteLE(os, showTable);
  zad::WriteLE(os, showGraph);
  zad::WriteLE(os, showFirst);
  zad::WriteLE(os, showRepeat);
  return os.good();
}

uint16_t CChemiIsothermReport::GetOutputCount() {
  return static_cast<uint16_t>((showTable ? 1 : 0) + (showGraph ? 1 : 0) + (failed_ ? 1 : 0));
}

CChemiIsothermReport::EOutput CChemiIsothermReport::OutputOf(uint16_t output) const {
  std::vector<EOutput> outputs;
  if (failed_) outputs.push_back(kMessages);
  if (showTable) outputs.push_back(kTable);
  if (showGraph) outputs.push_back(kGraph);
  return output < outputs.size() ? outputs[output] : kNone;
}

CStr CChemiIsothermReport::GetPageTitle(uint16_t output) {
  switch (OutputOf(output)) {
    case kMessages: return CStr(static_cast<unsigned>(IDS_MESSAGES_PAGE));
    case kTable: return CStr(static_cast<unsigned>(IDS_TABLE_PAGE));
    case kGraph: return CStr(static_cast<unsigned>(IDS_GRAPH_PAGE));
    default: return CStr();
  }
}

bool CChemiIsothermReport::DoPlotReport(CChemStatReportGen& gen) {
  failed_ = 0;
  const uint16_t n = GetDataSetCount(gen);
  for (auto& p : points_) p.reset();
  if (n == 0) {
    AddNoDataError();
    failed_ = 1;
    return false;
  }
  const CChemStatPressureRange all;
  auto build = [&](uint16_t i) {
    auto p = std::make_unique<SPoints>();
    const CChemStatDataSet& set = *gen.GetAt(i);
    p->first = set.GetReportPoints(kListId, CAD::kFirst, 3, all, all);
    p->repeat = set.GetReportPoints(kListId, CAD::kRepeat, 3, all, all);
    p->hasFirst = !p->first.empty();
    points_[i] = std::move(p);
    return points_[i]->hasFirst;
  };
  if (!build(0)) {
    AddMessageId(IDS_NO_POINTS);
    AddMessageId(IDS_SAMPLE_FAILED);
    failed_ = 1;
    return false;
  }
  if (n > 1) {
    AddMessageId(IDS_MORE_DATA_SETS);
    for (uint16_t b = 1; b < n && b < kMaxDataSets; ++b) {
      AddMessageId(IDS_SPACER);
      AddMessage(CStr(static_cast<unsigned>(IDS_OVERLAY_LINE)) + gen.GetAt(b)->file.GetCompactPath(54));
      AddMessageId(IDS_SPACER);
      if (build(b)) {
        AddMessageId(IDS_OVERLAY_OK);
      } else {
        AddMessageId(IDS_NO_POINTS);
        failed_ = 1;
      }
    }
  }
  return true;
}

CReportDataItemBase* CChemiIsothermReport::BuildPage(uint16_t output, CSampleBase&, CReportPageData& page,
                                                     CChemStatReportGen* gen, CReportDataItemBase* after) {
  switch (OutputOf(output)) {
    case kMessages: return AddMessagesTable(page, after);
    case kTable: return gen ? BuildTable(page, *gen, after) : after;
    case kGraph: return gen ? BuildGraph(page, *gen, after) : after;
    default: return after;
  }
}

CStr CChemiIsothermReport::FormatMinutes(int minutes) {
  return FormatTextWith(CStr(u"%02d:%02d"), minutes / 60, minutes % 60);
}

CReportDataItemBase* CChemiIsothermReport::BuildTable(CReportPageData& page, CChemStatReportGen& gen,
                                                      CReportDataItemBase* after) {
  const CChemStatDataSet* set = gen.GetAt(0);
  if (!set) return after;
  CReportTextData* heading = page.AddText();
  heading->SetText(CFormattedText(CStr(static_cast<unsigned>(IDS_TABLE_PAGE))));
  heading->SetStyle(2);
  heading->Center();
  heading->SetRect(CRect4{75, 0, 775, 25}, true);
  heading->SetHeightForLines(1);
  if (after) heading->PlaceAfter(after, 6);
  else heading->ClearAnchor();
  const bool repeat = set->HasRepeatData();
  CReportStdTable table(&page, CFormattedText(CStr(static_cast<unsigned>(IDS_TABLE))), repeat ? 6 : 3, 75, 775);
  // Without the free space the quantities are not reduced: other titles say so.
  const unsigned lack = set->LacksFreeSpace() ? 0 : 1;
  const CUnits& pu = DPressureAbs().GetUnits();
  const CUnits& vu = DVolumeAds().GetUnits();
  table.SetColumnTitle(0, CFormattedText(IsoWithUnit(IDS_COL_PRESSURE + lack, pu)));
  table.SetColumnTitle(1, CFormattedText(IsoWithUnit(IDS_COL_QUANTITY + lack, vu)));
  table.SetColumnTitle(2, CFormattedText(CStr(static_cast<unsigned>(IDS_COL_TIME + lack))));
  if (repeat) {
    table.SetColumnTitle(3, CFormattedText(IsoWithUnit(IDS_COL_REPEAT_PRESSURE + lack, pu)));
    table.SetColumnTitle(4, CFormattedText(IsoWithUnit(IDS_COL_REPEAT_QUANTITY + lack, vu)));
    table.SetColumnTitle(5, CFormattedText(CStr(static_cast<unsigned>(IDS_COL_REPEAT_TIME + lack))));
  }
  for (uint16_t c = 0; c < table.GetColumnCount(); ++c) table.CenterColumn(c);
  table.SetColumnFormat(0, DPressureAbs().GetFmt());
  table.SetColumnFormat(1, DVolumeAds().GetFmt());
  if (repeat) {
    table.SetColumnFormat(3, DPressureAbs().GetFmt());
    table.SetColumnFormat(4, DVolumeAds().GetFmt());
  }
  auto fill = [&](int kind, int row, uint16_t column) {
    const CChemStatPressureTable& t = set->GetTable(kind);
    if (row >= 0 && row < t.GetCount() && !t.GetRow(static_cast<uint16_t>(row)).IsBlank()) {
      const CPressureData& r = t.GetRow(static_cast<uint16_t>(row));
      table.AddColumnNumber(column, r.Value(3));
      table.AddColumnNumber(column + 1, r.Value(4));
      table.AddColumnText(column + 2, FormatMinutes(r.minutes));
    } else {
      table.AddColumnNumber(column, kNaN);
      table.AddColumnNumber(column + 1, kNaN);
      table.AddColumnText(column + 2, CStr());
    }
  };
  for (const auto& [a, b] : set->GetPairs()) {
    fill(CAD::kFirst, a, 0);
    if (repeat) fill(CAD::kRepeat, b, 3);
  }
  return table.GetItem(heading);
}

void CChemiIsothermReport::SetIsothermAxisTitles(CReportGraphAxis* x, CReportGraphAxis* y, bool freeSpaceMissing) {
  if (!x || !y) return;
  // The axes add the user's units to their titles.
  x->SetTitle(CFormattedText(CStr(static_cast<unsigned>(IDS_AXIS_PRESSURE))));
  x->SetUnits(DPressureAbs().GetUnits());
  y->SetTitle(CFormattedText(CStr(static_cast<unsigned>(IDS_AXIS_QUANTITY + (freeSpaceMissing ? 1 : 0)))));
  y->SetUnits(DVolumeAds().GetUnits());
}

CReportDataItemBase* CChemiIsothermReport::BuildGraph(CReportPageData& page, CChemStatReportGen& gen,
                                                      CReportDataItemBase* after) {
  const CChemStatDataSet* first = gen.GetAt(0);
  if (!first) return after;
  const int mode = plotOptions.GetDrawMode();
  CReportGraphData* graph = page.AddGraph(after, 75, 775);
  graph->SetTitle(CFormattedText(CStr(static_cast<unsigned>(IDS_GRAPH_PAGE))));
  CReportGraphAxis* x = graph->AddAxis(0, 1, CStr(u"X-Axis"));
  CReportGraphAxis* y = graph->AddAxis(2, 2, CStr(u"Y-Axis"));
  const bool linear = pressureAxisLinear != 0;
  if (plotOptions.xAutoScale) x->SetScale(linear, !linear, true, 0, 1);
  else x->SetScale(linear, false, false, plotOptions.xMin.GetValue(), plotOptions.xMax.GetValue());
  if (plotOptions.yAutoScale) y->SetScale(true, false, true, 0, 1);
  else y->SetScale(true, false, false, plotOptions.yMin.GetValue(), plotOptions.yMax.GetValue());
  x->reversed = y->reversed = false;
  SetIsothermAxisTitles(x, y, first->LacksFreeSpace());
  // Curves hold stored values: the axes show them in the user's units.
  const CUnits& pu = DPressureAbs().GetUnits();
  auto addCurve = [&](const std::vector<CQdPoint>& points, bool skipZero, const CStr& title) -> CReportGraphCurve* {
    auto xs = CDataSetColumn::Create();
    auto ys = CDataSetColumn::Create();
    for (const CQdPoint& p : points) {
      if (skipZero && pu.ToDisplay(p.x) == 0) continue;
      xs->AddNumber(p.x);
      ys->AddNumber(p.y);
    }
    CReportGraphCurve* c = graph->AddCurveWithData(title, xs, 1, ys, 2, nullptr, 0, {});
    c->SetSmooth(1);
    return c;
  };
  auto hasRepeat = [](const SPoints& p) {
    for (const CQdPoint& q : p.repeat)
      if (q.y != 0) return true;
    return false;
  };
  const size_t n = gen.GetCount();
  const bool overlay = UsesAllDataSets() && n > 1;
  for (size_t i = 0; i < (overlay ? n : 1) && i < kMaxDataSets; ++i) {
    const SPoints* p = points_[i].get();
    if (!p) continue;
    const CStr base = gen.GetAt(i)->GetTitle() + CStr(u" : ");
    const COLORREF_t colour = GetSeriesColor(static_cast<uint16_t>(i));
    if (overlay ? showFirst != 0 : true) {
      CReportGraphCurve* c = addCurve(p->first, false, base + CStr(static_cast<unsigned>(IDS_FIRST_CURVE)));
      c->SetLineColor(colour);
      c->SetPenStyle(0);
      c->SetSymbol(overlay ? static_cast<int>(i) : 7, false);
      c->SetDrawMode(mode);
      c->SetVisible(overlay || showFirst != 0);
    }
    if ((overlay ? showRepeat != 0 : true) && hasRepeat(*p)) {
      CReportGraphCurve* c = addCurve(p->repeat, true, base + CStr(static_cast<unsigned>(IDS_REPEAT_CURVE)));
      c->SetLineColor(overlay ? colour : PaleColor(colour, 0.5f));
      c->SetPenStyle(0);
      c->SetSymbol(overlay ? static_cast<int>(i) : 4, false);
      c->SetDrawMode(mode);
      c->SetVisible(overlay || showRepeat != 0);
    }
  }
  return graph;
}

void CChemiIsothermReport::BuildIsothermGraph(CReportGraphData& graph, const CChemStatReportGen& gen, bool linear) {
  graph.ClearCurves();
  graph.SetTitle(CFormattedText(CStr(static_cast<unsigned>(IDS_GRAPH_PAGE))));
  CReportGraphAxis* x = graph.HasAxis(1) ? graph.GetAxis(1) : graph.AddAxis(0, 1, CStr(u"X-Axis"));
  CReportGraphAxis* y = graph.HasAxis(2) ? graph.GetAxis(2) : graph.AddAxis(2, 2, CStr(u"Y-Axis"));
  x->SetScale(linear, true, true, linear ? 0 : 1e-4, 1);
  x->reversed = false;
  graph.SetViewFlag(0);
  const CChemStatDataSet* first = gen.GetAt(0);
  SetIsothermAxisTitles(x, y, first && first->LacksFreeSpace());
  const uint16_t n = GetDataSetCount(gen);
  for (uint16_t i = 0; i < n && i < kMaxDataSets; ++i) {
    const CChemStatDataSet* set = gen.GetAt(i);
    if (!set) break;
    const CStr base = set->GetTitle() + CStr(u" : ");
    const COLORREF_t colour = GetSeriesColor(i);
    for (uint16_t kind = 0; kind < 2; ++kind) {
      CReportGraphCurve* c = AddReportCurve(
          graph, base + CStr(static_cast<unsigned>(kind == 0 ? IDS_FIRST_CURVE : IDS_REPEAT_CURVE)), 1, 2, i, 0,
          false, kind);
      c->SetLineColor(kind == 0 ? colour : PaleColor(colour, 0.5f));
      c->SetSymbol(kind == 0 ? 7 : 4, false);
      if (i > 0) c->SetDrawMode(1);
    }
  }
}

void CChemiIsothermReport::RefreshIsothermGraph(CReportGraphData& graph, const CChemStatReportGen& gen) {
  // The quantity's title says whether the free space is missing now: an
  // edit of the free space may have changed it.
  const CChemStatDataSet* first = gen.GetAt(0);
  if (graph.HasAxis(1) && graph.HasAxis(2))
    SetIsothermAxisTitles(graph.GetAxis(1), graph.GetAxis(2), first && first->LacksFreeSpace());
  // Curves hold stored values; a point at zero pressure is left out (the
  // logarithmic axis cannot show it, and the linear one shows the same).
  const CUnits& pu = DPressureAbs().GetUnits();
  const size_t curves = graph.GetCurves().size();
  for (size_t i = 0; i < gen.GetCount() && 2 * i < curves; ++i) {
    const CChemStatDataSet* set = gen.GetAt(i);
    for (int kind = CAD::kFirst; kind <= CAD::kRepeat; ++kind) {
      const size_t at = 2 * i + static_cast<size_t>(kind);
      if (at >= curves || !set) continue;
      CReportGraphCurve* c = graph.GetCurve(at);
      std::vector<double> xs, ys;
      const CChemStatPressureTable& t = set->GetTable(kind);
      for (uint16_t r = 0; r < t.GetCount(); ++r) {
        const double p = t.GetRow(r).Value(3);
        if (pu.ToDisplay(p) == 0) continue;
        xs.push_back(p);
        ys.push_back(t.GetRow(r).Value(4));
      }
      c->GetXData()->SetNumbers(xs);
      c->GetYData()->SetNumbers(ys);
    }
  }
}

CReportDataItemBase* CChemiIsothermReport::AddReportTable(CReportPageData& page, bool showLabels,
                                                          CReportDataItemBase* anchor) {
  CReportOptionsTable::Ptr table = CReportOptionsTable::CreateWithLabels(showLabels, &page, CFormattedText(CStr()), 75, 550);
  table->HideTitle();
  table->AddBoolRow(IDS_OPT_TABLE, showTable != 0);
  table->AddBoolRow(IDS_OPT_GRAPH, showGraph != 0);
  table->AddIdIdRow(IDS_OPT_LINEAR, pressureAxisLinear == 1 ? IDS_LINEAR : IDS_LOG);
  table->AddBoolRow(IDS_OPT_FIRST, showFirst != 0);
  table->AddBoolRow(IDS_OPT_REPEAT, showRepeat != 0);
  CReportDataItemBase* last = table->GetItem(anchor);
  if (showGraph) last = plotOptions.AddOptionRows(page, last, IDS_PLOT_OPTIONS, true, true, showLabels);
  return last;
}
