#include "gasads/GasAdsAdsorptiveData.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/FormatText.h"
#include "core/Log.h"
#include "documents/FileSubsystem.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "platform/FileSystem.h"

namespace {

CGasAdsAdsorptiveData::EditorFactory& Factory() {
  static CGasAdsAdsorptiveData::EditorFactory f;
  return f;
}

std::function<std::vector<CFileSpec>()>& FoldersForTests() {
  static std::function<std::vector<CFileSpec>()> f;
  return f;
}

constexpr SLegacyGas kTableA[] = {
    {u"Nitrogen", u"N2"}, {u"Other", u"OTH"}, {u"Argon", u"Ar"}, {u"Oxygen", u"O2"}, {u"Krypton", u"Kr"},
};
constexpr SLegacyGas kTableB[] = {
    {u"Other", u"OTH"}, {u"Argon", u"Ar"}, {u"Carbon Dioxide", u"CO2"}, {u"Nitrogen", u"N2"},
};

bool HasAdpExtension(const std::string& name) {
  if (name.size() <= 4) return false;
  std::string ext = name.substr(name.size() - 4);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return ext == ".ADP";
}

float FloatAt(std::span<const uint8_t> record, size_t offset) {
  float f = 0;
  std::memcpy(&f, record.data() + offset, sizeof f);
  return f;
}

}  // namespace

SLegacyGas LegacyGasCodeA(uint16_t code) { return code < 5 ? kTableA[code] : SLegacyGas{u"", u""}; }
SLegacyGas LegacyGasCodeB(uint16_t code) { return code < 4 ? kTableB[code] : SLegacyGas{u"", u""}; }

CGasAdsAdsorptiveData::CGasAdsAdsorptiveData(const CFileSpec& path, EHrxState state, EFMDataID typeId,
                                             const CStr& defaultText)
    : CAdsorptiveDataSubset(path, state, typeId, defaultText) {}

CGasAdsAdsorptiveData::CGasAdsAdsorptiveData(CCoordSubset* parent, EFMDataID typeId, const CStr& defaultText)
    : CAdsorptiveDataSubset(parent, typeId, defaultText) {}

uint16_t CGasAdsAdsorptiveData::GetEditorTemplateId() const {
  const CCoordSubset* root = GetRootRecord();
  const CSubsetOptions& o = root ? root->GetSubsetOptions() : GetSubsetOptions();
  if (o.IsOn(1029)) return 5369;
  if (o.IsOn(8193)) return 5177;
  if (o.IsOn(8199)) return 5176;
  if (o.IsOn(8202)) return 5177;
  if (o.IsOn(1052)) return 5181;
  return 5178;
}

void CGasAdsAdsorptiveData::SetEditorFactory(EditorFactory f) { Factory() = std::move(f); }

plat::Window* CGasAdsAdsorptiveData::CreateEditor(plat::Window* parent) {
  if (!Factory()) return nullptr;
  return Factory()(GetEditorTemplateId(), *this, parent);
}

void CGasAdsAdsorptiveData::MakeUnidentified() {
  SetName(CStr(IDS_UNIDENTIFIED_GAS));
  SetMnemonic(CStr(u"??"));
}

bool CGasAdsAdsorptiveData::LookUpMnemonic(CStr& message, bool ignoreCase, bool reportFailure) {
  const auto files = ListAdsorptiveFiles(HRX_NO_OWNER);
  const CStr mine = GetMnemonic();
  for (const auto& f : files) {
    const bool same = ignoreCase ? f->GetMnemonic().CollateNoCase(mine) == 0 : f->GetMnemonic().Collate(mine) == 0;
    if (same) {
      CopyDataFrom(*f);
      return true;
    }
  }
  if (reportFailure) {
    message += FormatTextWith(CStr(IDS_GAS_NOT_FOUND), mine.ToWide());
    MakeUnidentified();
  }
  return false;
}

bool CGasAdsAdsorptiveData::SetFromLegacyProperties(CStr& message, std::span<const uint8_t> record) {
  InitNew();
  // The file names no gas. Opening a sample gives a record that still has
  // the new-record name the properties of the default gas's file, which
  // would replace the three properties taken here on the first reopen; so
  // the record takes them first, as the reader would, and the file's own
  // properties then stay through every save and reopen.
  LoadDefaultsForMnemonic(CStr(u"N2"));
  // The properties sit at fixed offsets of the record: a shorter record
  // (a damaged file) leaves them at the defaults.
  if (record.size() < kLegacyNonIdealityOffset + sizeof(float)) return false;
  Data().nonIdeality = DNonIdeality(static_cast<double>(FloatAt(record, kLegacyNonIdealityOffset)) / 76000.0);
  Data().crossSectionalArea = DAdsorbateCSArea(static_cast<double>(FloatAt(record, kLegacyAreaOffset)));
  Data().densityConversionFactor = DDCF(static_cast<double>(FloatAt(record, kLegacyDCFOffset)));
  return true;
}

void CGasAdsAdsorptiveData::SetFromLegacyMnemonic(CStr& message, const CStr& mnemonic) {
  InitNew();
  SetName(mnemonic);
  SetMnemonic(mnemonic);
  LookUpMnemonic(message, true);
}

