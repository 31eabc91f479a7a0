// What an experiment computes from its recording: status events and marked
// intervals, output series on the signal's times or the thinned grid, the
// calibrated detector value, concentrations of the two streams, channel
// values at any time, the setters that change what these derive from, the
// older generation's raw stream and the live recording.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "adsorptive/AdsorptiveDataSubset.h"
#include "adsorptive/GasDescription.h"
#include "adsorptive/MetalTable.h"
#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/ExperimentSeries.h"
#include "chemi/dynamic/ExperimentSteps.h"
#include "chemi/dynamic/FlowChemSample.h"
#include "chemi/dynamic/MSExperiment.h"
#include "chemi/dynamic/NexilCalibrationData.h"
#include "chemi/dynamic/PeakRecords.h"
#include "chemi/dynamic/PeakSignalSource.h"
#include "core/FormatText.h"
#include "core/FormattedNumeric.h"
#include "core/Log.h"
#include "core/UnitTypes.h"
#include "documents/SeqFileSegment.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"

namespace {

constexpr double kSignalEpsilon = 2.220446049250313e-16;     // 2^-52
constexpr double kSignalFloatEpsilon = 1.1920928955078125e-7;  // 2^-23
bool IsSignalZero(double x) { return std::fabs(x) <= kSignalEpsilon; }

double SaturatedStreamPercent(double pv, double pd) {
  if (IsSignalZero(pd)) return 0;
  const double r = pv / pd;
  return IsSignalZero(r + 1) ? 0.0 : r * 100.0 / (r + 1);
}

bool IsPartialStream(const GasDescription& g) {
  const double c = g.GetActiveGasConcentration().GetValue();
  return g.IsValidBlend() || (c > 0 && c < 100);
}

}  // namespace

namespace {

bool CalibratesAreas(const CExperiment* e) {
  return e && e->UsesCalibration() && e->GetCalibration().IsPeakArea();
}

}  // namespace

double CalibrateValue(const CExperiment* e, double x) {
  if (!CalibratesAreas(e)) return x;
  const bool negate = e->GetCalibration().IsInverted() && e->GetInvertSignal();
  return e->GetCalibration().EvaluatePolynomial(negate ? -x : x);
}

double CalibrateValueAsIs(const CExperiment* e, double x) {
  return CalibratesAreas(e) ? e->GetCalibration().EvaluatePolynomial(x) : x;
}

double PercentOfReference(CExperiment* e, double x, double t) {
  if (!e || !e->UsesCalibration() || e->GetCalibration().IsPeakArea()) return x;
  const double ref = e->GetTotalFlowAtTime(t);
  if (std::fabs(ref) <= 1.0 / 8388608.0) return 0;  // 2^-23
  return x / ref * 100.0;
}

void AssignGasFromAdsorptiveFile(GasDescription& target, const GasDescription& source) {
  std::unique_ptr<CAdsorptiveDataSubset> record = OpenAdsorptiveFile(source.GetMnemonic());
  if (!record) {
    target = source;
    return;
  }
  GasDescription g(*record);
  g.SetConcentration(source.GetActiveGasConcentration());
  target = g;
}

double GetVaporSaturationPressure(double celsius, const CStr& vaporName, bool quiet, bool showMessage) {
  std::unique_ptr<CAdsorptiveDataSubset> record = OpenAdsorptiveFile(vaporName);
  if (record) {
    const double p = record->GetSaturationPressure(celsius + static_cast<double>(273.15f));
    if (p != 0) return p;
    // The user must see why the vapour concentration reads 0: a message, not
    // only a log line.
    static const CFmtNum refluxTemp(20, 100, 20, SNumFormatSpec{4, 1, 0}, SNumFormatSpec{0, 1, 0}, UT_Temperature());
    const CStr at = TFormattedNumeric<double>(&refluxTemp, celsius).FormatWithUnit();
    const CStr text(FormatFromStringId(IDS_NO_VAPOR_PRESSURE) % vaporName.ToWide() % at.ToWide());
    if (showMessage) LogMessageBox(text, nullptr, 2);
    else LogWarning(text, 2);
    return 0;
  }
  if (quiet && vaporName.IsEmpty()) return 0;
  CStr text(static_cast<unsigned>(IDS_NO_VAPOR_FILE));
  text.Replace(CStr(u"%s"), vaporName);
  LogWarning(text, 2);
  return 0;
}

double MixConcentration(double c1, double c2, double f1, double f2) {
  const double f = f1 + f2;
  return IsSignalZero(f) ? 0.0 : (c1 * f1 + c2 * f2) / f;
}

double VaporConcentration(double f1, double f2, double pv, double pd) {
  if (IsSignalZero(pd)) return 0;
  const double r = pv / pd;
  const double d = f1 + f2 + r * f2;
  return IsSignalZero(d) ? 0.0 : r * f2 * 100.0 / d;
}

SExperimentCaches& CExperiment::Caches() const {
  if (!caches_) caches_ = std::make_shared<SExperimentCaches>();
  return *caches_;
}

// ------------------------------------------------------------ status events

bool CExperiment::EqualStatusEvents(const SStatusEvent& a, const SStatusEvent& b) {
  return a.code == b.code && a.code >= 2 && a.code <= 5 && MinutesToMs(a.minutes) == MinutesToMs(b.minutes);
}

