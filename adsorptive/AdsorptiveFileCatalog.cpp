#include "adsorptive/AdsorptiveFileCatalog.h"

#include <algorithm>

#include "adsorptive/AdsorptiveDataSubset.h"
#include "core/FormatText.h"
#include "documents/FAttrDatabase.h"
#include "documents/FAttrGroup.h"
#include "documents/FileManager.h"
#include "documents/FileSelectorInfo.h"
#include "documents/FileSubsystem.h"
#include "documents/SubsetFile.h"
#include "platform/FileSystem.h"

namespace {

constexpr uint16_t kAttrName = 4, kAttrMnemonic = 6, kAttrBlend = 10, kAttrDosing = 11;
constexpr unsigned IDS_ADS_FILE_UNREADABLE = 3836;

bool IsAdp(const CStr& fileName) {
  CFileSpec f;
  f.SetFileName(fileName);
  return f.GetExtension().CollateNoCase(CStr(u".ADP")) == 0;
}

bool IsLibrary(const CFileSpec& path) { return path.GetExtension().CollateNoCase(CStr(u".library-ms")) == 0; }

// The adsorptive folder: the directory of kind 0, or its library, whose
// folders are all listed; a library that cannot be read stands for its
// default save folder.
CFileSpec AdsorptiveFolder() {
  if (!g_pFileSubsystem) return CFileSpec();
  const CFileSpec shown(g_pFileSubsystem->GetFileTypeDirectory(0));
  std::vector<CFileSpec> folders;
  if (IsLibrary(shown) && CFileManager::ReadLibraryFolders(shown, folders) && !folders.empty()) return shown;
  return CFileSpec(g_pFileSubsystem->GetFileTypeFolder(0));
}

}  // namespace

AdsorptiveFileCatalog& AdsorptiveFileCatalog::Instance() {
  static AdsorptiveFileCatalog catalog;
  return catalog;
}

const std::vector<SAdsorptiveFileEntry>& AdsorptiveFileCatalog::Get() {
  AdsorptiveFileCatalog& c = Instance();
  c.Refresh(!c.built_);
  return c.entries_;
}

void AdsorptiveFileCatalog::Clear() {
  folders_.clear();
  entries_.clear();
  built_ = false;
}

bool AdsorptiveFileCatalog::Refresh(bool force) {
  const CFileSpec root = AdsorptiveFolder();
  CFileManager* fm = CFileManager::Get();
  if (root.IsEmpty() || !fm) return false;
  // The folders to watch: the directory, or every folder of the library
  // (an empty one too, so that a file put there later is seen), with any
  // folder a listing of the library found besides.
  std::vector<CStr> folders;
  const bool library = IsLibrary(root);
  if (!library) {
    folders.push_back(root.GetFolder());
  } else {
    std::vector<CFileSpec> listed;
    if (CFileManager::ReadLibraryFolders(root, listed))
      for (const CFileSpec& f : listed)
        if (std::find(folders.begin(), folders.end(), f.GetFolder()) == folders.end()) folders.push_back(f.GetFolder());
    for (const auto& [f, s] : folders_)
      if (std::find(folders.begin(), folders.end(), f) == folders.end()) folders.push_back(f);
  }
  bool changed = library && (folders.empty() || force);
  for (const CStr& folder : folders) {
    CFileSpec dir;
    dir.SetFolder(folder);
    const std::string native = dir.NativePath();
    SFolderState now;
    plat::FileStat st;
    if (plat::Stat(native, st) == 0 && st.exists) now.folderTime = st.mtime;
    std::vector<std::string> names;
    now.count = now.bytes = now.newestTime = 0;
    // Only the directory's entries are looked at (their times and sizes),
    // never the files' contents.
    if (plat::ListDir(native, names) == 0) {
      for (const std::string& n : names) {
        plat::FileStat fs;
        if (plat::Stat(plat::JoinPath(native, n), fs) != 0 || !fs.isRegular) continue;
        ++now.count;
        now.bytes += fs.size;
        now.newestTime = std::max(now.newestTime, fs.mtime);
      }
    }
    SFolderState& was = folders_[folder];
    if (!(was == now)) {
      was = now;
      changed = true;
    }
  }
  if (!changed && !force) return false;
  entries_.clear();
  built_ = true;
  std::vector<SFileListEntry> rows;
  fm->ListFiles(root, rows, {SFileKind(2, CStr(u"AdsProp"))}, {});
  for (const SFileListEntry& r : rows) {
    if (!IsAdp(r.fileName)) continue;
    CFileSpec file;
    file.SetFolder(r.folder);
    file.SetFileName(r.fileName);
    if (library && !folders_.count(file.GetFolder())) folders_[file.GetFolder()] = SFolderState{};
    entries_.push_back({file, r.sampleId, fm->GetCachedAttribute(file, kAttrMnemonic)});
  }
  return true;
}

bool PassesAdsFilters(const CFileSpec& file, const std::vector<SAdsAttributeFilter>& filters) {
  CFileManager* fm = CFileManager::Get();
  if (!fm) return true;
  for (const SAdsAttributeFilter& f : filters) {
    if (f.attribute == 0x7fff) continue;
    const CStr value = fm->GetCachedAttribute(file, f.attribute);
    if (value.IsEmpty()) continue;  // a missing attribute never excludes a file
    if ((value == f.text) != f.mustEqual) return false;
  }
  return true;
}

CMnemonicSet CollectAdsorptiveMnemonics(const std::vector<SAdsAttributeFilter>& filters) {
  CMnemonicSet set;
  for (const SAdsorptiveFileEntry& e : AdsorptiveFileCatalog::Get())
    if (!e.mnemonic.IsEmpty() && PassesAdsFilters(e.file, filters)) set.insert(e.mnemonic);
  return set;
}

SAdsAttributeFilter MakeBlendFilter(bool modelOffersBlends) {
  if (modelOffersBlends) return SAdsAttributeFilter{};
  return SAdsAttributeFilter{kAttrBlend, CStr(u"0"), true};
}

SAdsAttributeFilter MakeVaporFilter(bool vaporOnly) { return SAdsAttributeFilter{kAttrDosing, CStr(u"3"), vaporOnly}; }

bool LoadChosenAdsorptive(const CFileSpec& file, CAdsorptiveDataSubset& target, CStr& error) {
  error.Empty();
  if (!file.FileExists()) {
    error = CStr(FormatFromStringId(IDS_ADS_FILE_UNREADABLE) % file.GetDisplayPath());
    return false;
  }
  CAdsorptiveDataSubset source(file, HRX_REPORT, SUBSET_ADSORPTIVE_FILE, CStr(u"N2"));
  CSubsetFile* f = source.GetSubsetFile();
  // Only a record read from the file itself counts: a file without one, or
  // one that failed to read, would hand over defaults.
  if (!source.IsValid() || !f || f->GetSubsetLength(SUBSET_ADSORPTIVE_FILE) == 0 || source.ReadFromFile(f) == 0) {
    error = CStr(FormatFromStringId(IDS_ADS_FILE_UNREADABLE) % file.GetDisplayPath());
    return false;
  }
  target.CopyDataFrom(source);
  return true;
}
