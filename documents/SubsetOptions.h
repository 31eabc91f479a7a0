// CSubsetOptions: the optional features of an instrument model (option ids in
// blocks of 1024 per family, each with an on/off flag or a 32-bit value), and
// the process-wide registry of option sets by model or application name with
// the set of the running model. Root records carry a copy of the set under
// which their file was made; the families ask CSubsetOptions::IsOn before they
// offer a feature. Filled at start-up, UI thread only.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "core/Str.h"

class CSubsetOptions {
 public:
  CSubsetOptions() = default;
  // A repeated id keeps its first flag or value.
  static CSubsetOptions FromFlags(const std::vector<std::pair<int, bool>>& flags);
  static CSubsetOptions FromValues(const std::vector<std::pair<int, int32_t>>& values);
  // A copy of the flags and values registered under the name (not its names);
  // empty when the name is not registered.
  static CSubsetOptions FromName(const CStr& name);

  bool IsOn(int id) const;
  int32_t GetValue(int id) const;
  bool Contains(int id) const;

  std::map<int, uint8_t>& Flags() { return flags_; }
  std::map<int, int32_t>& Values() { return values_; }
  std::vector<CStr>& Names() { return names_; }
  const std::map<int, uint8_t>& Flags() const { return flags_; }
  const std::map<int, int32_t>& Values() const { return values_; }
  const std::vector<CStr>& Names() const { return names_; }

 private:
  std::map<int, uint8_t> flags_;
  std::map<int, int32_t> values_;
  std::vector<CStr> names_;
};

// Registering under a name that exists merges: ids it lacks are added, ids it
// has keep their flag or value. A null set registers nothing.
void RegisterSubsetOptions(const CStr& name, const std::shared_ptr<CSubsetOptions>& options);
// Registering that replaces: a name that exists takes exactly the ids of the
// new set (the set stays the one selected when it was). A null set
// registers nothing.
void ReplaceSubsetOptions(const CStr& name, const std::shared_ptr<CSubsetOptions>& options);
bool IsRegisteredOptions(const CStr& name);
std::shared_ptr<CSubsetOptions> FindSubsetOptions(const CStr& name);
void SelectSubsetOptions(const CStr& name);
std::shared_ptr<CSubsetOptions> GetCurrentSubsetOptions();
// Runs f with the option set of a model selected, then gives the program back
// the set it had: a family's documents take their options from the selection,
// the other families' new documents must not.
template <class F>
auto WithModelOptions(const CStr& model, F f) {
  std::shared_ptr<CSubsetOptions> previous = GetCurrentSubsetOptions();
  SelectSubsetOptions(model);
  auto result = f();
  if (previous && !previous->Names().empty()) SelectSubsetOptions(previous->Names().front());
  return result;
}
// Test support: empties the registry and the current set.
void ResetSubsetOptionsForTests();
