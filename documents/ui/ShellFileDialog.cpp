// The file dialog of the selector's shell kinds: the program's file dialog
// (plat::FileDialog) set up with the selector's filters, places and columns,
// its item filter hiding files that do not belong, and the event handler
// that keeps filter, folder and directory information in step and checks the
// chosen file before the dialog closes.
#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "core/Log.h"
#include "documents/DocText.h"
#include "documents/DocumentShell.h"
#include "documents/FileKinds.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/ui/FileLibraries.h"
#include "documents/ui/FileSelector.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"
#include "platform/ui/FileDialog.h"

namespace {

constexpr int kLogOnModeFlag = 7;
constexpr int kMaxColumns = 20;
constexpr size_t kMaxImportTypes = 10;
constexpr int kCountLimit = 500;

enum : unsigned {
  IDS_APP_SUFFIX = 1383,
  IDS_FOREIGN_FILE = 1418,
  IDS_NO_FILTER_MATCH = 1423,
  IDS_CREATE_QUESTION = 1501,
  IDS_NOT_REPLACEABLE = 1503,
  IDS_STATUS_REFUSED = 1523,
  IDS_FOLDER_MISSING = 1932,
  IDS_FOLDER_NOT_ALLOWED = 3689,
  IDS_SAVE_LABEL = 2422,
};

// The document properties the columns and the filter use, with the
// property keys under which the layout is stored.
struct SProperty {
  const char16_t* name;
  const char* fmtid;
  int pid;
  const char16_t* title;
  int width;
};
const SProperty kProperties[] = {
    {u"System.ItemNameDisplay", "{B725F130-47EF-101A-A5F1-02608C9EEBAC}", 10, u"Name", 180},
    {u"System.DateModified", "{B725F130-47EF-101A-A5F1-02608C9EEBAC}", 14, u"Date modified", 120},
    {u"System.Size", "{B725F130-47EF-101A-A5F1-02608C9EEBAC}", 12, u"Size", 70},
    {u"Quorvane.Zadoravo.FileID", "{3BA5D24E-A8A5-4D08-9C1F-ED8E3523F1B2}", 9, u"Application", 150},
    {u"Quorvane.Zadoravo.Status", "{D73652B0-49BC-4CD1-99BE-8334B872A8C6}", 3, u"Status", 80},
};

const CStr kSection(u"FileSelector");

int32_t MapFilterStatus(int32_t s) {
  static const int32_t from[10] = {1, 2, 4, 8, 256, 32, 64, 128, 512, 16};
  static const int32_t to[10] = {1, 2, 4, 8, 16, 32, 64, 128, 32, 16};
  if (s < 256) return s;
  for (int i = 0; i < 10; ++i)
    if (from[i] == s) return to[i];
  return s;
}

bool LogOnMode() { return GetDocAppFlag(kLogOnModeFlag); }

std::vector<std::u16string> DefaultColumns(const CFileSelector& s) {
  std::vector<std::u16string> keys = {u"System.ItemNameDisplay"};
  if (s.GetParams().kind != 10) keys.push_back(u"Quorvane.Zadoravo.FileID");
  if (s.GetParams().statusFilter) keys.push_back(u"Quorvane.Zadoravo.Status");
  keys.push_back(u"System.DateModified");
  return keys;
}

std::vector<std::u16string> StoredColumns(const CFileSelector& s) {
  int count = ReadProfileInt(kSection, CStr(u"ColumnCount"), 0);
  if (count <= 0) return DefaultColumns(s);
  if (count > kMaxColumns) count = kMaxColumns;
  std::vector<std::u16string> keys;
  for (int i = 0; i < count; ++i) {
    CStr uid = GetDocumentShell().ReadProfileString(kSection, CStr::FromUtf8("ColumnUID" + std::to_string(i)), CStr());
    int pid = ReadProfileInt(kSection, CStr::FromUtf8("ColumnPID" + std::to_string(i)), 0);
    for (const auto& p : kProperties)
      if (uid.CollateNoCase(CStr(p.fmtid)) == 0 && pid == p.pid) keys.push_back(p.name);
  }
  // A kept layout comes back as the user left it: a column taken away stays
  // away. Only a layout none of whose columns is known here is replaced.
  if (keys.empty()) return DefaultColumns(s);
  return keys;
}

void StoreColumns(const std::vector<std::u16string>& keys) {
  int n = 0;
  for (const auto& k : keys) {
    if (n >= kMaxColumns) break;
    for (const auto& p : kProperties) {
      if (k != p.name) continue;
      GetDocumentShell().WriteProfileString(kSection, CStr::FromUtf8("ColumnUID" + std::to_string(n)), CStr(p.fmtid));
      WriteProfileInt(kSection, CStr::FromUtf8("ColumnPID" + std::to_string(n)), p.pid);
      ++n;
    }
  }
  WriteProfileInt(kSection, CStr(u"ColumnCount"), n);
}

// What a file without a status (a record file that is no sample, or one
// whose attributes cannot be read) reads as.
constexpr int32_t kNoStatus = 255;

// The two document properties of a record file, from the attribute cache
// (which reads the file's attribute record when the cache does not know it).
// True when the file has a status.
bool ReadProperties(const CFileSpec& file, int32_t& status, CStr& fileId) {
  status = kNoStatus;
  fileId.Empty();
  CFileManager* fm = CFileManager::Get();
  if (!fm) return false;
  CStr s = fm->GetCachedAttribute(file, FATTR_STATUS);
  fileId = fm->GetCachedAttribute(file, FATTR_APP_NAME);
  if (s.IsEmpty()) return false;
  status = WideStatusOf(s, CStr());
  return true;
}

}  // namespace

