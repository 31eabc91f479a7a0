#include "documents/FileSubsystem.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "documents/DocumentShell.h"
#include "documents/FileKinds.h"
#include "documents/FileManager.h"
#include "documents/SampleBase.h"
#include "documents/SampleNaming.h"
#include "documents/StableFilesScope.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"

CFileSubsystem* g_pFileSubsystem = nullptr;

namespace {

const CStr kPrivate(u"private");
constexpr int kCupFlag = 14;
constexpr int kAsphaltFlag = 15;

std::function<std::unique_ptr<CIdleQueueHandle>(uint32_t)>& QueueFactory() {
  static std::function<std::unique_ptr<CIdleQueueHandle>(uint32_t)> f;
  return f;
}

struct SDirectoryKind {
  int kind;
  const char16_t* section;
  const char16_t* subFolder;
  const char16_t* pattern;
  int32_t messageId;
};

const SDirectoryKind kDirectoryKinds[] = {
    {1, u"SampleDirectoryInfo", u"data", u"*.SMP", 1944},
    {2, u"MethodDirectoryInfo", u"param", u"*.MTH", 1944},
    {3, u"ScriptDirectoryInfo", u"service", u"*.QXT", 2063},
    {4, u"ScriptUserDiagDirectoryInfo", u"service\\userdiag", u"*.QXT", 2063},
    {5, u"ScriptTemplateDirectoryInfo", u"service\\template", u"*.QXT", 2063},
    {6, u"TemplateDirectoryInfo", u"service\\template", u"*.*", 1944},
    {7, u"ParamDirectoryInfo", u"param", u"*.*", 1945},
    {8, u"ZTableDirectoryInfo", u"", u"*.*", 1951},
    {9, u"LibraryDirectoryInfo", u"Libraries", u"*.*", 1943},
    {10, u"StartDirectoryInfo", u"data", u"*.PDF", 1947},
    {11, u"ReferenceDirectoryInfo", u"referenc", u"*.REF", 1949},
    {12, u"DeveloperDirectoryInfo", u"param", u"*.*", 1945},
    {13, u"ImportDirectoryInfo", u"data", u"*.*", 1945},
    {14, u"ExportDirectoryInfo", u"data", u"*.*", 1945},
    {15, u"ConvertDirectoryInfo", u"data", u"*.MGD", 1952},
    {16, u"UserPythonScriptDirectoryInfo", u"scripts", u"*.PY", 1941},
    {17, u"ProbDiagDirectoryInfo", u"", u"*.zip", 1940},
    {18, u"MassSpecDirectoryInfo", u"", u"", 3317},
    {19, u"RepositoryDirectoryInfo", u"", u"*.*", 1945},
    {20, u"BasicModeExportDataDirInfo", u"", u"*.*", 1950},
    {21, u"SPCDirectoryInfo", u"spc", u"*.SPC", 1954},
    {22, u"NotebookDirectoryInfo", u"data\\notebooks", u"*.NBK", 1945},
};

// The orders in which the kinds read and write their settings.
const int kLoadOrder[] = {1, 15, 2, 3, 4, 5, 10, 18, 12, 21, 22, 7, 11, 6, 13, 14, 19, 20, 8, 9, 16, 17};
const int kSaveOrder[] = {1, 15, 2, 3, 4, 5, 10, 18, 12, 7, 11, 6, 13, 14, 19, 20, 8, 9, 16, 17, 21, 22};

uint16_t Destination(int v) { return v >= 0 && v <= 2 ? static_cast<uint16_t>(v) : 0; }

std::optional<bool> ReadOptional(const char16_t* key, int flag) {
  int v = ReadProfileInt(kPrivate, key, -1);
  if (v == -1) return std::nullopt;
  if (v != 0) GetDocumentShell().SetAppFlag(flag);
  return v != 0;
}

}  // namespace

void SetIdleQueueFactory(std::function<std::unique_ptr<CIdleQueueHandle>(uint32_t kind)> factory) {
  QueueFactory() = std::move(factory);
}

