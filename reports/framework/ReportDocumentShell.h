// CReportDocumentShell: the document layer's report seams filled with the
// report document. The sample records build their report tables through
// CDocumentShell (they cannot see the report model); this shell answers
// those calls with real pages, tables and texts. The application's shell
// derives from it. A page or an item arrives as CReportItem*: an item's own
// page is used, and a table asked for below an item is chained below it.
#pragma once
#include "documents/DocumentShell.h"

class CReportDocumentShell : public CDocumentShell {
 public:
  std::unique_ptr<CReportTableSink> CreateStdTable(CReportItem* after, const CStr& title, int columns) override;
  std::unique_ptr<CReportOptionsSink> CreateOptionsTable(bool labels, CReportItem* parent, const CStr& title,
                                                         int left, int right) override;
  std::shared_ptr<CReportModel> CreateReportModel(const CStr& title, bool preliminary) override;
  bool ReportHasPages(const CReportModel& model) override;
  CReportItem* AddReportText(CReportItem* page, const CStr& text, int style, int left, int top, int right,
                             int height, CReportItem* anchor) override;
};
