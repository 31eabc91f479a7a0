#include "documents/ui/LibraryFoldersDlg.h"

#include <algorithm>

#include "core/Log.h"
#include "documents/DocText.h"
#include "documents/ui/FileLibraries.h"
#include "forms/DirSelectEditField.h"
#include "platform/ui/Styles.h"

namespace {
enum : unsigned { IDS_LIBRARY_NOT_WRITTEN = 1538 };
}

CLibraryFoldersDlg::CLibraryFoldersDlg(plat::Window* owner, const CFileSpec& library, const CStr& title,
                                       const CStr& instruction)
    : plat::Dialog(IDD, owner), library_(library), title_(title), instruction_(instruction) {
  readable_ = ReadLibraryFolders(library_, folders_, defaultSave_);
}

bool CLibraryFoldersDlg::OnInitDialog() {
  if (!title_.IsEmpty()) SetWindowText(title_.View());
  if (plat::Window* t = GetDlgItem(IDC_TEXT)) t->SetWindowText(instruction_.View());
  list_.SubclassDlgItem(IDC_LIST, *this);
  Refill(folders_.empty() ? -1 : 0);
  return plat::Dialog::OnInitDialog();
}

void CLibraryFoldersDlg::Refill(int select) {
  list_.ResetContent();
  for (const CFileSpec& f : folders_) list_.AddString(f.GetDisplayPath().View());
  if (select >= 0 && select < list_.GetCount()) list_.SetCurSel(select);
  const bool save = defaultSave_ >= 0 && defaultSave_ < static_cast<int>(folders_.size());
  if (plat::Window* s = GetDlgItem(IDC_SAVE))
    s->SetWindowText(save ? folders_[static_cast<size_t>(defaultSave_)].GetDisplayPath().View() : std::u16string_view());
  const bool any = list_.GetCurSel() >= 0;
  for (int id : {IDC_REMOVE, IDC_SAVE_HERE})
    if (plat::Window* b = GetDlgItem(id)) b->EnableWindow(any);
}

void CLibraryFoldersDlg::AddFolder() {
  CFileSpec start = folders_.empty() ? library_ : folders_.front();
  start.SetFileName(u"*.*");
  CStr chosen;
  if (!BrowseForFolder(start.GetFullPath(), this, chosen)) return;
  CFileSpec folder;
  folder.SetFolder(chosen);
  if (!folder.FolderExists()) return;
  auto it = std::find(folders_.begin(), folders_.end(), folder);
  if (it != folders_.end()) {
    Refill(static_cast<int>(it - folders_.begin()));
    return;
  }
  folders_.push_back(folder);
  // The first folder of an empty library is where new files go.
  if (defaultSave_ < 0) defaultSave_ = 0;
  Refill(static_cast<int>(folders_.size()) - 1);
}

bool CLibraryFoldersDlg::OnCommand(int id, int code) {
  if (code == plat::BN_CLICKED) {
    const int i = list_.GetCurSel();
    switch (id) {
      case IDC_ADD:
        AddFolder();
        return true;
      case IDC_REMOVE:
        if (i >= 0 && i < static_cast<int>(folders_.size())) {
          folders_.erase(folders_.begin() + i);
          if (defaultSave_ == i) defaultSave_ = folders_.empty() ? -1 : 0;
          else if (defaultSave_ > i) --defaultSave_;
          Refill(std::min(i, static_cast<int>(folders_.size()) - 1));
        }
        return true;
      case IDC_SAVE_HERE:
        if (i >= 0 && i < static_cast<int>(folders_.size())) {
          defaultSave_ = i;
          Refill(i);
        }
        return true;
      default:
        break;
    }
  }
  if (id == IDC_LIST && code == plat::LBN_SELCHANGE) {
    Refill(list_.GetCurSel());
    return true;
  }
  return plat::Dialog::OnCommand(id, code);
}

void CLibraryFoldersDlg::OnOK() {
  if (!WriteLibraryFile(library_, folders_, std::max(defaultSave_, 0))) {
    // The library stays as it was; the dialog stays open for another try.
    LogMessageBox(FormatStringId(IDS_LIBRARY_NOT_WRITTEN, {library_.GetDisplayPath()}), this, 2);
    return;
  }
  plat::Dialog::OnOK();
}

bool ManageLibrary(plat::Window* owner, const CFileSpec& library, const CStr& title, const CStr& instruction) {
  CLibraryFoldersDlg dlg(owner, library, title, instruction);
  if (!dlg.IsReadable()) return false;
  return dlg.DoModal() == plat::IDOK;
}