std::vector<SStatusEvent> CExperiment::GetStatusEvents(bool every) const {
  const bool merge = IsPeakAnalysisOptionOn() && !every;
  if (IsZorpJevkData() && type_ == 6) return storedEvents_;
  std::vector<SStatusEvent> out;
  const SRecordedData& r = *recorded_;
  const size_t n = std::min(r.statusCodes.size(), r.statusTimes.size());
  out.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const uint32_t code = r.statusCodes[i] >= 15 ? 0 : r.statusCodes[i];
    if (merge && i > 0) {
      const uint32_t prev = r.statusCodes[i - 1] >= 15 ? 0 : r.statusCodes[i - 1];
      if (prev == code && r.statusTimes[i - 1] == r.statusTimes[i] && code >= 2 && code <= 5) continue;
    }
    out.push_back({code, r.statusTimes[i] * kMsToMinutes});
  }
  return out;
}

std::vector<std::pair<int32_t, int32_t>> CExperiment::GetMarkedIntervals(uint32_t endMs) const {
  std::vector<std::pair<int32_t, int32_t>> out;
  if (IsLinkedMassSpec()) return out;
  std::vector<SStatusEvent> marks;
  for (const SStatusEvent& e : GetStatusEvents(false))
    if (e.code == 4 || e.code == 5) marks.push_back(e);
  if (marks.size() < 2) return out;
  if (marks.size() % 2 == 1) marks.push_back({5, std::max(marks.back().minutes, endMs * kMsToMinutes)});
  for (size_t i = 0; i < marks.size(); ++i) {
    if (marks[i].code != (i % 2 == 0 ? 4u : 5u)) return {};
    if (i > 0 && marks[i].minutes < marks[i - 1].minutes) return {};
  }
  for (size_t i = 0; i + 1 < marks.size(); i += 2)
    out.emplace_back(static_cast<int32_t>(marks[i].minutes * kMinutesToMs),
                     static_cast<int32_t>(marks[i + 1].minutes * kMinutesToMs));
  return out;
}

size_t CExperiment::CountInjectionEvents() const {
  if (injectionStatus_.empty()) return 0;
  size_t n = 0;
  for (const SStatusEvent& e : GetStatusEvents(false))
    if (e.code >= 1 && e.code <= 3) ++n;
  return n;
}

// ------------------------------------------------------------ channels

double CExperiment::GetStartMinutes() const {
  const auto& t = recorded_->channels[0].times;
  return t.empty() ? 0.0 : t.front() * kMsToMinutes;
}

double CExperiment::GetEndMinutes() const {
  const auto& t = recorded_->channels[0].times;
  return t.empty() ? 0.0 : t.back() * kMsToMinutes;
}

bool CExperiment::HasChannel(uint16_t id) const {
  if (!recorded_->Channel(id).values.empty()) return true;
  if (id == 109) return ambientTemperatureEntered_ != 0;
  if (id == 110) return ambientPressureEntered_ != 0;
  return false;
}

void CExperiment::GetChannelAtTimes(uint16_t id, std::vector<double>& out, const std::vector<double>& T) const {
  ResampleChannel(out, recorded_->Channel(id), T);
}

double CExperiment::GetChannelValueAtTime(uint16_t id, double t) const {
  if (id == 109 && ambientTemperatureEntered_) return ambientTemperature_.GetValue();
  if (id == 110 && ambientPressureEntered_) return ambientPressure_.GetValue();
  const SRecordedData::SChannel& c = recorded_->Channel(id);
  if (c.values.empty()) return 0;
  return BuildChannelInterpolator(c).Evaluate(t * kMinutesToMs);
}

double CExperiment::InterpolateChannelAtTime(double t) const {
  const uint16_t id = (type_ == 9 && !recorded_->Channel(104).values.empty()) ? 104 : 103;
  return GetChannelValueAtTime(id, t);
}

double CExperiment::GetSampleTemperatureAt(double t) const { return GetChannelValueAtTime(101, t); }
double CExperiment::GetRefluxTemperatureAt(double t) const { return GetChannelValueAtTime(108, t); }
void CExperiment::GetRefluxTemperatureAtTimes(std::vector<double>& out, const std::vector<double>& T) const {
  GetChannelAtTimes(108, out, T);
}

void CExperiment::GetRefluxTemperatureSeries(std::vector<double>& values, std::vector<double>& times, double from,
                                             double to) const {
  CopyChannelInRange(values, times, from, to, recorded_->channels[8]);
}

void CExperiment::InterpolateChannelOne(std::vector<double>& out, const std::vector<double>& T, bool repair) const {
  const SRecordedData::SChannel& c = recorded_->channels[1];
  if (c.values.empty()) return;
  ResampleChannel(out, c, T);
  if (!repair || !interpolateTemperature_ || out.size() != T.size() || out.empty()) return;
  const std::vector<double> C = MsToMinutes(c.times);
  const std::vector<double>& V = c.values;
  const double start = interpolationStart_, end = interpolationEnd_;
  auto firstAtLeast = [](const std::vector<double>& v, double x) {
    return static_cast<size_t>(std::find_if(v.begin(), v.end(), [x](double y) { return y >= x; }) - v.begin());
  };
  const size_t p = firstAtLeast(T, start), q = firstAtLeast(T, end);
  const size_t s = firstAtLeast(C, start), e = firstAtLeast(C, end);
  if (p >= T.size() || p >= q || s >= C.size() || s >= e) return;
  const double x1 = C[s], y1 = V[s];
  const double x2 = e < C.size() ? C[e] : C.back(), y2 = e < C.size() ? V[e] : V.back();
  if (x1 == x2) return;
  for (size_t k = p; k < q; ++k) out[k] = (T[k] - x2) * (y2 - y1) / (x2 - x1) + y2;
}

