#include "documents/CoordSubset.h"

#include "documents/FileKinds.h"

#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "platform/FileSystem.h"

namespace {

CCoordSubset::EditorFactory& EditorFactoryRef() {
  static CCoordSubset::EditorFactory f;
  return f;
}
std::function<bool()>& MainFrameCheck() {
  static std::function<bool()> f;
  return f;
}
std::function<bool(EFMDataID, const CFileSpec&)>& DefaultSampleQuery() {
  static std::function<bool(EFMDataID, const CFileSpec&)> f;
  return f;
}
thread_local const CCoordSubset* t_readFollowsRoot = nullptr;

const CSubsetOptions& EmptyOptions() {
  static const CSubsetOptions empty;
  return empty;
}

// The file's key {0, its path}: the one the file manager gave the file when
// it is that (no path parsed again, its hash already worked out), else made.
CHrxKey FileKeyOf(const CSubsetFile& f) {
  const CHrxKey& k = f.GetKey();
  if (k.GetId() == 0 && k.GetFile().GetFullPath().Std() == f.GetPath().GetFullPath().Std()) return k;
  return CHrxKey(0, f.GetPath());
}

// The application name a save writes into its file: whatever the records'
// writers set as attribute 0 while it is pinned, the pinned name is stored.
struct SPinnedAppName {
  SPinnedAppName(CSubsetFile* f, const CStr& name) : file(name.IsEmpty() ? nullptr : f) {
    if (file) file->PinAttribute(FATTR_APP_NAME, name);
  }
  ~SPinnedAppName() {
    if (file) file->UnpinAttribute(FATTR_APP_NAME);
  }
  SPinnedAppName(const SPinnedAppName&) = delete;
  SPinnedAppName& operator=(const SPinnedAppName&) = delete;
  CSubsetFile* file;
};

}  // namespace

void CCoordSubset::SetEditorFactory(EditorFactory factory) { EditorFactoryRef() = std::move(factory); }
void CCoordSubset::SetMainFrameCheck(std::function<bool()> check) { MainFrameCheck() = std::move(check); }
void CCoordSubset::SetDefaultSampleQuery(std::function<bool(EFMDataID, const CFileSpec&)> query) {
  DefaultSampleQuery() = std::move(query);
}

CStr CFileHrx::GetDisplayName() const {
  const CFileHrx* root = this;
  while (root->parent_) root = root->parent_;
  if (!root->file_) return CStr();
  CStr name = root->file_->GetAttribute(FATTR_APP_NAME);
  return name.IsEmpty() ? root->file_->GetAttribute(FATTR_SECOND_NAME) : name;
}

CCoordSubset::CCoordSubset(const CFileSpec& path, EHrxState mode, bool requireDatabase) : path_(path) {
  CFileManager* fm = CFileManager::Get();
  if (!fm) return;
  file_ = fm->OpenRecordFile(this, path, mode, requireDatabase);
  if (file_ && path.FileExists()) {
    if (file_->GetAttribute(FATTR_APP_NAME).IsEmpty()) {
      CStr cached = fm->GetCachedAttribute(path, FATTR_APP_NAME);
      if (!cached.IsEmpty()) file_->SetAttribute(FATTR_APP_NAME, cached);
    }
    if (file_->GetAttribute(FATTR_SECOND_NAME).IsEmpty()) {
      CStr second = fm->GetCachedAttribute(path, FATTR_SECOND_NAME);
      if (second.IsEmpty()) second = file_->GetAttribute(FATTR_APP_NAME);
      if (!second.IsEmpty()) file_->SetAttribute(FATTR_SECOND_NAME, second);
    }
  }
  if (file_) AttachSubsetOptions();
}

CCoordSubset::CCoordSubset(CCoordSubset* parent) {
  parent_ = parent;
  if (parent_) parent_->children_.insert(this);
}

CCoordSubset::CCoordSubset() = default;

