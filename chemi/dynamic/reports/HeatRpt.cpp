#include "chemi/dynamic/reports/HeatRpt.h"

#include <algorithm>
#include <istream>
#include <ostream>
#include <sstream>

#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/ExperimentList.h"
#include "chemi/dynamic/FlowChemSample.h"
#include "chemi/dynamic/NexilReportQuantities.h"
#include "core/FormatText.h"
#include "core/StreamUtil.h"
#include "documents/SampleInformation.h"
#include "models/ActiveSurfaceCalc.h"
#include "models/GasLaw.h"
#include "reports/framework/ReportTableData.h"
#include "reports/framework/FormattedText.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportOptionsBase.h"
#include "reports/framework/ReportTables.h"

namespace {

CStr Text(unsigned id) { return CStr(id); }
using Generic1 = NFlowChem::DGeneric1;
using Generic3 = NFlowChem::DGeneric3;

}  // namespace

double HeatingRateAtPeak(const CExperiment& e, size_t i) {
  // The Kissinger plot needs the rate at which the sample was heated when
  // the peak reached its maximum: the slope of the recorded temperature
  // over the minute around it. The stored rate is a mean over the peak's
  // window, which takes in a final hold or a ramp's start; it stands in
  // only where the recording does not cover that minute.
  const double stored = e.GetPeakRampRate(i).GetValue();
  constexpr double kHalfSpanMs = 30000;
  const double at = e.GetPeakMaxTime(i).GetValue() * 60000.0;
  const SRecordedData::SChannel& c = e.Recorded().Channel(101);
  const size_t n = std::min(c.values.size(), c.times.size());
  if (n < 3 || c.times.front() > at - kHalfSpanMs || c.times[n - 1] < at + kHalfSpanMs) return stored;
  double sx = 0, sy = 0, sxx = 0, sxy = 0, m = 0;
  for (size_t k = 0; k < n; ++k) {
    const double t = static_cast<double>(c.times[k]);
    if (t < at - kHalfSpanMs || t > at + kHalfSpanMs) continue;
    const double x = (t - at) / 60000.0, y = c.values[k];
    sx += x;
    sy += y;
    sxx += x * x;
    sxy += x * y;
    m += 1;
  }
  const double d = m * sxx - sx * sx;
  if (m < 3 || !(d > 0)) return stored;
  return (m * sxy - sx * sy) / d;
}

CHeatRpt::CHeatRpt(const CFileSpec& file, EHrxState state) : CNexilReport(file, state) {
  Reset();
  Register();
}

CHeatRpt::CHeatRpt(CCoordSubset* owner) : CNexilReport(owner) {
  Reset();
  SetValid(true);
}

CHeatRpt::~CHeatRpt() = default;

CReportTypeBase* CHeatRpt::Clone(CCoordSubset* owner) const {
  auto* copy = new CHeatRpt(owner);
  copy->Register();
  return copy;
}

void CHeatRpt::Reset() {
  CNexilReport::Reset();
  showTable = true;
  showGraph = true;
  includeOverlays = false;
  calc_.reset();
  records_.clear();
}

bool CHeatRpt::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion() ? GetStoredVersion() : GetVersion();
  if (!CNexilReport::Read(is)) return false;
  uint8_t b = 0;
  if (v >= 2) {
    if (!zad::ReadLE(is, b)) return false;
    showTable = b != 0;
    if (!zad::ReadLE(is, b)) return false;
    showGraph = b != 0;
  }
  if (v >= 3) {
    if (!zad::ReadLE(is, b)) return false;
    includeOverlays = b != 0;
  }
  return !is.fail();
}

bool CHeatRpt::Write(std::ostream& os) {
  if (!CNexilReport::Write(os)) return false;
  zad::WriteLE(os, static_cast<uint8_t>(showTable ? 1 : 0));
  zad::WriteLE(os, static_cast<uint8_t>(showGraph ? 1 : 0));
  zad::WriteLE(os, static_cast<uint8_t>(includeOverlays ? 1 : 0));
  return os.good();
}

