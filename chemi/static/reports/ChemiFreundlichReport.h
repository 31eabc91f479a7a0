// CChemiFreundlichReportType: the Freundlich report of a static-chemisorption
// sample: log10 of the uptake against log10 of the pressure per data set
// and isotherm (CChemiFreundlichCalc), the exponent n and the constant K
// with their errors, optionally relative to a given monolayer capacity.
//
// Body (version 7): u16 use capacity, f64 capacity, u16 tabular, u16
// Freundlich plot, the log plot options (nested), u16 isotherm plot, the
// isotherm plot options (nested), u16 first, repeat, difference, the first
// and the second range (nested). Older versions: below 7 a legacy title
// block first; below 4 one more byte that takes the place of the version
// for the layout of the plot records and flags (an older plot-data record
// for each plot, the isotherm plot from 2, the isotherm kinds from 3);
// below 5 no first range, below 6 no second range. A capacity outside its
// limits or a log plot range outside -5..3 (x) or -4..4 (y) resets the
// settings read so far.
#pragma once
#include "chemi/static/reports/ChemStatReportQuantities.h"
#include "chemi/static/reports/ChemiFreundlichCalc.h"
#include "chemi/static/reports/ChemiModelReportType.h"
#include "chemi/static/reports/PlotOptions.h"
#include "core/AdsorptionQuantities.h"
#include "gasads/GasAdsQuantities.h"

class CChemiFreundlichReportType : public TChemiModelReport<CChemiFreundlichReportType> {
 public:
  static constexpr const char16_t* kClassName = u"FreundlichReportType";
  enum : EFMDataID { kTypeId = 516 };
  enum : uint16_t { kListId = 1005 };
  enum : uint32_t { kOptionsDialog = 13036 };
  enum : unsigned {
    IDS_NAME = 7211, IDS_DISPLAY = 7209, IDS_RESULTS = 7212, IDS_PLOT_TITLE = 7213, IDS_N = 7214,
    IDS_K_RELATIVE = 7215, IDS_K = 7216, IDS_CAPACITY = 7217, IDS_MODEL = 7218, IDS_CORRELATION = 7221,
    IDS_COL_PRESSURE = 7222, IDS_COL_UPTAKE = 7223, IDS_COL_LOG_PRESSURE = 7224, IDS_COL_LOG_UPTAKE = 7225,
    IDS_AXIS_LOG_PRESSURE = 7226, IDS_AXIS_LOG_UPTAKE = 7227, IDS_ISOTHERM_TITLE = 7236, IDS_AXIS_PRESSURE = 8121,
    IDS_AXIS_QUANTITY = 13213, IDS_OPT_FIRST = 7111, IDS_OPT_REPEAT = 7112, IDS_OPT_DIFFERENCE = 7113,
    IDS_OPT_USE_CAPACITY = 7232, IDS_OPT_CAPACITY = 7233, IDS_OPT_TABULAR = 7100, IDS_OPT_PLOT = 7101,
    IDS_OPT_ISOTHERM_PLOT = 7102, IDS_OPT_LOG_AXES = 8167, IDS_OPT_ISOTHERM_AXES = 8168,
  };

  CChemiFreundlichReportType(const CFileSpec& file, EHrxState state);
  explicit CChemiFreundlichReportType(CCoordSubset* owner);
  ~CChemiFreundlichReportType() override;

  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  // The report's settings on the options report.
  CReportDataItemBase* AddReportTable(CReportPageData& page, bool showLabels, CReportDataItemBase* anchor) override;
  void AddResultRows(CReportOptionsTable& table, int kind) const override;
  CReportDataItemBase* BuildResultsTable(int kind, CReportPageData& page, CReportDataItemBase* after) const override;
  // The fit points with positive pressure and uptake, with their logarithms.
  CReportDataItemBase* BuildPointTable(int kind, CReportPageData& page, CReportDataItemBase* after) const override;
  const CChemiFreundlichCalc* GetFreundlichCalc(int kind, size_t dataSet) const {
    return static_cast<const CChemiFreundlichCalc*>(GetCalc(kind, dataSet));
  }

  uint16_t useCapacity = 0;
  DMonolayerCapacity capacity;
  CPlotOptions<DLogPressureAbs, DLogVolumeAds> logOptions;
  CPlotOptions<DPressureAbs, DVolumeAds> isothermOptions;

 protected:
  std::unique_ptr<CChemiModelCalc> MakeCalc(const CChemStatDataSet& set, int kind) const override;
  const CPlotOptionsBase& GetModelPlotOptions() const override { return logOptions; }
  const CPlotOptionsBase& GetIsothermPlotOptions() const override { return isothermOptions; }
  void SetupGraph(CReportGraphData& graph, int plot) const override;
  void AddModelPlotLine(const CChemiModelCalc& calc, CReportGraphCurve& curve, uint32_t colour) const override;
};

