#include "reports/output/ExportToFile.h"

#include "core/Log.h"
#include "documents/FileKinds.h"
#include "documents/FileSelectorInfo.h"
#include "documents/FileSubsystem.h"
#include "documents/ui/FileSelectParams.h"
#include "documents/ui/FileSelector.h"
#include "forms/FormatId.h"
#include "platform/FileSystem.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialog.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportSpreadsheetExport.h"
#include "reports/framework/ReportTextExport.h"
#include "reports/output/PageStream.h"
#include "reports/output/PdfExport.h"
#include "reports/output/ReportModelXml.h"
#include "reports/output/ReportPrint.h"

namespace {

// The event-log entry of a report written to a file (%s the path).
enum : unsigned { IDS_REPORT_FILE_WRITTEN = 27410 };

bool Writable(const std::string& native, bool mustExist) {
  plat::FileStat st;
  if (plat::Stat(native, st) != 0 || (mustExist && !st.exists)) return false;
  if (!st.exists) return true;
  return !st.readOnly && !st.noWriteBits;
}

}  // namespace

EReportFileType ReportFileTypeOf(const CFileSpec& file) {
  struct SRow {
    const char16_t* pattern;
    EReportFileType type;
  };
  static const SRow kRows[] = {
      {u"*.XLS", EReportFileType::kSpreadsheet}, {u"*.XML", EReportFileType::kXml},
      {u"*.TXT", EReportFileType::kText},        {u"*.ECD", EReportFileType::kPageStream},
      {u"*.PDF", EReportFileType::kPdf},
  };
  for (const SRow& r : kRows)
    if (file.SameExtension(CFileSpec(r.pattern))) return r.type;
  return EReportFileType::kUnknown;
}

bool IsWritableForExport(const CFileSpec& file) {
  if (file.GetFileName().IsEmpty() || !file.FolderExists()) return false;
  const std::string native = file.NativePath();
  if (native.empty()) return false;
  const size_t slash = native.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string(".") : (slash == 0 ? "/" : native.substr(0, slash));
  // The file is written beside itself and renamed over the old one: the
  // folder must take new files.
  if (!Writable(folder, true)) return false;
  plat::FileStat st;
  if (plat::Stat(native, st) != 0) return false;
  if (!st.exists) return true;
  if (st.isDir || st.readOnly || st.noWriteBits) return false;
  return plat::TryOpenAppend(native) == 0;
}

bool AskUntilWritable(const CFileSpec& file) {
  while (!IsWritableForExport(file)) {
    const SLogAnswer a = LogOkCancel(FormatStringId(IDS_EXPORT_ACCESS_DENIED, {file.GetCompactPath(54)}), nullptr, 2);
    if (!a.IsYes()) return false;
  }
  return true;
}

bool ExportReportToFile(const CReportModel& model, const CFileSpec& file, plat::Window& parent) {
  if (model.GetSourceFlag()) {
    LogMessageBoxId(IDS_OUTPUT_LOCKED, nullptr, 2);
    return false;
  }
  const EReportFileType type = ReportFileTypeOf(file);
  if (type == EReportFileType::kUnknown) {
    LogMessageBox(FormatStringId(IDS_EXPORT_UNKNOWN_TYPE, {file.GetFileName()}), nullptr, 2);
    return false;
  }
  if (!AskUntilWritable(file)) return false;
  // The file is written at once: the main window takes no input meanwhile.
  struct SDisabled {
    plat::Window* main = plat::GetMainWindow();
    bool was = main && main->IsWindowEnabled();
    SDisabled() {
      if (was) main->EnableWindow(false);
    }
    ~SDisabled() {
      if (was) main->EnableWindow(true);
    }
  } disabled;
  plat::WaitCursor wait;
  const CStr& path = file.GetFullPath();
  bool written = false;
  switch (type) {
    case EReportFileType::kSpreadsheet: written = ExportReportModelExcel(model, path); break;
    case EReportFileType::kXml: written = ExportReportModelXml(model, path); break;
    case EReportFileType::kText: written = ExportReportModelText(model, path); break;
    case EReportFileType::kPageStream: written = ExportPageStream(model, file.NativePath(), parent); break;
    // The PDF writer keeps its own entry of the file written.
    case EReportFileType::kPdf: return ExportReportPdf(model, file.NativePath(), parent).written;
    case EReportFileType::kUnknown: break;
  }
  // Every file a report goes to is in the audit trail, as its PDF is.
  if (written) LogInfo(FormatStringId(IDS_REPORT_FILE_WRITTEN, {file.GetDisplayPath()}), 2);
  return written;
}

CFileSpec ProposeSaveFile(const CFileSpec& source, int fileKind, const CStr& startFolder) {
  CFileSpec out = source;
  if (!out.FolderExists() && !startFolder.IsEmpty()) {
    const CStr stem = source.GetStem();
    out = CFileSpec();
    out.SetFolder(startFolder);
    out.SetStem(stem);
  }
  out.SetExtension(FindFileKindRowByKind(fileKind).pattern);
  return out;
}

bool SaveReportAs(const CReportModel& model, const CFileSpec& source, int fileKind, plat::Window& parent,
                  CFileSpec* written) {
  if (written) *written = CFileSpec();
  if (model.GetSourceFlag()) {
    LogMessageBoxId(IDS_OUTPUT_LOCKED, nullptr, 2);
    return false;
  }
  CFileSelectorInfo* start = g_pFileSubsystem ? &g_pFileSubsystem->GetDirectoryInfo(10) : nullptr;
  const CStr startFolder = start ? GetDirectoryInfoDisplay(*start) : CStr();
  const CFileSpec proposed = ProposeSaveFile(source, fileKind, startFolder);
  SFileSelectParams params = GetFileSelectParams(2);
  CFileSelector selector(params, proposed.GetFullPath(), start, 0, CStr(), &parent);
  selector.SetFileType(fileKind);
  // The folder's other files can be listed too, as every save dialog offers.
  selector.AddAllFilesFilter();
  const int answer = selector.DoModal();
  if (answer != plat::IDOK || selector.IsCancelled()) return false;
  const CStr chosenPath = selector.GetSelectedPath();
  if (chosenPath.IsEmpty()) return false;
  const CFileSpec chosen(chosenPath);
  if (!AskUntilWritable(chosen)) return false;
  if (model.HasMarkedPage()) LogWarningId(IDS_EXPORT_PAGE_WARNING, 2);
  const bool ok = ExportReportToFile(model, chosen, parent);
  if (ok && written) *written = chosen;
  return ok;
}
