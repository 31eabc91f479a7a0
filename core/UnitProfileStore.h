// Where the stored unit choices live. The profile file belongs to the
// settings layer above core; it installs a CUnitProfileStore at start-up, and
// the unit system reads and writes the choices through it: section "private",
// one key per selection (its name), the value being the text of the current
// choice's label in the user's language.
#pragma once
#include <map>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "core/Str.h"

class CUnitProfileStore {
 public:
  virtual ~CUnitProfileStore() = default;
  // The value of key in section of the profile file, or def when absent.
  virtual CStr ReadString(const CStr& file, const CStr& section, const CStr& key, const CStr& def) = 0;
  virtual bool WriteString(const CStr& file, const CStr& section, const CStr& key, const CStr& value) = 0;
  // Several keys of one section (key, text), in order; a store over a file
  // writes it once.
  virtual bool WriteStrings(const CStr& file, const CStr& section, const std::vector<std::pair<CStr, CStr>>& entries);
};

// A store kept in memory (for tests, and for runs without a profile file).
class CMemoryUnitProfileStore : public CUnitProfileStore {
 public:
  CStr ReadString(const CStr& file, const CStr& section, const CStr& key, const CStr& def) override;
  bool WriteString(const CStr& file, const CStr& section, const CStr& key, const CStr& value) override;
  // Entries by (file, section, key), compared by code units.
  std::map<std::tuple<std::u16string, std::u16string, std::u16string>, CStr> entries;
};

void InstallUnitProfileStore(std::shared_ptr<CUnitProfileStore> store);
std::shared_ptr<CUnitProfileStore> GetUnitProfileStore();

// Applies the stored choice of every selection (all selections of the unit
// table are made first, so that none misses its stored choice), then tells
// the observers once. Without an installed store nothing is read.
void LoadUnitSelections(const CStr& profilePath);
void LoadUnitSelections(CUnitProfileStore& store, const CStr& profilePath);
// Stores the current choice of every selection.
void SaveUnitSelections(const CStr& profilePath);
void SaveUnitSelections(CUnitProfileStore& store, const CStr& profilePath);
