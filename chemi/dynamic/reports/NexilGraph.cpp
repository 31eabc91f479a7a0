#include "chemi/dynamic/reports/NexilGraph.h"
#include "chemi/dynamic/NexilReportQuantities.h"
#include "core/StoredFloat.h"

#include <algorithm>
#include <functional>
#include <istream>
#include <ostream>
#include <sstream>

#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/ExperimentList.h"
#include "chemi/dynamic/ExperimentSeries.h"
#include "chemi/dynamic/NexilCalibrationData.h"
#include "chemi/dynamic/FlowChemQuantities.h"
#include "chemi/dynamic/FlowChemSample.h"
#include "chemi/dynamic/PeakRecords.h"
#include "chemi/dynamic/PeakSignalSource.h"
#include "core/FormatText.h"
#include "core/StreamUtil.h"
#include "core/UnitTypes.h"
#include "core/Units.h"
#include "documents/SubsetOptions.h"
#include "reports/framework/FormattedText.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportListBase.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportOptionsBase.h"
#include "reports/framework/ReportTables.h"

namespace {

CStr Text(unsigned id) { return CStr(id); }

// The flowing pressure of a controller and the reflux temperature, as the
// step programs give them (their library is not linked here).
const CFmtNum& FlowingPressureFmt() {
  static const CFmtNum f(10, 1000, 14.696, SNumFormatSpec{6, 1, 0}, SNumFormatSpec{0, 1, 0}, UT_GasPressureFlowChem());
  return f;
}
const CFmtNum& GraphRefluxTempFmt() {
  static const CFmtNum f(20, 100, 20, SNumFormatSpec{4, 1, 0}, SNumFormatSpec{0, 1, 0}, UT_Temperature());
  return f;
}

constexpr uint32_t kPalette[CNexilGraph::kPaletteSize] = {
    0x0000FF, 0x00C000, 0xFF0000, 0x808000, 0x800080, 0x008080, 0x000000, 0xFFFF00,
    0x696969, 0xFF00FF, 0x000080, 0x008000, 0x820000, 0xA0A0A0, 0xC0E646, 0x0080FF};

struct SIdentity {
  uint16_t listId;
  uint32_t pageKey;
};
SIdentity IdentityOf(EFMDataID id) {
  if (id == 917) return {2007, 10};
  if (id >= 918 && id <= 926) return {static_cast<uint16_t>(2008 + (id - 918)), static_cast<uint32_t>(id - 917)};
  return {2007, 0};
}

CGraphAxisOptions DefaultAxis(const CFmtNum& fmt) {
  CGraphAxisOptions o{TFormattedNumeric<double>(&fmt, fmt.defaultValue)};
  o.SetAutomatic(true);
  o.SetRange(fmt.minimum, fmt.maximum);
  o.SetScale(kAxisLinear);
  return o;
}

bool ReadU16(std::istream& is, uint16_t& v) { return zad::ReadLE(is, v); }

}  // namespace

CNexilGraph::CNexilGraph(const CFileSpec& file, EHrxState state, EFMDataID typeId)
    : CNexilReport(file, state), typeId_(typeId) {
  Reset();
  Register();
}

CNexilGraph::CNexilGraph(CCoordSubset* owner, EFMDataID typeId) : CNexilReport(owner), typeId_(typeId) {
  Reset();
  SetValid(true);
}

CReportTypeBase* CNexilGraph::Clone(CCoordSubset* owner) const {
  auto* copy = new CNexilGraph(owner, typeId_);
  copy->Register();
  return copy;
}

bool CNexilGraph::Option(uint16_t n) const { return GetSubsetOptions().IsOn(n); }

uint32_t CNexilGraph::GetOptionsTemplateId() const { return Option(6158) ? kBreakthroughDialog : kDialog; }
uint32_t CNexilGraph::GetOptionsPageId() const { return IdentityOf(typeId_).pageKey; }
uint16_t CNexilGraph::GetReportListId() const { return IdentityOf(typeId_).listId; }

void CNexilGraph::BuildSignalTable() {
  signals_.clear();
  auto add = [this](unsigned label, uint16_t id, const CFmtNum& fmt) { signals_.push_back({label, id, &fmt}); };
  if (Option(6144)) {
    add(21476, 0, ConcentrationFmt());
    add(21477, 1, FlowRateChemLFmt());
    add(21475, 2, TCDSignalFmt());
    add(21481, 9, MeasuredTempFmt());
    add(21478, 5, MeasuredTempFmt());
  } else if (Option(6158)) {
    add(21475, 2, MassSpecSignalFmt());
    add(21479, 5, MeasuredTempFmt());
    add(21480, 10, MeasuredTempFmt());
    add(21484, 11, FlowingPressureFmt());
    add(21485, 12, FlowRateChemLFmt());
    // One flow signal per flow controller of the collected data (a gas
    // each), all six without collected data.
    const CChemLibCollectedData* data = GetCollectedData();
    const size_t n = data ? data->GetGasInfos().size() : 6;
    for (uint16_t i = 1; i < 6 && i < n; ++i) add(21485 + i, static_cast<uint16_t>(12 + i), FlowRateChemLFmt());
  } else if (Option(6147)) {
    add(21476, 0, ConcentrationFmt());
    add(21477, 1, FlowRateChemLFmt());
    add(21475, 2, TCDSignalFmt());
    add(21484, 3, FlowingPressureFmt());
    add(21491, 4, AuxInputSignalFmt());
    add(21478, 5, MeasuredTempFmt());
  } else if (Option(6149)) {
    add(21476, 0, ConcentrationFmt());
    add(21477, 1, FlowRateChemLFmt());
    add(21475, 2, TCDSignalFmt());
    add(21478, 5, MeasuredTempFmt());
  } else {
    add(21476, 0, ConcentrationFmt());
    add(21477, 1, FlowRateChemLFmt());
    add(21475, 2, TCDSignalFmt());
    if (!GetSubsetFile() || Option(6155)) {
      add(21492, 3, AuxInputSignalFmt());
      add(21493, 4, AuxInputSignalFmt());
    }
    add(21478, 5, MeasuredTempFmt());
    add(21482, 6, GraphRefluxTempFmt());
  }
  add(21494, kNoTrace, TCDSignalFmt());
  add(21495, kOverlayTrace, TCDSignalFmt());
}

const SGraphSignal* CNexilGraph::FindSignal(uint16_t id) const {
  for (const SGraphSignal& s : signals_)
    if (s.id == id) return &s;
  return nullptr;
}

