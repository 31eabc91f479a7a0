// CPeakEditor: the interactive editor of the peaks of one experiment of a
// flow-chemisorption sample (and of the mass-spectrometer experiments
// linked to it), a page of the sample's document window. The graph above
// shows the experiment's prepared signal with its peaks as baseline marks
// that the mouse edits; the panel below picks the experiment, the x axis,
// the signal settings and runs the commands; the peak list names every
// peak. Every edit goes from the editor data into the experiment at once
// and marks the sample modified, so that it is saved with it.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "chemi/dynamic/PeakEditorData.h"
#include "chemi/dynamic/PrepPeakData.h"
#include "chemi/dynamic/peakedit/PeakEditorPanel.h"
#include "forms/QdEditor.h"
#include "reports/output/Interactive.h"

class CContainer;
class CInteractiveSize;
class CExperiment;
class CFlowChemSample;
class CChemLibCollectedData;
class CPeaksGraph;
class CPeakTableListCtrl;
class CReportGraphCurve;
class CPeakSet;
class CSubsetOptions;

class CPeakEditor : public CQdEditor, public CInteractive {
 public:
  enum : int { IDD_PEAK_EDITOR = 21072, IDD_BREAKTHROUGH_EDITOR = 21127 };
  enum : unsigned {
    IDS_Y_SIGNAL = 21104,
    IDS_TEMPERATURE_AXIS = 21105,
    IDS_Y_MASS_SPEC = 21111,
    IDS_TEMPERATURE_CURVE = 21112,
    IDS_Y_FLOW = 21115,
    IDS_TIME_AXIS = 22598,
    IDS_CURVE_FLOW = 22635,
    IDS_CURVE_SIGNAL = 22636,
    IDS_EXTRA_AXIS_1 = 21106,
    IDS_EXTRA_AXIS_2 = 21107,
    IDS_EXTRA_1_ON = 22637,
    IDS_EXTRA_2_ON = 22638,
    IDS_EXTRA_1_OFF = 22639,
    IDS_EXTRA_2_OFF = 22640
  };

  // The control panel beside the graph: the peak editor's or the
  // breakthrough editor's.
  using CParamSubEditor = CPeakEditorPanel;

  // group: the experiments the editor shows, the first one first.
  CPeakEditor(CContainer* frame, CFlowChemSample& sample, const std::vector<CExperiment*>& group);
  ~CPeakEditor() override;

  // The panel, its fields and the first graph (after construction).
  void CreateSubEditor();
  bool IsBreakthrough() const { return breakthrough_; }

  std::shared_ptr<CPeakEditorData> GetEditorData() const { return data_; }
  std::shared_ptr<CPrepPeakData> GetPreparedData() const { return prep_; }
  CFlowChemSample& GetSample() const { return sample_; }
  CChemLibCollectedData* GetCollectedData() const;
  size_t GetCurrentExperimentIndex() const { return data_ ? data_->GetCurrentIndex() : 0; }
  CExperiment* GetCurrentExperiment() const { return data_ ? data_->GetCurrentExperiment() : nullptr; }
  std::vector<SPeakRecord>& GetCurrentPeakRecords();
  std::vector<CPeakSet>& GetCurrentFitSets();
  // The options of the document that holds the collected data.
  const CSubsetOptions& GetCollectedDataOptions() const;
  // The experiment the editor was opened for. A parent without points of
  // its own (a stand-alone mass-spectrometer import) is not in its group,
  // so the first member is only the answer when none was named.
  CExperiment* GetBaseExperiment() const { return base_ ? base_ : data_ ? data_->GetExperiment(0) : nullptr; }
  void SetBaseExperiment(CExperiment* e) { base_ = e; }
  // The editor opened again on its sample's groups as they are now, on
  // position `selection` of the group (the edits are committed first; done
  // once the current message is handled), showing the integrated peaks on
  // the time axis when timeAxis is set, else on the temperature axis.
  // before: runs first, once the editor is gone.
  enum : unsigned { WM_SHOW_EXPERIMENT = 0x0593 };
  void OnShowExperiment(uint32_t selection, bool timeAxis, std::function<void()> before = {});
  bool IsFitView() const { return data_ && data_->GetViewType() == CPeakEditorData::FittedPeaks; }
  bool IsTimeAxis() const { return !data_ || data_->GetXAxisType() == CPeakEditorData::TimeAxis; }
  bool IsCurrentExperimentType14() const;
  bool IsEditingAllowed() const;
  void EnableSnapButton(bool on);
  void SetEditedMarkIndex(int index) { editedMark_ = index; }
  int GetEditedMarkIndex() const { return editedMark_; }
  CPeakTableListCtrl* GetActiveList() const;
  bool IsDeleteEnabled() const;
  CPeaksGraph* GetGraphWindow() const;
  CParamSubEditor* GetSubEditor() const { return panel_; }
  double GetSignalSign() const;
  double GetSignalOffset() const;

