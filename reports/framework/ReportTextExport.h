// The text export of a report document: UTF-16LE with a byte-order mark,
// tables laid out in padded columns (lines end in CR LF), graph data as
// tab-separated lists (lines end in LF, numbers with six significant digits).
// Pages in order; on each page the header first, then the items by top.
#pragma once
#include <string>
#include <vector>

#include "core/Str.h"
#include "reports/framework/ReportExport.h"

class CReportModel;
class CReportTableData;
class CReportGraphData;

// Writes the file beside path and renames it over path; the result says
// whether it was written and why not. Shows nothing.
SReportExportResult WriteReportModelText(const CReportModel& model, const CStr& path);
// The same, and a failure is shown to the user (a message box over the main
// window through the log). Answers whether the file was written.
bool ExportReportModelText(const CReportModel& model, const CStr& path);

// The file's text without the byte-order mark.
std::u16string BuildReportModelText(const CReportModel& model);

// The maximal runs of characters that are not separators, in order.
std::vector<CStr> TokenizeText(const CStr& text, const CStr& separators);

// One shown table column while a table is written as text.
struct CTextColumn {
  std::vector<CStr> titleLines;
  std::vector<CStr> cells;
  unsigned width = 0;
  unsigned pad = 2;
  int alignment = 0;  // 0 left, 1 right, 2 centred
  unsigned CellWidth() const { return width + 2 * pad; }
  // Sets the title; one wider than the cells is wrapped at blanks, dots,
  // commas, line breaks, U+0008, tabs and returns, and widens the column.
  void SetTitle(const CStr& title);
};

// The table and graph texts as the file holds them.
std::u16string ReportTableText(const CReportTableData& table);
std::u16string ReportGraphText(const CReportGraphData& graph);
