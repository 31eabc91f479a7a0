// The dialogs of the three-model family's steps. Each edits its step in
// place (the step is put back as it was when the dialog is cancelled); a step
// that may not be changed is shown read-only, except its name when opened
// from the flow-chemisorption conditions editor. The instrument-settings
// dialog keeps the two schematic areas of its model as empty frames: the
// schematics only show state and are drawn by a later part of the program.
#pragma once
#include "chemi/dynamic/program/ChemLibTaskBase.h"
#include <initializer_list>
#include <vector>

#include "forms/QdFormDialog.h"

class CQdCheckField;

namespace NFlowTvor {

class CTvorTask;

class CStepEditDialog : public CMessageFormDlg {
 public:
  enum : int { IDC_NAME = 100, kFlowChemEditorTemplate = 21089 };
  CStepEditDialog(int templateId, CTvorTask& step, const SStepEditRequest& request, CStr* name = nullptr);
  bool InitFields() override;
  void HideZone() { HideOnOpen({189, 190, 191}); }
  // Not editable and opened elsewhere than from a sample's conditions.
  bool IsReadOnly() const;
  // A step with a name opened from a sample's conditions without edit
  // rights: every field closed but the name, OK and Cancel.
  void ApplyNameOnlyRule();
  // A check box bound to a one-byte flag of the step.
  CQdCheckField* AddByteCheckField(int controlId, uint8_t& member);

 protected:
  // Radio values outside their group start at the first button.
  CQdRadioField* AddRadio(uint16_t& member, int firstId, int lastId);
  // Controls of the template this model has no value for: hidden when the
  // dialog opens, so nothing is typed that the step would not keep.
  void HideOnOpen(std::initializer_list<int> ids) { hidden_.insert(hidden_.end(), ids); }
  CTvorTask& step_;
  bool editable_;
  int ownerTemplate_;
  bool hasName_;
  std::vector<int> hidden_;
};

// Installs the dialog of every step type of the family.
void InstallTvorStepEditors();

}  // namespace NFlowTvor