void CExperiment::GetActiveGasFlowSeries(std::vector<double>& out, const std::vector<double>& T,
                                         bool useBlendFlags) const {
  out.clear();
  if (T.empty()) return;
  const SRecordedData& r = *recorded_;
  std::vector<double> sum(r.Channel(103).values.size(), 0.0);
  static const uint16_t ids[6] = {103, 104, 102, 112, 113, 114};
  for (int g = 0; g < 6; ++g) {
    const auto& flow = r.Channel(ids[g]).values;
    if (flow.empty()) continue;
    for (size_t j = 0; j < sum.size(); ++j) {
      double weight = 1.0;
      if (useBlendFlags && g > 0)
        weight = (j < r.valveStates.size() && r.valveStates[j][static_cast<size_t>(g - 1)] != 0) ? 1.0 : 0.0;
      const double f = j < flow.size() ? flow[j] : 0.0;
      sum[j] += weight * f * 0.01 * componentPercent_[static_cast<size_t>(g)];
    }
  }
  if (sum.empty()) return;
  SRecordedData::SChannel onSignal;
  onSignal.values = sum;
  // The flows are recorded on the log's times, which are not the mass
  // spectrometer's: the sum is placed on the carrier flow's own times.
  onSignal.times = r.Channel(103).times;
  onSignal.times.resize(sum.size(), onSignal.times.empty() ? 0 : onSignal.times.back());
  ResampleChannel(out, onSignal, T);
}

void CExperiment::GetValveStatesAt(std::vector<std::array<uint8_t, 6>>& out, const std::vector<double>& T) const {
  out.clear();
  const SRecordedData& r = *recorded_;
  const size_t n = std::min(r.valveStates.size(), r.valveTimes.size());
  if (n == 0) return;
  size_t i = 0;
  for (double t : T) {
    const double ms = t * kMinutesToMs;
    while (r.valveTimes[i] < ms && i + 1 < n) ++i;
    out.push_back(r.valveStates[i]);
  }
}

// ------------------------------------------------------------ series

std::vector<uint32_t> CExperiment::GetSeriesMs(int kind, std::vector<double>& values, std::vector<uint32_t>& times,
                                               bool rebuild, bool correct) {
  const SRecordedData::SChannel& signal = recorded_->channels[0];
  const bool grid = kind != 0 && kind != 3 && kind != 5;
  SExperimentCaches& c = Caches();
  // A series on the grid is resampled from the recording itself when no
  // correction changes it first: the recording is not copied for that.
  const bool corrected = correct && signalCorrection_;
  const bool gridNeeded = rebuild || (c.gridTimes.empty() && grid);
  const bool resampledInPlace = grid && !corrected && !gridNeeded;
  if (resampledInPlace) {
    if (signal.values.empty() || signal.values.size() != signal.times.size()) {
      values.clear();
      times = signal.times;
      return {};
    }
    ResampleValuesAtMs(values, signal.values, signal.times, c.gridTimes);
    times = c.gridTimes;
  } else {
    values = signal.values;
    times = signal.times;
    if (corrected) ApplySignalCorrection(values, times);
  }
  if (gridNeeded) {
    uint32_t interval = gridInterval_;
    if (interval == 0xFFFFFFFFu && times.size() > 1) {
      uint32_t smallest = 0;
      for (size_t i = 1; i < times.size(); ++i) {
        const uint32_t d = times[i] > times[i - 1] ? times[i] - times[i - 1] : 0;
        if (d != 0 && (smallest == 0 || d < smallest)) smallest = d;
      }
      interval = smallest;
    } else if (interval == 0xFFFFFFFFu && times.empty()) {
      interval = 0;
    }
    const int32_t minimum = GetSubsetOptions().GetValue(6160);
    if (minimum > 0) interval = std::max(interval, static_cast<uint32_t>(minimum));
    c.gridTimes = BuildTimeGrid(*this, times, interval);
    c.signalSegments = SplitIntoSegments(*this, times);
    c.gridSegments = SplitIntoSegments(*this, c.gridTimes);
  }
  if (!resampledInPlace) {
    if (values.empty() || values.size() != times.size()) {
      values.clear();
      return {};
    }
    if (grid) {
      std::vector<double> recorded;
      recorded.swap(values);
      ResampleValuesAtMs(values, recorded, times, c.gridTimes);
      times = c.gridTimes;
    }
  }
  const bool calibrated = kind >= 3;
  if (calibrated && CalibrationApplies()) {
    std::vector<double> carrier, loop;
    ResampleChannelAtMs(carrier, recorded_->channels[3], times);
    ResampleChannelAtMs(loop, recorded_->channels[2], times);
    // A flow that was not recorded is no flow, not a shorter series.
    carrier.resize(times.size(), 0.0);
    loop.resize(times.size(), 0.0);
    double a1 = 0, a2 = 0;
    GetGasConcentrations(a1, a2);
    SCalibrationSeriesContext context;
    context.carrierPercent = a1;
    context.loopPercent = a2;
    context.usesLoopFlow = UsesLoopFlow();
    context.invertSignal = invertSignal_ != 0;
    context.baseline = GetInitialValue();
    context.referenceSignal = GetChannelValueAtTime(100, 0);
    context.targetPercent = type_ == 4 ? 0.0 : ComputeActiveGasConcentration(0);
    values = calibration_->ConvertSeries(kind == 3 || kind == 4, context, values, carrier, loop);
  }
  const bool smooth = kind == 2 || kind == 4 || kind == 7;
  if (smooth && IsSmoothingPossible()) values = SmoothSegmentwise(values, *this, c.gridSegments);
  return grid ? c.gridSegments : c.signalSegments;
}

std::vector<uint32_t> CExperiment::GetSeries(int kind, std::vector<double>& values, std::vector<double>& times,
                                             bool rebuild, bool correct) {
  std::vector<uint32_t> ms;
  std::vector<uint32_t> starts = GetSeriesMs(kind, values, ms, rebuild, correct);
  times = MsToMinutes(ms);
  return starts;
}

bool CExperiment::CalibrationApplies() const { return useCalibration_ && !calibration_->IsPeakArea(); }

