// The unit system's profile store over real settings files: the stored unit
// choices are keys of the settings file (its "private" section), read and
// written with the profile-file rules of ProfileFile.h.
#pragma once
#include "core/UnitProfileStore.h"

class CIniUnitProfileStore : public CUnitProfileStore {
 public:
  // file is a path in stored form ("Z:\home\lab\Quorvane\zadoravo.ini").
  CStr ReadString(const CStr& file, const CStr& section, const CStr& key, const CStr& def) override;
  bool WriteString(const CStr& file, const CStr& section, const CStr& key, const CStr& value) override;
  bool WriteStrings(const CStr& file, const CStr& section, const std::vector<std::pair<CStr, CStr>>& entries) override;
};
