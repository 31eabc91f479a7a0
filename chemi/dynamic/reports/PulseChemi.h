// CPulseChemi: the pulse chemisorption report of a flow-chemisorption
// sample. Its pulse experiments (type 4) give the gas uptake of each
// injection and, through the sample's metal table, the metal dispersion,
// metallic surface area and crystallite size.
//
// Body (version 5), behind the report base: reference choice u16 (0 the
// saturated peaks, 1 the calculated injection volume), saturation peak count
// i16. Versions 0-2 held a metal table record instead (version 2 also the
// active gas percentage, f64), version 3 nothing, version 4 only the choice.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "chemi/dynamic/reports/ActiveSurfacePeakCalc.h"
#include "chemi/dynamic/reports/NexilReport.h"
#include "chemi/dynamic/NexilReportQuantities.h"

class CPulseChemi : public CNexilReport {
 public:
  enum : EFMDataID { kTypeId = 914 };
  enum : uint16_t { kListId = 2004 };
  enum : uint32_t { kOptionsDialog = 21025 };
  static constexpr uint16_t kExperimentType = 4;
  enum : unsigned {
    IDS_NAME = 21900, IDS_PAGE_TABLE = 21902, IDS_REFERENCE_ROW = 21894, IDS_REFERENCE_FIRST = 21884,
    IDS_SATURATION_FORMAT = 21886,
  };

  CPulseChemi(const CFileSpec& file, EHrxState state);
  explicit CPulseChemi(CCoordSubset* owner);

  EFMDataID GetTypeId() const override { return kTypeId; }
  CStr GetClassName() const override { return CStr(u"CPulseChemi"); }
  CStr GetReportName() const override { return CStr(static_cast<unsigned>(IDS_NAME)); }
  uint32_t GetOptionsTemplateId() const override { return kOptionsDialog; }
  uint16_t GetReportListId() const override { return kListId; }
  CReportTypeBase* Clone(CCoordSubset* owner) const override;

  // The calculations are made again for every run; without a metal table
  // none are left for the page or the statistics to read.
  bool PrepareCalcs(CFlowChemSample& sample) override;
  CStr GetPageTitle(uint16_t) override { return GetReportName(); }
  CReportDataItemBase* BuildPage(uint16_t output, CFlowChemSample& sample, CReportPageData& page,
                                 CReportDataItemBase* after) override;
  CReportDataItemBase* AddReportTable(CReportPageData& page, bool showLabels, CReportDataItemBase* anchor) override;

  void Reset() override;
  uint8_t GetVersion() const override { return 5; }
  bool Load(std::istream& is) override;
  using CCoordSubset::Load;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  // Bodies of version 2 and below kept the metal table (and version 2 the
  // gas percentage) in the report: they go to each pulse experiment.
  void ApplyLegacySettings(CExperiment& experiment) const;

  const ActiveSurfaceCalcs& GetCalcs() const { return calcs_; }

  uint16_t referenceChoice = 0;
  ISaturationPeaks saturationPeaks;
  MetalTable legacyMetals;
  DMetalPercent legacyGasPercent;

 private:
  ActiveSurfaceCalcs calcs_;
};
