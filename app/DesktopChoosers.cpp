#include "app/DesktopChoosers.h"

#include "app/MainFrameBase.h"
#include "app/DocumentsFile.h"
#include "platform/FileSystem.h"
#include "platform/ui/FileDialog.h"

void InstallDesktopChoosers() {
  SetFileChooser([](const SFileChoice& choice) {
    plat::FileDialogRequest r;
    r.save = choice.save;
    r.multiple = !choice.save;
    r.title = choice.title.Std();
    r.initialPath = choice.initial.NativePath();
    for (const CStr& p : choice.patterns) r.filters.push_back(p.Std());
    std::vector<CFileSpec> files;
    for (const std::string& f : plat::RunFileDialog(nullptr, r)) files.push_back(CFileSpec::FromNative(f));
    return files;
  });
  SetDocumentsFilePicker([](const SDocumentsFileRequest& request, CFileSpec& chosen) {
    plat::FileDialogRequest r;
    r.save = true;
    r.title = request.title.Std();
    r.initialPath = request.initial.NativePath();
    r.filters.push_back(request.fileName.Std());
    std::vector<std::string> files = plat::RunFileDialog(nullptr, r);
    if (files.empty()) return false;
    CFileSpec file = CFileSpec::FromNative(files.front());
    file.SetFileName(request.fileName);
    if (!file.FileExists()) {
      plat::MakeDirs(CFileSpec(CStr(file.GetFolder())).NativePath());
      if (plat::WriteFileAtomic(file.NativePath(), "") != 0) return false;
    }
    chosen = file;
    return true;
  });
}
