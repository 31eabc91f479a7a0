// CGasAdsAnalysisCondEditor: the page of the analysis conditions on models
// that collect the isotherm either at target pressures or by dosing. Each
// option record opens in a modeless sub-editor window of the same document
// (a second request shows the open one); switching the collection type
// closes the sub-editors of the other type, asking first when they hold
// changes.
#pragma once
#include <cstdint>
#include <memory>

#include "forms/QdEditor.h"
#include "gasads/AnalysisCondAdsorptive.h"

class CGasAdsAnalysisCond;
class CQdCheckField;
class CQdRadioField;
class CFileSelectComboField;
class CLocalAdsorptiveCombo;
struct zEvent;

class CGasAdsAnalysisCondEditor : public CQdEditor {
 public:
  enum : int {
    IDD_CONDITIONS = 5180,
    IDC_SWITCH2 = 11500,
    IDC_DESCRIPTION = 11502,
    IDC_AT_TARGETS = 11503,
    IDC_BY_DOSING = 11504,
    IDC_PRESSURE_TABLE = 11505,
    IDC_PRESSURE_OPTIONS = 11506,
    IDC_DOSE = 11507,
    IDC_PREPARATION = 11510,
    IDC_FREE_SPACE = 11511,
    IDC_PO_AND_T = 11512,
    IDC_EQUILIBRATION = 11513,
    IDC_BACKFILL = 11514,
    IDC_SWITCH1 = 11515,
    IDC_ADSORPTIVE = 130,
    IDC_EDIT_ADSORPTIVE = 12672,
  };
  enum : unsigned { IDS_PO_BUTTON = 6803, IDS_CLOSE_QUESTION = 6806, IDS_IMPORTED_KIND = 8621, IDS_PAGE_TITLE = 1835,
         IDS_OWN_EQUATIONS_OF_STATE = 8151, IDS_TYPED_PO_KEPT = 29100, IDS_GAS_GIVES_NO_PO = 29101 };
  // Sub-editor templates of the models.
  enum : int { IDD_PRESSURE_TABLE = 5182 };

  CGasAdsAnalysisCondEditor(int templateId, CGasAdsAnalysisCond* conditions, CContainer* frame);
  ~CGasAdsAnalysisCondEditor() override;

  // Each opens (or shows) its sub-editor; the index of its child window in
  // the document container, -1 when none opened.
  int EditEquil();
  int EditDoseOpt();
  int EditPressureOpt();
  // -1 without opening anything when the conditions' model cannot be
  // edited on the current default sample's model (message 1400).
  int EditPoAndT();
  int GetPoAndTTemplateId() const;
  int EditPreparation();
  int EditFreeSpace();
  int EditBackfill();

  // The analysis adsorptive's editor (or the open one); the adsorptive combo
  // is disabled while it is open and refilled when it closes.
  int OnEditAdsorptive();
  CQdEditor* GetAdsorptiveEditor() const { return adsorptiveEditor_; }
  CLocalAdsorptiveCombo* GetAdsorptiveCombo() const { return adsorptive_; }
  CFileSelectComboField* GetDescriptionField() const { return description_; }

  int GetDoseTemplateId() const { return doseTemplate_; }
  int GetPressureOptionsTemplateId() const { return pressureTemplate_; }
  int GetEquilTemplateId() const;
  CQdEditor* GetEquilEditor() const { return equil_; }
  CQdEditor* GetDoseEditor() const { return dose_; }
  CQdEditor* GetPoAndTEditor() const { return poAndT_; }

  void OnEditDisableNotify(const CHrxKey& key, SampleStatus status) override;

 private:
  template <class Make>
  int OpenSubEditor(int templateId, Make make, CQdEditor** tracked);
  int OnCollectType(zEvent*);
  int OnSwitch(zEvent*);
  int OnDescription(zEvent*);
  int OnGasChosen(zEvent*);
  bool Has(int id) const;
  void UpdatePoButton();

  CGasAdsAnalysisCond* conditions_;
  int templateId_;
  int pressureTemplate_;
  int doseTemplate_;
  CQdRadioField* collect_ = nullptr;
  CQdCheckField* switch1_ = nullptr;
  CFileSelectComboField* description_ = nullptr;
  CQdEditor* equil_ = nullptr;
  CQdEditor* dose_ = nullptr;
  CQdEditor* poAndT_ = nullptr;
  CQdEditor* adsorptiveEditor_ = nullptr;
  CLocalAdsorptiveCombo* adsorptive_ = nullptr;
  bool adsorptiveWasEnabled_ = true;
  // The gas the doses of per-gram points stand for.
  std::unique_ptr<CAnalysisCondAdsorptiveData> gasBefore_;
};

// The collected data of the sample in the page's window when they state
// their amounts (points imported per gram or typed in), else null.
class CGasAdsCollectedData* StatedCollectedDataOf(const CQdEditor& page);
// A gas chosen on any page of the sample (the conditions' or the sample
// page's): points whose amounts are stated keep them through it; 'before'
// is the gas the page showed, and holds the chosen one afterwards.
void FollowChosenGas(CQdEditor& page, CGasAdsAnalysisCond& conditions, CAnalysisCondAdsorptiveData& before);

// The conditions' page in a document container (models with option 1028).
void InstallGasAdsAnalysisCondEditor();

// Adds the page of the conditions to a document container, in the editor
// their instrument model asks for: the page of fields and buttons (option
// 1028) or the target-pressure table with the fields beside it. False when
// the model's template cannot be created.
bool CreateAnalysisCondEditorPage(CGasAdsAnalysisCond& conditions, CContainer* container);
