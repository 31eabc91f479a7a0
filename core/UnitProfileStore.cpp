#include "core/UnitProfileStore.h"

#include "core/UnitSelection.h"
#include "core/UnitSelectionChangeNotify.h"
#include "core/UnitTypes.h"

namespace {

const char16_t kSection[] = u"private";
// The profile functions read into a buffer of 160 characters.
constexpr int kMaxValue = 159;

std::shared_ptr<CUnitProfileStore>& Installed() {
  static std::shared_ptr<CUnitProfileStore> store;
  return store;
}

}  // namespace

CStr CMemoryUnitProfileStore::ReadString(const CStr& file, const CStr& section, const CStr& key,
                                         const CStr& def) {
  auto it = entries.find({file.Std(), section.Std(), key.Std()});
  return it != entries.end() ? it->second : def;
}

bool CMemoryUnitProfileStore::WriteString(const CStr& file, const CStr& section, const CStr& key,
                                          const CStr& value) {
  entries[{file.Std(), section.Std(), key.Std()}] = value;
  return true;
}

bool CUnitProfileStore::WriteStrings(const CStr& file, const CStr& section,
                                     const std::vector<std::pair<CStr, CStr>>& entries) {
  bool ok = true;
  for (const auto& [key, value] : entries) ok = WriteString(file, section, key, value) && ok;
  return ok;
}

void InstallUnitProfileStore(std::shared_ptr<CUnitProfileStore> store) { Installed() = std::move(store); }
std::shared_ptr<CUnitProfileStore> GetUnitProfileStore() { return Installed(); }

void LoadUnitSelections(CUnitProfileStore& store, const CStr& profilePath) {
  // Selections are made on first use; one that nothing has used yet (such as
  // LengthVolume, which no number format follows) would otherwise miss its
  // stored choice and start every run at its first choice.
  CreateAllUnitSelections();
  ForEachUnitSelection(profilePath, [&store](const CStr& path, const CUnitSelection::Ptr& s) {
    CStr value = store.ReadString(path, CStr(kSection), s->GetName(), s->GetChoiceLabel());
    if (value.GetLength() > kMaxValue) value = value.Left(kMaxValue);
    s->SelectByLabel(value);
  });
  NotifyUnitSelectionChange();
}

void LoadUnitSelections(const CStr& profilePath) {
  if (auto store = Installed()) LoadUnitSelections(*store, profilePath);
}

void SaveUnitSelections(CUnitProfileStore& store, const CStr& profilePath) {
  // The choices go to their file in runs, each run written at once.
  CStr runPath;
  std::vector<std::pair<CStr, CStr>> run;
  auto flush = [&] {
    if (!run.empty()) store.WriteStrings(runPath, CStr(kSection), run);
    run.clear();
  };
  ForEachUnitSelection(profilePath, [&](const CStr& path, const CUnitSelection::Ptr& s) {
    if (!run.empty() && path.Std() != runPath.Std()) flush();
    runPath = path;
    run.emplace_back(s->GetName(), s->GetChoiceLabel());
  });
  flush();
}

void SaveUnitSelections(const CStr& profilePath) {
  if (auto store = Installed()) SaveUnitSelections(*store, profilePath);
}
