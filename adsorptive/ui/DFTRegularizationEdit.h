// The regularisation choice on a form: the combo of sixteen choices (10010),
// the user's own value for choice 14 (10011), the record's flag (10012) and
// the "largest" check (10013) that stands for choice 15, each only where the
// form has the control. Changes are told to the notification target.
#pragma once
#include <cstdint>

#include "adsorptive/DFTRegularization.h"
#include "forms/SubEditor.h"

class CModelSpecChangeNotify;
class CQdComboBoxField;
class CQdCheckField;
template <class T>
class CQdNumericEditField;

enum : int {
  IDC_DFT_REG_CHOICE = 10010,
  IDC_DFT_REG_VALUE = 10011,
  IDC_DFT_REG_FLAG = 10012,
  IDC_DFT_REG_LAST = 10013,
};

class CDFTRegularizationEdit : public CSubEditor {
 public:
  CDFTRegularizationEdit(CDFTRegularization& reg, CQdEditorBase* parent, CModelSpecChangeNotify* notify, bool flagCheck);

  // Selects choice n (0..15) as the user would; other values are ignored.
  void SetSelection(uint16_t n);
  void FillChoices();
  // Refresh from the record when the owner updates its fields.
  void Refresh() override { UpdateFields(); }
  void UpdateFields();
  int OnChoiceSelected();
  int OnUserValueChanged();
  int OnLastChoiceClicked();

  CQdComboBoxField* GetChoiceCombo() const { return choice_; }

 private:
  CDFTRegularization& reg_;
  CModelSpecChangeNotify* notify_;
  CQdComboBoxField* choice_ = nullptr;
  CQdNumericEditField<double>* value_ = nullptr;
  CQdCheckField* last_ = nullptr;
  bool lastChoice_ = false;
};

CDFTRegularizationEdit* CreateDFTRegularizationEdit(CDFTRegularization& reg, CQdEditorBase& parent,
                                                    CModelSpecChangeNotify* notify, bool flagCheck);