CCoordSubset::~CCoordSubset() {
  if (parent_) parent_->children_.erase(this);
  // Children outlive their parent as detached records rather than keep a
  // pointer to it.
  for (CCoordSubset* c : children_) c->parent_ = nullptr;
  children_.clear();
  if (CFileManager* fm = CFileManager::Get()) fm->ReleaseRecordFiles(this);
  file_ = nullptr;
}

CCoordSubset* CCoordSubset::GetRootRecord() {
  CCoordSubset* r = this;
  while (r->parent_) r = r->parent_;
  return r;
}

const CCoordSubset* CCoordSubset::GetRootRecord() const {
  const CCoordSubset* r = this;
  while (r->parent_) r = r->parent_;
  return r;
}

CSubsetFile* CCoordSubset::GetSubsetFile() const { return GetRootRecord()->file_; }

CFileSpec CCoordSubset::GetFileSpec() const {
  CSubsetFile* f = GetSubsetFile();
  return f ? f->GetPath() : path_;
}

CHrxKey CCoordSubset::GetFileKey() const {
  CSubsetFile* f = GetSubsetFile();
  return f ? FileKeyOf(*f) : CHrxKey::Null();
}

EHrxState CCoordSubset::GetHubState() const {
  CHrxHub* hub = CHrxHub::Get();
  CSubsetFile* f = GetSubsetFile();
  if (!hub || !f) return HRX_NONE;
  return hub->GetState(GetRootRecord(), FileKeyOf(*f));
}

int32_t CCoordSubset::GetFileError() const {
  CSubsetFile* f = GetSubsetFile();
  return f ? f->GetLastError() : 0;
}

int CCoordSubset::Register() {
  importKinds_.clear();
  CSubsetFile* f = GetSubsetFile();
  if (f) {
    valid_ = 1;
    f->Reopen();
    CHrxHub* hub = CHrxHub::Get();
    ownKey_ = hub ? hub->HubRegister(this, GetTypeId(), f->GetPath(), HRX_HOLDER) : CHrxKey::Null();
    ReadFileHeader(*f);
    ReadFromFile(f);
  }
  return OnRegistered();
}

CCoordSubset::CReadFollowsScope::CReadFollowsScope(const CCoordSubset* root) : before_(t_readFollowsRoot) {
  t_readFollowsRoot = root;
}

CCoordSubset::CReadFollowsScope::~CReadFollowsScope() { t_readFollowsRoot = before_; }

bool CCoordSubset::ReadFollows() const {
  return parent_ && t_readFollowsRoot && GetRootRecord() == t_readFollowsRoot;
}

int CCoordSubset::RegisterKey() {
  importKinds_.clear();
  CSubsetFile* f = GetSubsetFile();
  if (f) {
    valid_ = 1;
    CHrxHub* hub = CHrxHub::Get();
    ownKey_ = hub ? hub->HubRegister(this, GetTypeId(), f->GetPath(), HRX_HOLDER) : CHrxKey::Null();
  }
  return OnRegistered();
}

void CCoordSubset::ChangeHubState(EHrxState state) {
  CHrxHub* hub = CHrxHub::Get();
  if (!hub) return;
  hub->HubUnregister(this, ownKey_);
  ownKey_ = hub->HubRegister(this, GetTypeId(), GetFileSpec(), state);
  if (parent_) parent_->ChangeHubState(state);
  else if (file_) hub->SetState(this, FileKeyOf(*file_), state);
}

EHrxResponse CCoordSubset::OnGetReadRequest(const CHrxKey& key, std::stringstream* stream) {
  if (!valid_ || key != ownKey_ || ownKey_.IsNull() || !stream) return HRX_NO_OBJECTION;
  EHrxState st = GetHubState();
  if (st != HRX_EDIT && st != HRX_REPORT) return HRX_NO_OBJECTION;
  return Save(*stream) && stream->good() ? HRX_ACCEPTED : HRX_REFUSED;
}

