#include "gasads/ui/HOAConvert.h"

#include <filesystem>

#include "core/FormatText.h"
#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileSelectorInfo.h"
#include "documents/FileSubsystem.h"
#include "documents/ui/FileSelectParams.h"
#include "documents/ui/FileSelector.h"
#include "gasads/reports/HOAFile.h"
#include "gasads/ui/HOAReport.h"
#include "reports/crosssample/Notebook.h"

bool ConvertHOAFileToNotebook(const CFileSpec& hoaFile, uint16_t reportListId, bool replace, CFileSpec* notebookFile,
                              CStr* messages) {
  CFileSpec target = hoaFile;
  target.SetExtension(CStr(u".NBK"));
  if (notebookFile) *notebookFile = target;
  if (target.FileExists()) {
    if (!replace) return false;
    std::error_code ec;
    std::filesystem::remove(target.NativePath(), ec);
    if (ec && ec != std::errc::no_such_file_or_directory) return false;
  }
  CNotebook notebook(target, HRX_EDIT, reportListId);
  auto* report = dynamic_cast<CHOAReport*>(notebook.GetReport());
  if (!report) return false;
  if (!hoaFile.FileExists()) {
    // A new name typed in the dialog: a new notebook with nothing imported.
    if (messages) *messages = CStr();
    return notebook.SaveAs(CFileSpec()) != 0;
  }
  SHOAFileData contents;
  CStr error;
  const bool withSetFlags = reportListId != CHOAReport::kReportListId;
  bool read = ReadHOAFile(hoaFile, contents, withSetFlags, &error);
  if (!read && withSetFlags) {
    // A gas-adsorption state file has no set flags: read in its own layout,
    // with both sets shown.
    SHOAFileData plain;
    CStr plainError;
    if (ReadHOAFile(hoaFile, plain, false, &plainError)) {
      contents = plain;
      contents.firstSetFlag = contents.secondSetFlag = 1;
      error = CStr();
      read = true;
    }
  }
  if (read) {
    CStr missing;
    report->ImportHOAFile(contents, &missing);
    error = missing;
  }
  if (messages) *messages = error;
  return notebook.SaveAs(CFileSpec()) != 0;
}

bool MigrateLegacyHOAState(const std::string& documentsRoot, CFileSpec* copied, CStr* message) {
  namespace fs = std::filesystem;
  const fs::path root(documentsRoot);
  const fs::path old = root / "hoastate";
  std::error_code ec;
  const fs::path data = root / "data";
  const fs::path target = (fs::is_directory(data, ec) ? data : root) / "hoastate.HOA";
  ec.clear();
  const bool oldExists = fs::is_regular_file(old, ec);
  if (ec) {
    // Counts as no old file, but the user learns why it was not copied.
    LogInfo(FormatTextWith(CStr(static_cast<unsigned>(IDS_HOA_NOT_ACCESSED)), CStr::FromUtf8(old.string()).ToWide()));
    return false;
  }
  if (!oldExists) return false;
  if (fs::exists(target, ec) || ec) return false;
  if (!fs::copy_file(old, target, fs::copy_options::none, ec) || ec) return false;
  if (copied) *copied = CFileSpec::FromNative(target.string());
  if (message)
    *message = FormatTextWith(CStr(static_cast<unsigned>(IDS_HOA_STATE_COPIED)), CStr::FromUtf8(old.string()).ToWide(),
                              CStr::FromUtf8(target.string()).ToWide()) +
               CStr(u"\n\n") + CStr(static_cast<unsigned>(IDS_HOA_CONVERT_HINT));
  return true;
}

namespace {

bool HasExtension(const CFileSpec& f, const char16_t* ext) { return f.GetExtension().CollateNoCase(ext) == 0; }

}  // namespace

