#include "documents/FileManager.h"

#include <algorithm>

#include "documents/FileHrx.h"
#include "documents/SubsetFile.h"

namespace {
std::unique_ptr<CFileManager>& Instance() {
  static std::unique_ptr<CFileManager> fm;
  return fm;
}
std::function<bool(const CFileSpec&, std::vector<CFileSpec>&)>& LibrarySource() {
  static std::function<bool(const CFileSpec&, std::vector<CFileSpec>&)> f;
  return f;
}
}  // namespace

CFileManager* CFileManager::Create(const CStr& appName) {
  Instance().reset();
  Instance().reset(new CFileManager());
  Instance()->RegisterAppName(0, appName);
  return Instance().get();
}

void CFileManager::Destroy() { Instance().reset(); }

CFileManager* CFileManager::Get() { return Instance().get(); }

void CFileManager::SetLibraryFolderSource(std::function<bool(const CFileSpec&, std::vector<CFileSpec>&)> f) {
  LibrarySource() = std::move(f);
}

bool CFileManager::ReadLibraryFolders(const CFileSpec& library, std::vector<CFileSpec>& folders) {
  folders.clear();
  return LibrarySource() && LibrarySource()(library, folders);
}

CFileManager::~CFileManager() {
  for (auto& [id, f] : defaultFiles_)
    if (f) ReleaseSubsetFile(nullptr, f);
  defaultFiles_.clear();
  currentDefault_ = nullptr;
  open_.clear();
  lastDatabase_ = nullptr;
  databases_.clear();
}

CFileManager::SOpenFile* CFileManager::FindEntry(const CHrxKey& fileKey) {
  // Each entry's key is {0, its path}, so keys equal exactly when the paths
  // are equal (as the file system tells them apart: with case).
  for (auto& e : open_)
    if (e.key == fileKey) return &e;
  return nullptr;
}

CSubsetFile* CFileManager::FindOpenFile(const CFileSpec& path) const {
  for (const auto& e : open_)
    if (e.path == path) return e.file.get();
  return nullptr;
}

CSubsetFile* CFileManager::OpenSubsetFile(CBaseHrx* owner, const CFileSpec& path, EHrxState mode,
                                          bool requireDatabase, int kind) {
  pending_ = 0;
  // Every open file carries the file key, also when its first user had no
  // owner, so that later owners are found under it when they release.
  const CHrxKey fileKey(0, path);
  SOpenFile* entry = FindEntry(fileKey);
  const bool wasRegistered = entry && owner && IsRegistered(owner, entry->key);
  const bool writable = path.IsWritable();
  if (kind != CSubsetFile::kReadOnlyAlways && !writable) {
    pending_ = 13;
    return nullptr;
  }
  if (owner) {
    if (HubRegister(owner, 0, path, mode).IsNull()) {
      pending_ = SUBSET_ERR_REFUSED;
      if (wasRegistered) ReleaseSubsetFile(nullptr, entry->file.get());
      return nullptr;
    }
  }
  if (mode != HRX_NO_OWNER && requireDatabase && !GetAttributeDatabase(path)) {
    if (owner) HubUnregister(owner, fileKey);
    return nullptr;
  }
  if (!entry) {
    int k = kind;
    if (mode == HRX_NO_OWNER || !writable) k = CSubsetFile::kReadOnlyAlways;
    auto file = std::make_shared<CSubsetFile>(path, fileKey, k);
    if (file->IsValid()) {
      file->AddOpen();
      open_.push_back({path, file, fileKey});
      return file.get();
    }
    pending_ = file->GetLastError();
    if (owner) HubUnregister(owner, fileKey);
    return nullptr;
  }
  if (entry->file->IsReadOnly() && mode != HRX_READER && mode != HRX_REPORT && mode != HRX_NO_OWNER) {
    pending_ = 13;
    if (wasRegistered) ReleaseSubsetFile(owner, entry->file.get());
    else if (owner) HubUnregister(owner, fileKey);
    return nullptr;
  }
  if (!wasRegistered) entry->file->AddOpen();
  return entry->file.get();
}

CSubsetFile* CFileManager::OpenRecordFile(CBaseHrx* owner, const CFileSpec& path, EHrxState mode,
                                          bool requireDatabase) {
  return OpenSubsetFile(owner, path, mode, requireDatabase, CSubsetFile::kCreate);
}

