// CGasAdsAnalysisBackfEditor: the form of the backfill at the end of the
// analysis. Clearing the first switch asks for confirmation; the gas is
// chosen from helium and the adsorptive files' names, or (on the models
// whose template has it) as an adsorptive file copied into the conditions'
// backfill gas record.
#pragma once
#include "forms/QdEditor.h"
#include "gasads/Backfill.h"

class CLocalAdsorptiveCombo;
class CQdCheckField;
class CQdComboBoxField;
struct zEvent;

class CGasAdsAnalysisBackfEditor : public CQdEditor {
 public:
  enum : int {
    IDD_BACKFILL = 5215,
    IDD_BACKFILL_ADSORPTIVE = 5580,
    IDC_OPTION = 11704,
    IDC_ENABLED = 11705,
    IDC_GAS_NAME = 11706,
    IDC_GAS_LABEL = 11707,
    IDC_ADSORPTIVE = 12661,
  };
  enum : unsigned { IDS_CONFIRM_NO_BACKFILL = 6792 };

  CGasAdsAnalysisBackfEditor(int templateId, CGasAdsAnalysisBackf* options, CContainer* frame, const CFileSpec& file);
  ~CGasAdsAnalysisBackfEditor() override;

  void RevertData() override;

  // The gas names offered: "He", the record's own name, then the names of
  // the adsorptive files (each name once, letter case ignored).
  static std::vector<CStr> GasNames(const CStr& current, const std::vector<CStr>& fileNames);
  CQdComboBoxField* GetGasNameField() const { return gasName_; }

 protected:
  // The backfill gas follows the backfill switch.
  void ApplyOwnEnableRules() override { ApplyAdsorptiveState(); }

 private:
  bool Has(int id) const;
  void ApplyAdsorptiveState();
  int OnOption(zEvent*);
  int OnEnabled(zEvent*);
  int OnGasName(zEvent*);

  CGasAdsAnalysisBackf* options_;
  int templateId_;
  CQdComboBoxField* gasName_ = nullptr;
  CLocalAdsorptiveCombo* adsorptive_ = nullptr;
  std::vector<CStr> names_;
  uint16_t mask_ = 7;
};
