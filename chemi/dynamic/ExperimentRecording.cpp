// How recordings reach an experiment besides its data block: the older
// instrument generation's raw stream, and the live recording that appends
// batches to the store and writes each one into the sample file at once.
#include <algorithm>
#include <cstring>

#include "adsorptive/GasDescription.h"
#include "adsorptive/MetalTable.h"
#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/ExperimentSeries.h"
#include "chemi/dynamic/FlowChemSample.h"
#include "chemi/dynamic/NexilCalibrationData.h"
#include "chemi/dynamic/PeakRecords.h"
#include "documents/HrxHub.h"
#include "documents/SeqFileSegment.h"
#include "documents/SubsetFile.h"

bool CExperiment::ImportLegacyRawStream(const std::function<bool(void* destination, uint32_t n)>& read,
                                        bool shortRecords) {
  if (!recorded_ || !read) return false;
  const SLegacyAcquisition none;
  const SLegacyAcquisition& l = legacy_ ? *legacy_ : none;
  const int aux = (l.auxFlag1 && l.auxFlag2) ? 2 : (l.auxFlag1 || l.auxFlag2) ? 1 : 0;
  const uint32_t length = static_cast<uint32_t>(16 + 4 * aux - (shortRecords ? 4 : 0));
  // Offset and sign as the instrument computed them, in single precision.
  float offset = 0.0f, sign = 1.0f;
  if (!l.offsetFlag) {
    sign = l.invertFlag ? -1.0f : 1.0f;
  } else if (l.invertFlag) {
    offset = static_cast<float>(l.signalOffset);
    sign = -1.0f;
  } else {
    offset = -static_cast<float>(l.signalOffset);
  }
  recorded_->Clear();
  ClearCaches();
  SRecordedData& r = *recorded_;
  uint8_t record[24];
  bool first = true;
  uint32_t marker = 0;
  while (read(record, length)) {
    uint32_t w[6] = {0, 0, 0, 0, 0, 0};
    if (shortRecords) {
      std::memcpy(&w[0], record, 12);
      std::memcpy(&w[4], record + 12, length - 12);
    } else {
      std::memcpy(w, record, length);
    }
    auto f = [&](int k) {
      float x;
      std::memcpy(&x, &w[k], 4);
      return x;
    };
    const uint32_t time = (w[0] & 0x7FFFFFFFu) * 10u;
    const float signal = (f(2) - offset) * sign;
    r.channels[0].values.push_back(static_cast<double>(signal));
    r.channels[0].times.push_back(time);
    r.channels[1].values.push_back(static_cast<double>(f(1)));
    r.channels[1].times.push_back(time);
    if (aux == 2) {
      r.channels[5].values.push_back(f(4));
      r.channels[5].times.push_back(time);
      r.channels[6].values.push_back(f(5));
      r.channels[6].times.push_back(time);
    } else if (aux == 1) {
      SRecordedData::SChannel& c = r.channels[l.auxFlag1 ? 5 : 6];
      c.values.push_back(f(4));
      c.times.push_back(time);
    }
    const uint32_t bit = w[0] >> 31;
    if (first) {
      marker = bit;
      first = false;
    } else if (bit != marker) {
      r.statusCodes.push_back(1);
      r.statusTimes.push_back(time);
      marker = bit;
    }
  }
  if (r.statusCodes.size() > injectionStatus_.size()) {
    const double firstVolume = loopVolumes_.empty() ? DPhysicalInjectionVol().GetValue() : loopVolumes_.front();
    injectionStatus_.resize(r.statusCodes.size(), 0);
    loopVolumes_.resize(r.statusCodes.size(), firstVolume);
  }
  if (!r.channels[0].values.empty()) {
    const uint32_t t0 = r.channels[0].times.front();
    r.channels[3] = {{l.valueA}, {t0}};
    r.channels[4] = {{l.valueB}, {t0}};
    r.channels[7] = {{l.valueC}, {t0}};
    if (type_ == 7 && !r.channels[5].values.empty())
      r.channels[8] = r.channels[5];
    else
      r.channels[8] = {{l.valueD}, {t0}};
  }
  return true;
}

