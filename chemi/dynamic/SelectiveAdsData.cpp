#include "chemi/dynamic/SelectiveAdsData.h"

#include <algorithm>
#include <memory>
#include <string>

#include "chemi/dynamic/ChemLibCollectedData.h"
#include "core/FormatText.h"
#include "documents/FAttrGroup.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "platform/FileSystem.h"

namespace NFlowChem {

namespace {

bool IsAdsorptiveFileName(const std::string& n) {
  if (n.size() <= 4) return false;
  std::string ext = n.substr(n.size() - 4);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return ext == ".ADP";
}

std::unique_ptr<CAdsorptiveDataSubset> OpenListed(const SAdsorptiveListEntry& entry) {
  return std::make_unique<CAdsorptiveDataSubset>(entry.path, HRX_READER, SUBSET_ADSORPTIVE_FILE, CStr(u"N2"));
}

const SAdsorptiveListEntry* FindListed(const std::vector<SAdsorptiveListEntry>& listing, const CStr& name) {
  for (const SAdsorptiveListEntry& e : listing)
    if (e.identification == name) return &e;
  return nullptr;
}

CSelectiveAdsData::FormMaker& Maker() {
  static CSelectiveAdsData::FormMaker maker;
  return maker;
}

}  // namespace

void CSelectiveAdsData::SetFormMaker(FormMaker maker) { Maker() = std::move(maker); }

plat::Window* CSelectiveAdsData::OpenEditor(CContainer* parent) {
  return Maker() && parent ? Maker()(*this, parent) : nullptr;
}

std::vector<SAdsorptiveListEntry> ListAdsorptiveFiles() {
  std::vector<SAdsorptiveListEntry> out;
  CFileManager* fm = CFileManager::Get();
  if (!fm || !g_pFileSubsystem) return out;
  const std::string folder = CFileSpec(g_pFileSubsystem->GetFileTypeFolder(0)).NativePath();
  std::vector<std::string> names;
  if (folder.empty() || plat::ListDir(folder, names) != 0) return out;
  std::sort(names.begin(), names.end());
  for (const std::string& n : names) {
    if (!IsAdsorptiveFileName(n)) continue;
    CFileSpec p = CFileSpec::FromNative(plat::JoinPath(folder, n));
    out.push_back({fm->GetCachedAttribute(p, FATTR_SAMPLE_ID), p});
  }
  return out;
}

CStr FindAdsorptiveMnemonic(const std::vector<SAdsorptiveListEntry>& listing, const CStr& name) {
  if (const SAdsorptiveListEntry* e = FindListed(listing, name)) return OpenListed(*e)->GetMnemonic();
  return name;
}

CStr FindAdsorptiveMnemonic(const CStr& name) { return FindAdsorptiveMnemonic(ListAdsorptiveFiles(), name); }

CWelkarComponent::CWelkarComponent(unsigned index)
    : name(FormatTextWith(CStr(u"Gas %u"), index + 1)), percentage(100.0), massToCharge(0) {}

CWelkarGasInfo CWelkarGasInfo::FromAdsorptive(const std::vector<SAdsorptiveListEntry>& listing,
                                              const CAdsorptiveDataSubset& a) {
  CWelkarGasInfo gas;
  gas.components.clear();
  gas.name = a.GetName();
  if (!a.IsBlend()) {
    gas.components.emplace_back(a.GetMnemonic(), 100.0, a.GetMainMZRatio().GetValue());
    return gas;
  }
  const double p = a.GetActiveGasConcentration().GetValue();
  std::vector<std::pair<CStr, double>> parts = {{a.GetBalanceGasName(), 100.0 - p}, {a.GetBlendComponentName(), p}};
  for (uint32_t k = 0; k < SAdsorptiveData::kExtraComponents; ++k) {
    if (!a.IsComponentUsed(k)) continue;
    const double share = a.GetComponentConcentration(k).GetValue();
    parts.emplace_back(a.GetComponentName(k), share);
    parts[0].second -= share;
  }
  for (const auto& [componentName, share] : parts) {
    // A component without an adsorptive file is left out; the others keep
    // their shares as the blend gives them.
    const SAdsorptiveListEntry* e = FindListed(listing, componentName);
    if (!e) continue;
    std::unique_ptr<CAdsorptiveDataSubset> record = OpenListed(*e);
    gas.components.emplace_back(record->GetMnemonic(), share, record->GetMainMZRatio().GetValue());
  }
  return gas;
}

}  // namespace NFlowChem
