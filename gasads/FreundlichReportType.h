// CFreundlichReportType: the Freundlich model report of a gas-adsorption
// sample (report-list id 113, record type 324). It fits V = K P^(1/n) by the
// straight line log10 V = intercept + slope log10 P over the adsorption
// points with P > 0 and V > 0, and reports n = 1/slope and K (per displayed
// units, optionally relative to an entered monolayer capacity) with their
// standard errors: sigma_n = sigma_slope / slope^2 and
// sigma_K = K ln 10 sigma_intercept (K = 10^b, so dK/db = K ln 10).
// Pages: results with the points, the log-log plot with its line, the
// isotherm with the Freundlich curve.
//
// Record body (version 4): u16 relative-to-monolayer, f64 capacity, u16
// tabular, u16 log-log plot, the log-log plot settings record, u16 isotherm
// plot, the isotherm plot settings record, u16 options A-C, the
// pressure-range record. Versions 1-3 start with the old title block and an
// inner version byte m (isotherm plot from m = 2, options from m = 3);
// versions 1-2 store the pressure range as two f64.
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

const CFmtNum& LogPressureAbsFmt();
const CFmtNum& LogVolumeAdsFmt();

class CFreundlichReportType : public CReportType {
 public:
  enum PageKind : int { kMessagesKind = 0, kResultsKind, kLogLogKind, kIsothermKind };
  enum : EFMDataID { kTypeId = 324 };
  enum : ReportID { kListId = 113 };
  static constexpr int kMaxDataSets = 26;
  enum : unsigned {
    IDS_NAME = 7209, IDS_LIST_NAME = 7211, IDS_RESULTS_TABLE = 7212, IDS_LOGLOG_TITLE = 7213, IDS_N = 7214,
    IDS_K_RELATIVE = 7215, IDS_K = 7216, IDS_CAPACITY = 7217, IDS_MODEL_CURVE = 7218, IDS_CORRELATION = 7221,
    IDS_COL_PRESSURE = 7222, IDS_COL_QUANTITY = 7223, IDS_COL_LOG_P = 7224, IDS_COL_LOG_V = 7225,
    IDS_AXIS_LOG_P = 7226, IDS_AXIS_LOG_V = 7227, IDS_NO_FIT = 7230, IDS_ISOTHERM_TITLE = 7236,
    IDS_AXIS_PRESSURE = 8121, IDS_FAILED_PREFIX = 5421, IDS_LEGEND = 5059,
    IDS_MSG_PAGE = 3070, IDS_RESULTS_PAGE = 3071, IDS_GRAPH_PAGE = 3072, IDS_ISOTHERM_PAGE = 8265,
    IDS_SAMPLE_NOTE = 5422, IDS_OVERLAY_LINE = 5416, IDS_OVERLAY_NOTE = 5417, IDS_OVERLAY_COMPUTED = 5420,
    IDS_N_LOW = 8024, IDS_N_LOW_NOTE = 8025, IDS_K_NEGATIVE = 8026, IDS_K_NEGATIVE_NOTE = 8027,
    IDS_CHECK_PASSED = 10023,
    IDS_OPT_RELATIVE = 7232, IDS_OPT_CAPACITY = 7233, IDS_OPT_TABULAR = 7100, IDS_OPT_PLOT = 7101,
    IDS_OPT_ISOTHERM = 7102, IDS_OPT_PLOT_AXES = 7103, IDS_OPT_ISOTHERM_AXES = 7104,
  };
  enum : uint32_t { kOptionsDialog = 5270 };

  CFreundlichReportType(const CFileSpec& file, EHrxState state);
  explicit CFreundlichReportType(CCoordSubset* owner);
  ~CFreundlichReportType() override;

  EFMDataID GetTypeId() const override { return kTypeId; }
  CStr GetClassName() const override { return CStr(u"FreundlichReportType"); }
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
  uint8_t GetVersion() const override { return 4; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  void Compute(const GAD& data);
  bool Fit();
  int PageKindOf(uint16_t k) const;
  bool CheckN(CReportOptionsTable* table) const;
  bool CheckK(CReportOptionsTable* table) const;

  double GetN() const { return n_; }
  double GetNError() const { return nError_; }
  double GetK() const { return k_; }
  double GetKError() const { return kError_; }
  const CPointTableFit& GetFit() const { return fit_; }
  const std::vector<CQdPoint>& GetPoints() const { return points_; }
  const std::vector<CQdPoint>& GetLogPoints() const { return logPoints_; }
  const std::vector<CQdPoint>& GetFittedPoints() const { return fitted_; }
  bool HasFailed() const { return failedAny_ != 0; }
  bool IsDataSetFailed(unsigned i) const { return i < failed_.size() && failed_[i] != 0; }

  uint16_t relativeToMonolayer = 0;
  double capacity = 1.0;
  uint16_t tabular = 1;
  uint16_t logLogPlot = 1;
  uint16_t isothermPlot = 0;
  std::array<uint16_t, 3> options{1, 0, 0};
  CPlotData logLogSettings;
  CPlotData isothermSettings;

 private:
  void Init();
  void SetLogLogDefaults();
  CReportDataItemBase* BuildTabularPage(CReportPageData& page, CReportDataItemBase* last);
  CReportDataItemBase* BuildGraphPage(const CStr& description, CReportPageData& page, CReportDataItemBase* last,
                                      bool isotherm);
  CReportGraphCurve* AddFreundlichCurve(unsigned n, bool isotherm);

  CReportGraphData* graph_ = nullptr;
  std::vector<CQdPoint> points_;
  std::vector<CQdPoint> logPoints_;
  std::vector<CQdPoint> fitted_;
  CPointTableFit fit_;
  double n_ = 0, nError_ = 0, k_ = 0, kError_ = 0;
  uint8_t failedAny_ = 0;
  std::array<uint8_t, kMaxDataSets> failed_{};
};