// The item filter of the open dialog.
class CQdFileFilter {
 public:
  CQdFileFilter(CFileSelector& s, uint32_t mask) : selector_(s), mask_(mask) {}
  bool IncludeItem(const plat::FileDialogItem& item) const {
    if (item.folder) return true;
    CFileSpec path(item.path);
    if (path.GetExtension().CollateNoCase(u".LNK") == 0) return true;
    if (!selector_.GetFilters().MatchesAny(path)) return false;
    ScanFolderOnce(path);
    int32_t status = kNoStatus;
    CStr fileId;
    const bool hasStatus = ReadProperties(path, status, fileId);
    if (mask_ == 0) {
      // A file without a status reads as 255 and is hidden like one of
      // status 128: a sample written without one, or a file that is no
      // record of the program. The component files (methods, adsorptives,
      // report options, ...) carry no status at all: hiding them would
      // leave their own open dialogs empty, so they stay listed.
      const SFileKindRow& kind = FindFileKindByPath(path);
      const bool component = kind.kind != 0 && kind.fileType != FILETYPE_NONE && kind.fileType != FILETYPE_SAMPLE;
      if (!hasStatus && !component) return false;
      if (hasStatus && (MapFilterStatus(status) & 128)) return false;
    } else if (mask_ >= 256) {
      if ((static_cast<uint32_t>(status) & mask_) == 0) return false;
    } else if ((static_cast<uint32_t>(MapFilterStatus(status)) & mask_) == 0) {
      return false;
    }
    if (fileId.IsEmpty()) return true;
    auto in = [&fileId](const std::vector<SFileKind>& l) {
      for (const auto& k : l)
        if (k.text.CollateNoCase(fileId) == 0) return true;
      return false;
    };
    if (in(selector_.GetExclusions())) return false;
    CFileManager* fm = CFileManager::Get();
    if (fm && fm->IsProductName(fileId)) return true;
    if (g_pFileSubsystem && g_pFileSubsystem->GetKindCategory(fileId) != 0) return true;
    return in(selector_.GetInclusions());
  }

 private:
  // The attribute cache knows the files the program wrote or listed; a file
  // copied into the folder, or written there by another program, has no
  // record until the folder is scanned, and would be hidden as a file
  // without a status. Each folder the dialog shows is scanned once.
  void ScanFolderOnce(const CFileSpec& path) const {
    CStr folder = path.GetFolder();
    if (!scanned_.insert(folder.Std()).second) return;
    CFileManager* fm = CFileManager::Get();
    if (!fm) return;
    if (folder.IsEmpty() || folder.GetAt(folder.GetLength() - 1) != u'\\') folder += u'\\';
    std::vector<SFileListEntry> rows;
    fm->ListFiles(CFileSpec(folder), rows, {}, {});
  }
  CFileSelector& selector_;
  uint32_t mask_;
  mutable std::set<std::u16string> scanned_;
};

class CDialogEventHandler : public plat::FileDialogEvents {
 public:
  explicit CDialogEventHandler(CFileSelector& s) : s_(s) {}

