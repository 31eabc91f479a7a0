#include "chemi/dynamic/PreparedData.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/ExperimentList.h"
#include "chemi/dynamic/NexilCalibrationData.h"
#include "chemi/dynamic/PeakSignalSource.h"
#include "core/FormatText.h"
#include "core/Log.h"

namespace NFlowChem {

namespace {

void WarnNotPrepared(const CStr& name) {
  LogWarning(FormatTextWith(CStr().LoadString(CPreparedData::IDS_NOT_PREPARED), name.ToWide()), 2);
}

const std::vector<double>& EmptySeries() {
  static const std::vector<double> empty;
  return empty;
}
const std::vector<uint32_t>& EmptyEnds() {
  static const std::vector<uint32_t> empty;
  return empty;
}

}  // namespace

CPreparedData::CPreparedData() : calibration_(std::make_unique<CNexilCalibrationData>()) {}

CPreparedData::CPreparedData(CExperiment& x) : CPreparedData() {
  // A detector recording whose times and values differ in count is damaged:
  // nothing of it can be drawn or searched.
  const SRecordedData::SChannel& detector = x.Recorded().Channel(SRecordedData::kFirstChannelId);
  if (detector.values.size() != detector.times.size()) throw std::runtime_error("damaged detector recording");
  identity_ = x.GetGuid();
  label_ = x.GetDisplayName();
  name_ = x.GetDescription();
  fileStem_ = x.GetFileSpec().GetStem();
  massSpec_ = CExperiment::IsMassChannel(x.GetChannelName()) ? 1 : 0;
  invalidCalibration_ = NPeakSource::UsesInvalidCalibration(x) ? 1 : 0;
  validCalibration_ = NPeakSource::UsesValidCalibration(x) ? 1 : 0;
  experimentType_ = x.GetExperimentType();
  calibration_->Assign(x.GetCalibration());
  try {
    segmentEnds_ = x.GetSeries(1, channels_[1], times_, true, true);
    if (invalidCalibration_) {
      std::vector<double> times;
      x.GetSeries(6, channels_[6], times, false, true);
    }
    temperatures_ = NPeakSource::TemperaturesAt(x, times_);
  } catch (const std::exception&) {
    for (auto& c : channels_) c.clear();
    times_.clear();
    temperatures_.clear();
    WarnNotPrepared(name_);
  }
  const std::vector<uint32_t> kinds = x.GetInjectionValues3(false);
  size_t k = static_cast<size_t>(std::find(kinds.begin(), kinds.end(), 2u) - kinds.begin());
  // Without a pulse injection (kind 2) the volume shown is the first
  // injection's, the one the pulse report doses with, not a default that
  // no injection holds.
  if (k >= kinds.size()) k = 0;
  injectionVolume_ = DPhysicalInjectionVol(x.GetInjectionVolume(k));
  // Every series to the shortest of them.
  size_t n = std::min(times_.size(), temperatures_.size());
  for (const auto& c : channels_)
    if (!c.empty()) n = std::min(n, c.size());
  times_.resize(std::min(n, times_.size()));
  temperatures_.resize(std::min(n, temperatures_.size()));
  for (auto& c : channels_)
    if (!c.empty()) c.resize(n);
}

CPreparedData::CPreparedData(const CPreparedData& o)
    : channels_(o.channels_),
      times_(o.times_),
      temperatures_(o.temperatures_),
      segmentEnds_(o.segmentEnds_),
      identity_(o.identity_),
      label_(o.label_),
      name_(o.name_),
      fileStem_(o.fileStem_),
      massSpec_(o.massSpec_),
      invalidCalibration_(o.invalidCalibration_),
      validCalibration_(o.validCalibration_),
      injectionVolume_(o.injectionVolume_),
      experimentType_(o.experimentType_),
      calibration_(std::make_unique<CNexilCalibrationData>(*o.calibration_)) {}

CPreparedData& CPreparedData::operator=(const CPreparedData& o) {
  if (this != &o) {
    CPreparedData copy(o);
    std::swap(channels_, copy.channels_);
    std::swap(times_, copy.times_);
    std::swap(temperatures_, copy.temperatures_);
    std::swap(segmentEnds_, copy.segmentEnds_);
    identity_ = copy.identity_;
    label_ = copy.label_;
    name_ = copy.name_;
    fileStem_ = copy.fileStem_;
    massSpec_ = copy.massSpec_;
    invalidCalibration_ = copy.invalidCalibration_;
    validCalibration_ = copy.validCalibration_;
    injectionVolume_ = copy.injectionVolume_;
    experimentType_ = copy.experimentType_;
    std::swap(calibration_, copy.calibration_);
  }
  return *this;
}

CPreparedData::~CPreparedData() = default;

CPreparedData::SChannelSeries CPreparedData::GetChannelSeries(int i) const {
  if (i < 0 || i >= kChannels || channels_[i].empty()) return {EmptySeries(), EmptySeries(), EmptySeries(), EmptyEnds()};
  return {channels_[i], times_, temperatures_, segmentEnds_};
}

void CPreparedData::ReloadChannel(CExperiment& x, int i) {
  if (i < 0 || i >= kChannels) return;
  std::vector<double> times;
  x.GetSeries(i, channels_[i], times, false, true);
  if (!times_.empty() && channels_[i].size() > times_.size()) channels_[i].resize(times_.size());
}

bool CPreparedData::DiffersFrom(const CExperiment& x) const { return identity_ != x.GetGuid(); }

void CPreparedData::SetCalibration(const CNexilCalibrationData& c) { calibration_->Assign(c); }

void CPreparedData::SetName(const CStr& text, unsigned index) {
  name_ = text;
  label_ = CStr::FromUtf8(std::to_string(index + 1u)) + CStr(u": ") + text;
}

CPreparedDataList::CPreparedDataList(const CExperimentList& list) { PrepareAll(list.Items()); }

CPreparedDataList::CPreparedDataList(const std::vector<CExperiment*>& experiments) { PrepareAll(experiments); }

void CPreparedDataList::PrepareAll(const std::vector<CExperiment*>& experiments) {
  for (CExperiment* x : experiments) {
    if (x == nullptr) continue;
    try {
      entries_.emplace_back(*x);
    } catch (const std::exception&) {  // out of memory, or a damaged recording
      entries_.emplace_back();
      WarnNotPrepared(x->GetDescription());
    }
  }
}

CPreparedData& CPreparedDataList::GetAt(size_t i) {
  static CPreparedData empty;
  if (i < entries_.size()) return entries_[i];
  empty = CPreparedData();
  return empty;
}

const CPreparedData& CPreparedDataList::GetAt(size_t i) const {
  static const CPreparedData empty;
  return i < entries_.size() ? entries_[i] : empty;
}

void CPreparedDataList::Append(const CPreparedDataList& other) {
  const size_t n = other.entries_.size();  // also when other is this list
  for (size_t i = 0; i < n; ++i) entries_.push_back(other.entries_[i]);
}

void CPreparedDataList::UpdateLabels(bool withFile) {
  for (CPreparedData& e : entries_)
    e.SetLabel(withFile && !e.GetFileStem().IsEmpty() ? e.GetFileStem() + CStr(u": ") + e.GetName() : e.GetName());
}

}  // namespace NFlowChem