void CFileManager::ReleaseSubsetFile(CBaseHrx* owner, CSubsetFile* file) {
  auto it = std::find_if(open_.begin(), open_.end(), [file](const SOpenFile& e) { return e.file.get() == file; });
  if (it == open_.end()) return;
  if (owner) {
    if (!IsRegistered(owner, it->key)) return;
    HubUnregister(owner, it->key);
  }
  if (it->file->ReleaseOpen() != 0) return;
  std::shared_ptr<CSubsetFile> keep = it->file;
  open_.erase(it);
  for (auto& [id, f] : defaultFiles_)
    if (f == file) f = nullptr;
  if (currentDefault_ == file) currentDefault_ = nullptr;
}

void CFileManager::ReleaseRecordFiles(CBaseHrx* record) {
  std::vector<CHrxKey> keys;
  GetKeys(record, keys);
  for (const auto& key : keys) {
    for (size_t i = 0; i < open_.size(); ++i) {
      if (open_[i].key == key) {
        ReleaseSubsetFile(record, open_[i].file.get());
        break;
      }
    }
  }
}

CStr CFileManager::ProgramAppName() {
  CFileManager* fm = Get();
  return fm ? fm->GetAppName(0) : CStr();
}

CStr CFileManager::GetAppName(EFMDataID id) const {
  auto it = appNames_.find(id);
  if (it != appNames_.end() && !it->second.empty()) return it->second.front();
  auto own = appNames_.find(0);
  if (own != appNames_.end() && !own->second.empty()) return own->second.front();
  return CStr();
}

void CFileManager::RegisterAppName(EFMDataID id, const CStr& name) {
  auto& names = appNames_[id];
  for (const auto& n : names)
    if (n == name) return;
  auto own = appNames_.find(0);
  bool isOwn = own != appNames_.end() && !own->second.empty() && own->second.front() == name;
  if (isOwn) names.insert(names.begin(), name);
  else names.push_back(name);
  productNames_.insert(name);
}

void CFileManager::AddOwnFileName(EFMDataID id, const CStr& name) {
  auto& names = ownFileNames_[id];
  for (const auto& n : names)
    if (n == name) return;
  names.push_back(name);
}

bool CFileManager::IsOwnFileName(EFMDataID id, const CStr& name) const {
  if (name.Collate(GetAppName(id)) == 0) return true;
  auto it = ownFileNames_.find(id);
  if (it == ownFileNames_.end()) return false;
  for (const auto& n : it->second)
    if (name.Collate(n) == 0) return true;
  return false;
}

bool CFileManager::IsProductFileType(EFMDataID id) const {
  static const char16_t* const kProducts[] = {u"Zadoravo",           u"Zadoravo Chemi",      u"Zadoravo Dynamic Chemi",
                                              u"Zadoravo Hg Porosimetry", u"Zadoravo Pycnometry", u"Breakthrough"};
  CStr name = GetAppName(id);
  for (const char16_t* p : kProducts)
    if (name == p) return true;
  return false;
}

bool CFileManager::IsProductName(const CStr& name) const {
  return IsProductFileType(0) || productNames_.count(name) != 0;
}

bool CFileManager::IsKnownAppName(const CStr& name) const {
  return IsProductName(name) || secondNames_.count(name) != 0;
}

void CFileManager::CloseDefaultFile(EFMDataID id) {
  auto it = defaultFiles_.find(id);
  if (it == defaultFiles_.end() || !it->second) return;
  CSubsetFile* f = it->second;
  it->second = nullptr;
  if (currentDefault_ == f) currentDefault_ = nullptr;
  ReleaseSubsetFile(nullptr, f);
}

void CFileManager::OpenDefaultFile(EFMDataID id) {
  auto p = defaultPaths_.find(id);
  if (p == defaultPaths_.end()) return;
  CSubsetFile* f = OpenSubsetFile(nullptr, p->second, HRX_HOLDER, true, CSubsetFile::kReadOnly);
  defaultFiles_[id] = f;
  if (pending_ != 13) currentDefault_ = f;
}

