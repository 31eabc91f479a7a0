#include "services/Passwords.h"

#include "services/Digest.h"
#include "services/SettingsAccess.h"

namespace NSecurity {
namespace {

// The settings store gives the default for a missing key; this one cannot be
// typed into a settings file, so it tells "never written" from "empty".
constexpr char16_t kAbsent[] = u"\u0001";

}  // namespace

bool CheckOptionsPassword(ISettingsAccess& profile, const CStr& entry) {
  CStr stored = profile.ReadSectionString(kPrivateSection, kKeyOptionsPassword, kOptionsPasswordSize, kAbsent);
  if (stored == kAbsent) return entry.IsEmpty();
  if (stored.IsEmpty()) return false;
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
