// CTemkinReportType: the Temkin model report of a gas-adsorption sample
// (report-list id 114, record type 325). It fits V = (RT/E) ln(K P) by the
// straight line V = intercept + slope ln P over the adsorption points and
// reports the energy term E = RT/slope (optionally times an entered
// monolayer capacity and over an entered heat of adsorption) and the binding
// constant K, both computed from the displayed slope and intercept, with
// their standard errors. Pages: results with the points, the Temkin plot
// with its line, the isotherm with the Temkin curve.
//
// Record body (version 3): u16 use-capacity, f64 capacity, u16 use-heat,
// f64 heat, u16 tabular, u16 Temkin plot, the Temkin plot settings record,
// u16 isotherm plot, the isotherm plot settings record, u16 options A-C, the
// pressure-range record. Versions 1-2 start with the old title block and an
// inner version byte m (isotherm plot from m = 2, options from m = 3);
// version 1 stores the pressure range as two f64.
//
// A pressure of 0 or less has no logarithm: such a point is left out of the
// fit with a message instead of entering it as -infinity.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "core/FormattedNumeric.h"
#include "core/QdPoint.h"
#include "models/PointTableFit.h"
#include "reports/framework/PlotData.h"
#include "reports/framework/ReportType.h"

class GAD;
class CReportOptionsTable;
class CReportGraphCurve;

// ln of the absolute pressure (the axis of the Temkin plot).
const CFmtNum& LnPressureAbsFmt();
// The entered heat of adsorption, kJ/mol.
const CFmtNum& HeatOfAdsorptionFmt();

class CTemkinReportType : public CReportType {
 public:
  enum PageKind : int { kMessagesKind = 0, kResultsKind, kTemkinKind, kIsothermKind };
  enum : EFMDataID { kTypeId = 325 };
  enum : ReportID { kListId = 114 };
  static constexpr int kMaxDataSets = 26;
  static constexpr double kGasConstant = 0.00831441;  // kJ/(mol K)
  enum : unsigned {
    IDS_NAME = 7239, IDS_LIST_NAME = 7241, IDS_RESULTS_TABLE = 7242, IDS_TEMKIN_TITLE = 7243,
    IDS_ISOTHERM_TITLE = 7283, IDS_E = 7244, IDS_E_UNIT = 7245, IDS_E_CAPACITY = 7246, IDS_E_HEAT = 7247,
    IDS_E_BOTH = 7250, IDS_K = 7251, IDS_CAPACITY = 7253, IDS_HEAT = 7254, IDS_CORRELATION = 7255,
    IDS_COL_PRESSURE = 7256, IDS_COL_QUANTITY = 7257, IDS_MODEL_CURVE = 7258, IDS_COL_LN = 7270,
    IDS_AXIS_LN = 7271, IDS_AXIS_QUANTITY = 7272, IDS_NO_FIT = 7273, IDS_AXIS_PRESSURE = 8121,
    IDS_HEAT_UNIT = 10043, IDS_FAILED_PREFIX = 5421,
    IDS_MSG_PAGE = 3070, IDS_RESULTS_PAGE = 3071, IDS_GRAPH_PAGE = 3072, IDS_ISOTHERM_PAGE = 8265,
    IDS_SAMPLE_NOTE = 5422, IDS_OVERLAY_LINE = 5416, IDS_OVERLAY_NOTE = 5417, IDS_OVERLAY_COMPUTED = 5420,
    IDS_K_LOW = 8020, IDS_K_LOW_NOTE = 8021, IDS_E_NEGATIVE = 8022, IDS_E_NEGATIVE_NOTE = 8023,
    IDS_CHECK_PASSED = 10023, IDS_INVALID_FIT = 7274,
    IDS_OPT_USE_CAPACITY = 7275, IDS_OPT_CAPACITY = 7276, IDS_OPT_USE_HEAT = 7277, IDS_OPT_HEAT = 7280,
    IDS_OPT_TABULAR = 7100, IDS_OPT_PLOT = 7101, IDS_OPT_ISOTHERM = 7102, IDS_OPT_PLOT_AXES = 7103,
    IDS_OPT_ISOTHERM_AXES = 7104,
  };
  enum : uint32_t { kOptionsDialog = 5272 };

