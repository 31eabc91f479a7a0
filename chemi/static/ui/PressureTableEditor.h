// CPressureTableEditor: a page with the grid of an analysis's target
// pressures and its row buttons (insert before the current row, delete it,
// clear all, append). The grid is read-only while the sample holds data of
// an analysis (status 1), entered data (4), or an analysis runs (2) on the
// models that do not keep their fields usable then (without option 4109);
// the status is the one the hub reports for the page's file, and 8 when
// nobody holds the file. The analysis-conditions page derives from it.
#pragma once
#include "documents/SampleBase.h"
#include "forms/QdEditor.h"

class CChemStatPressureTable;
class CSubsetOptions;
namespace NGasAds {
class CPTable;
}

class CPressureTableEditor : public CQdEditor {
 public:
  enum : int {
    IDC_TARGETS = 1479,
    IDC_TARGET_INSERT = 2162,
    IDC_TARGET_DELETE = 2164,
    IDC_TARGET_CLEAR = 2163,
    IDC_TARGET_APPEND = 2160,
  };
  // The model option that lets the targets fall again after they rose (a
  // desorption branch), and the one whose rows carry their own dose
  // increment and equilibration interval.
  enum : uint16_t { kOptDescending = 4111, kOptRowDosing = 1046, kOptStatusMask5 = 4109 };

  // options: the instrument model of the record the table belongs to.
  CPressureTableEditor(int templateId, CChemStatPressureTable& table, CContainer* frame, const CFileSpec& file,
                       bool descending, bool rowDosing, const CSubsetOptions& options);
  ~CPressureTableEditor() override;

  // Whether the grid is read-only in this status on this model.
  static bool GridReadOnly(SampleStatus status, const CSubsetOptions& options);

  bool InitFields() override;
  void RefreshSampleStatus(bool keepOthers) override;
  void OnEditDisableNotify(const CHrxKey& key, SampleStatus status) override;
  // The grid locked or not for this status.
  void ApplyTargetsStatus(SampleStatus status);
  NGasAds::CPTable* GetTargets() const { return targets_; }
  bool GetDescending() const { return descending_; }
  SampleStatus GetAppliedStatus() const { return appliedStatus_; }

 private:
  CChemStatPressureTable& table_;
  const CSubsetOptions& options_;
  NGasAds::CPTable* targets_ = nullptr;
  bool descending_ = false;
  SampleStatus appliedStatus_ = SAMPLE_STATUS_NEW;
};

// The sample status the hub reports for a page: a holder's answer, 8 (new)
// when nobody holds the file.
SampleStatus ChemStatPageStatus(const CQdEditor& page);
