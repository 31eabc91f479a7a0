// Pages of the DFT reports: a messages page while a calculation failed or
// warned, then one page per selected output; the report's rows of the
// report-options page, the model and totals rows the result tables share,
// the summary block, the pressure checks of the validation report and the
// curve fillers of the graphs. Problems go into the messages list or onto
// the page, never into a message box, so printing and writing files run
// unattended.
#include <algorithm>

#include "core/FormatText.h"
#include "core/Log.h"
#include "core/PressureQuantities.h"
#include "core/UnitTypes.h"
#include "gasads/reports/DFTReportType.h"
#include "gasads/reports/DFTResultGraph.h"
#include "gasads/GAD.h"
#include "gasads/GasAdsQuantities.h"
#include "gasads/reports/GasAdsReportQuantities.h"
#include "gasads/ImportedPoreData.h"
#include "gasads/ReportOptionsSubset.h"
#include "reports/framework/DataSetColumn.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

namespace {

bool IsDualCalc(const CDFTCalc& c) { return c.GetFirstFitPointCount() < c.GetFitPointCount(); }

CStr Id(unsigned id) { return CStr(id); }

// Each imported distribution as a pair after the samples' curves: its
// cumulative volume on the left axis, then its density on the right one,
// named by the set and what it shows, in the series after the samples'.
void AddImportedPorePairs(CReportGraphData& graph, const GADList& data) {
  const CReportOptionsSubset* options = ImportedPoreDataOptions(data);
  if (!options || options->GetImportedPoreDataCount() == 0) return;
  CImportedPoreDataSetList list;
  CStr message;
  if (!ReadImportedPoreData(*options, list, &message)) {
    LogWarning(message);
    return;
  }
  uint16_t series = static_cast<uint16_t>(graph.GetCurves().size() / 2);
  for (const CImportedPoreDataSet& set : list) {
    // The right axis carries the samples' dV/dw, so the imported density
    // is drawn per width as well.
    const struct {
      int kind;
      unsigned title;
      int axis;
      uint16_t shade;
    } views[] = {{SImportedPlotOptions::kCumulative, 7568, 2, 0}, {SImportedPlotOptions::kPerWidth, 7577, 3, 1}};
    bool any = false;
    for (const auto& v : views) {
      SImportedPlotOptions plot;
      plot.Kind = v.kind;
      auto x = CDataSetColumn::Create();
      auto y = CDataSetColumn::Create();
      set.AddToGraph(*x, *y, plot, PoreWidthFmt().units, true, false);
      if (x->GetCount() == 0) continue;
      if (v.kind == SImportedPlotOptions::kPerWidth) {
        // A density per stored width (Å) becomes one per shown width, as
        // the samples' dV/dw is shown.
        const double shownPerStored = PoreWidthFmt().units.ToDisplay(1.0);
        std::vector<double> perShown = y->GetNumbers();
        if (shownPerStored > 0)
          for (double& d : perShown) d /= shownPerStored;
        y->SetNumbers(perShown);
      } else {
        // Cumulative volumes are read in cm³/g: they share the left axis
        // with the samples' curves in the user's volume unit.
        std::vector<double> shown = y->GetNumbers();
        for (double& v : shown) v = DFTPoreVolumeFmt().units.ToDisplay(v);
        y->SetNumbers(shown);
      }
      CReportGraphCurve* c = graph.AddCurveWithData(set.Name + CStr(u" ") + Id(v.title), x, 1, y, v.axis, nullptr, 0, {});
      if (!c) continue;
      c->ApplySeriesStyle(1, series, v.shade);
      c->Show();
      any = true;
    }
    if (any) ++series;
  }
}


}  // namespace

// ---- pages -------------------------------------------------------------------

uint16_t CDFTReportType::GetSelectedOutputCount() {
  const uint16_t m = hasMessagesPage_ ? 1 : 0;
  if (!resultsValid_) return m;
  uint16_t n = 0;
  for (uint16_t i = 0; i < outputs_.GetCount(); ++i)
    if (outputs_.GetAt(i) && outputs_.GetAt(i)->GetEnabled()) ++n;
  return static_cast<uint16_t>(m + n);
}

