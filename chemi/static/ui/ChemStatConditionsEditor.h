// CAnalysisConditionsEditor: the page of a static-chemisorption
// analysis-conditions record — its description (a combo of the conditions
// files: choosing one takes its conditions over), the evacuation before the
// analysis, the second evacuation and the target pressures — with the
// buttons that bring up the preparation, free-space, temperature, dosing,
// termination and equilibration pages beside it. On the models whose
// conditions keep one equilibration interval (neither option 4107 nor
// 1046), that interval is a field of the page instead.
//
// CNoviceAnalysisCondSubEditor: the conditions area of the basic sample
// editor, only the combo of the conditions files.
#pragma once
#include "documents/SampleBase.h"
#include "chemi/static/ui/PressureTableEditor.h"
#include "forms/SubEditor.h"

class CAnalysisConditions;
class CAdsorptiveDataSubset;
class CChemiAdsorptiveCombo;
class CFileSelectComboField;
class CFileSpec;
class CSubsetOptions;

// Takes the conditions of a file over, with their gas records, only when
// the file reads whole; otherwise reports the file's error and leaves the
// record (and its gas records) as they were.
bool LoadChemStatConditionsFrom(CAnalysisConditions& record, const CFileSpec& file);
// The analysis gas just chosen, made fit for the model: a dosing method the
// model lacks (from Psat without option 8200, from the sample port without
// 8201) goes back to normal dosing, and the vapour temperature is not
// controlled without option 8215.
void AdjustChemStatAnalysisGas(CAdsorptiveDataSubset& gas, const CSubsetOptions& options);
// Whether the conditions page of these conditions offers the equilibration
// page (the models whose conditions keep equilibration rows).
bool ChemStatConditionsUseEquilibrationPage(const CAnalysisConditions& conditions);

class CAnalysisConditionsEditor : public CPressureTableEditor {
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
  };
  static constexpr int kDescriptionChars = 40;
  enum : unsigned { IDS_ADSORPTIVE_PAGE = 8248 };

  CAnalysisConditionsEditor(CAnalysisConditions& conditions, CContainer* frame, const CFileSpec& file);
  ~CAnalysisConditionsEditor() override;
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
  CFileSelectComboField* description_ = nullptr;
  CChemiAdsorptiveCombo* adsorptive_ = nullptr;
  CQdEditor* adsorptivePage_ = nullptr;
  bool adsorptiveWasEnabled_ = false;
};

class CNoviceAnalysisCondSubEditor : public CSubEditor {
 public:
  enum : int { IDC_CONDITIONS = 10005, IDC_TEXT = 10004 };
  CNoviceAnalysisCondSubEditor(CQdEditorBase* parent, CAnalysisConditions& record);
  CFileSelectComboField* GetCombo() const { return combo_; }
  void OnFileChosen();

 private:
  CAnalysisConditions& record_;
  CFileSelectComboField* combo_ = nullptr;
};

// The pages of an analysis-conditions file (its conditions, preparation,
// dosing and equilibration), in the document window's page provider.
void InstallChemStatConditionsPages();
