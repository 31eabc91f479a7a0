#include "app/AdsorptiveDataZadoravo.h"

#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"

namespace {
constexpr int kFirstOption = 8192, kLastOption = 8217;
const char16_t* const kDobzModels[] = {u"Dobz", u"Dobz Chemi", u"Dobz Dynamic Chemi"};
}  // namespace

CAdsorptiveDataZadoravo::~CAdsorptiveDataZadoravo() = default;

CCoordSubset* CreateAdsorptiveData(const CFileSpec& file, EHrxState mode) {
  auto* record = new CAdsorptiveDataZadoravo(file, mode, SUBSET_ADSORPTIVE_FILE, CStr(u"N2"));
  CStr model;
  if (CSubsetFile* f = record->GetSubsetFile()) model = f->GetAttribute(8);
  if (model.IsEmpty()) model = record->GetDisplayName();
  for (const char16_t* dobz : kDobzModels) {
    if (model != CStr(dobz)) continue;
    // The adsorptive files of these models serve all three: an option is
    // offered when any of them has it.
    std::vector<std::shared_ptr<CSubsetOptions>> sets;
    for (const char16_t* name : kDobzModels) sets.push_back(FindSubsetOptions(CStr(name)));
    std::vector<std::pair<int, bool>> flags;
    for (int id = kFirstOption; id <= kLastOption; ++id) {
      bool on = false;
      for (const auto& set : sets) on = on || (set && set->IsOn(id));
      flags.emplace_back(id, on);
    }
    record->SetSubsetOptions(flags);
    break;
  }
  return record;
}
