// CSummaryReportType: the gas-adsorption report of one page that gathers
// the key results of the sample's other report types (surface areas, pore
// volumes and widths), the single-point values it computes itself and up to
// four pass/fail tests. Subset type 306, report-list id 100.
//
// This class holds the report's options and the operations through which
// other parts set them (SummaryReport.cpp), the single-point calculations
// (SummarySinglePoint.cpp) and the page with its pass/fail table and the
// settings listing (SummaryReportPage.cpp). Its working state (the values of
// the last calculation) is never stored.
//
// A value that could not be computed (its source report type missing, of
// another class, failed, or the value itself not computable) is never shown
// or tested as a number: the page leaves its row out (a Dubinin method that
// ran shows "not available" in its place) and a pass/fail test on it says
// that the value is not available and counts as not passed.
//
// Options record, version 11 (older versions read, see Read): the output
// flag, which of the 31 results (EPassFailType) and of the Freundlich,
// Temkin, alpha-s and DFT sections the page shows, whether pore volumes are
// followed by a porosity, the relative pressures of the single-point values
// and four pass/fail tests.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "gasads/GasAdsReportList.h"
#include "gasads/OldReportConverter.h"
#include "gasads/reports/ResultItems.h"
#include "gasads/reports/SummaryPassFail.h"
#include "reports/framework/ReportType.h"

class CBETReportType;
class CReportListBase;
class CBJHBaseReportType;
class CReportOptionsTable;
class CTPlotReportType;
class CAlphaSReportType;
class CDFTReportType;
class CHKReportType;
class CMPMethodReportType;
class CLangmuirReportType;
class CFreundlichReportType;
class CTemkinReportType;
class CDubininReportType;
class GAD;

