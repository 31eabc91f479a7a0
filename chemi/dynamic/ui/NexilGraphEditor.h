// The options page of the signal graphs: the experiments, the signal and
// the additional traces, and the scaling of every axis. Dialog 21027 also
// holds the x-axis kind, the peaks switch and the mass-spectrometer axis;
// the breakthrough models' dialog 21126 the peak zoom, the normalised
// signal and three traces. A new signal or trace brings its axis back to
// that quantity's defaults; a trace row is usable only while it names a
// signal; the title follows the graph's name, numbered among the report's
// graphs alike. While the graph uses overlays (a trace of the overlay
// samples, or overlays shown), their experiments follow the sample's own in
// the list, read over idle passes; overlays chosen on the document's
// report-options page while the page is open join the list at once.
#pragma once
#include <array>
#include <memory>
#include <vector>

#include "chemi/dynamic/ui/ExperimentListInterrupt.h"
#include "forms/QdEditor.h"
#include "reports/framework/ui/ReportOptionsEditorBase.h"

class CGraphAxisOptions;

class CNexilExperimentRows;
class CNexilGraph;
class CQdCheckField;
class CQdComboBoxField;

class CNexilGraphEditor : public CQdEditor, public CExperimentListInterrupt::CObserver, public COverlaysMonitor {
 public:
  enum : int {
    IDD_EDITOR = 21027, IDC_X_TIME = 100, IDC_X_TEMPERATURE = 101, IDC_X_AUTO = 104, IDC_X_MIN = 105,
    IDC_X_MAX = 106, IDC_X_MAX_LABEL = 107, IDC_SIGNAL = 108, IDC_Y_AUTO = 110, IDC_Y_MIN = 111, IDC_Y_MAX = 112,
    IDC_Y_MAX_LABEL = 113, IDC_X_MIN_LABEL = 114, IDC_Y_MIN_LABEL = 115, IDC_INCLUDE_NEW = 117, IDC_TRACE = 200,
    IDC_PEAKS = 116, IDC_EXPERIMENTS = 118, IDC_Y_LINEAR = 102, IDC_Y_LOG = 103,
    IDD_BREAKTHROUGH = 21126, IDC_MS_AUTO = 125, IDC_MS_MIN = 126, IDC_MS_MAX = 127, IDC_MS_MAX_LABEL = 128,
    IDC_MS_MIN_LABEL = 129, IDC_NORMALISE = 140, IDC_ZOOM = 141, IDC_ZOOM_PEAK = 142, IDC_TRACE_LINEAR = 210,
    IDC_TRACE_AUTO = 230, IDC_TRACE_MIN = 240, IDC_TRACE_MIN_LABEL = 250, IDC_TRACE_MAX = 260,
    IDC_TRACE_MAX_LABEL = 270,
  };
  enum : unsigned { IDS_OPEN_SAMPLE = 21960 };
  CNexilGraphEditor(CNexilGraph* report, CContainer* frame);
  ~CNexilGraphEditor() override;
  bool InitFields() override;
  // The base revert, then the graphs renumbered and the title again: the
  // graph's name is what it was before the changes.
  void RevertData() override;
  // The base update, then the axis edits and the trace rows.
  void UpdateFields() override;
  // The list again from the sample's experiments; while the graph uses
  // overlays a new filler adds theirs (one running before is ended first).
  void RefreshExperimentList();
  void OnExperimentListFilled(CExperimentListInterrupt* job) override;
  void OnOverlaysChanged() override;
  // The overlay filler at work; null when none runs.
  CExperimentListInterrupt* GetOverlayFiller() const { return filler_.get(); }

 private:
  bool UsesOverlays();
  void ListEntries(size_t count);
  CROBaseEditor* FindOptionsEditor() const;
  void FillSignals();
  size_t FirstOfferedSignal() const;
  // The trace combo: every signal but the main one (and, on breakthrough
  // models, the detector), none and the overlay samples.
  void RefreshTraces();
  void SignalChanged();
  void TraceChanged(size_t k);
  // Trace row k: usable while its trace names a signal, its edits while
  // its axis is not automatic.
  void RefreshTraceRow(size_t k);
  // The range edits of the x, y and mass-spectrometer axes, shown while
  // their axis is not automatic.
  void ShowAxisEdits();
  // The report options renumber their graphs; the title takes the name.
  void Title();
  // The two dialogs over the graph's experiments; OK marks the page changed.
  void OpenPeakSelection();
  void OpenExperimentSelection();
  // With experiments, check 117 shows and sets the peaks switch of the
  // experiment current in the list.
  void ExperimentChanged();
  void PeakShowChanged();
  CNexilGraph* report_;
  // The report options the report belongs to, kept so that the page can find
  // their page again after the report itself has gone.
  class CReportOptionsBase* ownerOptions_ = nullptr;
  std::unique_ptr<CNexilExperimentRows> rows_;
  CQdComboBoxField* signal_ = nullptr;
  struct STraceRow {
    CQdComboBoxField* combo = nullptr;
    std::array<CQdField*, 5> fields{};  // linear, logarithmic, auto, minimum, maximum
    CQdCheckField* automatic = nullptr;
  };
  std::array<STraceRow, 3> rows3_{};
  struct SAxisEdits {
    CGraphAxisOptions* axis = nullptr;
    CQdField* minimum = nullptr;
    CQdField* maximum = nullptr;
  };
  std::vector<SAxisEdits> axisEdits_;
  size_t traceRows_ = 1;
  CQdField* normalise_ = nullptr;
  bool breakthrough_ = false;
  bool busy_ = false;  // a handler saving the fields sets off no other
  // The signal and traces the axes were last set up for: saving the fields
  // stores the combos again, which must not reset the user's axes.
  uint16_t signalShown_ = 0;
  std::array<uint16_t, 3> traceShown_{};
  CQdCheckField* peakShowCheck_ = nullptr;
  uint16_t peakShow_ = 0;  // the current experiment's peaks switch, as check 117 edits it
  int current_ = -1;       // the current experiment's place in the selection
  std::unique_ptr<CExperimentListInterrupt> filler_;
  bool overlaysListed_ = false;
};

// Installs the page as the option editor of the ten graphs.
void InstallNexilGraphEditor();
