#include "documents/ui/FileSelectCombo.h"

#include "documents/DocumentShell.h"
#include "documents/FileKinds.h"
#include "documents/FileManager.h"
#include "documents/FileSelectorInfo.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleBase.h"
#include "documents/ui/FileLibraries.h"
#include "documents/ui/FileSelector.h"
#include "documents/ui/FileSelectParams.h"
#include "platform/ui/Application.h"

namespace {

CFileSpec FolderSpec(const CStr& folder) {
  CFileSpec f;
  f.SetFolder(folder);
  return f;
}

bool SameExtension(const CFileSpec& file, const CStr& pattern) {
  return file.GetExtension().CollateNoCase(CFileSpec(pattern).GetExtension()) == 0;
}

// The component file type whose pattern has the pattern's extension; 13 for
// a pattern of no such type.
int FileTypeOfPattern(const CStr& pattern) {
  const SFileKindRow& row = FindFileKindByPath(CFileSpec(pattern));
  return SameExtension(CFileSpec(row.pattern), pattern) ? row.fileType : FILETYPE_NONE;
}

// A library file as it is, anything else as a folder.
CFileSpec LocationSpec(const CStr& where) {
  if (where.IsEmpty()) return CFileSpec();
  CFileSpec asFile(where);
  return IsLibraryPath(asFile) ? asFile : FolderSpec(where);
}

}  // namespace

CComboAddBrowseCtrl::CComboAddBrowseCtrl(int controlId, CStr* boundText, CFileSelectorInfo* directory,
                                         const CStr& pattern)
    : CQdComboBoxField(controlId), bound_(boundText), browseText_(CStr(IDS_COMBO_BROWSE)), pattern_(pattern),
      directory_(directory) {
  for (const CFileSpec& folder : ListedFolders()) watched_[folder.GetFolder()] = 0;
}

CComboAddBrowseCtrl::~CComboAddBrowseCtrl() = default;

CFileSpec CComboAddBrowseCtrl::ListedFolder() const {
  // The files of a component type live where that type's files are kept
  // (its library when the edition has one); other patterns in the combo's
  // own folder.
  const int type = FileTypeOfPattern(pattern_);
  CStr where;
  if (type != FILETYPE_NONE) {
    where = GetLibraryPath(type);
    if (where.IsEmpty() && g_pFileSubsystem) where = g_pFileSubsystem->GetFileTypeDirectory(type);
  }
  if (where.IsEmpty() && directory_) where = GetDirectoryInfoDisplay(*directory_);
  return LocationSpec(where);
}

std::vector<CFileSpec> CComboAddBrowseCtrl::ListedFolders() const {
  const CFileSpec location = ListedFolder();
  std::vector<CFileSpec> folders;
  if (location.IsEmpty()) return folders;
  if (IsLibraryPath(location)) GetLibraryFolders(location, folders);
  else folders.push_back(location);
  return folders;
}

void CComboAddBrowseCtrl::AddAttributeFilter(uint16_t attribute, const CStr& value, bool mustEqual) {
  if (attribute == 0x7fff) {
    filters_.clear();
    return;
  }
  filters_.push_back({mustEqual, value, attribute});
}

void CComboAddBrowseCtrl::AddAttributeFilter(uint16_t attribute, uint8_t value) {
  AddAttributeFilter(attribute, CStr::FromUtf8(std::to_string(value)), true);
}

bool CComboAddBrowseCtrl::PassesAttributeFilters(const CFileSpec& file) const {
  CFileManager* fm = CFileManager::Get();
  for (const SFilter& f : filters_) {
    CStr value = fm ? fm->GetCachedAttribute(file, f.attribute) : CStr();
    if (value.IsEmpty()) continue;
    if ((value.Collate(f.value) == 0) != f.mustEqual) return false;
  }
  return true;
}

void CComboAddBrowseCtrl::SelectText(const CStr& text) {
  *bound_ = text;
  Refill(true);
}

bool CComboAddBrowseCtrl::FoldersChanged() {
  // Every folder the list is made of; a folder that joined a library counts
  // as a change (one that left it is not noticed).
  bool changed = false;
  for (const CFileSpec& folder : ListedFolders()) {
    const uint64_t now = folder.FolderExists() ? folder.GetFolderWriteTime() : 0;
    auto it = watched_.find(folder.GetFolder());
    if (it == watched_.end()) {
      watched_[folder.GetFolder()] = now;
      changed = true;
    } else if (it->second != now) {
      it->second = now;
      changed = true;
    }
  }
  return changed;
}

