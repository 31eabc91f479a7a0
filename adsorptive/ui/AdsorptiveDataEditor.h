// The adsorptive property editor (its record's form): the adsorptive file in
// the selector, molecular data, manifold and dosing settings (with the vapour
// source), the compressibility correction and its reference fluid, the
// saturation-table page, the vapour-pressure relation, non-ideality and the
// blend with its two component gases, shown and limited as the record's
// instrument model allows. A component gas that is itself a blend, or not
// dosed normally, turns its label red and keeps the blend editor closed.
// The blend, mass-spectrum and saturation-table editors open from it.
#pragma once
#include <memory>

#include "adsorptive/AdsorptiveEditorRules.h"
#include "forms/QdEditor.h"

class CAdsorptiveDataSubset;
class CAdsorptiveFileCombo;
class CAdsBlendCombo;
template <class T>
class CQdNumericEditField;
class CQdRadioField;
class CQdCheckField;
class CQdStaticField;

enum : int {
  IDD_ADSORPTIVE_EDITOR = 1380,
  IDC_ADS_SELECTOR = 130,
  IDC_ADS_BALANCE_GAS = 165,
  IDC_ADS_BALANCE_LABEL = 166,
  IDC_ADS_ACTIVE_GAS = 167,
  IDC_ADS_ACTIVE_LABEL = 168,
};
enum : unsigned {
  IDS_ADS_MNEMONIC_EMPTY = 1713,
  IDS_ADS_COMPONENT_HINT = 3361,
  IDS_ADS_BLEND_MFC_LABEL = 3362,
  IDS_ADS_BLEND_LABEL = 3363,
  IDS_ADS_REFERENCE_FLUID = 3364,
  IDS_ADS_COMPONENT_NOT_PLAIN = 3365,
  IDS_ADS_PORT_DOSING_TIME = 3215,
  IDS_ADS_PORT_DOSING = 3216,
};

class CAdsorptiveDataEditor : public CQdEditor {
 public:
  CAdsorptiveDataEditor(CContainer* frame, CAdsorptiveDataSubset& record, const CFileSpec& file,
                        const CSubsetOptions& options, const SAdsEditorContext& context = {},
                        const CStr& title = CStr());
  ~CAdsorptiveDataEditor() override;

  void UpdateFields() override;
  // A change of the page is a change of its document: the window offers Save.
  void SetModified(bool modified) override;
  void OnEditDisableNotify(const CHrxKey& key, SampleStatus status) override;

  // The model's rules applied again after a change.
  void OnDosingModeChanged();
  void OnMaxManifoldPressureChanged();
  void OnMnemonicChanged();
  void OnBlendChanged();
  void OnCorrectionChanged();
  // The factor field shows the factor the reduction uses: the one entered,
  // or the one from the compressibility data, which is not typed.
  void ShowDensityFactorInUse();
  bool InitFields() override;
  void OnControlVaporTempChanged();
  void OnVaporChanged();
  void OnVaporRelationChanged();
  void OnMolecularDataChanged();
  void OnActiveGasSelected();
  void OnBalanceGasSelected();
  void OnAdsorptiveFileSelected();
  int OnPsatTableButton();
  int OnBlendEditorButton();
  int OnMassSpectrumButton();
  // The interchange-file buttons (110, 121): the file asked for, the work
  // and its messages in adsorptive/ui/InterchangeCommands.
  int ImportInterchangeFile();
  int ExportInterchangeFile();

  const std::set<int>& HiddenControls() const { return hidden_; }
  double ManifoldMaximum() const { return manifoldMax_; }
  bool IsVapor() const { return vaporFlag_ != 0; }
  // Whether a component combo (165 or 167) is in error, its label red.
  bool IsComponentInError(int comboId) const;
  const CStr& GetReferenceFluidText() const { return fluidText_; }
  const CStr& GetComponentHint() const { return hint_; }
  const CAdsorptiveDataSubset* GetActiveGas() const { return activeGas_.get(); }
  const CAdsorptiveDataSubset* GetBalanceGas() const { return balanceGas_.get(); }

 private:
  void UpdateDosingChoices();
  void UpdateCompressibilityButtons();
  void UpdateBlendText();
  void UpdateReferenceFluidText();
  void ApplyCorrectionRules();
  void SetComponentComboState(int comboId, bool ok);
  void ReloadComponentFields();
  // Whether the status lets the non-ideality and import follow the correction.
  bool StatusAllowsCorrection();
  // The record of the combo's file (the combo reloaded from its bound name first when asked).
  std::unique_ptr<CAdsorptiveDataSubset> LoadFromCombo(CAdsBlendCombo* combo, bool reload);
  static void TakeComboName(CAdsBlendCombo* combo, CStr& name);
  static bool IsPlainGas(const CAdsorptiveDataSubset* gas);
  bool Has(int id) { return GetDlgItem(id) != nullptr; }

  CAdsorptiveDataSubset& record_;
  CFileSpec file_;
  CSubsetOptions options_;
  SAdsEditorContext context_;
  DDCF dcfShown_;
  CStr title_;
  CStr selectorText_;
  std::set<int> hidden_;
  double manifoldMax_ = 0;
  uint16_t vaporFlag_ = 0;
  CStr hint_;
  CStr fluidText_;
  bool activeError_ = false;
  bool balanceError_ = false;
  std::unique_ptr<CAdsorptiveDataSubset> activeGas_;
  std::unique_ptr<CAdsorptiveDataSubset> balanceGas_;

  CAdsorptiveFileCombo* selector_ = nullptr;
  CQdNumericEditField<double>* manifold_ = nullptr;
  CQdNumericEditField<double>* vaporTemp_ = nullptr;
  CQdNumericEditField<double>* mfc_ = nullptr;
  CQdNumericEditField<double>* conductivity_ = nullptr;
  CQdNumericEditField<double>* ddcf_ = nullptr;
  CQdNumericEditField<double>* nonIdeality_ = nullptr;
  CQdRadioField* dosing_ = nullptr;
  CQdRadioField* correction_ = nullptr;
  CQdRadioField* vaporRelation_ = nullptr;
  CQdCheckField* vaporCheck_ = nullptr;
  CQdCheckField* blendCheck_ = nullptr;
  CQdCheckField* controlVaporTemp_ = nullptr;
  CQdStaticField* fluidStatic_ = nullptr;
  CAdsBlendCombo* activeCombo_ = nullptr;
  CAdsBlendCombo* balanceCombo_ = nullptr;
};
