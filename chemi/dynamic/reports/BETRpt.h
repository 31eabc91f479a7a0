// CBETRpt: the BET surface area of a flow-chemisorption sample from its
// flowing-gas experiments (type 3). Each peak gives one isotherm point: the
// relative pressure is the adsorptive's concentration times the ambient
// pressure over the saturation pressure, the quantity adsorbed the running
// sum of the peak volumes per gram. Three modes: a single-point result per
// experiment; one regression over all included experiments; the regression
// and the single point of the experiment closest below 0.3.
//
// Body (version 4), behind the report base: mode u16, then the summary,
// BET-plot and isotherm switches (u16 each). Versions 1-3 also held a
// cross-section (f64, before the switches) and versions 1-2 a concentration
// (f64, after it); version 1 holds no mode and no switches.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "adsorptive/AdsorptiveQuantities.h"
#include "chemi/dynamic/reports/NexilReport.h"
#include "models/BETCalculation.h"

class CChemLibCollectedData;
class CExperimentList;

struct SBETPoint {
  double concentration = 0;     // percent
  double relativePressure = 0;  // p/p0
  double quantity = 0;          // cm3 STP/g
  double transform = 0;         // x / ((1 - x) V)
};

// One experiment's points and its single-point result.
class CSingleExpBETCalc {
 public:
  // A saturation pressure that is not positive gives no relative pressures:
  // the points carry NaN and HasValidPressure() says why.
  CSingleExpBETCalc(CExperiment& experiment, int32_t index, const CChemLibCollectedData* data, double mass);

  int32_t GetIndex() const { return heading.index; }
  bool HasValidPressure() const { return saturationPressure > 0; }
  double GetSinglePointMonolayerVolume() const;
  double GetSinglePointSurfaceArea() const;

  double saturationPressure = 0;
  double ambientPressure = 0;
  double crossSection = 0;
  std::vector<SBETPoint> points;
  SExperimentHeading heading;
};

// The regression over all included experiments.
class CMultiExpBETCalc {
 public:
  enum : unsigned { IDS_NOT_COMPUTED = 21855, IDS_TOO_FEW = 21897, IDS_ZERO_INTERCEPT = 21898 };
  // Experiments whose saturation pressure is not positive are left out and
  // their positions kept in `skipped`.
  CMultiExpBETCalc(const CExperimentList& experiments, const CSelectedExperiments& selection,
                   const CChemLibCollectedData* data, double mass);

  const CNumBETCalculation& GetCalculation() const;
  int GetStatus() const { return GetCalculation().GetStatus(); }
  bool IsComputed() const { return regression && (GetStatus() & 0xF) > 2; }
  CStr GetStatusText() const;

  double saturationPressure = 0;
  double ambientPressure = 0;
  double crossSection = 0;
  std::shared_ptr<CNumBETCalculation> regression;
  std::vector<SBETPoint> points;
  std::vector<SExperimentHeading> headings;
  std::vector<int32_t> skipped;
};

// The points of one experiment (shared by the BET, Langmuir and TPV pages):
// running sum of the peak volumes over the mass, relative pressure at each
// peak's maximum. Ps not positive gives NaN pressures.
std::vector<SBETPoint> MakeBETPoints(const std::vector<double>& concentrations, const std::vector<double>& volumes,
                                     double ambient, double saturation, double mass);
std::vector<SBETPoint> MakeFlowingGasPoints(CExperiment& experiment, double ambient, double saturation, double mass);
double ChemiBETTransform(double x, double quantity);
// Of the included type-3 experiments: whether each one's saturation pressure
// is positive, else a message naming it is added to the report.
bool CheckSaturationPressure(CReport& report, CExperiment& experiment, int32_t index,
                             const CChemLibCollectedData* data);

