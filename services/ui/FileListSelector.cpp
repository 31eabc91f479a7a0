#include "services/ui/FileListSelector.h"

#include "core/Log.h"
#include "documents/DocText.h"
#include "forms/ButtonField.h"
#include "forms/CheckField.h"
#include "forms/EventServer.h"
#include "forms/RedrawLock.h"
#include "platform/ui/Application.h"
#include "services/ui/SelectedFilesCtrl.h"

namespace {

// Labels of the template that come and go with the controls they name.
enum : int { IDC_FLIST_CHOSEN_LABEL = 1446, IDC_FLIST_NAME_LABEL = 1436 };

}  // namespace

SFileSelectParams GetFileListSelectParams() {
  SFileSelectParams p = GetFileSelectParams(11);
  p.templateId = IDD_FILE_LIST_SELECTOR;
  p.title = CStr();  // the template's caption
  p.nameField = 0;
  p.extraTextField = 0;
  p.multiSelect = 1;
  return p;
}

CFileListSelector::CFileListSelector(SFileSelectParams& params, std::vector<CStr>& chosenFiles, short& severalFiles,
                                     uint32_t mode, const CStr& initialPath, CFileSelectorInfo* info, int32_t maximum)
    : CFileSelector(params, initialPath, info, mode, CStr(), plat::GetMainWindow()),
      files_(chosenFiles),
      several_(severalFiles),
      maximum_(maximum) {
  chosen_ = new CSelectedFilesCtrl(this, IDC_FLIST_CHOSEN, files_);
  AddSubEditor(chosen_);
  removeButton_ = AddButtonField(IDC_FLIST_REMOVE);
  addButton_ = AddButtonField(IDC_FLIST_ADD);
  severalCheck_ = AddShortCheckField(several_, IDC_FLIST_SEVERAL);
  if (!HasMaximum()) {
    if (severalCheck_) {
      severalCheck_->GetClickedServer().AddHandler(SEventRegistration{
          0, 0,
          [this](zEvent*) {
            EnableAccept();
            ShowListsAsChecked();
            return 1;
          },
          kEventClicked, this});
    }
  } else if (severalCheck_) {
    severalCheck_->Hide();
  }
  if (addButton_) addButton_->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, &CFileListSelector::AddSelectedFiles);
  if (removeButton_)
    removeButton_->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, &CFileListSelector::RemoveSelectedFiles);
  chosen_->Refill();
}

int CFileListSelector::DoModal() {
  int r = plat::Dialog::DoModal();
  cancelled_ = r == plat::IDOK ? 0 : 1;
  return r;
}

bool CFileListSelector::InitFields() {
  bool result = CFileSelector::InitFields();
  // Rows made before the window existed were moved in by their texts; the
  // rows are rebuilt so that each entry keeps its place and colour.
  chosen_->Refill();
  if (!FindField(IDC_FSEL_NAME)) {
    for (int id : {static_cast<int>(IDC_FSEL_NAME), static_cast<int>(IDC_FLIST_NAME_LABEL)})
      if (plat::Window* w = GetDlgItem(id)) w->ShowWindow(false);
  }
  UpdateButtons();
  if (!HasMaximum()) ShowListsAsChecked();
  EnableAccept();
  return result;
}

void CFileListSelector::AddListItem(SFileSelectorEntry& entry, int index) {
  CFileSpec path(GetEntryPath(entry));
  for (const CStr& f : files_)
    if (CFileSpec(f) == path) return;
  CFileSelector::AddListItem(entry, index);
}

void CFileListSelector::UpdateAcceptButton() { EnableAccept(); }

int CFileListSelector::OnListDoubleClick(zEvent* e) { return AddSelectedFiles(e); }

bool CFileListSelector::CanAccept() {
  CFileSelectorInfo* info = GetDirectoryInfo();
  if (!info) return true;
  CStr folder;
  if (CQdField* f = FindField(IDC_FSEL_FOLDER); f && f->GetWnd() && !f->HasError()) folder = f->GetText();
  folder.Trim();
  if (folder.IsEmpty()) folder = GetCurrentFolder();
  info->SetDirectory(folder);
  return true;
}

int CFileListSelector::AddSelectedFiles(zEvent*) {
  plat::ListView& list = GetList();
  std::vector<int> rows = list.Exists() ? list.GetSelectedItems() : std::vector<int>();
  if (rows.empty()) return 0;
  if (!GetParams().IsMultiSelect()) return 1;
  CRedrawLock lockFiles(&list);
  CRedrawLock lockChosen(chosen_->GetList());
  std::vector<CStr> collected;
  for (int row : rows) {
    if (HasMaximum() && files_.size() + collected.size() >= static_cast<size_t>(maximum_)) {
      LogMessageBox(FormatStringId(IDS_FLIST_MAXIMUM_REACHED, {static_cast<int64_t>(maximum_)}), this, 2);
      break;
    }
    CStr path = GetRowPath(row);
    if (!path.IsEmpty()) collected.push_back(path);
  }
  chosen_->InsertFiles(collected);
  RefreshFileList();
  UpdateButtons();
  EnableAccept();
  return 1;
}

int CFileListSelector::RemoveSelectedFiles(zEvent*) {
  std::vector<int> rows = chosen_->GetSelectedRows();
  if (rows.empty()) return 0;
  CRedrawLock lockFiles(&GetList());
  CRedrawLock lockChosen(chosen_->GetList());
  for (auto it = rows.rbegin(); it != rows.rend(); ++it)
    if (*it >= 0 && static_cast<size_t>(*it) < files_.size()) files_.erase(files_.begin() + *it);
  chosen_->Refill();
  RefreshFileList();
  UpdateButtons();
  EnableAccept();
  return 1;
}

void CFileListSelector::UpdateButtons() {
  const int count = chosen_->GetRowCount();
  if (addButton_) addButton_->Enable(!HasMaximum() || count < maximum_);
  if (removeButton_) removeButton_->Enable(count >= 1);
}

void CFileListSelector::EnableAccept() {
  if (acceptField_) acceptField_->Enable(true);
  else if (plat::Window* accept = GetDlgItem(kAcceptButtonId)) accept->EnableWindow(true);
}

void CFileListSelector::ShowListsAsChecked() {
  if (!severalCheck_) return;
  const bool show = severalCheck_->IsChecked();
  if (CQdField* list = chosen_->GetList()) list->Show(show);
  if (removeButton_) removeButton_->Show(show);
  if (addButton_) addButton_->Show(show);
  if (plat::Window* label = GetDlgItem(IDC_FLIST_CHOSEN_LABEL)) label->ShowWindow(show);
  if (GetList().Exists()) GetList().ShowWindow(show);
}
