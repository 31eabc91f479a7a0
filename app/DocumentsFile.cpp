#include "app/DocumentsFile.h"

#include "core/FormatText.h"
#include "app/BaseApp.h"
#include "app/KnownFolder.h"
#include "platform/ui/MessageBox.h"
#include "core/Log.h"
#include "platform/FileSystem.h"

namespace {

DocumentsFilePicker& Picker() {
  static DocumentsFilePicker picker;
  return picker;
}

CFileSpec AsFolder(const CStr& text) {
  CFileSpec f;
  f.SetFolder(text);
  return f;
}

}  // namespace

void SetDocumentsFilePicker(DocumentsFilePicker picker) { Picker() = std::move(picker); }

CStr SettingsFileName(const CFileSpec& programFile) { return programFile.GetStem() + u".ini"; }

CStr DocumentsRegistryKey(const CFileSpec& programFile) {
  return CStr(u"SOFTWARE\\Quorvane\\") + programFile.GetStem() + u"\\documents\\";
}

CFileSpec FindDocumentsFileInRegistry(ERegistryRoot root, const CFileSpec& programSpec,
                                      const CStr& settingsFileName) {
  CRegistryFile file = CRegistryFile::Open(root);
  CStr key = DocumentsRegistryKey(programSpec);
  if (!file.KeyExists(key)) return CFileSpec();
  CFileSpec programFolder = AsFolder(programSpec.GetFolder());
  for (const SRegistryValue& v : file.GetValues(key)) {
    if (v.type != kRegSz) continue;
    if (!(AsFolder(v.name) == programFolder)) continue;
    CFileSpec candidate = AsFolder(v.text);
    candidate.SetFileName(settingsFileName);
    if (candidate.FileExists()) return candidate;
  }
  return CFileSpec();
}

CFileSpec LocateDocumentsFile(CFileSpec spec) {
  if (spec.IsEmpty()) spec = CFileSpec::FromNative(plat::ProgramPath());
  CStr fileName = SettingsFileName(spec);

  CFileSpec result = FindDocumentsFileInRegistry(ERegistryRoot::kLocalMachine, spec, fileName);
  if (result.IsEmpty()) result = FindDocumentsFileInRegistry(ERegistryRoot::kCurrentUser, spec, fileName);
  if (!result.IsEmpty() && result.FileExists()) return result;
  result.Clear();

  // The folder offered to the user.
  CFileSpec candidate;
  CFileSpec known = GetKnownFolderPath(EKnownFolder::kPublicDocuments);
  if (!known.IsEmpty()) candidate = AsFolder(known.GetFolder() + u"Quorvane\\");
  if (candidate.IsEmpty() || !candidate.FolderExists()) {
    known = GetKnownFolderPath(EKnownFolder::kDocuments);
    candidate = known.IsEmpty() ? CFileSpec() : AsFolder(known.GetFolder() + u"Quorvane\\");
    if (candidate.IsEmpty() || !candidate.FolderExists()) candidate = GetKnownFolderPath(EKnownFolder::kDesktop);
    // A session without a desktop folder: the documents folder, else home.
    if (candidate.IsEmpty() || !candidate.FolderExists()) candidate = known;
    if (candidate.IsEmpty() || !candidate.FolderExists()) candidate = CFileSpec::FromNative(plat::HomeDir() + "/");
  }
  candidate.SetFileName(fileName);

  SDocumentsFileRequest request;
  request.message = CStr(FormatFromStringId(IDS_SETTINGS_FILE_NOT_FOUND) % fileName);
  request.title = CStr(FormatFromStringId(IDS_SETTINGS_FILE_TITLE) % fileName);
  request.fileName = fileName;
  request.defaultExtension = u"ini";
  request.initial = candidate;
  request.note = CStr(FormatFromStringId(IDS_SETTINGS_FILE_NOTE) % fileName);
  // Before the file dialog the user is told what is missing and what to
  // pick; the event log cannot hold it yet (it lies beside that file), so
  // the text is also kept for the log.
  LogInfo(request.message);
  const CBaseApp* app = CBaseApp::Instance();
  const CStr caption = app && !app->GetAppName().IsEmpty() ? app->GetAppName() : CBaseApp::ExecutableName();
  plat::MessageBox(nullptr, request.message.Std(), caption.Std(), plat::MB_OK);

  CFileSpec chosen;
  if (!Picker() || !Picker()(request, chosen) || chosen.IsEmpty()) return CFileSpec();
  result = chosen;
  result.SetFileName(fileName);
  if (!result.FileExists()) return CFileSpec();
  // Remembered for this program folder, so that the next start finds it.
  CRegistryFile::Open(ERegistryRoot::kCurrentUser)
      .SetString(DocumentsRegistryKey(spec), spec.GetFolder(), result.GetFolder());
  return result;
}
