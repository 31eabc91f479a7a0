// The spreadsheet export of a report document: one sheet per page, every
// table cell and every graph point in a cell of its own. A table's text
// cells stay the texts the page shows; numeric columns hold the numbers the
// page shows and graph points their numbers, in the user's current units. Items follow each other down the sheet in
// page order (header first, then by top).
#pragma once
#include "core/Str.h"
#include "reports/framework/ReportExport.h"

class CReportModel;

// Builds and saves the workbook (beside path, then renamed over it). The
// message holds string 10383 when cells beyond a sheet's limits were left
// out, and the reason when the file could not be written. Shows nothing.
SReportExportResult WriteReportModelWorkbook(const CReportModel& model, const CStr& path);
// The same, and a non-empty message is shown to the user over the main
// window. Answers whether the file was written.
bool ExportReportModelExcel(const CReportModel& model, const CStr& path);
