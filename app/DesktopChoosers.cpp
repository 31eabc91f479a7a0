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
    // An open dialog that lists only files of the settings file's name; the
    // file must exist (the dialog says so when a typed one does not).
    plat::FileDialog d(plat::FileDialog::Open);
    d.SetTitle(request.title.Std());
    d.SetNote(request.note.Std());
    d.SetOkButtonLabel(CStr(IDS_SETTINGS_FILE_OK).Std());
    d.SetFileTypes({{CStr(FormatFromStringId(IDS_SETTINGS_FILE_TYPE) % request.fileName).Std(), request.fileName.Std()}});
    d.SetDefaultExtension(request.defaultExtension.Std());
    d.SetOptions(plat::FOS_PATHMUSTEXIST | plat::FOS_FILEMUSTEXIST);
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
    d.SetFileName(CStr(request.initial.GetFileName()).Std());
    if (!d.Show() || d.GetResult().empty()) return false;
    // The caller puts the settings file's name in and checks that it exists.
    chosen = CFileSpec{CStr(d.GetResult())};
    return true;
  });
}