CDFTSubReport* CDFTReportType::FindPageOutput(uint16_t n) const {
  for (uint16_t i = 0; i < outputs_.GetCount(); ++i) {
    CDFTSubReport* o = GetOutput(i);
    if (!o || !o->GetEnabled()) continue;
    if (n-- == 0) return o;
  }
  return nullptr;
}

CStr CDFTReportType::GetPageTitle(uint16_t n) {
  CStr title = GetTypeName() + CStr(u" ");
  if (hasMessagesPage_) {
    if (n == 0) return title + CStr(u" ") + Id(IDS_MESSAGES_PAGE);
    --n;
  }
  CDFTSubReport* o = FindPageOutput(n);
  if (!o) o = GetOutput(0);
  if (o) title += o->GetDisplayName();
  return title;
}

CReportDataItemBase* CDFTReportType::BuildPage(uint16_t n, CReportPageData& page, const GADList& data,
                                               CReportDataItemBase* last) {
  CReportDataItemBase* after = AddValidationWarning(data, page, last);
  if (hasMessagesPage_) {
    if (n == 0) return AddMessagesTable(page, after);
    --n;
  }
  if (!resultsValid_) return after;
  CDFTSubReport* o = FindPageOutput(n);
  if (!o) return after;
  return o->BuildItems(*this, data, results_, page, after);
}

CReportDataItemBase* CDFTReportType::AddReportTable(CReportPageData& page, bool showLabels,
                                                    CReportDataItemBase* anchor) {
  auto table = CReportOptionsTable::CreateWithLabels(showLabels, &page, CFormattedText(GetDisplayName()), 75, 775);
  CReportTableData* item = table->GetItem(anchor);
  table->AddIdRow(IDS_MODEL_TYPE, Id(modelSpec.type != 0 ? 3342 : 3343));
  table->AddIdRow(IDS_MODEL_GEOMETRY, Id(modelSpec.geometry == 0 ? 3344 : 3345));
  table->AddIdRow(IDS_MODEL_NAME, modelSpec.name);
  if (IsDualModel()) {
    CFileSpec file;
    file = secondSampleFile;
    table->AddIdRow(IDS_SECOND_FILE, file.GetCompactPath(54));
    table->AddIdRow(IDS_SECOND_MODEL, secondModelSpec.name);
  }
  table->AddIdRow(IDS_REGULARIZATION, regularization.GetDescription());
  if (IsPoreSizeType()) table->AddIdRow(IDS_BRANCH, GetBranchText());
  return outputs_.AddOptionsTable(page, showLabels, item);
}

void CDFTReportType::AddModelRows(CReportOptionsTable& table, const CDFTCalc& calc) {
  table.SetCompactLabels(true);
  table.SetCentredValues(true);
  table.AddTextRow(CStr(), FormatTextWith(Id(IDS_KIND_ROW), modelSpec.GetCategoryText().ToWide(),
                                          modelSpec.text3.ToWide()));
  table.AddTextRow(CStr(), FormatTextWith(Id(IDS_NAME_ROW), modelSpec.name.ToWide()));
  if (IsDualCalc(calc)) {
    table.AddTextRow(CStr(), Id(IDS_SECOND_FILE) + secondDescription_);
    table.AddTextRow(CStr(), Id(IDS_SECOND_MODEL) + secondModelSpec.name);
  }
  // A dual report whose second isotherm could not be used says so on the
  // page: its distribution is a fit of the first isotherm alone.
  if (IsDualModel() && secondMissing_) table.AddTextRow(CStr(), Id(IDS_SECOND_MARK));
  if (IsPoreSizeType()) table.AddTextRow(CStr(), Id(IDS_BRANCH) + CStr(u" ") + GetBranchText());
  size_t index = 0;
  for (size_t i = 0; i < results_.size(); ++i)
    if (results_[i].get() == &calc) index = i;
  // The automatic choice names the parameter it took.
  CStr chosen = CDFTRegularization::ParamFmt().Format(GetResultParameter(index));
  chosen.Trim();
  const CStr reg = IsResultAutomatic(index) ? FormatTextWith(Id(IDS_AUTO_REG), chosen.ToWide())
                                            : CDFTRegularization(GetResultParameter(index)).GetDescription();
  table.AddTextRow(CStr(), FormatTextWith(Id(IDS_REG_ROW), reg.ToWide()));
  CFormattedText rms(Id(IDS_RMS_ROW));
  rms.AddValue(DVolumeAdsErr(calc.GetRmsResidual()));
  table.AddRow(CFormattedText(CStr()), rms);
}

