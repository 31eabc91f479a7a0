#include "services/Passwords.h"

#include "services/Digest.h"
#include "services/SettingsAccess.h"

namespace NSecurity {
bool CheckOptionsPassword(ISettingsAccess& profile, const CStr& entry) {
  // No password set (never written, or written empty): only an empty entry
  // opens the options.
  CStr stored = profile.ReadSectionString(kPrivateSection, kKeyOptionsPassword, kOptionsPasswordSize, CStr());
  if (stored.IsEmpty()) return entry.IsEmpty();
  if (IsSaltedDigest(stored)) return MatchesSaltedDigest(stored, entry);
  // Older clear form: equal text, then upgraded so that the clear value is gone.
  if (!ConstantTimeEquals(stored.ToUtf8(), entry.ToUtf8())) return false;
  SetOptionsPassword(profile, entry);
  return true;
}

bool SetOptionsPassword(ISettingsAccess& profile, const CStr& entry) {
  CStr digest = MakeSaltedDigest(entry);
  if (digest.IsEmpty()) return false;
  profile.WriteSectionString(kPrivateSection, kKeyOptionsPassword, digest);
  return true;
}

namespace {
CStr StoredAccessCode(ISettingsAccess* installation) {
  if (!installation) return kDefaultServiceAccessCodeDigest;
  return installation->ReadSectionString(kPrivateSection, kKeyServiceAccessCode, 200,
                                         kDefaultServiceAccessCodeDigest);
}
}  // namespace

bool HasServiceAccessCode(ISettingsAccess* installation) { return IsSaltedDigest(StoredAccessCode(installation)); }

bool CheckServiceAccessCode(ISettingsAccess* installation, const CStr& entry) {
  if (entry.IsEmpty()) return false;
  return MatchesSaltedDigest(StoredAccessCode(installation), entry);
}

}  // namespace NSecurity