  bool OnFolderChanging(plat::FileDialog& d, const std::u16string& folder) override {
    if (allowNext_ || !LogOnMode()) {
      allowNext_ = false;
      return true;
    }
    if (!IsAllowedFolder(CStr(folder))) {
      LogMessageBox(CStr(IDS_FOLDER_NOT_ALLOWED), &d, 2);
      return false;
    }
    return true;
  }

  void OnFolderChange(plat::FileDialog& d) override {
    s_.SetInLibrary(false);
    if (s_.GetParams().kind == 12) {
      for (int id : {plat::IDC_FD_NAME, plat::IDC_FD_NAME_LABEL})
        if (plat::Window* w = d.GetDlgItem(id)) w->ShowWindow(false);
    }
    // Every folder is listed with the kept layout.
    d.SetVisibleColumns(StoredColumns(s_));
    HandleFolder(d, firstFolder_);
    firstFolder_ = false;
  }

  void OnSelectionChange(plat::FileDialog& d) override {
    if ((d.GetOptions() & plat::FOS_OVERWRITEPROMPT) && okPosted_ && !pending_.IsEmpty())
      d.SetFileName(pending_.GetFileName().View());
    pending_.Clear();
    okPosted_ = false;
  }

  void OnTypeChange(plat::FileDialog& d) override {
    int i = d.GetFileTypeIndex() - 1;
    CStr pattern = s_.GetParams().kind == 10
                       ? (i >= 0 && i < static_cast<int>(GetImportFileTypes().size()) ? GetImportFileTypes()[i].pattern
                                                                                       : CStr())
                       : s_.GetFilters().GetPattern(i);
    CStr ext, stem(u"*");
    if (pattern.Find(u';') >= 0) {
      auto exts = CFileFilterList::PatternExtensions(pattern);
      if (!exts.empty()) ext = exts.front();
    } else {
      ext = CFileFilterList::ExtensionOf(pattern);
      CFileSpec p;
      p.SetFileName(pattern);
      stem = p.GetStem();
    }
    // "All files" stays all files: the name keeps the extension it has (a
    // report saved as "x.pdf" is not renamed "x.SMP" by a look at the other
    // files), and a name typed without one gets none.
    const bool allFiles = ext == u".*";
    s_.SetCurrentFilter(u"*" + ext);
    CStr name = DialogFileName(d);
    if (!firstType_ && !name.IsEmpty() && !allFiles) {
      CFileSpec n;
      n.SetFileName(name);
      if (!ext.IsEmpty()) n.SetExtension(ext);
      d.SetFileName(u"");
      d.SetFileName(n.GetFileName().View());
    }
    s_.SelectDirectoryInfoForFilter(CFileSpec(u"x" + ext));
    if (!firstType_ && s_.GetParams().kind >= 13 && s_.GetDirectoryInfo()) {
      int type = FindFileKindByPath(CFileSpec(u"x" + ext)).fileType;
      CStr folder;
      if (LibraryExists(type)) folder = GetLibraryDefaultSaveFolder(type).GetFolder();
      if (folder.IsEmpty()) folder = s_.GetDirectoryInfo()->GetPath().GetFolder();
      if (!folder.IsEmpty()) d.SetFolder(folder.View());
    }
    firstType_ = false;
  }

  bool OnOverwrite(plat::FileDialog& d, const std::u16string& path) override {
    if (s_.GetParams().overwriteAllowed) return true;
    LogMessageBox(FormatStringId(IDS_NOT_REPLACEABLE, {CFileSpec(CStr(path)).GetFileName()}), &d, 2);
    return false;
  }

  bool OnFileOk(plat::FileDialog& d) override {
    bool ok = CheckFile(d);
    // Every dialog keeps its layout, the import's too: a layout without the
    // program's columns does not take them from the dialogs of its record
    // files (StoredColumns puts them back).
    StoreColumns(d.GetVisibleColumns());
    return ok;
  }

 private:
  CStr DialogFileName(plat::FileDialog& d) const {
    CStr n(d.GetFileName());
    if (n.IsEmpty()) n = s_.initialName_;
    if (n.IsEmpty()) n = u"*";
    return n;
  }

