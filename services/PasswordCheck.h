// The check of an account's password against the platform (PAM), without
// opening a session: authentication and the account's validity. Failures of
// the platform calls go to the authentication log "auth.log", which holds
// fixed texts and status codes only: never a user name, domain or password.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "core/Str.h"

class ISettingsAccess;

namespace NSecurity {

// The PAM service the check runs under, from the installation's settings
// ("PamService"); "zadoravo" when not set.
CStr GetPamService(ISettingsAccess* installation);
inline constexpr char16_t kDefaultPamService[] = u"zadoravo";
inline constexpr char16_t kKeyPamService[] = u"PamService";

// The folder of the authentication log (the folder of the profile file).
// Until it is set the log lies in the user's configuration folder.
void SetAuthLogFolder(const std::string& nativeFolder);
std::string GetAuthLogPath();
// A log of more than this many bytes starts over with the next entry.
inline constexpr int64_t kAuthLogLimit = 50'000;

}  // namespace NSecurity

// Appends one entry: the local time as ctime writes it, two blanks and the
// text in the ANSI code page. A failure to write is ignored.
void AppendAuthLog(const CStr& text);
// The same with a given time (seconds since 1970), for tests.
void AppendAuthLogAt(const CStr& text, int64_t when);

// "DOMAIN\user": the part after the first backslash goes to user and the part
// before it to domain. Without a backslash (or with an empty text) the domain
// becomes the computer's name and the user is left as it is.
void SplitQualifiedUserName(const CStr& text, CStr& user, CStr& domain);

// True when PAM accepts the password for the account and the account may be
// used now. A domain other than the computer's name is passed on as
// "DOMAIN\user", the form directory-joined systems take. The service is that
// of GetPamService unless one is given.
// status, when given, receives the PAM status of the step that refused (0
// when the check passed).
bool CheckUserPassword(const CStr& domain, const CStr& user, const CStr& password, const CStr& service = CStr(),
                       int* status = nullptr);

// Checks the password once with an empty domain and, when that fails, with
// the domain: the step of the credential prompt after the user confirmed.
// status: that of the check with the empty domain, or of the second check
// when the first did not know the account.
bool CheckUserPasswordEitherDomain(const CStr& domain, const CStr& user, const CStr& password,
                                   const CStr& service = CStr(), int* status = nullptr);

namespace NSecurity {
// A secret's UTF-8 form built straight into out (wiped first), which the
// caller wipes after use.
void PutUtf8(const CStr& text, std::string& out);
// Overwrites the bytes of a secret, then empties the string.
void WipeBytes(std::string& s);

// When the account's password expires, as far as the system lets this
// process read it (the shadow entry is readable by administrators only).
struct SPasswordExpiry {
  bool known = false;
  bool never = false;   // no maximum age
  int64_t expires = 0;  // seconds since 1970
};
SPasswordExpiry ReadPasswordExpiry(const CStr& user);
// A password is renewed when it expires in less than this many seconds.
inline constexpr int64_t kRenewAhead = 172'801;
// Known expiry: renewed when it lies in the past or less than kRenewAhead
// ahead. Unknown: renewed when the account check's PAM status says that the
// password has expired or must be changed.
bool PasswordNeedsRenewal(const SPasswordExpiry& expiry, int64_t now, int checkStatus);
}  // namespace NSecurity

// Whether a refusal's PAM status says the account itself may not be used now
// (locked, expired or barred), whatever the password.
bool IsAccountLockedStatus(int status);

enum : unsigned {
  IDS_AUTH_PROMPT = 3671,
  IDS_AUTH_LOCKED = 3695,
  IDS_AUTH_FIVE_FAILURES = 3700,
  IDS_AUTH_WRONG_PASSWORD = 3708,
  IDS_AUTH_ACCOUNT_INFO = 3710,
  IDS_AUTH_START_FAILED = 3711,
  IDS_AUTH_AUTHENTICATE_FAILED = 3712,
  IDS_AUTH_ACCOUNT_FAILED = 3715,
  IDS_AUTH_OTHER_ACCOUNT = 3716,
};