CFileSubsystem::CFileSubsystem(const CStr& appName) {
  CFileManager::Create(appName);
  const uint32_t kinds[3] = {2, 4, 8};
  for (int i = 0; i < 3; ++i)
    if (QueueFactory()) queues_[i] = QueueFactory()(kinds[i]);
  for (int k = 1; k <= DIRKIND_COUNT; ++k) directories_[k] = std::make_shared<CFileSelectorInfo>();
  g_pFileSubsystem = this;
}

CFileSubsystem::~CFileSubsystem() {
  for (auto& q : queues_) q.reset();
  SaveOptions();
  for (auto& [id, list] : reportLists_) {
    list->SetListId(1);
    list->Reset();
  }
  reportLists_.clear();
  for (auto& [id, doc] : defaults_) delete doc;
  defaults_.clear();
  generalDefault_ = nullptr;
  CFileManager::Destroy();
  directories_.clear();
  if (g_pFileSubsystem == this) g_pFileSubsystem = nullptr;
}

void CFileSubsystem::InitDirectoryInfos() {
  for (const auto& d : kDirectoryKinds)
    directories_[d.kind] =
        std::make_shared<CFileSelectorInfo>(CStr(d.section), CStr(d.subFolder), CStr(d.pattern), 0, d.messageId);
  LoadOptions();
  valid_ = 1;
}

void CFileSubsystem::LoadOptions() {
  userType_ = ReadProfileInt(kPrivate, u"UserType", 0) == 1 ? 1 : 0;
  restrictUser_ = ReadProfileInt(kPrivate, u"RestrictUser", 0) != 0 ? 1 : 0;
  showDegas_ = ReadProfileInt(kPrivate, u"ShowDegasConditions", 1) != 0;
  warnShield_ = ReadProfileInt(kPrivate, u"WarnIfNoShield", 1) != 0;
  alwaysEditView_ = ReadProfileInt(kPrivate, u"AlwaysOpenEditView", 0) != 0;
  showCup_ = ReadOptional(u"ShowCupProperties", kCupFlag);
  showAsphalt_ = ReadOptional(u"ShowAsphaltOption", kAsphaltFlag);
  for (int k : kLoadOrder) GetDirectoryInfo(k).Load();
  reportDest_ = Destination(ReadProfileInt(kPrivate, u"ReportDest", 0));
  listDest_ = Destination(ReadProfileInt(kPrivate, u"ListDest", 0));
  printDest_ = Destination(ReadProfileInt(kPrivate, u"PrintDest", 0));
  exportDest_ = Destination(ReadProfileInt(kPrivate, u"ExportDest", 2));
}

void CFileSubsystem::SaveOptions() const {
  WriteProfileInt(kPrivate, u"UserType", userType_ == 1 ? 1 : 0);
  WriteProfileInt(kPrivate, u"RestrictUser", restrictUser_ ? 1 : 0);
  WriteProfileInt(kPrivate, u"ShowDegasConditions", showDegas_ ? 1 : 0);
  WriteProfileInt(kPrivate, u"WarnIfNoShield", warnShield_ ? 1 : 0);
  WriteProfileInt(kPrivate, u"AlwaysOpenEditView", alwaysEditView_ ? 1 : 0);
  if (showCup_) WriteProfileInt(kPrivate, u"ShowCupProperties", *showCup_ ? 1 : 0);
  if (showAsphalt_) WriteProfileInt(kPrivate, u"ShowAsphaltOption", *showAsphalt_ ? 1 : 0);
  // Only the kinds that were set up have settings of their own.
  if (valid_ || directories_.size() == DIRKIND_COUNT) {
    for (int k : kSaveOrder) {
      auto it = directories_.find(k);
      if (it != directories_.end() && !it->second->GetSection().IsEmpty()) it->second->Save();
    }
  }
  WriteProfileInt(kPrivate, u"ReportDest", reportDest_);
  WriteProfileInt(kPrivate, u"PrintDest", printDest_);
  WriteProfileInt(kPrivate, u"ListDest", listDest_);
  WriteProfileInt(kPrivate, u"ExportDest", exportDest_);
}

