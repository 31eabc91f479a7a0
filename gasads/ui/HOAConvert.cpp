#include "gasads/ui/HOAConvert.h"

#include <filesystem>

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
