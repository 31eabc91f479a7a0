// CPTAnalysisCondEditor: the analysis conditions of models that collect at
// target pressures only. The page is the target-pressure table itself with
// the conditions' fields around it; each option record opens in a modeless
// sub-editor window of the same document (a second request shows the open
// one).
#pragma once
#include "gasads/ui/PressTableEditor.h"

class CFileSelectComboField;
class CQdCheckField;
class CLocalAdsorptiveCombo;
struct zEvent;

class CPTAnalysisCondEditor : public CGasAdsPressTableEditor {
 public:
  enum : int {
    IDD_PT_1046 = 5459,
    IDD_PT_1040 = 5032,
    IDD_PT = 5466,
    IDC_DESCRIPTION = 11478,
    IDC_SWITCH2 = 11500,
    IDC_DOSE = 11507,
    IDC_PREPARATION = 11510,
    IDC_FREE_SPACE = 11511,
    IDC_PO_AND_T = 11512,
    IDC_EQUILIBRATION = 11513,
    IDC_BACKFILL = 11514,
    IDC_SWITCH1 = 11515,
    IDC_PO_LABEL = 11770,
    IDC_ADSORPTIVE = 130,
    IDC_EDIT_ADSORPTIVE = 12672,
    IDC_STATIC_TEXT = 11551,
  };
  enum : unsigned { IDS_PO_BUTTON = 6803, IDS_PO_LABEL = 8171 };

  CPTAnalysisCondEditor(int templateId, CGasAdsAnalysisCond* conditions, CContainer* frame);
  ~CPTAnalysisCondEditor() override;

  // Each opens (or shows) its sub-editor; the index of its child window in
  // the document container, -1 when none opened.
  int EditEquil();
  int EditDoseOpt();
  // -1 without opening anything when the conditions' model cannot be
  // edited on the current default sample's model (message 1400).
  int EditPoAndT();
  // The analysis adsorptive's editor (or the open one); the adsorptive combo
  // is disabled while it is open and refilled when it closes.
  int OnEditAdsorptive();
  CQdEditor* GetAdsorptiveEditor() const { return adsorptiveEditor_; }
  CLocalAdsorptiveCombo* GetAdsorptiveCombo() const { return adsorptive_; }
  int EditPreparation();
  int EditFreeSpace();
  int EditBackfill();
  // The templates the buttons open on this model.
  int GetDoseTemplateId() const;
  int GetPoAndTTemplateId() const;
  int GetBackfillTemplateId() const;

  CQdEditor* GetEquilEditor() const { return equil_; }
  CQdEditor* GetDoseEditor() const { return dose_; }
  CQdEditor* GetPressureOptionsEditor() const { return pressureOpt_; }
  CQdEditor* GetPoAndTEditor() const { return poAndT_; }

  void UpdateFields() override;
  void OnEditDisableNotify(const CHrxKey& key, SampleStatus status) override;

 private:
  template <class Make>
  int OpenSubEditor(int templateId, Make make, CQdEditor** tracked);
  int OnSwitch(zEvent*);
  int OnDescription(zEvent*);
  bool Has(int id) const;
  void UpdatePoButton();

  int templateId_;
  CFileSelectComboField* description_ = nullptr;
  CQdEditor* equil_ = nullptr;
  CQdEditor* dose_ = nullptr;
  CQdEditor* pressureOpt_ = nullptr;
  CQdEditor* poAndT_ = nullptr;
  CQdEditor* adsorptiveEditor_ = nullptr;
  CLocalAdsorptiveCombo* adsorptive_ = nullptr;
  bool adsorptiveWasEnabled_ = true;
};

// The conditions' page in a document container (models without option 1028).
void InstallPTAnalysisCondEditor();
