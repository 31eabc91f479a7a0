#include "services/IniUnitProfileStore.h"

#include "core/FileSpec.h"
#include "services/ProfileFile.h"

CStr CIniUnitProfileStore::ReadString(const CStr& file, const CStr& section, const CStr& key, const CStr& def) {
  CStr out;
  NProfile::GetString(CFileSpec(file), section, key, def, out, 1024);
  return out;
}

bool CIniUnitProfileStore::WriteString(const CStr& file, const CStr& section, const CStr& key, const CStr& value) {
  return NProfile::WriteString(CFileSpec(file), section, key, value);
}

bool CIniUnitProfileStore::WriteStrings(const CStr& file, const CStr& section,
                                        const std::vector<std::pair<CStr, CStr>>& entries) {
  return NProfile::WriteStrings(CFileSpec(file), section, entries);
}