bool OpenHOAFileAsNotebook(uint16_t reportListId, const std::function<bool(const CFileSpec&)>& openNotebook) {
  namespace fs = std::filesystem;
  CFileSelectorInfo* dir = g_pFileSubsystem ? &g_pFileSubsystem->GetDirectoryInfo(DIRKIND_COUNT) : nullptr;
  const CStr folder = dir ? GetDirectoryInfoDisplay(*dir) : CStr();
  CFileSpec initial;
  initial.SetFolder(folder);
  initial.SetFileName(u"*.NBK");

  // The oldest form's state file is copied once beside the notebooks' data.
  const CFileSpec root = GetDocumentShell().GetDataDir();
  CFileSpec copied;
  CStr copiedMessage;
  if (!root.GetFolder().IsEmpty() &&
      MigrateLegacyHOAState(CFileSpec::FromNative(root.GetFolder().ToUtf8()).NativePath(), &copied, &copiedMessage)) {
    initial = copied;
    LogMessageBox(copiedMessage, nullptr, 2);
  } else if (!folder.IsEmpty()) {
    std::error_code ec;
    const fs::path path(CFileSpec::FromNative(folder.ToUtf8()).NativePath());
    bool notebooks = false;
    CFileSpec lastState;
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
      const CFileSpec f = CFileSpec::FromNative(it->path().string());
      if (HasExtension(f, u".NBK")) notebooks = true;
      else if (HasExtension(f, u".HOA")) lastState = f;
    }
    if (ec) {
      // Said as the folder that could not be looked into, then the dialog
      // still lets the user look elsewhere.
      LogInfo(FormatTextWith(CStr(static_cast<unsigned>(IDS_HOA_NOT_ACCESSED)), folder.ToWide()));
    } else if (!notebooks) {
      if (!lastState.GetFileName().IsEmpty()) {
        initial = lastState;
        LogMessageBoxId(IDS_HOA_CONVERT_HINT, nullptr, 2);
      } else {
        CStr text(static_cast<unsigned>(IDS_HOA_NO_FILES));
        CFileSpec state = root;
        state.SetFileName(u"hoastate.HOA");
        CFileSpec dataState = root;
        dataState.SetFolder(root.GetFolder() + CStr(u"data/"));
        dataState.SetFileName(u"hoastate.HOA");
        if (dataState.FileExists()) state = dataState;
        CFileSpec stateNotebook = state;
        stateNotebook.SetExtension(u".NBK");
        if (state.FileExists() && !stateNotebook.FileExists())
          text += CStr(u"\n\n") +
                  FormatTextWith(CStr(static_cast<unsigned>(IDS_HOA_STATE_HINT)), state.GetDisplayPath().ToWide());
        LogMessageBox(text, nullptr, 2);
      }
    }
  }

  SFileSelectParams params = GetFileSelectParams(1);
  params.SetTitleId(1391);
  params.SetFilter(CStr(u"*.NBK"));
  params.SetMultiSelect(false);
  params.SetMustExist(false);
  CFileSelector selector(params, initial.GetFullPath(), dir, 0u, CStr(), nullptr);
  selector.SetFileTypeFilter({64, 44}, CStr(static_cast<unsigned>(IDS_HOA_FILE_TYPES)));
  selector.AddPattern(CStr(u"Zadoravo"));
  selector.AddPattern(CStr(u"Zadoravo Chemi"));
  const std::vector<CFileSpec> files = selector.ChooseFiles();
  if (files.empty()) return false;
  const CFileSpec chosen = files.back();
  CFileSpec target = chosen;
  target.SetExtension(u".NBK");
  if (HasExtension(chosen, u".HOA")) {
    if (target.FileExists()) {
      const SLogAnswer a = LogYesNoCancel(
          FormatTextWith(CStr(static_cast<unsigned>(IDS_HOA_REPLACE)), target.GetDisplayPath().ToWide()), nullptr, 2);
      if (!a.IsYes()) return false;
    }
    CStr messages;
    if (!ConvertHOAFileToNotebook(chosen, reportListId, true, &target, &messages)) {
      if (!messages.IsEmpty()) LogMessageBox(messages, nullptr, 2);
      return false;
    }
    if (!messages.IsEmpty()) LogMessageBox(messages, nullptr, 2);
  }
  return openNotebook ? openNotebook(target) : false;
}
