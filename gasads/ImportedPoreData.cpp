#include "gasads/ImportedPoreData.h"

#include <sstream>
#include <string>

#include "core/Log.h"
#include "core/UnitTypes.h"
#include "core/Units.h"
#include "gasads/ReportOptionsSubset.h"
#include "reports/framework/DataSetColumn.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"

bool ReadImportedPoreData(const CReportOptionsSubset& options, CImportedPoreDataSetList& list, CStr* message) {
  list.Reset();
  const std::string& record = options.GetImportedPoreDataRecord();
  // An options object that never held any (a new sample) has no record.
  if (record.empty()) return true;
  std::istringstream is(record);
  CImportedPoreDataSetList read;
  // The whole record must be one list: bytes left over mean it is not what
  // was written.
  if (read.Load(is) && is.peek() == std::char_traits<char>::eof()) {
    list = read;
    return true;
  }
  list.Reset();
  if (message) *message = CStr(static_cast<unsigned>(IDS_IMPORTED_RECORD_DAMAGED));
  return false;
}

bool WriteImportedPoreData(CReportOptionsSubset& options, CImportedPoreDataSetList& list) {
  if (list.GetCount() > CImportedPoreDataSetList::kMaxSets) return false;
  std::ostringstream os;
  if (!list.Save(os)) return false;
  options.SetImportedPoreDataRecord(os.str(), static_cast<uint32_t>(list.GetCount()));
  return true;
}

CReportOptionsSubset* ImportedPoreDataOptions(const GADList& data) {
  for (const auto& d : data) {
    if (!d) continue;
    return dynamic_cast<CReportOptionsSubset*>(d->GetReportOptions());
  }
  return nullptr;
}

namespace {

// One imported set's distribution as plotKind draws it, into x and y; false
// when the set gives no points that way.
bool ImportedPoreSeries(const CImportedPoreDataSet& set, int plotKind, const CUnits* widthUnit, bool forward,
                        bool smoothed, CDataSetColumn& x, CDataSetColumn& y) {
  SImportedPlotOptions plot;
  plot.Kind = plotKind;
  set.AddToGraph(x, y, plot, widthUnit ? *widthUnit : UT_BJHPoreDim(), forward, smoothed);
  if (x.GetCount() == 0) return false;
  if (widthUnit && plotKind == SImportedPlotOptions::kPerWidth) {
    // A density per stored width (Å) becomes one per shown width.
    const double shownPerStored = widthUnit->ToDisplay(1.0);
    std::vector<double> perShown = y.GetNumbers();
    if (shownPerStored > 0)
      for (double& v : perShown) v /= shownPerStored;
    y.SetNumbers(perShown);
  }
  if (!widthUnit) {
    // Back to the stored widths the caller's other curves use.
    std::vector<double> stored = x.GetNumbers();
    for (double& v : stored) v = UT_BJHPoreDim().FromDisplayWith(v, {});
    x.SetNumbers(stored);
  }
  return true;
}

// One imported set laid on the graph as plotKind draws it; null when the set
// gives no points that way.
CReportGraphCurve* AddImportedPoreCurve(CReportGraphData& graph, const CImportedPoreDataSet& set, int plotKind,
                                        const CUnits* widthUnit, bool forward, bool smoothed, int xAxis, int yAxis,
                                        uint16_t series, const CStr& title) {
  auto x = CDataSetColumn::Create();
  auto y = CDataSetColumn::Create();
  if (!ImportedPoreSeries(set, plotKind, widthUnit, forward, smoothed, *x, *y)) return nullptr;
  CReportGraphCurve* c = graph.AddCurveWithData(title, x, xAxis, y, yAxis, nullptr, 0, {});
  c->SetDrawMode(3);
  c->SetLineColor(GetSeriesColor(series));
  c->SetPenStyle(2);
  c->SetSymbol(GetSeriesSymbol(series), true);
  c->Show();
  return c;
}

// The sets of the data sets' report options, or false (a damaged record
// logged) when there are none to lay.
bool ImportedSets(const GADList& data, CImportedPoreDataSetList& list) {
  const CReportOptionsSubset* options = ImportedPoreDataOptions(data);
  if (!options || options->GetImportedPoreDataCount() == 0) return false;
  CStr message;
  if (!ReadImportedPoreData(*options, list, &message)) {
    LogWarning(message);
    return false;
  }
  return true;
}

}  // namespace

size_t AddImportedPoreCurves(CReportGraphData& graph, const GADList& data, int plotKind, const CUnits* widthUnit,
                             bool forward, bool smoothed, int xAxis, int yAxis, int firstSeries) {
  if (plotKind < SImportedPlotOptions::kCumulative || plotKind >= SImportedPlotOptions::kNone) return 0;
  CImportedPoreDataSetList list;
  if (!ImportedSets(data, list)) return 0;
  size_t added = 0;
  uint16_t series = static_cast<uint16_t>(firstSeries >= 0 ? static_cast<size_t>(firstSeries) : data.size());
  for (const CImportedPoreDataSet& set : list)
    if (AddImportedPoreCurve(graph, set, plotKind, widthUnit, forward, smoothed, xAxis, yAxis, series, set.Name))
      ++series, ++added;
  return added;
}

size_t AddImportedPoreSampleCurves(CReportType& report, CReportGraphData& graph, const GADList& data, int plotKind,
                                   const CUnits& widthUnit, int xAxis, int yAxis, int firstSeries) {
  CImportedPoreDataSetList list;
  if (!ImportedSets(data, list)) return 0;
  size_t added = 0;
  uint16_t series = static_cast<uint16_t>(firstSeries);
  for (const CImportedPoreDataSet& set : list) {
    // The set keeps its legend entry and its series even when it gives no
    // points this way.
    CReportGraphCurve* c = report.AddSampleCurve(graph, set.Name, xAxis, yAxis, series++, 0, false, 0);
    ++added;
    if (plotKind < SImportedPlotOptions::kCumulative || plotKind >= SImportedPlotOptions::kNone) continue;
    auto x = CDataSetColumn::Create();
    auto y = CDataSetColumn::Create();
    if (!ImportedPoreSeries(set, plotKind, &widthUnit, true, false, *x, *y)) continue;
    c->SetXData(x, xAxis);
    c->SetYData(y, yAxis);
  }
  return added;
}

size_t AddImportedPoreCurvePairs(CReportGraphData& graph, const GADList& data, const SImportedCurveKind& first,
                                 const SImportedCurveKind& second, const CUnits* widthUnit, bool forward, int xAxis,
                                 int firstSeries) {
  CImportedPoreDataSetList list;
  if (!ImportedSets(data, list)) return 0;
  size_t added = 0;
  uint16_t series = static_cast<uint16_t>(firstSeries);
  for (const CImportedPoreDataSet& set : list) {
    // Both curves of a set share its series, one after the other.
    for (const SImportedCurveKind* k : {&first, &second})
      if (AddImportedPoreCurve(graph, set, k->plotKind, widthUnit, forward, k->smoothed, xAxis, k->yAxis, series,
                               set.Name + k->titleSuffix))
        ++added;
    ++series;
  }
  return added;
}
