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
  ForEachUnitSelection(profilePath, [&store](const CStr& path, const CUnitSelection::Ptr& s) {
    store.WriteString(path, CStr(kSection), s->GetName(), s->GetChoiceLabel());
  });
}

void SaveUnitSelections(const CStr& profilePath) {
  if (auto store = Installed()) SaveUnitSelections(*store, profilePath);
}
