#include "documents/ui/FileSelector.h"

#include "documents/ui/FileLibraries.h"

#include <ctime>

#include "core/Log.h"
#include "platform/Locale.h"
#include "documents/DocText.h"
#include "documents/DocumentShell.h"
#include "documents/FileKinds.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "forms/DirSelectEditField.h"
#include "forms/EditField.h"
#include "forms/EventServer.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/ui/Application.h"
#include "platform/ui/Styles.h"

namespace {

CFileSelector::DestinationStepFactory& DestinationStepFactoryRef() {
  static CFileSelector::DestinationStepFactory f;
  return f;
}
// The stem of several report files of kinds 7 and 8.
constexpr unsigned kSeveralReportsStem = 1642;

enum : unsigned {
  IDS_OPEN_FAILED = 1404,
  IDS_ACCESS_DENIED_RETRY = 1405,
  IDS_CREATE_QUESTION = 1501,
  IDS_REPLACE_QUESTION = 1502,
  IDS_NOT_FOUND = 1504,
  IDS_STATUS_NOT_ALLOWED = 1518,
  IDS_STATUS_NEW_NOT_ALLOWED = 1519,
  IDS_FOLDER_MISSING = 1566,
};

bool HasLibraryExtension(const CFileSpec& p) { return p.GetExtension().CollateNoCase(u".library-ms") == 0; }

CStr ShortDateTime(int64_t t) {
  time_t tt = static_cast<time_t>(t);
  struct tm tmv {};
  localtime_r(&tt, &tmv);
  char buf[64];
  strftime(buf, sizeof buf, (plat::FullYearDatePattern() + " %H:%M").c_str(), &tmv);
  return CStr::FromUtf8(buf);
}

CStr WithSlash(CStr f) {
  if (!f.IsEmpty() && f.GetAt(f.GetLength() - 1) != u'\\') f += u'\\';
  return f;
}

bool NameHasWildcard(const CStr& name) { return name.Find(u'*') >= 0 || name.Find(u'?') >= 0; }

bool Complete(const CFileSpec& p) {
  return !p.GetRoot().IsEmpty() && !p.GetFileName().IsEmpty() && !p.GetExtension().IsEmpty() && !p.HasWildcards();
}

}  // namespace

CFileSelector::CFileSelector(SFileSelectParams& params, const CStr& initialPath, CFileSelectorInfo* info,
                             uint32_t allowedStatus, const CStr& extraText, plat::Window* parent)
    : CQdFormDialog(parent, params.templateId),
      params_(params),
      info_(info),
      allowedStatus_(allowedStatus),
      extraText_(extraText),
      parentWnd_(parent ? parent : plat::GetMainWindow()) {
  if (params_.showDestination && DestinationStepFactoryRef()) destinationStep_ = DestinationStepFactoryRef()(params_);
  initial_ = CFileSpec(initialPath);
  if (initial_.GetFolder().IsEmpty() && info_ && !info_->GetPath().GetFolder().IsEmpty()) {
    if (info_->IsLibrary()) {
      initial_ = info_->GetPath();
    } else {
      CStr name = initial_.GetFileName();
      initial_.SetFolder(info_->GetPath().GetFolder());
      initial_.SetFileName(name);
    }
  }
  bool library = HasLibraryExtension(initial_);
  if (!library) {
    CStr name = initial_.GetFileName();
    initial_.SetFolder(EnsureValidFolder(initial_.GetFolder(), IDS_FOLDER_MISSING, CStr()));
    initial_.SetFileName(name);
  }
  if (!params_.title.IsEmpty()) SetTitle(params_.title);
  folder_ = library ? initial_.GetFullPath() : initial_.GetFolder();
  dirText_ = folder_;
  if (!library && !initial_.GetExtension().IsEmpty()) filterPattern_ = u"*" + initial_.GetExtension();
  else if (!params_.filter.IsEmpty()) filterPattern_ = params_.filter;
  else if (library || !info_ || info_->GetPath().GetFileName().IsEmpty()) filterPattern_ = u"*.*";
  else filterPattern_ = info_->GetPath().GetFileName();
  currentFilter_ = filterPattern_;
  filters_.Add(CStr(), params_.filter);
  CFileSpec patternSpec;
  patternSpec.SetFileName(filterPattern_);
  const SFileKindRow* found = &FindFileKindByPath(patternSpec);
  // A library names its file type by its stem: the row is that type's.
  if (library && found->fileType != 13) found = &FindFileKindRow(FindFileTypeByLibraryName(initial_.GetStem()));
  const SFileKindRow& row = *found;
  if (row.kind != 0) {
    filters_.Clear();
    filters_.AddFileKind(row.kind);
  }
  fileName_ = (library || initial_.GetFileName().IsEmpty()) ? filterPattern_ : initial_.GetFileName();
  if (info_) {
    sortColumn_ = static_cast<int>(info_->GetSortColumn());
    sortAscending_ = info_->GetSortFlag() != 0;
  }
  if (params_.kind != 1 && params_.kind != 2) {
    if (params_.nameField) {
      nameField_ = new CQdTextEditField(IDC_FSEL_NAME, &fileName_, 0, 0x10200u, 0, 0);
      nameField_->setNotifyChanged([this] { OnFileNameChanged(nullptr); });
      AddField(nameField_);
      SetCurrentField(nameField_);
    }
    if (params_.extraTextField) {
      textField_ = new CQdTextEditField(IDC_FSEL_TEXT, &extraText_, 51, 0x10020u, 0, 0);
      AddField(textField_);
    }
    if (params_.statusFilter) {
      SStatusChoices choices = BuildStatusChoices(allowedStatus_);
      for (auto& k : choices.exclusions) exclude_.push_back(k);
    }
    if (params_.directoryField) {
      dirField_ = new CQdDirSelectEditField(IDC_FSEL_FOLDER, &dirText_);
      dirField_->setNotifyChanged([this] { OnDirectoryChanged(nullptr); });
      AddField(dirField_);
    }
  }
  initialName_ = fileName_;
  initialExtra_ = extraText_;
  initialFilter_ = filterPattern_;
}

