// CTestPasswordDlg: asks for the access code of the service mode before the
// menu switches that mode on. A wrong code is answered with message 1980 and
// an emptied field for another try; Cancel refuses access.
// AskServicePassword runs it (or waives it, see SSecurityUiContext).
#pragma once
#include "core/Str.h"
#include "forms/QdFormDialog.h"

class ISettingsAccess;
class CQdTextEditField;

enum : int { IDC_SERVICE_ACCESS_CODE = 1014 };

class CTestPasswordDlg : public CMessageFormDlg {
 public:
  // installation: where the access code is kept (null: the built-in default).
  CTestPasswordDlg(plat::Window* parent, const CStr& title, ISettingsAccess* installation);
  ~CTestPasswordDlg() override;

  bool CanAccept() override;

 protected:
  bool OnInitDialog() override;

 private:
  CStr title_;
  ISettingsAccess* installation_;
  CStr entered_;
  CQdTextEditField* field_ = nullptr;
};

// True when access to the service mode is granted: the code was waived, or
// the dialog over the parent ended with the right code. No code set for the
// installation: message 10623 and false, without a dialog.
bool AskServicePassword(plat::Window* parent, const CStr& title);