void CFileManager::SetDefaultSampleFile(const CFileSpec& path, EFMDataID id) {
  defaultPaths_[id] = path;
  CloseDefaultFile(id);
  OpenDefaultFile(id);
}

void CFileManager::ReloadSampleType(EFMDataID id) {
  CloseDefaultFile(id);
  OpenDefaultFile(id);
}

bool CFileManager::ReadFromDefaultFile(CFileHrx& record, EFMDataID id) {
  static bool busy = false;
  if (busy) return false;
  if (!currentDefault_ || currentDefault_->GetDirectory() == nullptr) return false;
  if (currentDefault_->GetDirectory()->FindEntry(id).IsEmpty()) return false;
  busy = true;
  bool ok = currentDefault_->ReadSubset(record, true);
  busy = false;
  return ok;
}

bool CFileManager::IsDefaultSampleFile(const CFileSpec& path) const {
  for (const auto& [id, f] : defaultFiles_)
    if (f && f->GetPath() == path) return true;
  return false;
}

CFAttrDatabase* CFileManager::GetAttributeDatabase(const CFileSpec& path) {
  for (auto& db : databases_)
    if (db->IsForFolder(path)) return lastDatabase_ = db.get();
  std::vector<SFileKind> kinds;
  for (const auto& d : descs_) kinds.emplace_back(d.GetId(), d.GetValue(), 0);
  auto db = std::make_unique<CFAttrDatabase>(path, kinds);
  if (!db->IsUsable()) return nullptr;
  databases_.push_back(std::move(db));
  return lastDatabase_ = databases_.back().get();
}

CFAttrDatabase* CFileManager::DatabaseFor(const CFileSpec& path) {
  if (lastDatabase_ && lastDatabase_->IsForFolder(path)) return lastDatabase_;
  return GetAttributeDatabase(path);
}

void CFileManager::SetAttributeDescs(const std::vector<CFAttrDesc>& descs) {
  lastDatabase_ = nullptr;
  databases_.clear();
  descs_ = descs;
}

CStr CFileManager::GetCachedAttribute(const CFileSpec& path, uint16_t id) {
  CFAttrDatabase* db = DatabaseFor(path);
  return db ? db->GetAttribute(path, id) : CStr();
}

bool CFileManager::SetCachedAttribute(const CFileSpec& path, uint16_t id, const CStr& text) {
  CFAttrDatabase* db = DatabaseFor(path);
  return db && db->SetAttribute(path, SFileKind(id, text));
}

void CFileManager::GetCachedAttributes(const CFileSpec& path, std::vector<SFileKind>& rows) {
  if (CFAttrDatabase* db = DatabaseFor(path)) db->GetAttributes(path, rows);
}

const CFAttrGroup& CFileManager::GetCachedAttributeTable(const CFileSpec& path) {
  static CFAttrGroup empty;
  static CFAttrGroup last;
  CFAttrDatabase* db = DatabaseFor(path);
  if (!db) return empty;
  last = db->GetAttributeTable(path);
  return last;
}

int CFileManager::ListFiles(const CFileSpec& path, std::vector<SFileListEntry>& rows,
                            const std::vector<SFileKind>& include, const std::vector<SFileKind>& exclude) {
  if (path.GetExtension().CollateNoCase(u".library-ms") == 0) {
    std::vector<CFileSpec> folders;
    if (!LibrarySource() || !LibrarySource()(path, folders) || folders.empty()) return 1;
    int result = 1;
    for (const auto& folder : folders) {
      CFileSpec inFolder(folder.GetFolder().IsEmpty() ? folder.GetFullPath() : folder.GetFullPath() + u"\\");
      CFAttrDatabase* db = DatabaseFor(inFolder);
      if (!db) return 1;
      std::vector<SFileListEntry> tmp;
      result = db->Refresh(tmp, include, exclude);
      for (auto& r : tmp) {
        r.folder = inFolder.GetFolder();
        rows.push_back(r);
      }
    }
    return result;
  }
  CFAttrDatabase* db = DatabaseFor(path);
  if (!db) return 1;
  std::vector<SFileListEntry> tmp;
  int result = db->Refresh(tmp, include, exclude);
  for (auto& r : tmp) {
    r.folder = path.GetFolder();
    rows.push_back(r);
  }
  return result;
}
