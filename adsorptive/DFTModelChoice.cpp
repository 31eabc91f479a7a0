#include "adsorptive/DFTModelChoice.h"

SDFTModelChoices ListDFTModels(const CDFTModelList& list, const CDFTModelSpec& spec, const SDFTModelFilter& filter) {
  SDFTModelChoices c;
  int current = -1;
  for (size_t i = 0; i < list.Size(); ++i)
    if (list[i].SameModel(spec)) current = static_cast<int>(i);
  for (size_t i = 0; i < list.Size(); ++i) {
    const CDFTModelSpec& e = list[i];
    if (!e.SameCodes(spec)) continue;
    if (filter.temperature > 0 && !e.MatchesTemperature(filter.temperature)) continue;
    if (!filter.adsorptive.IsEmpty() && !e.MatchesAdsorptive(filter.adsorptive)) continue;
    if (static_cast<int>(i) == current) c.selected = static_cast<int>(c.items.size());
    c.items.push_back(e.name);
  }
  if (c.items.empty()) {
    c.items.push_back(CStr(IDS_DFT_NO_MODEL));
    c.selected = 0;
    c.placeholder = true;
  }
  return c;
}

int FindDefaultDFTModel(const CDFTModelList& list, uint16_t category, const SDFTModelFilter& filter) {
  for (size_t i = 0; i < list.Size(); ++i) {
    const CDFTModelSpec& e = list[i];
    if (!e.valid || e.category != category) continue;
    if (filter.temperature > 0 && !e.MatchesTemperature(filter.temperature)) continue;
    if (!filter.adsorptive.IsEmpty() && !e.MatchesAdsorptive(filter.adsorptive)) continue;
    return static_cast<int>(i);
  }
  return -1;
}

void ApplyDFTModelChoice(const CDFTModelList& list, CDFTModelSpec& spec, const CStr* selectedItem) {
  if (!selectedItem) {
    spec.name.Empty();
    return;
  }
  for (size_t i = 0; i < list.Size(); ++i) {
    const CDFTModelSpec& e = list[i];
    if (!e.SameCodes(spec) || e.name != *selectedItem) continue;
    spec.adsorptive = e.adsorptive;
    spec.name = e.name;
    spec.text3 = e.text3;
    spec.text4 = e.text4;
    spec.temperature = e.temperature;
  }
}

std::vector<CStr> DFTRegularizationChoiceTexts(const CDFTRegularization& r) {
  std::vector<CStr> texts;
  const CFmtNum& f = CDFTRegularization::ParamFmt();
  for (uint16_t i = 0; i < CDFTRegularization::kChoices; ++i) {
    CStr t = f.Format(r.GetParam(i));
    t.Trim();
    if (i == CDFTRegularization::kUserChoice) t = t + CStr(u" (user)");
    if (i == CDFTRegularization::kLastChoice) t = CStr(IDS_DFT_REG_LAST_CHOICE);
    texts.push_back(t);
  }
  return texts;
}
