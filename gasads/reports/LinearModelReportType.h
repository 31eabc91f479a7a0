// CLinearModelReportType: the common part of the isotherm-model reports that
// fit a straight line through transformed adsorption points (log-log for
// Freundlich, V against ln P for Temkin). It holds the outputs every such
// report has (results table, the line plot, the isotherm with the model
// curve, options A-C), the per-data-set failures of a plot run, the page
// order, the graphs and the record from the tabular flag on; a model type
// adds its own settings, its fit and its results table.
//
// Record body of a model type: its own settings (ReadModelSettings), then
// u16 tabular, u16 line plot, the line plot settings record, u16 isotherm
// plot (from inner version 2), the isotherm plot settings record, u16
// options A-C (from inner version 3), and the pressure range, as two f64
// before SModelIds::firstRangeRecordVersion and as the pressure-range
// record from it on. Versions before SModelIds::firstUntitledVersion start
// with the old title block and the inner version byte.
#pragma once
#include <array>
#include <cstdint>
#include <iosfwd>
#include <vector>

#include "core/QdPoint.h"
#include "models/PointTableFit.h"
#include "reports/framework/PlotData.h"
#include "reports/framework/ReportType.h"

class GAD;
class CReportGraphCurve;
class CReportGraphData;
class CReportOptionsTable;
class CUnits;

class CLinearModelReportType : public CReportType {
 public:
  enum LinearPageKind : int { kMessagesPage = 0, kResultsPage, kLinePage, kIsothermPage };
  static constexpr int kMaxDataSets = 26;
  enum : unsigned {
    IDS_FAILED_PREFIX = 5421, IDS_SAMPLE_NOTE = 5422, IDS_OVERLAY_LINE = 5416, IDS_OVERLAY_NOTE = 5417,
    IDS_OVERLAY_COMPUTED = 5420, IDS_LEGEND = 5059, IDS_AXIS_PRESSURE = 8121, IDS_CHECK_PASSED = 10023,
    IDS_MSG_PAGE = 3070, IDS_RESULTS_PAGE = 3071, IDS_GRAPH_PAGE = 3072, IDS_ISOTHERM_PAGE = 8265,
    IDS_OPT_TABULAR = 7100, IDS_OPT_PLOT = 7101, IDS_OPT_ISOTHERM = 7102, IDS_OPT_PLOT_AXES = 7103,
    IDS_OPT_ISOTHERM_AXES = 7104,
  };

  // What differs from model to model: the report's identity, its texts and
  // its record's versions.
  struct SModelIds {
    EFMDataID typeId;
    ReportID listId;
    uint32_t optionsDialog;
    unsigned listName;       // the report's name in the list, before each page title
    unsigned displayName;    // the report's own name, over its tables
    unsigned noFit;          // the message of a data set without a fit
    unsigned lineTitle;      // the line plot's graph title
    unsigned isothermTitle;  // the isotherm graph's title
    unsigned modelCurve;     // the model curve's legend on the isotherm
    unsigned lineAxisX;      // the line plot's x axis (with the pressure symbol)
    unsigned lineAxisY;      // the line plot's y axis (with the quantity unit)
    unsigned isothermAxisY;  // the isotherm's y axis (with the quantity unit)
    // The first record version without the old title block, and the first
    // that stores the pressure range as its record.
    uint8_t firstUntitledVersion;
    uint8_t firstRangeRecordVersion;
    // The title of a page index past the last page: empty, or (false) that
    // of the messages page.
    bool noTitlePastLastPage;
  };

  explicit CLinearModelReportType(const SModelIds& ids, const CFileSpec& file, EHrxState state);
  explicit CLinearModelReportType(const SModelIds& ids, CCoordSubset* owner);
  ~CLinearModelReportType() override;

