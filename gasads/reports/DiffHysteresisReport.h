// The differential hysteresis report of a gas-adsorption sample holding
// several desorption scans ("series"): each series, with the adsorption
// branch below its lowest pressure in front, is reduced to a DFT pore-size
// distribution with the model and regularisation chosen here, and the
// distributions of successive series are compared bin by bin on one pore
// width grid (CDiffHysteresisCalc): the pore volume a series adds over its
// predecessor is attributed to the pair (pore width, the series' limiting
// width). Outputs: summary and settings tables, a contour map, a density
// map, an increment map, the series distributions and a messages page.
//
// Record (version 2; little-endian): five flag bytes (summary, contour map,
// density map, increment map, series distributions), the regularisation
// record, the model record. Version 1 lacks the contour-map byte (read as
// set).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "adsorptive/DFTModelSpec.h"
#include "adsorptive/DFTRegularization.h"
#include "models/DFTCalc.h"
#include "models/DiffHysteresisCalc.h"
#include "reports/framework/ReportType.h"

class CReportGraphExtraData;

class GAD;
class CReportGraphData;
class CReportOptionsTable;

class CDiffHysteresisReport : public CReportType {
 public:
  enum EOutputKind : int { kSummary = 0, kContourMap = 1, kDensityMap = 2, kIncrementMap = 3, kSeries = 4, kMessages = 5 };
  enum : unsigned {
    IDS_NAME = 8875, IDS_LIST_NAME = 8876,
    IDS_SUMMARY_TITLE = 8877, IDS_CONTOUR_TITLE = 8878, IDS_DENSITY_TITLE = 8879, IDS_INCREMENT_TITLE = 8880,
    IDS_SERIES_TITLE = 8881, IDS_DENSITY_WORD = 8882, IDS_INCREMENT_WORD = 8883, IDS_SERIES_GRAPH = 8884,
    IDS_SERIES_WORD = 8887, IDS_LIMIT_AXIS = 8888, IDS_WIDTH_AXIS = 8889, IDS_DENSITY_AXIS = 8890,
    IDS_DISTRIBUTION_AXIS = 8891, IDS_TOTAL_VOLUME = 8892, IDS_TOTAL_INCREMENT = 8893, IDS_ROW_INCREMENT = 8894,
    IDS_LIMIT_WORD = 8895, IDS_INCREMENT_AXIS = 8896,
    IDS_TOO_FEW_SERIES = 8897, IDS_TOO_FEW_USABLE = 8898, IDS_NOT_INCREASING = 8899,
    IDS_MESSAGES_TITLE = 8905, IDS_SETTINGS_TITLE = 8906, IDS_SERIES_REPLACED = 8908,
    IDS_CONTOUR_FAILED = 8909,
    // Why a series could not be reduced, as the DFT reports say it.
    IDS_DFT_ADSORPTIVE = 7376, IDS_DFT_TEMPERATURE = 7377, IDS_DFT_INVALID = 7380, IDS_DFT_NO_MODEL = 7381,
    IDS_DFT_NOT_MATCHED = 7383, IDS_DFT_FIT_FAILED = 7384,
    IDS_NO_INTERPRETER = 1770, IDS_NOTE = 3111, IDS_SERIES_AXIS = 7471,
    IDS_KIND_ROW = 7404, IDS_NAME_ROW = 7405, IDS_REG_ROW = 7406,
    IDS_REGULARIZATION = 7409, IDS_MODEL_NAME = 7410, IDS_MODEL_GEOMETRY = 7412,
    IDS_SLIT = 3344, IDS_CYLINDER = 3345, IDS_ISOTHERM = 5488, IDS_ADSORPTION = 5506, IDS_DESORPTION = 5507,
    IDS_META_ROOT = 3647, IDS_META_SETTINGS = 3569, IDS_META_REGULARIZATION = 3626, IDS_META_MODEL = 3628,
    IDS_META_MODEL_CHOICE = 3614, IDS_META_SUMMARY = 3578, IDS_META_DENSITY = 3463, IDS_META_INCREMENT = 3648,
    IDS_META_SERIES = 3649,
  };
  static constexpr uint16_t kListId = 128;
  static constexpr EFMDataID kTypeId = 345;

  CDiffHysteresisReport(const CFileSpec& file, EHrxState state);
  explicit CDiffHysteresisReport(CCoordSubset* owner);
  ~CDiffHysteresisReport() override;

  // Identity.
  EFMDataID GetTypeId() const override { return kTypeId; }
  CStr GetClassName() const override { return CStr(u"CDiffHysteresisReport"); }
  CStr GetDisplayName() const override { return CStr(static_cast<unsigned>(IDS_NAME)); }
  uint32_t GetOptionsTemplateId() const override { return 5103; }
  uint16_t GetReportListId() const override { return kListId; }
  CStr& GetListName(CStr& out) const override { return out = CStr(static_cast<unsigned>(IDS_LIST_NAME)); }
  CReportTypeBase* Clone(CCoordSubset* owner) const override { return new CDiffHysteresisReport(owner); }
  bool RunChecks(const GADList&) override { return false; }

