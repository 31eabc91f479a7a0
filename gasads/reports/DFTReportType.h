// The DFT report types of a gas-adsorption sample: a model kernel is fitted
// to the measured isotherm by non-negative least squares (optionally
// regularised) and the coefficients give a distribution. CDFTReportType holds
// everything; the pore-size, surface-energy and dual-model types only fix
// their identity, model category and list of outputs. The dual model fits
// one distribution to the sample's isotherm and the adsorption branch of a
// second sample file.
//
// A run computes one CDFTCalc per data set, each with the settings of its
// own sample's instance. In interactive mode (an editor drives the report)
// each call of DoPlotReport computes one calculation: first one per data
// set, then the sixteen regularisation scans of data set 0, so that the
// editor can switch the regularisation without a new fit; the call after
// completion starts afresh. The calls come from one job of the
// application's idle queue, never from a thread.
//
// Record (version 4; little-endian): regularisation record, model record,
// pressure-range record, output list record, second sample file (CStr),
// second model record, second pressure-range record, u16 branch. Versions 1
// and 2 start with the old title block; version 1 has no second-sample part
// and, for the pore types, the old ten-entry output list; versions below 4
// have no branch.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "adsorptive/DFTModelSpec.h"
#include "adsorptive/DFTRegularization.h"
#include "core/QdPoint.h"
#include "gasads/reports/DFTSubReports.h"
#include "models/DFTCalc.h"
#include "reports/framework/BaseReport.h"
#include "reports/framework/ReportType.h"

class GAD;
class CReportGraphCurve;
class CReportGraphData;
class CReportTableData;
class CReportOptionsTable;
class CReportStdTable;

// The second sample of a dual-model report, opened for reading its
// isotherm: its data set and whatever keeps it alive.
struct SDFTSecondSample {
  std::shared_ptr<void> keep;
  std::shared_ptr<GAD> data;
  CStr description;
};

class CDFTReportType : public CReportType {
 public:
  enum EBranch : uint16_t { kAdsorptionBranch = 0, kDesorptionBranch = 1, kBothBranches = 2 };
  static constexpr uint16_t kScanCount = CDFTRegularization::kChoices;
  static constexpr int kMaxOverlayNotices = 25;
  enum : unsigned {
    IDS_MODELS_MISSING = 3351, IDS_OVERLAY_PREFIX = 5416, IDS_OVERLAY_NOTICE = 5417, IDS_MAIN_NOTICE = 5422,
    IDS_NO_MODEL = 7381, IDS_NONE_CHOSEN = 7385, IDS_NOT_INSTALLED = 7386, IDS_STATUS3 = 7382, IDS_NOT_MATCHED = 7383, IDS_FIT_FAILED = 7384, IDS_EQUAL_WIDTHS = 7388,
    IDS_FIRST_ADSORPTIVE = 7376, IDS_FIRST_TEMPERATURE = 7377, IDS_SECOND_ADSORPTIVE = 7378,
    IDS_SECOND_TEMPERATURE = 7379, IDS_DAMAGED_KEPT = 13664, IDS_DAMAGED_DEFAULT = 13665, IDS_INVALID_INPUT = 7380, IDS_SECOND_MISSING = 7389, IDS_SECOND_MARK = 7390,
    IDS_MESSAGES_PAGE = 8118,
    IDS_MODEL_TYPE = 7411, IDS_MODEL_GEOMETRY = 7412, IDS_MODEL_NAME = 7410, IDS_SECOND_FILE = 7414,
    IDS_SECOND_MODEL = 7413, IDS_REGULARIZATION = 7409, IDS_BRANCH = 7408,
    IDS_KIND_ROW = 7404, IDS_NAME_ROW = 7405, IDS_REG_ROW = 7406, IDS_AUTO_REG = 7419, IDS_RMS_ROW = 7464,
    IDS_TOTAL_AREA_ROW = 7481, IDS_VOLUME_BELOW = 7490, IDS_VOLUME_TOTAL = 7491, IDS_AREA_ABOVE = 7492,
    IDS_AREA_TOTAL = 7493, IDS_AREA_VALUE = 7494, IDS_VOLUME_VALUE = 7495,
    IDS_PRESSURE_CHECK = 8013, IDS_LOW_FLAGGED = 8046, IDS_LOW_NOTE = 8047, IDS_HIGH_FLAGGED = 8048,
    IDS_HIGH_NOTE = 8049, IDS_ENERGY_HIGH_FLAGGED = 8050, IDS_ENERGY_HIGH_NOTE = 8051, IDS_CHECK_PASSED = 10023,
    IDS_ADSORPTION = 5506, IDS_DESORPTION = 5507,
  };

  CDFTReportType(const CFileSpec& file, EHrxState state);
  explicit CDFTReportType(CCoordSubset* owner);
  ~CDFTReportType() override;