CGraphAxisOptions CNexilGraph::DefaultXOptions() const {
  return DefaultAxis(xKind == 0 ? SampleMinutesFmt() : MeasuredTempFmt());
}

CGraphAxisOptions CNexilGraph::DefaultYOptions(uint16_t s) const {
  const SGraphSignal* sig = FindSignal(s);
  return DefaultAxis(sig ? *sig->fmt : TCDSignalFmt());
}

void CNexilGraph::Reset() {
  CNexilReport::Reset();
  legacyA = 0;
  legacyB = 1;
  includeNew = 0;
  labelKind = 2;
  peakZoom = 0;
  peakNumber = 1;
  normalise = 0;
  xKind = 0;
  signal = 2;
  traces = {kNoTrace, kNoTrace, kNoTrace};
  instance_ = 0;
  BuildSignalTable();
  const bool q = Option(6147), m = Option(6158), p = Option(6155);
  const uint16_t bl = (Option(6149) || m) ? 1 : 0;
  const bool cl = Option(6148) || m;
  normalise = m ? 1 : 0;
  switch (typeId_) {
    case 917: break;
    case 918: signal = 5; break;
    case 919: xKind = m ? 0 : 1; break;
    case 920: signal = static_cast<uint16_t>(bl + 1); break;
    case 921:
      xKind = m ? 0 : 1;
      signal = static_cast<uint16_t>(bl + 1);
      break;
    case 922:
      signal = cl ? 2 : (p ? 3 : 2);
      traces[0] = cl ? 5 : kNoTrace;
      break;
    case 923:
      xKind = cl ? 0 : 1;
      signal = cl ? 2 : (p ? 3 : 2);
      traces[0] = cl && !bl ? 1 : kNoTrace;
      break;
    case 924:
      signal = static_cast<uint16_t>(cl ? bl + 1 : (p ? 4 : bl + 1));
      traces[0] = cl ? 5 : kNoTrace;
      break;
    case 925:
      xKind = m ? 0 : 1;
      signal = static_cast<uint16_t>(cl ? 2 : (p ? 4 : bl + 1));
      traces[0] = cl && !bl ? 1 : kNoTrace;
      break;
    case 926: traces[0] = cl ? kNoTrace : (q ? 3 : (bl ? kNoTrace : 1)); break;
    default: break;
  }
  xAxis = DefaultXOptions();
  yAxis = DefaultYOptions(signal);
  for (CGraphAxisOptions& t : traceAxes) t = DefaultAxis(TCDSignalFmt());
  massSpecAxis = DefaultAxis(TCDSignalFmt());
}

void CNexilGraph::ResetSignals() {
  signal = 2;
  traces = {kNoTrace, kNoTrace, kNoTrace};
}

bool CNexilGraph::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion() ? GetStoredVersion() : GetVersion();
  if (!CNexilReport::Read(is)) return false;
  uint16_t w = 0;
  if (v < 2 && !ReadU16(is, w)) return false;
  if (!ReadU16(is, xKind) || !ReadU16(is, signal)) return false;
  traces = {kNoTrace, kNoTrace, kNoTrace};
  for (size_t k = 0; k < (v >= 10 ? 3u : 1u); ++k)
    if (!ReadU16(is, traces[k])) return false;
  if (v < 7) {
    // Signal ids were renumbered by one, then id 6 was inserted.
    ++signal;
    ++traces[0];
  }
  if (v < 9 && traces[0] >= 6) ++traces[0];
  if (v < 10 && Option(6144) && signal == 3) signal = 9;
  const uint16_t defaultNormalise = Option(6158) ? 1 : 0;
  if (v < 2) {
    legacyA = 0;
    legacyB = 1;
    peakZoom = 0;
    peakNumber = 1;
    normalise = defaultNormalise;
  } else {
    if (!ReadU16(is, legacyA) || !ReadU16(is, legacyB)) return false;
    if (v >= 10) {
      if (!ReadU16(is, peakZoom) || !zad::ReadLE(is, peakNumber) || !ReadU16(is, normalise)) return false;
    } else {
      peakZoom = 0;
      peakNumber = 1;
      normalise = defaultNormalise;
    }
  }
  // The stored ranges are in the units of the signals they belong to: the
  // axes take those signals' formats first, or a range beyond the detector
  // signal's limits would not be taken.
  yAxis = DefaultYOptions(signal);
  for (size_t k = 0; k < traceAxes.size(); ++k) traceAxes[k] = DefaultYOptions(traces[k]);
  if (!xAxis.Load(is) || !yAxis.Load(is)) return false;
  if (v >= 10) {
    for (CGraphAxisOptions& t : traceAxes)
      if (!t.Load(is)) return false;
    if (!massSpecAxis.Load(is)) return false;
  } else if (v == 8 || v == 9) {
    if (!traceAxes[0].Load(is) || !massSpecAxis.Load(is)) return false;
  }
  if (v >= 3 && v <= 5 && !ReadU16(is, w)) return false;
  includeNew = 0;
  labelKind = 2;
  if (v < 4) {
    yAxis.SetScale(kAxisLinear);
  } else if (v <= 7) {
    if (!ReadU16(is, w)) return false;
    yAxis.SetScale(w ? kAxisLogarithmic : kAxisLinear);
    if (v >= 5 && (!ReadU16(is, includeNew) || !ReadU16(is, labelKind))) return false;
  } else {
    if (!ReadU16(is, includeNew) || !ReadU16(is, labelKind)) return false;
  }
  return !is.fail();
}

bool CNexilGraph::Write(std::ostream& os) {
  if (!CNexilReport::Write(os)) return false;
  for (uint16_t w : {xKind, signal, traces[0], traces[1], traces[2], legacyA, legacyB, peakZoom}) zad::WriteLE(os, w);
  zad::WriteLE(os, peakNumber);
  zad::WriteLE(os, normalise);
  if (!xAxis.Save(os) || !yAxis.Save(os)) return false;
  for (CGraphAxisOptions& t : traceAxes)
    if (!t.Save(os)) return false;
  if (!massSpecAxis.Save(os)) return false;
  zad::WriteLE(os, includeNew);
  zad::WriteLE(os, labelKind);
  return os.good();
}

CStr CNexilGraph::XLabel() const {
  if (xKind == 0) return Text(IDS_X_TIME);
  if (xKind == 1) return Text(IDS_X_TEMPERATURE);
  return CStr();
}