  EFMDataID GetTypeId() const override { return ids_.typeId; }
  // Freundlich and Temkin fit the points the user chose.
  bool UsesReportPressures() const override { return true; }
  CStr GetDisplayName() const override { return CStr(ids_.displayName); }
  uint32_t GetOptionsTemplateId() const override { return ids_.optionsDialog; }
  uint16_t GetReportListId() const override { return ids_.listId; }
  CStr& GetListName(CStr& out) const override { return out = CStr(ids_.listName); }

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

  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  // The report points of the data set, the line through them and the model.
  void Compute(const GAD& data);
  int PageKindOf(uint16_t k) const;

  const CPointTableFit& GetFit() const { return fit_; }
  const std::vector<CQdPoint>& GetPoints() const { return points_; }
  const std::vector<CQdPoint>& GetLogPoints() const { return linePoints_; }
  bool HasFailed() const { return failedAny_ != 0; }
  // The messages page is there when a fit failed or a computation left
  // something out that the user must be told of.
  bool HasMessagesPage() const { return failedAny_ != 0 || noteShown_; }
  bool IsDataSetFailed(unsigned i) const { return i < failed_.size() && failed_[i] != 0; }

  uint16_t tabular = 1;
  uint16_t isothermPlot = 0;
  std::array<uint16_t, 3> options{1, 0, 0};
  CPlotData isothermSettings;

 protected:
  // The line plot's selection and settings, which each model stores under
  // its own name.
  virtual uint16_t& LinePlot() = 0;
  virtual CPlotData& LinePlotSettings() = 0;
  const CPlotData& LinePlotSettings() const { return const_cast<CLinearModelReportType*>(this)->LinePlotSettings(); }
  uint16_t LinePlotOn() const { return const_cast<CLinearModelReportType*>(this)->LinePlot(); }
  // The units of the line plot's axes in the settings listing.
  virtual const CUnits& LineXUnits() const = 0;
  virtual const CUnits& LineYUnits() const = 0;

  // Fits linePoints_ from points_ (and fills modelPoints_); false when there
  // is no line (the no-fit message follows).
  virtual bool FitLine(const GAD& data) = 0;
  // The checks of the results, each with its row when table is not null;
  // true when one of them finds a problem.
  virtual bool CheckResults(CReportOptionsTable* table) const = 0;
  // The legend of overlay data set `gad` in the graphs.
  virtual CStr OverlayTitle(const GAD& gad, bool failed) const = 0;
  virtual CReportDataItemBase* BuildTabularPage(CReportPageData& page, CReportDataItemBase* last) = 0;
  // The model's own settings at the start of the record and in the listing.
  virtual bool ReadModelSettings(std::istream& is) = 0;
  virtual void WriteModelSettings(std::ostream& os) = 0;
  virtual void AddModelSettingRows(CReportOptionsTable& table) = 0;
  // Whether the settings read so far lie within what the editor accepts;
  // when not, the report goes back to its defaults.
  virtual bool StoredSettingsInRange() const = 0;
  virtual void ResetLinePlotSettings() = 0;

  // Puts back the outputs, the plots and the pressure range of a new report.
  void ResetOutputs();
  // One check's row: the label with its verdict (and note) or "passed".
  static bool Verdict(CReportOptionsTable* table, unsigned label, bool problem, unsigned verdict, unsigned note);

  std::vector<CQdPoint> points_;
  std::vector<CQdPoint> linePoints_;
  std::vector<CQdPoint> modelPoints_;
  CPointTableFit fit_;

 private:
  CReportDataItemBase* BuildGraphPage(const CStr& title, CReportPageData& page, CReportDataItemBase* last,
                                      bool isotherm);
  CReportGraphCurve* AddModelCurve(unsigned n, bool isotherm, const CStr& title);

  const SModelIds ids_;
  CReportGraphData* graph_ = nullptr;
  uint8_t failedAny_ = 0;
  bool noteShown_ = false;
  // Inside DoPlotReport: the only computations whose messages are kept.
  bool running_ = false;
  std::array<uint8_t, kMaxDataSets> failed_{};

 protected:
  // A message of the run that must be seen also when every fit succeeded.
  void ShowMessagesPage() { noteShown_ = true; }
};
