#include "chemi/static/reports/ChemStatLogReport.h"

#include "documents/SubsetOptions.h"
#include "gasads/DegasCond.h"
#include "reports/framework/ReportTableData.h"

#include <istream>
#include <vector>

#include "chemi/static/ChemStatAnalysisConditions.h"
#include "chemi/static/ChemStatReportOptions.h"
#include "chemi/static/ChemStatSample.h"
#include "chemi/static/ChemStatSampleInfo.h"
#include "chemi/static/CollectedData.h"
#include "chemi/static/reports/ChemStatReportGen.h"
#include "core/StreamUtil.h"
#include "documents/DocumentShell.h"
#include "documents/SampleBase.h"
#include "documents/SampleInformation.h"
#include "documents/SampleLog.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportOptionsBase.h"

CChemStatLogReport::CChemStatLogReport(const CFileSpec& file, EHrxState state) : CChemStatReportType(file, state) {
  Register();
}

CChemStatLogReport::CChemStatLogReport(CCoordSubset* owner) : CChemStatReportType(owner) { SetValid(true); }

CStr CChemStatLogReport::GetDisplayName() const {
  return CStr(static_cast<unsigned>(GetDocAppFlag(kAuditFlag) ? IDS_DISPLAY_AUDIT : IDS_DISPLAY));
}

CReportTypeBase* CChemStatLogReport::Clone(CCoordSubset* owner) const {
  auto* copy = new CChemStatLogReport(owner);
  copy->Register();
  return copy;
}

bool CChemStatLogReport::Read(std::istream& is) {
  if (GetStoredVersion() < 2) return ReadLegacyReportTitles(is);
  return true;
}

CReportDataItemBase* CChemStatLogReport::BuildPage(uint16_t, CSampleBase& sample, CReportPageData& page,
                                                   CChemStatReportGen*, CReportDataItemBase* after) {
  std::shared_ptr<CSampleLog> log = sample.GetSampleLog();
  if (!log) return after;
  CReportItem* added = log->AddReportTable(after ? static_cast<CReportItem*>(after) : static_cast<CReportItem*>(&page));
  auto* item = dynamic_cast<CReportDataItemBase*>(added);
  return item ? item : after;
}

CChemStatOptionsReport::CChemStatOptionsReport(const CFileSpec& file, EHrxState state)
    : CChemStatReportType(file, state) {
  Register();
}

CChemStatOptionsReport::CChemStatOptionsReport(CCoordSubset* owner) : CChemStatReportType(owner) { SetValid(true); }

CReportTypeBase* CChemStatOptionsReport::Clone(CCoordSubset* owner) const {
  auto* copy = new CChemStatOptionsReport(owner);
  copy->Register();
  return copy;
}

bool CChemStatOptionsReport::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  if (v < 3 && !ReadLegacyReportTitles(is)) return false;
  if (v < 2) {
    uint16_t n = 0;
    if (!zad::ReadLE(is, n)) return false;
    std::vector<char> dropped(n);
    if (n && !is.read(dropped.data(), n)) return false;
  }
  return true;
}

bool CChemStatOptionsReport::DoPlotReport(CChemStatReportGen& gen) {
  if (gen.GetCount() > 0) return true;
  AddNoDataError();
  return false;
}

CReportDataItemBase* CChemStatOptionsReport::BuildPage(uint16_t, CSampleBase& sample, CReportPageData& page,
                                                       CChemStatReportGen*, CReportDataItemBase* after) {
  // The sample lays its settings out itself.
  if (auto* own = dynamic_cast<CChemStatSample*>(&sample)) return own->AddOptionsReport(page, after);
  return AddChemStatOptionsReport(sample, page, after);
}