CFileSelector::~CFileSelector() {
  if (Exists()) DestroyWindow();
}

void CFileSelector::SetFileType(int32_t kind) {
  if (initialFilter_flag_) {
    filters_.Clear();
    initialFilter_flag_ = false;
  }
  filters_.AddFileKind(kind);
}

void CFileSelector::SetFileTypeFilter(const std::vector<int32_t>& kinds, const CStr& combinedName) {
  if (initialFilter_flag_) {
    filters_.Clear();
    initialFilter_flag_ = false;
  }
  for (int32_t k : kinds) filters_.AddFileKind(k);
  filters_.AddCombined(combinedName);
}

void CFileSelector::AddCombinedFilter(const CStr& name) { filters_.AddCombined(name); }
void CFileSelector::AddAllFilesFilter() { filters_.AddAllFiles(); }

void CFileSelector::AddPattern(const CStr& appName) { include_.push_back(SFileKind(0, appName)); }

void CFileSelector::AddKindsOfCategory(int32_t key) {
  if (key == 0 || !g_pFileSubsystem) return;
  for (const auto& k : g_pFileSubsystem->GetRegisteredFileKinds())
    if (k.key == key) exclude_.push_back(k);
}

void CFileSelector::AddKinds(const std::vector<SFileKind>& kinds) {
  exclude_.insert(exclude_.end(), kinds.begin(), kinds.end());
}

void CFileSelector::SelectAllOnOpen() {
  if (params_.IsMultiSelect()) takeAll_ = true;
}

bool CFileSelector::IsAcceptedAppName(const CStr& appName) const {
  auto in = [&appName](const std::vector<SFileKind>& list) {
    for (const auto& k : list)
      if (k.text.CollateNoCase(appName) == 0) return true;
    return false;
  };
  if (in(exclude_)) return false;
  if (g_pFileSubsystem && g_pFileSubsystem->GetKindCategory(appName) != 0) return true;
  return in(include_);
}

CStr CFileSelector::GetSelectedPath() const { return selected_.empty() ? CStr() : selected_.front(); }

std::vector<CFileSpec> CFileSelector::GetSelectedFiles() const {
  std::vector<CFileSpec> out;
  for (const auto& s : selected_) out.emplace_back(s);
  return out;
}

