// CPeakEditorData: the working state of the peak editor over the
// experiments of one collected-data set that hold recorded data: per
// experiment its found peaks, its fitted sets, its display and integration
// settings, and its prepared series. Nothing reaches an experiment until
// Commit writes the current one back. Every per-experiment list has one
// entry per kept experiment, also for one whose series could not be
// prepared, so an index always means the same experiment in every list.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "chemi/dynamic/PeakRecords.h"
#include "chemi/dynamic/PeakSet.h"
#include "chemi/dynamic/PreparedData.h"

class CExperiment;
class CExperimentList;
class MetalTable;

class CPeakEditorData {
 public:
  enum EViewType : int { IntegratedPeaks = 0, FittedPeaks = 1 };
  enum EXAxisType : int { TimeAxis = 0 };
  struct SSmoothing {
    uint8_t enabled = 0;
    uint16_t width = 11;
    uint16_t order = 2;
  };
  struct SViewState {
    uint8_t inverted = 0;
    uint8_t startValue = 0;
    uint8_t smoothingValid = 0;
    uint8_t invalidCalibration = 0;
    uint32_t index = 0;
    uint8_t calibrationInverted = 0;
  };

  CPeakEditorData(const CExperimentList& experiments, std::shared_ptr<MetalTable> metals);
  CPeakEditorData(const std::vector<CExperiment*>& experiments, std::shared_ptr<MetalTable> metals);

  CExperiment* GetCurrentExperiment() const;
  uint32_t GetCurrentIndex() const { return current_; }
  void SetCurrentExperiment(uint32_t i) { current_ = i; }
  size_t GetExperimentCount() const { return experiments_.size(); }
  CExperiment* GetExperiment(size_t i) const { return i < experiments_.size() ? experiments_[i] : nullptr; }
  EViewType GetViewType() const { return viewType_; }
  void SetViewType(EViewType t) { viewType_ = t; }
  EXAxisType GetXAxisType() const { return xAxisType_; }
  void SetXAxisType(EXAxisType t) { xAxisType_ = t; }
  bool IsBreakthroughZero() const { return breakthroughZero_ != 0; }
  void SetBreakthroughZero(bool on) { breakthroughZero_ = on ? 1 : 0; }
  bool IsBreakthroughNormalize() const { return breakthroughNormalize_ != 0; }
  void SetBreakthroughNormalize(bool on) { breakthroughNormalize_ = on ? 1 : 0; }

  // The lists of experiment i; the empty lists beyond the experiments.
  std::vector<SPeakRecord>& GetPeakRecords(size_t i);
  std::vector<CPeakSet>& GetFitSets(size_t i);
  std::shared_ptr<NFlowChem::CPreparedDataList> GetPreparedDataList() const { return prepared_; }
  std::shared_ptr<MetalTable> GetMetalTable() const { return metals_; }

  // The current experiment's settings; defaults and false (setters) out of
  // range.
  bool IsSignalInverted() const;
  bool SetSignalInverted(bool on);
  bool HasStartValueFlag() const;
  bool SetStartValueFlag(bool on);
  bool IsPeaksOff() const;
  bool SetPeaksOff(bool on);
  bool IsSmoothingEnabled() const;
  bool SetSmoothingEnabled(bool on);
  // The smoothing windows and polynomial orders the filter takes.
  static constexpr uint16_t kSmoothingWidthMin = 3, kSmoothingWidthMax = 199;
  static constexpr uint16_t kSmoothingOrderMin = 1, kSmoothingOrderMax = 11;
  uint16_t GetSmoothingWidth() const;
  // Odd widths of 3 to 199 only.
  bool SetSmoothingWidth(uint16_t w);
  uint16_t GetSmoothingOrder() const;
  // Orders of 1 to 11 only.
  bool SetSmoothingOrder(uint16_t k);
  // Enabled, an order, and the order below the width.
  bool IsSmoothingValid() const;
  bool CurrentUsesInvalidCalibration() const;
  bool CurrentUsesValidCalibration() const;
  SIntegrationSettings GetIntegrationSettings() const;
  bool SetIntegrationSettings(const SIntegrationSettings& s);
  void ApplyIntegrationSettings();
  bool HasCurrentLists() const;
  SViewState GetViewState() const;
  void UpdateQuantity(SPeakRecord& record) const;

  void LoadPeaks(const CPeakTable& table, size_t i);
  void LoadFitSets(const CFitPeakSetTable& table, size_t i, const std::vector<double>& signal,
                   const std::vector<double>& times, const std::vector<double>& temperatures);
  void ResetAll();
  // Writes the current experiment's peaks (integrated view or force) and
  // fitted sets (fitted view or force) into it.
  void Commit(bool force);

  static SIntegrationSettings DefaultSettings() { return SIntegrationSettings(); }

 private:
  void Build(const std::vector<CExperiment*>& experiments);
  void AppendEntry(CExperiment* x, bool prepared, size_t i);
  bool InRange(size_t listSize) const { return current_ < listSize && current_ < experiments_.size(); }
  const NFlowChem::CPreparedData* CurrentPrepared() const;

  EViewType viewType_ = IntegratedPeaks;
  EXAxisType xAxisType_ = TimeAxis;
  uint32_t current_ = 0;
  std::shared_ptr<MetalTable> metals_;
  std::vector<std::vector<SPeakRecord>> records_;
  std::vector<std::vector<CPeakSet>> sets_;
  std::shared_ptr<NFlowChem::CPreparedDataList> prepared_;
  std::vector<CExperiment*> experiments_;
  std::vector<uint16_t> inverted_;
  std::vector<uint16_t> startValue_;
  std::vector<uint16_t> peaksOff_;
  std::vector<SSmoothing> smoothing_;
  std::vector<SIntegrationSettings> settings_;
  std::vector<SPeakRecord> emptyRecords_;
  std::vector<CPeakSet> emptySets_;
  uint8_t breakthroughZero_ = 0;
  uint8_t breakthroughNormalize_ = 0;
};
