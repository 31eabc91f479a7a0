// CSummaryReportType: the gas-adsorption report of one page that gathers
// the key results of the sample's other report types (surface areas, pore
// volumes and widths), the single-point values it computes itself and up to
// four pass/fail tests. Subset type 306, report-list id 100.
//
// This class holds the report's options and the operations through which
// other parts set them; its page and calculations come with the summary
// page. Its working state (the values of the last calculation) is never
// stored.
//
// Options record, version 11 (older versions read, see Read): the output
// flag, which of the 31 results (EPassFailType) and of the Freundlich,
// Temkin, alpha-s and DFT sections the page shows, whether pore volumes are
// followed by a porosity, the relative pressures of the single-point values
// and four pass/fail tests.
#pragma once
#include <array>
#include <cstdint>

#include "gasads/ResultItems.h"
#include "gasads/SummaryPassFail.h"
#include "reports/framework/ReportType.h"

class CSummaryReportType : public CReportType {
 public:
  static constexpr EFMDataID kTypeId = 306;
  static constexpr uint16_t kListId = 100;
  static constexpr uint8_t kVersion = 11;
  static constexpr int kPassFailCount = 4;
  static constexpr double kDefaultPoreVolumePressure = 0.95;
  static constexpr double kOldSinglePointPressure = 0.3;
  enum : unsigned {
    IDD_SUMMARY_OPTIONS = 5260, IDS_LIST_NAME = 6169, IDS_REPORT_NAME = 6200, IDS_CLASS = 3400,
    IDS_FREUNDLICH = 8799, IDS_TEMKIN = 8800, IDS_ALPHA_S = 8801, IDS_POROSITY = 8822, IDS_RESULTS_PENDING = 6228,
  };
  // Codes of the single-point ranges.
  enum ERange : int { kRangeAdsorptionVolume = 0, kRangeDesorptionVolume = 1, kRangeSurfaceArea = 2 };
  enum ESection : int { kFreundlich = 0, kTemkin, kAlphaS, kDFTPoreSize, kDFTSurfaceEnergy, kDFTDualModel, kSections };

  // The prototype in the family's start file.
  CSummaryReportType(const CFileSpec& file, EHrxState state);
  // A clone inside its owner (the report options), which then reads or
  // resets it.
  explicit CSummaryReportType(CCoordSubset* owner);
  ~CSummaryReportType() override;

  // Identity.
  EFMDataID GetTypeId() const override { return kTypeId; }
  CStr GetClassName() const override { return CStr(u"SummaryReportType"); }
  CStr GetDisplayName() const override { return CStr(IDS_LIST_NAME); }
  // Its editor comes with the summary page; until then the options are
  // not offered for editing.
  bool HasOptions() const override { return false; }
  uint16_t GetSelectedOutputCount() override { return output_ != 0 ? 1 : 0; }
  uint32_t GetOptionsDialogId() const override { return IDD_SUMMARY_OPTIONS; }
  uint16_t GetReportListId() const override { return kListId; }
  CStr& GetListName(CStr& out) const override { return out = CStr(IDS_LIST_NAME); }
  CReportTypeBase* Clone(CCoordSubset* owner) const override;
  bool RunChecks(const GADList&) override { return false; }
  // Every result is computed while the page is built.
  bool DoPlotReport(const GADList&, uint16_t) override { return true; }
  // Until the summary's own page is written: the sample, then a line saying
  // that its results are not shown yet (never an empty page that looks
  // like a summary without results).
  CReportDataItemBase* BuildPage(uint16_t pageIndex, CReportPageData& page, const GADList& data,
                                 CReportDataItemBase* last) override;
  void SetStaticOption(bool) override {}
  COldReportConverter* CreateOldSettingsConverter() override;

  // Persistence.
  uint8_t GetVersion() const override { return kVersion; }
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  // Options.
  uint16_t GetOutputFlag() const { return output_; }
  void SetOutputFlag(uint16_t on) { output_ = on; }
  bool IsItemOn(uint16_t item) const { return item < NResultItems::kCount && items_[item] != 0; }
  void SetItem(uint16_t item, bool on);
  bool IsSectionOn(ESection s) const { return s >= 0 && s < kSections && sections_[s] != 0; }
  void SetSection(ESection s, bool on);
  bool GetPorosityFlag() const { return porosity_ != 0; }
  void SetPorosityFlag(bool on) { porosity_ = on ? 1 : 0; }
  // The stored relative pressures (0 or less for the single-point area:
  // chosen when calculated).
  double GetSinglePointPressure() const { return spPressure_; }
  double GetAdsorptionVolumePressure() const { return adPressure_; }
  double GetDesorptionVolumePressure() const { return desPressure_; }
  CSummaryPassFail& GetPassFail(int i) { return passFail_[static_cast<size_t>(i)]; }
  const CSummaryPassFail& GetPassFail(int i) const { return passFail_[static_cast<size_t>(i)]; }

  // Every item, section and porosity flag (not the output flag).
  void SelectAllItems(uint16_t value);
  // Switches on the items (or the section) a report type of that list id
  // supplies; another id changes nothing.
  void SelectItemsForReportType(uint16_t listId);
  // The working pressure of a range (any code but 1 and 2: adsorption).
  double GetRangePressure(int code) const;
  void SetRangeEnabled(int code, bool on);
  // Sets the stored and the working pressure.
  void SetRangePressure(int code, double pressure);
  // The single-point area's pressure back to automatic (a new adsorptive).
  void ClearSinglePointPressure();
  // Item flags from the selection of the oldest records: each source type
  // selected there switches its items on, every other one off.
  void ApplyLegacySelection();

  static void RegisterMeta();

 private:
  void ClearWorkingState();
  bool ReadFlag(std::istream& is, uint16_t& flag);

  uint16_t output_ = 0;
  std::array<uint16_t, NResultItems::kCount> items_{};
  std::array<uint16_t, kSections> sections_{};
  uint16_t porosity_ = 0;
  double spPressure_ = 0;
  double adPressure_ = kDefaultPoreVolumePressure;
  double desPressure_ = kDefaultPoreVolumePressure;
  CSummaryPassFail passFail_[kPassFailCount];

  // Working state of the last calculation.
  CStr areaSource_;
  double workSpPressure_ = 0;
  double workAdPressure_ = 0;
  double workDesPressure_ = 0;
  uint8_t spAreaDone_ = 0;
  double spArea_ = 0;
  uint8_t adVolumeDone_ = 0, desVolumeDone_ = 0;
  double adVolume_ = 0, desVolume_ = 0;
  double adVolumeWidth_ = 0, desVolumeWidth_ = 0;
  uint8_t adWidthDone_ = 0, desWidthDone_ = 0;
  double adWidth_ = 0, desWidth_ = 0;
};