void CFileSelector::SelectDirectoryInfoForFilter(const CFileSpec& path) {
  if (!info_ || params_.kind == 10 || !g_pFileSubsystem) return;
  CStr name;
  for (const auto& e : filters_.Entries()) {
    if (e.pattern.Find(CStr(u"; ")) >= 0) continue;
    if (CFileFilterList::ExtensionOf(e.pattern).CollateNoCase(path.GetExtension()) == 0) {
      name = e.name;
      break;
    }
  }
  for (const auto& r : GetFileKindTable()) {
    if (r.textId < 0) continue;
    if (CStr(static_cast<unsigned>(r.textId)) == name) {
      if (r.kind != 0) {
        int dir = DirectoryKindOfFileKind(r.kind);
        if (dir != 0) info_ = &g_pFileSubsystem->GetDirectoryInfo(dir);
      }
      return;
    }
  }
}

void CFileSelector::SetDestinationStepFactory(DestinationStepFactory factory) {
  DestinationStepFactoryRef() = std::move(factory);
}

std::vector<CFileSpec> CFileSelector::ChooseFiles() {
  if (DoModal() != 1 || IsCancelled()) return {};
  return GetSelectedFiles();
}

int CFileSelector::DoModal() {
  if (params_.UsesShellDialog()) {
    CStr title = params_.title;
    int r = RunShellDialog(*this, title);
    int answer = 0;
    if (r == 1) {
      cancelled_ = 0;
      CFileSpec chosen(GetSelectedPath());
      SelectDirectoryInfoForFilter(chosen);
      if (info_ && !chosen.IsEmpty()) info_->SetDirectory(chosen.GetFolder());
      answer = 1;
      if (destinationStep_) {
        // Several files make one report of their own name for the file lists
        // (kinds 7 and 8), whose name the user may change; every other kind
        // writes one file a sample, named "*" in several-files mode.
        const bool several = GetSelectedFiles().size() >= 2;
        const bool oneReport = params_.kind == 7 || params_.kind == 8;
        if (several) chosen.SetStem(oneReport ? CStr(kSeveralReportsStem) : CStr(u"*"));
        if (!destinationStep_->Run(*this, chosen, several && !oneReport)) {
          cancelled_ = 1;
          answer = 0;
        }
      }
    } else if (r == 2) {
      cancelled_ = 1;
    }
    if (CFileManager* fm = CFileManager::Get()) {
      std::vector<SFileListEntry> rows;
      fm->ListFiles(CFileSpec(WithSlash(folder_)), rows, include_, exclude_);
    }
    return answer;
  }
  int r = plat::Dialog::DoModal();
  cancelled_ = r == plat::IDOK ? 0 : 1;
  return r;
}

// The own dialog.

bool CFileSelector::InitFields() {
  CQdFormDialog::InitFields();
  if (!params_.title.IsEmpty()) SetWindowText(params_.title.View());
  if (plat::Window* accept = GetDlgItem(kAcceptButtonId))
    if (!params_.actionText.IsEmpty()) accept->SetWindowText(params_.actionText.View());
  if (params_.kind == 3 || params_.kind == 4) {
    if (textField_) textField_->Hide();
    if (plat::Window* l = GetDlgItem(IDC_FSEL_TEXT_LABEL)) l->ShowWindow(false);
  }
  if (!params_.extraTextField) {
    for (int id : {IDC_FSEL_TEXT, IDC_FSEL_TEXT_LABEL})
      if (plat::Window* w = GetDlgItem(id)) w->ShowWindow(false);
  }
  if (!params_.directoryField)
    if (plat::Window* w = GetDlgItem(IDC_FSEL_FOLDER)) w->ShowWindow(false);
  list_.SubclassDlgItem(IDC_FSEL_LIST, *this);
  list_.SetSingleSelection(!params_.IsMultiSelect());
  columns_ = GetFileColumns(HasStatusFilter(), params_.applicationColumn != 0, params_.descriptionColumn != 0);
  int h = list_.MeasureText(u"H");
  if (h <= 0) h = 7;
  if (HasStatusFilter() && status_.SubclassDlgItem(IDC_FSEL_STATUS, *this)) {
    SStatusChoices choices = BuildStatusChoices(allowedStatus_);
    for (auto& it : choices.items) {
      int i = status_.AddString(it.first.View());
      status_.SetItemData(i, it.second);
    }
    int wanted = info_ ? static_cast<int>(info_->GetStatusFilter()) : 0;
    int sel = -1, lastZero = -1;
    for (int i = 0; i < status_.GetCount(); ++i) {
      if (status_.GetItemData(i) == wanted && sel < 0) sel = i;
      if (status_.GetItemData(i) == 0) lastZero = i;
    }
    if (sel < 0) {
      sel = lastZero;
      wanted = 0;
    }
    status_.SetCurSel(sel);
    statusValue_ = wanted;
  } else if (plat::Window* w = GetDlgItem(IDC_FSEL_STATUS)) {
    w->ShowWindow(false);
  }
  for (size_t i = 0; i < columns_.size(); ++i)
    list_.InsertColumn(static_cast<int>(i), CStr(columns_[i].titleId).View(), columns_[i].widthLetters * h);
  if (!info_) {
    sortColumn_ = 0;
    sortAscending_ = true;
  }
  RefreshFileList();
  if (!initial_.HasWildcards()) OnListSelectionChanged(nullptr);
  if (status_.Exists() && status_.GetCurSel() > 0) OnStatusFilterChanged(nullptr);
  if (!GetCurrentField()) list_.TakeFocus();
  if (!params_.optionCombo) {
    for (int id : {IDC_FSEL_OPTION, IDC_FSEL_OPTION_LABEL, IDC_FSEL_OPTION_LABEL2})
      if (plat::Window* w = GetDlgItem(id)) w->ShowWindow(false);
  }
  if (nameField_ && nameField_->Exists()) GotoDlgCtrl(nameField_);
  return false;
}

