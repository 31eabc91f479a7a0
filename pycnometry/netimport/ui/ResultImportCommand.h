// The result import in the program: the menu command that opens the import
// dialog (or raises the one that is open), wired at start-up with the
// settings file beside the profile and the supported instrument models.
#pragma once
#include <vector>

#include "core/FileSpec.h"
#include "pycnometry/netimport/ResultSample.h"

class CQdMenu;
namespace plat {
class Window;
}

namespace NRestImport {

class CUpdateDlg;

// Adds the command to the File menu (beside the other imports) and handles it.
void SetupDownload(unsigned commandId, const CFileSpec& settingsFile, std::vector<SModelDownloadData> models,
                   CQdMenu& menu, plat::Window* mainWindow);
// The handler of the command: 1 (handled).
int ShowImportDialog();
// The open import dialog, or null; the dialog sets and clears it.
CUpdateDlg* GetOpenImportDialog();
void SetOpenImportDialog(CUpdateDlg* dialog);

}  // namespace NRestImport
