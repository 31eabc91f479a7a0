// CMPMethodReportType: the MP-method micropore report of a gas-adsorption
// sample (subset 318, report-list id 110). For every data set it builds the
// t-plot of the adsorption points with the Halsey or Harkins-Jura thickness
// equation, replaces it by its upper concave envelope, samples the envelope
// on a 0.2 Å thickness grid and reads the surface area still accessible from
// each grid interval's slope; the fall of that area from one interval to the
// next is the area of the pores filling there, with the interval's mean
// thickness as their hydraulic radius (SMPTable).
//
// Record body (version 4): u16 thickness equation, the Halsey and the
// Harkins-Jura equation records, 6 x i16 output selections, the column
// record, four plot records, the pressure range. Versions 1-3 begin with the
// old title block; version 2 carries an old plotted-quantity block after the
// plots and version 1 has no pressure range.
//
// The summary selection read from a record and the selected flag are kept on
// this instance, so another sample's record never decides this one's summary.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/DataContainer.h"
#include "core/QdPoint.h"
#include "core/Str.h"
#include "gasads/reports/HKReportPlotData.h"
#include "gasads/OldReportConverter.h"
#include "gasads/reports/TPlotReportType.h"
#include "reports/framework/ReportType.h"

class GAD;
class CUnits;
class CReportGraphData;
class CReportGraphCurve;

enum MPColumnEnum : uint16_t {
  MPColNone = 0,
  MPColIncVolume = 1,
  MPColCumVolume = 2,
  MPColVolumeDeriv = 3,
  MPColIncArea = 4,
  MPColCumArea = 5,
  MPColAreaDeriv = 6,
  MPColUnused = 7,
  MPColInterval = 8,
  MPColMeanRadius = 9,
  MPColCount = 10
};
enum MPReportEnum : int { MPReportTabular = 0, MPReportPlot0 = 1, MPReportSummary = 5, MPReportCount = 6 };
enum MPPlotEnum : int { MPPlotCount = 4 };

// The six columns of the tabular page. Positions 0 and 1 always hold the
// radius interval and the mean radius; 2 to 5 are the user's choice.
// Body (version 1): six u16 kinds, taken as stored.
class MPColumnArray : public CDataContainer {
 public:
  static constexpr int kColumns = 6;
  MPColumnArray() { Reset(); }
  void Reset() override;
  uint8_t GetVersion() const override { return 1; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  static std::vector<CStr> GetColumnChoices(int position);
  // The kind the position holds afterwards; see the chooser rules.
  int SetColumn(int position, int kind);
  int GetColumn(int position) const;

  std::array<uint16_t, kColumns> kinds{};
  std::array<std::vector<double>, kColumns> values;
};

struct SMPDataSetInput {
  uint16_t usable = 0;
  double densityConversion = 0;
  std::vector<CQdPoint> points;  // (relative pressure, quantity adsorbed cm³/g STP)
};

// The result of one data set; thicknesses in Å, areas m²/g, volumes cm³/g.
struct SMPTable {
  explicit SMPTable(uint16_t gridSize);
  uint16_t d = 0;
  std::vector<double> dS, cumS, dSdt, dV, cumV, dVdt, upperT, meanT;  // d + 1 entries each
  uint16_t n = 0;
  double S0 = 0;
  double totalArea = 0;
  double totalVolume = 0;
  double upperRadius = 0;
  double lowerRadius = 0;
  double meanRadius = 0;
};

class CMPMethodReportType : public CReportType {
 public:
  enum : EFMDataID { kTypeId = 318 };
  enum : ReportID { kListId = 110 };
  enum : uint32_t { kOptionsDialog = 5144 };
  static constexpr int kMaxDataSets = 26;
  static constexpr double kGridStep = 0.2;
  static constexpr unsigned kMaxGrid = 1000;
  enum : unsigned {
    IDS_NAME = 5949, IDS_LIST_NAME = 5951, IDS_MESSAGES = 3070,
    IDS_SAMPLE_NOTE = 5422, IDS_OVERLAY_LINE = 5416, IDS_OVERLAY_NOTE = 5417, IDS_SUCCESS = 5420,
    IDS_FAILED_PREFIX = 5421, IDS_NO_DATA_FOR_MP = 5966,
    IDS_PAGE_TABULAR = 5960, IDS_PAGE_FIRST = 5960, IDS_CURVE = 5954,
    IDS_COLUMN_RADIUS_INTERVAL = 5977, IDS_COLUMN_MEAN_RADIUS = 5967, IDS_COLUMN_CHOICE = 5970,
    IDS_OVERLAY_NAME = 5980, IDS_DENSITY_FACTOR = 6001, IDS_FIRST_AREA = 6002,
    IDS_HEAD_INC_VOLUME = 6004, IDS_HEAD_CUM_VOLUME = 6005, IDS_HEAD_VOLUME_DERIV = 6010,
    IDS_HEAD_INC_AREA = 6011, IDS_HEAD_CUM_AREA = 6012, IDS_HEAD_AREA_DERIV = 6013, IDS_HEAD_INTERVAL = 6014,
    IDS_HEAD_MEAN_RADIUS = 6015, IDS_AXIS_RADIUS = 6016, IDS_AXIS_VOLUME = 6017, IDS_AXIS_AREA = 6020,
    IDS_VOLUME_UNIT = 1860, IDS_AREA_UNIT = 1861, IDS_OPT_COLUMN = 6421, IDS_OPT_OVERLAY = 6385,
    IDS_OVERLAY_SUFFIX = 3080, IDS_YES = 10348, IDS_NO = 10349,
  };

