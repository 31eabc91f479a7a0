// CLangmuirRpt: the Langmuir monolayer volume, constant and surface area of a
// flow-chemisorption sample, one isotherm point per included flowing-gas
// experiment (type 3): the pressure is the active gas's share of the
// saturation pressure at the experiment's last peak, the quantity its total
// peak volume per gram. P/V against P is regressed in the user's display
// units, so the slope and intercept read in them; the monolayer volume and
// the area are taken back to the internal units before they are shown.
//
// Body (version 2), behind the report base: the results, plot and isotherm
// switches (u16 each). Version 1 holds a cross-section (f64) before them.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "adsorptive/AdsorptiveQuantities.h"
#include "chemi/dynamic/reports/NexilReport.h"
#include "models/NumLinRegress.h"

struct SLangmuirPoint {
  int32_t index = 0;           // position in the ordered experiment list
  double concentration = 0;    // percent, at time 0
  double pressure = 0;         // mmHg
  double uptake = 0;           // cm3 STP/g (the plain volume sum at a zero mass)
  double transform = 1;        // pressure / uptake, 1 at a zero uptake
  bool hasPeaks = false;
  std::vector<double> volumes;  // per peak, per gram (0 at a zero mass)
};

// The point of one experiment from its peak volumes, the concentration at
// its last peak and its saturation pressure: without peaks the default
// saturation pressure and 1.
SLangmuirPoint MakeLangmuirPoint(int32_t index, double concentration0, const std::vector<double>& peakVolumes,
                                 double lastConcentration, double saturation, double mass);

// The regression of P/V against P in the current display units and what it
// gives; the line is finished from three points on.
struct SLangmuirFit {
  // Fits the points (at least two); false without enough of them.
  bool Fit(const std::vector<SLangmuirPoint>& points, double crossSection);
  size_t count = 0;
  // Display units.
  double slope = 0, slopeError = 0, intercept = 0, interceptError = 0, correlation = 0;
  double constant = 1;
  // Internal units: cm3 STP/g and m2/g.
  double monolayer = 0, area = 0;
};

class CLangmuirRpt : public CNexilReport {
 public:
  enum ESwitch : int { kResults = 0, kPlot, kIsotherm, kSwitchCount };
  enum : EFMDataID { kTypeId = 912 };
  enum : uint16_t { kListId = 2002 };
  enum : uint32_t { kOptionsDialog = 21042 };
  enum : unsigned {
    IDS_NAME = 21140, IDS_RESULTS_PAGE = 21142, IDS_PLOT_PAGE = 21143, IDS_ISOTHERM_PAGE = 21144,
    IDS_NO_PAGE = 21145, IDS_RESULTS_TABLE = 21146, IDS_AREA = 21147, IDS_COL_PRESSURE = 21148,
    IDS_COL_TRANSFORM = 21149, IDS_AXIS_X = 21150, IDS_AXIS_Y = 21151, IDS_EXPERIMENTS_TABLE = 21152,
    IDS_CONSTANT = 21153, IDS_NO_OUTPUT = 21878, IDS_TOO_FEW = 22016, IDS_NO_PEAKS = 22017,
  };

  CLangmuirRpt(const CFileSpec& file, EHrxState state);
  explicit CLangmuirRpt(CCoordSubset* owner);

  EFMDataID GetTypeId() const override { return kTypeId; }
  CStr GetClassName() const override { return CStr(u"CLangmuirRpt"); }
  CStr GetReportName() const override { return CStr(static_cast<unsigned>(IDS_NAME)); }
  uint32_t GetOptionsTemplateId() const override { return kOptionsDialog; }
  uint16_t GetReportListId() const override { return kListId; }
  CReportTypeBase* Clone(CCoordSubset* owner) const override;

  // Drops the points and the fit of an earlier run; the first output that
  // needs them makes them again.
  bool PrepareCalcs(CFlowChemSample& sample) override;
  // The points and the fit, when not made yet.
  void Calculate(CFlowChemSample& sample);
  uint16_t GetOutputCount() override;
  CStr GetPageTitle(uint16_t output) override;
  CReportDataItemBase* BuildPage(uint16_t output, CFlowChemSample& sample, CReportPageData& page,
                                 CReportDataItemBase* after) override;
  CReportDataItemBase* AddReportTable(CReportPageData& page, bool showLabels, CReportDataItemBase* anchor) override;

  void Reset() override;
  uint8_t GetVersion() const override { return 2; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  void MoveLegacySettingsToExperiment(CExperiment& experiment) const;

  const std::vector<SLangmuirPoint>& GetPoints() const { return points_; }
  const SLangmuirFit& GetFit() const { return fit_; }

  std::array<uint16_t, kSwitchCount> switches{};
  DAdsorbateCSArea legacyCrossSection;

 private:
  // Output n as a page kind: 0..2 a switch's output, 3 the note that none is on.
  int KindOf(uint16_t output) const;
  CReportDataItemBase* Note(CReportPageData& page, unsigned id, CReportDataItemBase* after) const;
  CReportDataItemBase* BuildResults(CReportPageData& page, CReportDataItemBase* after);
  CReportDataItemBase* BuildGraph(CReportPageData& page, CReportDataItemBase* after, bool isotherm);

  std::vector<SLangmuirPoint> points_;
  std::vector<SExperimentHeading> headings_;  // the first experiment of the list
  SLangmuirFit fit_;
  bool calculated_ = false;
  bool fitted_ = false;
  double mass_ = 0;
  bool noCalibration_ = true;
  double ambient_ = 0, saturation_ = 0, crossSection_ = 0;
};