  CTemkinReportType(const CFileSpec& file, EHrxState state);
  explicit CTemkinReportType(CCoordSubset* owner);
  ~CTemkinReportType() override;

  EFMDataID GetTypeId() const override { return kTypeId; }
  CStr GetClassName() const override { return CStr(u"TemkinReportType"); }
  CStr GetDisplayName() const override { return CStr(static_cast<unsigned>(IDS_LIST_NAME)); }
  uint32_t GetOptionsDialogId() const override { return kOptionsDialog; }
  uint16_t GetReportListId() const override { return kListId; }
  CStr& GetListName(CStr& out) const override { return out = CStr(static_cast<unsigned>(IDS_LIST_NAME)); }
  CReportTypeBase* Clone(CCoordSubset* owner) const override;

  uint16_t GetSelectedOutputCount() override;
  bool PlotsAllDataSets() override { return HasOutputSelected(); }
  bool HasOutputSelected() const;
  CStr GetPageTitle(uint16_t pageIndex) override;
  CReportDataItemBase* BuildPage(uint16_t pageIndex, CReportPageData& page, const GADList& data,
                                 CReportDataItemBase* last) override;
  CReportDataItemBase* AddReportTable(CReportPageData& page, bool showLabels, CReportDataItemBase* anchor) override;
  CReportDataItemBase* AddValidationDetails(CReportPageData& page, const GADList& data,
                                            CReportDataItemBase* last) override;
  bool TakesPartInValidation() override { return true; }
  bool RunChecks(const GADList& data) override;
  bool DoPlotReport(const GADList& data, uint16_t count) override;

  void Reset() override;
  uint8_t GetVersion() const override { return 3; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  void Compute(const GAD& data);
  bool Fit(double temperature);
  int PageKindOf(uint16_t k) const;
  bool CheckBindingConstant(CReportOptionsTable* table) const;
  bool CheckEnergy(CReportOptionsTable* table) const;

  double GetEnergy() const { return energy_; }
  double GetEnergyError() const { return energyError_; }
  double GetBindingConstant() const { return constant_; }
  double GetBindingConstantError() const { return constantError_; }
  const CPointTableFit& GetFit() const { return fit_; }
  const std::vector<CQdPoint>& GetPoints() const { return points_; }
  const std::vector<CQdPoint>& GetLogPoints() const { return logPoints_; }
  const std::vector<CQdPoint>& GetModelPoints() const { return modelPoints_; }
  bool HasFailed() const { return failedAny_ != 0; }
  bool IsDataSetFailed(unsigned i) const { return i < failed_.size() && failed_[i] != 0; }

  // Settings.
  uint16_t useCapacity = 0;
  double capacity = 1.0;
  uint16_t useHeat = 0;
  double heat = 1.0;
  uint16_t tabular = 1;
  uint16_t temkinPlot = 1;
  uint16_t isothermPlot = 0;
  std::array<uint16_t, 3> options{1, 0, 0};
  CPlotData temkinSettings;
  CPlotData isothermSettings;

 private:
  void Init();
  CReportDataItemBase* BuildTabularPage(CReportPageData& page, CReportDataItemBase* last);
  CReportDataItemBase* AddGraphPage(const CStr& title, CReportPageData& page, CReportDataItemBase* last,
                                    bool isotherm);
  CReportGraphCurve* AddTemkinCurve(unsigned n, bool isotherm, const CStr& title);

  CReportGraphData* graph_ = nullptr;
  std::vector<CQdPoint> points_;
  std::vector<CQdPoint> logPoints_;
  std::vector<CQdPoint> modelPoints_;
  CPointTableFit fit_;
  double energy_ = 0, energyError_ = 0, constant_ = 0, constantError_ = 0;
  std::array<uint16_t, kMaxDataSets> failed_{};
  uint16_t failedAny_ = 0;
};
