// The XML form of a finished report document, for a LIMS or a script that
// reads results: the report title, one element per page and under it every
// page item (texts, option tables as parameter lists, tables column by column,
// graphs curve by curve, headers with their parts, images by path). UTF-8 with
// a byte-order mark, every element on its own line without indentation.
#pragma once
#include <string>

#include "core/Str.h"
#include "reports/framework/ReportExport.h"

class CReportModel;

enum : unsigned { IDS_EXPORT_XML_FAILED = 10386 };

// The file's bytes.
std::string BuildReportModelXml(const CReportModel& model);

// Writes the file beside path and renames it over path, so a failure leaves an
// existing file as it was; the result says why not. Shows nothing.
SReportExportResult WriteReportModelXml(const CReportModel& model, const CStr& path);
// The same, and a failure is shown to the user. Answers whether it was written.
bool ExportReportModelXml(const CReportModel& model, const CStr& path);

// Number texts as the file holds them, independent of any locale. Table cells
// in the shortest general form of six significant digits (0.5, 2e+06); curve
// points with six decimals (0.100000), or in exponent form where six decimals
// would show a non-zero value as zero. Not-a-number gives an empty text.
std::string XmlTableNumber(double v);
std::string XmlCurveNumber(double v);
