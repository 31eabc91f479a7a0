#include "chemi/dynamic/ui/FlowChemExport.h"

#include "core/ClassicNumber.h"
#include "reports/framework/ReportTableData.h"
#include "reports/framework/ReportOptionsBase.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "adsorptive/AdsorptiveDataSubset.h"
#include "adsorptive/GasDescription.h"
#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/ExperimentList.h"
#include "chemi/dynamic/FlowChemQuantities.h"
#include "chemi/dynamic/FlowChemSample.h"
#include "chemi/dynamic/FlowChemSampleInfo.h"
#include "chemi/dynamic/MSExperiment.h"
#include "chemi/dynamic/NexilCalibrationData.h"
#include "chemi/dynamic/NexilReportOptions.h"
#include "chemi/dynamic/NexilReportQuantities.h"
#include "chemi/dynamic/SignalFormats.h"
#include "chemi/dynamic/program/ChemLibAnalysisConditions.h"
#include "chemi/dynamic/program/ChemLibTaskBase.h"
#include "chemi/dynamic/program/FlowChemSampleGases.h"
#include "chemi/dynamic/program/FlowChemStepReport.h"
#include "chemi/dynamic/program/StepQuantities.h"
#include "chemi/dynamic/ui/FlowChemExportOptions.h"
#include "chemi/dynamic/ui/FlowChemExportOptionsEditor.h"
#include "core/FormatText.h"
#include "core/Log.h"
#include "documents/DocText.h"
#include "documents/FileManager.h"
#include "core/UnitTypes.h"
#include "documents/DocumentShell.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleLog.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/SubsetOptions.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "reports/framework/ReportDest.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