  bool CheckFile(plat::FileDialog& d) {
    const SFileSelectParams& p = s_.GetParams();
    plat::FileDialogItem item = d.GetCurrentSelection();
    if (p.kind > 12 || item.folder) return true;
    CFileSpec path(CStr(item.path));
    if (!path.FolderExists()) {
      LogMessageBox(FormatStringId(IDS_FOLDER_MISSING, {CFileSpec(path.GetFolder()).GetDisplayPath()}), &d, 2);
      return false;
    }
    if (p.mustExist) {
      if (!s_.GetFilters().MatchesAny(path)) {
        LogMessageBox(FormatStringId(IDS_NO_FILTER_MATCH, {path.GetFileName()}), &d, 2);
        return false;
      }
    } else {
      CFileSpec completed = path;
      CStr filterExt = CFileFilterList::ExtensionOf(s_.GetCurrentFilter());
      if (completed.GetExtension().IsEmpty()) {
        completed.SetExtension(filterExt);
      } else if (FindFileKindByPath(completed).kind == 0 || !s_.GetFilters().MatchesAny(completed)) {
        completed = CFileSpec(completed.GetFullPath() + filterExt);
      }
      if (completed.GetFullPath().Collate(path.GetFullPath()) != 0 && !filterExt.IsEmpty() && filterExt != u".*") {
        d.SetFileName(u"");
        d.SetFileName(completed.GetFileName().View());
        d.PostAccept();
        return false;
      }
    }
    s_.ChangeDirectory(path);
    CFileManager* fm = CFileManager::Get();
    CStr app = fm ? fm->GetCachedAttribute(path, FATTR_APP_NAME) : CStr();
    if (!app.IsEmpty() && !p.acceptForeignFiles && !s_.IsAcceptedAppName(app)) {
      CStr shown = app;
      if (fm && !fm->GetAppName(300).IsEmpty() && !fm->GetAppName(501).IsEmpty() && g_pFileSubsystem &&
          g_pFileSubsystem->IsCategory2File(path))
        shown += CStr(IDS_APP_SUFFIX);
      LogMessageBox(FormatStringId(IDS_FOREIGN_FILE, {path.GetFileName(), shown}), &d, 2);
      return false;
    }
    if (p.kind != 2 && !path.FileExists()) {
      if (!LogOkCancel(FormatStringId(IDS_CREATE_QUESTION, {path.GetFileName()}), &d, 2).IsYes()) return false;
    }
    if (!s_.skipStatusCheck_ && fm) {
      CStr st = fm->GetCachedAttribute(path, FATTR_STATUS);
      uint32_t mask = s_.GetAllowedStatus() & 0xFFFF;
      if (!st.IsEmpty() && mask != 0 && (static_cast<uint32_t>(WideStatusOf(st, CStr())) & mask) == 0) {
        LogMessageBox(CStr(IDS_STATUS_REFUSED), &d, 2);
        return false;
      }
    }
    return true;
  }

  // Entering a library: a library file, or the folder its place stands for
  // (the dialog lists a library by its first folder). The filter follows
  // the library's file type, and the dialog's name becomes that type's
  // wildcard, accepted at once so that the view is filtered by it.
  void HandleFolder(plat::FileDialog& d, bool useCurrentFilter) {
    CFileSpec folder(CStr(d.GetFolder()));
    CStr full = folder.GetFullPath();
    while (!full.IsEmpty() && full.GetAt(full.GetLength() - 1) == u'\\') full = full.Left(full.GetLength() - 1);
    CFileSpec asFile(full);
    int type = -1;
    if (asFile.GetExtension().CollateNoCase(u".library-ms") == 0) {
      type = FindFileTypeByLibraryName(asFile.GetStem());
    } else if (const int place = d.GetChosenPlace(); place >= 0 && place < int(d.GetPlaces().size())) {
      // Only going through the library's place enters it; the same folder
      // reached otherwise is a plain folder.
      const std::u16string& name = d.GetPlaces()[place].first;
      for (const auto& [placeName, placeType] : libraryPlaces_)
        if (placeName.Std() == name) type = placeType;
    }
    if (type < 0) return;
    if (type == FILETYPE_NONE) {
      // A library of no known type: only a large one is read fast.
      s_.SetInLibrary(CountMatchingFiles(d, CStr(full + u"\\"), true) > kFastPropertiesFrom);
      return;
    }
    s_.SetInLibrary(true);
    const CStr pattern = useCurrentFilter ? s_.GetCurrentFilter() : FindFileKindRow(type).pattern;
    const CStr ext = CFileFilterList::ExtensionOf(pattern);
    const auto& entries = s_.GetFilters().Entries();
    for (size_t i = 0; i < entries.size(); ++i) {
      if (CFileFilterList::ExtensionOf(entries[i].pattern).CollateNoCase(ext) != 0) continue;
      d.SetFileTypeIndex(static_cast<int>(i) + 1);
      s_.SetCurrentFilter(entries[i].pattern);
      CFileSpec name;
      name.SetFileName(DialogFileName(d));
      d.SetFileName(u"");
      d.SetFileName((CStr(u"*") + ext).View());
      const bool overwritePrompt = (d.GetOptions() & plat::FOS_OVERWRITEPROMPT) != 0;
      if (overwritePrompt) {
        okPosted_ = true;
        d.PostAccept();
      } else {
        d.Accept();
      }
      name.SetExtension(ext);
      pending_ = name;
      if (!overwritePrompt) d.SetFileName(pending_.GetFileName().View());
      break;
    }
  }

