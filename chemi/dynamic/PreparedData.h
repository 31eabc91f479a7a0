// The recorded series of experiments unpacked once for the peak and
// breakthrough editors: CPreparedData holds one experiment's series and the
// facts the editors ask of it; CPreparedDataList one per experiment of a
// list, in order. The editors, their panels and graph windows share the
// list.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "chemi/dynamic/FlowChemQuantities.h"
#include "core/Str.h"

class CExperiment;
class CExperimentList;
class CNexilCalibrationData;

namespace NFlowChem {

class CPreparedData {
 public:
  using Guid = std::array<uint8_t, 16>;
  static constexpr int kChannels = 8;
  enum : unsigned { IDS_NOT_PREPARED = 21409 };

  struct SChannelSeries {
    const std::vector<double>& signal;
    const std::vector<double>& times;
    const std::vector<double>& temperatures;
    const std::vector<uint32_t>& segmentEnds;
  };

  CPreparedData();
  // Prepares one experiment: channel 1 (and channel 6 when the experiment's
  // calibration converts its signal), the times, the temperatures at them.
  // Throws for a detector recording whose values and times differ in count.
  explicit CPreparedData(CExperiment& x);
  CPreparedData(const CPreparedData& o);
  CPreparedData& operator=(const CPreparedData& o);
  virtual ~CPreparedData();

  // Channel i with the times, temperatures and segment ends, or four
  // shared empty series for an empty channel or i beyond the channels.
  SChannelSeries GetChannelSeries(int i) const;
  void ReloadChannel(CExperiment& x, int i);
  bool DiffersFrom(const CExperiment& x) const;

  uint16_t GetExperimentType() const { return experimentType_; }
  void SetExperimentType(uint16_t t) { experimentType_ = t; }
  DPhysicalInjectionVol GetInjectionVolume() const { return injectionVolume_; }
  void SetInjectionVolume(double v) { injectionVolume_ = DPhysicalInjectionVol(v); }
  const CNexilCalibrationData& GetCalibration() const { return *calibration_; }
  void SetCalibration(const CNexilCalibrationData& c);
  bool IsMassSpecSignal() const { return massSpec_ != 0; }
  bool UsesInvalidCalibration() const { return invalidCalibration_ != 0; }
  void SetUsesInvalidCalibration(bool on) { invalidCalibration_ = on ? 1 : 0; }
  bool UsesValidCalibration() const { return validCalibration_ != 0; }
  void SetUsesValidCalibration(bool on) { validCalibration_ = on ? 1 : 0; }
  void SetTemperatures(std::vector<double> t) { temperatures_ = std::move(t); }
  const Guid& GetIdentity() const { return identity_; }
  const CStr& GetLabel() const { return label_; }
  const CStr& GetName() const { return name_; }
  const CStr& GetFileStem() const { return fileStem_; }
  // name := text; label := "<index + 1>: <text>".
  void SetName(const CStr& text, unsigned index);
  void SetLabel(const CStr& text) { label_ = text; }

 private:
  std::array<std::vector<double>, kChannels> channels_;
  std::vector<double> times_;
  std::vector<double> temperatures_;
  std::vector<uint32_t> segmentEnds_;
  Guid identity_{};
  CStr label_;
  CStr name_;
  CStr fileStem_;
  uint8_t massSpec_ = 0;
  uint8_t invalidCalibration_ = 0;
  uint8_t validCalibration_ = 0;
  DPhysicalInjectionVol injectionVolume_{0.0};
  uint16_t experimentType_ = 5;
  std::unique_ptr<CNexilCalibrationData> calibration_;
};

class CPreparedDataList {
 public:
  CPreparedDataList() = default;
  // One entry per experiment of the list that exists, in order; an entry
  // that cannot be prepared stays empty and is reported.
  explicit CPreparedDataList(const CExperimentList& list);
  explicit CPreparedDataList(const std::vector<CExperiment*>& experiments);

  size_t GetCount() const { return entries_.size(); }
  // Entry i, or one shared empty entry beyond the list.
  CPreparedData& GetAt(size_t i);
  const CPreparedData& GetAt(size_t i) const;
  void Append(const CPreparedDataList& other);
  void Add(const CPreparedData& entry) { entries_.push_back(entry); }
  // "<file stem>: <name>" with withFile and a stem, else the name.
  void UpdateLabels(bool withFile);

 private:
  void PrepareAll(const std::vector<CExperiment*>& experiments);
  // A deque: entries never move, so the fitted sets bound to their series
  // stay valid while overlay entries are appended.
  std::deque<CPreparedData> entries_;
};

}  // namespace NFlowChem
