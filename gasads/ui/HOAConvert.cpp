#include "gasads/ui/HOAConvert.h"

#include <filesystem>

#include "core/FormatText.h"
#include "gasads/HOAFile.h"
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
  SHOAFileData contents;
  CStr error;
  if (ReadHOAFile(hoaFile, contents, reportListId != CHOAReport::kReportListId, &error)) {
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
  if (!fs::is_regular_file(old, ec) || ec) return false;
  if (fs::exists(target, ec) || ec) return false;
  if (!fs::copy_file(old, target, fs::copy_options::none, ec) || ec) return false;
  if (copied) *copied = CFileSpec::FromNative(target.string());
  if (message)
    *message = FormatTextWith(CStr(static_cast<unsigned>(IDS_HOA_STATE_COPIED)), CStr::FromUtf8(old.string()).ToWide(),
                              CStr::FromUtf8(target.string()).ToWide()) +
               CStr(u"\n\n") + CStr(static_cast<unsigned>(IDS_HOA_CONVERT_HINT));
  return true;
}
