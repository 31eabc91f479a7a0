// CIsothermReportType: the isotherm report of a gas-adsorption sample
// (report-list id 102): a table of the collected points with the Po readings
// interleaved in time order, and up to five graphs of the quantity adsorbed
// against relative or absolute pressure (linear or logarithmic) and of the
// pressure against the weight percent adsorbed, with the isotherms of the
// overlay samples and the cycles of scanning isotherms. It also lists its
// settings and checks the sample's collected data for validation.
//
// Record body (version 7; integers little-endian): plot settings 1-5 (each a
// CPlotData record with its version byte), tabular column flags 3 x u16,
// quantity basis u16, entered surface area f64, branch flags 2 x u16, page
// flags 6 x u16, molecular weight f64, interactive plot type u16. Versions
// 1-6 begin with the legacy title block; older versions hold fewer fields
// (see Read).
//
// COldIsoReportConverter takes the isotherm settings over from the three
// older settings layouts.
#pragma once
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "adsorptive/AdsorptiveQuantities.h"
#include "core/FileSpec.h"
#include "core/QdPoint.h"
#include "gasads/reports/GasAdsReportFormats.h"
#include "gasads/GasAdsReportList.h"
#include "gasads/OldReportConverter.h"
#include "reports/framework/PlotData.h"
#include "reports/framework/ReportType.h"

class GAD;
class CSubsetOptions;
class CReportGraphData;
class CReportGraphCurve;
class CReportOptionsTable;

// The isotherm of one data set.
struct SIsothermData {
  bool hasData = false;
  std::vector<CQdPoint> full;      // (relative pressure, quantity adsorbed), stored units
  std::vector<CQdPoint> pressure;  // (absolute pressure, quantity adsorbed)
  uint16_t adsorptionCount = 0;
  uint16_t desorptionCount = 0;
  uint16_t firstDesorption = 0;
  bool multiSeries = false;
  CFileSpec sampleFile;
  CStr description;

  void Fill(const GAD& data, uint16_t reportId);
};

class CIsothermReportType : public CReportType, public IGasAdsHighPressurePreset, public IGasAdsStoredMolecularWeight {
 public:
  enum EIsothermEnum : int { kAdsorptionBranch = 0, kDesorptionBranch, kBranchCount };
  enum EIsothermReportEnum : int {
    kTabularPage = 0, kLinearRelative, kLogRelative, kLinearAbsolute, kLogAbsolute, kComposition, kPageCount
  };
  enum EIsothermTabularOptions : int { kElapsedTime = 0, kInterval, kWeightPercent, kTabularCount };
  enum EIsothermVolAdsEnum : uint16_t { kPerGram = 0, kPerAreaBET = 1, kPerAreaEntered = 2 };
  enum EInterPlotType : uint16_t { kInterRelative = 0, kInterAbsolute = 1, kInterWeightPercent = 2 };
  enum : EFMDataID { kTypeId = 313 };
  enum : ReportID { kListId = 102, kBETListId = 103 };
  static constexpr int kMaxDataSets = 26;
  static constexpr int kMaxOverlayNotes = 25;
  static constexpr int kPlotCount = 5;
  enum : uint32_t { kOptionsDialog = 5159 };
  enum : int { kOptionAltPressure = 8207, kOptionNoFreeSpaceCheck = 8207 };
  enum : unsigned {
    IDS_LIST_NAME = 5488, IDS_NAME = 5517, IDS_MESSAGES = 3070, IDS_TABULAR_PAGE = 5489,
    IDS_LINEAR_REL = 7615, IDS_LOG_REL = 7616, IDS_LINEAR_ABS = 8122, IDS_LOG_ABS = 8124, IDS_COMPOSITION = 8123,
    IDS_SAMPLE_NOTE = 5422, IDS_OVERLAY_LINE = 5416, IDS_OVERLAY_NOTE = 5417, IDS_NO_PROBLEMS = 5420,
    IDS_NO_AREA = 5483, IDS_NEGATIVE_PRESSURE = 5484, IDS_TEMPERATURE_SHIFT = 5485, IDS_NO_COMPRESSIBILITY = 5486,
    IDS_NO_ADSORPTION = 5487, IDS_SAMPLE_FAILED = 5071,
    IDS_COL_RELATIVE = 5490, IDS_COL_ABSOLUTE = 7610, IDS_COL_QUANTITY = 7611, IDS_COL_WEIGHT = 8126,
    IDS_COL_ELAPSED = 7612, IDS_COL_INTERVAL = 7613, IDS_COL_PO = 7614, IDS_UNIT_PER_AREA = 7617,
    IDS_AXIS_RELATIVE = 5500, IDS_AXIS_QUANTITY = 5503, IDS_AXIS_PRESSURE_COMP = 5515, IDS_AXIS_WEIGHT = 5516,
    IDS_AXIS_ABSOLUTE = 8121, IDS_ADSORPTION = 5506, IDS_DESORPTION = 5507,
    IDS_OPT_ELAPSED = 7047, IDS_OPT_INTERVAL = 7050, IDS_OPT_ADS = 7044, IDS_OPT_DES = 7045, IDS_OPT_BASIS = 7053,
    IDS_BASIS_ENTERED = 7058, IDS_BASIS_BET = 7059, IDS_BASIS_GRAM = 7060, IDS_OPT_TABULAR = 7041,
    IDS_OPT_LINEAR_REL = 7043, IDS_OPT_LOG_REL = 7046, IDS_OPT_LINEAR_ABS = 7051, IDS_OPT_COMPOSITION = 7055,
    IDS_OPT_LOG_ABS = 7056,
    IDS_CHECK_OK = 10025, IDS_MONOTONY_LABEL = 1859, IDS_MONOTONY_BAD = 7999, IDS_MONOTONY_NOTE = 8000,
    IDS_DESORPTION_BAD = 8001, IDS_DESORPTION_NOTE = 8002, IDS_FREE_SPACE = 6730, IDS_COLD_LOW = 7992,
    IDS_COLD_LOW_NOTE = 7993, IDS_COLD_HIGH = 7994, IDS_COLD_HIGH_NOTE = 7995, IDS_PO_RANGE = 7996,
    IDS_PO_SCATTER = 7997, IDS_PO_SCATTER_NOTE = 7998,
  };