  // Identity of the concrete types.
  virtual bool IsPoreSizeType() const = 0;
  virtual bool IsDualModel() const = 0;
  virtual int32_t GetModelCategory() const = 0;
  virtual unsigned GetDisplayNameId() const = 0;
  virtual unsigned GetEditorTitleId() const = 0;
  CStr GetTypeName() const { return CStr(GetDisplayNameId()); }
  CStr GetDisplayName() const override { return GetTypeName(); }
  CStr GetEditorTitle() const { return CStr(GetEditorTitleId()); }
  CStr& GetListName(CStr& out) const override { return out = GetTypeName(); }
  bool UsesReportPressures() const override { return true; }

  // The record.
  void Reset() override;
  uint8_t GetVersion() const override { return 4; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  // After a record that failed to read and the reset that follows: 1 when
  // the stored model could be kept, 2 when the first installed one stands
  // in; 0 otherwise. The report says which.
  int GetDamagedRecordModel() const { return damagedModel_; }

  // The run.
  bool DoPlotReport(const GADList& data, uint16_t count) override;
  bool PlotsAllDataSets() override { return HasOutputSelected() || UsesOverlaySamples(); }
  bool HasOutputSelected() const;
  bool UsesOverlaySamples() const;
  bool IsComplete(const GADList& data);
  std::shared_ptr<CDFTCalc> GetResult(size_t i) const;
  size_t GetResultCount() const { return results_.size(); }
  size_t GetScanCount() const { return scans_.size(); }
  const DFTCalcList& GetResults() const { return results_; }
  const DFTCalcList& GetScanResults() const { return scans_; }
  // The smoothing weight scan i was fitted with (for the automatic entry,
  // the weight it chose); 0 past the scans computed.
  double GetScanParameter(size_t i) const { return i < scanParams_.size() ? scanParams_[i] : 0.0; }
  // The regularisation a result was computed with (parameter, automatic).
  double GetResultParameter(size_t i) const { return i < resultParams_.size() ? resultParams_[i] : 0.0; }
  bool IsResultAutomatic(size_t i) const { return i < resultAuto_.size() && resultAuto_[i]; }
  void ApplySelectedScan();
  void ClearResults();
  // The fits of the data sets only: the regularisation scan (which fits the
  // first data set alone) stays for inputs that did not change.
  void ClearDataSetResults();
  void DropLastScan();
  double GetFirstTotalArea() const;
  double GetFirstTotalVolume() const;
  void ExportDistribution(SReportResults& series, size_t i) const;
  void GetResultValues(SReportResults& results, uint16_t dataSetIndex) override { ExportDistribution(results, dataSetIndex); }
  // One calculation input of a data set, with that data set's own settings.
  // secondMissing (when given) is set when a dual model's second isotherm
  // could not be read, so the input holds the first isotherm only.
  void FillCalcInput(SDFTCalcInput& input, const GAD* data, bool* secondMissing = nullptr, bool* automatic = nullptr);
  bool HasMessagesPage() const { return hasMessagesPage_; }
  bool AreResultsValid() const { return resultsValid_; }
  // Dual model: the second sample could not be used, so the fit holds the
  // first isotherm only.
  bool IsSecondSampleMissing() const { return secondMissing_; }

  // Pages.
  uint16_t GetSelectedOutputCount() override;
  CStr GetPageTitle(uint16_t pageIndex) override;
  CReportDataItemBase* BuildPage(uint16_t pageIndex, CReportPageData& page, const GADList& data,
                                 CReportDataItemBase* last) override;
  CReportDataItemBase* AddReportTable(CReportPageData& page, bool showLabels, CReportDataItemBase* anchor) override;
  void AddModelRows(CReportOptionsTable& table, const CDFTCalc& calc);
  void FillPoreTotalsTable(CReportStdTable& table, const CDFTCalc& calc);
  void AddTotalAreaRow(CReportOptionsTable& table, const CDFTCalc& calc);
  // The table of this report's results on the summary page, under the
  // number the page gives it.
  CReportDataItemBase* AddSummaryBlock(CReportPageData& page, uint32_t tableNumber, CReportDataItemBase* after);
  bool TakesPartInValidation() override { return true; }
  bool RunChecks(const GADList& data) override;
  CReportDataItemBase* AddValidationDetails(CReportPageData& page, const GADList& data,
                                            CReportDataItemBase* last) override;
  bool AddPressureChecks(const GADList& data, CReportOptionsTable* table);

  // Curves.
  void AddDistributionCurve(CReportGraphCurve& curve, const CDFTCalc& calc, int kind) const;
  void AddFittedPoints(CReportGraphCurve& curve, const CDFTCalc& calc, int from, int to) const;
  void AddFittedCurve(CReportGraphCurve& curve, const CDFTCalc& calc) const;
  void AddSecondFittedCurve(CReportGraphCurve& curve, const CDFTCalc& calc) const;
  void FillSecondIsothermColumns(CReportGraphCurve& curve) const;
  int AddSecondIsothermCurve(CReportGraphCurve& curve) const;
  // The combined graph of the interactive editors: per calculation its
  // cumulative distribution on the left axis and its derivative on the right.
  void SetupEditorGraph(CReportGraphData& graph) const;
  void FillEditorGraph(CReportGraphData& graph, const GADList& data) const;

  // Settings.
  CStr GetBranchText() const;
  bool IsAdsorptionBranch() const { return branch == kAdsorptionBranch; }
  bool IsDesorptionBranch() const { return branch == kDesorptionBranch; }
  bool IsBothBranches() const { return branch == kBothBranches; }
  void SetSecondRange(double lower, double upper) { secondRange.Set(lower, upper, 1); }
  CPressureRange& GetSecondPressureRange() { return secondRange; }
  CBaseReportList& GetOutputs() { return outputs_; }
  CDFTSubReport* GetOutput(uint16_t i) const { return dynamic_cast<CDFTSubReport*>(outputs_.GetAt(i)); }
  const CStr& GetSecondSampleDescription() const { return secondDescription_; }
  const std::vector<CQdPoint>& GetSecondPoints() const { return secondPoints_; }
  const std::vector<short>& GetSecondExclusions() const { return secondExclusions_; }

  // How the second sample file is opened; the default creates the sample
  // through the family's creator. Tests put a data set of their own here.
  using SecondSampleOpener = std::function<SDFTSecondSample(const CFileSpec& file)>;
  static void SetSecondSampleOpener(SecondSampleOpener opener);
  SDFTSecondSample OpenSecondSample() const;

  // The data description of the settings (registered at start-up): the
  // regularisation, the model, the pressure range, the outputs, the second
  // sample file, model and range; the three types name this as their base.
  static void RegisterMeta();

  CDFTRegularization regularization;
  CDFTModelSpec modelSpec;
  CStr secondSampleFile;
  CPressureRange secondRange;
  CDFTModelSpec secondModelSpec;
  uint16_t branch = kAdsorptionBranch;

 protected:
  // The constructors of the concrete types fill the outputs and set the
  // model category, then register.
  void TakeDefaultModel();
  void FinishConstruction();

 private:
  void CreatePoreOutputs();
  void CreateEnergyOutputs();
  CDFTSubReport* FindPageOutput(uint16_t pageIndex) const;
  void AddStatusMessage(const CDFTCalc& calc, const SDFTCalcInput& input);
  void StartAfresh();
  bool ReadBody(std::istream& is, bool& modelRead);

  // A failed read leaves the model it could read for the reset that follows.
  bool readFailed_ = false;
  bool salvaged_ = false;
  CDFTModelSpec salvagedModel_;
  int damagedModel_ = 0;

  DFTCalcList results_;
  DFTCalcList scans_;
  std::vector<double> resultParams_, scanParams_;
  std::vector<uint8_t> resultAuto_, scanAuto_;
  CBaseReportList outputs_{0, true};
  std::vector<CQdPoint> secondPoints_;
  std::vector<short> secondExclusions_;
  CStr secondDescription_;
  bool hasMessagesPage_ = false;
  bool resultsValid_ = true;
  bool secondMissing_ = false;
  CStr mainNotice_;
  std::array<CStr, kMaxOverlayNotices> overlayNotices_;
};

#define ZAD_DFT_TYPE(NAME, TYPEID, LISTID, DIALOG, DISPLAY, EDITOR, CATEGORY, PORE, DUAL)                 \
  class NAME : public CDFTReportType {                                                                  \
   public:                                                                                              \
    NAME(const CFileSpec& f, EHrxState s) : CDFTReportType(f, s) {                                     \
      FinishConstruction();                                                                             \
      Register();                                                                                       \
    }                                                                                                   \
    explicit NAME(CCoordSubset* owner) : CDFTReportType(owner) { FinishConstruction(); }               \
    EFMDataID GetTypeId() const override { return TYPEID; }                                             \
    uint16_t GetReportListId() const override { return LISTID; }                                        \
    uint32_t GetOptionsTemplateId() const override { return DIALOG; }                                     \
    unsigned GetDisplayNameId() const override { return DISPLAY; }                                      \
    unsigned GetEditorTitleId() const override { return EDITOR; }                                       \
    CStr GetClassName() const override { return CStr(u## #NAME); }                                      \
    int32_t GetModelCategory() const override { return CATEGORY; }                                      \
    bool IsPoreSizeType() const override { return PORE; }                                               \
    bool IsDualModel() const override { return DUAL; }                                                  \
    CReportTypeBase* Clone(CCoordSubset* owner) const override { return new NAME(owner); }             \
  };

ZAD_DFT_TYPE(CDFTPoreSizeReportType, 328, 118, 5284, 7392, 7417, 0, true, false)
ZAD_DFT_TYPE(CDFTSurfaceEnergyReportType, 329, 119, 5285, 7393, 7418, 1, false, false)
ZAD_DFT_TYPE(CDFTDualModelReportType, 340, 125, 5467, 7445, 7416, 0, true, true)
#undef ZAD_DFT_TYPE
