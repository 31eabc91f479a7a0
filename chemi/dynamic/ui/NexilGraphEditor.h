// The options page of the signal graphs (dialog 21027): the experiments,
// the x-axis kind, the signal and the additional trace, and the scaling of
// the x and y axes. A new signal or trace brings its axis back to that
// quantity's defaults; the title follows the graph's name.
#pragma once
#include <memory>

#include "forms/QdEditor.h"

class CNexilExperimentRows;
class CNexilGraph;
class CQdCheckField;
class CQdComboBoxField;

class CNexilGraphEditor : public CQdEditor {
 public:
  enum : int {
    IDD_EDITOR = 21027, IDC_X_TIME = 100, IDC_X_TEMPERATURE = 101, IDC_X_AUTO = 104, IDC_X_MIN = 105,
    IDC_X_MAX = 106, IDC_X_MAX_LABEL = 107, IDC_SIGNAL = 108, IDC_Y_AUTO = 110, IDC_Y_MIN = 111, IDC_Y_MAX = 112,
    IDC_Y_MAX_LABEL = 113, IDC_X_MIN_LABEL = 114, IDC_Y_MIN_LABEL = 115, IDC_INCLUDE_NEW = 117, IDC_TRACE = 200,
    IDC_PEAKS = 116, IDC_EXPERIMENTS = 118, IDC_Y_LINEAR = 102, IDC_Y_LOG = 103,
  };
  enum : unsigned { IDS_OPEN_SAMPLE = 22383 };
  CNexilGraphEditor(CNexilGraph* report, CContainer* frame);
  ~CNexilGraphEditor() override;
  bool InitFields() override;

 private:
  void FillSignals();
  // The trace combo: every signal but the main one (and, on breakthrough
  // models, the detector), none and the overlay samples.
  void RefreshTraces();
  void SignalChanged();
  void TraceChanged();
  // The two dialogs over the graph's experiments; OK marks the page changed.
  void OpenPeakSelection();
  void OpenExperimentSelection();
  // With experiments, check 117 shows and sets the peaks switch of the
  // experiment current in the list.
  void ExperimentChanged();
  void PeakShowChanged();
  CNexilGraph* report_;
  std::unique_ptr<CNexilExperimentRows> rows_;
  CQdComboBoxField* signal_ = nullptr;
  CQdComboBoxField* trace_ = nullptr;
  bool busy_ = false;  // a handler saving the fields sets off no other
  // The signal and trace the axes were last set up for: saving the fields
  // stores the combos again, which must not reset the user's axes.
  uint16_t signalShown_ = 0, traceShown_ = 0;
  CQdCheckField* peakShowCheck_ = nullptr;
  uint16_t peakShow_ = 0;  // the current experiment's peaks switch, as check 117 edits it
  int current_ = -1;       // the current experiment's place in the selection
};

// Installs the page as the option editor of the ten graphs.
void InstallNexilGraphEditor();
