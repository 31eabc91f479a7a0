// CCredentialDlg: asks for the password of an account whose name is given
// (the user can change only the password). It is the dialog that
// PromptForCredentials shows on each of its tries; after a refused try it
// says so. NSecurityUi::PromptForCredentials runs the whole prompt with it.
#pragma once
#include <functional>

#include "core/Str.h"
#include "forms/QdFormDialog.h"
#include "services/CredentialPrompt.h"

class CQdTextEditField;

enum : int {
  IDD_CREDENTIAL_PROMPT = 10630,
  IDC_CRED_MESSAGE = 10631,
  IDC_CRED_USER = 10632,
  IDC_CRED_PASSWORD = 10633,
  IDC_CRED_FAILURE = 10634,
};
enum : unsigned { IDS_CRED_NOT_ACCEPTED = 10624 };

class CCredentialDlg : public CMessageFormDlg {
 public:
  // userText: "DOMAIN\user" as shown; lastError: the previous try's code (0 none).
  CCredentialDlg(plat::Window* parent, const CStr& caption, const CStr& userText, int lastError);
  ~CCredentialDlg() override;

  // After OK: moves the typed password into the caller's buffer (nothing stays here).
  void TakePassword(CStr& password);

  static constexpr int kPasswordLimit = 255;  // the caller's buffer holds 256 with the terminator

 protected:
  bool OnInitDialog() override;

 private:
  CStr caption_;
  CStr password_;
  CQdTextEditField* field_ = nullptr;
};

namespace NSecurityUi {

// A code the dialog answers when it could not be shown at all.
inline constexpr int kPromptFailed = 1359;

// The dialog function for PromptForCredentials: the dialog over the parent
// (null: the main window, else none); 0 on OK, kPromptCancelled on Cancel,
// kPromptFailed when the dialog could not be opened.
int RunCredentialDialog(plat::Window* parent, CStr& userText, CStr& password, int lastError);
CredentialDialog MakeCredentialDialog(plat::Window* parent = nullptr);

// PromptForCredentials with this dialog: up to five tries, each checked
// against the platform; true when one passed.
bool PromptForCredentials(CStr& user, CStr& password, CStr& domain, plat::Window* parent = nullptr,
                          const CStr& service = CStr(), const PasswordCheckFunction& check = {});
// The same as the log-on mode takes it (NLogOn::LogOnContext::prompt), each
// try checked with check.
std::function<bool(CStr& user, CStr& password, CStr& domain)> MakeLogOnPrompt(plat::Window* parent,
                                                                             PasswordCheckFunction check);

}  // namespace NSecurityUi