bool CFileSelector::OnCommand(int id, int code) {
  if (id == IDC_FSEL_STATUS && code == plat::CBN_SELCHANGE) {
    OnStatusFilterChanged(nullptr);
    return true;
  }
  if (id == IDC_FSEL_LIST) {
    if (code == plat::LVN_ITEMCHANGED || code == plat::NM_CLICK) OnListSelectionChanged(nullptr);
    else if (code == plat::NM_DBLCLK) OnListDoubleClick(nullptr);
    else if (code == plat::LVN_COLUMNCLICK) ApplySort(list_.GetLastClickedColumn());
    return true;
  }
  return CQdFormDialog::OnCommand(id, code);
}

int CFileSelector::SortKey() const {
  int key = sortColumn_ >= 0 && sortColumn_ < static_cast<int>(columns_.size()) ? columns_[sortColumn_].key : 0;
  return sortAscending_ ? key : -key;
}

void CFileSelector::ApplySort(int column) {
  if (column < 0) return;
  if (column == sortColumn_) sortAscending_ = !sortAscending_;
  else {
    sortColumn_ = column;
    sortAscending_ = true;
  }
  FillList();
}

void CFileSelector::RefreshFileList() {
  entries_.clear();
  std::vector<SFileListEntry> rows;
  if (CFileManager* fm = CFileManager::Get()) {
    CFileSpec where(HasLibraryExtension(CFileSpec(folder_)) ? folder_ : WithSlash(folder_));
    fm->ListFiles(where, rows, include_, exclude_);
  }
  for (const auto& r : rows) {
    SFileSelectorEntry e(r);
    if (HasStatusFilter()) e.statusText = StatusTextOf(e.status, e.appName);
    entries_.push_back(std::move(e));
  }
  if (list_.Exists()) {
    FillList();
    list_.UpdateNow();
  }
}

void CFileSelector::FillList() {
  if (!list_.Exists()) return;
  list_.SetRedraw(false);
  list_.DeleteAllItems();
  CFileSpec pattern;
  pattern.SetFileName(filterPattern_);
  std::vector<SFileSelectorEntry*> shown;
  CFileManager* fm = CFileManager::Get();
  for (auto& e : entries_) {
    if (HasStatusFilter()) {
      int32_t status = e.status;
      if ((allowedStatus_ & ~0xFFu) && fm) {
        CFileSpec file(WithSlash(e.folder) + e.fileName);
        status = WideStatusOf(fm->GetCachedAttribute(file, FATTR_STATUS), e.appName);
      }
      if (!PassesStatusFilter(status, statusValue_)) continue;
    }
    CFileSpec name;
    name.SetFileName(e.fileName);
    if (!name.MatchesPattern(pattern)) continue;
    shown.push_back(&e);
  }
  std::vector<const SFileSelectorEntry*> order(shown.begin(), shown.end());
  SortFileEntries(order, SortKey());
  int index = 0;
  for (const SFileSelectorEntry* e : order) AddListItem(*const_cast<SFileSelectorEntry*>(e), index++);
  for (size_t i = 0; i < columns_.size(); ++i)
    list_.SetHeaderFormat(static_cast<int>(i), static_cast<int>(i) == sortColumn_
                                                   ? static_cast<uint32_t>(sortAscending_ ? plat::HDF_SORTUP : plat::HDF_SORTDOWN)
                                                   : 0u);
  list_.SetRedraw(true);
  UpdateAcceptButton();
}

