#include "chemi/dynamic/PeakEditorData.h"

#include "chemi/dynamic/ExperimentSeries.h"

#include <cmath>

#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/ExperimentList.h"
#include "chemi/dynamic/NexilCalibrationData.h"
#include "chemi/dynamic/PeakFinding.h"
#include "chemi/dynamic/PeakSignalSource.h"

CPeakEditorData::CPeakEditorData(const CExperimentList& experiments, std::shared_ptr<MetalTable> metals)
    : metals_(std::move(metals)) {
  Build(experiments.Items());
}

CPeakEditorData::CPeakEditorData(const std::vector<CExperiment*>& experiments, std::shared_ptr<MetalTable> metals)
    : metals_(std::move(metals)) {
  Build(experiments);
}

void CPeakEditorData::Build(const std::vector<CExperiment*>& experiments) {
  ResetAll();
  for (CExperiment* x : experiments)
    if (x != nullptr && !x->Recorded().Channel(SRecordedData::kFirstChannelId).values.empty()) experiments_.push_back(x);
  prepared_ = std::make_shared<NFlowChem::CPreparedDataList>(experiments_);
  const bool parallel = prepared_->GetCount() == experiments_.size();
  for (size_t i = 0; i < experiments_.size(); ++i) {
    CExperiment* x = experiments_[i];
    AppendEntry(x, parallel && !prepared_->GetAt(i).DiffersFrom(*x), i);
  }
}

// An experiment whose series could not be prepared still gets its entries
// (empty lists, default settings): leaving them out would shift every later
// experiment's lists onto the wrong experiment.
void CPeakEditorData::AppendEntry(CExperiment* x, bool prepared, size_t i) {
  records_.emplace_back();
  sets_.emplace_back();
  peaksOff_.push_back(0);
  if (!prepared) {
    inverted_.push_back(0);
    startValue_.push_back(0);
    settings_.push_back(DefaultSettings());
    smoothing_.push_back(SSmoothing{});
    return;
  }
  inverted_.push_back(x->GetInvertSignal() != 0);
  startValue_.push_back(x->GetInitialValueBaseline() != 0);
  settings_.push_back(x->GetIntegrationOptions().ToSettings());
  smoothing_.push_back(SSmoothing{static_cast<uint8_t>(x->GetSmoothing() != 0), x->GetSmoothingWindow(),
                                  x->GetSmoothingOrder()});
  LoadPeaks(x->GetPeakTable(), i);
  const NFlowChem::CPreparedData& p = prepared_->GetAt(i);
  const auto series = p.GetChannelSeries(p.UsesInvalidCalibration() ? 6 : 1);
  LoadFitSets(x->GetFitPeakSets(), i, series.signal, series.times, series.temperatures);
}

CExperiment* CPeakEditorData::GetCurrentExperiment() const {
  return current_ < experiments_.size() ? experiments_[current_] : nullptr;
}

std::vector<SPeakRecord>& CPeakEditorData::GetPeakRecords(size_t i) {
  emptyRecords_.clear();
  return i < records_.size() && i < experiments_.size() ? records_[i] : emptyRecords_;
}

std::vector<CPeakSet>& CPeakEditorData::GetFitSets(size_t i) {
  emptySets_.clear();
  return i < sets_.size() && i < experiments_.size() ? sets_[i] : emptySets_;
}

