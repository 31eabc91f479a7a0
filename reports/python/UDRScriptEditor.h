// CUDRScriptEditor: the modal editor of one script's name and text (template
// 1350). The text is shown in a fixed-pitch face and takes every character;
// the dialog cannot be accepted with an empty or blank name.
#pragma once
#include "core/Str.h"
#include "forms/QdFormDialog.h"

class CQdTextEditField;

enum : int { IDD_UDR_SCRIPT_EDITOR = 1350 };

class CUDRScriptEditor : public CMessageFormDlg {
 public:
  CUDRScriptEditor(plat::Window* parent, CStr& name, CStr& text);
  bool InitFields() override;
  bool CanAccept() override;

 private:
  void OnNameChanged();
  CStr& name_;
  CStr& text_;
  CQdTextEditField* nameField_ = nullptr;
  CQdTextEditField* textField_ = nullptr;
};
