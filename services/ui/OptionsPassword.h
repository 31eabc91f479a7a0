// COptionsPassword: the password that protects the presentation of options.
// In check mode (1) the entry must match the stored password; in any other
// mode the entry becomes the new password. The caller runs the dialog with
// RunModal and then reads IsAccepted.
#pragma once
#include "core/Str.h"
#include "forms/QdFormDialog.h"

class ISettingsAccess;
class CQdTextEditField;

enum : int { IDC_OPTIONS_PASSWORD = 1021, IDC_OPTIONS_PASSWORD_CONFIRM = 27010 };

class COptionsPassword : public CMessageFormDlg {
 public:
  enum : int { kCheck = 1, kSet = 2 };

  // profile: the settings file that keeps the password; null: the profile
  // file of the installed security context.
  COptionsPassword(plat::Window* parent, int mode, ISettingsAccess* profile = nullptr);
  ~COptionsPassword() override;

  bool CanAccept() override;
  bool CanCancel() override;
  bool IsAccepted() const { return accepted_; }
  int GetMode() const { return mode_; }

 protected:
  bool OnInitDialog() override;

 private:
  int mode_;
  ISettingsAccess* profile_;
  bool accepted_ = false;
  CStr entered_, confirmed_;
  CQdTextEditField* field_ = nullptr;
  // Set mode: the password typed a second time.
  CQdTextEditField* confirm_ = nullptr;
};