void CFileSelector::AddListItem(SFileSelectorEntry& entry, int index) {
  int item = list_.InsertItem(-1, entry.fileName.View());
  list_.SetItemText(item, 1, entry.sampleId.View());
  entry.selected = entry.fileName == fileName_ ? 1 : 0;
  if (entry.selected) list_.EnsureVisible(item);
  list_.SetItemSelected(item, entry.selected != 0);
  for (size_t c = 2; c < columns_.size(); ++c) {
    CStr text;
    switch (columns_[c].key) {
      case FILECOL_DATE: text = ShortDateTime(entry.timeStamp); break;
      case FILECOL_STATUS: text = entry.statusText; break;
      case FILECOL_APPLICATION: text = entry.appName; break;
      case FILECOL_DESCRIPTION: text = entry.info; break;
      default: break;
    }
    list_.SetItemText(item, static_cast<int>(c), text.View());
  }
  list_.SetItemData(item, static_cast<int64_t>(reinterpret_cast<intptr_t>(&entry)));
}

CFileSpec CFileSelector::TypedPath() const {
  CFileSpec p;
  p.SetFolder(folder_);
  p.SetFileName(fileName_);
  if (p.GetExtension().IsEmpty() && !initial_.GetExtension().IsEmpty()) p.SetExtension(initial_.GetExtension());
  return p;
}

void CFileSelector::UpdateAcceptButton() {
  plat::Window* accept = GetDlgItem(kAcceptButtonId);
  if (!accept) return;
  bool enable = list_.Exists() && (list_.GetSelectedCount() > 0 || (list_.GetItemCount() > 0 && takeAll_));
  if (!enable) enable = Complete(TypedPath()) || params_.kind == 3 || params_.kind == 4;
  accept->EnableWindow(enable);
}

int CFileSelector::ChangeDirectory(const CFileSpec& path) {
  if (path.GetFolder().IsEmpty()) return 1;
  if (path.GetRoot().IsEmpty() || !path.RootExists()) return 0;
  if (!path.GetDirectory().IsEmpty() && !path.FolderExists()) return 0;
  if (path.GetFolder().Collate(folder_) == 0) return 0;
  folder_ = path.GetFolder();
  RefreshFileList();
  return 1;
}

void CFileSelector::AddSelectedItem(int index) {
  CStr path = GetRowPath(index);
  if (!path.IsEmpty()) selected_.push_back(path);
}

CStr CFileSelector::GetRowPath(int index) {
  if (!list_.Exists() || index < 0 || index >= list_.GetItemCount()) return CStr();
  auto* e = reinterpret_cast<SFileSelectorEntry*>(static_cast<intptr_t>(list_.GetItemData(index)));
  return e ? GetEntryPath(*e) : CStr();
}

CStr CFileSelector::GetEntryPath(const SFileSelectorEntry& e) const {
  return WithSlash(HasLibraryExtension(CFileSpec(folder_)) ? e.folder : folder_) + e.fileName;
}

int CFileSelector::OnStatusFilterChanged(zEvent*) {
  if (status_.Exists()) {
    int sel = status_.GetCurSel();
    statusValue_ = sel >= 0 ? static_cast<int32_t>(status_.GetItemData(sel)) : 0;
  }
  FillList();
  if (info_) info_->SetStatusFilter(static_cast<uint32_t>(statusValue_));
  return 1;
}

int CFileSelector::OnDirectoryChanged(zEvent*) {
  if (dirField_) dirField_->Load();
  CFileSpec p;
  p.SetFolder(dirText_);
  ChangeDirectory(p);
  return 1;
}

