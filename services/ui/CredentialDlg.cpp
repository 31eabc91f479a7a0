#include "services/ui/CredentialDlg.h"

#include "forms/EditField.h"
#include "forms/StaticField.h"
#include "platform/ui/Application.h"
#include "platform/ui/Types.h"
#include "services/PasswordCheck.h"
#include "services/ui/SecurityDialogs.h"

namespace {
constexpr uint32_t kEntryStyle = 0x20 | kEditAllowEmpty;
}  // namespace

CCredentialDlg::CCredentialDlg(plat::Window* parent, const CStr& caption, const CStr& userText, int lastError)
    : CMessageFormDlg(parent, IDD_CREDENTIAL_PROMPT, false, true), caption_(caption) {
  AddStaticField(IDC_CRED_MESSAGE, CStr(IDS_AUTH_PROMPT));
  AddStaticField(IDC_CRED_USER, userText);
  AddStaticField(IDC_CRED_FAILURE, lastError != 0 ? CStr(IDS_CRED_NOT_ACCEPTED) : CStr());
  field_ = AddTextEditField(password_, kPasswordLimit, kEntryStyle, IDC_CRED_PASSWORD);
  if (field_) {
    SetDefaultFirstField(field_);
    SetCurrentField(field_);
  }
}

CCredentialDlg::~CCredentialDlg() {
  if (field_) field_->SetText(CStr());
  NSecurityUi::WipeText(password_);
}

bool CCredentialDlg::OnInitDialog() {
  bool result = CMessageFormDlg::OnInitDialog();
  if (!caption_.IsEmpty()) SetWindowText(caption_.View());
  if (field_ && field_->Exists()) field_->SetPassword(true);
  return result;
}

void CCredentialDlg::TakePassword(CStr& password) {
  NSecurityUi::WipeText(password);
  password = password_;
  NSecurityUi::WipeText(password_);
  if (field_) field_->SetText(CStr());
}

namespace NSecurityUi {

int RunCredentialDialog(plat::Window* parent, CStr& userText, CStr& password, int lastError) {
  if (!parent) parent = plat::GetMainWindow();
  CCredentialDlg dialog(parent, GetSecurityUiContext().applicationName, userText, lastError);
  int result = dialog.DoModal();
  if (result == plat::IDOK) {
    dialog.TakePassword(password);
    return 0;
  }
  // Nothing was confirmed: the buffer keeps no earlier try.
  WipeText(password);
  return result == plat::IDCANCEL ? kPromptCancelled : kPromptFailed;
}

CredentialDialog MakeCredentialDialog(plat::Window* parent) {
  return [parent](CStr& userText, CStr& password, int lastError) {
    return RunCredentialDialog(parent, userText, password, lastError);
  };
}

bool PromptForCredentials(CStr& user, CStr& password, CStr& domain, plat::Window* parent, const CStr& service,
                          const PasswordCheckFunction& check) {
  return ::PromptForCredentials(user, password, domain, MakeCredentialDialog(parent), service, check);
}

std::function<bool(CStr&, CStr&, CStr&)> MakeLogOnPrompt(plat::Window* parent, PasswordCheckFunction check) {
  return [parent, check = std::move(check)](CStr& user, CStr& password, CStr& domain) {
    return PromptForCredentials(user, password, domain, parent, CStr(), check);
  };
}

}  // namespace NSecurityUi