namespace {

bool ReadWhole(CReadSegment& segment, void* destination, uint32_t n) {
  if (n == 0) return true;
  uint32_t got = 0;
  segment.Read(destination, n, &got);
  return got == n;
}

}  // namespace

bool CExperiment::ReadLegacyRawBlock(CSubsetFile& file, std::shared_ptr<CReadSegment>& segment) {
  const unsigned v = GetStoredVersion() & 0x7F;
  bool shortRecords = v < 17;
  if (v == 17) {
    // The short form is told by its time words: read as full records they
    // do not rise. The marker bit is no part of the time, so a marker that
    // goes off does not count as time going back.
    const uint32_t size = 16 + (legacy_ && legacy_->auxFlag1 ? 4 : 0) + (legacy_ && legacy_->auxFlag2 ? 4 : 0);
    uint8_t record[24];
    uint32_t previous = 0;
    for (int k = 0; k < 50 && ReadWhole(*segment, record, size); ++k) {
      uint32_t w0 = 0;
      std::memcpy(&w0, record, 4);
      w0 &= 0x7FFFFFFFu;
      if (w0 < previous) {
        shortRecords = true;
        break;
      }
      previous = w0;
    }
    segment.reset();
    segment = file.OpenReadSegment(this, dataBlockId_, false);
    if (!segment || !segment->IsOpen()) return false;
  }
  CReadSegment& s = *segment;
  return ImportLegacyRawStream([&s](void* p, uint32_t n) { return ReadWhole(s, p, n); }, shortRecords);
}

// ------------------------------------------------------------ live recording

namespace {

enum : uint16_t {
  kLiveAlreadyOpen = 1,
  kLiveHasBlock = 17,
  kLiveWriteFailed = 65,
  kLiveBadBatch = 97,
};

bool WroteAll(CWriteSegment& s, const void* p, uint32_t n) { return n == 0 || (s.Write(p, n) & 0x0F) >= 3; }

// The index of the first new point that is kept: the leading points before
// the last stored time go (and, for channels, one at that very time); a
// point that follows a kept one must be later than it, so the batch is only
// accepted when its kept tail rises.
bool NewTail(const std::vector<uint32_t>& stored, const std::vector<uint32_t>& times, bool dropEqual,
             size_t& from) {
  from = 0;
  if (!stored.empty()) {
    const uint32_t last = stored.back();
    while (from < times.size() && (times[from] < last || (dropEqual && times[from] == last))) ++from;
  }
  for (size_t k = from + 1; k < times.size(); ++k)
    if (times[k] < times[k - 1] || (dropEqual && times[k] == times[k - 1])) return false;
  return true;
}

}  // namespace

uint16_t CExperiment::OpenLiveSegment() {
  if (liveSegment_) return fileStatus_ = kLiveAlreadyOpen;
  if (dataBlockId_ != 0) return fileStatus_ = kLiveHasBlock;
  CSubsetFile* file = owner_ ? owner_->GetSubsetFile() : nullptr;
  if (!owner_ || !file) return fileStatus_ = kBlockNoOwner;
  // The document that opened the file holds it; the segment is written in
  // its name.
  std::shared_ptr<CWriteSegment> segment = file->OpenWriteSegment(owner_->GetRootRecord(), 0);
  const uint32_t format = 2;
  if (segment && segment->IsOpen() && WroteAll(*segment, &format, 4)) {
    liveSegment_ = segment;
    dataBlockId_ = segment->GetId();
    return kBlockGood;
  }
  return fileStatus_ = kBlockOpenFailed;
}

uint16_t CExperiment::ReopenLiveSegment() {
  if (liveSegment_) return kBlockGood;
  if (dataBlockId_ == 0) return fileStatus_ = kBlockNoId;
  CSubsetFile* file = owner_ ? owner_->GetSubsetFile() : nullptr;
  if (!owner_ || !file) return fileStatus_ = kBlockNoOwner;
  std::shared_ptr<CWriteSegment> segment = file->OpenAppendSegment(owner_->GetRootRecord(), dataBlockId_);
  if (segment && segment->IsOpen()) {
    liveSegment_ = segment;
    return kBlockGood;
  }
  return fileStatus_ = kBlockOpenFailed;
}

