// CFlowChemExportOptions: what an export of flow-chemisorption samples holds.
// Besides the six flags and the value of the export options it has four
// flags of its own (calibrated columns, per sample mass, thinning to a time
// interval, a time range), which travel in bits 0 to 3 of the value and so
// inside "CExportFlags"; the experiments exported (a selection table); the
// interval, the range and the sample mass; and whether the recorded data
// are cut to a number of rows on the screen.
//
// Profile keys of section "private": "CExportFlags", "ExportDynChemTimeIntvl",
// "ExportDynChemTimeStart", "ExportDynChemTimeEnd" and "ExportExperiments"
// (bit i: experiment position i included, positions 0 to 31). The three
// times are kept as their internal values (seconds, minutes) in the classic
// notation; the shown text that earlier builds kept, a decimal comma or digit
// grouping included, is still read.
//
// A copy made with operator= shares the selection table, as the export's
// callers expect; a dialog that must be able to undo takes CopyWhole, which
// copies the table too.
#pragma once
#include <array>
#include <memory>

#include "chemi/dynamic/FlowChemQuantities.h"
#include "documents/SampleMass.h"
#include "reports/framework/ui/ExportOptions.h"

class CSelectedExperiments;

class CFlowChemExportOptions : public CExportOptions {
 public:
  static constexpr size_t kStoredSelections = 32;

  CFlowChemExportOptions();
  CFlowChemExportOptions(const CFlowChemExportOptions& other);
  CFlowChemExportOptions& operator=(const CFlowChemExportOptions& other);
  ~CFlowChemExportOptions() override;
  // Everything, the selection table as a table of its own.
  void CopyWhole(const CFlowChemExportOptions& other);

  void LoadFlags() override;
  void SaveFlags() override;
  void OnFlagsLoaded() override { UnpackExtraFlags(); }
  void OnFlagsSaving() override { PackExtraFlags(); }
  bool UnpackExtraFlags();
  void PackExtraFlags();

  bool& ExtraFlag(int k) { return extra_[static_cast<size_t>(k & 3)]; }
  bool GetExtraFlag(int k) const { return extra_[static_cast<size_t>(k & 3)]; }
  bool UsesTimeInterval() const { return GetFlag(4) && extra_[2]; }
  bool UsesTimeRange() const { return GetFlag(4) && extra_[3]; }
  bool UsesSampleMass() const { return GetFlag(3) && extra_[1]; }
  bool UsesCalibratedColumns() const { return GetFlag(4) && extra_[0]; }
  // The effective values: 0 (1 for the mass) when not enabled.
  DSampleSeconds GetTimeInterval() const;
  DSampleMinutes GetTimeStart() const;
  DSampleMinutes GetTimeEnd() const;
  DSampleMass GetSampleMass() const;
  // The stored values, as the dialog edits them.
  DSampleSeconds& TimeInterval() { return interval_; }
  DSampleMinutes& TimeStart() { return start_; }
  DSampleMinutes& TimeEnd() { return end_; }
  void SetSampleMass(const DSampleMass& m) { mass_ = m; }

  // Base flags 1, 2 and 5 off, 3 and 4 on: a breakthrough sample's page.
  void SetBreakthroughContent();
  bool IsRowLimitOn() const { return rowLimit_; }
  void SetRowLimit(bool on) { rowLimit_ = on; }

  const std::shared_ptr<CSelectedExperiments>& GetSelection() const { return selection_; }
  void ShareSelection(std::shared_ptr<CSelectedExperiments> s) {
    if (s) selection_ = std::move(s);
  }
  bool IsExperimentIncluded(size_t position) const;

 private:
  std::array<bool, 4> extra_{};
  std::shared_ptr<CSelectedExperiments> selection_;
  DSampleSeconds interval_{0.0};
  DSampleMinutes start_{0.0};
  DSampleMinutes end_{0.0};
  DSampleMass mass_;
  bool rowLimit_ = false;
};
