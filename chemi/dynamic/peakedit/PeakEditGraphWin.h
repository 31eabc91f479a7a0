// CPeakEditGraphWin: the peak editor's graph of the current experiment. It
// shows each peak record as a mark (its limits on the baseline, its apex at
// the peak height), turns a dropped or newly drawn mark back into a record
// by integrating the signal between the new limits, deletes the selected
// peak and runs the experiment's automatic peak search.
#pragma once
#include "chemi/dynamic/peakedit/PeaksGraph.h"

class CPeakEditGraphWin : public CPeaksGraph {
 public:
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
};
