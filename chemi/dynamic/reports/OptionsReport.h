// Two report types of the flow-chemisorption family that compute nothing:
// the options page (the sample's information, analysis conditions with
// their steps, and report options) and the analysis-log page (the sample's
// log). Both store the report base's body only (options version 2, log
// version 1).
#pragma once
#include <cstdint>

#include "chemi/dynamic/reports/NexilReport.h"

namespace NFlowChem {

class COptionsReport : public CNexilReport {
 public:
  enum : EFMDataID { kTypeId = 928 };
  enum : uint16_t { kListId = 2018 };
  enum : unsigned {
    IDS_NAME = 3039, IDS_HEAD_INFO = 1821, IDS_HEAD_CONDITIONS = 1835, IDS_HEAD_STEPS = 3240,
    IDS_HEAD_REPORT_OPTIONS = 1898,
  };

  COptionsReport(const CFileSpec& file, EHrxState state);
  explicit COptionsReport(CCoordSubset* owner);

  EFMDataID GetTypeId() const override { return kTypeId; }
  CStr GetClassName() const override { return CStr(u"COptionsReport"); }
  CStr GetReportName() const override { return CStr(static_cast<unsigned>(IDS_NAME)); }
  bool HasOptionsPage() const override { return false; }
  uint32_t GetOptionsTemplateId() const override { return 0; }
  uint16_t GetReportListId() const override { return kListId; }
  uint8_t GetVersion() const override { return 2; }
  CReportTypeBase* Clone(CCoordSubset* owner) const override;
  CReportDataItemBase* BuildPage(uint16_t output, CFlowChemSample& sample, CReportPageData& page,
                                 CReportDataItemBase* after) override;
};

}  // namespace NFlowChem

class CAnalysisLogRpt : public CNexilReport {
 public:
  enum : EFMDataID { kTypeId = 929 };
  enum : uint16_t { kListId = 2019 };

  CAnalysisLogRpt(const CFileSpec& file, EHrxState state);
  explicit CAnalysisLogRpt(CCoordSubset* owner);

  EFMDataID GetTypeId() const override { return kTypeId; }
  CStr GetClassName() const override { return CStr(u"CAnalysisLogRpt"); }
  // The log's title (with the audit trail while application flag 7 is on).
  CStr GetReportName() const override;
  bool HasOptionsPage() const override { return false; }
  uint32_t GetOptionsTemplateId() const override { return 0; }
  uint16_t GetReportListId() const override { return kListId; }
  uint8_t GetVersion() const override { return 1; }
  CReportTypeBase* Clone(CCoordSubset* owner) const override;
  CReportDataItemBase* BuildPage(uint16_t output, CFlowChemSample& sample, CReportPageData& page,
                                 CReportDataItemBase* after) override;
};
