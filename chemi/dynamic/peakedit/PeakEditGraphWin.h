// CPeakEditGraphWin: the peak editor's graph of the current experiment. It
// shows each peak record as a mark (its limits on the baseline, its apex at
// the peak height), turns a dropped or newly drawn mark back into a record
// by integrating the signal between the new limits, deletes the selected
// peak and runs the experiment's automatic peak search.
#pragma once
#include "chemi/dynamic/peakedit/PeaksGraph.h"

class CPeakEditGraphWin : public CPeaksGraph {
 public:
  enum : unsigned {
    IDS_NEW_WINDOW_HOLDS_NO_PEAK = 22660,
    IDS_EDITED_WINDOW_HOLDS_NO_PEAK = 22661,
    IDS_FOUND_WINDOWS_HOLD_NO_PEAK = 22662,
    IDS_EMPTY_WINDOWS_LEFT_OUT = 22664
  };

  explicit CPeakEditGraphWin(CPeakEditor& editor);

  void RefreshPlateauPeaks() override;
  bool CommitEditedMark() override;
  bool CommitNewMark() override;
  void DeleteSelectedPeak() override;
  void FindAllPeaks() override;
  // On a temperature x axis the graph spans the current experiment's
  // temperatures from the lowest to the highest, (0, 0) without any.
  bool GetAxisRange(CAxisGraphView* axis, double& low, double& high) override;

  // The marks of the current records, shown as the graph shows the signal
  // (identity: levels as stored).
  void RebuildMarks(bool identity);

 private:
  // The record between the mark's limits, integrated over the series the
  // experiment's type calls for; false when it cannot be made.
  bool IntegrateMark(int mark, SPeakRecord& out) const;
  void ApplyRecord(int mark, SPeakRecord& record);
  // False, after message `id`, when the window of the integrated record
  // holds no peak of the signal: its apex does not leave the baseline on
  // the side the signal's peaks point to. Models that keep a peak's sign
  // take peaks on either side.
  bool HoldsPeakOrSays(const SPeakRecord& r, const std::vector<double>& signal, unsigned id) const;
  // After a search: names the found peaks whose windows hold no peak (an
  // injection the sample took up whole gives such a window). They stay: an
  // injection's window belongs to it.
  void SayFoundWindowsWithoutPeak() const;
};