bool CFileSubsystem::WantsSplash() const { return ReadProfileInt(kPrivate, u"ShowSplash", 0) == 1; }

void CFileSubsystem::SetupMenuProcessing() {
  CDocumentShell& shell = GetDocumentShell();
  shell.BindMenuCommand(0, [this](CMenuState* m) {
    if (m) UpdateMenu(*m);
  });
  for (int id : {ID_USERTYPE_EXTENDED, ID_USERTYPE_RESTRICTED, ID_USERTYPE_STANDARD, ID_USERTYPE_EXTENDED_OPEN})
    shell.BindMenuCommand(id, [this, id](CMenuState*) { OnUserTypeCommand(id); });
  for (int id : {ID_TOGGLE_SPLASH, ID_TOGGLE_DEGAS, ID_TOGGLE_SHIELD, ID_TOGGLE_EDIT_VIEW, ID_TOGGLE_CUP,
                 ID_TOGGLE_ASPHALT})
    shell.BindMenuCommand(id, [this, id](CMenuState*) { OnToggle(id); });
  shell.BindMenuCommand(ID_BALANCE_EDITOR, [](CMenuState*) { GetDocumentShell().RunBalanceEditor(); });
}

void CFileSubsystem::UpdateMenu(CMenuState& menu) {
  menu.Check(ID_USERTYPE_EXTENDED, userType_ == 1);
  menu.Check(ID_USERTYPE_RESTRICTED, restrictUser_ != 0);
  menu.Check(ID_USERTYPE_STANDARD, !restrictUser_ && userType_ != 1);
  menu.Check(ID_USERTYPE_EXTENDED_OPEN, !restrictUser_ && userType_ == 1);
  menu.Check(ID_TOGGLE_SPLASH, WantsSplash());
  menu.Check(ID_TOGGLE_DEGAS, showDegas_);
  menu.Check(ID_TOGGLE_SHIELD, warnShield_);
  menu.Check(ID_TOGGLE_EDIT_VIEW, alwaysEditView_);
  if (showCup_) menu.Check(ID_TOGGLE_CUP, *showCup_);
  if (showAsphalt_) menu.Check(ID_TOGGLE_ASPHALT, *showAsphalt_);
  CDocumentShell& shell = GetDocumentShell();
  shell.SetRestrictedMenus(restrictUser_ != 0);
  if (shell.IsAnalystAccount()) {
    menu.Check(ID_TOGGLE_EDIT_VIEW, false);
    menu.Enable(ID_TOGGLE_EDIT_VIEW, false);
  }
}

void CFileSubsystem::SetUserType(int type) {
  userType_ = type == 1 ? 1 : 0;
  WriteProfileInt(kPrivate, u"UserType", userType_);
}

void CFileSubsystem::OnUserTypeCommand(int commandId) {
  CDocumentShell& shell = GetDocumentShell();
  const bool restricted = restrictUser_ != 0;
  switch (commandId) {
    case ID_USERTYPE_EXTENDED:
      if (restricted && !shell.RunOptionsPassword(1)) return;
      userType_ = userType_ == 1 ? 0 : 1;
      break;
    case ID_USERTYPE_RESTRICTED:
      if (!restricted && !shell.RunOptionsPassword(0)) return;
      restrictUser_ = 1;
      userType_ = 0;
      break;
    case ID_USERTYPE_STANDARD:
      if (restricted && !shell.RunOptionsPassword(1)) return;
      restrictUser_ = 0;
      userType_ = 0;
      break;
    case ID_USERTYPE_EXTENDED_OPEN:
      if (restricted && !shell.RunOptionsPassword(1)) return;
      restrictUser_ = 0;
      userType_ = 1;
      break;
    default:
      return;
  }
  WriteProfileInt(kPrivate, u"UserType", userType_);
  WriteProfileInt(kPrivate, u"RestrictUser", restrictUser_);
  // The lock and the unlock of the options are in the audit trail.
  if ((restrictUser_ != 0) != restricted) LogInfo(CStr(restrictUser_ ? IDS_LOG_OPTIONS_LOCKED : IDS_LOG_OPTIONS_UNLOCKED), 2);
}

