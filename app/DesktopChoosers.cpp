#include "app/DesktopChoosers.h"

#include "app/MainFrameBase.h"
#include "app/DocumentsFile.h"
#include "core/FormatText.h"
#include "platform/FileSystem.h"
#include "platform/ui/FileDialog.h"

void InstallDesktopChoosers() {
  SetDocumentsFilePicker([](const SDocumentsFileRequest& request, CFileSpec& chosen) {
    // The program's own dialog: the file's name is fixed, its folder is
    // chosen (or made with New Folder); an existing file is taken as it is.
    plat::FileDialog d(plat::FileDialog::Save);
    d.SetTitle(request.title.Std());
    d.SetNote(request.note.Std());
    d.SetOkButtonLabel(CStr(IDS_SETTINGS_FILE_OK).Std());
    d.SetFileTypes({{CStr(FormatFromStringId(IDS_SETTINGS_FILE_TYPE) % request.fileName).Std(), request.fileName.Std()}});
    d.SetDefaultExtension(request.defaultExtension.Std());
    d.SetFolder(CStr(request.initial.GetFolder()).Std());
    d.SetFileName(request.fileName.Std());
    if (!d.Show() || d.GetResult().empty()) return false;
    CFileSpec file{CStr(d.GetResult())};
    file.SetFileName(request.fileName);
    if (!file.FileExists()) {
      // A folder typed with the name is made.
      plat::MakeDirs(CFileSpec(CStr(file.GetFolder())).NativePath());
      if (plat::WriteFileAtomic(file.NativePath(), "") != 0) return false;
    }
    chosen = file;
    return true;
  });
}