void CDFTReportType::FillPoreTotalsTable(CReportStdTable& table, const CDFTCalc& calc) {
  static const int widths[5] = {225, 50, 100, 50, 125};
  for (uint16_t i = 0; i < 5 && i < table.GetColumnCount(); ++i) {
    table.SetColumnTitle(i, CFormattedText(CStr()));
    table.CenterColumn(i);
    table.SetColumnWidth(i, widths[i]);
  }
  CNumVector<double> w;
  calc.GetPoreWidths(w);
  // Widths and totals travel as numbers with their formats, so that exports
  // write them as numbers beside their units.
  auto widthText = [&](double v) {
    CFormattedText t(CStr(u"{%0%}"));
    t.AddValue(&PoreWidthFmt(), v);
    return t;
  };
  const CFormattedText wmin = w.IsEmpty() ? CFormattedText() : widthText(w[0]);
  const CFormattedText wmax = w.IsEmpty() ? CFormattedText() : widthText(w.Last());
  auto row = [&](unsigned label, const char16_t* relation, const CFormattedText& width, unsigned valueId,
                 const CFmtNum& fmt, double value) {
    table.AddColumnText(0, Id(label));
    table.AddColumnText(1, CStr(relation));
    table.AddColumnFormattedText(2, width);
    table.AddColumnText(3, CStr(u":"));
    CFormattedText total(FormatTextWith(Id(valueId), std::wstring(L"{%0-v%}")));
    total.AddValue(&fmt, value);
    table.AddColumnFormattedText(4, total);
  };
  if (calc.HasVolumeBelowRange())
    row(IDS_VOLUME_BELOW, u"<", wmin, IDS_VOLUME_VALUE, DFTPoreVolumeFmt(), calc.GetVolumeBelowRange());
  row(IDS_VOLUME_TOTAL, u"<=", wmax, IDS_VOLUME_VALUE, DFTPoreVolumeFmt(), calc.GetTotalPoreVolume());
  if (calc.HasAreaAboveRange())
    row(IDS_AREA_ABOVE, u">", wmax, IDS_AREA_VALUE, DFTSurfaceAreaFmt(), calc.GetAreaAboveRange());
  row(IDS_AREA_TOTAL, u">=", wmin, IDS_AREA_VALUE, DFTSurfaceAreaFmt(), calc.GetTotalSurfaceArea());
}

void CDFTReportType::AddTotalAreaRow(CReportOptionsTable& table, const CDFTCalc& calc) {
  table.AddTextRow(CStr(), FormatTextWith(Id(IDS_TOTAL_AREA_ROW), DFTSurfaceAreaFmt().Format(calc.GetTotalSurfaceArea()).ToWide()));
}

CReportDataItemBase* CDFTReportType::AddSummaryBlock(CReportPageData& page, uint32_t tableNumber,
                                                     CReportDataItemBase* after) {
  std::shared_ptr<CDFTCalc> calc = GetResult(0);
  if (IsPoreSizeType()) {
    auto table = CReportStdTable::CreateTitled(false, &page, CFormattedText(CStr(u" ")), 5, 75, 775);
    CReportTableData* item = table->GetItem(after);
    item->SetTableNumber(tableNumber);
    FillPoreTotalsTable(*table, *calc);
    return item;
  }
  CReportOptionsTable table(&page, CFormattedText(CStr()), 75, 775);
  table.SetCompactLabels(true);
  table.SetCentredValues(true);
  CReportTableData* item = table.GetItem(after);
  item->SetTableNumber(tableNumber);
  AddTotalAreaRow(table, *calc);
  return item;
}

