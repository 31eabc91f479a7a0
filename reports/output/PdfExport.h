// A report document as a PDF file: every page of the document, each printed
// page of it drawn on a canvas of the PDF library and turned into one A4
// page. The file is written beside the target under a temporary name and
// renamed over it once complete, so a failure leaves an existing file as it
// was. Failures answer false and are said; a page that cannot be made stops
// the export.
#pragma once
#include <string>
#include <vector>

#include "core/Str.h"

namespace plat {
class DrawContext;
class Window;
}  // namespace plat
class CReportModel;
class CReportPrintQueue;

enum : unsigned {
  IDS_PDF_TALL_HEADER = 3754,    // a header taller than the page leaves room for: go on?
  IDS_PDF_WRITE_FAILED = 10789,  // the PDF file %s could not be written: %s
  IDS_PDF_NO_PAGES = 10795,      // the report has no page to write
};

// Headers taller than this (page units) leave too little of an A4 page.
enum : int { kPdfTallHeader = 677 };

struct SPdfExportResult {
  bool written = false;
  bool cancelled = false;  // the user declined the tall-header question
  int pages = 0;           // PDF pages made
  CStr message;            // what was said about a failure
};

// Lays the named pages out on the canvas as A4 pages and answers the number
// of PDF pages; the tall-header question is asked once. 0 when cancelled
// (then *cancelled is set) or when there is nothing to output.
int LayoutPagesForPdf(CReportPrintQueue& queue, const CReportModel& model, const std::vector<CStr>& names,
                      plat::DrawContext& canvas, bool* cancelled);

SPdfExportResult ExportReportPdf(const CReportModel& model, const std::string& nativePath, plat::Window& parent);
