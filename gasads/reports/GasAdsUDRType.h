// NGasAds::CUDRType: the gas-adsorption user-defined report (report-list id
// 124, record type 339). Up to five Python scripts are attached to a
// sample's report selection; each gets the sample's isotherm (and, when its
// slot asks for them, the overlays'), the sample information and the
// results of the standard reports it names in quotes ('bet', 'tplot', ...),
// and returns graphs, tables and summaries that become this report's pages.
//
// SUDRConfig record (version 1): i32 enabled, i16 include overlays, u32
// script id, the title CStr, the nested pressure-range record.
// CUDRType record (version 2): the five SUDRConfig records, then the script
// list; version 1 starts with the old title block.
#pragma once
#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "core/PressureRange.h"
#include "gasads/GasAdsReportList.h"
#include "reports/framework/ReportType.h"
#include "reports/python/UDRState.h"
#include "reports/python/UserDefReportType.h"

namespace NGasAds {

struct SUDRConfig : public SUDRConfigBase, public CDataContainer {
  SUDRConfig();
  CPressureRange range{0, 1.0, 1};

  void Reset() override;
  uint8_t GetVersion() const override { return 1; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
};

struct SUDRState : public TUDRState<SUDRConfig> {};

// One standard report a run computes for its scripts: {report-list id, name}.
using SRequestedResult = std::pair<uint16_t, CStr>;

class CUDRType : public CReportType, public CUserDefReportType, public IGasAdsAdsorptiveFollower {
 public:
  enum : EFMDataID { kTypeId = 339 };
  enum : ReportID { kListId = 124 };
  enum : uint32_t { kOptionsDialog = 5550 };
  enum : int32_t { kFamilyCode = 10 };
  enum : unsigned { IDS_NAME = 3040, IDS_LIST_NAME = 3043, IDS_INCLUDE_OVERLAYS = 1896, IDS_UDR_TITLE_LABEL = 3064,
                 IDS_UDR_NAME_LABEL = 3065 };

  CUDRType(const CFileSpec& file, EHrxState state);
  explicit CUDRType(CCoordSubset* owner);
  ~CUDRType() override;

  std::shared_ptr<SUDRState> GetGasState() const { return std::dynamic_pointer_cast<SUDRState>(GetState()); }

  EFMDataID GetTypeId() const override { return kTypeId; }
  CStr GetClassName() const override { return CStr(u"GasLibUserDefReportType"); }
  CStr GetDisplayName() const override { return CStr(static_cast<unsigned>(IDS_NAME)); }
  uint32_t GetOptionsTemplateId() const override { return kOptionsDialog; }
  uint16_t GetReportListId() const override { return kListId; }
  CStr& GetListName(CStr& out) const override { return out = CStr(static_cast<unsigned>(IDS_LIST_NAME)); }
  CReportTypeBase* Clone(CCoordSubset* owner) const override;

  uint16_t GetSelectedOutputCount() override { return static_cast<uint16_t>(GetOutputCount()); }
  CStr GetInteractiveViewName(uint16_t index) override;
  uint16_t GetInteractiveViewCount() override { return 5; }
  CStr GetPageTitle(uint16_t pageIndex) override { return GetOutputTitle(pageIndex); }
  uint16_t GetDataSetCount(const ::GADList&) override { return 1; }
  CReportDataItemBase* BuildPage(uint16_t pageIndex, CReportPageData& page, const ::GADList& data,
                                 CReportDataItemBase* last) override;
  CReportDataItemBase* AddReportTable(CReportPageData& page, bool showLabels, CReportDataItemBase* anchor) override;
  bool RunChecks(const ::GADList&) override { return false; }
  bool DoPlotReport(const ::GADList& data, uint16_t count) override;

  void Reset() override;
  uint8_t GetVersion() const override { return 2; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  // While an interactive editor owns the report only its marked slot runs.
  void SetBeingEdited(bool on) { beingEdited_ = on; }
  bool IsBeingEdited() const { return beingEdited_; }

  void SetRangeForAll(const CPressureRange& range);
  // A dosed analysis gas is reported over absolute pressures: every slot's
  // range becomes 0 to 1000 mmHg (7500 on a high-pressure instrument).
  void FollowAdsorptive(const CStr& mnemonic, bool dosed, bool highPressure) override;
  uint16_t GetScriptDataSetCount(const ::GADList& data, int slot) const;
  void ComputeRequiredResults(const ::GADList& data);
  const std::vector<SRequestedResult>& GetRequestedResults() const { return requested_; }

 private:
  void Init();
  std::vector<SRequestedResult> requested_;
  bool beingEdited_ = false;
};

}  // namespace NGasAds
