// CValidationReportType: the gas-adsorption report that runs the validation
// checks of the selected report types (report-list id 122, record type 330).
// Its selection holds one u16 per report-list id 100 ... 121; only the types
// with checks honour it. The page lists each checked type as passed or
// failed and adds each failing type's table of findings; a checked type also
// warns on its own pages (CReportType::AddValidationWarning asks IsChecked
// through the family hook this type installs).
//
// Record body (version 3): the 22 elements as u16. Versions 1-2 start with
// the old title block; version 1 holds only the first 20 elements.
#pragma once
#include <array>
#include <cstdint>

#include "reports/framework/ReportType.h"

class CValidationReportType : public CReportType {
 public:
  enum ESel : int {
    SelSummary = 0, SelOptions, SelIsotherm, SelBET, SelLangmuir, SelTPlot, SelBJHAds, SelBJHDes, SelHK,
    SelDubinin, SelMP, SelManuIsotherm, SelSampleLog, SelFreundlich, SelTemkin, SelSpare15, SelAlphaS, SelFPlot,
    SelDFTPoreSize, SelDFTSurfaceEnergy, SelDHAds, SelDHDes, SelCount
  };
  enum : EFMDataID { kTypeId = 330 };
  enum : ReportID { kListId = 122 };
  enum : unsigned {
    IDS_NAME = 7991, IDS_HEADING = 7989, IDS_CHECK_TABLE = 1893, IDS_FAILED = 3110, IDS_PASSED = 10023,
    IDS_NOTHING_SELECTED = 8055, IDS_SELECTION_LABEL = 3400, IDS_SELECTION_OTHER = 10400,
  };
  enum : uint32_t { kOptionsDialog = 5356 };

  CValidationReportType(const CFileSpec& file, EHrxState state);
  explicit CValidationReportType(CCoordSubset* owner);

  EFMDataID GetTypeId() const override { return kTypeId; }
  CStr GetClassName() const override { return CStr(u"CValidationReportType"); }
  CStr GetDisplayName() const override { return CStr(static_cast<unsigned>(IDS_HEADING)); }
  uint16_t GetSelectedOutputCount() override { return 1; }
  uint32_t GetOptionsTemplateId() const override { return kOptionsDialog; }
  uint16_t GetReportListId() const override { return kListId; }
  CStr& GetListName(CStr& out) const override { return out = CStr(static_cast<unsigned>(IDS_NAME)); }
  CStr GetPageTitle(uint16_t) override { return CStr(static_cast<unsigned>(IDS_NAME)); }
  CReportTypeBase* Clone(CCoordSubset* owner) const override;
  bool TakesPartInValidation() override { return false; }
  bool RunChecks(const GADList&) override { return false; }
  bool DoPlotReport(const GADList& data, uint16_t count) override;
  CReportDataItemBase* BuildPage(uint16_t pageIndex, CReportPageData& page, const GADList& data,
                                 CReportDataItemBase* last) override;
  CReportDataItemBase* AddReportTable(CReportPageData& page, bool showLabels, CReportDataItemBase* anchor) override;

  void Reset() override;
  uint8_t GetVersion() const override { return 3; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  // Whether the report type of this list id is to be checked: only the
  // types with checks count, whatever the other elements hold.
  bool IsChecked(ReportID id) const;
  static bool IsCheckable(ReportID id);
  static CStr SelectionLabel(int element);
  // Lets every report type's pages ask the validation selection.
  static void InstallFamilyHook();

  std::array<uint16_t, SelCount> selection{};
};