int CFileSelector::OnListSelectionChanged(zEvent*) {
  takeAll_ = false;
  if (!list_.Exists()) return 1;
  std::vector<int> sel = list_.GetSelectedItems();
  if (sel.size() == 1) fileName_ = CStr(list_.GetItemText(sel.front(), 0));
  else if (sel.size() > 1) fileName_ = filterPattern_;
  if (nameField_ && nameField_->Exists() && !sel.empty()) nameField_->Load();
  UpdateAcceptButton();
  return 1;
}

int CFileSelector::OnListDoubleClick(zEvent*) {
  if (list_.Exists() && list_.GetSelectedCount() > 0) OnAccept();
  else OnListSelectionChanged(nullptr);
  return 1;
}

int CFileSelector::OnFileNameChanged(zEvent*) {
  if (fileName_.Find(u'\\') > 0) {
    CFileSpec p(fileName_);
    if (!p.GetFolder().IsEmpty()) {
      folder_ = p.GetFolder();
      dirText_ = folder_;
      fileName_ = p.GetFileName();
      if (dirField_ && dirField_->Exists()) {
        dirField_->Load();
        if (dirField_->Validate() != 0) return 1;
      }
      if (nameField_) nameField_->Load();
      RefreshFileList();
    }
  }
  if (list_.Exists()) {
    for (int i = 0; i < list_.GetItemCount(); ++i)
      if (CStr(list_.GetItemText(i, 0)) == fileName_) return 1;
    for (int i = 0; i < list_.GetItemCount(); ++i) list_.SetItemSelected(i, false);
  }
  CFileSpec last;
  last.SetFileName(CFileSpec(fileName_).GetFileName());
  fileName_ = last.GetFileName();
  if (nameField_ && nameField_->Exists()) nameField_->Load();
  bool changed = false;
  if (fileName_.Collate(filterPattern_) != 0 && NameHasWildcard(fileName_)) {
    filterPattern_ = fileName_;
    changed = true;
  }
  FillList();
  if (!changed) UpdateAcceptButton();
  return 1;
}

bool CFileSelector::CanAccept() {
  if (info_) info_->SetSort(static_cast<uint32_t>(sortColumn_), sortAscending_ ? 1u : 0u);
  if (dirField_ && dirField_->HasError()) return false;
  if (nameField_ && GetCurrentField() == nameField_) {
    nameField_->Save();
    OnFileNameChanged(nullptr);
    if (NameHasWildcard(fileName_) && list_.GetSelectedCount() == 0 && !takeAll_) return false;
  }
  folder_.Trim();
  fileName_.Trim();
  extraText_.Trim();
  selected_.clear();
  CFileSpec typed = TypedPath();
  std::vector<int> sel = list_.Exists() ? list_.GetSelectedItems() : std::vector<int>();
  // A selection in the list always names existing entries (typing another
  // name clears it), so it is taken whether or not the name is a wildcard.
  if (!sel.empty()) {
    if (params_.IsMultiSelect()) {
      for (int i : sel) AddSelectedItem(i);
    } else {
      AddSelectedItem(sel.front());
    }
  } else if (takeAll_ && list_.GetItemCount() > 0) {
    for (int i = 0; i < list_.GetItemCount(); ++i) AddSelectedItem(i);
  } else {
    if (!Complete(typed)) return false;
    if (HasStatusFilter() && typed.FileExists()) {
      while (!typed.IsWritable()) {
        SLogAnswer a = LogOkCancel(FormatStringId(IDS_ACCESS_DENIED_RETRY, {typed.GetCompactPath(54)}), this, 2);
        if (!a.IsYes()) return false;
      }
      // Only its first bytes: the file is looked at, not read whole.
      char head[64];
      plat::File peek;
      if (peek.Open(typed.NativePath(), plat::File::ReadOnly) != 0 || peek.ReadAt(0, head, sizeof head) < 0) {
        LogMessageBox(FormatStringId(IDS_OPEN_FAILED, {typed.GetFileName()}), this, 2);
        return false;
      }
      CFileManager* fm = CFileManager::Get();
      CStr statusText = fm ? fm->GetCachedAttribute(typed, FATTR_STATUS) : CStr();
      uint32_t status = static_cast<uint32_t>(WideStatusOf(statusText, CStr()));
      if (allowedStatus_ != 0 && ((status & allowedStatus_) & 0xFFFF) == 0) {
        LogMessageBox(FormatStringId(status == 8 ? IDS_STATUS_NEW_NOT_ALLOWED : IDS_STATUS_NOT_ALLOWED,
                                     {typed.GetFileName()}),
                      this, 2);
        return false;
      }
    }
    selected_.push_back(typed.GetFullPath());
  }
  CFileSpec first(selected_.front());
  if (!first.FileExists()) {
    if (params_.mustExist) {
      LogMessageBox(FormatStringId(IDS_NOT_FOUND, {first.GetDisplayPath()}), this, 2);
      selected_.clear();
      return false;
    }
    if (params_.kind == 3 || params_.kind == 4) {
      if (!LogYesNo(FormatStringId(IDS_CREATE_QUESTION, {first.GetFileName()}), this, 2).IsYes()) {
        selected_.clear();
        return false;
      }
    }
  } else if (params_.kind >= 14) {
    if (!params_.overwriteAllowed ||
        !LogYesNo(FormatStringId(IDS_REPLACE_QUESTION, {first.GetDisplayPath()}), this, 2).IsYes()) {
      selected_.clear();
      return false;
    }
  }
  if (list_.Exists()) list_.DeleteAllItems();
  if (info_) info_->SetDirectory(folder_);
  return true;
}