void CExperiment::ReleaseLiveSegment() { liveSegment_.reset(); }

uint16_t CExperiment::AppendStatusEvents(const std::vector<uint32_t>& codes, const std::vector<uint32_t>& times) {
  if (!liveSegment_) return fileStatus_ = kBlockNoId;
  if (codes.size() != times.size()) return fileStatus_ = kLiveBadBatch;
  if (codes.empty()) return kBlockGood;
  SRecordedData& r = *recorded_;
  size_t from = 0;
  if (!NewTail(r.statusTimes, times, false, from)) return fileStatus_ = kLiveBadBatch;
  const uint32_t n = static_cast<uint32_t>(times.size() - from);
  if (n == 0) return kBlockGood;
  const uint32_t header[2] = {n, 0};
  if (!WroteAll(*liveSegment_, header, 8) || !WroteAll(*liveSegment_, codes.data() + from, 4 * n) ||
      !WroteAll(*liveSegment_, times.data() + from, 4 * n))
    return fileStatus_ = kLiveWriteFailed;  // nothing of the batch is kept in memory
  r.statusCodes.insert(r.statusCodes.end(), codes.begin() + static_cast<std::ptrdiff_t>(from), codes.end());
  r.statusTimes.insert(r.statusTimes.end(), times.begin() + static_cast<std::ptrdiff_t>(from), times.end());
  ClearCaches();
  return kBlockGood;
}

uint16_t CExperiment::AppendChannelData(uint16_t id, const std::vector<double>& values,
                                        const std::vector<uint32_t>& times) {
  if (!liveSegment_) return fileStatus_ = kBlockNoId;
  if (values.size() != times.size()) return fileStatus_ = kLiveBadBatch;
  if (values.empty()) return kBlockGood;
  if (id < 100 || id > 111) return fileStatus_ = kLiveBadBatch;
  SRecordedData::SChannel& c = recorded_->Channel(id);
  size_t from = 0;
  if (!NewTail(c.times, times, true, from)) return fileStatus_ = kLiveBadBatch;
  const uint32_t n = static_cast<uint32_t>(times.size() - from);
  if (n == 0) return kBlockGood;
  std::vector<float> narrow(n);
  for (uint32_t k = 0; k < n; ++k) narrow[k] = static_cast<float>(values[from + k]);
  const uint32_t header[2] = {n, id};
  if (!WroteAll(*liveSegment_, header, 8) || !WroteAll(*liveSegment_, narrow.data(), 4 * n) ||
      !WroteAll(*liveSegment_, times.data() + from, 4 * n))
    return fileStatus_ = kLiveWriteFailed;
  c.values.insert(c.values.end(), values.begin() + static_cast<std::ptrdiff_t>(from), values.end());
  c.times.insert(c.times.end(), times.begin() + static_cast<std::ptrdiff_t>(from), times.end());
  if (id == 100 && n >= 2) {
    for (size_t k = from + 1; k < times.size(); ++k) gridInterval_ = std::min(gridInterval_, times[k] - times[k - 1]);
  }
  ClearCaches();
  return kBlockGood;
}

// ------------------------------------------------------------ owning sample, block copy

CFlowChemSample* CExperiment::GetSample() const {
  if (auto* sample = dynamic_cast<CFlowChemSample*>(owner_)) return sample;
  if (auto* data = dynamic_cast<CChemLibCollectedData*>(owner_))
    return dynamic_cast<CFlowChemSample*>(data->GetParent());
  return nullptr;
}

bool CExperiment::CopyRawDataBlock(CCoordSubset* sample, CSubsetFile& target) {
  if (!LoadRecordedData(sample)) return false;
  // An older type-6 experiment's events are those of its peaks, kept with
  // the record; in the current form the block holds them.
  if (IsZorpJevkData() && type_ == 6) {
    recorded_->statusCodes.clear();
    recorded_->statusTimes.clear();
    for (const SStoredStatusEvent& e : storedEvents_) {
      recorded_->statusCodes.push_back(e.code);
      recorded_->statusTimes.push_back(MinutesToMs(e.minutes));
    }
    ClearCaches();
  }
  if (!WriteRecordedData(sample, target)) return false;
  storedEvents_.clear();
  // The block now holds the current form: a later load or save must not
  // take it for the older raw stream again.
  SetStoredVersion(kCurrentVersion);
  return true;
}

