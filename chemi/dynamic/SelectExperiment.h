// One entry of an experiment selection: which experiment (by its 16-byte
// identity and sample file) and which of its peaks a report, export or editor
// uses. Name, concentration, type and the calibration mark are filled when
// the selection is brought in step with the experiments; they are not stored.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "adsorptive/AdsorptiveQuantities.h"
#include "chemi/dynamic/RecordList.h"
#include "core/DataContainer.h"
#include "core/FileSpec.h"
#include "core/Str.h"

class CExperiment;
class CExperimentList;

class CSelectedPeaks : public CDataContainer {
 public:
  uint8_t GetVersion() const override { return 2; }
  void Reset() override {
    flags_.clear();
    labels_.clear();
  }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  // New peaks are selected.
  void SetPeakCount(size_t n);
  size_t GetPeakCount() const { return flags_.size(); }
  bool IsPeakSelected(size_t k) const { return k >= flags_.size() || flags_[k] != 0; }
  void SetPeakSelected(size_t k, bool on) {
    if (k < flags_.size()) flags_[k] = on ? 1 : 0;
  }
  CStr GetPeakLabel(size_t k) const { return k < labels_.size() ? labels_[k] : CStr(); }
  void SetPeakLabel(size_t k, const CStr& text) {
    if (k < labels_.size()) labels_[k] = text;
  }

 private:
  std::vector<uint16_t> flags_;
  std::vector<CStr> labels_;
};

class CSelectExperiment : public CDataContainer {
 public:
  using Guid = std::array<uint8_t, 16>;
  // The peak label: "from" start "to" end "area" area.
  enum : unsigned { IDS_PEAK_FROM = 21618, IDS_PEAK_TO = 21619, IDS_PEAK_AREA = 21620 };
  uint8_t GetVersion() const override { return 6; }
  // Type, calibration mark and concentration stay as they are.
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  // "%s : %s" of the sample file's stem and the name with a label style set.
  CStr GetLabel() const;
  bool DiffersFrom(const Guid& id) const { return id != experimentId; }
  bool DiffersFrom(const CExperiment& experiment) const;
  // Nothing of an experiment was ever put into the entry.
  bool IsBlank() const;
  // The descriptive fields and the peak list from the experiment; the
  // user's choices (included, graph flag, new, annotation, label style) stay.
  void InitFromExperiment(CExperiment& experiment, const CFileSpec& file, bool takeConcentration);

  CStr name;
  DActiveGasPctConc concentration;
  uint8_t absent = 0;
  uint8_t labelStyle = 0;
  uint16_t experimentType = 5;
  uint8_t calibrationPlainInverted = 0;
  uint16_t included = 1;
  uint16_t graphFlag = 1;
  uint16_t isNew = 1;
  CSelectedPeaks peaks;
  uint16_t annotationMode = 2;
  Guid experimentId{};
  CFileSpec sampleFile;
};

// The experiment selection of a report type, of the report options or of an
// export: one entry per experiment, kept with the experiment by its identity,
// so that a deleted or inserted experiment does not move the choices onto
// its neighbours.
class CSelectedExperiments : public NFlowChemRecords::TRecordList<CSelectExperiment> {
 public:
  // The positions covered by the last synchronisation of a sample starting
  // at position 0; not stored.
  uint16_t GetExperimentCount() const { return experimentCount_; }
  void SetExperimentCount(uint16_t n) { experimentCount_ = n; }

  // Brings the entries in step with the experiments of one sample, whose
  // experiments begin at startOffset (several samples may share the list):
  // afterwards entry startOffset + j describes experiment j, carrying the
  // choices stored for that experiment's identity; entries no experiment
  // answers any more are kept, marked absent, so that their choices come
  // back with the experiment.
  void SyncExperimentSelection(const CExperimentList& experiments, const CFileSpec& file, bool takeConcentration,
                               uint16_t startOffset = 0);

  // Positions past the list count as included.
  bool IsExperimentIncluded(size_t i) const { return i >= GetCount() || GetAt(i).included != 0; }
  bool IsExperimentIdIncluded(const CExperiment& experiment) const;
  bool HasOnlyNewSelections() const;
  void InitNewSelections(uint16_t graphFlag, uint16_t annotationMode);
  void ResetNewSelections() { InitNewSelections(0, 2); }
  void SetSelectionLabelStyle(uint8_t style);
  // The peaks of entry i; a shared empty selection past the list.
  const CSelectedPeaks& GetPeakSelection(size_t i) const;

 private:
  uint16_t experimentCount_ = 0;
};