CStr CNexilGraph::SignalLabel(uint16_t id, bool withUnit) const {
  const SGraphSignal* s = FindSignal(id);
  if (!s) return CStr();
  CStr label(s->label);
  if (!withUnit) return label;
  const CStr unit = s->fmt->units.GetLabel();
  if (!unit.IsEmpty()) return label + FormatTextWith(CStr(u" (%s)"), unit.ToWide());
  // Only a detector's signal is in millivolts: the mass spectrometer's
  // counts have no unit.
  if (id == 2 && s->fmt != &MassSpecSignalFmt())
    return label + FormatTextWith(CStr(u" (%s)"), Text(IDS_DETECTOR_UNIT).ToWide());
  return label;
}

CStr CNexilGraph::SignalLabelOf(uint16_t id, bool withUnit, bool detector) const {
  // A mass spectrometer's experiment draws its own signal where a
  // detector's would be: it is named as the mass spectrometer's.
  if (!detector && id <= 2) return Text(IDS_MASS_SPEC_AXIS);
  return SignalLabel(id, withUnit);
}

CFormattedText CNexilGraph::CurveTitle(uint16_t id, bool detector, const CStr& of) const {
  const CStr bare = SignalLabelOf(id, false, detector);
  const SGraphSignal* s = FindSignal(id);
  const bool unit = s && SignalLabelOf(id, true, detector) != bare && !s->fmt->units.GetLabel().IsEmpty();
  CStr text = unit ? bare + CStr(u" ({%0-u%})") : SignalLabelOf(id, true, detector);
  if (!of.IsEmpty()) text += CStr(u" - ") + of;
  CFormattedText title(text);
  if (unit) title.AddValue(s->fmt, 0);
  return title;
}

CStr CNexilGraph::GetReportName() const {
  const CStr y = SignalLabel(signal, false);
  CStr name;
  bool traced = false;
  for (uint16_t t : traces) {
    if (t == kNoTrace) continue;
    if (t == kOverlayTrace) break;
    name = FormatTextWith(Text(IDS_NAME_TRACE), y.ToWide(), SignalLabel(t, false).ToWide(), XLabel().ToWide());
    traced = true;
    break;
  }
  if (!traced) name = FormatTextWith(Text(IDS_NAME_ONE), y.ToWide(), XLabel().ToWide());
  if (xAxis.IsAutomatic() && peakZoom) name += FormatTextWith(Text(IDS_NAME_ZOOM), static_cast<int>(peakNumber));
  if (instance_ != 0) name = FormatTextWith(CStr(u"%s %u"), name.ToWide(), instance_);
  return name;
}

bool CNexilGraph::IsSameGraph(const CNexilGraph* o) const {
  if (!o) return false;
  if (o == this) return true;
  const bool tracesMatch = traces[0] == o->traces[0] || (traces[0] == kNoTrace && o->traces[0] == kOverlayTrace) ||
                           (traces[0] == kOverlayTrace && o->traces[0] == kNoTrace);
  return xKind == o->xKind && signal == o->signal && tracesMatch && xAxis.IsAutomatic() && peakZoom == o->peakZoom &&
         peakNumber == o->peakNumber;
}

void CNexilGraph::NumberGraphs(const std::vector<CNexilGraph*>& graphs) {
  for (size_t i = 0; i < graphs.size(); ++i) {
    uint32_t rank = 0, same = 0;
    for (size_t j = 0; j < graphs.size(); ++j) {
      if (!graphs[i]->IsSameGraph(graphs[j])) continue;
      ++same;
      if (j <= i) ++rank;
    }
    graphs[i]->SetInstanceNumber(same > 1 ? rank : 0);
  }
}