CStr CHeatRpt::GetPageTitle(uint16_t output) {
  if (output == 0) {
    if (showTable) return Text(IDS_TABLE_PAGE);
    if (showGraph) return Text(IDS_GRAPH_PAGE);
    return CStr();
  }
  if (output == 1 && showTable && showGraph) return Text(IDS_GRAPH_PAGE);
  return CStr();
}

std::vector<CStr> CHeatRpt::OverlayFiles() const {
  std::vector<CStr> files;
  auto* options = dynamic_cast<CReportOptionsBase*>(GetParent());
  if (!options) return files;
  const OverlayList& list = *options->GetOverlayList();
  for (uint16_t i = 0; i < list.GetCount(); ++i) files.push_back(list.GetFile(i));
  return files;
}

bool CHeatRpt::PrepareCalcs(CFlowChemSample& sample) {
  calc_.reset();
  records_.clear();
  usedOverlays_.clear();
  std::shared_ptr<CSelectedExperiments> stored = GetSelectedExperiments();
  CChemLibCollectedData* data = sample.GetChemCollectedData();
  std::shared_ptr<CExperimentList> own = data ? data->BuildExperimentGroups() : nullptr;
  if (!stored || !own) return false;
  // The stored selection is not changed by the walk.
  CSelectedExperiments selection;
  {
    std::stringstream copy;
    stored->Save(copy);
    copy.seekg(0);
    selection.Load(copy);
  }
  const std::vector<CStr> overlays = includeOverlays ? OverlayFiles() : std::vector<CStr>{};
  const bool labelled = !overlays.empty();
  const CFileSpec file = sample.GetFileSpec();
  std::vector<std::pair<double, double>> points;
  uint16_t offset = 0;
  for (size_t s = 0; s <= overlays.size(); ++s) {
    std::unique_ptr<CFlowChemSample> overlay;
    std::shared_ptr<CExperimentList> list = own;
    if (s > 0) {
      // The sample opens its own overlays: a relative path is taken from
      // the sample's folder, the sample itself is never its own overlay
      // (its peaks would enter the fit twice), and a file that is not a
      // valid sample is left out.
      overlay = sample.OpenOverlaySample(s - 1);
      CChemLibCollectedData* od = overlay ? overlay->GetChemCollectedData() : nullptr;
      list = od ? od->BuildExperimentGroups() : nullptr;
      if (!list) continue;
      usedOverlays_.push_back(overlay->GetFileSpec().GetFileName());
    }
    selection.SyncExperimentSelection(*list, s == 0 ? file : overlay->GetFileSpec(), false, offset);
    selection.SetSelectionLabelStyle(labelled ? 1 : 0);
    selection.InitNewSelections(0, 2);
    for (size_t t = 0; t < list->GetCount(); ++t) {
      CExperiment* e = list->GetAt(t);
      if (!e || e->GetPointCount() == 0) continue;
      const size_t at = offset + t;
      if (!selection.IsExperimentIncluded(at)) continue;
      if (at < selection.GetCount() && selection.GetAt(at).DiffersFrom(*e)) return false;
      if (!IsHeatExperimentType(e->GetExperimentType())) continue;
      const SExperimentHeading h(*e, static_cast<int32_t>(t));
      SHeatRecord r;
      r.label = labelled && at < selection.GetCount()
                    ? selection.GetAt(at).GetLabel()
                    : FormatTextWith(Text(IDS_EXPERIMENT_TITLE), static_cast<unsigned>(t + 1),
                                     e->GetDescription().ToWide());
      r.typeName = h.typeName;
      r.calibrationName = h.calibrationName;
      r.flowRate = DFlowRateChemL(h.startValue);
      r.initialValue = DTCDSignal(h.initialValue);
      r.inverted = h.inverted;
      for (uint16_t i = 0; i < e->GetPeakCount(); ++i) {
        SHeatPeakRecord p;
        p.label = FormatTextWith(CStr(u"%u"), static_cast<unsigned>(i + 1));
        p.maxTemperature = e->GetPeakMaxTemperature(i);
        p.startTemperature = e->GetPeakStartTemperature(i);
        p.endTemperature = e->GetPeakEndTemperature(i);
        p.heatingRate = DReportHeatingRate(HeatingRateAtPeak(*e, i));
        points.emplace_back(p.maxTemperature.GetValue() + NGasLaw::kT0, p.heatingRate.GetValue());
        r.peaks.push_back(std::move(p));
      }
      records_.push_back(std::move(r));
    }
    offset = static_cast<uint16_t>(offset + list->GetCount());
  }
  calc_ = std::make_shared<CDynamicHeatCalc>(points);
  return true;
}