void CGasAdsAdsorptiveData::SetFromLegacyGasCode(CStr& message, uint16_t code, const SGasDatRecord& table) {
  InitNew();
  const SLegacyGas g = LegacyGasCodeA(code);
  SetName(CStr(g.name));
  SetMnemonic(CStr(g.mnemonic));
  if (code == 1) {
    if (!table.NamesItsOwnGas()) {
      MakeUnidentified();
      message += CStr(IDS_OTHER_GAS);
      return;
    }
    SetName(table.GasName());
    SetMnemonic(table.ShortGasName());
  }
  LookUpMnemonic(message, false);
}

void CGasAdsAdsorptiveData::SetFromLegacyGasCodeAndDiameter(CStr& message, uint16_t code, const SGasDatMRecord& table,
                                                            double diameter) {
  InitNew();
  const SLegacyGas g = LegacyGasCodeB(code);
  SetName(CStr(g.name));
  SetMnemonic(CStr(g.mnemonic));
  if (code == 0 && table.NamesItsOwnGas()) {
    SetName(table.GasName());
    SetMnemonic(table.ShortGasName());
    LookUpMnemonic(message, true);
  } else {
    if (code == 0) {
      MakeUnidentified();
      message += CStr(IDS_OTHER_GAS);
    }
    LookUpMnemonic(message, true, code != 0);
  }
  GetHardSphereDiameterRef() = diameter;
}

void CGasAdsAdsorptiveData::SetFromImportedRecord(CStr& message, const SImportedGasRecord& record) {
  InitNew();
  SetMnemonic(record.gas);
  LoadDefaultsForMnemonic(record.gas);
  if (GetName().CollateNoCase(CStr(IDS_UNDEFINED_ADSORPTIVE)) == 0) {
    SetMnemonic(record.gas);
    SetName(record.gas);
    SetMolecularWeight(record.molecularWeight);
    GetPsatFromTableRef() = record.flag == 0 ? 1 : 0;
  }
  ResetCompressibilityTable();
  SetCompressibilityCorrection(false);
  GetCompressibilityData().CorrectFreeSpace = 0;
}

CCoordSubset* NewGasAdsAdsorptiveData(const CFileSpec& path, EHrxState state) {
  return new (std::nothrow) CGasAdsAdsorptiveData(path, state, SUBSET_ADSORPTIVE_FILE, CStr(u"N2"));
}

void SetAdsorptiveFoldersForTests(std::function<std::vector<CFileSpec>()> folders) {
  FoldersForTests() = std::move(folders);
}

std::vector<std::shared_ptr<CGasAdsAdsorptiveData>> ListAdsorptiveFiles(EHrxState state) {
  std::vector<std::shared_ptr<CGasAdsAdsorptiveData>> out;
  std::vector<CFileSpec> folders;
  if (FoldersForTests()) {
    folders = FoldersForTests()();
  } else if (g_pFileSubsystem) {
    // Every folder of the adsorptives' library, in its order: a lab keeps
    // its own gases beside the shipped ones.
    for (const CStr& dir : g_pFileSubsystem->GetFileTypeFolders(0)) folders.push_back(CFileSpec(dir));
  }
  for (const CFileSpec& folder : folders) {
    const std::string native = folder.NativePath();
    std::vector<std::string> names;
    // A folder that cannot be listed (gone, no permission) is reported and
    // skipped; the lookups then simply find nothing there.
    if (native.empty()) continue;
    if (const int err = plat::ListDir(native, names); err != 0) {
      LogSystemError(err, CStr(u"directory_iterator::directory_iterator"));
      continue;
    }
    std::sort(names.begin(), names.end());
    for (const std::string& n : names) {
      if (!HasAdpExtension(n)) continue;
      auto rec = std::make_shared<CGasAdsAdsorptiveData>(CFileSpec::FromNative(plat::JoinPath(native, n)), state,
                                                          SUBSET_ADSORPTIVE_FILE, CStr(u"N2"));
      if (rec->IsValid()) out.push_back(std::move(rec));
    }
  }
  return out;
}

// ---- saturation-pressure gases

bool CPsatGasAdsorptiveData::IsAdsorptiveFile(const CSubsetFile* file) {
  if (!file) return false;
  return file->GetPath().GetExtension().CollateNoCase(CStr(u".ADP")) == 0 ||
         file->GetPath().GetExtensionNoDot().CollateNoCase(CStr(u"ADP")) == 0;
}

uint16_t CPsatGasAdsorptiveData::ReadFromFile(CSubsetFile* file) {
  adsorptiveFile_ = IsAdsorptiveFile(file);
  const uint16_t r = CGasAdsAdsorptiveData::ReadFromFile(file);
  adsorptiveFile_ = false;
  return r;
}

int CPsatGasAdsorptiveData::WriteToFile(CSubsetFile* file) {
  adsorptiveFile_ = IsAdsorptiveFile(file);
  const int r = CGasAdsAdsorptiveData::WriteToFile(file);
  adsorptiveFile_ = false;
  return r;
}