EHrxResponse CCoordSubset::OnHubRegister(const CHrxKey& key, EHrxState state) {
  if (!valid_ || GetFileKey().IsNull() || key != GetFileKey()) return HRX_NO_OBJECTION;
  if (state == HRX_READER) return HRX_ACCEPTED;
  if (state == HRX_EDIT) return GetHubState() == HRX_EDIT ? HRX_REFUSED : HRX_ACCEPTED;
  return HRX_NO_OBJECTION;
}

void CCoordSubset::ReportError() {
  if (valid_) return;
  CFileManager* fm = CFileManager::Get();
  int32_t code = fm && fm->GetPendingError() ? fm->GetPendingError() : GetFileError();
  LogSystemError(code, GetFileSpec().GetDisplayPath(), 2);
}

bool CCoordSubset::IsNewOrEditable() {
  EHrxState st = GetHubState();
  return st == HRX_EDIT || st == HRX_REPORT || st == HRX_EDIT_OTHER;
}

uint16_t CCoordSubset::ReadFromFile(CSubsetFile* file) {
  if (!valid_ || !file) return 0;
  bool ok = file->ReadSubset(*this, true);
  if (!ok) Reset();
  return ok ? 1 : 0;
}

int CCoordSubset::WriteToFile(CSubsetFile* file) {
  if (!valid_ || !file) return 0;
  return file->WriteSubset(*this) ? 1 : 0;
}

int CCoordSubset::Load(const CFileSpec& path, EHrxState mode) {
  if (!valid_) return 0;
  CSubsetFile* own = GetSubsetFile();
  if (path.IsEmpty() || (own && path == own->GetPath())) return ReadFromFile(own);
  CFileManager* fm = CFileManager::Get();
  if (!fm) return 0;
  CSubsetFile* other = fm->OpenSubsetFile(this, path, mode, false, CSubsetFile::kReadOnly);
  if (!other) return 0;
  CStr a0 = own ? own->GetAttribute(FATTR_APP_NAME) : CStr();
  CStr a8 = own ? own->GetAttribute(FATTR_SECOND_NAME) : CStr();
  int r = ReadFromFile(other);
  if (own) {
    if (!a0.IsEmpty()) own->SetAttribute(FATTR_APP_NAME, a0);
    if (!a8.IsEmpty()) own->SetAttribute(FATTR_SECOND_NAME, a8);
  }
  fm->ReleaseSubsetFile(this, other);
  return r;
}

int CCoordSubset::RewindIfNew() {
  CSubsetFile* f = GetSubsetFile();
  if (!valid_ || GetHubState() != HRX_EDIT || !f || f->IsReadOnly()) return 0;
  return f->Rewind() ? 1 : 0;
}

void CCoordSubset::Rekey(const CFileSpec& path) {
  CHrxHub* hub = CHrxHub::Get();
  if (hub && !ownKey_.IsNull()) {
    EHrxState st = hub->GetState(this, ownKey_);
    hub->HubUnregister(this, ownKey_);
    ownKey_ = hub->HubRegister(this, GetTypeId(), path, st != HRX_NONE ? st : HRX_HOLDER);
  }
  for (CCoordSubset* c : children_) c->Rekey(path);
}

int CCoordSubset::SaveAs(const CFileSpec& path) {
  if (!valid_) return 0;
  CSubsetFile* own = GetSubsetFile();
  if (path.IsEmpty() || (own && path == own->GetPath())) {
    EHrxState st = GetHubState();
    if (st != HRX_EDIT && st != HRX_EDIT_OTHER) return 0;
    RewindIfNew();
    return SaveInPlace(own, [&] {
      // Pinned once the update has taken the file's state to fall back on.
      SPinnedAppName pin(own, savedAppName_);
      return WriteToFile(own) && StorePinnedName(own) ? 1 : 0;
    });
  }
  return SaveOnto(path, false);
}