CReportDataItemBase* CHeatRpt::BuildPage(uint16_t output, CFlowChemSample& sample, CReportPageData& page,
                                         CReportDataItemBase* after) {
  if (output == 0 && showTable) return BuildTable(page, after);
  if (showGraph && ((output == 0 && !showTable) || (output == 1 && showTable))) return BuildGraph(sample, page, after);
  return after;
}

CReportDataItemBase* CHeatRpt::BuildTable(CReportPageData& page, CReportDataItemBase* after) {
  CReportOptionsTable results(&page, CFormattedText(Text(IDS_RESULTS)), 75, 775);
  if (calc_ && calc_->HasPoints()) {
    results.AddTextRow(CStr(), Text(IDS_KISSINGER));
    // The Kissinger results are plain numbers of one decimal; the energy
    // names its unit behind them.
    const std::u16string energyUnit = DHeatOfAdsorption().GetUnits().GetLabel().Std();
    results.AddValueWithErrorRowById(IDS_ENERGY, Generic1(calc_->GetHeat()), Generic1(calc_->GetHeatError()),
                                     energyUnit.c_str());
    results.AddValueWithErrorRowById(IDS_SLOPE, Generic1(calc_->GetSlope()), Generic1(calc_->GetSlopeError()),
                                     nullptr);
    results.AddValueWithErrorRowById(IDS_INTERCEPT, Generic1(calc_->GetIntercept()),
                                     Generic1(calc_->GetInterceptError()), nullptr);
    // Three decimals in the same twelve places as the rows above.
    AddReportValueRowById(results, IDS_CORRELATION, Generic3(calc_->GetCorrelationCoefficient()), nullptr);
  } else {
    results.AddTextRow(CStr(), Text(IDS_TOO_FEW));
  }
  CReportDataItemBase* last = results.GetItem(after);
  if (!after) last->ClearAnchor();
  for (const SHeatRecord& r : records_) {
    CReportOptionsTable head(&page, CFormattedText(r.label), 75, 775);
    head.AddIdRow(IDS_TYPE_ROW, r.typeName);
    head.AddIdRow(IDS_CAL_ROW, r.calibrationName);
    head.AddIdRow(IDS_FLOW_ROW, r.flowRate.FormatWithUnit());
    head.AddIdRow(IDS_INITIAL_ROW, r.initialValue.FormatWithUnit());
    head.AddBoolRow(IDS_INVERTED_ROW, r.inverted);
    last = head.GetItem(last);
    CReportStdTable table(&page, CFormattedText(Text(IDS_PEAKS_TABLE)), 5, 75, 775);
    last = table.GetItem(last);
    table.SetColumnTitle(0, CFormattedText(Text(IDS_COL_PEAK)));
    table.SetColumnTitle(1, CFormattedText(UnitColumnTitle(Text(IDS_COL_MAX))));
    table.SetColumnTitle(2, CFormattedText(UnitColumnTitle(Text(IDS_COL_START))));
    table.SetColumnTitle(3, CFormattedText(UnitColumnTitle(Text(IDS_COL_END))));
    table.SetColumnTitle(4, CFormattedText(UnitColumnTitle(Text(IDS_COL_RATE))));
    for (uint16_t c = 1; c < 4; ++c) table.SetColumnFormat(c, MeasuredTempFmt());
    table.SetColumnFormat(4, ReportHeatingRateFmt());
    for (uint16_t c = 0; c < 5; ++c) table.RightAlignColumn(c);
    for (const SHeatPeakRecord& p : r.peaks) {
      table.AddColumnText(0, p.label);
      table.AddColumnNumber(1, p.maxTemperature.GetValue());
      table.AddColumnNumber(2, p.startTemperature.GetValue());
      table.AddColumnNumber(3, p.endTemperature.GetValue());
      table.AddColumnNumber(4, p.heatingRate.GetValue());
    }
  }
  return last;
}

