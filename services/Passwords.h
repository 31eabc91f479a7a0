// The options password and the service-mode access code, without their
// dialogs: how an entry is checked against what the settings keep and how a
// new options password is stored. Both are kept as salted digests; an options
// password that an older version stored as clear text still opens once and is
// then stored as a digest.
#pragma once
#include "core/Str.h"

class ISettingsAccess;

namespace NSecurity {

inline constexpr char16_t kKeyOptionsPassword[] = u"OptionPresentationPassword";
inline constexpr int kOptionsPasswordSize = 200;
inline constexpr int kPasswordEntryLimit = 32;  // characters the dialogs accept
// The access code is a setting of the installation; this is the digest of the
// code that the program had built in, kept as the setting's default.
inline constexpr char16_t kDefaultServiceAccessCodeDigest[] =
    u"$s3$emFkLXN2Yy1kZWZhdWx0IQ==$ecaeP4jLiT4eGFPwBow38QhKOB9G6OME74KGSOBYiOM=";

// Check mode of the options password dialog, over the profile file's private
// section. A salted digest accepts the entry that gives it; an older clear
// value accepts the equal entry and is then replaced by its digest. A key that
// was never written accepts only an empty entry; a key that is present but
// empty accepts nothing (an emptied value must not remove the protection).
bool CheckOptionsPassword(ISettingsAccess& profile, const CStr& entry);
// Set mode: stores the entry's salted digest with a new random salt. False
// when no random salt could be had (nothing is stored then).
bool SetOptionsPassword(ISettingsAccess& profile, const CStr& entry);

// The access code of the service mode, compared with the installation's
// "ServiceAccessCode" (a salted digest). A value that is not in that form
// accepts nothing.
bool CheckServiceAccessCode(ISettingsAccess* installation, const CStr& entry);
// True when an access code is set (a salted digest, the default included).
bool HasServiceAccessCode(ISettingsAccess* installation);

}  // namespace NSecurity

enum : unsigned {
  IDS_PASSWORD_WRONG = 1980,
  IDS_PASSWORDS_DIFFER = 27008,
  IDD_SERVICE_PASSWORD = 1104,
  IDD_OPTIONS_PASSWORD_SET = 1146,
  IDD_OPTIONS_PASSWORD_CHECK = 1147,
  IDS_SERVICE_MODE_EXPIRED = 10622,
  IDS_SERVICE_MODE_NO_CODE = 10623,
};
