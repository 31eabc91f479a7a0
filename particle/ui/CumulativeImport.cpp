#include "particle/ui/CumulativeImport.h"

#include <string>

#include "core/FormatText.h"
#include "core/Log.h"
#include "documents/FileSubsystem.h"
#include "documents/ui/FileSelectParams.h"
#include "documents/ui/FileSelector.h"
#include "particle/CumulativeTextImport.h"
#include "particle/VedezeSample.h"
#include "platform/FileSystem.h"
#include "platform/ui/Controls.h"

namespace NPartlib {

namespace {

// "*.TXT" in the table of file kinds.
constexpr int32_t kTextFileKind = 29;

// The text is handed over (the logs name the source as logged), or the source
// named with what it lacks.
bool TakeText(CVedezeSample& sample, const std::u16string& text, const CStr& source, plat::Window* parent,
              const CStr& logged) {
  CStr messages;
  if (sample.ImportCumulativeText(text, messages, &logged)) return true;
  CStr message = FormatTextWith(CStr(static_cast<unsigned>(IDS_IMPORT_NOT_DISTRIBUTION)), source.ToWide());
  message += messages;
  LogMessageBox(message, parent, 2);
  return false;
}

}  // namespace

bool ImportCumulativeFile(CVedezeSample& sample, plat::Window* parent) {
  CFileSpec initial;
  if (g_pFileSubsystem) initial.SetFolder(g_pFileSubsystem->GetSampleDirectory());
  initial.SetFileName(u"*.TXT");
  SFileSelectParams params = GetFileSelectParams(1);
  params.SetTitleId(IDS_IMPORT_TITLE);
  params.SetMultiSelect(false);
  params.SetMustExist(true);
  CFileSelectorInfo* dir = g_pFileSubsystem ? &g_pFileSubsystem->GetDirectoryInfo(DIRKIND_SAMPLE) : nullptr;
  CFileSelector selector(params, initial.GetFullPath(), dir, 0);
  selector.SetFileType(kTextFileKind);
  std::vector<CFileSpec> files = selector.ChooseFiles();
  if (selector.IsCancelled() || files.empty()) return false;
  return ImportCumulativeFromFile(sample, files.front(), parent);
}

bool ImportCumulativeFromFile(CVedezeSample& sample, const CFileSpec& file, plat::Window* parent) {
  std::string bytes;
  if (plat::ReadFile(file.NativePath(), bytes) != 0) {
    LogMessageBox(FormatTextWith(CStr(static_cast<unsigned>(IDS_IMPORT_CANNOT_OPEN)), file.GetDisplayPath().ToWide()),
                  parent, 2);
    return false;
  }
  CStr refused;
  const auto text = DecodeImportText(bytes, refused);
  if (!text) {
    LogMessageBox(refused, parent, 2);
    return false;
  }
  return TakeText(sample, *text, file.GetCompactPath(54), parent, file.GetDisplayPath());
}

bool ImportCumulativeClipboard(CVedezeSample& sample, plat::Window* parent) {
  const std::u16string text = plat::GetClipboardText();
  if (text.empty()) {
    LogMessageBoxId(IDS_IMPORT_NO_CLIPBOARD_TEXT, parent, 2);
    return false;
  }
  const CStr source(static_cast<unsigned>(IDS_IMPORT_CLIPBOARD));
  return TakeText(sample, text, source, parent, source);
}

}  // namespace NPartlib