void CFileSubsystem::OnToggle(int commandId) {
  CDocumentShell& shell = GetDocumentShell();
  auto toggleOptional = [&](std::optional<bool>& opt, const char16_t* key, int flag) {
    if (!opt) opt = false;
    opt = !*opt;
    WriteProfileInt(kPrivate, key, *opt ? 1 : 0);
    if (*opt) shell.SetAppFlag(flag);
    else shell.ClearAppFlag(flag);
  };
  switch (commandId) {
    case ID_TOGGLE_SPLASH:
      WriteProfileInt(kPrivate, u"ShowSplash", WantsSplash() ? 0 : 1);
      break;
    case ID_TOGGLE_DEGAS:
      showDegas_ = !showDegas_;
      WriteProfileInt(kPrivate, u"ShowDegasConditions", showDegas_ ? 1 : 0);
      break;
    case ID_TOGGLE_SHIELD:
      warnShield_ = !warnShield_;
      WriteProfileInt(kPrivate, u"WarnIfNoShield", warnShield_ ? 1 : 0);
      break;
    case ID_TOGGLE_EDIT_VIEW:
      alwaysEditView_ = !alwaysEditView_;
      WriteProfileInt(kPrivate, u"AlwaysOpenEditView", alwaysEditView_ ? 1 : 0);
      break;
    case ID_TOGGLE_CUP:
      toggleOptional(showCup_, u"ShowCupProperties", kCupFlag);
      break;
    case ID_TOGGLE_ASPHALT:
      toggleOptional(showAsphalt_, u"ShowAsphaltOption", kAsphaltFlag);
      break;
    default:
      break;
  }
}

bool CFileSubsystem::CreateDefaultDocuments(CDefaultDocumentSource& app) {
  std::vector<CSampleBase*> docs;
  CFileSpec path;
  CSampleBase* first = app.CreateFirstDefault(path);
  if (!first) return false;
  generalDefault_ = first;
  docs.push_back(first);
  if (!first->GetFileSpec().FileExists()) first->SaveAs(CFileSpec());
  for (;;) {
    CFileSpec p;
    CSampleBase* next = app.CreateNextDefault(p);
    if (!next) break;
    if (!next->GetFileSpec().FileExists()) next->SaveAs(CFileSpec());
    docs.push_back(next);
  }
  CFileManager* fm = CFileManager::Get();
  for (size_t i = 0; i < docs.size(); ++i) {
    CSampleBase* doc = docs[i];
    if (!doc->IsValid()) {
      for (size_t j = i; j < docs.size(); ++j) {
        if (docs[j] == generalDefault_) generalDefault_ = nullptr;
        delete docs[j];
      }
      return false;
    }
    const uint16_t id = doc->GetTypeId();
    if (fm) fm->SetDefaultSampleFile(doc->GetFileSpec(), id);
    auto it = defaults_.find(id);
    if (it != defaults_.end()) {
      // The earlier document of this id is replaced; it is no longer reachable.
      if (it->second != doc) {
        if (it->second == generalDefault_) generalDefault_ = doc;
        delete it->second;
      }
      it->second = doc;
    } else {
      defaults_[id] = doc;
    }
  }
  AlignSharedRange();
  return true;
}

CFileSelectorInfo& CFileSubsystem::GetDirectoryInfo(int kind) {
  auto it = directories_.find(kind);
  return it == directories_.end() || !it->second ? CFileSelectorInfo::Fallback() : *it->second;
}

namespace {
SFileTypeLibrarySource& FileTypeLibraries() {
  static SFileTypeLibrarySource source;
  return source;
}
}  // namespace

