// The part of a settings file that the security code uses: integer and text
// keys of a section given by index (0 "public", 1 "private"), every read going
// to the file. The settings store implements it (see IniSettingsAccess.h); the
// security code takes it as a parameter so that it never depends on where the
// settings file lies.
#pragma once
#include "core/Str.h"

class ISettingsAccess {
 public:
  virtual ~ISettingsAccess() = default;
  virtual int ReadSectionInt(int section, const CStr& key, int def) = 0;
  // At most size - 1 characters are kept, as the settings store reads them.
  virtual CStr ReadSectionString(int section, const CStr& key, int size, const CStr& def) = 0;
  virtual void WriteSectionString(int section, const CStr& key, const CStr& value) = 0;
};

namespace NSecurity {

inline constexpr int kPrivateSection = 1;

// Keys of the installation's settings file (the one beside the program), which
// only the installation's owner can change. They replace secrets that were
// built into the program; their defaults are those built-in values.
inline constexpr char16_t kKeyProtectedFileSalt[] = u"ProtectedFileSalt";
inline constexpr char16_t kKeyServiceAccessCode[] = u"ServiceAccessCode";   // salted digest
inline constexpr char16_t kKeyCredentialKeyFile[] = u"CredentialKeyFile";
inline constexpr char16_t kKeyAdministratorsGroup[] = u"AdministratorsGroup";

}  // namespace NSecurity
