#include "chemi/dynamic/reports/OptionsReport.h"

#include "chemi/dynamic/FlowChemSample.h"
#include "chemi/dynamic/FlowChemSampleInfo.h"
#include "chemi/dynamic/program/FlowChemStepReport.h"
#include "documents/SampleLog.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportOptionsBase.h"

namespace NFlowChem {

COptionsReport::COptionsReport(const CFileSpec& file, EHrxState state) : CNexilReport(file, state) {
  Reset();
  Register();
}

COptionsReport::COptionsReport(CCoordSubset* owner) : CNexilReport(owner) {
  Reset();
  SetValid(true);
}

CReportTypeBase* COptionsReport::Clone(CCoordSubset* owner) const {
  auto* copy = new COptionsReport(owner);
  copy->Register();
  return copy;
}

CReportDataItemBase* COptionsReport::BuildPage(uint16_t, CFlowChemSample& sample, CReportPageData& page,
                                               CReportDataItemBase* after) {
  // The export layer builds the sections with the program's gases.
  if (CFlowChemSample::HasOptionsSectionsBuilder()) {
    auto* item = dynamic_cast<CReportDataItemBase*>(sample.AddOptionsSections(&page, after));
    return item ? item : after;
  }
  CReportItem* last = after;
  auto place = [&](CReportItem* item) {
    if (item) last = item;
  };
  if (auto* info = dynamic_cast<CSampleInfo*>(sample.GetSampleInfo())) {
    place(sample.AddReportHeader(IDS_HEAD_INFO, &page, last));
    place(info->AddReportTable(&page, true, last));
  }
  if (CCoordSubset* conditions = sample.GetAnalysisConditions()) {
    place(sample.AddReportHeader(IDS_HEAD_CONDITIONS, &page, last));
    place(conditions->AddReportTable(nullptr, last ? last : &page));
    if (sample.GetChemCollectedData()) {
      place(sample.AddReportHeader(IDS_HEAD_STEPS, &page, last));
      place(AddStepReport(sample, page, dynamic_cast<CReportDataItemBase*>(last)));
    }
  }
  if (auto* options = dynamic_cast<CReportOptionsBase*>(sample.GetReportOptions())) {
    place(sample.AddReportHeader(IDS_HEAD_REPORT_OPTIONS, &page, last));
    place(options->AddReportTable(page, true, dynamic_cast<CReportDataItemBase*>(last)));
  }
  auto* item = dynamic_cast<CReportDataItemBase*>(last);
  return item ? item : after;
}

}  // namespace NFlowChem

CAnalysisLogRpt::CAnalysisLogRpt(const CFileSpec& file, EHrxState state) : CNexilReport(file, state) {
  Reset();
  Register();
}

CAnalysisLogRpt::CAnalysisLogRpt(CCoordSubset* owner) : CNexilReport(owner) {
  Reset();
  SetValid(true);
}

CStr CAnalysisLogRpt::GetReportName() const { return CStr(GetSampleLogTitleId()); }

CReportTypeBase* CAnalysisLogRpt::Clone(CCoordSubset* owner) const {
  auto* copy = new CAnalysisLogRpt(owner);
  copy->Register();
  return copy;
}

CReportDataItemBase* CAnalysisLogRpt::BuildPage(uint16_t, CFlowChemSample& sample, CReportPageData& page,
                                                CReportDataItemBase* after) {
  std::shared_ptr<CSampleLog> log = sample.GetSampleLog();
  if (!log) return after;
  CReportItem* added = log->AddReportTable(after ? static_cast<CReportItem*>(after) : static_cast<CReportItem*>(&page));
  auto* item = dynamic_cast<CReportDataItemBase*>(added);
  return item ? item : after;
}
