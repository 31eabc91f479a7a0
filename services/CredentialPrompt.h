// PromptForCredentials: asks for the password of an account (the user can
// change only the password) and checks it against the platform, up to five
// times. The dialog itself belongs to the window layer, which passes it in.
#pragma once
#include <functional>

#include "core/Str.h"

// The dialog: shows the qualified user name ("DOMAIN\user", which it may give
// back changed) and the previous failure's code (the PAM status of the
// refused check; 0 before the first prompt),
// fills the password; answers 0 when confirmed, kPromptCancelled when the user
// cancelled, any other value when the dialog failed.
using CredentialDialog = std::function<int(CStr& userText, CStr& password, int lastError)>;
inline constexpr int kPromptCancelled = 1223;
inline constexpr int kPromptAttempts = 5;

// How a typed password is checked: true when it is right; status: why not.
using PasswordCheckFunction =
    std::function<bool(const CStr& domain, const CStr& user, const CStr& password, int* status)>;

// True when a check passed; user, password and domain then hold what the user
// confirmed. service: the PAM service (empty for the installation's); check:
// the check of each try (empty: the platform's, in this process).
bool PromptForCredentials(CStr& user, CStr& password, CStr& domain, const CredentialDialog& dialog,
                          const CStr& service = CStr(), const PasswordCheckFunction& check = {});
