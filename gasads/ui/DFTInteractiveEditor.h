// The interactive editors of the DFT reports: beside the option fields of
// the DFT options mixin they show the isotherm with the report's pressure
// range and the fitted isotherm, the distribution of the current result
// (pane 0) and the regularisation graph (pane 2): the fit residual and the
// roughness of every regularisation value already computed, with a marker
// at the selected value that the user drags to pick another computed one.
//
// A full report is sixteen fits (one per regularisation value) besides the
// fit of each data set, too long to compute at once. The editor computes the
// first step at once and queues the rest as steps of the application's idle
// queue, one fit per step with a redraw after each, so the user keeps
// working meanwhile; any edit cancels the queued steps and starts again. No
// thread and no nested event loop.
//
// The single editor serves the pore-size and surface-energy reports, the
// dual editor (radio 130-131 choose whose isotherm range the isotherm window
// edits) the dual model.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "gasads/ui/DFTEditor.h"
#include "gasads/ui/InteractiveReport.h"
#include "reports/output/GraphRangeWin.h"

class CReportGraphPointWin;
class CReportGraphWin;

// Where the idle steps run. The program puts its idle queue here; without
// one the steps run from the message loop's idle hook (plat::SetIdleHook),
// which they then own.
class CDFTScanSteps {
 public:
  // A step answers true to be called again.
  using Step = std::function<bool()>;
  struct SQueue {
    std::function<void*(Step step)> push;   // answers a handle for cancel
    std::function<void(void* handle)> cancel;
  };
  static void SetQueue(SQueue queue);
  static void* Push(Step step);
  static void Cancel(void* handle);
  // One pass of the hook's own steps (what an idle call does): every step
  // runs once. True while steps remain.
  static bool RunPending();
  static size_t PendingCount();
};

class CDFTInteractiveEditor : public CInteractiveReport,
                              public CDFTBaseReportEditor,
                              public CReportGraphPointWinNotify {
 public:
  enum : unsigned {
    IDS_SCAN_SUBTITLE = 5070, IDS_ISOTHERM_X = 5300, IDS_FITTED = 7407, IDS_REG_TITLE = 7440,
    IDS_REG_RESIDUAL = 7441, IDS_REG_ROUGHNESS = 7442, IDS_REG_X = 7443, IDS_ISOTHERM_TITLE = 5488,
    IDS_ISOTHERM_Y = 6279,
  };
  static constexpr double kZeroMarker = 1e-6;

  // page: the host page (window and field container); its template decides
  // single (5470) or dual (5469).
  CDFTInteractiveEditor(CQdEditor& page, CDFTReportType& report, CReportType* isotherm, std::shared_ptr<GADList> data,
                        ISettingsAccess* settings, SHooks hooks = {});
  ~CDFTInteractiveEditor() override;
  void Start();

  // The scan.
  void Recalculate() override;
  void StartCalculation();
  bool RunStep();
  void Refresh();
  bool IsStepQueued() const { return queued_ != nullptr; }
  int GetStarts() const { return starts_; }
  int GetSteps() const { return steps_; }

  // The mixin's reactions.
  void OnModelSpecChanged() override;
  void OnRegularizationEdited() override;
  void OnRegularizationSelected() override;
  int BranchChanged() override;
  void SetSecondSample(const CStr& path) override;

  // The regularisation marker.
  void OnPointMoved(int index, bool final, double x) override;
  // The computed index nearest to x (entry 0 stands at 1e-6); ties keep the
  // lower index; the selected index when nothing is computed.
  int NearestComputedIndex(double x) const;

  // Dual: whose range the isotherm window edits (0 the sample, 1 the second).
  int OnIsothermSelectionChanged();
  void OnRangeAndPointsChanged(int index, bool final, double low, double high, const CShortArray& excluded) override;
  void OnPointsToggled(int index, const CShortArray& excluded) override;
  uint16_t GetIsothermSelection() const { return isoSelection_; }

  // A range reported on the regularisation pane counts as the marker moved
  // to its lower end.
  void OnGraphRangeChanged(int pane, double low, double high) override;
  void BuildGraph(int pane, CReportGraphData& graph) override;
  void UpdateGraph(int pane, CReportGraphData& graph) override;
  void DecorateIsothermGraph(CReportGraphData& graph) override;

  bool IsDual() const { return dual_; }
  CReportGraphPointWin* GetRegularizationWin() const { return pointWin_.get(); }
  CReportGraphData* GetRegularizationGraph() const { return GetGraphItem(2); }
  CReportGraphData* GetDistributionGraph() const { return GetGraphItem(0); }

  static void SetupRegularizationGraph(CReportGraphData& graph);
  // Curve of kind 2 (residual) or 3 (roughness) of the scan: one point per
  // computed entry with a regularisation value other than 0, in ascending
  // regularisation value.
  static void FillScanCurve(CReportGraphCurve& curve, const CDFTReportType& report, int kind);

 private:
  void CancelStep();
  void AddFittedCurves();
  // What the scan's fits are made from (the first data set's points, the
  // models and the regularisation values): the same key keeps the scan.
  std::string ScanKey();

  CDFTReportType& dft_;
  bool dual_;
  uint16_t isoSelection_ = 0;
  std::shared_ptr<CReportGraphPointWin> pointWin_;
  void* queued_ = nullptr;
  int starts_ = 0;
  int steps_ = 0;
  bool started_ = false;
  std::string scanKey_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
