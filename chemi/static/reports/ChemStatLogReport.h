// Two report types of the static-chemisorption family that compute nothing:
// the sample-log report (list id 1003), which prints the sample's log, and
// the options report (list id 1002), which prints the sample's records.
// Neither stores a field of its own: the log report's body is empty from
// version 2 on (version 1 began with the old title block), the options
// report's from version 3 on (versions 1-2 began with the title block,
// version 1 then with a u16 length and that many bytes).
#pragma once
#include <cstdint>

#include "chemi/static/reports/ChemStatReportType.h"

class CChemStatLogReport : public CChemStatReportType {
 public:
  enum : EFMDataID { kTypeId = 323 };
  enum : uint16_t { kListId = kLogListId };
  enum : unsigned { IDS_NAME = 13284, IDS_DISPLAY = 3313, IDS_DISPLAY_AUDIT = 3724 };
  enum : int { kAuditFlag = 7 };

  CChemStatLogReport(const CFileSpec& file, EHrxState state);
  explicit CChemStatLogReport(CCoordSubset* owner);

  EFMDataID GetTypeId() const override { return kTypeId; }
  CStr GetClassName() const override { return CStr(u"SampleLogType"); }
  CStr GetDisplayName() const override;
  CStr& GetListName(CStr& out) const override { return out = CStr(static_cast<unsigned>(IDS_NAME)); }
  bool HasOptions() const override { return false; }
  bool UsesReportPressures() const override { return false; }
  uint32_t GetOptionsTemplateId() const override { return 0; }
  uint16_t GetReportListId() const override { return kListId; }
  CReportTypeBase* Clone(CCoordSubset* owner) const override;

  void Reset() override {}
  uint8_t GetVersion() const override { return 2; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream&) override { return true; }

  bool DoPlotReport(CChemStatReportGen&) override { return true; }
  CReportDataItemBase* BuildPage(uint16_t output, CSampleBase& sample, CReportPageData& page, CChemStatReportGen* gen,
                                 CReportDataItemBase* after) override;
};

class CChemStatOptionsReport : public CChemStatReportType {
 public:
  enum : EFMDataID { kTypeId = 510 };
  enum : uint16_t { kListId = kOptionsListId };
  enum : unsigned {
    IDS_NAME = 13282, IDS_DISPLAY = 3039, IDS_HEAD_INFO = 1821, IDS_HEAD_CONDITIONS = 1835,
    IDS_HEAD_REPORT_OPTIONS = 1898, IDS_HEAD_ENTERED_DATA = 1916, IDS_HEAD_COLLECTED_DATA = 1917,
    IDS_HEAD_DEGAS = 8323,
  };
  enum : int { kOptDegas = 4096 };
  enum : EFMDataID { kDegasTypeId = 725 };

  CChemStatOptionsReport(const CFileSpec& file, EHrxState state);
  explicit CChemStatOptionsReport(CCoordSubset* owner);

  EFMDataID GetTypeId() const override { return kTypeId; }
  CStr GetClassName() const override { return CStr(u"OptionsReportType"); }
  CStr GetDisplayName() const override { return CStr(static_cast<unsigned>(IDS_DISPLAY)); }
  CStr& GetListName(CStr& out) const override { return out = CStr(static_cast<unsigned>(IDS_NAME)); }
  bool HasOptions() const override { return false; }
  bool UsesReportPressures() const override { return false; }
  uint32_t GetOptionsTemplateId() const override { return 0; }
  uint16_t GetReportListId() const override { return kListId; }
  CReportTypeBase* Clone(CCoordSubset* owner) const override;

  void Reset() override {}
  uint8_t GetVersion() const override { return 3; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream&) override { return true; }

  bool DoPlotReport(CChemStatReportGen& gen) override;
  CReportDataItemBase* BuildPage(uint16_t output, CSampleBase& sample, CReportPageData& page, CChemStatReportGen* gen,
                                 CReportDataItemBase* after) override;
};
