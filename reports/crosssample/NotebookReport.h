// CNotebookReport: the base of the reports a notebook holds. Every kind
// checks and calculates its data (Prepare), says how many pages it can give
// and which the user selected, and builds a page on request. RunNotebookReport
// makes the report document: a messages page first when there is anything to
// say, then the selected pages.
#pragma once
#include <cstdint>
#include <memory>

#include "reports/framework/ReportTypeBase.h"

class CReportDest;
class CReportModel;
class CReportPageData;
class CReportDataItemBase;

enum : unsigned {
  IDS_NOTEBOOK_NOT_VALID = 3073,  // 3070 is taken by another report's text
  IDS_NOTEBOOK_NO_PAGE = 3076,   // 3075 is taken by the print dialog's text
  IDS_NOTEBOOK_DATE_LABEL = 2209,
};

class CNotebookReport : public CReportTypeBase {
 public:
  CNotebookReport(const CFileSpec& path, EHrxState mode) : CReportTypeBase(path, mode, kAlwaysEnabled) {}
  explicit CNotebookReport(CCoordSubset* owner) : CReportTypeBase(owner, kAlwaysEnabled) {}

  // True when the pages can be built; the messages say why not.
  virtual bool Prepare() = 0;
  virtual void BuildPage(int index, CReportPageData& page, CReportDataItemBase* anchor) = 0;
  virtual CStr& GetPageTitle(CStr& out, int index) = 0;
  virtual int GetPageCount() = 0;
  virtual bool IsPageSelected(int index) = 0;

  // The number of selected pages.
  uint16_t GetSelectedOutputCount() override;
};

// Builds the report document of a notebook report (the caller outputs it);
// null when a page header cannot be made.
std::shared_ptr<CReportModel> BuildNotebookReport(CNotebookReport& report, const CStr& programTitle);

// Builds it and hands it to OutputReportModel with the notebook's file as the
// report name.
void RunNotebookReport(CNotebookReport& report, const CReportDest* dest, const CFileSpec& notebookFile);
