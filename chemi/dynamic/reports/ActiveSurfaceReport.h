// CActiveSurfaceReport: the gas uptake and metal results of a sample's
// temperature-programmed experiments whose peaks have calibrated volumes:
// the uptake is the sum of the peak volumes per gram.
//
// Body (version 1): the report base only.
#pragma once
#include <cstdint>

#include "chemi/dynamic/reports/ActiveSurfacePeakCalc.h"
#include "chemi/dynamic/reports/NexilReport.h"

class CActiveSurfaceReport : public CNexilReport {
 public:
  enum : EFMDataID { kTypeId = 931 };
  enum : uint16_t { kListId = 2020 };
  enum : uint32_t { kOptionsDialog = 21029 };
  // The experiment filter: every type from 0 to 5 except BET (3) and pulse (4).
  static bool UsesExperimentType(uint16_t type) { return type <= 5 && type != 3 && type != 4; }
  enum : unsigned { IDS_NAME = 21970, IDS_PAGE_TABLE = 21971 };

  CActiveSurfaceReport(const CFileSpec& file, EHrxState state);
  explicit CActiveSurfaceReport(CCoordSubset* owner);

  EFMDataID GetTypeId() const override { return kTypeId; }
  CStr GetClassName() const override { return CStr(u"CActiveSurfaceReport"); }
  CStr GetReportName() const override { return CStr(static_cast<unsigned>(IDS_NAME)); }
  uint32_t GetOptionsTemplateId() const override { return kOptionsDialog; }
  uint16_t GetReportListId() const override { return kListId; }
  CReportTypeBase* Clone(CCoordSubset* owner) const override;

  bool PrepareCalcs(CFlowChemSample& sample) override;
  CStr GetPageTitle(uint16_t) override { return GetReportName(); }
  CReportDataItemBase* BuildPage(uint16_t output, CFlowChemSample& sample, CReportPageData& page,
                                 CReportDataItemBase* after) override;
  CReportDataItemBase* AddReportTable(CReportPageData& page, bool showLabels, CReportDataItemBase* anchor) override;

  const ActiveSurfaceCalcs& GetCalcs() const { return calcs_; }

 private:
  ActiveSurfaceCalcs calcs_;
};

// The gas an experiment's active-surface uptake is named after: its gas
// selection (a blend choice taking the first gas when that is a valid blend,
// else the second).
const GasDescription& ActiveSurfaceGas(CExperiment& experiment);