double CExperiment::GetCalibratedValueAtTime(double t, bool asFlow) {
  if (recorded_->channels[0].values.empty()) return 0;
  const bool useLoop = UsesLoopFlow() && !calibration_->IsInverted();
  SExperimentCaches& c = Caches();
  if (!c.signalInterp) {
    std::vector<double> v;
    std::vector<uint32_t> ms;
    GetSeriesMs(0, v, ms, false, true);
    c.signalInterp = BuildChannelInterpolator(SRecordedData::SChannel{v, ms});
  }
  if (!c.carrierFlowInterp) c.carrierFlowInterp = BuildChannelInterpolator(recorded_->channels[3]);
  if (useLoop && !c.loopFlowInterp) c.loopFlowInterp = BuildChannelInterpolator(recorded_->channels[2]);
  const double tMs = t * kMinutesToMs;
  const double raw = c.signalInterp->Evaluate(tMs);
  if (!useCalibration_ || calibration_->IsPeakArea()) return raw;
  if (!calibration_->IsSignalOffsetSolved() && !calibration_->IsInverted()) {
    const double x0 = GetChannelValueAtTime(100, 0);
    const double target = type_ == 4 ? 0.0 : ComputeActiveGasConcentration(0);
    calibration_->SolveSignalOffset(x0, target);
  }
  const bool invert = invertSignal_ != 0;
  const double baseline = GetInitialValue();
  if (!asFlow) return calibration_->ConvertSignal(raw, invert, baseline, !calibration_->IsInverted());
  const double carrier = c.carrierFlowInterp->Evaluate(tMs);
  const double loop = useLoop ? c.loopFlowInterp->Evaluate(tMs) : 0.0;
  double a1 = 0, a2 = 0;
  GetGasConcentrations(a1, a2);
  return calibration_->ConvertToActiveGasFlow(raw, carrier, loop, a1, a2, useLoop, invert, baseline);
}

double CExperiment::FlowToSignalAtTime(double t, double flow, bool raw) {
  if (!CalibrationApplies()) return flow;
  const bool inverted = calibration_->IsInverted();
  const bool useLoop = UsesLoopFlow() && !inverted;
  SExperimentCaches& c = Caches();
  if (!c.carrierFlowInterp) c.carrierFlowInterp = BuildChannelInterpolator(recorded_->channels[3]);
  if (useLoop && !c.loopFlowInterp) c.loopFlowInterp = BuildChannelInterpolator(recorded_->channels[2]);
  const double tMs = t * kMinutesToMs;
  // The concentration: the flow's relation to the carrier's turned round.
  double l = 0;
  if (inverted) {
    const double scale = calibration_->GetInvertedScale();
    l = scale != 0 ? flow / scale : 0.0;
  } else if (flow != 0) {
    double a1 = 0, a2 = 0;
    GetGasConcentrations(a1, a2);
    const double carrier = c.carrierFlowInterp->Evaluate(tMs);
    const double loop = useLoop ? c.loopFlowInterp->Evaluate(tMs) : 0.0;
    const double k = (1.0 - a1 / 100.0) * carrier + (1.0 - a2 / 100.0) * loop;
    l = k + flow != 0 ? 100.0 * flow / (k + flow) : 100.0;
  }
  if (!raw || recorded_->channels[0].values.empty()) return l;
  if (!inverted && !calibration_->IsSignalOffsetSolved()) {
    const double target = type_ == 4 ? 0.0 : ComputeActiveGasConcentration(0);
    calibration_->SolveSignalOffset(GetChannelValueAtTime(100, 0), target);
  }
  if (!c.signalInterp) {
    std::vector<double> v;
    std::vector<uint32_t> ms;
    GetSeriesMs(0, v, ms, false, true);
    c.signalInterp = BuildChannelInterpolator(SRecordedData::SChannel{v, ms});
  }
  // The calibration curve solved for the signal, from the one recorded at
  // that time: a curve of higher degree has other roots far from it.
  const bool invert = invertSignal_ != 0;
  const double baseline = GetInitialValue();
  const auto concentrationOf = [&](double x) { return calibration_->ConvertSignal(x, invert, baseline, !inverted); };
  double x = c.signalInterp->Evaluate(tMs);
  for (int step = 0; step < 60; ++step) {
    const double f = concentrationOf(x) - l;
    const double h = 1e-6 * std::max(1.0, std::fabs(x));
    const double slope = (concentrationOf(x + h) - concentrationOf(x - h)) / (2 * h);
    if (slope == 0 || !std::isfinite(slope)) break;
    const double dx = f / slope;
    x -= dx;
    if (std::fabs(dx) <= 1e-12 * std::max(1.0, std::fabs(x))) break;
  }
  return x;
}

// ------------------------------------------------------------ injections

double CExperiment::GetInjectionVolume(size_t i) const {
  const size_t n = loopVolumes_.size();
  if (i < n) return loopVolumes_[i];
  if (n == 1) return loopVolumes_[0];
  return DPhysicalInjectionVol().GetValue();
}

std::vector<double> CExperiment::GetInjectionVolumes(bool raw) const {
  if (loopVolumes_.empty()) return {DPhysicalInjectionVol().GetValue()};
  if (raw || !IsPeakAnalysisOptionOn()) return loopVolumes_;
  std::vector<double> v = loopVolumes_;
  std::vector<uint32_t> s = injectionStatus_;
  AlignInjectionLists(*this, v, s);
  return v;
}

std::vector<uint32_t> CExperiment::GetInjectionValues3(bool raw) const {
  if (injectionStatus_.empty()) return {0};
  if (raw || !IsPeakAnalysisOptionOn()) return injectionStatus_;
  std::vector<double> v = loopVolumes_;
  std::vector<uint32_t> s = injectionStatus_;
  AlignInjectionLists(*this, v, s);
  return s;
}

