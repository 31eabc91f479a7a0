#include "app/LibraryManagerDlg.h"

#include "app/Defaults.h"
#include "core/FormatText.h"
#include "core/Log.h"
#include "documents/ui/FileLibraries.h"
#include "documents/ui/LibraryFoldersDlg.h"
#include "forms/ButtonField.h"
#include "forms/QdComboField.h"
#include "platform/ui/Application.h"

namespace {
enum : unsigned { IDS_LIBRARY_MANAGER_TITLE = 2926, IDS_FOLDER_READY = 3660, IDS_FOLDER_NOT_CREATED = 3690 };
// The kinds of the library table; 13 stands for "no library".
constexpr int kLibraryKinds = 13;
constexpr int kNewFolderNameLimit = 20;
constexpr uint32_t kPrintableOrEmpty = 0x10020;
}  // namespace

CLibraryManagerDlg::CLibraryManagerDlg(plat::Window* parent)
    : CQdFormDialog(parent ? parent : plat::GetMainWindow(), IDD) {
  SetTitle(CStr(IDS_LIBRARY_MANAGER_TITLE));
}

bool CLibraryManagerDlg::InitFields() {
  choice_ = static_cast<CQdComboBoxField*>(AddField(new CQdComboBoxField(IDC_LIBRARY)));
  if (choice_) {
    bool first = true;
    for (int kind = 0; kind < kLibraryKinds; ++kind) {
      if (!IsLibraryEnabled(kind)) continue;
      CFileSpec path(GetLibraryPath(kind));
      if (path.IsEmpty() || !path.FileExists()) continue;
      choice_->AddItem(path.GetStem(), kind, first);
      first = false;
    }
  }
  if (CQdButtonField* manage = AddButtonField(IDC_MANAGE))
    manage->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, &CLibraryManagerDlg::OnManage);
  return CQdFormDialog::InitFields();
}

int CLibraryManagerDlg::OnManage(zEvent*) {
  if (!choice_) return 1;
  const int index = choice_->GetCurSel();
  if (index < 0) return 1;
  CFileSpec library(GetLibraryPath(choice_->GetItemData(index)));
  if (!IsLibraryPath(library)) return 1;
  // Folders that are gone are dropped from the library before it is shown.
  PruneLibraryFolders(library);
  ManageLibrary(this, library, CStr(u"Quorvane Library"), CStr(u"Manage Library folders and settings"));
  return 1;
}

CreateDirectoryDlg::CreateDirectoryDlg(plat::Window* parent)
    : CQdFormDialog(parent ? parent : plat::GetMainWindow(), IDD) {
  if (g_pDefaults) parent_ = g_pDefaults->GetDataDir().GetFolder();
}

bool CreateDirectoryDlg::InitFields() {
  AddDirSelectEditField(IDC_PARENT, parent_);
  AddTextEditField(name_, kNewFolderNameLimit, kPrintableOrEmpty, IDC_NAME);
  return CQdFormDialog::InitFields();
}

CStr CreateDirectoryDlg::GetNewFolderPath() const {
  CFileSpec parent;
  parent.SetFolder(parent_);
  // Without a name the parent folder itself is made (or found).
  return name_.IsEmpty() ? parent.GetFullPath() : parent.GetFullPath() + name_ + u"\\";
}

bool CreateDirectoryDlg::CanAccept() {
  const CStr path = GetNewFolderPath();
  CFileSpec folder;
  folder.SetFolder(path);
  const bool made = folder.CreateFolder();
  LogMessageBox(CStr(FormatFromStringId(made ? IDS_FOLDER_READY : IDS_FOLDER_NOT_CREATED) % folder.GetDisplayPath().ToWide()), nullptr,
                2);
  return true;
}