class CSummaryReportType : public CReportType, public IGasAdsSummaryOptions {
 public:
  static constexpr EFMDataID kTypeId = 306;
  static constexpr uint16_t kListId = 100;
  static constexpr uint8_t kVersion = 11;
  static constexpr int kPassFailCount = 4;
  static constexpr double kDefaultPoreVolumePressure = 0.95;
  static constexpr double kOldSinglePointPressure = 0.3;
  enum : unsigned {
    IDD_SUMMARY_OPTIONS = 5260, IDS_LIST_NAME = 6169, IDS_REPORT_NAME = 6200, IDS_CLASS = 3400,
    IDS_FREUNDLICH = 8799, IDS_TEMKIN = 8800, IDS_ALPHA_S = 8801, IDS_POROSITY = 8822,
    // Page.
    IDS_SP_AREA_LABEL = 6040, IDS_BET_AREA = 6041, IDS_LANGMUIR_AREA = 6042, IDS_TPLOT_MICRO_AREA = 6043,
    IDS_TPLOT_EXTERNAL_AREA = 6044, IDS_BJH_AD_AREA = 6045, IDS_BJH_DES_AREA = 6046, IDS_RANGE_LABEL = 6047,
    IDS_DH_AD_AREA = 6048, IDS_DH_DES_AREA = 6049, IDS_SP_AD_VOLUME = 6050, IDS_SP_DES_VOLUME = 6051,
    IDS_SP_VOLUME_LABEL = 6052, IDS_TPLOT_MICRO_VOLUME = 6056, IDS_BJH_AD_VOLUME = 6057, IDS_BJH_DES_VOLUME = 6058,
    IDS_DH_AD_VOLUME = 6059, IDS_DH_DES_VOLUME = 6060, IDS_AD_WIDTH = 6061, IDS_DES_WIDTH = 6062,
    IDS_WORD_WIDTH = 6063, IDS_WORD_DIAMETER = 6064, IDS_SOURCE_BET = 6065, IDS_SOURCE_LANGMUIR = 6066,
    IDS_SOURCE_SINGLE_POINT = 6067, IDS_BJH_AD_WIDTH = 6070, IDS_BJH_DES_WIDTH = 6071, IDS_DH_AD_WIDTH = 6078,
    IDS_DH_DES_WIDTH = 6079,
    IDS_OPT_AREAS = 6083, IDS_OPT_VOLUMES = 6084, IDS_OPT_WIDTHS = 6085, IDS_OPT_SECTIONS = 6086,
    IDS_OPT_DUBININ_1 = 6087, IDS_OPT_DUBININ_2 = 6089, IDS_OPT_HK = 6090, IDS_OPT_MP = 6186,
    IDS_OPT_FREUNDLICH = 6124, IDS_OPT_TEMKIN = 6125, IDS_OPT_ALPHA_S = 6126, IDS_OPT_DFT_PORE = 6127,
    IDS_OPT_DFT_ENERGY = 6128, IDS_OPT_PRESSURE = 6129, IDS_OPT_UPPER_LIMIT = 6131, IDS_OPT_UPPER_MESSAGE = 6132,
    IDS_OPT_LOWER_LIMIT = 6133, IDS_OPT_LOWER_MESSAGE = 6134,
    IDS_PF_PRESSURE = 6150, IDS_NOTHING = 6161, IDS_NANO_SIZE = 6162, IDS_PASS_FAIL = 6163, IDS_PF_NO_TEST = 6164,
    IDS_PF_BELOW = 6165, IDS_PF_ABOVE = 6166, IDS_PF_PASSED = 6167, IDS_NOT_AVAILABLE = 6168,
    IDS_PF_NOT_AVAILABLE = 6170,
    IDS_SP_ROW_AREA = 6171, IDS_SP_ROW_AD = 6181, IDS_SP_ROW_VOLUME = 6182, IDS_SP_ROW_PRESSURE = 6183,
    IDS_SP_ROW_WIDTH = 6184, IDS_SP_ROW_DES = 6185, IDS_POROSITY_ROW = 6187,
    IDS_SECTION_AREA = 6188, IDS_SECTION_VOLUME = 6189, IDS_SECTION_WIDTH = 6190, IDS_SECTION_ALPHA_S = 6193,
    IDS_SECTION_NANO = 6106, IDS_NO_PRESSURE = 5069,
    IDS_ALPHA_AREA = 8153, IDS_ALPHA_VOLUME = 8154, IDS_ALPHA_NO_AREA = 8155,
    IDS_HK_VOLUME = 6072, IDS_HK_WIDTH = 6073, IDS_MP_AREA = 6077, IDS_MP_VOLUME = 6080, IDS_MP_RANGE = 6081,
    IDS_MP_LENGTH = 6082, IDS_SECTION_HK = 6194, IDS_SECTION_MP = 6199,
    IDS_SECTION_FREUNDLICH = 6191, IDS_SECTION_TEMKIN = 6192, IDS_SECTION_DUBININ_2 = 6195,
    IDS_SECTION_DUBININ_1 = 6198, IDS_DUBININ_AREA = 6074, IDS_DUBININ_CAPACITY = 6075, IDS_DUBININ_VOLUME = 6076,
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
  CStr GetDisplayName() const override { return CStr(IDS_REPORT_NAME); }
  // The options are offered for editing once their editor is installed.
  bool HasOptions() const override { return FindEditors(kListId) != nullptr; }
  uint16_t GetSelectedOutputCount() override { return output_ != 0 ? 1 : 0; }
  uint32_t GetOptionsTemplateId() const override { return IDD_SUMMARY_OPTIONS; }
  uint16_t GetReportListId() const override { return kListId; }
  // Older files chose the single-point pore-volume pressures by marking
  // points for the summary: without a place in the point selections those
  // marks are dropped as the file is read.
  bool UsesReportPressures() const override { return true; }
  CStr& GetListName(CStr& out) const override { return out = CStr(IDS_LIST_NAME); }
  CReportTypeBase* Clone(CCoordSubset* owner) const override;
  bool RunChecks(const GADList&) override { return false; }
  // Every result is computed while the page is built.
  bool DoPlotReport(const GADList&, uint16_t) override { return true; }
  // The summary page: the sections of the sources' results and the
  // single-point values, then the pass/fail table; the note 6161 when no
  // row could be made.
  CReportDataItemBase* BuildPage(uint16_t pageIndex, CReportPageData& page, const GADList& data,
                                 CReportDataItemBase* last) override;
  // The settings listing of the report-options report.
  CReportDataItemBase* AddReportTable(CReportPageData& page, bool showLabels, CReportDataItemBase* anchor) override;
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
  // The flags and pressures themselves, for the option form that edits
  // them in place.
  uint16_t& ItemFlag(uint16_t item) { return items_[item]; }
  uint16_t& SectionFlag(ESection s) { return sections_[static_cast<size_t>(s)]; }
  uint16_t& PorosityFlag() { return porosity_; }
  double& AdsorptionVolumePressure() { return adPressure_; }
  double& DesorptionVolumePressure() { return desPressure_; }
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
  void ClearSinglePointPressure() override;
  // Item flags from the selection of the oldest records: each source type
  // selected there switches its items on, every other one off. The BJH,
  // Horvath-Kawazoe, Dubinin and MP types keep their selection on their instances:
  // with the report list that holds them it is read there (without a list,
  // or without the type in it, their columns count as not selected).
  void ApplyLegacySelection(const CReportListBase* list = nullptr) override;
  // Whether the record last read was of the oldest layout, whose item flags
  // come from the other types' records: the report options apply the
  // selection again once every type of their list has read its own.
  bool HoldsLegacyRecord() const override { return legacyRecord_; }