// ------------------------------------------------------------ concentrations

DActiveGasPctConc CExperiment::GetStoredActiveGasConcentration(bool* entered) {
  if (IsPeakAnalysisOptionOn() && UsesLoopFlow() && !activeGasConcentrationEntered_) {
    activeGasConcentration_ = DActiveGasPctConc(0.0);
    activeGasConcentrationEntered_ = 1;
  }
  if (entered) *entered = activeGasConcentrationEntered_ != 0;
  return activeGasConcentration_;
}

int CExperiment::GetGasSelection() {
  const bool opt = IsPeakAnalysisOptionOn();
  bool partial1 = IsPartialStream(*gas1_), partial2 = IsPartialStream(*gas2_);
  const bool vapour = IsVaporExperiment(), loop = UsesLoopFlow();
  bool entered = false;
  const double s = GetStoredActiveGasConcentration(&entered).GetValue();
  if (opt && !loop && entered && s > 0 && s < 100) partial1 = true;
  switch (type_) {
    case 0: case 1: case 2: case 3: case 5:
      if (vapour) return 2;
      if (opt && loop) return 5;
      if (loop && partial1 && partial2)
        return (gas1_->GetBlendComponentName() == gas2_->GetBlendComponentName() &&
                gas1_->GetBalanceGasName() == gas2_->GetBalanceGasName())
                   ? 4
                   : 0;
      if (!loop) return partial1 ? 0 : 3;
      if (partial1) return 0;
      if (partial2) return 1;
      return (gas1_->GetName() == gas2_->GetName() && gas1_->GetMnemonic() == gas2_->GetMnemonic()) ? 3 : 1;
    case 4: return vapour ? 2 : 1;
    case 6: return opt ? 6 : (partial1 ? 0 : 1);
    case 7: case 11: return 2;
    case 8: return 1;
    default: return 6;
  }
}

void CExperiment::GetGasConcentrations(double& out1, double& out2) {
  const bool opt = IsPeakAnalysisOptionOn();
  const double c1 = gas1_->GetActiveGasConcentration().GetValue();
  const double c2 = gas2_->GetActiveGasConcentration().GetValue();
  const bool none1 = !opt && IsNoneGasName(gas1_->GetMnemonic());
  const bool none2 = !opt && IsNoneGasName(gas2_->GetMnemonic());
  out1 = out2 = 0;
  const int sel = GetGasSelection();
  bool entered = false;
  const double stored = GetStoredActiveGasConcentration(&entered).GetValue();
  if (sel == 0) out1 = entered ? stored : none1 ? 0.0 : (c1 == 0 ? 100.0 : c1);
  else if (sel == 1) out2 = entered ? stored : none2 ? 0.0 : (c2 == 0 ? 100.0 : c2);
  else if (sel == 4 || sel == 5) {
    out1 = c1;
    out2 = c2;
  }
}

double CExperiment::ComputeActiveGasConcentration(double t) {
  if (type_ == 10 || type_ == 14 || type_ == 15) return 0;
  const bool opt = IsPeakAnalysisOptionOn();
  double c1 = 0, c2 = 0;
  GetGasConcentrations(c1, c2);
  const double F1 = InterpolateChannelAtTime(t);
  const double F2 = GetChannelValueAtTime(102, t);
  double pv = 0, pd = 0;
  const int sel = GetGasSelection();
  if (sel == 2) {
    // Ambient pressure: entered or recorded, else the collected data's.
    double pa = 0;
    if (ambientPressureEntered_ || !recorded_->Channel(110).values.empty())
      pa = GetChannelValueAtTime(110, t);
    else if (auto* cd = dynamic_cast<CChemLibCollectedData*>(owner_))
      pa = cd->GetAmbientPressure().GetValue();
    const double pc = recorded_->Channel(111).values.empty() ? pa : GetChannelValueAtTime(111, t);
    pv = GetVaporSaturationPressure(GetRefluxTemperatureAt(t), gas3_->GetMnemonic(), opt);
    pd = (type_ == 7 || type_ == 4) ? pa - pv : pc - pv;
  }
  switch (type_) {
    case 0: case 1: case 2: case 3: case 5:
      if (!UsesLoopFlow()) return c1;
      if (IsVaporExperiment()) return VaporConcentration(F1, F2, pv, pd);
      if (opt) return GetStoredActiveGasConcentration(nullptr).GetValue();
      return MixConcentration(c1, c2, F1, F2);
    case 4: return IsVaporExperiment() ? SaturatedStreamPercent(pv, pd) : c2;
    case 6: return opt ? 0.0 : MixConcentration(c1, c2, F1, F2);
    case 7: return SaturatedStreamPercent(pv, pd);
    case 8: return c2;
    case 11: return VaporConcentration(F1, F2, pv, pd);
    default: return 0;
  }
}

// The step list of the analysis conditions is not read yet: the decisions
// that it governs under the peak-analysis models take the record's own
// settings until then.
namespace {

// The sample's steps and the position of the experiment's own step among
// them; no steps without a sample or its conditions.
struct SStepContext {
  std::vector<SExperimentStepView> steps;
  size_t index = 0;
};

SStepContext StepContext(const CExperiment& e) {
  SStepContext c;
  const CFlowChemSample* sample = e.GetSample();
  const CCoordSubset* conditions = sample ? sample->GetAnalysisConditions() : nullptr;
  if (conditions) c.steps = ReadExperimentSteps(*conditions);
  const auto* ms = dynamic_cast<const CMSExperiment*>(&e);
  c.index = FindExperimentStepIndex(c.steps, ms ? ms->GetSourceNumber() : e.GetNumber());
  return c;
}

}  // namespace