void CComboAddBrowseCtrl::Refill(bool forced) {
  const bool changed = FoldersChanged();
  if (!changed && !forced) return;
  plat::WaitCursor wait;
  std::vector<SComboEntry> entries;
  if (!extraEntry_.IsEmpty()) entries.push_back({extraEntry_, CFileSpec(), false});
  const bool placeholder = keepCurrent_ && !bound_->IsEmpty();
  if (placeholder) entries.push_back({*bound_, CFileSpec(), true});
  const size_t head = entries.size() - (placeholder ? 1 : 0);
  FillEntries(entries);
  if (placeholder) {
    // A listed file with the bound text takes the placeholder's place. The
    // texts compare with case: "n2" bound beside a file "N2" are two names.
    for (size_t i = head + 1; i < entries.size(); ++i) {
      if (!entries[i].file.IsEmpty() && entries[i].text.Collate(entries[head].text) == 0) {
        entries[i].select = entries[head].select;
        entries.erase(entries.begin() + static_cast<long>(head));
        break;
      }
    }
  }
  ResetContent();
  entryFiles_.clear();
  for (const SComboEntry& e : entries) {
    entryFiles_.push_back(e.file);
    AddItem(e.text, e.file.IsEmpty() ? -1 : static_cast<int>(entryFiles_.size() - 1), e.select);
  }
  if (showBrowse_) AddItem(GetBrowseEntryText(), -1, false);
  if (Exists()) lastSelection_ = GetCurSel();
}

void CComboAddBrowseCtrl::UpdateList() {
  if (showBrowse_) AddItem(GetBrowseEntryText(), -1, false);
  if (Exists()) lastSelection_ = GetCurSel();
}

bool CComboAddBrowseCtrl::SetContainer(CQdEditorBase* container) {
  bool r = CQdComboBoxField::SetContainer(container);
  lastSelection_ = GetCurSel();
  return r;
}

CStr CComboAddBrowseCtrl::GetText(int index) {
  CStr t = CQdComboBoxField::GetText(index);
  const CStr prefix(u"\u2022 ");
  if (t.Left(prefix.GetLength()) == prefix) t = t.Mid(prefix.GetLength());
  return t;
}

int CComboAddBrowseCtrl::OnSelect(uint16_t attribute, uint16_t dataId) {
  const int sel = GetCurSel();
  if (sel < 0) {
    lastSelection_ = sel;
    return 0;
  }
  if (IsBrowseText(GetText(sel)) && GetItemData(sel) == -1) {
    SFileSelectParams params = GetFileSelectParams(4);
    params.SetTitleId(1613);
    params.SetActionTextId(2429);
    params.SetMultiSelect(false);
    params.SetMustExist(!(creator_ && creator_->CanCreate()));
    // The kind's parameters belong to another file kind: the dialog
    // proposes the combo's own, also where it starts in a library.
    if (!pattern_.IsEmpty()) params.SetFilter(pattern_);
    // The dialog opens where files of this kind are kept: the type's
    // library when there is one, else the listed folder.
    const int type = FileTypeOfPattern(pattern_);
    CFileSpec start;
    CFileSelectorInfo* info = directory_;
    if (type != FILETYPE_NONE && LibraryExists(type)) {
      info = &GetLibraryDirectoryInfo(type);
      start = info->GetPath();
    } else {
      start = ListedFolder();
      if (IsLibraryPath(start)) start = CFileSpec();
      start.SetFileName(pattern_);
    }
    auto selector = std::make_unique<CFileSelector>(params, start.GetFullPath(), info, 0u, CStr(), nullptr);
    if (dataId) {
      // Files of the other instrument families are not offered.
      static const std::pair<uint16_t, int32_t> kCategories[] = {{300, 2}, {501, 1}, {901, 5}, {625, 4},
                                                                 {1401, 7}, {650, 6}, {907, 8}};
      for (const auto& [id, key] : kCategories)
        if (id != dataId) selector->AddKindsOfCategory(key);
    }
    if (int32_t kind = FindFileKindByPath(CFileSpec(pattern_)).kind) selector->SetFileType(kind);
    std::vector<CFileSpec> chosen = selector->ChooseFiles();
    if (chosen.empty()) {
      SelectRaw(lastSelection_, true);
      lastSelection_ = GetCurSel();
      return 0;
    }
    // The browse entry goes; the file comes before it again.
    CFileSpec file = chosen.front();
    if (!file.FileExists() && creator_ && creator_->CanCreate()) creator_->Create(file);
    CStr text = CFileManager::Get() ? CFileManager::Get()->GetCachedAttribute(file, attribute) : CStr();
    if (text.IsEmpty()) text = file.GetStem();
    // Rebuild the tail: the entries without the browse entry, the file, the browse entry.
    std::vector<SComboEntry> keep;
    for (size_t i = 0; i < entryFiles_.size(); ++i) keep.push_back({CQdComboBoxField::GetText(static_cast<int>(i)), entryFiles_[i], false});
    ResetContent();
    std::vector<CFileSpec> files = entryFiles_;
    entryFiles_.clear();
    for (size_t i = 0; i < keep.size(); ++i) {
      entryFiles_.push_back(files[i]);
      AddItem(keep[i].text, files[i].IsEmpty() ? -1 : static_cast<int>(i), false);
    }
    entryFiles_.push_back(file);
    const int index = AddItem(text, static_cast<int>(entryFiles_.size() - 1), true);
    AddItem(browseText_, -1, false);
    SelectRaw(index, true);
    *bound_ = text;
  }
  const int now = GetCurSel();
  const int answer = now == lastSelection_ ? 1 : 2;
  lastSelection_ = now;
  return answer;
}

