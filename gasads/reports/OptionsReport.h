// COptionsReportType: the gas-adsorption report that lays out the settings
// tables of the sample's records and computes nothing. It keeps one output
// flag (page on or off), stored as a u16 after the version byte; versions 1
// and 2 begin with the legacy title block, and version 1 holds a legacy
// report-destination block before its flag.
#pragma once
#include <array>
#include <cstdint>

#include "reports/framework/ReportType.h"

class CSampleBase;

// The calculation step of the report types that only print what the sample
// holds (options, sample log, validation): true
// when the run holds at least one data set, else the no-data message.
bool DoInitTextReport(CReportType& report, const GADList& data);
// The sample document of the run's first data set (null when none).
CSampleBase* FirstSampleOf(const GADList& data);
bool WriteTextReportOutput(std::ostream& os, uint16_t value);

class COptionsReportType : public CReportType {
 public:
  enum : EFMDataID { kTypeId = 305 };
  enum : ReportID { kListId = 101 };
  enum : unsigned { IDS_NAME = 3039, IDS_LIST_NAME = 6202 };
  enum OptionsReportEnum : int { OptionsOutput = 0 };

  COptionsReportType(const CFileSpec& file, EHrxState state);
  explicit COptionsReportType(CCoordSubset* owner);

  EFMDataID GetTypeId() const override { return kTypeId; }
  CStr GetClassName() const override { return CStr(u"OptionsReportType"); }
  CStr GetDisplayName() const override { return CStr(static_cast<unsigned>(IDS_NAME)); }
  bool HasOptions() const override { return false; }
  uint16_t GetSelectedOutputCount() override { return output[0] ? 1 : 0; }
  uint32_t GetOptionsTemplateId() const override { return 0; }
  uint16_t GetReportListId() const override { return kListId; }
  CStr& GetListName(CStr& out) const override { return out = CStr(static_cast<unsigned>(IDS_LIST_NAME)); }
  CStr GetPageTitle(uint16_t) override { return CStr(static_cast<unsigned>(IDS_LIST_NAME)); }
  CReportTypeBase* Clone(CCoordSubset* owner) const override;
  bool RunChecks(const GADList&) override { return false; }
  bool DoPlotReport(const GADList& data, uint16_t) override { return DoInitTextReport(*this, data); }
  CReportDataItemBase* BuildPage(uint16_t pageIndex, CReportPageData& page, const GADList& data,
                                 CReportDataItemBase* last) override;

  void Reset() override { output[0] = 1; }
  uint8_t GetVersion() const override { return 3; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  std::array<uint16_t, 1> output{1};
};