bool CExperiment::IsVaporExperiment() const {
  // Until the program layer says how its steps read, the record's own
  // settings answer.
  if (!IsPeakAnalysisOptionOn() || !HasExperimentStepSource()) return !gas3_->IsDefault();
  const SStepContext c = StepContext(*this);
  const std::optional<size_t> g = FindGoverningStep(c.steps, c.index);
  if (!g) return false;
  const SExperimentStepView& s = c.steps[*g];
  if (s.kind == SExperimentStepView::kNewExperiment) return !s.gasNotVapor || s.typeCode == 18;
  if (s.kind == SExperimentStepView::kFlow) return !s.gasNotVapor;
  return false;
}

bool CExperiment::UsesLoopFlow() const {
  if (HasExperimentStepSource()) {
    if (IsPeakAnalysisOptionOn()) {
      const SStepContext c = StepContext(*this);
      const std::optional<size_t> g = FindGoverningStep(c.steps, c.index);
      return g && c.steps[*g].kind != SExperimentStepView::kOther && c.steps[*g].loopFlow;
    }
    if (GetSubsetOptions().IsOn(6149)) {
      const SStepContext c = StepContext(*this);
      return UsesLoopFlowInSecondGeneration(c.steps, c.index);
    }
  }
  return loopFlowInUse_ != 0;
}

// ------------------------------------------------------------ setters

void CExperiment::SetCalibration(const CNexilCalibrationData& next) {
  const bool wasInverted = calibration_->IsInverted();
  const bool oldWasSignal = !calibration_->GetName().IsEmpty() && !calibration_->IsPeakArea();
  const bool named = !next.GetName().IsEmpty();
  useCalibration_ = named ? 1 : 0;
  calibration_->Assign(next);
  if (wasInverted) calibration_->SetInverted(next.GetInvertedScale() * 100.0);
  if (calibration_->IsInverted() && calibration_->GetInvertedScale() == 0.0)
    calibration_->SetInverted(InterpolateChannelAtTime(0));
  if (oldWasSignal) {
    peaks_->Clear();
  } else if (!named) {
    for (size_t i = 0; i < peaks_->GetCount(); ++i) {
      NFlowChem::CPeak& p = peaks_->GetPeak(i);
      p.quantity = DChemiVolume(p.area.GetValue());
    }
  } else if (calibration_->IsPeakArea()) {
    for (size_t i = 0; i < peaks_->GetCount(); ++i) {
      NFlowChem::CPeak& p = peaks_->GetPeak(i);
      const double a = (calibration_->IsInverted() && invertSignal_) ? -p.area.GetValue() : p.area.GetValue();
      p.quantity = DChemiVolume(calibration_->EvaluatePolynomial(a));
    }
  } else {
    peaks_->Clear();
  }
  calibration_->ClearSignalOffset();
  ClearCaches();
}

void CExperiment::SetExperimentType(uint16_t t) {
  if (t == type_) return;
  type_ = t;
  calibration_->ClearSignalOffset();
  ClearCaches();
}

void CExperiment::SetGas1(const GasDescription& g) {
  AssignGasFromAdsorptiveFile(*gas1_, g);
  calibration_->ClearSignalOffset();
  ClearCaches();
}
void CExperiment::SetGas2(const GasDescription& g) {
  AssignGasFromAdsorptiveFile(*gas2_, g);
  calibration_->ClearSignalOffset();
  ClearCaches();
}
void CExperiment::SetGas3(const GasDescription& g) {
  std::unique_ptr<CAdsorptiveDataSubset> record = OpenAdsorptiveFile(g.GetMnemonic());
  *gas3_ = record ? GasDescription(*record) : g;
  calibration_->ClearSignalOffset();
  ClearCaches();
}
uint16_t CExperiment::GetPeakCount() const {
  return useFitPeaks_ ? fitPeakSets_->GetTotalPeakCount() : static_cast<uint16_t>(peaks_->GetCount());
}

DSampleMinutes CExperiment::GetPeakStartTime(size_t i) const {
  if (i >= GetPeakCount()) return DSampleMinutes();
  return useFitPeaks_ ? fitPeakSets_->GetStartTime(static_cast<uint16_t>(i)) : peaks_->GetAt(i).GetStartTime();
}

DSampleMinutes CExperiment::GetPeakEndTime(size_t i) const {
  if (i >= GetPeakCount()) return DSampleMinutes();
  return useFitPeaks_ ? fitPeakSets_->GetEndTime(static_cast<uint16_t>(i)) : peaks_->GetAt(i).GetStopTime();
}

// Peak i of the fitted sets (fit) or of the table (row); the quantity's
// default beyond the count.
#define ZAD_PEAK_GETTER(Type, Name, fit, row)                                           \
  Type CExperiment::Name(size_t i) const {                                              \
    if (i >= GetPeakCount()) return Type();                                             \
    const auto n = static_cast<uint16_t>(i);                                            \
    (void)n;                                                                            \
    return useFitPeaks_ ? Type(fitPeakSets_->fit) : Type(peaks_->GetAt(i).row);         \
  }