bool CCoordSubset::HasSubfileKindFor(const CFileSpec& path) const {
  for (int32_t kind : GetSubfileKinds()) {
    const SFileKindRow& row = FindFileKindRowByKind(kind);
    if (row.kind == kind && !row.pattern.IsEmpty() && path.SameExtension(CFileSpec(row.pattern))) return true;
  }
  return false;
}

bool CCoordSubset::SaveSubfile(const CFileSpec& path) {
  if (!valid_ || path.IsEmpty() || !HasSubfileKindFor(path)) return false;
  const CSubsetFile* own = GetSubsetFile();
  if (own && path == own->GetPath()) return false;
  return SaveOnto(path, true) != 0;
}

bool CCoordSubset::StorePinnedName(CSubsetFile* file) const {
  // Attributes the records' writers did not store go with the same step.
  if (savedAppName_.IsEmpty() || !file || !(file->IsReplacing() || file->IsUpdating())) return true;
  return file->Store();
}

int CCoordSubset::SaveOnto(const CFileSpec& path, bool keepOwnFile, const std::function<int(CSubsetFile*)>& write) {
  CSubsetFile* own = GetSubsetFile();
  CFileManager* fm = CFileManager::Get();
  if (!fm) return 0;
  const EHrxState oldState = own ? GetHubState() : HRX_NONE;
  const bool existed = path.FileExists();
  CSubsetFile* target = fm->OpenSubsetFile(this, path, HRX_EDIT, true, CSubsetFile::kCreate);
  if (!target) return 0;
  if (own) target->SetAttribute(FATTR_SECOND_NAME, own->GetAttribute(FATTR_SECOND_NAME));
  CCoordSubset* parent = parent_;
  parent_ = nullptr;  // written as a root record
  // The target's old content is replaced only once the new one is complete;
  // a target whose new content cannot even be started is not written at all.
  int r = 0;
  if (target->PurgeSubsets()) {
    // Pinned once the replacement has taken the old attributes to fall back on.
    SPinnedAppName pin(target, savedAppName_);
    r = write ? write(target) : WriteToFile(target);
    if (r && !StorePinnedName(target)) r = 0;
  }
  if (target->IsReplacing()) {
    if (r) {
      if (!target->CommitReplace()) r = 0;
    } else {
      target->AbortReplace();
    }
  }
  parent_ = parent;
  if (parent_ || IsDefaultSample() || !r || keepOwnFile) {
    const bool onlyHolder = target->GetOpenCount() <= 1;
    fm->ReleaseSubsetFile(this, target);
    // A new file that a failed save left half written goes again.
    if (!r && !existed && onlyHolder) plat::RemoveFile(path.NativePath());
    return r;
  }
  if (own) fm->ReleaseSubsetFile(this, own);
  file_ = target;
  path_ = path;
  EHrxState st = own ? (oldState == HRX_REPORT ? HRX_EDIT : oldState) : HRX_EDIT;
  if (st == HRX_NONE) st = HRX_EDIT;
  if (CHrxHub* hub = CHrxHub::Get()) hub->SetState(this, FileKeyOf(*target), st);
  Rekey(target->GetPath());
  return r;
}

int CCoordSubset::SaveInPlace(CSubsetFile* file, const std::function<int()>& write) {
  // Every record of the save lands in the file in one step or not at all.
  const bool mine = file && file->BeginUpdate();
  int r = write();
  if (mine && file->IsUpdating()) {
    if (r) {
      if (!file->CommitUpdate()) r = 0;
    } else {
      file->AbortUpdate();
    }
  }
  // The file keeps the size of what it holds, however often it is saved.
  if (r && mine) file->CompactIfSparse();
  return r;
}

int CCoordSubset::Attach(const CFileSpec& path, EHrxState mode) {
  if (!valid_) return 0;
  CFileManager* fm = CFileManager::Get();
  if (!fm) return 0;
  CSubsetFile* other = fm->OpenSubsetFile(this, path, mode, true, CSubsetFile::kCreate);
  if (!other) return 0;
  if (file_ && file_ != other) fm->ReleaseSubsetFile(this, file_);
  file_ = other;
  path_ = path;
  Rekey(other->GetPath());
  return 1;
}