// ------------------------------------------------------------ save under an analysis

void CExperiment::WriteKeepingEdits(CSubsetFile* target) {
  CSubsetFile* own = GetSubsetFile();
  if (!target || !own) return;
  const EHrxState state = GetHubState();
  if (state == HRX_DEGAS_CREATE) {
    if (own->ReadSubset(*this, false)) CCoordSubset::WriteToFile(target);
    return;
  }
  if (state != HRX_EDIT && state != HRX_DEGAS_ATTACH) return;
  if (state == HRX_EDIT) {
    // The user's edits, put back over the record as the file holds it.
    auto peaks = std::make_unique<CPeakTable>(*peaks_);
    auto fitSets = std::make_unique<CFitPeakSetTable>(*fitPeakSets_);
    auto calibration = std::make_unique<CNexilCalibrationData>(*calibration_);
    auto metals = std::make_unique<MetalTable>(*metals_);
    auto gas2 = std::make_unique<GasDescription>(*gas2_);
    auto integration = std::make_unique<CIntegrationOptions>(*integration_);
    const std::vector<double> volumes = loopVolumes_;
    const std::vector<uint32_t> status = injectionStatus_;
    const uint16_t type = type_, useFit = useFitPeaks_, interpolate = interpolateTemperature_;
    const double from = interpolationStart_, to = interpolationEnd_;
    const uint16_t correction = signalCorrection_, generation = newGeneration_, baseline = initialValueBaseline_,
                   invert = invertSignal_, smoothing = smoothing_, window = smoothingWindow_, order = smoothingOrder_;
    const CStr name = name_;
    const DAmbTemp ambT = ambientTemperature_;
    const DAmbPress ambP = ambientPressure_;
    const DActiveGasPctConc conc = activeGasConcentration_;
    const DAmbSatPress sat = saturationPressure_;
    const uint16_t ambTOn = ambientTemperatureEntered_, ambPOn = ambientPressureEntered_,
                   concOn = activeGasConcentrationEntered_, satOn = saturationPressureEntered_;
    const DAdsorbateCSArea area = crossSectionArea_;
    own->ReadSubset(*this, false);
    peaks_ = std::move(peaks);
    fitPeakSets_ = std::move(fitSets);
    calibration_ = std::move(calibration);
    metals_ = std::move(metals);
    gas2_ = std::move(gas2);
    integration_ = std::move(integration);
    type_ = type;
    useFitPeaks_ = useFit ? 1 : 0;
    name_ = name;
    ambientTemperature_ = ambT;
    ambientTemperatureEntered_ = ambTOn;
    ambientPressure_ = ambP;
    ambientPressureEntered_ = ambPOn;
    activeGasConcentration_ = conc;
    activeGasConcentrationEntered_ = concOn;
    saturationPressure_ = sat;
    saturationPressureEntered_ = satOn;
    crossSectionArea_ = area;
    interpolateTemperature_ = interpolate;
    interpolationStart_ = from;
    interpolationEnd_ = to;
    signalCorrection_ = correction;
    newGeneration_ = generation;
    initialValueBaseline_ = baseline ? 1 : 0;
    invertSignal_ = invert ? 1 : 0;
    smoothing_ = smoothing;
    smoothingWindow_ = window;
    smoothingOrder_ = order;
    // Volumes of injections not yet measured (status 0 or 1) keep the edit.
    for (size_t i = 0; i < status.size() && i < volumes.size() && i < loopVolumes_.size(); ++i)
      if (status[i] <= 1) loopVolumes_[i] = volumes[i];
    ClearCaches();
  }
  CCoordSubset::WriteToFile(target);
  const CHrxKey& key = GetOwnKey();
  if (CHrxHub* hub = CHrxHub::Get(); hub && !key.IsNull()) hub->CDWriteAllNotify(this, key, state);
}
