// CTPVRpt: the total pore volume of a flow-chemisorption sample: the gas each
// included flowing-gas experiment (type 3) took up, peak by peak, and the
// liquid volume of that gas through a density conversion factor.
//
// Body (version 1), behind the report base: the conversion factor (f64).
#pragma once
#include <cstdint>

#include "chemi/dynamic/reports/NexilReport.h"
#include "chemi/dynamic/NexilReportQuantities.h"

class CTPVRpt : public CNexilReport {
 public:
  using DAdsDenConvFactor = ::DAdsDenConvFactor;
  enum : EFMDataID { kTypeId = 913 };
  enum : uint16_t { kListId = 2003 };
  enum : uint32_t { kOptionsDialog = 21043 };
  enum : unsigned {
    IDS_NAME = 21130, IDS_PORE_VOLUME = 21135, IDS_FACTOR = 21136, IDS_RESULTS_TABLE = 21137, IDS_OPT_FACTOR = 21887,
    IDS_COL_PEAK = 21923, IDS_COL_TEMPERATURE = 21924,
  };

  CTPVRpt(const CFileSpec& file, EHrxState state);
  explicit CTPVRpt(CCoordSubset* owner);

  EFMDataID GetTypeId() const override { return kTypeId; }
  CStr GetClassName() const override { return CStr(u"CTPVRpt"); }
  CStr GetReportName() const override { return CStr(static_cast<unsigned>(IDS_NAME)); }
  uint32_t GetOptionsTemplateId() const override { return kOptionsDialog; }
  uint16_t GetReportListId() const override { return kListId; }
  CReportTypeBase* Clone(CCoordSubset* owner) const override;

  CReportDataItemBase* BuildPage(uint16_t output, CFlowChemSample& sample, CReportPageData& page,
                                 CReportDataItemBase* after) override;
  CReportDataItemBase* AddReportTable(CReportPageData& page, bool showLabels, CReportDataItemBase* anchor) override;

  void Reset() override;
  uint8_t GetVersion() const override { return 1; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  // The pore volume of peak volumes over a mass: the absolute volumes summed,
  // per gram, times the factor; 0 for a mass that is not positive.
  static double PoreVolume(const std::vector<double>& volumes, double mass, double factor);
  // Per-peak uptakes per gram (0 for a mass within 2^-52 of 0).
  static std::vector<double> Uptakes(const std::vector<double>& volumes, double mass);

  DAdsDenConvFactor factor;
  DChemiPoreVolume poreVolume;
};
