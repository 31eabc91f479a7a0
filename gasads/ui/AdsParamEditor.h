// The editors of a report's adsorbate-parameter table (AdsParameters):
// eight rows, each a gas combo that names the row's adsorptive and a field
// for its first value (the second is never shown). The form view
// (CAdsParamEditor, a page of a child document frame) and the modal dialog
// (CAdsParamDlg, over an interactive editor) build one field set,
// CAdsParamFields. The BJH variants show the Kelvin factor as a small
// length with its unit caption (templates 5125 BJH, 5326 Dollimore-Heal);
// the Dubinin variants a plain affinity coefficient (5171).
//
// The editors edit the table in place; the form's revert and the dialog's
// Cancel restore it from the snapshot the editor base keeps. An adsorptive
// another row holds already is refused (status text 5052): each combo only
// renames its own row, so a full table never takes a ninth adsorptive here.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "adsorptive/AdsorptiveFileCatalog.h"
#include "core/Units.h"
#include "forms/QdEditor.h"
#include "reports/output/InteractiveModalDialog.h"

class AdsParameters;
class CGasMnemonicComboBox;
class CContainer;
template <class T>
class CQdNumericEditField;
class CQdFieldContainerBase;

enum : int {
  IDD_BJH_ADS_PARAMS = 5125, IDD_DH_ADS_PARAMS = 5326, IDD_DUBININ_ADS_PARAMS = 5171,
  IDC_ADS_GAS_FIRST = 11070, IDC_ADS_VALUE_FIRST = 11110, IDC_ADS_UNIT = 11147,
};
enum : unsigned { IDS_ADS_ALREADY_LISTED = 5052 };

// The blend filter of the adsorptives a form offers: the document record
// is the one the form shows, or for an option dialog the one the editor it
// opened over shows (non-blends only when that model lacks option 8196).
SAdsAttributeFilter AdsorbateBlendFilter(CQdEditorBase* form);

class CAdsParamFields {
 public:
  static constexpr int kRows = 8;
  // onChanged: the opening editor's recalculation, after value edits and
  // reverts (choosing a gas does not call it).
  CAdsParamFields(AdsParameters& table, CQdFieldContainerBase& container, CQdEditorBase* editor,
                  const CUnits& units, std::function<void()> onChanged);

  // Once the form's fields are made: every named row shown in its combo
  // (a name the combo lacks is added), and the selection handlers.
  void InitGasCombos();
  // After a reload of the fields: each named row selected in its combo.
  void SelectRowNames();
  // Column 0: the limits of all eight value fields (stored values).
  void SetValueRange(int column, double minimum, double maximum);
  void OnGasSelected(int row);
  void NotifyChanged() const {
    if (onChanged_) onChanged_();
  }

  CGasMnemonicComboBox* GetCombo(int row) const { return combos_[row]; }
  CQdNumericEditField<double>* GetValueField(int row) const { return values_[row]; }

 private:
  AdsParameters& table_;
  CQdEditorBase* editor_;
  std::function<void()> onChanged_;
  std::vector<CGasMnemonicComboBox*> combos_;
  std::vector<CQdNumericEditField<double>*> values_;
  bool refusing_ = false;
};

class CAdsParamEditor : public CQdEditor {
 public:
  CAdsParamEditor(int templateId, AdsParameters& table, CContainer* frame, const CUnits& units,
                  std::function<void()> onChanged = {});
  void UpdateFields() override;
  void RevertData() override;
  void SetValueRange(int column, double minimum, double maximum) { fields_->SetValueRange(column, minimum, maximum); }
  CAdsParamFields& GetFields() const { return *fields_; }

 private:
  std::shared_ptr<CAdsParamFields> fields_;
};

class CAdsParamDlg : public CInteractiveModalDialog {
 public:
  CAdsParamDlg(int templateId, CQdEditorBase* owner, AdsParameters& table, const CUnits& units,
               std::function<void()> onChanged = {});
  bool InitFields() override;
  void UpdateFields() override;
  void SetValueRange(int column, double minimum, double maximum) { fields_->SetValueRange(column, minimum, maximum); }
  CAdsParamFields& GetFields() const { return *fields_; }

 private:
  std::shared_ptr<CAdsParamFields> fields_;
};

// The BJH and Dollimore-Heal variants: values as small lengths, 0 to 100
// (stored), with the unit caption. dollimoreHeal picks template 5326.
CAdsParamEditor* OpenBJHAdsEditor(AdsParameters& table, CContainer* frame, bool dollimoreHeal,
                                  std::function<void()> onChanged = {});
bool RunBJHAdsDialog(AdsParameters& table, CQdEditorBase* owner, bool dollimoreHeal,
                     std::function<void()> onChanged = {});
// The Dubinin variants: plain affinity coefficients, 0 to 100.
CAdsParamEditor* OpenDubininAdsEditor(AdsParameters& table, CContainer* frame, std::function<void()> onChanged = {});
bool RunDubininAdsDialog(AdsParameters& table, CQdEditorBase* owner, std::function<void()> onChanged = {});
