// One entry of an experiment selection: which experiment (by its 16-byte
// identity and sample file) and which of its peaks a report, export or editor
// uses. Name, concentration, type and the calibration mark are filled when
// the selection is brought in step with the experiments; they are not stored.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "adsorptive/AdsorptiveQuantities.h"
#include "core/DataContainer.h"
#include "core/FileSpec.h"
#include "core/Str.h"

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
  uint8_t GetVersion() const override { return 6; }
  // Type, calibration mark and concentration stay as they are.
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  // "%s : %s" of the sample file's stem and the name with a label style set.
  CStr GetLabel() const;
  bool DiffersFrom(const Guid& id) const { return id != experimentId; }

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