namespace NFlowChem {

namespace {

enum : unsigned {
  IDS_HEAD_INFO = 1821,
  IDS_HEAD_CONDITIONS = 1835,
  IDS_HEAD_REPORT_OPTIONS = 1898,
  IDS_HEAD_GASES = 3240,
  IDS_HEAD_STEPS = 3240,
  IDS_HEAD_ENTERED = 1916,
  IDS_HEAD_COLLECTED = 1917,
  IDS_ROW_ORIGIN = 21801,
  IDS_ROW_AMB_TEMP = 21803,
  IDS_ROW_AMB_PRESS = 21804,
  IDS_ROW_SAT_PRESS = 21805,
  IDS_ROW_START = 21806,
  IDS_ROW_END = 21807,
  IDS_ROW_FIT_PEAKS = 21808,
  IDS_ROW_EXPERIMENT = 21750,
  IDS_ROW_CALIBRATION = 21751,
  IDS_ROW_TYPE = 21752,
  IDS_ROW_FLOW_AT_START = 21753,
  IDS_ROW_CONCENTRATION = 21762,
  IDS_ROW_INJECTION_VOLUME = 21763,
  IDS_TYPE_FIRST = 21421,
  IDS_COL_PEAK = 21612,
  IDS_COL_PEAK_START = 21600,
  IDS_COL_PEAK_END = 21601,
  IDS_COL_PEAK_MAX_TEMP = 21606,
  IDS_COL_AREA = 21608,
  IDS_COL_AREA_PER_MASS = 21609,
  IDS_COL_VOLUME = 21610,
  IDS_ROWS_CUT = 22021,
  IDS_COL_TIME = 22778,
  IDS_COL_TEMPERATURE = 22779,
  IDS_COL_SIGNAL = 22780,
  IDS_COL_CAL_FLOW = 22781,
  IDS_COL_INJECTION = 22782,
  IDS_COL_AUX5 = 22785,
  IDS_COL_AUX6 = 22786,
  IDS_COL_CAL_CONC = 22899,
  IDS_COL_CARRIER = 22974,
  IDS_COL_LOOP = 22975,
  IDS_COL_REFLUX = 22976,
  IDS_COL_SWITCH = 22895,
  IDS_COL_ACTIVE_FLOW = 22896,
  IDS_PAGE_TITLE = 2436,
};
constexpr uint32_t kRowsOnScreen = 1000;
constexpr uint16_t kReportFrameFlowChem = 219;

CStr Text(unsigned id) { return CStr(id); }
CFormattedText Title(const CStr& s) { return CFormattedText(s); }

CReportDataItemBase* Place(CReportTableData* item, CReportDataItemBase* after) {
  if (!after && item) item->ClearAnchor();
  return item;
}

// Times of the points kept when thinning to `interval` (same unit).
template <class T>
bool TakeAfter(T t, T& next, T interval) {
  if (t < next) return false;
  next = t + interval;
  return true;
}

// Raw instrument numbers keep eight significant digits in the text
// outputs (a fixed number of decimals cuts small signals and flows to
// zero): the base format's units in general notation of precision 8. The
// cells stay numbers, so a spreadsheet holds the whole value.
CFmtNum Significant8(const CFmtNum& base) {
  const SNumFormatSpec general{0, 8, 3};
  return CFmtNum(base.minimum, base.maximum, base.defaultValue, general, general, base.units);
}

// The detector's signal in mV and its peak areas in mV·min; a mass
// spectrometer's on a scale of its own.
const CUnits& SignalUnits(const CExperiment& e) { return GetCalibrationXUnits(0, e.IsMassSpecData()); }
const CUnits& AreaUnits(const CExperiment& e) { return GetCalibrationXUnits(2, e.IsMassSpecData()); }
CStr SignalTitle(const CExperiment& e) { return TitleWithUnit(Text(IDS_COL_SIGNAL), SignalUnits(e)); }
// The areas divided by the sample's mass, which is kept in grams.
CStr AreaPerMassTitle(const CExperiment& e) {
  const CStr area = AreaUnits(e).GetLabel();
  if (area.IsEmpty()) return Text(IDS_COL_AREA_PER_MASS);
  return Text(IDS_COL_AREA_PER_MASS) + u" (" + area + u"/" + UT_Mass().GetLabel() + u")";
}

void AddMarkerRow(CReportStdTable& table) {
  for (uint16_t c = 0; c < table.GetColumnCount(); ++c) table.AddColumnText(c, CStr(u"..."));
}

// The recorded-data table of an experiment other than a breakthrough one.
CReportDataItemBase* AddRecordedTable(CExperiment& e, CReportPageData& page, const CFlowChemExportOptions& o,
                                      CReportDataItemBase* after, uint32_t limit, bool auxNamedByModel) {
  std::vector<double> E;
  for (const SStatusEvent& s : e.GetStatusEvents(false))
    if (s.code >= 1 && s.code <= 3) E.push_back(s.minutes);
  std::vector<double> T, V0, T3, V3, T5, V5;
  e.GetSeries(0, V0, T, false, true);
  if (o.UsesCalibratedColumns() && e.CalibrationApplies()) {
    if (!e.GetCalibration().IsPlainInverted()) e.GetSeries(3, V3, T3, false, true);
    e.GetSeries(5, V5, T5, false, true);
  }
  if (o.UsesTimeRange()) {
    const double from = o.GetTimeStart().GetValue(), to = o.GetTimeEnd().GetValue();
    auto trim = [&](std::vector<double>& t, std::vector<double>& v) {
      std::vector<double> t2, v2;
      for (size_t j = 0; j < t.size() && j < v.size(); ++j)
        if (t[j] >= from && t[j] <= to) {
          t2.push_back(t[j]);
          v2.push_back(v[j]);
        }
      t.swap(t2);
      v.swap(v2);
    };
    trim(T, V0);
    if (!V3.empty()) trim(T3, V3);
    if (!V5.empty()) trim(T5, V5);
  }
  std::vector<double> temperature, aux5, aux6, carrier, loop, reflux;
  if (e.IsTypeSevenOrEleven()) e.GetRefluxTemperatureAtTimes(temperature, T);
  else e.InterpolateChannelOne(temperature, T, false);
  if (e.HasChannel(105)) e.GetChannelAtTimes(105, aux5, T);
  if (e.HasChannel(106)) e.GetChannelAtTimes(106, aux6, T);
  if (e.HasChannel(103)) e.GetChannelAtTimes(103, carrier, T);
  if (e.HasChannel(102)) e.GetChannelAtTimes(102, loop, T);
  if (e.HasChannel(108)) e.GetRefluxTemperatureAtTimes(reflux, T);

  struct SColumn {
    CStr title;
    const CFmtNum* format;
    const std::vector<double>* values;
    bool significant8 = false;  // eight significant digits
  };
  const size_t n = T.size();
  const bool rows = V0.size() == n && temperature.size() == n;
  std::vector<SColumn> columns = {{Text(IDS_COL_TIME), &ExportTimeFmt(), &T},
                                  {UnitColumnTitle(CStr(IDS_COL_TEMPERATURE)), &MeasuredTempFmt(), &temperature},
                                  {SignalTitle(e), &TCDSignalFmt(), &V0, true}};
  if (!V3.empty()) columns.push_back({Text(IDS_COL_CAL_CONC), &GetPlainNumberFormat(6), &V3, true});
  if (!V5.empty())
    columns.push_back({UnitColumnTitle(CStr(IDS_COL_CAL_FLOW)), &FlowRateChemLFmt(), &V5, true});
  const size_t injectionColumn = columns.size();
  columns.push_back({Text(IDS_COL_INJECTION), &GetPlainNumberFormat(0), nullptr});
  const size_t firstChannel = columns.size();
  if (!aux5.empty())
    columns.push_back({Text(auxNamedByModel ? 22783u : IDS_COL_AUX5), &AuxInputSignalFmt(), &aux5, auxNamedByModel});
  if (!aux6.empty()) columns.push_back({Text(auxNamedByModel ? 22784u : IDS_COL_AUX6), &AuxInputSignalFmt(), &aux6});
  if (!carrier.empty()) columns.push_back({UnitColumnTitle(CStr(IDS_COL_CARRIER)), &FlowRateChemLFmt(), &carrier});
  if (!loop.empty()) columns.push_back({UnitColumnTitle(CStr(IDS_COL_LOOP)), &FlowRateChemLFmt(), &loop});
  // The reflux temperature is set and drawn in degrees Celsius whatever the
  // user's temperature unit; the export shows it as the graph does.
  if (!reflux.empty()) columns.push_back({UnitColumnTitle(CStr(IDS_COL_REFLUX)), &RefluxTempFmt(), &reflux});

  const auto N = static_cast<uint16_t>(columns.size());
  CReportStdTable::Ptr table = CReportStdTable::CreateTitled(o.GetFlag(0), &page, Title(e.GetDescription()), N, 75, 125 * N);
  for (uint16_t c = 0; c < N; ++c) {
    table->SetColumnTitle(c, Title(columns[c].title));
    table->SetColumnFormat(c, columns[c].significant8 ? Significant8(*columns[c].format) : *columns[c].format);
    table->RightAlignColumn(c);
  }
  if (!rows) return Place(table->GetItem(after), after);
  if (n == 0) {
    for (uint16_t c = 0; c < N; ++c) table->AddColumnText(c, CStr());
    return Place(table->GetItem(after), after);
  }
  const double interval = o.UsesTimeInterval() ? o.GetTimeInterval().GetValue() / 60.0 : 0.0;
  double next = 0;
  uint32_t written = 0;
  size_t event = 0;
  for (size_t j = 0; j < n; ++j) {
    if (o.UsesTimeInterval() && !TakeAfter(T[j], next, interval)) continue;
    while (event < E.size() && E[event] <= T[j]) ++event;
    for (uint16_t c = 0; c < N; ++c) {
      if (c == injectionColumn) {
        table->AddColumnNumber(c, static_cast<double>(event));
        continue;
      }
      const std::vector<double>& v = *columns[c].values;
      // A channel that does not match the times, or a calibrated series
      // that ends early, leaves its cell empty.
      const bool matched = c < firstChannel || v.size() == n;
      if (matched && j < v.size()) table->AddColumnNumber(c, v[j]);
      else table->AddColumnText(c, CStr());
    }
    if (limit != 0 && ++written >= limit) {
      AddMarkerRow(*table);
      break;
    }
  }
  return Place(table->GetItem(after), after);
}

CReportDataItemBase* AddPeakTable(CExperiment& e, CReportPageData& page, const CFlowChemExportOptions& o,
                                  CReportDataItemBase* after, bool breakthrough) {
  CReportStdTable::Ptr table = CReportStdTable::CreateTitled(o.GetFlag(0), &page, Title(e.GetDescription()), 5, 75, 775);
  const bool calibrated = e.CalibrationApplies() || e.UsesCalibration() != 0;
  const bool perMass = o.UsesSampleMass();
  const double m = o.GetSampleMass().GetValue() > 0 ? o.GetSampleMass().GetValue() : 1.0;
  table->SetColumnTitle(0, Title(Text(IDS_COL_PEAK)));
  table->SetColumnTitle(1, Title(UnitColumnTitle(CStr(IDS_COL_PEAK_START))));
  table->SetColumnTitle(2, Title(UnitColumnTitle(CStr(IDS_COL_PEAK_END))));
  table->SetColumnTitle(3, Title(UnitColumnTitle(CStr(IDS_COL_PEAK_MAX_TEMP))));
  const bool volume = breakthrough || calibrated;
  const bool specific = breakthrough || (calibrated && perMass);
  // A gas quantity is stored in cm3 STP (per gram once divided by the mass)
  // and written in the user's amount unit, with that unit in its title, as
  // the reports show it; eight significant digits of the converted value.
  const CFmtNum& quantity = specific ? ChemiSpecificVolumeFmt() : ChemiVolumeFmt();
  CStr last;
  if (volume) last = UnitColumnTitle(CStr(IDS_COL_VOLUME));
  else if (perMass) last = AreaPerMassTitle(e);
  else last = TitleWithUnit(Text(IDS_COL_AREA), AreaUnits(e));
  table->SetColumnTitle(4, Title(last));
  table->SetColumnFormat(0, GetPlainNumberFormat(0));
  table->SetColumnFormat(1, SampleMinutesFmt());
  table->SetColumnFormat(2, SampleMinutesFmt());
  table->SetColumnFormat(3, MeasuredTempFmt());
  // A plain area keeps its own format; an area per mass gets eight
  // significant digits.
  if (volume) table->SetColumnFormat(4, Significant8(quantity));
  else table->SetColumnFormat(4, perMass ? Significant8(GetPlainNumberFormat(6)) : SpecificAreaFmt());
  for (uint16_t c = 0; c < 5; ++c) table->RightAlignColumn(c);
  const double divisor = (breakthrough || perMass) ? m : 1.0;
  for (size_t i = 0; i < e.GetPeakCount(); ++i) {
    table->AddColumnNumber(0, static_cast<double>(i + 1));
    table->AddColumnNumber(1, e.GetPeakStartTime(i).GetValue());
    table->AddColumnNumber(2, e.GetPeakEndTime(i).GetValue());
    table->AddColumnNumber(3, e.GetPeakMaxTemperature(i).GetValue());
    table->AddColumnNumber(4, (volume ? e.GetPeakVolume(i).GetValue() : e.GetPeakAreaValue(i).GetValue()) / divisor);
  }
  return Place(table->GetItem(after), after);
}

CReportDataItemBase* AddBreakthroughTables(CExperiment& e, CReportPageData& page, const CFlowChemExportOptions& o,
                                           CReportDataItemBase* after, uint32_t limit) {
  CReportOptionsTable::Ptr settings =
      CReportOptionsTable::CreateWithLabels(o.GetFlag(0), &page, Title(e.GetDescription()), 75, 775);
  settings->AddIdRow(IDS_ROW_EXPERIMENT, e.GetDisplayName());
  settings->AddIdRow(IDS_ROW_TYPE, Text(IDS_TYPE_FIRST + 2u * e.GetExperimentType()));
  AddReportValueRowById(*settings, IDS_ROW_START, DSampleMinutes(e.GetStartMinutes()), nullptr);
  AddReportValueRowById(*settings, IDS_ROW_END, DSampleMinutes(e.GetEndMinutes()), nullptr);
  CReportDataItemBase* current = Place(settings->GetItem(after), after);
  if (e.GetPeakCount() > 0 && o.GetFlag(3)) current = AddPeakTable(e, page, o, current, true);
  if (!o.GetFlag(4)) return current;
  std::vector<double> E;
  for (const SStatusEvent& s : e.GetStatusEvents(true)) E.push_back(s.minutes);
  std::vector<double> T, V0, temperature, flow;
  e.GetSeries(0, V0, T, false, true);
  e.InterpolateChannelOne(temperature, T, false);
  e.GetActiveGasFlowSeries(flow, T, false);
  CReportStdTable::Ptr table = CReportStdTable::CreateTitled(o.GetFlag(0), &page, Title(e.GetDescription()), 5, 75, 775);
  table->SetColumnTitle(0, Title(Text(IDS_COL_TIME)));
  table->SetColumnTitle(1, Title(UnitColumnTitle(CStr(IDS_COL_TEMPERATURE))));
  table->SetColumnTitle(2, Title(SignalTitle(e)));
  table->SetColumnTitle(3, Title(Text(IDS_COL_SWITCH)));
  table->SetColumnTitle(4, Title(Text(IDS_COL_ACTIVE_FLOW)));
  table->SetColumnFormat(0, ExportTimeFmt());
  table->SetColumnFormat(1, MeasuredTempFmt());
  table->SetColumnFormat(2, Significant8(TCDSignalFmt()));
  table->SetColumnFormat(3, GetPlainNumberFormat(0));
  table->SetColumnFormat(4, Significant8(GetPlainNumberFormat(6)));
  int state = !E.empty() && E.front() <= 0 ? 1 : 0;
  size_t event = 0;
  double next = 0;
  const double interval = o.UsesTimeInterval() ? o.GetTimeInterval().GetValue() / 60.0 : 0.0;
  uint32_t written = 0;
  for (size_t j = 0; j < T.size() && j < V0.size(); ++j) {
    if (!TakeAfter(T[j], next, interval)) continue;
    if (event < E.size() && T[j] > E[event]) {
      state = 1 - state;
      ++event;
    }
    table->AddColumnNumber(0, T[j]);
    if (j < temperature.size()) table->AddColumnNumber(1, temperature[j]);
    else table->AddColumnText(1, CStr());
    table->AddColumnNumber(2, V0[j]);
    table->AddColumnNumber(3, state);
    table->AddColumnNumber(4, j < flow.size() ? flow[j] : 0.0);
    if (limit != 0 && ++written >= limit) {
      AddMarkerRow(*table);
      break;
    }
  }
  return Place(table->GetItem(current), current);
}

}  // namespace

uint32_t ComputeExportRowLimit(const std::vector<CExperiment*>& experiments, const CFlowChemExportOptions* o) {
  if (!o || !o->IsRowLimitOn()) return 0;
  const auto interval = static_cast<uint32_t>(o->GetTimeInterval().GetValue() * 1000.0);
  const auto start = static_cast<uint32_t>(o->GetTimeStart().GetValue() * 60000.0);
  auto end = static_cast<uint32_t>(o->GetTimeEnd().GetValue() * 60000.0);
  std::vector<size_t> counts;
  for (CExperiment* e : experiments) {
    if (!e) continue;
    std::vector<double> values;
    std::vector<uint32_t> times;
    e->GetSeriesMs(0, values, times, false, true);
    if (times.empty()) continue;
    uint32_t to = end;
    if ((start != 0 || end != 0) && start >= end) to = times.back();
    size_t count = 0;
    uint32_t next = 0;
    for (uint32_t t : times) {
      if ((start != 0 || end != 0) && (t < start || t > to)) continue;
      if (t >= next) {
        ++count;
        next = t + interval;
      }
    }
    counts.push_back(count);
  }
  size_t sum = 0;
  bool tooMany = false;
  for (size_t c : counts) {
    sum += c;
    tooMany = tooMany || c > kRowsOnScreen;
  }
  if (!tooMany && sum <= kRowsOnScreen) return 0;
  return static_cast<uint32_t>(std::ceil(1000.0 / static_cast<double>(counts.size()) / 50.0) * 50.0);
}

constexpr uint16_t kPulseChemisorption = 4;

CReportDataItemBase* AddExperimentTables(CExperiment& e, CReportPageData& page, const CFlowChemExportOptions& o,
                                         CReportDataItemBase* after, uint32_t limit, bool breakthrough) {
  if (breakthrough) return AddBreakthroughTables(e, page, o, after, limit);
  CReportOptionsTable::Ptr t = CReportOptionsTable::CreateWithLabels(o.GetFlag(0), &page, Title(e.GetDescription()), 75, 950);
  t->AddIdRow(IDS_ROW_EXPERIMENT, e.GetDisplayName());
  t->AddIdRow(IDS_ROW_CALIBRATION, e.GetShownCalibrationName());
  t->AddIdRow(IDS_ROW_TYPE, Text(IDS_TYPE_FIRST + 2u * e.GetExperimentType()));
  // The flow at the start in the unit the user reads flows in, as the
  // reports show it.
  AddReportValueRowById(*t, IDS_ROW_FLOW_AT_START, DFlowRateChemL(e.InterpolateChannelAtTime(e.GetStartMinutes())),
                        nullptr);
  // A concentration the experiment does not know (a reduction in one pure
  // stream) and an injection volume of an experiment that injected nothing
  // are no values of it.
  if (!dynamic_cast<CMSExperiment*>(&e) && (!e.IsPeakAnalysisOptionOn() || e.GetExperimentType() != 6)) {
    const double c = e.ComputeActiveGasConcentration(0.0);
    if (c > 0) AddReportValueRowById(*t, IDS_ROW_CONCENTRATION, DActiveGasPctConc(c), nullptr);
  }
  const std::vector<double> volumes = e.CountInjectionEvents() > 0 ? e.GetInjectionVolumes(false) : std::vector<double>();
  if (volumes.size() == 1) {
    AddReportValueRowById(*t, IDS_ROW_INJECTION_VOLUME, DPhysicalInjectionVol(volumes[0]), nullptr);
  } else {
    for (size_t i = 0; i < volumes.size(); ++i) {
      const CStr value = FormatTextWith(CStr(u"(%d) %s"), static_cast<int>(i + 1),
                                        DPhysicalInjectionVol(volumes[i]).FormatWithUnit().ToWide());
      t->AddTextRow(i == 0 ? Text(IDS_ROW_INJECTION_VOLUME) : CStr(), value);
    }
  }
  t->AddBoolRow(IDS_ROW_FIT_PEAKS, e.UsesFitPeaks() != 0);
  AddReportValueRowById(*t, IDS_ROW_START, DSampleMinutes(e.GetStartMinutes()), nullptr);
  AddReportValueRowById(*t, IDS_ROW_END, DSampleMinutes(e.GetEndMinutes()), nullptr);
  CReportDataItemBase* current = Place(t->GetItem(after), after);
  // A pulse chemisorption reports the metals it was run for, always with
  // its row labels: a metal's values mean nothing without their names.
  if (e.GetExperimentType() == kPulseChemisorption)
    if (auto* metals = dynamic_cast<CReportDataItemBase*>(e.GetMetalTable().AddMetalReportItems(&page, current, true)))
      current = metals;
  if (e.GetPeakCount() > 0 && o.GetFlag(3)) current = AddPeakTable(e, page, o, current, false);
  if (o.GetFlag(4)) {
    const CSubsetOptions* options = e.GetSample() ? &e.GetSample()->GetSubsetOptions() : nullptr;
    current = AddRecordedTable(e, page, o, current, limit, options && options->IsOn(CFlowChemSample::kOptionJevk));
  }
  return current;
}

CReportDataItemBase* AddCollectedDataTables(CChemLibCollectedData& data, CReportPageData& page,
                                            const CFlowChemExportOptions& o, CReportDataItemBase* after,
                                            bool breakthrough) {
  if (data.GetExperimentCount() == 0) return after;
  CReportOptionsTable::Ptr ambient =
      CReportOptionsTable::CreateWithLabels(o.GetFlag(0), &page, Title(Text(IDS_HEAD_COLLECTED)), 75, 775);
  if (!breakthrough) {
    if (!data.GetOrigin().IsEmpty()) ambient->AddIdRow(IDS_ROW_ORIGIN, data.GetOrigin());
    ambient->AddIdRow(IDS_ROW_START, data.GetStartTimeText());
    ambient->AddIdRow(IDS_ROW_END, data.GetEndTimeText());
    // An imported file gives its ambient values to its experiment: those
    // are the analysis' values, not the record's defaults.
    const CExperiment* first = data.GetExperimentList().GetAt(0);
    const DAmbSatPress saturation = MakeAmbientSaturationPressure(first, data);
    AddReportValueRowById(*ambient, IDS_ROW_AMB_TEMP, MakeAmbientTemperature(0, first, data), nullptr);
    AddReportValueRowById(*ambient, IDS_ROW_AMB_PRESS, MakeAmbientPressure(0, first, data), nullptr);
    AddReportValueRowById(*ambient, IDS_ROW_SAT_PRESS, saturation, nullptr);
  }
  CReportDataItemBase* current = Place(ambient->GetItem(after), after);
  std::vector<CExperiment*> exported;
  if (std::shared_ptr<CExperimentList> groups = data.BuildExperimentGroups())
    for (size_t i = 0; i < groups->GetCount(); ++i)
      if (CExperiment* e = groups->GetAt(i); e && o.IsExperimentIncluded(i)) exported.push_back(e);
  const uint32_t limit = ComputeExportRowLimit(exported, &o);
  if (o.GetFlag(4) && limit != 0) {
    CReportOptionsTable::Ptr note = CReportOptionsTable::CreateWithLabels(
        true, &page, Title(FormatTextWith(Text(IDS_ROWS_CUT), limit)), 75, 775);
    current = Place(note->GetItem(current), current);
  }
  for (CExperiment* e : exported) current = AddExperimentTables(*e, page, o, current, limit, breakthrough);
  return current;
}

static CReportDataItemBase* AddGasTable(CFlowChemSample& sample, CReportPageData& page,
                                        CReportDataItemBase* after) {
  CGasDescriptionSet set;
  sample.CollectGasDescriptions(set);
  return set.AddReportItems(&page, after, sample.GetSubsetOptions());
}

CReportItem* AddOptionsSections(CFlowChemSample& sample, CReportItem* pageItem, CReportItem* after) {
  auto* page = dynamic_cast<CReportPageData*>(pageItem);
  if (!page) return after;
  CReportItem* last = after;
  auto asItem = [](CReportItem* i) { return dynamic_cast<CReportDataItemBase*>(i); };
  if (CSampleInformationBase* info = sample.GetSampleInfo()) {
    last = sample.AddReportHeader(IDS_HEAD_INFO, page, last);
    last = info->AddReportTable(page, true, last ? last : page);
  }
  if (CCoordSubset* conditions = sample.GetAnalysisConditions()) {
    last = sample.AddReportHeader(IDS_HEAD_CONDITIONS, page, last);
    last = conditions->AddReportTable(nullptr, last ? last : page);
    if (sample.GetChemCollectedData()) {
      last = sample.AddReportHeader(IDS_HEAD_STEPS, page, last);
      if (CReportDataItemBase* item = AddStepReport(sample, *page, asItem(last))) last = item;
      if (CReportDataItemBase* item = AddGasTable(sample, *page, asItem(last))) last = item;
    }
  }
  // Every report type with whether it runs, each chosen one's settings,
  // then the integration settings.
  if (auto* ro = dynamic_cast<CReportOptionsBase*>(sample.GetReportOptions())) {
    last = sample.AddReportHeader(IDS_HEAD_REPORT_OPTIONS, page, last);
    if (CReportDataItemBase* item = ro->AddReportTable(*page, true, asItem(last))) last = item;
  }
  return last;
}

CReportItem* AddExportSections(CFlowChemSample& sample, CReportItem* pageItem, CExportOptions& options,
                               CReportItem* after) {
  auto* o = dynamic_cast<CFlowChemExportOptions*>(&options);
  auto* page = dynamic_cast<CReportPageData*>(pageItem);
  if (!o || !page) return after;
  CReportItem* last = after;
  auto heading = [&](unsigned id) {
    if (o->GetFlag(0)) last = sample.AddReportHeader(id, page, last);
  };
  auto asItem = [](CReportItem* i) { return dynamic_cast<CReportDataItemBase*>(i); };
  if (CSampleInformationBase* info = sample.GetSampleInfo()) {
    heading(IDS_HEAD_INFO);
    last = info->AddReportTable(page, o->GetFlag(0), last ? last : page);
  }
  if (o->GetFlag(2) && o->GetFlag(5))
    if (CCoordSubset* conditions = sample.GetAnalysisConditions()) {
      heading(IDS_HEAD_CONDITIONS);
      // The tables show their titles as the export's title flag says.
      if (auto* program = dynamic_cast<CChemLibAnalysisConditions*>(conditions))
        last = program->AddReportTable(nullptr, last ? last : page, o->GetFlag(0));
      else
        last = conditions->AddReportTable(nullptr, last ? last : page);
      if (sample.GetChemCollectedData()) {
        heading(IDS_HEAD_GASES);
        if (CReportDataItemBase* item = AddGasTable(sample, *page, asItem(last))) last = item;
      }
    }
  if (o->GetFlag(2))
    if (auto* ro = dynamic_cast<CNexilReportOptions*>(sample.GetReportOptions())) {
      heading(IDS_HEAD_REPORT_OPTIONS);
      if (CReportDataItemBase* item = ro->AddReportTable(*page, o->GetFlag(0), asItem(last))) last = item;
    }
  const SampleStatus status = sample.GetStatus();
  if ((status == 1 || status == 2 || status == 4) && (o->GetFlag(3) || o->GetFlag(4)))
    if (CChemLibCollectedData* data = sample.GetChemCollectedData()) {
      const auto* info = dynamic_cast<const CSampleInformationBase*>(sample.GetSampleInfo());
      heading(info && info->GetDataKind() == 0 ? IDS_HEAD_COLLECTED : IDS_HEAD_ENTERED);
      if (CReportDataItemBase* item = AddCollectedDataTables(*data, *page, *o, asItem(last), sample.IsSelective()))
        last = item;
    }
  if (o->GetFlag(1)) {
    heading(GetSampleLogTitleId());
    if (std::shared_ptr<CSampleLog> log = sample.GetSampleLog()) last = log->AddReportTable(last);
  }
  return last;
}

std::shared_ptr<CReportModel> BuildExportModel(CFlowChemSample& sample, CFlowChemExportOptions& options,
                                               const CReportDest& destination) {
  const CStr title = FormatStringId(IDS_PAGE_TITLE, {sample.GetFileSpec().GetFileName()});
  std::shared_ptr<CReportModel> model = GetDocumentShell().CreateReportModel(title, false);
  if (!model) model = std::make_shared<CReportModel>(title);
  std::shared_ptr<CReportPageData> page = model->AddPage(title);
  options.SetRowLimit(destination.kind == CReportDest::kScreen);
  if (sample.IsSelective()) options.SetBreakthroughContent();
  AddExportSections(sample, page.get(), options, nullptr);
  return model;
}

void AddExportPage(CFlowChemSample& sample, CReportItem* page, const CReportDest& destination) {
  CFlowChemExportOptions options;
  options.LoadFlags();
  if (destination.kind == CReportDest::kScreen) options.SetRowLimit(true);
  AddExportSections(sample, page, options, nullptr);
}

namespace {

bool IsOneOf(const CFileSpec& f, std::initializer_list<const char16_t*> extensions) {
  for (const char16_t* e : extensions)
    if (f.GetExtension().CollateNoCase(e) == 0) return true;
  return false;
}

struct SWaitCursor {
  SWaitCursor() { GetDocumentShell().BeginWaitCursor(); }
  ~SWaitCursor() { GetDocumentShell().EndWaitCursor(); }
};

// False when no report could be made of the document.
bool ExportOneFile(CReportDest& destination, CFlowChemExportOptions& options, CCoordSubset& document) {
  CFileSpec output = NExportOptions::ExportOutputPath(document.GetFileSpec(), destination);
  std::shared_ptr<CReportModel> model;
  if (auto* sample = dynamic_cast<CFlowChemSample*>(&document)) {
    model = BuildExportModel(*sample, options, destination);
  } else {
    const CStr title = FormatStringId(IDS_PAGE_TITLE, {document.GetFileSpec().GetFileName()});
    model = GetDocumentShell().CreateReportModel(title, false);
    if (!model) return false;
    // The document's tables go on the one page, not on a page of their own
    // behind an empty one; report options and SPC files have no hook of the
    // model's kind and give their settings table.
    std::shared_ptr<CReportPageData> page = model->AddPage(title);
    if (!page) return false;
    if (auto* reportOptions = dynamic_cast<CReportOptionsBase*>(&document))
      reportOptions->AddReportTable(*page, true, nullptr);
    else
      document.AddExportReportTable(model.get(), page.get(), options);
  }
  if (!model) return false;
  GetDocumentShell().OutputReportModel(kReportFrameFlowChem, model, destination, output);
  return true;
}

// One of the other files: opened and exported, or named in one message that
// says why it was left out. What the opening itself would report is held
// back and becomes the reason.
void ExportOtherFile(CReportDest& destination, CFlowChemExportOptions& options, const CFileSpec& file) {
  std::unique_ptr<CCoordSubset> document;
  std::vector<CStr> reported;
  {
    CLogQuietScope quiet;
    document = OpenSampleFile(file, HRX_READER, true);
    reported = quiet.HeldBack();
  }
  const CStr path = file.GetDisplayPath();
  if (!document || !document->IsValid()) {
    // Access denied and the retry declined: the user has already answered.
    const CFileManager* fm = CFileManager::Get();
    if (!document && reported.empty() && fm && fm->GetPendingError() == 13) return;
    if (!reported.empty())
      LogMessageBox(FormatStringId(IDS_EXPORT_NOT_READ, {path, reported.front()}), nullptr, 2);
    else
      LogMessageBox(FormatStringId(IDS_EXPORT_NOT_OPENED, {path}), nullptr, 2);
    return;
  }
  // A file that opened with a remark keeps it.
  for (const CStr& text : reported) LogMessageBox(text, nullptr, 2);
  if (!ExportOneFile(destination, options, *document))
    LogMessageBox(FormatStringId(IDS_EXPORT_NO_REPORT, {path}), nullptr, 2);
}

bool RunFlowChemExport(const CStr& title, const std::vector<CFileSpec>& files, CReportDest& destination) {
  if (!dynamic_cast<plat::MainFrame*>(plat::GetMainWindow())) return false;
  SWaitCursor wait;
  std::vector<CFileSpec> samples, others;
  for (const CFileSpec& f : files) {
    if (IsOneOf(f, {u".SMP", u".MTH"})) samples.push_back(f);
    else if (IsOneOf(f, {u".ANC", u".ADP", u".RPO", u".SPC"})) others.push_back(f);
  }
  CFlowChemExportOptions options;
  options.Load(destination);
  for (const CFileSpec& f : samples) {
    std::unique_ptr<CCoordSubset> document = OpenSampleFile(f, HRX_READER, true);
    auto* sample = dynamic_cast<CFlowChemSample*>(document.get());
    if (!sample) continue;  // not of this family: skipped without a message
    const CReportDest before = destination;
    CFlowChemExportOptionsEditor dialog(sample, &destination, options, false);
    if (!title.IsEmpty()) dialog.SetTitle(title);
    if (!dialog.RunModal()) {
      options.Save(before);
      return false;
    }
    if (const CSampleInformationBase* info = sample->GetSampleInfo()) options.SetSampleMass(info->GetSampleMass());
    ExportOneFile(destination, options, *sample);
  }
  if (!others.empty()) {
    const CReportDest before = destination;
    CFlowChemExportOptionsEditor dialog(nullptr, &destination, options, false);
    if (!title.IsEmpty()) dialog.SetTitle(title);
    if (!dialog.RunModal()) {
      options.Save(before);
      return false;
    }
    for (const CFileSpec& f : others) ExportOtherFile(destination, options, f);
  }
  options.Save(destination);
  return true;
}

}  // namespace

NExportOptions::ExportFn GetExportFn(const CStr& title) {
  return [title = CStr(title)](const std::vector<CFileSpec>& files, CReportDest* destination, CExportOptions*) {
    return destination && RunFlowChemExport(title, files, *destination);
  };
}

}  // namespace NFlowChem