ZAD_PEAK_GETTER(DFlowRateChemL, GetPeakFlowQuantity, GetFlowRelativeHeight(n), GetPeakHeightFlow())
ZAD_PEAK_GETTER(DTCDSignal, GetPeakSignal1, GetAbsoluteHeight(n), GetMaxHeight())
ZAD_PEAK_GETTER(DTCDSignal, GetPeakSignal2, GetRelativeHeight(n), GetPeakHeight())
ZAD_PEAK_GETTER(DTCDSignal, GetPeakHeightAboveBaseline, GetRelativeHeight(n), GetMaxHeight())
ZAD_PEAK_GETTER(DMeasuredTemp, GetPeakMaxTemperature, GetMaxTemperature(n), GetRetentionTemperature())
ZAD_PEAK_GETTER(DRampRate, GetPeakRampRate, GetRampRate(n), GetRampRate())
ZAD_PEAK_GETTER(DTCDSignal, GetPeakStartBaseline, GetStartBaseline(n), GetStartBaseline())
ZAD_PEAK_GETTER(DMeasuredTemp, GetPeakStartTemperature, GetStartTemperature(n), GetStartTemperature())
ZAD_PEAK_GETTER(DTCDSignal, GetPeakEndBaseline, GetEndBaseline(n), GetEndBaseline())
ZAD_PEAK_GETTER(DMeasuredTemp, GetPeakEndTemperature, GetEndTemperature(n), GetStopTemperature())
ZAD_PEAK_GETTER(DSpecificArea, GetPeakAreaValue, GetArea(n), GetArea())
ZAD_PEAK_GETTER(DSampleMinutes, GetPeakMaxTime, GetMaxTime(n), GetCenterTime())
#undef ZAD_PEAK_GETTER

bool CExperiment::CalibrationGivesNegativeAmount(size_t i, double* curveAmount) const {
  if (i >= GetPeakCount() || !NPeakSource::UsesValidCalibration(*this)) return false;
  const double amount = NPeakSource::ApplyCalibration(this, GetPeakAreaValue(i).GetValue());
  if (curveAmount) *curveAmount = amount;
  return amount < 0;
}

DChemiVolume CExperiment::GetPeakVolume(size_t i) const {
  if (i >= GetPeakCount() || CalibrationGivesNegativeAmount(i)) return DChemiVolume();
  const auto n = static_cast<uint16_t>(i);
  return useFitPeaks_ ? DChemiVolume(fitPeakSets_->GetQuantity(n)) : DChemiVolume(peaks_->GetAt(i).GetQuantity());
}

namespace {

double MeanOverRange(const SRecordedData::SChannel& c, double fromMs, double toMs) {
  const size_t n = std::min(c.values.size(), c.times.size());
  if (n == 0) return 0;
  size_t k = 0;
  while (k < n && c.times[k] < fromMs) ++k;
  const double remembered = c.values[std::min(k, n - 1)];
  double sum = 0;
  size_t count = 0;
  for (; k < n && c.times[k] <= toMs; ++k, ++count) sum += c.values[k];
  return count ? sum / static_cast<double>(count) : remembered;
}

}  // namespace

double CExperiment::GetPeakMeanLoopFlow(size_t i) const {
  if (i >= GetPeakCount()) return 0;
  return MeanOverRange(recorded_->channels[2], GetPeakStartTime(i).GetValue() * 60000.0,
                       GetPeakEndTime(i).GetValue() * 60000.0);
}

double CExperiment::GetMeanCarrierFlowOverPeak(size_t i) const {
  if (i >= GetPeakCount()) return 0;
  return MeanOverRange(recorded_->channels[3], GetPeakStartTime(i).GetValue() * 60000.0,
                       GetPeakEndTime(i).GetValue() * 60000.0);
}

void CExperiment::SetIntegrationOptions(const CIntegrationOptions& o) { integration_->CopyFrom(o); }
void CExperiment::SetMetalTable(const MetalTable& table) {
  if (&table != metals_.get()) *metals_ = table;
}
void CExperiment::SetInvertSignal(bool on) {
  invertSignal_ = on ? 1 : 0;
  calibration_->ClearSignalOffset();
  ClearCaches();
}
void CExperiment::SetInitialValueBaseline(bool on) {
  initialValueBaseline_ = on ? 1 : 0;
  calibration_->ClearSignalOffset();
  ClearCaches();
}
void CExperiment::SetSignalCorrection(bool on) {
  signalCorrection_ = on ? 1 : 0;
  calibration_->ClearSignalOffset();
  ClearCaches();
}
void CExperiment::SetSmoothing(bool on) {
  smoothing_ = on ? 1 : 0;
  ClearCaches();
}
void CExperiment::SetSmoothingParameters(uint16_t window, uint16_t order) {
  smoothingWindow_ = window;
  smoothingOrder_ = order;
  ClearCaches();
}
void CExperiment::SetGridInterval(uint32_t ms) {
  gridInterval_ = ms;
  ClearCaches();
}
void CExperiment::SetTemperatureInterpolation(bool on) { interpolateTemperature_ = on ? 1 : 0; }
void CExperiment::SetInterpolationRange(double start, double end) {
  interpolationStart_ = start;
  interpolationEnd_ = end;
}
void CExperiment::SetComponentPercentages(const std::vector<double>& p) {
  componentPercent_.fill(0);
  for (size_t i = 0; i < std::min<size_t>(6, p.size()); ++i) componentPercent_[i] = p[i];
}
void CExperiment::SetInjectionVolume(double volume, uint32_t status, uint32_t i) {
  if (i >= loopVolumes_.size()) {
    loopVolumes_.resize(static_cast<size_t>(i) + 1, DPhysicalInjectionVol().GetValue());
    injectionStatus_.resize(loopVolumes_.size(), 0);
  }
  if (injectionStatus_.size() < loopVolumes_.size()) injectionStatus_.resize(loopVolumes_.size(), 0);
  loopVolumes_[i] = volume;
  injectionStatus_[i] = status;
}
void CExperiment::SetInjection(double volume, double pressure, uint32_t status, uint32_t i) {
  if (i >= injectionPressures_.size()) injectionPressures_.resize(static_cast<size_t>(i) + 1, DAmbPress().GetValue());
  injectionPressures_[i] = pressure;
  SetInjectionVolume(volume, status, i);
}