bool CPeakEditorData::IsSignalInverted() const { return InRange(inverted_.size()) && inverted_[current_] != 0; }
bool CPeakEditorData::SetSignalInverted(bool on) {
  if (!InRange(inverted_.size())) return false;
  inverted_[current_] = on ? 1 : 0;
  return true;
}
bool CPeakEditorData::HasStartValueFlag() const { return InRange(startValue_.size()) && startValue_[current_] != 0; }
bool CPeakEditorData::SetStartValueFlag(bool on) {
  if (!InRange(startValue_.size())) return false;
  startValue_[current_] = on ? 1 : 0;
  return true;
}
bool CPeakEditorData::IsPeaksOff() const { return !InRange(peaksOff_.size()) || peaksOff_[current_] != 0; }
bool CPeakEditorData::SetPeaksOff(bool on) {
  if (!InRange(peaksOff_.size())) return false;
  peaksOff_[current_] = on ? 1 : 0;
  return true;
}
bool CPeakEditorData::IsSmoothingEnabled() const { return InRange(smoothing_.size()) && smoothing_[current_].enabled; }
bool CPeakEditorData::SetSmoothingEnabled(bool on) {
  if (!InRange(smoothing_.size())) return false;
  smoothing_[current_].enabled = on ? 1 : 0;
  return true;
}
uint16_t CPeakEditorData::GetSmoothingWidth() const {
  return InRange(smoothing_.size()) ? smoothing_[current_].width : SSmoothing{}.width;
}
bool CPeakEditorData::SetSmoothingWidth(uint16_t w) {
  if (!InRange(smoothing_.size()) || w < kSmoothingWidthMin || w > kSmoothingWidthMax || w % 2 == 0) return false;
  smoothing_[current_].width = w;
  return true;
}
uint16_t CPeakEditorData::GetSmoothingOrder() const {
  return InRange(smoothing_.size()) ? smoothing_[current_].order : SSmoothing{}.order;
}
bool CPeakEditorData::SetSmoothingOrder(uint16_t k) {
  if (!InRange(smoothing_.size()) || k < kSmoothingOrderMin || k > kSmoothingOrderMax) return false;
  smoothing_[current_].order = k;
  return true;
}
bool CPeakEditorData::IsSmoothingValid() const {
  if (!InRange(smoothing_.size())) return false;
  const SSmoothing& s = smoothing_[current_];
  return s.enabled && s.order != 0 && s.order < s.width;
}

const NFlowChem::CPreparedData* CPeakEditorData::CurrentPrepared() const {
  return prepared_ && InRange(prepared_->GetCount()) ? &prepared_->GetAt(current_) : nullptr;
}

bool CPeakEditorData::CurrentUsesInvalidCalibration() const {
  const NFlowChem::CPreparedData* p = CurrentPrepared();
  return p && p->UsesInvalidCalibration();
}
bool CPeakEditorData::CurrentUsesValidCalibration() const {
  const NFlowChem::CPreparedData* p = CurrentPrepared();
  return p && p->UsesValidCalibration();
}

SIntegrationSettings CPeakEditorData::GetIntegrationSettings() const {
  return InRange(settings_.size()) ? settings_[current_] : DefaultSettings();
}
bool CPeakEditorData::SetIntegrationSettings(const SIntegrationSettings& s) {
  if (!InRange(settings_.size())) return false;
  settings_[current_] = s;
  return true;
}

void CPeakEditorData::ApplyIntegrationSettings() {
  CExperiment* x = GetCurrentExperiment();
  if (x == nullptr) return;
  CIntegrationOptions o;
  o.FromSettings(GetIntegrationSettings());
  x->GetIntegrationOptions().CopyFrom(o);
}

bool CPeakEditorData::HasCurrentLists() const { return InRange(records_.size()) && InRange(sets_.size()); }

CPeakEditorData::SViewState CPeakEditorData::GetViewState() const {
  SViewState v;
  v.inverted = IsSignalInverted();
  v.startValue = HasStartValueFlag();
  v.smoothingValid = IsSmoothingValid();
  v.invalidCalibration = CurrentUsesInvalidCalibration();
  v.index = current_;
  const NFlowChem::CPreparedData* p = CurrentPrepared();
  v.calibrationInverted = GetCurrentExperiment() && p && p->GetCalibration().IsInverted();
  return v;
}

void CPeakEditorData::UpdateQuantity(SPeakRecord& r) const {
  CExperiment* x = GetCurrentExperiment();
  if (x != nullptr && x->GetExperimentType() == 14) return;
  if (CurrentUsesValidCalibration()) {
    r.absoluteArea = std::fabs(NPeakSource::ApplyCalibration(x, r.area));
  } else if (x != nullptr) {
    r.absoluteArea = CurrentUsesInvalidCalibration() ? std::fabs(r.area) : r.area;
  }
}