bool CFileSelector::CanCancel() {
  if (list_.Exists()) list_.DeleteAllItems();
  entries_.clear();
  return true;
}

// Callers' helpers.

CFileSpec FindFileByAttribute(int32_t fileType, uint16_t attribute, const CStr& value) {
  CFileManager* fm = CFileManager::Get();
  if (!fm || !g_pFileSubsystem) return CFileSpec();
  CStr folder = WithSlash(g_pFileSubsystem->GetFileTypeFolder(fileType));
  CStr ext = CFileFilterList::ExtensionOf(FindFileKindRow(fileType).pattern);
  std::vector<SFileListEntry> rows;
  // A library's files are looked for in all its folders.
  const CFileSelectorInfo& info = g_pFileSubsystem->GetFileTypeDirectoryInfo(fileType);
  fm->ListFiles(info.IsLibrary() ? info.GetPath() : CFileSpec(folder), rows, {}, {});
  for (const auto& r : rows) {
    CFileSpec p(WithSlash(r.folder.IsEmpty() ? folder : r.folder) + r.fileName);
    if (p.GetExtension().CollateNoCase(ext) != 0) continue;
    if (fm->GetCachedAttribute(p, attribute).Collate(value) == 0) return p;
  }
  return CFileSpec();
}

CFileSpec SelectEmfExportPath() {
  SFileSelectParams p = GetFileSelectParams(1);
  p.SetTitleId(2655);
  p.SetActionTextId(2432);
  p.SetMultiSelect(false);
  p.SetMustExist(true);
  CStr start = WithSlash(GetDocumentShell().GetDataDir().GetFolder()) + u"*.EMF";
  CFileSelector sel(p, start, nullptr, 0);
  sel.SetFileTypeFilter({33, 34}, CStr(1353u));
  if (sel.DoModal() != 1) return CFileSpec();
  return CFileSpec(sel.GetSelectedPath());
}

void InstallFileSelector() {
  CFileManager::SetLibraryFolderSource(
      [](const CFileSpec& library, std::vector<CFileSpec>& folders) { return GetLibraryFolders(library, folders) == 0; });
  SetFileTypeLibrarySource({[](int fileType) -> CFileSelectorInfo* {
                              return LibraryExists(fileType) ? &GetLibraryDirectoryInfo(fileType) : nullptr;
                            },
                            [](int fileType) { return GetLibraryDefaultSaveFolder(fileType); }});
  SetFolderBrowser([](const CStr& startPath, plat::Window* parent, CStr& chosen) {
    SFileSelectParams p = GetFileSelectParams(12);
    CFileSelector sel(p, startPath, nullptr, 0, CStr(), parent);
    if (sel.DoModal() != 1) return false;
    chosen = sel.GetSelectedPath();
    return true;
  });
}
