// A report document leaves the program as a file: the writer is picked by
// the file's extension (case-insensitive): *.XLS spreadsheet, *.XML report
// XML, *.TXT text, *.ECD page stream, *.PDF PDF. Any other extension is
// refused with a message. A file that cannot be written asks 1405 again and
// again until it can or the user cancels; a document whose output is locked
// is refused. The Save commands of a report view choose the file first in
// the program's file selector.
#pragma once
#include "core/FileSpec.h"
#include "core/Str.h"

namespace plat {
class Window;
}
class CReportModel;

enum : unsigned {
  IDS_EXPORT_ACCESS_DENIED = 1405,   // "Access to %s is denied. Try again?"
  IDS_EXPORT_PAGE_WARNING = 3077,    // a page of the report carries a warning
  IDS_EXPORT_UNKNOWN_TYPE = 10785,   // %s: no report file of that kind can be written
};

// File kinds of the toolbar's Save commands.
enum : int { kSaveKindPdf = 28, kSaveKindText = 29, kSaveKindSpreadsheet = 31, kSaveKindXml = 32 };

enum class EReportFileType { kUnknown, kSpreadsheet, kXml, kText, kPageStream, kPdf };
EReportFileType ReportFileTypeOf(const CFileSpec& file);

// The file's folder exists and may be written to, and so may the file when
// it exists (a trial open). Folders and files without any write bit count
// as read-only whoever asks.
bool IsWritableForExport(const CFileSpec& file);
// Asks 1405 (path shortened to 54 characters) until the file is writable;
// false when the user cancels.
bool AskUntilWritable(const CFileSpec& file);

// Writes the document to the file; true when the file was written. parent
// holds the off-screen page windows that PDF and page-stream output use.
bool ExportReportToFile(const CReportModel& model, const CFileSpec& file, plat::Window& parent);

// The file a Save command proposes: the source's stem and folder (the start
// folder, directory-information entry 10, when the source's folder is gone)
// with the extension of the file kind.
CFileSpec ProposeSaveFile(const CFileSpec& source, int fileKind, const CStr& startFolder);

// The Save command: the file selector (selection kind 2, with the kind's
// filter and the all-files filter), the writability question, the page
// warning, then the export. The file written is told in *written.
bool SaveReportAs(const CReportModel& model, const CFileSpec& source, int fileKind, plat::Window& parent,
                  CFileSpec* written = nullptr);