  static void RegisterMeta();

  // ---- single-point calculations (working state) ----
  // The single-point BET area of the data set at the stored pressure, or at
  // the collected point nearest 0.3 inside the BET ranges when automatic.
  bool ComputeSinglePointArea(const GAD& data);
  // Both single-point total pore volumes of the first data set at the
  // stored pressures, with the widths of the largest pores they count (0
  // without a BJH-adsorption type).
  bool ComputeTotalPoreVolumes(const GADList& data, CBJHBaseReportType* bjhAd);
  // 4V/A of both branches from the first available area: BET, Langmuir,
  // single point. False, nothing changed, without an area.
  bool ComputeAveragePoreWidths(const GADList& data, CBETReportType* bet, CBJHBaseReportType* bjhAd);
  bool ComputeAveragePoreWidthsFromAreas(const GADList& data, double betArea, double langmuirArea,
                                         CBJHBaseReportType* bjhAd);
  // The total pore volume of one branch (0 adsorption, 1 desorption) of a
  // data set at a relative pressure, which moves to the end point used
  // when it lies outside the collected points; nothing when not computed.
  static std::optional<double> TotalPoreVolumeAt(const GAD& data, int branch, double& pressure);
  static double MakeNanoparticleSize(double density, double area);
  static double MakePorosity(double volume, double density);
  // The sample density of the data set's sample information (0 unknown).
  static double SampleDensity(const GAD& data);
  void AddSinglePointRows(CReportOptionsTable& table, const GADList& data);

  bool HasSinglePointArea() const { return spAreaDone_ != 0; }
  double GetSinglePointArea() const { return spArea_; }
  bool HasPoreVolume(int branch) const { return (branch ? desVolumeDone_ : adVolumeDone_) != 0; }
  double GetPoreVolume(int branch) const { return branch ? desVolume_ : adVolume_; }
  double GetPoreVolumeWidth(int branch) const { return branch ? desVolumeWidth_ : adVolumeWidth_; }
  bool HasAverageWidth(int branch) const { return (branch ? desWidthDone_ : adWidthDone_) != 0; }
  double GetAverageWidth(int branch) const { return branch ? desWidth_ : adWidth_; }
  const CStr& GetAreaSource() const { return areaSource_; }