  CIsothermReportType(const CFileSpec& file, EHrxState state);
  explicit CIsothermReportType(CCoordSubset* owner);
  ~CIsothermReportType() override;

  // Identity.
  EFMDataID GetTypeId() const override { return kTypeId; }
  CStr GetClassName() const override { return CStr(u"IsothermReportType"); }
  CStr GetDisplayName() const override { return CStr(static_cast<unsigned>(IDS_NAME)); }
  uint32_t GetOptionsTemplateId() const override { return kOptionsDialog; }
  uint16_t GetReportListId() const override { return kListId; }
  CStr& GetListName(CStr& out) const override { return out = CStr(static_cast<unsigned>(IDS_LIST_NAME)); }
  CReportTypeBase* Clone(CCoordSubset* owner) const override;

  // The report protocol.
  uint16_t GetSelectedOutputCount() override;
  bool PlotsAllDataSets() override { return HasOutputSelected(); }
  // The overlay flag of any of the five plot settings, selected or not.
  bool HasOutputSelected() const;
  CStr GetPageTitle(uint16_t pageIndex) override;
  CReportDataItemBase* BuildPage(uint16_t pageIndex, CReportPageData& page, const GADList& data,
                                 CReportDataItemBase* last) override;
  CReportDataItemBase* AddReportTable(CReportPageData& page, bool showLabels, CReportDataItemBase* anchor) override;
  CReportDataItemBase* AddValidationDetails(CReportPageData& page, const GADList& data,
                                            CReportDataItemBase* last) override;
  bool TakesPartInValidation() override { return true; }
  bool RunChecks(const GADList& data) override;
  COldReportConverter* CreateOldSettingsConverter() override;
  bool DoPlotReport(const GADList& data, uint16_t count) override;

