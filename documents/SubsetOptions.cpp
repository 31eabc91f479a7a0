#include "documents/SubsetOptions.h"

namespace {

struct SRegistry {
  std::map<CStr, std::shared_ptr<CSubsetOptions>> byName;
  std::shared_ptr<CSubsetOptions> current = std::make_shared<CSubsetOptions>();
};

SRegistry& Registry() {
  static SRegistry r;
  return r;
}

}  // namespace

CSubsetOptions CSubsetOptions::FromFlags(const std::vector<std::pair<int, bool>>& flags) {
  CSubsetOptions o;
  for (const auto& [id, on] : flags) o.flags_.emplace(id, on ? 1 : 0);
  return o;
}

CSubsetOptions CSubsetOptions::FromValues(const std::vector<std::pair<int, int32_t>>& values) {
  CSubsetOptions o;
  for (const auto& [id, v] : values) o.values_.emplace(id, v);
  return o;
}

CSubsetOptions CSubsetOptions::FromName(const CStr& name) {
  CSubsetOptions o;
  if (auto reg = FindSubsetOptions(name)) {
    o.flags_ = reg->flags_;
    o.values_ = reg->values_;
  }
  return o;
}

bool CSubsetOptions::IsOn(int id) const {
  auto it = flags_.find(id);
  return it != flags_.end() && it->second != 0;
}

int32_t CSubsetOptions::GetValue(int id) const {
  auto it = values_.find(id);
  return it != values_.end() ? it->second : 0;
}

bool CSubsetOptions::Contains(int id) const { return flags_.count(id) != 0 || values_.count(id) != 0; }

void RegisterSubsetOptions(const CStr& name, const std::shared_ptr<CSubsetOptions>& options) {
  if (!options) return;
  auto& reg = Registry().byName;
  auto it = reg.find(name);
  if (it == reg.end()) {
    auto copy = std::make_shared<CSubsetOptions>(*options);
    copy->Names().push_back(name);
    reg.emplace(name, copy);
    return;
  }
  CSubsetOptions& have = *it->second;
  bool named = false;
  for (const auto& n : have.Names()) named = named || n == name;
  if (!named) have.Names().push_back(name);
  for (const auto& [id, f] : options->Flags()) have.Flags().emplace(id, f);
  for (const auto& [id, v] : options->Values()) have.Values().emplace(id, v);
}

void ReplaceSubsetOptions(const CStr& name, const std::shared_ptr<CSubsetOptions>& options) {
  if (!options) return;
  auto& reg = Registry().byName;
  auto it = reg.find(name);
  if (it == reg.end()) {
    RegisterSubsetOptions(name, options);
    return;
  }
  // In place: the current selection may be this very set.
  CSubsetOptions& have = *it->second;
  have.Flags() = options->Flags();
  have.Values() = options->Values();
}

bool IsRegisteredOptions(const CStr& name) { return Registry().byName.count(name) != 0; }

std::shared_ptr<CSubsetOptions> FindSubsetOptions(const CStr& name) {
  auto it = Registry().byName.find(name);
  return it != Registry().byName.end() ? it->second : nullptr;
}

void SelectSubsetOptions(const CStr& name) {
  if (auto reg = FindSubsetOptions(name)) Registry().current = reg;
}

std::shared_ptr<CSubsetOptions> GetCurrentSubsetOptions() { return Registry().current; }

void ResetSubsetOptionsForTests() {
  Registry().byName.clear();
  Registry().current = std::make_shared<CSubsetOptions>();
}
