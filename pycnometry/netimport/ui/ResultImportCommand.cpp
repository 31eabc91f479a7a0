#include "pycnometry/netimport/ui/ResultImportCommand.h"

#include "forms/QdMenu.h"
#include "pycnometry/netimport/ui/UpdateDlg.h"

namespace NRestImport {

namespace {

struct SImportState {
  CFileSpec settingsFile;
  std::vector<SModelDownloadData> models;
  plat::Window* mainWindow = nullptr;
  CUpdateDlg* open = nullptr;
};

SImportState& State() {
  static SImportState state;
  return state;
}

int g_importMenuOwner;

}  // namespace

CUpdateDlg* GetOpenImportDialog() { return State().open; }
void SetOpenImportDialog(CUpdateDlg* dialog) { State().open = dialog; }

void SetupDownload(unsigned commandId, const CFileSpec& settingsFile, std::vector<SModelDownloadData> models,
                   CQdMenu& menu, plat::Window* mainWindow) {
  State().settingsFile = settingsFile;
  State().models = std::move(models);
  State().mainWindow = mainWindow;
  const int id = static_cast<int>(commandId);
  if (menu.FindPopupOf(id) < 0) {
    const int file = menu.FindPopupOf(1017);
    if (file >= 0) {
      // Beside the other imports of the File menu.
      int position = menu.GetItemCount({file});
      const std::vector<plat::MenuItemInfo> items = menu.GetItems({file});
      for (size_t i = 0; i < items.size(); ++i)
        if (items[i].id == 1017 || items[i].id == 50000) position = static_cast<int>(i) + 1;
      // The command's own string names it; a command id without one takes
      // the import's text.
      CStr text(static_cast<unsigned>(commandId));
      if (text.IsEmpty()) text = CStr(static_cast<unsigned>(IDS_IMPORT_MENU_TEXT));
      menu.InsertItem({file}, position, id, text.Std());
    }
  }
  menu.AddCommand([](zEvent*) { return ShowImportDialog(); }, &g_importMenuOwner, commandId);
}

int ShowImportDialog() {
  SImportState& s = State();
  if (s.open) {
    if (s.open->Exists()) {
      s.open->ShowWindow(true);
      s.open->TakeFocus();
    }
    return 1;
  }
  auto* dialog = new CUpdateDlg(s.mainWindow, s.settingsFile, s.models);
  if (!dialog->Exists()) {
    // The template is missing: nothing was shown, nothing deletes it later.
    if (s.open == dialog) s.open = nullptr;
    delete dialog;
  }
  return 1;
}

}  // namespace NRestImport