  CMPMethodReportType(const CFileSpec& file, EHrxState state);
  explicit CMPMethodReportType(CCoordSubset* owner);
  ~CMPMethodReportType() override;

  EFMDataID GetTypeId() const override { return kTypeId; }
  CStr GetClassName() const override { return CStr(u"MPMethodReportType"); }
  CStr GetDisplayName() const override { return CStr(static_cast<unsigned>(IDS_NAME)); }
  uint32_t GetOptionsTemplateId() const override { return kOptionsDialog; }
  uint16_t GetReportListId() const override { return kListId; }
  CStr& GetListName(CStr& out) const override { return out = CStr(static_cast<unsigned>(IDS_LIST_NAME)); }
  bool UsesReportPressures() const override { return true; }
  CReportTypeBase* Clone(CCoordSubset* owner) const override;

  uint16_t GetSelectedOutputCount() override;
  bool PlotsAllDataSets() override { return HasOutputSelected(); }
  bool HasOutputSelected() const;
  CStr GetPageTitle(uint16_t pageIndex) override;
  CReportDataItemBase* BuildPage(uint16_t pageIndex, CReportPageData& page, const GADList& data,
                                 CReportDataItemBase* last) override;
  CReportDataItemBase* AddReportTable(CReportPageData& page, bool showLabels, CReportDataItemBase* anchor) override;
  bool RunChecks(const GADList&) override { return false; }
  void SetStaticOption(bool on) override { selected_ = on ? 1 : 0; }
  COldReportConverter* CreateOldSettingsConverter() override;
  bool DoPlotReport(const GADList& data, uint16_t count) override;

  void Reset() override;
  uint8_t GetVersion() const override { return 4; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  static void RegisterMeta();

  Equation& GetThicknessEquation() { return thicknessEquation ? static_cast<Equation&>(harkins) : static_cast<Equation&>(halsey); }
  bool PrepareDataSets(const GADList& data, uint16_t count);
  // Replaces the table of the slot; a slot is left without a table when the
  // grid would overrun (message 1093) and holds an empty table (grid size 0)
  // when the t-plot has no envelope.
  void ComputeDataSet(const SMPDataSetInput& input, unsigned slot);
  const SMPTable* GetTable(unsigned slot) const;
  const SMPDataSetInput* GetInput(unsigned slot) const;
  bool IsDataSetFailed(unsigned d) const { return d < failed_.size() && failed_[d] != 0; }
  bool HasFailed() const { return failedAny_ != 0; }
  // A table with fewer than 2 grid values holds no result.
  static bool HasResult(const SMPTable* t) { return t && t->d >= 2; }

  // Results of the sample; not a number while it has no result.
  double GetSurfaceArea() const;
  double GetPoreVolume() const;
  double GetPoreLength() const;
  double GetMinRadius() const;
  double GetMaxRadius() const;
  bool GetRecordSummaryFlag() const { return recordSummary_ != 0; }
  bool ShowsSummaryValues() const { return recordSummary_ != 0 && selected_ != 0; }

  // Pages.
  int GetPageSlot(uint16_t pageIndex) const;
  static int PageKindOfSlot(int slot, const std::array<MPPlotData, MPPlotCount>& plots);
  static int PlotTypeOfKind(int kind);
  static CStr GetPageName(int kind);
  static CStr GetOverlayName(int value);
  static CStr GetColumnHeading(int kind);
  static CStr GetYAxisTitle(int plotType);
  static const CUnits& GetYUnits(const MPPlotData& plot);
  // Fills the six column vectors from the sample's table; 0 when it has
  // none or a stored kind has no filler.
  uint16_t FillColumns();
  CReportGraphCurve* AddQuantityCurve(CReportGraphData& graph, const MPPlotData& plot, uint16_t series,
                                      unsigned table, int xAxis, int yAxis) const;

  // Options.
  int32_t thicknessEquation = CThicknessFunction::Harkins;
  HalseyEquation halsey;
  HarkinsEquation harkins;
  std::array<int16_t, MPReportCount> outputs{};
  MPColumnArray columns;
  std::array<MPPlotData, MPPlotCount> plots;

 private:
  void Init();
  CReportDataItemBase* BuildTabularPage(CReportPageData& page, const GADList& data, CReportDataItemBase* after);
  CReportDataItemBase* BuildGraphPage(int plot, int kind, CReportPageData& page, const GADList& data,
                                      CReportDataItemBase* after);

  std::array<uint8_t, kMaxDataSets> failed_{};
  uint8_t failedAny_ = 0;
  uint8_t recordSummary_ = 0;
  uint8_t selected_ = 0;
  std::array<std::unique_ptr<SMPDataSetInput>, kMaxDataSets> inputs_;
  std::array<std::unique_ptr<SMPTable>, kMaxDataSets> tables_;
  CStr lastSampleNote_;
  CStr lastSuccessNote_;
  std::array<CStr, kMaxDataSets - 1> overlayNotes_;
};