int CComboAddBrowseCtrl::Select(uint16_t attribute) {
  // An adsorptive chosen for the document in the active window offers only
  // that family's files.
  uint16_t dataId = 0;
  if (pattern_.CollateNoCase(u"*.ADP") == 0)
    if (CCoordSubset* root = GetDocumentShell().GetActiveRootDocument())
      for (uint16_t id : {300, 501, 901, 625, 1401, 650})
        if (root->MatchesType(static_cast<EFMDataID>(id))) {
          dataId = id;
          break;
        }
  return OnSelect(attribute, dataId);
}

void CComboAddBrowseCtrl::OnEditTextChanged() {
  // Only a combo with an edit part has typed text; a drop-down list has none.
  *bound_ = Exists() && IsEditable() ? CStr(GetWindowText()) : CStr();
}

CFileSelectComboField::CFileSelectComboField(int controlId, CFileSelectorInfo* directory, CStr* boundText,
                                             const CStr& pattern, bool keepCurrent, const CStr& modelFilter,
                                             uint16_t dataId, bool dataIdGiven)
    : CComboAddBrowseCtrl(controlId, boundText, directory, pattern), modelFilter_(modelFilter), dataId_(dataId),
      dataIdGiven_(dataIdGiven) {
  keepCurrent_ = keepCurrent;
}

void CFileSelectComboField::OnDropDown() {
  selectionState_ = 0;
  Refill(true);
}

void CFileSelectComboField::FillEntries(std::vector<SComboEntry>& entries) {
  CFileManager* fm = CFileManager::Get();
  if (!fm) return;
  std::vector<SFileListEntry> rows;
  // Every record file of the folder (of each folder of a library, in the
  // library's order): those that carry an application name.
  for (const CFileSpec& folder : ListedFolders()) {
    std::vector<SFileListEntry> listed;
    fm->ListFiles(folder, listed, {SFileKind(0, CStr())}, {});
    for (SFileListEntry& r : listed) {
      if (r.folder.IsEmpty()) r.folder = folder.GetFolder();
      rows.push_back(std::move(r));
    }
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    const SFileListEntry& row = rows[i];
    CStr model = row.appName;
    bool modelMatches = modelFilter_.IsEmpty() || model == modelFilter_;
    if (!modelMatches && CFileSpec(pattern_).GetExtension().CollateNoCase(u".ADP") == 0 && model == CStr(u"Dobz") &&
        (modelFilter_ == CStr(u"Dobz Chemi") || modelFilter_ == CStr(u"Dobz Dynamic Chemi")))
      modelMatches = true;
    if (!modelMatches) continue;
    CFileSpec file = FolderSpec(row.folder);
    file.SetFileName(row.fileName);
    if (!SameExtension(file, pattern_)) continue;
    if (!PassesAttributeFilters(file) || !AcceptFile(file) || !AcceptFileMore(file)) continue;
    const bool select = selectFirst_ && bound_->IsEmpty() && i == 0;
    entries.push_back({file.GetStem(), file, select});
  }
}

bool CFileSelectComboField::OnSelectionChange() {
  selectionState_ = dataIdGiven_ ? OnSelect(4, dataId_) : Select(4);
  if (selectionState_ == 0) return false;
  const int sel = GetCurSel();
  return sel >= 0 && GetItemData(sel) != -1;
}

bool CFileSelectComboField::SelectedFile(CFileSpec& out, bool forced) {
  if (!forced && (selectionState_ == 0 || selectionState_ == 1)) return false;
  const int sel = GetCurSel();
  if (sel < 0) return false;
  const int data = GetItemData(sel);
  if (data < 0 || static_cast<size_t>(data) >= entryFiles_.size()) return false;
  *bound_ = GetText(sel);
  out = entryFiles_[static_cast<size_t>(data)];
  return true;
}

bool CFileSelectComboField::GetSelectedFile(CFileSpec& out) { return SelectedFile(out, false); }
bool CFileSelectComboField::GetSelectedFileForced(CFileSpec& out) { return SelectedFile(out, true); }

CMethodCombo::CMethodCombo(int controlId, CStr* boundText, uint16_t dataId, const CStr& modelFilter)
    : CFileSelectComboField(controlId, g_pFileSubsystem ? &g_pFileSubsystem->GetFileTypeDirectoryInfo(3) : nullptr,
                            boundText, u"*.MTH", true, modelFilter, dataId, true),
      methodDataId_(dataId) {}

void CMethodCombo::FillEntries(std::vector<SComboEntry>& entries) {
  CSampleBase* def = g_pFileSubsystem ? g_pFileSubsystem->GetDefaultSample(methodDataId_) : nullptr;
  entries.push_back({CStr(IDS_COMBO_DEFAULT_METHOD), def ? def->GetFileSpec() : CFileSpec(), false});
  CFileSelectComboField::FillEntries(entries);
}
