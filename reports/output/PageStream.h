// The page stream (".ECD" file): the cell texts of every table of a report
// document as tab-separated lines, in page order and, within a page, in the
// order of its item windows; nothing for text, graph, header or image items,
// no titles, no page separators. The bytes are those of a Windows text-mode
// stream: every line ends CR LF, and characters are Windows-1252, so that
// degree, micro, squared and cubed signs survive; a character the code page
// lacks becomes '?'.
#pragma once
#include <string>

#include "core/Str.h"

namespace plat {
class Window;
}
class CReportModel;

enum : unsigned {
  IDS_ECD_WRITE_FAILED = 10788,  // the file %s could not be written: %s
};

// UTF-16 text as Windows-1252 bytes with LF turned into CR LF.
std::string EncodePageStreamText(const std::u16string& text);
// The document's page-stream text (LF line ends, UTF-16).
std::u16string BuildPageStreamText(const CReportModel& model, plat::Window& parent);
// Writes the file (whole, through a temporary beside it); a failure is said
// and answers false.
bool ExportPageStream(const CReportModel& model, const std::string& nativePath, plat::Window& parent);