namespace {

// The key under which a family's samples folder is kept, in the section of
// the samples folder.
CStr FamilyFolderKey(uint16_t family) { return CStr::FromUtf8("Directory" + std::to_string(family)); }

bool FamilyFolderUsable(const CStr& folder) {
  if (folder.IsEmpty()) return false;
  CFileSpec f;
  f.SetFolder(folder);
  return f.FolderExists() && IsAllowedFolder(f.GetFolder());
}

bool FamilyFolderIsSame(const CStr& a, const CStr& b) {
  CFileSpec fa, fb;
  fa.SetFolder(a);
  fb.SetFolder(b);
  return fa.GetFolder().CollateNoCase(fb.GetFolder()) == 0;
}

}  // namespace

CStr CFileSubsystem::GetFamilySampleFolder(uint16_t family) {
  CFileSelectorInfo& samples = GetDirectoryInfo(DIRKIND_SAMPLE);
  const CStr shared = GetDirectoryInfoDisplay(samples);
  if (family == 0 || samples.IsFallback() || samples.IsLibrary()) return shared;
  CFileSpec base;
  base.SetFolder(GetDirectoryBase() + samples.GetDefaultSubFolder());
  // A save folder the user chose in the samples' library ("Save here") is
  // where every family's new samples go; the samples folder the library is
  // made with leaves each family the folder it chose.
  if (const auto& save = FileTypeLibraries().saveFolder; save) {
    const CFileSpec chosen = save(FindFileKindByPath(samples.GetPath()).fileType);
    if (!chosen.GetFolder().IsEmpty() && !FamilyFolderIsSame(chosen.GetFolder(), base.GetFolder()))
      return chosen.GetFolder();
  }
  CFileSpec kept;
  kept.SetFolder(GetDocumentShell().ReadProfileString(samples.GetSection(), FamilyFolderKey(family), CStr()));
  if (FamilyFolderUsable(kept.GetFolder())) return kept.GetFolder();
  if (!FamilyFolderUsable(base.GetFolder()) || FamilyFolderIsSame(base.GetFolder(), shared)) return shared;
  // The one folder every family shared until now: this family's while its
  // samples are there (their application name, from the folder's attribute
  // cache; the first one found ends the look).
  if (CFileManager* fm = CFileManager::Get()) {
    const CStr appName = fm->GetAppName(static_cast<EFMDataID>(family));
    CFileSpec folder;
    folder.SetFolder(shared);
    std::vector<std::string> names;
    if (!appName.IsEmpty() && folder.FolderExists()) plat::ListDir(folder.NativePath(), names);
    const CFileSpec pattern(samples.GetPath().GetFileName());
    for (const std::string& native : names) {
      CFileSpec file(folder.GetFolder() + CStr(plat::Utf8ToUtf16(native)));
      if (!file.SameExtension(pattern)) continue;
      if (fm->GetCachedAttribute(file, FATTR_APP_NAME).CollateNoCase(appName) == 0) return shared;
    }
  }
  return base.GetFolder();
}

void CFileSubsystem::SetFamilySampleFolder(uint16_t family, const CStr& folder) {
  CFileSelectorInfo& samples = GetDirectoryInfo(DIRKIND_SAMPLE);
  if (family == 0 || folder.IsEmpty() || samples.IsFallback()) return;
  CFileSpec f;
  f.SetFolder(folder);
  GetDocumentShell().WriteProfileString(samples.GetSection(), FamilyFolderKey(family), f.GetFolder());
}

CFileSelectorInfo& CFileSubsystem::GetDirectoryInfoForKind(int fileKind) {
  int dir = DirectoryKindOfFileKind(fileKind);
  return dir == 0 ? CFileSelectorInfo::Fallback() : GetDirectoryInfo(dir);
}


// Bumped whenever the program writes a library file or its libraries are set
// up again, so that an answer kept for a run is not kept past it.
namespace {
std::atomic<uint64_t> g_librariesChanged {0};

// The folder of a file type answered within one run of a CStableFilesScope:
// finding it asks the disk whether the type's library exists and reads the
// library's default save folder, and an SPC run asks it for every gas
// record of every sample.
struct SRunFolder {
  uint64_t run = 0;
  uint64_t changes = 0;
  int fileType = 0;
  CStr folder;
};
thread_local std::vector<SRunFolder> t_runFolders;
}  // namespace