void CExperiment::SetBreakthroughData(const SBreakthroughSeries& s) {
  const std::pair<int, const std::vector<double>*> series[] = {
      {3, &s.carrierFlow}, {4, &s.referenceFlow},     {2, &s.loopFlow},        {12, &s.flow12},          {13, &s.flow13},
      {14, &s.flow14},     {1, &s.sampleTemperature}, {7, &s.loopTemperature}, {11, &s.carrierPressure},
  };
  // A list of another length than the times would break the pairing of
  // every series; it is left out.
  for (const auto& [channel, values] : series)
    if (!values->empty() && values->size() == s.times.size()) recorded_->channels[channel] = {*values, s.times};
  if (!s.valveStates.empty() && s.valveStates.size() == s.times.size()) {
    recorded_->valveStates = s.valveStates;
    recorded_->valveTimes = s.times;
  }
  recorded_->statusCodes.assign(s.switchTimes.size(), 1);
  recorded_->statusTimes = s.switchTimes;
  massToCharge_ = s.massToCharge;
  ClearCaches();
}

double CExperiment::GetInitialValue() const {
  const auto& v = recorded_->channels[0].values;
  return initialValueBaseline_ && !v.empty() ? v.front() : 0.0;
}

bool CExperiment::IsSmoothingPossible() const {
  return smoothing_ && smoothingOrder_ != 0 && smoothingOrder_ < smoothingWindow_;
}

const std::vector<SEventInterval>& CExperiment::GetEventIntervals() const { return Caches().eventIntervals; }

void CExperiment::ApplySignalCorrection(std::vector<double>& values, const std::vector<uint32_t>& times) {
  if (values.empty() || values.size() != times.size() || type_ == 14) return;
  SExperimentCaches& c = Caches();
  // The intervals follow from the status events and the signal's times
  // alone; they are derived once per recording (the cache goes with every
  // change of the recording) and keyed by event index and millisecond.
  if (!c.eventIntervalsBuilt) {
    c.eventIntervals.clear();
    const std::vector<SStatusEvent> events = GetStatusEvents(false);
    for (size_t ei = 0; ei < events.size(); ++ei) {
      const SStatusEvent& e = events[ei];
      if (e.code != 3) continue;
      const uint32_t ms3e = MinutesToMs(e.minutes);
      const bool known = std::any_of(c.eventIntervals.begin(), c.eventIntervals.end(), [&](const SEventInterval& x) {
        return x.code == 3 && x.eventIndex == ei && x.ms == std::max<uint32_t>(ms3e, 2500);
      });
      if (known) continue;
      size_t fi = events.size();
      for (size_t k = ei; k < events.size(); ++k) {
        if (k > ei && events[k].code >= 1 && events[k].code <= 3 && events[k].minutes > e.minutes) break;
        if (events[k].code == 14 && events[k].minutes >= e.minutes) {
          fi = k;
          break;
        }
      }
      if (fi == events.size()) continue;
      const SStatusEvent& f = events[fi];
      const uint32_t ms3 = std::max<uint32_t>(ms3e, 2500);
      const uint32_t ms14 = MinutesToMs(f.minutes);
      int32_t k0 = 0;
      for (const SEventInterval& x : c.eventIntervals) k0 = std::max(k0, x.lastIndex);
      int32_t first3 = -1, last3 = -1, first14 = -1, last14 = -1;
      for (size_t k = static_cast<size_t>(k0); k < times.size(); ++k) {
        const uint64_t t = times[k];
        if (first3 < 0 && t >= static_cast<uint64_t>(ms3) - 2500) first3 = static_cast<int32_t>(k);
        if (last3 < 0 && t >= static_cast<uint64_t>(ms3) + 2500) last3 = static_cast<int32_t>(k);
        if (first14 < 0 && t >= ms14) first14 = static_cast<int32_t>(k);
        if (last14 < 0 && t >= static_cast<uint64_t>(ms14) + 5000) last14 = static_cast<int32_t>(k);
        if (first3 >= 0 && last3 >= 0 && first14 >= 0 && last14 >= 0) break;
      }
      c.eventIntervals.push_back({3, e.minutes, first3, last3, ms3, static_cast<uint32_t>(ei)});
      c.eventIntervals.push_back({14, f.minutes, first14, last14, ms14, static_cast<uint32_t>(fi)});
    }
    c.eventIntervalsBuilt = true;
  }
  const int32_t n = static_cast<int32_t>(values.size());
  for (const SEventInterval& x : c.eventIntervals) {
    const int32_t s = x.firstIndex, l = x.lastIndex;
    if (s < 0 || s >= n || l < 0 || l >= n || s > l) continue;
    const double x1 = times[static_cast<size_t>(s)], x2 = times[static_cast<size_t>(l)];
    const double y1 = values[static_cast<size_t>(s)], y2 = values[static_cast<size_t>(l)];
    for (int32_t i = s; i <= l; ++i) {
      const double t = times[static_cast<size_t>(i)];
      values[static_cast<size_t>(i)] = x2 == x1 ? y1 : y1 + (y2 - y1) * (t - x1) / (x2 - x1);
    }
  }
}

double CExperiment::GetTotalFlowAtTime(double t) {
  const double d = GetCalibratedValueAtTime(t, false) * 0.01;
  if (std::fabs(d) > kSignalFloatEpsilon) return GetCalibratedValueAtTime(t, true) / d;
  if (IsPeakAnalysisOptionOn() && UsesLoopFlow()) return 0;
  const double r = GetChannelValueAtTime(103, t);
  const double s = UsesLoopFlow() ? GetChannelValueAtTime(102, t) : 0.0;
  double a1 = 0, a2 = 0;
  GetGasConcentrations(a1, a2);
  return (1 - a1 * 0.01) * r + (1 - a2 * 0.01) * s;
}
