// CChemiTemkinReportType: the Temkin report of a static-chemisorption
// sample: the uptake against ln p per data set and isotherm
// (CChemiTemkinCalc), the heat term and the constant with their errors; a
// given monolayer uptake and heat of adsorption change what the heat term
// means.
//
// Body (version 7): u16 use uptake, f64 uptake, u16 use heat, f64 heat,
// u16 tabular, u16 Temkin plot, the Temkin plot options (nested), u16
// isotherm plot, the isotherm plot options (nested), u16 first, repeat,
// difference, the first and the second range (nested). Below version 7 a
// legacy title block first; below 4 one more byte that takes the place of
// the version in every later decision (older plot-data records for the two
// plots, the isotherm plot from 2, the isotherm kinds from 3, the first
// range from 5, the second from 6). A stored heat below its format's
// minimum is raised to it.
#pragma once
#include "chemi/static/reports/ChemStatReportQuantities.h"
#include "chemi/static/reports/ChemiModelReportType.h"
#include "chemi/static/reports/ChemiTemkinCalc.h"
#include "chemi/static/reports/PlotOptions.h"
#include "core/AdsorptionQuantities.h"
#include "gasads/GasAdsQuantities.h"

// The given heat of adsorption of the Temkin report.
class DChemiHeatOfAdsorption : public TFormattedNumeric<double> {
 public:
  DChemiHeatOfAdsorption();
  explicit DChemiHeatOfAdsorption(double v);
};

class CChemiTemkinReportType : public TChemiModelReport<CChemiTemkinReportType> {
 public:
  static constexpr const char16_t* kClassName = u"CTemkinReportType";
  enum : EFMDataID { kTypeId = 517 };
  enum : uint16_t { kListId = 1006 };
  enum : uint32_t { kOptionsDialog = 13037 };
  enum : unsigned {
    IDS_NAME = 7241, IDS_DISPLAY = 7239, IDS_RESULTS = 7242, IDS_PLOT_TITLE = 7243, IDS_ISOTHERM_TITLE = 7283,
    IDS_E = 7244, IDS_E_UNIT = 7245, IDS_E_CAPACITY = 7246, IDS_E_HEAT = 7247, IDS_E_BOTH = 7250, IDS_K = 7251,
    IDS_CAPACITY = 7253, IDS_HEAT = 7254, IDS_CORRELATION = 7255, IDS_COL_PRESSURE = 7256, IDS_COL_UPTAKE = 7257,
    IDS_MODEL = 7258, IDS_COL_LN_PRESSURE = 7270, IDS_AXIS_LN_PRESSURE = 7271, IDS_AXIS_PRESSURE = 8121,
    IDS_AXIS_QUANTITY = 13213, IDS_OPT_FIRST = 7111, IDS_OPT_REPEAT = 7112, IDS_OPT_DIFFERENCE = 7113,
    IDS_OPT_USE_UPTAKE = 7275, IDS_OPT_UPTAKE = 7276, IDS_OPT_USE_HEAT = 7277, IDS_OPT_HEAT = 7280,
    IDS_OPT_TABULAR = 7100, IDS_OPT_PLOT = 7101, IDS_OPT_ISOTHERM_PLOT = 7102, IDS_OPT_TEMKIN_AXES = 8169,
    IDS_OPT_ISOTHERM_AXES = 8170,
  };

  CChemiTemkinReportType(const CFileSpec& file, EHrxState state);
  explicit CChemiTemkinReportType(CCoordSubset* owner);
  ~CChemiTemkinReportType() override;

  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  CReportDataItemBase* AddReportTable(CReportPageData& page, bool showLabels, CReportDataItemBase* anchor) override;
  void AddResultRows(CReportOptionsTable& table, int kind) const override;
  CReportDataItemBase* BuildResultsTable(int kind, CReportPageData& page, CReportDataItemBase* after) const override;
  // The fit points with positive pressure and uptake, with ln p.
  CReportDataItemBase* BuildPointTable(int kind, CReportPageData& page, CReportDataItemBase* after) const override;
  const CChemiTemkinCalc* GetTemkinCalc(int kind, size_t dataSet) const {
    return static_cast<const CChemiTemkinCalc*>(GetCalc(kind, dataSet));
  }

  uint16_t useUptake = 0, useHeat = 0;
  DMonolayerCapacity uptake;
  DChemiHeatOfAdsorption heat;
  CPlotOptions<DLnPressureAbs, DVolumeAds> temkinOptions;
  CPlotOptions<DPressureAbs, DVolumeAds> isothermOptions;

 protected:
  std::unique_ptr<CChemiModelCalc> MakeCalc(const CChemStatDataSet& set, int kind) const override;
  const CPlotOptionsBase& GetModelPlotOptions() const override { return temkinOptions; }
  const CPlotOptionsBase& GetIsothermPlotOptions() const override { return isothermOptions; }
  void SetupGraph(CReportGraphData& graph, int plot) const override;
  void AddModelPlotLine(const CChemiModelCalc& calc, CReportGraphCurve& curve, uint32_t colour) const override;
};
