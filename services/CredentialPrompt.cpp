#include "services/CredentialPrompt.h"

#include <boost/format.hpp>

#include "services/AccountMessage.h"
#include "services/PasswordCheck.h"

namespace {

CStr Fill(unsigned id, const CStr& a) {
  try {
    return CStr(boost::wformat(CStr(id).ToWide()) % a.ToWide());
  } catch (const boost::io::format_error&) {
    return CStr(id);
  }
}

// Code handed to the next prompt after a refused password.
constexpr int kLogonFailure = 1326;

}  // namespace

bool PromptForCredentials(CStr& user, CStr& password, CStr& domain, const CredentialDialog& dialog,
                          const CStr& service) {
  if (!dialog) return false;
  CStr userText;
  int lastError = 0;
  for (int attempt = 0; attempt < kPromptAttempts; ++attempt) {
    if (!domain.IsEmpty() && !user.IsEmpty()) userText = domain + u"\\" + user;
    int rc = dialog(userText, password, lastError);
    SplitQualifiedUserName(userText, user, domain);
    if (rc != 0) {
      // Only the code is logged; the dialog's texts never enter the log.
      if (rc != kPromptCancelled) AppendAuthLog(CStr(boost::wformat(L"Credential prompt: %d") % rc));
      return false;
    }
    if (CheckUserPasswordEitherDomain(domain, user, password, service)) return true;
    ShowAccountMessage(Fill(IDS_AUTH_WRONG_PASSWORD, user), kAccountWarningStyle);
    lastError = kLogonFailure;
  }
  ShowAccountMessage(CStr(IDS_AUTH_FIVE_FAILURES), kAccountWarningStyle);
  return false;
}