  // The record.
  void Reset() override;
  uint8_t GetVersion() const override { return 7; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  // The factor by which data set i's quantities are divided into per-area
  // values (1 for the per-gram basis). False, factor 0, when the area is
  // needed and not available, not above 0 or not a number.
  bool GetAreaFactor(const GADList& data, size_t i, double& factor);
  // Data set i's adsorptive molecular weight; an adsorptive other than
  // nitrogen still at the default takes the report's own.
  double GetMolecularWeight(const GADList& data, size_t i);
  // Settings for an imported high-pressure analysis; poComputed: a
  // saturation pressure could be computed for its adsorptive.
  void PresetForHighPressureImport(bool poComputed) override;

  // Pages.
  CReportDataItemBase* BuildTabularPage(CReportPageData& page, const GADList& data, CReportDataItemBase* last);
  CReportDataItemBase* BuildGraphPage(CReportPageData& page, const GADList& data, CReportDataItemBase* last,
                                      const CPlotData& settings, int kind);
  static CStr FormatHoursMinutes(int minutes);
  // The rows of the tabular page: each point (excluded points already left
  // out) with the Po readings (values, times in milliseconds) interleaved by
  // minute; a numeric cell left empty is NaN.
  struct STabularPoint {
    double relative, absolute, quantity;
    int minutes;
  };
  struct STabularRow {
    double relative = std::numeric_limits<double>::quiet_NaN();
    double absolute = std::numeric_limits<double>::quiet_NaN();
    double quantity = std::numeric_limits<double>::quiet_NaN();
    double weightPercent = std::numeric_limits<double>::quiet_NaN();
    CStr elapsed, interval;
    double po = std::numeric_limits<double>::quiet_NaN();
  };
  static std::vector<STabularRow> TabularRows(const std::vector<STabularPoint>& points, const std::vector<double>& po,
                                              const std::vector<uint32_t>& poMs, bool imported, double factor,
                                              double m);

  // The checks of data set 0 (each adds its row when given a table).
  bool CheckFreeSpace(const GADList& data, CReportOptionsTable* table);
  // readings: the Po readings; first and last: the saturation table's
  // pressure range (a reading outside it, or a mean not above 0, is out of
  // range); byTable: judge the range by the table at all.
  static int JudgePoReadings(const std::vector<double>& readings, double first, double last, bool byTable);
  bool CheckPo(const GADList& data, CReportOptionsTable* table);
  bool CheckMonotony(const GADList& data, CReportOptionsTable* table);
  bool CheckDesorption(const GADList& data, CReportOptionsTable* table);
  // The desorption check's allowance at relative pressure r: r B' + C',
  // with (A, B, C) by the first of the instrument options 1057, 1056, 1055,
  // 1054/1058 that is on (none: no allowance), B' = 2B/m, C' = (C + A)/m
  // for the sample mass m (1 when it is not above 0).
  static double DesorptionAllowance(const CSubsetOptions& options, double mass, double r);

  // State of the last run.
  const SIsothermData* GetIsotherm(size_t i) const { return i < isotherms_.size() ? isotherms_[i].get() : nullptr; }
  bool HasFailed() const { return failedAny_ != 0; }
  bool IsDataSetFailed(size_t i) const { return i < failed_.size() && failed_[i] != 0; }
  bool HasSomethingToPlot() const { return somethingToPlot_ != 0; }
  bool IsOldFormat() const { return oldFormat_ != 0; }
  bool GetStoredMolecularWeight(double& weight) const override;

  // Settings.
  std::array<CPlotData, kPlotCount> plots;
  std::array<uint16_t, kBranchCount> branches{1, 1};
  std::array<uint16_t, kPageCount> pages{1, 1, 1, 1, 1, 1};
  std::array<uint16_t, kTabularCount> tabular{1, 0, 0};
  uint16_t basis = kPerGram;
  DSurfaceArea enteredArea;
  DAdsorbateMolWeight molecularWeight;
  uint16_t interPlotType = kInterRelative;

 private:
  struct SCurveRequest;
  CReportGraphCurve* AddBranchCurve(CReportGraphData& graph, const SCurveRequest& r);
  void AddScanningCurves(CReportGraphData& graph, const SIsothermData& d, int drawMode, double f, double m, int kind);
  void AddOnce(CStr& remembered, const CStr& text);

  std::vector<std::unique_ptr<SIsothermData>> isotherms_;
  std::array<uint8_t, kMaxDataSets> failed_{};
  uint16_t failedAny_ = 0;
  uint8_t somethingToPlot_ = 0;
  uint8_t oldFormat_ = 0;
  uint8_t weightRead_ = 0;  // the last record read carried the weight
  CStr lastSampleNote_;
  std::array<CStr, kMaxOverlayNotes> overlayNotes_;
  CStr lastSuccessNote_;
};

class COldIsoReportConverter : public COldReportConverter {
 public:
  enum : size_t {
    kL1LinearPlot = 8464,
    kL2Tabular = 36, kL2Linear = 37, kL2Log = 47, kL2Scales = 48, kL2DrawMode = 64,
    kL3Tabular = 25, kL3Linear = 26, kL3Scales = 34, kL3Branches = 50, kL3DrawMode = 51,
  };
  explicit COldIsoReportConverter(CIsothermReportType* report) : report_(report) {}
  void ConvertLayout1(CStr* warnings, std::span<const uint8_t> block) override;
  void ConvertLayout2(CStr* warnings, std::span<const uint8_t> block, const void* data) override;
  void ConvertLayout3(CStr* warnings, std::span<const uint8_t> block, const void* data) override;

 private:
  CIsothermReportType* report_;  // not owned
};