 public:
  // The places that stand for libraries: place name and file type.
  void SetLibraryPlaces(std::vector<std::pair<CStr, int>> places) { libraryPlaces_ = std::move(places); }

  // Files of the folder whose extension one of the current file type's
  // patterns has; with the limit the count stops past 500.
  static int CountMatchingFiles(plat::FileDialog& d, const CStr& folder, bool limit) {
    const int i = d.GetFileTypeIndex() - 1;
    const auto& types = d.GetFileTypes();
    const CStr pattern = i >= 0 && i < int(types.size()) ? CStr(types[i].second) : CStr(u"*.*");
    std::vector<CStr> exts = CFileFilterList::PatternExtensions(pattern);
    std::vector<std::string> names;
    plat::ListDir(CFileSpec(folder).NativePath(), names);
    int n = 0;
    for (const auto& native : names) {
      CFileSpec f;
      f.SetFileName(CStr(plat::Utf8ToUtf16(native)));
      for (const CStr& e : exts)
        if (e == u".*" || f.GetExtension().CollateNoCase(e) == 0) {
          ++n;
          break;
        }
      if (limit && n > kFastPropertiesFrom) break;
    }
    return n;
  }
  static constexpr int kFastPropertiesFrom = 500;

 private:
  std::vector<std::pair<CStr, int>> libraryPlaces_;

  CFileSelector& s_;
  CFileSpec pending_;
  bool firstFolder_ = true;
  bool allowNext_ = true;
  bool firstType_ = true;
  bool okPosted_ = false;
};

namespace {

// Adds the places; answers those that stand for libraries.
std::vector<std::pair<CStr, int>> AddPlaces(plat::FileDialog& d, bool save) {
  std::vector<std::pair<CStr, int>> libraries;
  for (int t = 0; t < 13; ++t) {
    CStr lib = GetLibraryPath(t);
    if (!lib.IsEmpty() && IsLibraryEnabled(t)) {
      // Libraries are listed by their folders: the dialog cannot open the
      // library file itself, so one existing folder stands for it: where
      // the library saves new files when saving, else its first folder.
      std::vector<CFileSpec> folders;
      if (GetLibraryFolders(CFileSpec(lib), folders) == 0 && !folders.empty()) {
        CFileSpec shown = save ? GetLibraryDefaultSaveFolder(t) : CFileSpec();
        if (shown.GetFolder().IsEmpty()) shown = folders.front();
        d.AddPlace(CFileSpec(lib).GetStem().View(), shown.GetFolder().View());
        libraries.emplace_back(CFileSpec(lib).GetStem(), t);
      }
    }
  }
  CStr data = GetDocumentShell().GetDataDir().GetFolder();
  if (!data.IsEmpty()) d.AddPlace(u"Documents", data.View());
  if (LogOnMode()) {
    CStr repo = GetDocumentShell().GetCustomRepositoryDir();
    if (!repo.IsEmpty()) d.AddPlace(u"Repository", repo.View());
  } else {
    d.AddPlace(u"Home", plat::StoredPath(plat::HomeDir()));
    d.AddPlace(u"Computer", u"Z:\\");
  }
  return libraries;
}

}  // namespace