plat::Window* CCoordSubset::OpenEditor() {
  if (!IsNewOrEditable() || !EditorFactoryRef()) return nullptr;
  return EditorFactoryRef()(this);
}

void CCoordSubset::WriteRootAttributes(CSubsetFile& file, const CStr& tag) {
  if (parent_) return;
  CFileManager* fm = CFileManager::Get();
  file.SetAttribute(FATTR_APP_NAME, fm ? fm->GetAppName(GetTypeId()) : CStr());
  file.SetAttribute(FATTR_VERSION, CStr(u"V01.00"));
  file.SetAttribute(FATTR_KIND, tag);
  file.SetAttribute(FATTR_SAMPLE_ID, GetDescription());
  file.Flush();
}

const CSubsetOptions& CCoordSubset::GetSubsetOptions() const {
  const CCoordSubset* root = GetRootRecord();
  return root->options_ ? *root->options_ : EmptyOptions();
}

void CCoordSubset::AttachSubsetOptions() {
  if (parent_ || !file_) return;
  CFileManager* fm = CFileManager::Get();
  if (!fm) return;
  CStr second = file_->GetAttribute(FATTR_SECOND_NAME);
  CStr app = file_->GetAttribute(FATTR_APP_NAME);
  if (fm->IsProductFileType(0) && !second.IsEmpty()) {
    if (auto o = FindSubsetOptions(second)) options_ = std::make_unique<CSubsetOptions>(*o);
    return;
  }
  if (!app.IsEmpty()) {
    if (!IsRegisteredOptions(app)) return;
    auto o = FindSubsetOptions(fm->IsKnownAppName(app) ? app : fm->GetAppName(0));
    if (o) options_ = std::make_unique<CSubsetOptions>(*o);
    return;
  }
  options_ = std::make_unique<CSubsetOptions>(*GetCurrentSubsetOptions());
}

CCoordSubset* CCoordSubset::FindChild(EFMDataID id) const {
  for (CCoordSubset* c : children_) {
    if (c->GetTypeId() == id) return c;
    if (CCoordSubset* d = c->FindChild(id)) return d;
  }
  return nullptr;
}

bool CCoordSubset::MatchesType(EFMDataID id) const {
  EFMDataID own = GetTypeId();
  return id == own || (id != 0 && MethodIdOfSample(own) == id);
}

bool CCoordSubset::AcceptsImport(const CFileSpec& path) const {
  if (!MainFrameCheck() || !MainFrameCheck()()) return false;
  for (const auto& [kind, text] : importKinds_) {
    CFileSpec pattern(text);
    CStr ext = pattern.GetExtension().IsEmpty() ? text : pattern.GetExtension();
    if (!ext.IsEmpty() && ext.GetAt(0) != u'.') ext = CStr(u".") + ext;
    if (path.GetExtension().CollateNoCase(ext) == 0) return true;
  }
  return false;
}

bool CCoordSubset::IsDefaultSample() const {
  if (DefaultSampleQuery()) return DefaultSampleQuery()(GetTypeId(), GetFileSpec());
  CFileManager* fm = CFileManager::Get();
  return fm && GetSubsetFile() && fm->IsDefaultSampleFile(GetFileSpec());
}

void CCoordSubset::AddImportKind(int kind, const CStr& text) { importKinds_.emplace(kind, text); }

void CCoordSubset::SetSubsetOptions(const std::vector<std::pair<int, bool>>& flags) {
  options_ = std::make_unique<CSubsetOptions>(CSubsetOptions::FromFlags(flags));
}

void CCoordSubset::UseRegisteredOptions(const CStr& name) {
  if (auto o = FindSubsetOptions(name)) options_ = std::make_unique<CSubsetOptions>(*o);
}

const CSubsetOptions& CLinkSubsetOptions::GetSubsetOptions() const {
  return link_ ? link_->GetSubsetOptions() : EmptyOptions();
}
