// CInterpOptsDlg: the peak editor's temperature options of the current
// experiment — whether its recorded temperature is replaced by a straight
// line over a time range, that range (minutes of the experiment; typed, or
// dragged on a graph through the range button) and whether its signal is
// corrected. It edits copies; the panel writes them into the experiment
// and recomputes the peak temperatures when the user confirms.
#pragma once
#include "forms/QdFormDialog.h"

class CPeakEditor;

class CInterpOptsDlg : public CMessageFormDlg {
 public:
  enum : int {
    IDD_TEMPERATURE_OPTIONS = 21090,
    IDC_INTERPOLATE = 134,
    IDC_RANGE_BUTTON = 135,
    IDC_SIGNAL_CORRECTION = 139,
    IDC_RANGE_START = 140,
    IDC_RANGE_END = 141
  };
  enum : unsigned { IDS_EMPTY_RANGE = 22645 };

  // editor: the peak editor whose current experiment the range graph shows
  // (none: no range button); showCorrection: the signal-correction box is
  // offered.
  CInterpOptsDlg(plat::Window* parent, CPeakEditor* editor, bool interpolate, double start, double end,
                 bool signalCorrection, bool showCorrection);

  bool InitFields() override;
  bool CanAccept() override;
  bool IsInterpolating() const { return interpolate_; }
  double GetStart() const { return start_; }
  double GetEnd() const { return end_; }
  bool IsSignalCorrected() const { return correction_; }

 private:
  int OnRange(zEvent*);

  CPeakEditor* editor_;
  bool interpolate_;
  double start_, end_;
  bool correction_;
  bool showCorrection_;
};
