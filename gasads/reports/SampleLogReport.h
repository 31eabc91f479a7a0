// CSmpLogReportType: the gas-adsorption report that prints the sample's log
// of tasks and computes nothing. It keeps one output flag (page on or off),
// stored as a u16 after the version byte; version 1 begins with the legacy
// title block.
#pragma once
#include <array>
#include <cstdint>

#include "gasads/reports/OptionsReport.h"

class CSmpLogReportType : public CReportType {
 public:
  enum : EFMDataID { kTypeId = 323 };
  enum : ReportID { kListId = 112 };
  enum ESmpLogReportEnum : int { SmpLogOutput = 0 };

  CSmpLogReportType(const CFileSpec& file, EHrxState state);
  explicit CSmpLogReportType(CCoordSubset* owner);

  EFMDataID GetTypeId() const override { return kTypeId; }
  CStr GetClassName() const override { return CStr(u"SmpLogReportType"); }
  CStr GetDisplayName() const override;
  bool HasOptions() const override { return false; }
  uint16_t GetSelectedOutputCount() override { return output[0] ? 1 : 0; }
  uint32_t GetOptionsTemplateId() const override { return 0; }
  uint16_t GetReportListId() const override { return kListId; }
  CStr& GetListName(CStr& out) const override { return out = GetDisplayName(); }
  CStr GetPageTitle(uint16_t) override { return GetDisplayName(); }
  CReportTypeBase* Clone(CCoordSubset* owner) const override;
  bool RunChecks(const GADList&) override { return false; }
  bool DoPlotReport(const GADList& data, uint16_t) override { return DoInitTextReport(*this, data); }
  CReportDataItemBase* BuildPage(uint16_t pageIndex, CReportPageData& page, const GADList& data,
                                 CReportDataItemBase* last) override;

  void Reset() override { output[0] = 1; }
  uint8_t GetVersion() const override { return 2; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  std::array<uint16_t, 1> output{1};
};
