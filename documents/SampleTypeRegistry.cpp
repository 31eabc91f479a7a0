#include "documents/SampleTypeRegistry.h"

#include <set>

#include "core/Log.h"
#include "documents/CoordSubset.h"
#include "documents/DocText.h"
#include "documents/FileManager.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"

namespace {
std::map<EFMDataID, SSampleTypeEntry>& Types() {
  static std::map<EFMDataID, SSampleTypeEntry> t;
  return t;
}
}  // namespace

void RegisterSampleType(EFMDataID id, SampleFactory factory, int32_t kind, EFMDataID relatedId) {
  if (!factory) return;
  Types().emplace(id, SSampleTypeEntry{std::move(factory), kind, relatedId});
}

const std::map<EFMDataID, SSampleTypeEntry>& GetSampleTypes() { return Types(); }

void ResetSampleTypesForTests() { Types().clear(); }

std::unique_ptr<CCoordSubset> CreateSampleForType(EFMDataID id, const CFileSpec& path, EHrxState mode,
                                                  bool reportErrors) {
  auto it = Types().find(id);
  if (it == Types().end()) return nullptr;
  CFileManager* fm = CFileManager::Get();
  if (fm) {
    fm->ReloadSampleType(id);
    SelectSubsetOptions(fm->GetAppName(id));
  }
  const bool existed = path.FileExists();
  std::unique_ptr<CCoordSubset> record(it->second.factory(path, mode));
  if (!record) return nullptr;
  if (!existed && record->GetSubsetFile() && fm) record->GetSubsetFile()->SetAttribute(FATTR_SECOND_NAME, fm->GetAppName(id));
  if (!record->IsValid()) {
    if (!path.FolderExists()) {
      LogMessageBox(FormatStringId(IDS_OPEN_NO_FOLDER, {path.GetDisplayPath()}), nullptr, 2);
    } else if (!path.IsWritable()) {
      LogMessageBox(FormatStringId(IDS_OPEN_NOT_WRITABLE, {path.GetDisplayPath()}), nullptr, 2);
    } else if (reportErrors) {
      record->ReportError();
    }
  }
  return record;
}

std::unique_ptr<CCoordSubset> OpenSampleFile(const CFileSpec& path, EHrxState mode, bool reportErrors) {
  CFileManager* fm = CFileManager::Get();
  if (!fm) return nullptr;
  std::set<uint16_t> ids;
  for (;;) {
    CSubsetFile* f = fm->OpenSubsetFile(nullptr, path, HRX_HOLDER, true, CSubsetFile::kReadOnly);
    if (fm->GetPendingError() == 13) {
      if (f) fm->ReleaseSubsetFile(nullptr, f);
      SLogAnswer a = LogOkCancel(FormatStringId(IDS_OPEN_ACCESS_DENIED, {path.GetCompactPath(54)}), nullptr, 2);
      if (!a.IsYes()) return nullptr;
      continue;
    }
    if (!f) return nullptr;
    f->GetSubsetIds(ids);
    fm->ReleaseSubsetFile(nullptr, f);
    break;
  }
  EFMDataID method = 0, sample = 0, other = 0;
  int32_t otherKind = -1;
  for (const auto& [id, entry] : Types()) {
    if (!ids.count(id)) continue;
    if (entry.kind == SAMPLE_KIND_METHOD) method = id;
    else if (entry.kind == SAMPLE_KIND_SAMPLE) sample = id;
    else if (entry.kind >= otherKind) {
      other = id;
      otherKind = entry.kind;
    }
  }
  EFMDataID chosen = method ? method : sample ? sample : other;
  if (!chosen) return nullptr;
  return CreateSampleForType(chosen, path, mode, reportErrors);
}