void CPeakEditorData::LoadPeaks(const CPeakTable& table, size_t i) {
  if (i >= records_.size()) return;
  for (const NFlowChem::CPeak& p : table.Rows()) records_[i].push_back(PeakToRecord(p));
}

void CPeakEditorData::LoadFitSets(const CFitPeakSetTable& table, size_t i, const std::vector<double>& signal,
                                  const std::vector<double>& times, const std::vector<double>& temperatures) {
  if (i >= sets_.size()) return;
  for (const CFitPeakSet& s : table.Rows()) {
    CPeakSet set(&times, &temperatures, &signal, s.GetStartTime().GetValue(), s.startBaseline.GetValue(),
                 s.GetEndTime().GetValue(), s.endBaseline.GetValue());
    for (const CFitPeak& p : s.peaks.Rows()) set.AppendStoredCurve(p.curve, p.area.GetValue());
    sets_[i].push_back(std::move(set));
  }
}

void CPeakEditorData::ResetAll() {
  for (auto& r : records_) r.clear();
  for (auto& s : sets_) s.clear();
  for (auto& f : inverted_) f = 0;
  for (auto& f : startValue_) f = 0;
  for (auto& s : smoothing_) s = SSmoothing{};
}

void CPeakEditorData::Commit(bool force) {
  CExperiment* x = GetCurrentExperiment();
  if (x == nullptr) return;
  x->SetUseFitPeaks(viewType_ == FittedPeaks ? 1 : 0);
  if (viewType_ == IntegratedPeaks || force) {
    CPeakTable& table = x->GetPeakTable();
    table.Clear();
    const bool keepSign = x->IsPeakAnalysisOptionOn();
    for (const SPeakRecord& r : GetPeakRecords(current_)) table.AppendPeak(RecordToPeak(r, keepSign));
  }
  if (viewType_ == FittedPeaks || force) {
    CFitPeakSetTable& table = x->GetFitPeakSets();
    table.Clear();
    const bool valid = CurrentUsesValidCalibration(), invalid = CurrentUsesInvalidCalibration();
    for (const CPeakSet& s : GetFitSets(current_)) {
      static const std::vector<double> none;
      const std::vector<double>& times = s.GetTimes() ? *s.GetTimes() : none;
      const std::vector<double>& temps = s.GetTemperatures() ? *s.GetTemperatures() : none;
      CFitPeakSet stored(NFlowChem::CPeak::MinutesToMs(s.GetX1()), NFlowChem::CPeak::MinutesToMs(s.GetX2()),
                         LookUpNearest(s.GetX1(), temps, times), LookUpNearest(s.GetX2(), temps, times), s.GetY1(),
                         s.GetY2(), static_cast<uint32_t>(s.GetWindowLength()));
      for (size_t i = 0; i < s.GetCurveCount(); ++i) {
        const CNumParamCurve& c = s.GetCurve(i);
        const double centre = c.Parameter(1), amplitude = c.Parameter(0), area = s.GetArea(i);
        CFitPeak p;
        p.curve = c;
        p.maxTimeMs = NFlowChem::CPeak::MinutesToMs(centre);
        p.area = DSpecificArea(area);
        // The curve's area is its size whichever way the signal points: the
        // calibration takes it as it is, as the fitted list shows it.
        p.quantity = DChemiVolume(valid ? CalibrateValueAsIs(x, area) : invalid ? area : 0.0);
        p.absoluteHeight = DTCDSignal(s.GetBaselineAt(centre) + amplitude);
        p.relativeHeight = DTCDSignal(amplitude);
        p.flowAbsoluteHeight = DFlowRateChemL(p.absoluteHeight.GetValue());
        p.flowRelativeHeight = DFlowRateChemL(amplitude);
        p.maxTemperature = DMeasuredTemp(LookUpNearest(centre, temps, times));
        stored.AddPeak(p);
      }
      table.Append(stored);
    }
  }
}