void SetFileTypeLibrarySource(SFileTypeLibrarySource source) {
  FileTypeLibraries() = std::move(source);
  NoteFileTypeLibrariesChanged();
}

void NoteFileTypeLibrariesChanged() { ++g_librariesChanged; }

CFileSelectorInfo& CFileSubsystem::GetFileTypeDirectoryInfo(int fileType) {
  if (const auto& lib = FileTypeLibraries().info; lib && fileType >= 0 && fileType < FILETYPE_NONE)
    if (CFileSelectorInfo* info = lib(fileType); info && info->IsLibrary()) return *info;
  return GetDirectoryInfoForKind(FindFileKindRow(fileType).kind);
}

CStr CFileSubsystem::GetFileTypeDirectory(int fileType) {
  return GetDirectoryInfoDisplay(GetFileTypeDirectoryInfo(fileType));
}

CStr CFileSubsystem::GetFileTypeFolder(int fileType) {
  const uint64_t run = CStableFilesScope::Current();
  if (run == 0) return FindFileTypeFolder(fileType);
  const uint64_t changes = g_librariesChanged.load();
  std::erase_if(t_runFolders, [&](const SRunFolder& f) { return f.run != run || f.changes != changes; });
  for (const SRunFolder& f : t_runFolders)
    if (f.fileType == fileType) return f.folder;
  CStr folder = FindFileTypeFolder(fileType);
  t_runFolders.push_back({run, changes, fileType, folder});
  return folder;
}

CStr CFileSubsystem::FindFileTypeFolder(int fileType) {
  CFileSelectorInfo& info = GetFileTypeDirectoryInfo(fileType);
  if (!info.IsLibrary()) return GetDirectoryInfoDisplay(info);
  // A library names several folders; new files go to its default save
  // folder, and without one to the type's own folder.
  if (const auto& save = FileTypeLibraries().saveFolder; save) {
    const CFileSpec folder = save(fileType);
    if (!folder.GetFolder().IsEmpty()) return folder.GetFolder();
  }
  return GetDirectoryInfoDisplay(GetDirectoryInfoForKind(FindFileKindRow(fileType).kind));
}

CSampleBase* CFileSubsystem::GetDefaultSample(uint16_t dataId) const {
  if (dataId == 0) return generalDefault_;
  auto it = defaults_.find(dataId);
  return it == defaults_.end() ? generalDefault_ : it->second;
}

uint16_t CFileSubsystem::FindDefaultSampleTypeByFile(const CFileSpec& path) const {
  for (const auto& [id, doc] : defaults_)
    if (doc && doc->GetFileSpec() == path) return id;
  return 0;
}

CStr CFileSubsystem::GetDefaultAppName(uint16_t dataId) const {
  CSampleBase* doc = GetDefaultSample(dataId);
  CFileManager* fm = CFileManager::Get();
  if (!doc || !fm) return CStr();
  CStr name = fm->GetCachedAttribute(doc->GetFileSpec(), FATTR_APP_NAME);
  return name.IsEmpty() ? fm->GetCachedAttribute(doc->GetFileSpec(), FATTR_SECOND_NAME) : name;
}

bool CFileSubsystem::IsDefaultDocument(const CSampleBase* doc) const {
  if (!doc) return false;
  if (doc == generalDefault_) return true;
  for (const auto& [id, d] : defaults_)
    if (d == doc) return true;
  return false;
}

namespace {

bool SharesRangeWith(CSampleBase* a, CSampleBase* b) {
  if (!a || !b || a == b || !a->IsValid() || !b->IsValid()) return false;
  return a->GetNamingControl().GetSequencePattern() == b->GetNamingControl().GetSequencePattern() &&
         a->GetFileSpec().GetExtension().CollateNoCase(b->GetFileSpec().GetExtension()) == 0;
}

}  // namespace

