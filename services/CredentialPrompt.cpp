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

}  // namespace

bool PromptForCredentials(CStr& user, CStr& password, CStr& domain, const CredentialDialog& dialog,
                          const CStr& service, const PasswordCheckFunction& check) {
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
    int status = 0;
    if (check ? check(domain, user, password, &status)
              : CheckUserPasswordEitherDomain(domain, user, password, service, &status))
      return true;
    ShowAccountMessage(Fill(IDS_AUTH_WRONG_PASSWORD, user), kAccountWarningStyle);
    // An account that may not be used now is said as such; a plain wrong
    // password is not reported as a locked account.
    if (IsAccountLockedStatus(status)) ShowAccountMessage(Fill(IDS_AUTH_LOCKED, user), kAccountWarningStyle);
    // The platform's reason goes to the next prompt.
    lastError = status != 0 ? status : 1;
  }
  ShowAccountMessage(CStr(IDS_AUTH_FIVE_FAILURES), kAccountWarningStyle);
  return false;
}