  // The record.
  void Reset() override;
  uint8_t GetVersion() const override { return 2; }
  void Serialize(SStreamRef& ref, uint8_t version) override;

  // The run.
  bool DoPlotReport(const GADList& data, uint16_t count) override;
  // One DFT input of series i of the data set, with the settings of the
  // data set's own sample instance of this report (nothing when it has none).
  void FillSeriesInput(SDFTCalcInput& input, const GAD* data, uint32_t series) const;
  // A report whose model was never chosen takes the first installed
  // pore-size model made for the gas at the temperature; a chosen model
  // stays, installed or not. True when the model changed.
  bool TakeDefaultModel(const CStr& adsorptive, double temperature);
  // The order the map compares the data set's series in, from each one's
  // largest pore width (0 for a series without a usable distribution): the
  // series as they are, unless the first is the full isotherm, as wide as
  // any and the others not narrowing after it, which then goes last: it is
  // the boundary curve that closes the map (the layout Combine Isotherms
  // gives a full isotherm with its scans). Every row, graph and label
  // follows this order, the one of GetSeriesCalcs.
  static std::vector<size_t> MapOrder(const std::vector<double>& largestWidths);
  // At least two series calculations, at most one of them not usable.
  bool IsSeriesSetUsable() const;
  bool IsComplete() const { return hysteresis_ && hysteresis_->GetStatus() == CDiffHysteresisCalc::Done; }
  bool WasSeriesReplaced() const { return replaced_; }
  CStr GetStatusText() const;
  // Why the first series that could not be reduced was not (empty when
  // every one was): a sample that names no gas, or another gas or
  // temperature than the model's, says so instead of only that too few
  // series were reduced.
  CStr GetSeriesFailureText() const;
  const std::vector<std::shared_ptr<CDFTCalc>>& GetSeriesCalcs() const { return series_; }
  const std::shared_ptr<CDiffHysteresisCalc>& GetHysteresis() const { return hysteresis_; }

  // Pages.
  uint16_t GetSelectedOutputCount() override { return GetOutputCount(); }
  uint16_t GetOutputCount() const;
  int GetOutputKind(uint16_t n) const;
  CStr GetPageTitle(uint16_t n) override;
  CReportDataItemBase* BuildPage(uint16_t n, CReportPageData& page, const GADList& data,
                                 CReportDataItemBase* last) override;
  CReportDataItemBase* AddReportTable(CReportPageData& page, bool showLabels, CReportDataItemBase* anchor) override;
  void AddResultSummaryRows(CReportOptionsTable& table) const;
  void AddSettingsRows(CReportOptionsTable& table) const;

  // Graphs: the three maps and the series distributions.
  void SetupMapAxes(CReportGraphData& graph, int kind) const;
  void BuildMapGraph(CReportGraphData& graph, int kind) const;
  static void ZoomMapAxes(CReportGraphData& graph);
  void SetupSeriesAxes(CReportGraphData& graph) const;
  // selection < 0: every series, no difference curve; s >= 0: series s - 1
  // and s with the difference curve of row s.
  void BuildSeriesGraph(CReportGraphData& graph, int selection) const;
  // The hysteresis row of series calculation t: rows hold only the usable
  // series with more than one width, so the numbers differ after an
  // unusable one. -1 when the series has no row.
  int RowOfSeries(size_t t) const;

  // Whether the contour script can run. The contour polygons need the
  // embedded interpreter, which this layer does not reach: until the
  // application installs a probe the interpreter counts as not usable and
  // the contour map shows its cells without contours.
  using InterpreterProbe = std::function<bool()>;
  static void SetInterpreterProbe(InterpreterProbe probe);
  static bool IsInterpreterUsable();
  // Lets the interpreter start without waiting for it (installed with the
  // probe; nothing without one): the report run calls it before the reports
  // ahead of this one, whose calculation then hides the start.
  static void SetInterpreterStart(std::function<void()> start);
  static void StartInterpreter();
  // Adds the contours to a contour map's grid; installed with the probe.
  // Answers why it could not (empty when it drew them): the map says so.
  using ContourFill = std::function<CStr(CReportGraphExtraData& extra)>;
  static void SetContourFill(ContourFill fill);
  static const ContourFill& GetContourFill();

  // Reflection: the regularisation, the model and the output flags (the
  // contour-map flag is not listed).
  static void RegisterMeta();

  bool showSummary = true;
  bool showContourMap = true;
  bool showDensityMap = true;
  bool showIncrementMap = true;
  bool showSeries = true;
  CDFTRegularization regularization;
  CDFTModelSpec modelSpec;

 private:
  std::vector<std::shared_ptr<CDFTCalc>> series_;
  std::shared_ptr<CDiffHysteresisCalc> hysteresis_;
  bool replaced_ = false;
};