int RunShellDialog(CFileSelector& s, const CStr& title) {
  const SFileSelectParams& p = s.GetParams();
  bool save = p.UsesSaveDialog();
  plat::FileDialog d(save ? plat::FileDialog::Save : plat::FileDialog::Open, s.GetParentWindow());
  d.SetOkButtonLabel(save ? CStr(IDS_SAVE_LABEL).View() : p.actionText.View());
  CStr ext = s.GetInitialPath().GetExtensionNoDot();
  if (ext.IsEmpty()) ext = CFileSpec(CStr(u"x") + CFileFilterList::ExtensionOf(p.filter)).GetExtensionNoDot();
  if (ext != u"*") d.SetDefaultExtension(ext.View());
  if (!title.IsEmpty()) d.SetTitle(title.View());
  CQdFileFilter filter(s, s.GetAllowedStatus());
  if (!save && p.kind > 2 && p.kind != 10)
    d.SetItemFilter([&filter](const plat::FileDialogItem& i) { return filter.IncludeItem(i); });
  std::vector<std::pair<CStr, int>> libraryPlaces = AddPlaces(d, save);
  std::vector<std::pair<std::u16string, std::u16string>> types;
  if (!save && p.kind == 10) {
    size_t n = 0;
    for (const auto& t : GetImportFileTypes()) {
      if (n++ >= kMaxImportTypes) break;
      types.emplace_back(t.description.Std(), t.pattern.Std());
      s.GetFilters().Add(t.description, t.pattern);
    }
  } else if (save || p.kind == 1 || (p.kind >= 3 && p.kind <= 9)) {
    for (const auto& e : s.GetFilters().Entries()) types.emplace_back(e.name.IsEmpty() ? e.pattern.Std() : e.name.Std(), e.pattern.Std());
  }
  d.SetFileTypes(types);
  std::vector<plat::FileDialogColumn> cols;
  for (const auto& pr : kProperties) cols.push_back({pr.name, pr.title, pr.width});
  d.SetAvailableColumns(cols);
  d.SetColumnProvider([](const std::u16string& path, const std::u16string& key) -> std::u16string {
    int32_t status;
    CStr id;
    const bool hasStatus = ReadProperties(CFileSpec(CStr(path)), status, id);
    if (key == u"Quorvane.Zadoravo.FileID") return id.Std();
    if (key == u"Quorvane.Zadoravo.Status") return hasStatus ? StatusTextOf(status, id).Std() : std::u16string();
    return std::u16string();
  });
  CDialogEventHandler handler(s);
  handler.SetLibraryPlaces(std::move(libraryPlaces));
  d.SetEvents(&handler);
  uint32_t options = 0;
  if (p.mustExist) options |= plat::FOS_PATHMUSTEXIST | plat::FOS_FILEMUSTEXIST;
  options |= plat::FOS_HIDEPINNEDPLACES | plat::FOS_FORCEFILESYSTEM;
  if (save) {
    options |= plat::FOS_OVERWRITEPROMPT;
    if (LogOnMode()) options |= plat::FOS_NOTESTFILECREATE;
  } else {
    if (p.kind == 12) options |= plat::FOS_PICKFOLDERS;
    if (p.multiSelect) options |= plat::FOS_ALLOWMULTISELECT;
  }
  d.SetOptions(options);
  CStr folder = s.GetCurrentFolder();
  if (IsLibraryPath(CFileSpec(folder))) {
    // A dialog started in a library opens on its first existing folder, as
    // the library's place does.
    std::vector<CFileSpec> folders;
    folder = GetLibraryFolders(CFileSpec(folder), folders) == 0 && !folders.empty() ? folders.front().GetFolder() : CStr();
  }
  if (!folder.IsEmpty()) d.SetFolder(folder.View());
  d.SetFileName(p.kind == 12 ? std::u16string_view() : s.GetFileName().View());
  if (p.kind != 12) d.SetFileTypeIndex(s.GetFilters().IndexOf(s.GetCurrentFilter()));
  if (!d.Show()) return 2;
  s.selected_.clear();
  CStr filterExt = CFileFilterList::ExtensionOf(s.GetCurrentFilter());
  for (const auto& r : d.GetResults()) {
    CFileSpec path{CStr(r)};
    if (p.kind == 12) {
      CFileSpec f;
      f.SetFolder(CStr(r));
      s.selected_.push_back(f.GetFolder());
      continue;
    }
    if (path.GetExtension().IsEmpty() && !filterExt.IsEmpty() && filterExt != u".*") path.SetExtension(filterExt);
    if (!path.IsEmpty()) s.selected_.push_back(path.GetFullPath());
  }
  return 1;
}
