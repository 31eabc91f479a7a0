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
#include "gasads/reports/LinearModelReportType.h"

const CFmtNum& LogPressureAbsFmt();
const CFmtNum& LogVolumeAdsFmt();

class CFreundlichReportType : public CLinearModelReportType {
 public:
  enum PageKind : int { kMessagesKind = 0, kResultsKind, kLogLogKind, kIsothermKind };
  enum : EFMDataID { kTypeId = 324 };
  enum : ReportID { kListId = 113 };
  enum : unsigned {
    IDS_NAME = 7209, IDS_LIST_NAME = 7211, IDS_RESULTS_TABLE = 7212, IDS_LOGLOG_TITLE = 7213, IDS_N = 7214,
    IDS_K_RELATIVE = 7215, IDS_K = 7216, IDS_CAPACITY = 7217, IDS_MODEL_CURVE = 7218, IDS_CORRELATION = 7221,
    IDS_COL_PRESSURE = 7222, IDS_COL_QUANTITY = 7223, IDS_COL_LOG_P = 7224, IDS_COL_LOG_V = 7225,
    IDS_AXIS_LOG_P = 7226, IDS_AXIS_LOG_V = 7227, IDS_NO_FIT = 7230, IDS_ISOTHERM_TITLE = 7236,
    IDS_N_LOW = 8024, IDS_N_LOW_NOTE = 8025, IDS_K_NEGATIVE = 8026, IDS_K_NEGATIVE_NOTE = 8027,
    IDS_OPT_RELATIVE = 7232, IDS_OPT_CAPACITY = 7233,
  };
  enum : uint32_t { kOptionsDialog = 5270 };

  CFreundlichReportType(const CFileSpec& file, EHrxState state);
  explicit CFreundlichReportType(CCoordSubset* owner);
  ~CFreundlichReportType() override;

  CStr GetClassName() const override { return CStr(u"FreundlichReportType"); }
  CReportTypeBase* Clone(CCoordSubset* owner) const override;

  void Reset() override;
  uint8_t GetVersion() const override { return 4; }

  bool Fit();
  bool CheckN(CReportOptionsTable* table) const;
  bool CheckK(CReportOptionsTable* table) const;

  double GetN() const { return n_; }
  double GetNError() const { return nError_; }
  double GetK() const { return k_; }
  double GetKError() const { return kError_; }
  const std::vector<CQdPoint>& GetFittedPoints() const { return modelPoints_; }

  uint16_t relativeToMonolayer = 0;
  double capacity = 1.0;
  uint16_t logLogPlot = 1;
  CPlotData logLogSettings;

 protected:
  uint16_t& LinePlot() override { return logLogPlot; }
  CPlotData& LinePlotSettings() override { return logLogSettings; }
  const CUnits& LineXUnits() const override;
  const CUnits& LineYUnits() const override;
  bool FitLine(const GAD& data) override;
  bool CheckResults(CReportOptionsTable* table) const override;
  CStr OverlayTitle(const GAD& gad, bool failed) const override;
  CReportDataItemBase* BuildTabularPage(CReportPageData& page, CReportDataItemBase* last) override;
  bool ReadModelSettings(std::istream& is) override;
  void WriteModelSettings(std::ostream& os) override;
  void AddModelSettingRows(CReportOptionsTable& table) override;
  bool StoredSettingsInRange() const override;
  void ResetLinePlotSettings() override;

 private:
  double n_ = 0, nError_ = 0, k_ = 0, kError_ = 0;
};