std::vector<SGraphSegment> CNexilGraph::BuildSegments(std::vector<SGraphSegment> peaks) {
  std::vector<SGraphSegment> s;
  for (const SGraphSegment& p : peaks) {
    auto at = std::find_if(s.begin(), s.end(), [&](const SGraphSegment& x) { return x.start > p.start; });
    s.insert(at, p);
  }
  const CFmtNum& minutes = SampleMinutesFmt();
  for (size_t i = 1; i < s.size();) {
    const SGraphSegment& p = s[i - 1];
    SGraphSegment& c = s[i];
    if (minutes.Format(p.end) == minutes.Format(c.end) || p.end > c.end) {
      s.erase(s.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (p.end > c.start) c.start = p.end;
    ++i;
  }
  return s;
}

uint32_t CNexilGraph::CurveColour(size_t index) { return kPalette[index % kPaletteSize]; }

CReportDataItemBase* CNexilGraph::AddReportTable(CReportPageData& page, bool showLabels, CReportDataItemBase* anchor) {
  CReportOptionsTable::Ptr table =
      CReportOptionsTable::CreateWithLabels(showLabels, &page, CFormattedText(GetReportName()), 75, 775);
  const bool m = Option(6158);
  auto axisRows = [&](const CGraphAxisOptions& a, const CFmtNum& fmt) {
    table->AddIdIdRow(IDS_ROW_SCALE, a.IsLogarithmic() ? IDS_LOGARITHMIC : IDS_LINEAR);
    table->AddBoolRow(IDS_ROW_AUTO, a.IsAutomatic());
    if (!a.IsAutomatic())
      table->AddFormattedRangeRow(Text(IDS_ROW_RANGE), TFormattedNumeric<double>(&fmt, a.GetMinimum()),
                                  TFormattedNumeric<double>(&fmt, a.GetMaximum()), nullptr);
  };
  if (!m) table->AddBoolRow(IDS_ROW_INCLUDE_NEW, includeNew != 0);
  table->AddIdRow(IDS_ROW_X, XLabel());
  axisRows(xAxis, xKind == 0 ? SampleMinutesFmt() : MeasuredTempFmt());
  if (peakZoom) table->AddIdRow(IDS_ROW_ZOOM, FormatTextWith(CStr(u"%d"), static_cast<int>(peakNumber)));
  else table->AddBoolRow(IDS_ROW_ZOOM, false);
  const SGraphSignal* y = FindSignal(signal);
  table->AddIdRow(IDS_ROW_Y, SignalLabel(signal, true));
  axisRows(yAxis, y ? *y->fmt : TCDSignalFmt());
  if (m) table->AddBoolRow(IDS_ROW_NORMALISE, normalise != 0);
  for (size_t k = 0; k < (m ? 3u : 1u); ++k) {
    if (traces[k] == kNoTrace) continue;
    const SGraphSignal* t = FindSignal(traces[k]);
    table->AddIdRow(IDS_ROW_TRACE, SignalLabel(traces[k], true));
    axisRows(traceAxes[k], t ? *t->fmt : TCDSignalFmt());
  }
  return table->GetItem(anchor);
}

namespace {

// The recorded channel of a breakthrough signal: the furnace's temperature
// indicator, the flowing pressure and the six flow controllers in the order
// the process log names them; 0 for any other signal.
uint16_t BreakthroughChannel(uint16_t signal) {
  static constexpr uint16_t kFlowControllers[6] = {103, 104, 102, 112, 113, 114};
  if (signal == 10) return 107;
  if (signal == 11) return 111;
  if (signal >= 12 && signal <= 17) return kFlowControllers[signal - 12];
  return 0;
}

// The units a signal's recorded values are shown in, when the user chooses
// them: flows in the flow unit, the controller's pressure (psi) in the
// pressure unit, temperatures in the temperature unit; null for the others.
// Such a curve keeps its recorded values and its axis wears the units, so
// that a unit chosen with the report open reaches the curve, its axis and
// the spreadsheet made from the window.
const CUnits* ShownUnits(uint16_t signal, bool pressure3) {
  const bool flow = signal == 1 || (signal >= 12 && signal <= 17);
  const bool pressure = signal == 11 || (signal == 3 && pressure3);
  // The reflux temperature (6) keeps its own degrees Celsius.
  const bool temperature = signal == 5 || signal == 9 || signal == 10;
  if (flow) return &FlowRateChemLFmt().units;
  if (pressure) return &UT_GasPressureFlowChem();
  if (temperature) return &MeasuredTempFmt().units;
  return nullptr;
}

// The series of one signal of an experiment: x in minutes (or the sample
// temperature for temperature graphs), y in display units; `minutes` the
// recording times of the points (for the peak intervals). `pressure3` says
// that signal 3 is the controller's flowing pressure (psi) of the model;
// [from, to] (minutes) cuts the points to a narrower range. `start` takes
// the start value taken off every point (0 when none was).
bool SignalSeries(CExperiment& e, uint16_t signal, uint16_t xKind, bool pressure3, std::vector<double>& x,
                  std::vector<double>& y, std::vector<double>* minutes = nullptr, double from = 0, double to = -1,
                  double* start = nullptr) {
  if (start) *start = 0;
  std::vector<double> times;
  y.clear();
  // A smoothed recording gives the smoothed forms of the detector series.
  const bool smoothed = e.IsSmoothingPossible();
  switch (signal) {
    case 0: e.GetSeries(smoothed ? 4 : 3, y, times, false, true); break;
    case 1: e.GetSeries(smoothed ? 7 : 5, y, times, false, true); break;
    case 2: e.GetSeries(smoothed ? 2 : 0, y, times, false, true); break;
    default: {
      std::vector<double> raw;
      e.GetSeries(0, raw, times, false, true);
      if (signal == 3 || signal == 4) e.GetChannelAtTimes(signal == 3 ? 105 : 106, y, times);
      else if (signal == 6 || (signal == 5 && e.IsTypeSevenOrEleven())) e.GetRefluxTemperatureAtTimes(y, times);
      else if (const uint16_t channel = BreakthroughChannel(signal)) e.GetChannelAtTimes(channel, y, times);
      else e.GetChannelOneAtTimes(y, times);
      break;
    }
  }
  if (times.empty() || y.size() != times.size()) return false;
  if (to >= from && (from > times.front() || to < times.back())) TrimSeriesToRange(y, times, from, to);
  if (times.empty()) return false;
  // The experiment's start value and sign belong to its detector signals
  // and auxiliary inputs; a temperature, pressure or controller flow is
  // drawn as recorded. An inverted calibration has turned the calibrated
  // series already.
  const bool ownSignal = signal <= 4 && !(signal == 3 && pressure3);
  if (ownSignal && e.GetInitialValueBaseline() != 0) {
    const double first = y.front();
    for (double& v : y) v -= first;
    if (start) *start = first;
  }
  const bool turned = (signal == 0 || signal == 1) && e.GetCalibration().IsInverted();
  if (ownSignal && !turned && e.GetInvertSignal() != 0)
    for (double& v : y) v = -v;
  if (xKind == 1) {
    // Drawn through the axis's temperature unit.
    e.GetChannelOneAtTimes(x, times);
  } else {
    x = times;
    for (double& v : x) v = DSampleMinutes(v).ToDisplay();
  }
  if (minutes) *minutes = times;
  return x.size() == y.size();
}

// Signals of channels 5 and 6, concentration and flow rate need their data.
bool HasSignalData(const CExperiment& e, uint16_t signal) {
  if (signal == 0 || signal == 1) return e.CalibrationApplies();
  if (signal == 3) return e.HasChannel(105);
  if (signal == 4) return e.HasChannel(106);
  return true;
}

bool IsDetectorSignal(uint16_t s) { return s <= 2; }

// The value of a series at a time (minutes), linear between its points and
// held at its ends; 0 for an empty series.
double ValueAt(const std::vector<double>& minutes, const std::vector<double>& values, double t) {
  if (minutes.empty() || values.size() != minutes.size()) return 0;
  if (t <= minutes.front()) return values.front();
  if (t >= minutes.back()) return values.back();
  const auto hi = std::lower_bound(minutes.begin(), minutes.end(), t);
  const size_t j = static_cast<size_t>(hi - minutes.begin());
  const double t0 = minutes[j - 1], t1 = minutes[j];
  if (t1 == t0) return values[j];
  return values[j - 1] + (values[j] - values[j - 1]) * (t - t0) / (t1 - t0);
}

// The detector signal the experiment's trace is divided by when normalised:
// the stop baseline of its first peak, else the largest raw value; 0 when
// there is neither.
double NormalisationReference(CExperiment& e) {
  if (e.GetPeakTable().GetCount() > 0) return e.GetPeakTable().GetPeak(0).GetEndBaseline().GetValue();
  std::vector<double> raw, times;
  e.GetSeries(0, raw, times, false, true);
  if (raw.empty()) return 0;
  return *std::max_element(raw.begin(), raw.end());
}

constexpr uint32_t kFitPalette[11] = {0x000080, 0x008000, 0x820000, 0x808000, 0x800080, 0x008080,
                                      0xFFFF00, 0xFF00FF, 0xA0A0A0, 0xC0E646, 0x0080FF};

// A curve of the page drawn as the main trace's companion: no legend entry,
// its own points, line or symbols.
CReportGraphCurve* AddCompanion(CReportGraphCurve* main, uint32_t colour, int drawMode, int pen) {
  CReportGraphCurve* c = main->AddTwin(CFormattedText());
  c->SetXData(CDataSetColumn::Create(), main->GetXAxis());
  c->SetYData(CDataSetColumn::Create(), main->GetYAxis());
  c->SetLineColor(colour);
  c->SetFillColor(colour);
  c->SetDrawMode(drawMode);
  c->SetPenStyle(pen);
  c->SetSmooth(false);
  c->Show();
  return c;
}

}  // namespace

void CNexilGraph::PresetBreakthroughAxes() {
  xKind = 0;
  xAxis = DefaultXOptions();
  yAxis = DefaultYOptions(signal);
  for (size_t k = 0; k < traces.size(); ++k) traceAxes[k] = DefaultYOptions(traces[k]);
}

void CNexilGraph::PresetBreakthroughGraphs(CReportOptionsBase& options) {
  CReportListBase* list = options.GetReportList();
  if (!list) return;
  for (uint16_t i = 0; i < list->GetCount(); ++i)
    if (auto* g = dynamic_cast<CNexilGraph*>(list->GetAt(i))) g->PresetBreakthroughAxes();
}

void CNexilGraph::NumberGraphs(CReportOptionsBase& options) {
  std::vector<CNexilGraph*> graphs;
  if (CReportListBase* list = options.GetReportList())
    for (uint16_t i = 0; i < list->GetCount(); ++i)
      if (auto* g = dynamic_cast<CNexilGraph*>(list->GetAt(i))) graphs.push_back(g);
  NumberGraphs(graphs);
}

CReportDataItemBase* CNexilGraph::BuildPage(uint16_t, CFlowChemSample& sample, CReportPageData& page,
                                            CReportDataItemBase* after) {
  CChemLibCollectedData* data = sample.GetChemCollectedData();
  std::shared_ptr<CExperimentList> own = data ? data->BuildExperimentGroups() : nullptr;
  CSelectedExperiments selection;
  {
    std::stringstream copy;
    GetSelectedExperiments()->Save(copy);
    copy.seekg(0);
    selection.Load(copy);
  }
  const bool m = Option(6158);
  // Signal 3 of these models is the controller's flowing pressure.
  const bool pressure3 = Option(6147);
  BuildSignalTable();
  const bool single = m && signal != 2;
  const size_t traceCount = m ? 3 : 1;
  size_t detectors = 0, others = 0;
  bool anyData = false;
  for (size_t i = 0; own && i < own->GetCount(); ++i) {
    CExperiment* e = own->GetAt(i);
    if (!e || !selection.IsExperimentIncluded(i)) continue;
    (e->IsDetectorData() ? detectors : others)++;
    anyData = anyData || HasSignalData(*e, signal);
  }
  // Which axis the detector and the mass-spectrometer experiments draw a
  // detector signal on: the y axis when the main signal is one, else the
  // first trace axis; mass-spectrometer counts get axis 4 of their own
  // beside detector experiments.
  const bool yDetector = IsDetectorSignal(signal);
  bool tDetector = false;
  for (size_t k = 0; k < traceCount; ++k) tDetector = tDetector || IsDetectorSignal(traces[k]);
  int detectorAxis = 0, msAxis = 0;
  if (detectors > 0 && (yDetector || tDetector)) detectorAxis = yDetector ? 2 : 3;
  if (others > 0 && (yDetector || tDetector)) msAxis = detectors > 0 ? 4 : (yDetector ? 2 : 3);

  const bool nothingSelected = detectors + others == 0 && !single;
  const bool allBad = (signal == 0 || signal == 1 || signal == 3 || signal == 4) && !anyData;
  CExperiment* first = own && own->GetCount() > 0 ? own->GetAt(0) : nullptr;
  const bool peakMissing = xAxis.IsAutomatic() && peakZoom &&
                           (!first || peakNumber < 1 || static_cast<size_t>(peakNumber) > first->GetPeakTable().GetCount());
  if (nothingSelected || allBad || peakMissing) {
    ClearMessages();
    if (nothingSelected) AddMessageId(IDS_NOTHING_SELECTED);
    if (allBad) AddMessageId(IDS_NO_DATA);
    if (peakMissing) AddMessage(FormatTextWith(Text(IDS_NO_ZOOM_PEAK), static_cast<int>(peakNumber)));
    return AddMessagesTable(page, after);
  }
  CReportGraphData* graph = page.AddGraph(after, 75, 775);
  graph->SetTitle(CFormattedText(
      FormatTextWith(Text(IDS_GRAPH_TITLE), SignalLabel(signal, false).ToWide(), XLabel().ToWide())));
  graph->SetRect(CRect4{75, 0, 775, 600}, true);
  // The legend above the plot: every curve is titled with its signal and
  // experiment.
  graph->SetViewFlag(1);
  // Every axis wears grey titles and black labels; a trace's axis takes its
  // curve's colour below.
  auto addAxis = [graph](int kind, int id, const CStr& title) {
    CReportGraphAxis* a = graph->AddAxis(kind, id, title);
    a->titleColour = kAxisTitleColour;
    a->labelColour = 0;
    return a;
  };
  // A temperature axis converts its recorded values itself and adds its
  // unit to its title.
  CReportGraphAxis* x = addAxis(0, 1, xKind == 1 ? XLabel()
                                                  : FormatTextWith(CStr(u"%s (%s)"), XLabel().ToWide(),
                                                                   (xKind == 0 ? Text(IDS_MINUTES) : CStr()).ToWide()));
  const CFmtNum& xFmt = xKind == 0 ? SampleMinutesFmt() : MeasuredTempFmt();
  if (xKind == 1) x->SetUnits(MeasuredTempFmt().units);
  // An axis with units of its own takes its range as recorded, the others
  // in the unit shown.
  auto scale = [](CReportGraphAxis* a, const CGraphAxisOptions& o, const CFmtNum& fmt) {
    const bool own = !a->GetUnits().GetLabel().IsEmpty();
    auto shown = [&](double v) { return own ? v : fmt.units.ToDisplay(v); };
    if (o.IsAutomatic()) a->SetScale(!o.IsLogarithmic(), true, true, 0, 1);
    else a->SetScale(!o.IsLogarithmic(), false, false, shown(o.GetMinimum()), shown(o.GetMaximum()));
  };
  scale(x, xAxis, xFmt);
  // The curves keep only the points of a time range narrower than their
  // recording: the user's own, or the zoomed peak's.
  double trimFrom = 0, trimTo = -1;
  if (!xAxis.IsAutomatic() && xKind == 0) {
    trimFrom = xAxis.GetMinimum();
    trimTo = xAxis.GetMaximum();
  }
  if (xAxis.IsAutomatic() && peakZoom && first) {
    // Zoomed on a peak of the first experiment: from its start to its stop
    // (or the next peak's start when that is later), a tenth wider on each
    // side, within the experiment.
    const CPeakTable& table = first->GetPeakTable();
    const size_t n = static_cast<size_t>(peakNumber);
    const NFlowChem::CPeak& p = table.GetPeak(n - 1);
    if (xKind == 0 && first->GetPointCount() > 0) {
      const double s = p.GetStartTime().GetValue();
      const double e = n < table.GetCount() ? std::max(p.GetStopTime().GetValue(), table.GetPeak(n).GetStartTime().GetValue())
                                            : first->GetEndMinutes();
      const double d = (e - s) * 0.1;
      const double from = std::max(s - d, first->GetStartMinutes()), to = std::min(e + d, first->GetEndMinutes());
      if (to > from) {
        x->SetScale(true, false, false, xFmt.units.ToDisplay(from), xFmt.units.ToDisplay(to));
        trimFrom = from;
        trimTo = to;
      }
    } else if (xKind == 1) {
      const double from = p.GetStartTemperature().GetValue(), to = p.GetStopTemperature().GetValue();
      if (to > from) x->SetScale(true, false, false, from, to);
    }
  }
  const SGraphSignal* ySig = FindSignal(signal);
  // The temperature's axis says only that it is one, whichever temperature
  // the model's table names signal 5.
  const CUnits* yUnits = signal == 5 || msAxis != 2 ? ShownUnits(signal, pressure3) : nullptr;
  const CStr yTitle = signal == 5   ? Text(IDS_TEMPERATURE)
                      : msAxis == 2 ? Text(IDS_MASS_SPEC_AXIS)
                                    : SignalLabel(signal, !yUnits);
  // A normalised signal is a ratio to its own reference: the axis says so
  // instead of naming the detector's unit.
  const bool normalised = normalise && signal == 2;
  const auto asNormalised = [](const CStr& label) { return FormatTextWith(Text(IDS_NORMALISED), label.ToWide()); };
  const CStr massSpecTitle = normalised ? asNormalised(Text(IDS_MASS_SPEC_AXIS)) : Text(IDS_MASS_SPEC_AXIS);
  const CStr signalTitle = normalised ? asNormalised(SignalLabel(signal, false)) : SignalLabel(signal, true);
  const CStr yShown = !normalised ? yTitle : msAxis == 2 ? massSpecTitle : signalTitle;
  CReportGraphAxis* y = addAxis(2, 2, yShown);
  if (yUnits && !normalised) y->SetUnits(*yUnits);
  if (msAxis == 2 && !m) scale(y, massSpecAxis, TCDSignalFmt());
  else scale(y, yAxis, ySig ? *ySig->fmt : TCDSignalFmt());
  // An automatic range never narrows below the noise of the detector or a
  // degree of temperature: a flat signal stays flat on the page.
  auto minimumSpan = [detectors](uint16_t s) { return s == 2 && detectors > 0 ? 0.002 : s == 5 || s == 6 ? 1.0 : 0.0; };
  y->minimumSpan = minimumSpan(signal);
  std::array<CReportGraphAxis*, 3> traceAxis{};
  for (size_t k = 0; k < traceCount; ++k) {
    if (traces[k] == kNoTrace || traces[k] == kOverlayTrace) continue;
    // The mass-spectrometer axis takes the place of trace axis 2.
    if (k == 1 && msAxis == 4) continue;
    const SGraphSignal* t = FindSignal(traces[k]);
    // The first trace axis carries the mass spectrometer's experiments when
    // the trace is a detector signal and no detector experiment is drawn.
    const CUnits* units = msAxis == 3 && k == 0 ? nullptr : ShownUnits(traces[k], pressure3);
    traceAxis[k] = addAxis(3, static_cast<int>(2 + k + 1),
                           msAxis == 3 && k == 0 ? massSpecTitle : SignalLabel(traces[k], !units));
    if (units) traceAxis[k]->SetUnits(*units);
    if (msAxis == 3 && k == 0) scale(traceAxis[k], massSpecAxis, TCDSignalFmt());
    else scale(traceAxis[k], traceAxes[k], t ? *t->fmt : TCDSignalFmt());
    traceAxis[k]->minimumSpan = minimumSpan(traces[k]);
  }
  auto addMassSpecAxis = [&]() {
    if (graph->HasAxis(4)) return;
    scale(addAxis(3, 4, massSpecTitle), massSpecAxis, TCDSignalFmt());
  };
  // A detector experiment without an axis of the plan (the plan counted the
  // sample's own experiments, an overlay's may be drawn as well) gets axis 4
  // as a second detector axis: titled and scaled as the y axis shows this
  // signal of a detector.
  auto addDetectorAxisFour = [&]() {
    if (graph->HasAxis(4)) return;
    scale(addAxis(3, 4, signalTitle), yAxis, ySig ? *ySig->fmt : TCDSignalFmt());
  };
  if (msAxis == 4) addMassSpecAxis();

  // The overlay samples are drawn once per trace that asks for them, and
  // once when none does: the user who chose overlays for the sample's
  // reports expects to see them on its graphs.
  size_t overlayTraces = 0;
  for (size_t k = 0; k < traceCount; ++k) overlayTraces += traces[k] == kOverlayTrace ? 1 : 0;
  size_t overlayCount = 0;
  if (auto* options = dynamic_cast<CReportOptionsBase*>(sample.GetReportOptions()))
    overlayCount = options->GetOverlayList()->GetCount();
  overlayTraces = std::max<size_t>(overlayTraces, 1);
  const size_t samples = overlayTraces * overlayCount + 1;
  const bool overlayFlag = samples > 1;
  size_t colour = 0, drawn = 0;
  int symbol = 7;
  uint16_t offset = 0;
  for (size_t s = 0; s < samples && drawn < 16; ++s) {
    std::unique_ptr<CFlowChemSample> overlay;
    std::shared_ptr<CExperimentList> list = own;
    CFileSpec file = sample.GetFileSpec();
    CStr sampleName = sample.GetFileSpec().GetStem();
    if (s > 0) {
      // Each trace of the overlay samples counts every overlay once more;
      // the places past the list open nothing.
      const size_t at = s - 1;
      if (at >= overlayCount) continue;
      // The sample opens its own overlays: a relative path is taken from
      // the sample's folder, the sample itself is never its own overlay
      // (its curves would be drawn twice), and a file that is not a valid
      // sample is left out.
      overlay = sample.OpenOverlaySample(at);
      CChemLibCollectedData* od = overlay ? overlay->GetChemCollectedData() : nullptr;
      list = od ? od->BuildExperimentGroups() : nullptr;
      if (!list) continue;
      file = overlay->GetFileSpec();
      sampleName = file.GetStem();
    }
    if (!list) continue;
    selection.SyncExperimentSelection(*list, file, false, offset);
    selection.SetSelectionLabelStyle(overlayFlag ? 1 : 0);
    selection.InitNewSelections(includeNew, labelKind);
    for (size_t i = 0; i < list->GetCount() && drawn < 16; ++i) {
      if (single && i > 0) break;
      CExperiment* e = list->GetAt(i);
      const size_t at = offset + i;
      if (!e || e->GetPointCount() == 0 || (!single && !selection.IsExperimentIncluded(at))) continue;
      const CSelectExperiment* entry = at < selection.GetCount() ? &selection.GetAt(at) : nullptr;
      if (entry && entry->DiffersFrom(*e)) return graph;
      const bool detector = e->IsDetectorData();
      const uint16_t peakCount = e->GetPeakCount();
      const bool drawPeaks = signal != 5 && signal != 6 && HasSignalData(*e, signal) &&
                             ((entry && entry->graphFlag != 0) || (m && signal == 2)) && peakCount >= 1 && peakCount <= 49;
      int curveAxis = 2;
      if (IsDetectorSignal(signal)) {
        curveAxis = detector ? detectorAxis : msAxis;
        if (curveAxis == 0) {
          curveAxis = 4;
          if (detector) addDetectorAxisFour();
          else addMassSpecAxis();
        }
      }
      if (!HasSignalData(*e, signal)) {
        ClearMessages();
        if (signal == 0 || signal == 1) AddMessage(FormatTextWith(Text(IDS_NO_SIGNAL), e->GetDescription().ToWide()));
        else AddMessageId(IDS_NO_CHANNEL);
        AddMessagesTable(page, graph);
        ClearMessages();
        continue;
      }
      std::vector<double> xs, ys, minutes;
      double start = 0;
      if (!SignalSeries(*e, signal, xKind, pressure3, xs, ys, &minutes, trimFrom, trimTo, &start) || xs.empty())
        return graph;
      double reference = 1;
      if (normalise && signal == 2) {
        const double r = NormalisationReference(*e);
        if (r != 0) {
          reference = r;
          for (double& v : ys) v /= r;
        }
      }
      const CStr label = entry ? entry->GetLabel() : e->GetDescription();
      const CFormattedText title =
          normalised ? CFormattedText(single ? asNormalised(SignalLabelOf(signal, false, detector))
                                             : FormatTextWith(CStr(u"%s - %s"),
                                                              asNormalised(SignalLabelOf(signal, false, detector)).ToWide(),
                                                              label.ToWide()))
                     : CurveTitle(signal, detector, single ? CStr() : label);
      auto addCurve = [&](const CFormattedText& t, int axis, const std::vector<double>& cx, const std::vector<double>& cy) {
        CReportGraphCurve* c = graph->AddCurve(CStr(), 1, axis, 0);
        c->SetTitle(t);
        c->SetXData(CDataSetColumn::Create(), 1);
        c->SetYData(CDataSetColumn::Create(), axis);
        // Recorded signals are single precision: the curve's points carry
        // the decimals recorded, which is what an export of the graph shows.
        const uint32_t n = static_cast<uint32_t>(std::min(cx.size(), cy.size()));
        CNumVector<double> vx(n), vy(n);
        for (uint32_t j = 0; j < n; ++j) {
          vx[j] = AsRecordedDecimal(cx[j]);
          vy[j] = AsRecordedDecimal(cy[j]);
        }
        c->SetPoints(vx, vy);
        c->SetSmooth(false);
        c->SetLineColor(CurveColour(colour));
        c->SetFillColor(CurveColour(colour));
        c->SetPenStyle(0);
        c->SetSymbol(symbol, false);
        c->SetDrawMode(1);
        c->Show();
        return c;
      };
      CReportGraphCurve* main = addCurve(title, curveAxis, xs, ys);
      // The fitted shapes are drawn as the curve is. A calibrated
      // experiment's peaks are fitted on its active-gas flow: a fitted value
      // goes back through the calibration to the concentration or the
      // recorded signal at its time. Then it is the curve's unit, less its
      // start value, with its turn, divided by its reference.
      const bool flowFit = e->CalibrationApplies();
      const bool curveTurned = (signal == 0 || signal == 1) && e->GetCalibration().IsInverted();
      const bool curveOwn = signal <= 4 && !(signal == 3 && pressure3);
      const double fitSign = curveOwn && !curveTurned && e->GetInvertSignal() != 0 ? -1.0 : 1.0;
      const auto fitted = [&, sig = signal](double v, double t) {
        if (flowFit && (sig == 0 || sig == 2)) v = e->FlowToSignalAtTime(t, v, sig == 2);
        return fitSign * (v - start) / reference;
      };
      if (drawPeaks && entry) AddPeaks(*e, *entry, main, minutes, xs, ys, trimTo >= trimFrom, fitted);
      for (size_t k = 0; k < traceCount; ++k) {
        const uint16_t t = traces[k];
        if (t == kNoTrace || t == kOverlayTrace) continue;
        if (!HasSignalData(*e, t)) {
          ClearMessages();
          if (t == 0 || t == 1) AddMessage(FormatTextWith(Text(IDS_NO_SIGNAL), e->GetDescription().ToWide()));
          else AddMessageId(IDS_NO_CHANNEL);
          AddMessagesTable(page, graph);
          ClearMessages();
          continue;
        }
        std::vector<double> tx, ty;
        if (!SignalSeries(*e, t, xKind, pressure3, tx, ty, nullptr, trimFrom, trimTo)) continue;
        int axis = static_cast<int>(2 + k + 1);
        if (IsDetectorSignal(t) && !detector && msAxis != 0) axis = msAxis;
        if (!graph->HasAxis(axis)) axis = 4;
        if (axis == 4) addMassSpecAxis();
        ++colour;
        ++symbol;
        CReportGraphCurve* c =
            addCurve(CurveTitle(t, detector, m ? sampleName : e->GetDescription()), axis, tx, ty);
        // On the sample's own traces the axis wears the trace's colour.
        if (s == 0 && k < traceAxis.size() && traceAxis[k] && axis == static_cast<int>(2 + k + 1))
          traceAxis[k]->titleColour = traceAxis[k]->labelColour = c->GetLineColor();
      }
      ++colour;
      ++symbol;
      ++drawn;
    }
    offset = static_cast<uint16_t>(offset + list->GetCount());
  }
  return graph;
}

void CNexilGraph::AddPeaks(CExperiment& e, const CSelectExperiment& entry, CReportGraphCurve* main,
                           const std::vector<double>& minutes, const std::vector<double>& xs,
                           const std::vector<double>& ys, bool cut,
                           const std::function<double(double, double)>& fitted) const {
  const uint16_t count = e.GetPeakCount();
  // Outside the curve's points a mark would sit at its ends.
  auto shown = [&](double t1, double t2) {
    return !cut || (!minutes.empty() && t1 >= minutes.front() && t2 <= minutes.back());
  };
  const bool m = Option(6158);
  const uint32_t colour = main->GetLineColor();
  // Where a time lies on the x axis: itself, or the sample temperature then.
  auto xAt = [&](double t) { return ValueAt(minutes, xs, t); };
  auto yAt = [&](double t) { return ValueAt(minutes, ys, t); };

  // The selected peaks' intervals, drawn over the trace in a heavier line.
  std::vector<SGraphSegment> chosen;
  for (uint16_t k = 0; k < count; ++k)
    if (entry.peaks.IsPeakSelected(k))
      chosen.push_back({e.GetPeakStartTime(k).GetValue(), e.GetPeakEndTime(k).GetValue()});
  const std::vector<SGraphSegment> segments = BuildSegments(chosen);
  if (!segments.empty()) {
    CReportGraphCurve* heavy = AddCompanion(main, colour, 1, 0);
    heavy->SetUseStyleLineWidth(false);
    heavy->SetLineWidth(3);
    std::vector<int> breaks;
    size_t points = 0;
    for (const SGraphSegment& g : segments) {
      const size_t before = points;
      for (size_t j = 0; j < minutes.size(); ++j) {
        if (minutes[j] < g.start || minutes[j] > g.end) continue;
        if (points == before && before > 0) breaks.push_back(static_cast<int>(before));
        heavy->AddPoint(xs[j], ys[j]);
        ++points;
      }
    }
    heavy->SetLineBreaks(breaks);
  }

  // A peak's label keeps its quantity: it is written in the units shown
  // when the page is drawn.
  auto labelOf = [&](uint16_t k) {
    if (entry.annotationMode == 0) return CFormattedText::FromNumber(e.GetPeakMaxTemperature(k));
    if (entry.annotationMode == 1)
      return signal == 2 && !e.CalibrationApplies() ? CFormattedText::FromNumber(e.GetPeakAreaValue(k))
                                                     : CFormattedText::FromNumber(e.GetPeakVolume(k));
    return CFormattedText();
  };

  if (e.UsesFitPeaks()) {
    const CFitPeakSetTable& sets = e.GetFitPeakSets();
    size_t lastSet = SIZE_MAX;
    for (uint16_t k = 0; k < count; ++k) {
      if (!entry.peaks.IsPeakSelected(k) || !shown(e.GetPeakStartTime(k).GetValue(), e.GetPeakEndTime(k).GetValue()))
        continue;
      const size_t set = sets.GetSetIndex(k);
      if (set >= sets.GetCount()) continue;
      const CFitPeakSet& fs = sets.GetAt(set);
      const uint32_t fit = kFitPalette[set % 11];
      const double t1 = fs.GetStartTime().GetValue(), t2 = fs.GetEndTime().GetValue();
      if (set != lastSet) {
        CReportGraphCurve* base = AddCompanion(main, fit, 1, 2);
        base->AddPoint(xAt(t1), fitted(fs.startBaseline.GetValue(), t1));
        base->AddPoint(xAt(t2), fitted(fs.endBaseline.GetValue(), t2));
        lastSet = set;
      }
      // The fitted shape as a line in its set's colour, pen 7 (drawn solid);
      // drawn as a line: a draw mode beyond 3 would draw nothing at all.
      CReportGraphCurve* shape = AddCompanion(main, fit, 1, 7);
      shape->SetSymbol(1, false);
      for (size_t j = 0; j < minutes.size(); ++j)
        if (minutes[j] >= t1 && minutes[j] <= t2) shape->AddPoint(xs[j], fitted(sets.GetFittedSignal(k, minutes[j], 1.0), minutes[j]));
      if (entry.annotationMode != 2) {
        const double tm = sets.GetMaxTime(k).GetValue();
        CReportGraphCurve* mark = AddCompanion(main, fit, 2, 0);
        mark->SetSymbol(1, false);
        mark->AddLabelledPoint(xAt(tm), fitted(sets.GetFittedSignal(k, tm, 1.0), tm), labelOf(k));
      }
    }
    return;
  }
  // Peak-table peaks: the limits as markers, the baseline between them, the
  // maximum and its label (breakthrough models: the limits only).
  for (uint16_t k = 0; k < count; ++k) {
    if (!entry.peaks.IsPeakSelected(k)) continue;
    const double t1 = e.GetPeakStartTime(k).GetValue(), t2 = e.GetPeakEndTime(k).GetValue();
    if (!shown(t1, t2)) continue;
    CReportGraphCurve* limits = AddCompanion(main, colour, 2, 0);
    limits->SetSymbol(3, false);
    limits->AddPoint(xAt(t1), yAt(t1));
    limits->AddPoint(xAt(t2), yAt(t2));
    if (m) continue;
    CReportGraphCurve* base = AddCompanion(main, colour, 1, 2);
    base->AddPoint(xAt(t1), yAt(t1));
    base->AddPoint(xAt(t2), yAt(t2));
    const double tm = e.GetPeakMaxTime(k).GetValue();
    CReportGraphCurve* top = AddCompanion(main, colour, 2, 0);
    top->SetSymbol(1, false);
    if (entry.annotationMode != 2) top->AddLabelledPoint(xAt(tm), yAt(tm), labelOf(k));
    else top->AddPoint(xAt(tm), yAt(tm));
  }
}