class CBETRpt : public CNexilReport {
 public:
  enum EBETRptType : uint16_t { kSingle = 0, kMultiple = 1, kMultipleAndBest = 2 };
  enum ESwitch : int { kSummary = 0, kBETPlot, kIsotherm, kSwitchCount };
  enum : EFMDataID { kTypeId = 911 };
  enum : uint16_t { kListId = 2001 };
  enum : uint32_t { kOptionsDialog = 21024 };
  static constexpr uint16_t kExperimentType = 3;
  static constexpr double kBestBelow = 0.3;
  enum : unsigned {
    IDS_NAME = 21850, IDS_SINGLE_PAGE = 21851, IDS_SUMMARY_PAGE = 21852, IDS_PLOT_PAGE = 21853,
    IDS_ISOTHERM_PAGE = 21854, IDS_MESSAGES_PAGE = 21855,
    IDS_POINTS_TABLE = 21859, IDS_RESULTS_TABLE = 21860, IDS_AMBIENT = 21863, IDS_SATURATION = 21864,
    IDS_CROSS_SECTION = 21866, IDS_MONOLAYER = 21867, IDS_AREA = 21868, IDS_COL_POINT = 21869,
    IDS_COL_RELATIVE = 21870, IDS_COL_CONCENTRATION = 21871, IDS_COL_TRANSFORM = 21872, IDS_PLOT_SUBTITLE = 21873,
    IDS_CURVE = 21874, IDS_AXIS_X = 21875, IDS_AXIS_Y = 21876, IDS_NO_BEST = 21879, IDS_MODE_FIRST = 21880,
    IDS_EXPERIMENTS_TABLE = 21883, IDS_EXPERIMENT_TITLE = 21890, IDS_OPT_PLOT = 21891, IDS_OPT_ISOTHERM = 21892,
    IDS_OPT_MODE = 21894, IDS_ISOTHERM_AXIS = 21925, IDS_COL_QUANTITY = 21926, IDS_SLOPE = 21949,
    IDS_INTERCEPT = 21950, IDS_CORRELATION = 21951, IDS_NO_EXPERIMENTS = 22015, IDS_NO_POINTS = 22018,
    IDS_NO_CALIBRATION = 22019, IDS_CROSS_SECTION_UNIT = 22024, IDS_OPT_SUMMARY = 21820,
    IDS_ROW_TYPE = 21752, IDS_ROW_CALIBRATION = 21751, IDS_ROW_START = 21753, IDS_ROW_INITIAL = 21754,
    IDS_ROW_INVERTED = 21758, IDS_SATURATION_NOT_POSITIVE = 22025,
  };

  CBETRpt(const CFileSpec& file, EHrxState state);
  explicit CBETRpt(CCoordSubset* owner);

  EFMDataID GetTypeId() const override { return kTypeId; }
  CStr GetClassName() const override { return CStr(u"CBETRpt"); }
  CStr GetReportName() const override { return CStr(static_cast<unsigned>(IDS_NAME)); }
  uint32_t GetOptionsTemplateId() const override { return kOptionsDialog; }
  uint16_t GetReportListId() const override { return kListId; }
  CReportTypeBase* Clone(CCoordSubset* owner) const override;

  bool PrepareCalcs(CFlowChemSample& sample) override;
  uint16_t GetOutputCount() override;
  CStr GetPageTitle(uint16_t output) override;
  CReportDataItemBase* BuildPage(uint16_t output, CFlowChemSample& sample, CReportPageData& page,
                                 CReportDataItemBase* after) override;
  CReportDataItemBase* AddReportTable(CReportPageData& page, bool showLabels, CReportDataItemBase* anchor) override;

  void Reset() override;
  uint8_t GetVersion() const override { return 4; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  // Older bodies kept the concentration and cross-section in the report:
  // they go to each BET experiment of the sample.
  void MoveLegacySettingsToExperiment(CExperiment& experiment) const;

  std::shared_ptr<CMultiExpBETCalc> GetMultiExpCalc() const { return multi_; }
  const std::vector<std::shared_ptr<CSingleExpBETCalc>>& GetSingleExpCalcs() const { return singles_; }

  uint16_t mode = kSingle;
  std::array<uint16_t, kSwitchCount> switches{};
  DActiveGasPctConc legacyConcentration;
  DAdsorbateCSArea legacyCrossSection;

  // The table of points after `after`, shared with the Langmuir and TPV pages.
  static CReportDataItemBase* AddPointsTable(CReportPageData& page, const std::vector<SBETPoint>& points,
                                             CReportDataItemBase* after);
  static CReportDataItemBase* AddHeadingRows(CReportOptionsTable& table, const SExperimentHeading& h);
  static CReportDataItemBase* AddPageTitle(CReportPageData& page, unsigned textId, CReportDataItemBase* after);

 private:
  bool HasMultiData() const;
  // The outputs in order: switch outputs, then the single pages in mode 2.
  std::vector<int> Outputs();
  CReportDataItemBase* BuildSummary(CReportPageData& page, CReportDataItemBase* after);
  CReportDataItemBase* BuildGraph(CReportPageData& page, CReportDataItemBase* after, bool isotherm);
  CReportDataItemBase* BuildSinglePages(CReportPageData& page, CReportDataItemBase* after);

  std::vector<std::shared_ptr<CSingleExpBETCalc>> singles_;
  std::shared_ptr<CMultiExpBETCalc> multi_;
  bool noCalibration_ = false;
};
