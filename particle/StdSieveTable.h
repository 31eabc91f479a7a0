// The standard sieves (openings in micrometres, ascending, with their
// designations, both from the string table) and the user's selection of
// them for sieve reports.
#pragma once
#include <functional>
#include <vector>

#include "core/Str.h"
#include "particle/ParticleSizeList.h"

namespace plat {
class Window;
}

class CStdSieveTable : public CParticleSizeList {
 public:
  // Loaded from the string table; a size that does not rise ends the table
  // and then no designations are loaded.
  CStdSieveTable();
  // For a table of given texts (the string-table form, ended by "***").
  explicit CStdSieveTable(const std::vector<CStr>& sizeTexts, const std::vector<CStr>& names);
  // The designation of the sieve of that size; "***" when there is none.
  const CStr& GetName(double size) const;
  bool HasNames() const { return !names_.empty(); }
  using CParticleSizeList::Load;  // the record's own stream form stays reachable

 private:
  void Load(const std::vector<CStr>& sizeTexts, const std::vector<CStr>& names);
  std::vector<CStr> names_;
};

// Lives while one selection exists: the shared table is made by the first
// and deleted with the last.
class CSelectedSieves : public CParticleSizeList {
 public:
  CSelectedSieves();
  CSelectedSieves(const CSelectedSieves& other);
  CSelectedSieves& operator=(const CSelectedSieves& other) = default;
  ~CSelectedSieves() override;

  // The default selection: every fifth standard sieve from the first.
  void Reset() override;
  static CStdSieveTable* GetStdSieveTable();
  // -1 when the index is not a standard sieve or that sieve is selected.
  int AddStdSieve(unsigned standardIndex);
  const CStr& GetName(unsigned index) const;
  // The selection edited in the sieve dialog under the parent; true when
  // the user accepted. The window layer installs the dialog.
  bool EditInDialog(plat::Window* parent);
  using DialogRunner = std::function<bool(CSelectedSieves& selection, plat::Window* parent)>;
  static void SetDialogRunner(DialogRunner runner);
};