CReportDataItemBase* CHeatRpt::BuildGraph(CFlowChemSample& sample, CReportPageData& page,
                                          CReportDataItemBase* after) {
  if (!calc_ || !calc_->HasPoints()) {
    CReportTextData* text = page.AddText();
    text->SetText(CFormattedText(Text(IDS_TOO_FEW)));
    text->SetRect(CRect4{30, 0, 775, 25}, true);
    if (after) text->PlaceAfter(after, 6);
    return text;
  }
  CReportGraphData* graph = page.AddGraph(after, 75, 775);
  graph->SetTitle(CFormattedText(Text(IDS_GRAPH_TITLE)));
  graph->SetRect(CRect4{30, 0, 775, 600}, true);
  graph->SetViewFlag(1);
  const Generic1 e(calc_->GetHeat()), err(calc_->GetHeatError());
  graph->SetSubtitle(CFormattedText(FormatTextWith(CStr(u"%s %s %s %s %s"), Text(IDS_ENERGY).ToWide(),
                                                   e.Format().ToWide(), Text(IDS_PLUS_MINUS).ToWide(),
                                                   err.Format().ToWide(),
                                                   DHeatOfAdsorption().GetUnits().GetLabel().ToWide())));
  CReportGraphAxis* x = graph->AddAxis(0, 1, Text(IDS_AXIS_X));
  CReportGraphAxis* y = graph->AddAxis(2, 2, Text(IDS_AXIS_Y));
  x->SetScale(true, true, true, 0, 1);
  y->SetScale(true, true, true, 0, 1);
  CStr title;
  const std::vector<CStr> overlays = includeOverlays ? OverlayFiles() : std::vector<CStr>{};
  if (overlays.empty()) {
    if (const CSampleInformationBase* info = sample.GetSampleInfo()) title = info->GetUserText(1);
  } else {
    // The samples whose points the fit holds.
    title = sample.GetFileSpec().GetFileName();
    for (const CStr& name : usedOverlays_) title += CStr(u", ") + name;
  }
  CReportGraphCurve* curve = graph->AddCurve(title, 1, 2, 0);
  curve->SetXData(CDataSetColumn::Create(), 1);
  curve->SetYData(CDataSetColumn::Create(), 2);
  const uint32_t n = std::min(calc_->GetX().GetCount(), calc_->GetY().GetCount());
  CNumVector<double> xs, ys;
  for (uint32_t i = 0; i < n; ++i) {
    xs.Append(calc_->GetX()[i]);
    ys.Append(calc_->GetY()[i]);
  }
  curve->SetPoints(xs, ys);
  curve->SetSmooth(false);
  curve->SetLineColor(255);
  curve->SetFillColor(255);
  curve->SetSymbol(4, false);
  curve->SetDrawMode(2);
  curve->Show();
  graph->AddCurveLine(calc_->GetSlope(), calc_->GetIntercept(), 1, 2);
  return graph;
}

CReportDataItemBase* CHeatRpt::AddReportTable(CReportPageData& page, bool showLabels, CReportDataItemBase* anchor) {
  CReportOptionsTable::Ptr table =
      CReportOptionsTable::CreateWithLabels(showLabels, &page, CFormattedText(Text(IDS_NAME)), 75, 775);
  table->AddBoolRow(IDS_OPT_TABLE, showTable);
  table->AddBoolRow(IDS_OPT_GRAPH, showGraph);
  AddSelectionRows(*table);
  return table->GetItem(anchor);
}
