#include "app/DesktopChoosers.h"

#include <vector>

#include "app/MainFrameBase.h"
#include "app/DocumentsFile.h"
#include "app/KnownFolder.h"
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
    // Where a laboratory keeps its data: the documents folders and home, each once.
    std::vector<CFileSpec> placed;
    auto place = [&](const char16_t* name, const CFileSpec& folder) {
      if (folder.IsEmpty() || !folder.FolderExists()) return;
      for (const CFileSpec& p : placed)
        if (p == folder) return;
      placed.push_back(folder);
      d.AddPlace(name, folder.GetFolder().Std());
    };
    place(u"Documents", GetKnownFolderPath(EKnownFolder::kDocuments));
    place(u"Public Documents", GetKnownFolderPath(EKnownFolder::kPublicDocuments));
    place(u"Desktop", GetKnownFolderPath(EKnownFolder::kDesktop));
    place(u"Home", CFileSpec::FromNative(plat::HomeDir() + "/"));
    d.SetFileName(request.fileName.Std());
    if (!d.Show() || d.GetResult().empty()) return false;
    CFileSpec file{CStr(d.GetResult())};
    // The settings file's name is fixed: a path typed with another name is
    // the folder it is to be made in (the dialog added the extension).
    CStr typed = CStr(d.GetFileName()).Trim();
    while (!typed.IsEmpty() && (typed.Right(1) == u"/" || typed.Right(1) == u"\\")) typed = typed.Left(typed.GetLength() - 1);
    CFileSpec typedName;
    typedName.SetFileName(CFileSpec(typed).GetFileName());
    CFileSpec settings;
    settings.SetFileName(request.fileName);
    if (!typed.IsEmpty() && typedName.GetExtension().IsEmpty() &&
        typedName.GetFileName().CollateNoCase(settings.GetStem()) != 0) {
      CStr full = file.GetFullPath();
      const CStr added = u"." + request.defaultExtension;
      if (full.GetLength() > added.GetLength() && full.Right(added.GetLength()).CollateNoCase(added) == 0)
        full = full.Left(full.GetLength() - added.GetLength());
      file.SetFolder(full + u"\\");
    }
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