// ---- validation ----------------------------------------------------------------

bool CDFTReportType::AddPressureChecks(const GADList& data, CReportOptionsTable* table) {
  const GAD* gad = DataSetAt(data, 0);
  if (!gad) return false;
  CQdPointTable points;
  gad->GetReportPoints(points, 1, *this);
  if (points.empty()) return false;
  const double first = points.front().x, last = points.back().x;
  bool flagged = false;
  // The kernel's lowest pressures describe the narrowest pores: an isotherm
  // that starts above 0.1 mmHg in 760 cannot resolve them.
  if (first > 0.1 / 760) {
    flagged = true;
    if (table) table->AddTwoLineRow(Id(IDS_PRESSURE_CHECK), Id(IDS_LOW_FLAGGED), Id(IDS_LOW_NOTE));
  } else if (table) {
    table->AddTwoLineRow(Id(IDS_PRESSURE_CHECK), Id(IDS_CHECK_PASSED), CStr());
  }
  const double limit = IsPoreSizeType() ? 0.9 : 0.6;
  if (last > limit) {
    flagged = true;
    if (table)
      table->AddTwoLineRow(CStr(u" "), Id(IsPoreSizeType() ? IDS_HIGH_FLAGGED : IDS_ENERGY_HIGH_FLAGGED),
                           Id(IsPoreSizeType() ? IDS_HIGH_NOTE : IDS_ENERGY_HIGH_NOTE));
  } else if (table) {
    table->AddTwoLineRow(CStr(u" "), Id(IDS_CHECK_PASSED), CStr());
  }
  return flagged;
}

bool CDFTReportType::RunChecks(const GADList& data) { return AddPressureChecks(data, nullptr); }

CReportDataItemBase* CDFTReportType::AddValidationDetails(CReportPageData& page, const GADList& data,
                                                          CReportDataItemBase* last) {
  CReportDataItemBase* r = RunPlotReport(data, page, last);
  if (r != last) return r;
  CReportOptionsTable table(&page, CFormattedText(GetDisplayName()), 75, 775);
  CReportTableData* item = table.GetItem(last);
  AddPressureChecks(data, &table);
  table.AddBlankRow();
  return item;
}

// ---- curves --------------------------------------------------------------------

void CDFTReportType::AddDistributionCurve(CReportGraphCurve& curve, const CDFTCalc& calc, int kind) const {
  curve.ClearPoints();
  if (kind <= 1 || kind == CDFTResultGraph::kImported || kind > 10) return;
  const bool energy = calc.GetCategory() == DFTAllColumns;
  CNumVector<double> x, y;
  calc.GetPoreWidths(x);
  const CUnits* yUnits = nullptr;
  switch (kind) {
    case CDFTResultGraph::kCumArea: calc.GetCumulativeArea(y); yUnits = &DFTSurfaceAreaFmt().units; break;
    case CDFTResultGraph::kIncArea: calc.GetIncrementalArea(y); yUnits = &DFTSurfaceAreaFmt().units; break;
    case CDFTResultGraph::kAreaDLogW: calc.GetAreaDLogW(y); yUnits = &DFTSurfaceAreaFmt().units; break;
    case CDFTResultGraph::kCumVolume: calc.GetCumulativeVolume(y); yUnits = &DFTPoreVolumeFmt().units; break;
    case CDFTResultGraph::kIncVolume: calc.GetIncrementalVolume(y); yUnits = &DFTPoreVolumeFmt().units; break;
    case CDFTResultGraph::kVolumeDLogW: calc.GetVolumeDLogW(y); yUnits = &DFTPoreVolumeFmt().units; break;
    case CDFTResultGraph::kAreaDW:
      calc.GetAreaDW(y);
      // A derivative over energies has no length unit to convert.
      yUnits = energy ? nullptr : &UT_SmallLength_Inv();
      break;
    case CDFTResultGraph::kVolumeDW: calc.GetVolumeDW(y); yUnits = &UT_SmallLength_Inv(); break;
    default: return;
  }
  if (x.GetCount() != y.GetCount()) return;
  const CUnits& xUnits = energy ? SurfaceEnergyFmt().units : PoreWidthFmt().units;
  for (uint32_t i = 0; i < x.GetCount(); ++i)
    curve.AddPoint(xUnits.ToDisplay(x[i]), yUnits ? yUnits->ToDisplay(y[i]) : y[i]);
}

