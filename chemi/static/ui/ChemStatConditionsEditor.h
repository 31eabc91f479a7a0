// CChemStatConditionsEditor: the page of a static-chemisorption
// analysis-conditions record — its description (a combo of the conditions
// files: choosing one takes its conditions over), the evacuation before the
// analysis, the second evacuation and the target pressures — with the
// buttons that bring up the preparation, free-space, temperature, dosing,
// termination and equilibration pages beside it. On the models whose
// conditions keep one equilibration interval (neither option 4107 nor
// 1046), that interval is a field of the page instead.
//
// CChemStatNoviceCondSubEditor: the conditions area of the basic sample
// editor, only the combo of the conditions files.
#pragma once
#include "documents/SampleBase.h"
#include "forms/QdEditor.h"
#include "forms/SubEditor.h"

class CAnalysisConditions;
class CAdsorptiveDataSubset;
class CChemiAdsorptiveCombo;
class CFileSelectComboField;
class CFileSpec;
class CSubsetOptions;
namespace NGasAds {
class CPTable;
}

// Takes the conditions of a file over, with their gas records, only when
// the file reads whole; otherwise reports the file's error and leaves the
// record (and its gas records) as they were.
bool LoadChemStatConditionsFrom(CAnalysisConditions& record, const CFileSpec& file);
// The analysis gas just chosen, made fit for the model: a dosing method the
// model lacks (from Psat without option 8200, from the sample port without
// 8201) goes back to normal dosing, and the vapour temperature is not
// controlled without option 8215.
void AdjustChemStatAnalysisGas(CAdsorptiveDataSubset& gas, const CSubsetOptions& options);
// The sample status the hub reports for a page: a holder's answer, 8 (new)
// when nobody holds the file.
SampleStatus ChemStatPageStatus(const CQdEditor& page);
// The target grid is read-only for an analysed sample (status 1), entered
// data (4), and a running analysis (2) unless the model keeps the fields
// usable then (option 4109).
bool ChemStatTargetsReadOnly(SampleStatus status, const CSubsetOptions& options);
// Whether the conditions page of these conditions offers the equilibration
// page (the models whose conditions keep equilibration rows).
bool ChemStatConditionsUseEquilibrationPage(const CAnalysisConditions& conditions);

class CChemStatConditionsEditor : public CQdEditor {
 public:
  enum : int {
    IDC_DESCRIPTION = 11502,
    IDC_ADSORPTIVE = 130,
    IDC_EDIT_ADSORPTIVE = 12672,
    IDC_FREE_SPACE = 11511,
    IDC_TEMPERATURE = 11512,
    IDC_TERMINATION = 11514,
    IDC_INTERVAL = 134,
    IDC_PREPARATION = 11510,
    IDC_EVACUATION = 14330,
    IDC_EVACUATION_LABEL = 14331,
    IDC_EVACUATION_UNIT = 14332,
    IDC_SECOND_SWITCH = 14333,
    IDC_SECOND_TIME = 14334,
    IDC_SECOND_LABEL = 14335,
    IDC_SECOND_UNIT = 14336,
    IDC_DOSING = 11507,
    IDC_EQUILIBRATION = 11513,
    IDC_TARGETS = 11520,
    IDC_TARGET_INSERT = 11521,
    IDC_TARGET_DELETE = 11522,
    IDC_TARGET_CLEAR = 11523,
    IDC_TARGET_APPEND = 11524,
  };
  static constexpr int kDescriptionChars = 40;
  enum : unsigned { IDS_ADSORPTIVE_PAGE = 8248 };

  CChemStatConditionsEditor(CAnalysisConditions& conditions, CContainer* frame, const CFileSpec& file);
  ~CChemStatConditionsEditor() override;

  bool InitFields() override;
  void RefreshSampleStatus(bool keepOthers) override;
  void OnEditDisableNotify(const CHrxKey& key, SampleStatus status) override;
  // The target grid locked or not for this status.
  void ApplyTargetsStatus(SampleStatus status);
  NGasAds::CPTable* GetTargets() const { return targets_; }
  // Shows the preparation page of the same window.
  void ShowPreparation();
  // The conditions of the file chosen in the description combo.
  void OnDescriptionChosen();
  CFileSelectComboField* GetDescriptionCombo() const { return description_; }
  CChemiAdsorptiveCombo* GetAdsorptiveCombo() const { return adsorptive_; }
  // Brings up the page of the analysis gas's own settings (name, mnemonic,
  // cross-section...), the gas combo off while it is open. The page's index
  // in the document window, or -1.
  int OnEditAdsorptive();
  CQdEditor* GetAdsorptivePage() const { return adsorptivePage_; }
  // Shows the option page of that kind, made when the window has none.
  template <class Page>
  void ShowOptionPage();

 private:
  CAnalysisConditions& conditions_;
  NGasAds::CPTable* targets_ = nullptr;
  CFileSelectComboField* description_ = nullptr;
  CChemiAdsorptiveCombo* adsorptive_ = nullptr;
  CQdEditor* adsorptivePage_ = nullptr;
  bool adsorptiveWasEnabled_ = false;
};

class CChemStatNoviceCondSubEditor : public CSubEditor {
 public:
  enum : int { IDC_CONDITIONS = 10005, IDC_TEXT = 10004 };
  CChemStatNoviceCondSubEditor(CQdEditorBase* parent, CAnalysisConditions& record);
  CFileSelectComboField* GetCombo() const { return combo_; }
  void OnFileChosen();

 private:
  CAnalysisConditions& record_;
  CFileSelectComboField* combo_ = nullptr;
};

// The pages of an analysis-conditions file (its conditions, preparation,
// dosing and equilibration), in the document window's page provider.
void InstallChemStatConditionsPages();
