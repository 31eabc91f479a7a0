// NBreakthrough::CEditGraphWin: the breakthrough editor's graph. The
// intervals of the current experiment are its marks; an interval drawn or
// moved with the mouse, deleted or found automatically changes in every
// experiment of the editor at once, each experiment computing its own
// values over the common window, and every experiment's peak table follows
// so that the intervals are saved with the sample.
#pragma once
#include "chemi/dynamic/peakedit/BreakthroughIntervals.h"
#include "chemi/dynamic/peakedit/PeaksGraph.h"

namespace NBreakthrough {

class CEditGraphWin : public CPeaksGraph {
 public:
  explicit CEditGraphWin(CPeakEditor& editor);

  bool CommitEditedMark() override;
  bool CommitNewMark() override;
  void DeleteSelectedPeak() override;
  void FindAllPeaks() override;
  void RecomputeAll() override;

  // The list rows: "All" and one per interval.
  int GetRowCount() const override;
  int GetSelectedRow() const override;
  void SelectRow(int row) override;
  int GetListRow() const override;
  void SelectListRow(int row) override;

  // The series of experiment slot i; incomplete when it has none.
  SCurveSeries CurveOf(size_t i) const;
  void RebuildMarks();

 private:
  void ApplyInterval(SPeakRecord record, int k);
  void IntervalsChanged(int select);
};

}  // namespace NBreakthrough