void CDFTReportType::AddFittedPoints(CReportGraphCurve& curve, const CDFTCalc& calc, int from, int to) const {
  curve.ClearPoints();
  const CNumVector<double>& p = calc.GetFitPressures();
  const CNumVector<double>& q = calc.GetFittedAmounts();
  for (int i = std::max(0, from); i < to && i < static_cast<int>(std::min(p.GetCount(), q.GetCount())); ++i)
    curve.AddPoint(p[static_cast<uint32_t>(i)], q[static_cast<uint32_t>(i)]);
}

void CDFTReportType::AddFittedCurve(CReportGraphCurve& curve, const CDFTCalc& calc) const {
  AddFittedPoints(curve, calc, 0, calc.GetFirstFitPointCount());
}

void CDFTReportType::AddSecondFittedCurve(CReportGraphCurve& curve, const CDFTCalc& calc) const {
  AddFittedPoints(curve, calc, calc.GetFirstFitPointCount(), calc.GetFitPointCount());
}

void CDFTReportType::FillSecondIsothermColumns(CReportGraphCurve& curve) const {
  CDataSetColumn::Ptr x = curve.GetXData(), y = curve.GetYData();
  if (!x) curve.SetXData(x = CDataSetColumn::Create(), curve.GetXAxis());
  if (!y) curve.SetYData(y = CDataSetColumn::Create(), curve.GetYAxis());
  x->Clear();
  y->Clear();
  for (const CQdPoint& p : secondPoints_) {
    x->AddNumber(p.x);
    y->AddNumber(p.y);
  }
}

int CDFTReportType::AddSecondIsothermCurve(CReportGraphCurve& curve) const {
  FillSecondIsothermColumns(curve);
  if (!curve.GetXData() || curve.GetXData()->GetCount() == 0) return -1;
  const bool had = curve.GetSlot(4).present && curve.GetSlot(4).data;
  CDataSetColumn::Ptr state = had ? curve.GetSlot(4).data : CDataSetColumn::Create();
  state->Clear();
  const double lower = secondRange.GetLower(), upper = secondRange.GetUpper();
  const std::vector<double>& xs = curve.GetXData()->GetNumbers();
  for (size_t i = 0; i < xs.size(); ++i) {
    const bool excluded = i < secondExclusions_.size() && secondExclusions_[i] != 0;
    state->AddNumber(lower <= xs[i] && xs[i] <= upper && !excluded ? 1.0 : 0.0);
  }
  if (!had) curve.SetData(4, state, 0);
  return static_cast<int>(xs.size());
}

void CDFTReportType::SetupEditorGraph(CReportGraphData& graph) const {
  if (const auto* g = dynamic_cast<const CDFTResultGraph*>(GetOutput(2))) g->SetupOverlayGraph(graph);
}

void CDFTReportType::FillEditorGraph(CReportGraphData& graph, const GADList& data) const {
  const auto* combined = dynamic_cast<const CDFTResultGraph*>(GetOutput(2));
  if (!combined) return;
  // A failed recalculation leaves no results: the graph must not keep
  // showing the previous one.
  graph.ClearCurves();
  combined->BuildOverlayCurves(*this, graph, results_, data);
  // One sample alone: its derivative takes the colour of the right axis.
  if (IsPoreSizeType() && IsBeingEdited() && !GetAllDataSets() && !GetShowImportedData() && graph.GetCurves().size() > 1)
    graph.GetCurve(1)->SetLineColor(GetSeriesColor(1));
  // Distributions imported from other instruments, each in both views,
  // once the interactive run has every data set's result.
  if (IsPoreSizeType() && IsBeingEdited() && GetShowImportedData() &&
      const_cast<CDFTReportType*>(this)->IsComplete(data)) {
    AddImportedPorePairs(graph, data);
  }
}
