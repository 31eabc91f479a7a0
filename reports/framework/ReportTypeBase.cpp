#include "reports/framework/ReportTypeBase.h"

#include "documents/DocumentShell.h"

CReportTypeBase::CReportTypeBase(const CFileSpec& path, EHrxState mode, int32_t flagIndex)
    : CCoordSubset(path, mode, true), flagIndex_(flagIndex) {}

CReportTypeBase::CReportTypeBase(CCoordSubset* owner, int32_t flagIndex) : CCoordSubset(owner), flagIndex_(flagIndex) {}

CStr CReportTypeBase::GetInteractiveViewName(uint16_t) { return ListName(); }

bool CReportTypeBase::IsOutputEnabled() const {
  // A negative index (the notebook reports) names no flag: such a report is
  // always an output, and no flag outside the table is ever read.
  if (flagIndex_ < 0) return true;
  return GetDocAppFlag(flagIndex_);
}