std::vector<CSampleBase*> CFileSubsystem::DefaultSamplesOnce() const {
  std::vector<CSampleBase*> all;
  if (generalDefault_) all.push_back(generalDefault_);
  for (const auto& [id, d] : defaults_)
    if (d && std::find(all.begin(), all.end(), d) == all.end()) all.push_back(d);
  return all;
}

void CFileSubsystem::ShareSequence(CSampleBase* from) {
  if (sharing_ || !IsDefaultDocument(from)) return;
  sharing_ = true;
  struct SDone {
    bool& flag;
    ~SDone() { flag = false; }
  } done{sharing_};
  const uint32_t number = from->GetNamingControl().GetSequence();
  const std::vector<CSampleBase*> all = DefaultSamplesOnce();
  for (CSampleBase* d : all) {
    if (!SharesRangeWith(from, d) || d->GetNamingControl().GetSequence() == number) continue;
    d->GetNamingControl().SetSequence(number);
    d->StoreNamingInPlace(true);
  }
}

void CFileSubsystem::AlignSharedRange() {
  const std::vector<CSampleBase*> all = DefaultSamplesOnce();
  for (CSampleBase* d : all) {
    if (!d->IsValid()) continue;
    // The group's highest holder gives its number to the rest.
    CSampleBase* holder = d;
    for (CSampleBase* o : all)
      if (SharesRangeWith(d, o) && o->GetNamingControl().GetSequence() > holder->GetNamingControl().GetSequence())
        holder = o;
    if (holder != d) ShareSequence(holder);
  }
}

void CFileSubsystem::UpdateNextSampleNames(const CStr& folder) {
  for (const auto& [id, doc] : defaults_) {
    CFileSpec s;
    s.SetFolder(folder);
    s.SetExtension(doc ? doc->GetFileSpec().GetExtension() : CStr(u".SMP"));
    NextSampleFileNameForType(s, id);
  }
}

int32_t CFileSubsystem::GetKindCategory(const CStr& name) const {
  for (const auto& k : fileKinds_)
    if (k.text == name) return k.key;
  return 0;
}

int32_t CFileSubsystem::GetFileCategory(const CFileSpec& path) const {
  CFileManager* fm = CFileManager::Get();
  if (!fm) return 0;
  return GetKindCategory(fm->GetCachedAttribute(path, FATTR_APP_NAME));
}

bool CFileSubsystem::IsFileOfCategory(const CFileSpec& path, int32_t category) const {
  CFileManager* fm = CFileManager::Get();
  if (!fm) return false;
  CStr name = fm->GetCachedAttribute(path, FATTR_APP_NAME);
  for (const auto& k : fileKinds_)
    if (k.key == category && k.text == name) return true;
  return false;
}

CRegisteredReportList* CFileSubsystem::AddReportList(uint16_t id, CRegisteredReportList* list) {
  auto it = reportLists_.find(id);
  if (it != reportLists_.end()) {
    // The registered list is kept; the newcomer is not taken over.
    return it->second.get();
  }
  reportLists_[id].reset(list);
  return list;
}

CRegisteredReportList* CFileSubsystem::GetReportList(uint16_t id) const {
  auto it = reportLists_.find(id);
  return it == reportLists_.end() ? nullptr : it->second.get();
}

std::vector<CStr> CFileSubsystem::GetFileTypeFolders(int fileType) {
  CFileSelectorInfo& info = GetFileTypeDirectoryInfo(fileType);
  if (info.IsLibrary()) {
    std::vector<CFileSpec> folders;
    if (CFileManager::ReadLibraryFolders(CFileSpec(GetDirectoryInfoPath(info)), folders) && !folders.empty()) {
      std::vector<CStr> out;
      for (const CFileSpec& f : folders)
        if (!f.GetFolder().IsEmpty()) out.push_back(f.GetFolder());
      if (!out.empty()) return out;
    }
  }
  const CStr one = GetFileTypeFolder(fileType);
  if (one.IsEmpty()) return {};
  return {one};
}