  // All views recalculated and redrawn, the active list refilled.
  void Refresh();
  void UpdateViews() override { Refresh(); }

  void ClearPeaks(bool all);
  bool DeletePeak(int k);
  // Every experiment's peak table and records emptied (an empty slot is
  // skipped), the marks reset, the sample modified.
  void ClearAllExperiments();
  // Record k removed from every experiment's records (the current one as
  // DeletePeak does); false when there is no such record.
  bool DeleteRecordInAllExperiments(int k);
  bool InsertPeakRecord(int k, const SPeakRecord& record);
  // A fitted set of the current experiment put in start order and
  // selected in the fitted list (fitted view only).
  bool InsertFitSet(int k, const CPeakSet& set);
  // The model of new fitted curves: the panel's choice (0 to 5).
  int GetCurveModelType() const;
  void RecomputePeakTemperatures();
  void KeepCurveStyle(const CReportGraphCurve& curve);

  // The graph of the current experiment in a new window of the panel's
  // kind, as graph 0 of the page.
  void ShowGraph(std::shared_ptr<CPeaksGraph> window);
  // The page laid out for the frame's client area.
  void LayoutPanes();
  // What the page asks of its frame: the form a little wider, with as
  // much again above it for the graph.
  plat::Size GetFormSize() const;
  // The page's windows laid out at this size, the graph at the top.
  void ResizeContent(int type, int width, int height);
  // A view lower than the graph and the form together scrolls.
  void UpdateScrollSizes(plat::Size size);

  // CInteractive
  plat::Rect GetPaneRect(int pane, int width, int height, int splitX, int splitY) const override;
  void FillGraph(int pane, CReportGraphData& graph) override;
  void RefreshGraph(int pane, CReportGraphData& graph) override;
  void OnUnitSelectionChange() override;

  // The signal graph of the current experiment: x axis 1 (time or
  // temperature), y axis 2, the signal as curve 0 and, on a time axis, the
  // temperature (hidden with hideTemperature) on axis 3.
  static void BuildPeakGraph(CPeakEditor& editor, CReportGraphData& graph, bool timeAxis, bool hideTemperature);
  // A series against the times on a right axis of its own, drawn like the
  // main curve of experiment colourIndex, the axis showing the series' range.
  static CReportGraphCurve* AddAuxiliaryCurve(CReportGraphData& graph, CDataSetColumn::Ptr times,
                                              CDataSetColumn::Ptr series, int axisId, const CStr& axisTitle,
                                              const CStr& title, uint16_t colourIndex);
  static CStr GetPeakGraphYTitle(const CPeakEditor& editor);

 protected:
  // The panel this editor shows beside its graph.
  virtual CParamSubEditor* NewPanel();
  // After ClearAllExperiments emptied every list.
  virtual void OnAllCleared() {}
  std::shared_ptr<CPeakEditorData> Data() const { return data_; }
  std::shared_ptr<CPeaksGraph> GraphWindowShared() const { return graph_; }

 private:
  bool breakthrough_ = false;
  CFlowChemSample& sample_;
  std::shared_ptr<CPeakEditorData> data_;
  std::shared_ptr<CPrepPeakData> prep_;
  CParamSubEditor* panel_ = nullptr;
  std::shared_ptr<CPeaksGraph> graph_;
  int editedMark_ = -1;
  CExperiment* base_ = nullptr;
  std::unique_ptr<CReportGraphCurve> keptStyle_;
  int temperatureChoice_ = -1;
  // The window's size, kept for the next editor under "PeakEditorSize".
  std::unique_ptr<CInteractiveSize> size_;
  std::shared_ptr<bool> alive_;
};

// Makes the sample's interactive editors n >= 2 open the peak editor of the
// n - 2-th experiment with recorded points or linked experiments.
void InstallPeakEditors();
// The experiments the peak editor of experiment e shows: e first (unless it
// only has linked experiments), then the experiments linked to it.
std::vector<CExperiment*> PeakEditorGroup(const CChemLibCollectedData& data, CExperiment* e);
