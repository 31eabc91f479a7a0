#include "services/ui/TestPasswordDlg.h"

#include "core/Log.h"
#include "forms/EditField.h"
#include "services/Passwords.h"
#include "services/ui/SecurityDialogs.h"

namespace {
// Any printable character; an empty entry is simply a wrong code.
constexpr uint32_t kEntryStyle = 0x20 | kEditAllowEmpty;
}  // namespace

CTestPasswordDlg::CTestPasswordDlg(plat::Window* parent, const CStr& title, ISettingsAccess* installation)
    : CMessageFormDlg(parent, IDD_SERVICE_PASSWORD, false, true), title_(title), installation_(installation) {
  SetTitle(title);
  field_ = AddTextEditField(entered_, NSecurity::kPasswordEntryLimit, kEntryStyle, IDC_SERVICE_ACCESS_CODE);
  if (field_) {
    SetDefaultFirstField(field_);
    SetCurrentField(field_);
  }
}

CTestPasswordDlg::~CTestPasswordDlg() {
  // The entry must not outlive the question, neither here nor in the field's copy.
  if (field_) field_->SetText(CStr());
  NSecurityUi::WipeText(entered_);
}

bool CTestPasswordDlg::OnInitDialog() {
  bool result = CMessageFormDlg::OnInitDialog();
  if (!title_.IsEmpty()) SetWindowText(title_.View());
  // The template asks for password characters; a template without it must not show the code.
  if (field_ && field_->Exists()) field_->SetPassword(true);
  return result;
}

bool CTestPasswordDlg::CanAccept() {
  if (!CMessageFormDlg::CanAccept() || !field_) return false;
  CStr entry = field_->GetText();
  bool granted = NSecurity::CheckServiceAccessCode(installation_, entry);
  NSecurityUi::WipeText(entry);
  if (granted) return true;
  LogMessageBoxId(IDS_PASSWORD_WRONG, this, 2);
  NSecurityUi::WipeText(entered_);
  field_->SetText(CStr());
  SetCurrentField(field_);
  field_->SetFocus();
  return false;
}

bool AskServicePassword(plat::Window* parent, const CStr& title) {
  const NSecurityUi::SSecurityUiContext& context = NSecurityUi::GetSecurityUiContext();
  if (context.skipAccessCode && context.skipAccessCode()) return true;
  ISettingsAccess* installation = NSecurityUi::InstallationSettings();
  if (!NSecurity::HasServiceAccessCode(installation)) {
    LogMessageBoxId(IDS_SERVICE_MODE_NO_CODE, parent, 2);
    return false;
  }
  CTestPasswordDlg dialog(parent, title, installation);
  return dialog.RunModal();
}