  // ---- pass/fail ----
  // The source report types of one page run and whether each computed.
  struct SSources {
    CBETReportType* bet = nullptr;
    CTPlotReportType* tplot = nullptr;
    CBJHBaseReportType* bjh[4] = {};  // BJH ad, BJH des, DH ad, DH des
    // The BJH adsorption type of the list, selected or not: its thickness
    // curve and adsorbate parameters give the single-point rows' Kelvin
    // width, which the summary computes whatever reports are selected.
    CBJHBaseReportType* kelvin = nullptr;
    CAlphaSReportType* alphaS = nullptr;
    CHKReportType* hk = nullptr;
    CMPMethodReportType* mp = nullptr;
    CDFTReportType* dft[3] = {};  // pore size, surface energy, dual model
    CLangmuirReportType* langmuir = nullptr;
    CFreundlichReportType* freundlich = nullptr;
    CTemkinReportType* temkin = nullptr;
    CDubininReportType* dubinin = nullptr;
    CStr betWithheld;  // why the BET line gives no result, empty when it does
    bool betDone = false, tplotDone = false, alphaSDone = false, hkDone = false, mpDone = false;
    bool langmuirDone = false, freundlichDone = false, temkinDone = false, dubininDone = false;
    // The sample's own (first data set's) results of the single-result
    // types, taken before their overlays replace them.
    double langmuirArea = 0;
    double freundlichK = 0, freundlichKError = 0, freundlichN = 0, freundlichNError = 0;
    double temkinE = 0, temkinEError = 0, temkinK = 0, temkinKError = 0;
    bool bjhDone[4] = {};
    bool dftDone[3] = {};
  };
  // Finds the sources in the first data set's report list and runs the
  // calculations of BET, Langmuir, t-plot and the four pore-size types, and
  // of the section types whose section or items are on (their messages off
  // meanwhile).
  SSources RunSources(const GADList& data);
  // The value a test examines (internal units); nothing when its source is
  // missing or failed or the value was not computed. Items 7 and 8 are
  // computed at the relative pressure of the test, which its label shows.
  std::optional<double> PassFailValue(const CSummaryPassFail& test, const GADList& data, const SSources& src);
  // One evaluated test: its rows (label, value) and whether it passed.
  struct SVerdict {
    std::vector<std::pair<CStr, CStr>> rows;
    bool passed = false;
  };
  static SVerdict Evaluate(const CSummaryPassFail& test, const std::optional<double>& value, const CFmtNum& format);
  static CStr PassFailLabel(const CSummaryPassFail& test);
  // Whether an enabled test examines an item from first to last.
  bool AnyTestOn(uint16_t first, uint16_t last) const;

 private:
  void ClearWorkingState();
  // 4V/A from the areas of this page run's sources.
  bool AveragePoreWidths(const GADList& data, const SSources& src);
  bool ReadFlag(std::istream& is, uint16_t& flag);

  // The report list of the report options that hold this summary (null
  // when it is held by none).
  const CReportListBase* OwnerReportList() const;

  uint16_t output_ = 0;
  bool legacyRecord_ = false;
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

// The summary report's converter: only the oldest layout names which summary
// results were shown.
class COldSummaryReportConverter : public COldReportConverterBase {
 public:
  // Bytes of the layout-1 record the summary reads.
  enum : size_t {
    kBETSelected = 8296, kLangmuirSelected = 8297, kSinglePointArea = 8298, kTPlotSelected = 8299,
    kSinglePointVolume = 8334, kBJHSelected = 8349, kBJHBranches = 8372,
  };
  explicit COldSummaryReportConverter(CSummaryReportType* summary) : summary_(summary) {}
  // Summary flags from the record; a record too short for the bytes counts
  // those bytes as 0.
  void ConvertLayout1(CStr* warnings, std::span<const uint8_t> block) override;

 private:
  CSummaryReportType* summary_;  // not owned
};
