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
#include "gasads/reports/LinearModelReportType.h"

// ln of the absolute pressure (the axis of the Temkin plot).
const CFmtNum& LnPressureAbsFmt();
// The entered heat of adsorption, kJ/mol.
const CFmtNum& HeatOfAdsorptionFmt();

class CTemkinReportType : public CLinearModelReportType {
 public:
  enum PageKind : int { kMessagesKind = 0, kResultsKind, kTemkinKind, kIsothermKind };
  enum : EFMDataID { kTypeId = 325 };
  enum : ReportID { kListId = 114 };
  static constexpr double kGasConstant = 0.00831441;  // kJ/(mol K)
  enum : unsigned {
    IDS_NAME = 7239, IDS_LIST_NAME = 7241, IDS_RESULTS_TABLE = 7242, IDS_TEMKIN_TITLE = 7243,
    IDS_ISOTHERM_TITLE = 7283, IDS_E = 7244, IDS_E_UNIT = 7245, IDS_E_CAPACITY = 7246, IDS_E_HEAT = 7247,
    IDS_E_BOTH = 7250, IDS_K = 7251, IDS_CAPACITY = 7253, IDS_HEAT = 7254, IDS_CORRELATION = 7255,
    IDS_COL_PRESSURE = 7256, IDS_COL_QUANTITY = 7257, IDS_MODEL_CURVE = 7258, IDS_COL_LN = 7270,
    IDS_AXIS_LN = 7271, IDS_AXIS_QUANTITY = 7272, IDS_NO_FIT = 7273, IDS_HEAT_UNIT = 10043,
    IDS_K_LOW = 8020, IDS_K_LOW_NOTE = 8021, IDS_E_NEGATIVE = 8022, IDS_E_NEGATIVE_NOTE = 8023,
    IDS_INVALID_FIT = 7274, IDS_ZERO_LEFT_OUT = 7259,
    IDS_OPT_USE_CAPACITY = 7275, IDS_OPT_CAPACITY = 7276, IDS_OPT_USE_HEAT = 7277, IDS_OPT_HEAT = 7280,
  };
  enum : uint32_t { kOptionsDialog = 5272 };

  CTemkinReportType(const CFileSpec& file, EHrxState state);
  explicit CTemkinReportType(CCoordSubset* owner);
  ~CTemkinReportType() override;

  CStr GetClassName() const override { return CStr(u"TemkinReportType"); }
  CReportTypeBase* Clone(CCoordSubset* owner) const override;

  void Reset() override;
  uint8_t GetVersion() const override { return 3; }

  bool Fit(double temperature);
  bool CheckBindingConstant(CReportOptionsTable* table) const;
  bool CheckEnergy(CReportOptionsTable* table) const;

  double GetEnergy() const { return energy_; }
  double GetEnergyError() const { return energyError_; }
  double GetBindingConstant() const { return constant_; }
  double GetBindingConstantError() const { return constantError_; }
  const std::vector<CQdPoint>& GetModelPoints() const { return modelPoints_; }

  // Settings.
  uint16_t useCapacity = 0;
  double capacity = 1.0;
  uint16_t useHeat = 0;
  double heat = 1.0;
  uint16_t temkinPlot = 1;
  CPlotData temkinSettings;

 protected:
  uint16_t& LinePlot() override { return temkinPlot; }
  CPlotData& LinePlotSettings() override { return temkinSettings; }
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
  void ResetLinePlotSettings() override { temkinSettings.SetDefaults(); }

 private:
  double energy_ = 0, energyError_ = 0, constant_ = 0, constantError_ = 0;
};
