// CPeakFitGraphWin: the peak editor's graph in the fitted view. Each fitted
// set of the current experiment is a baseline mark with one apex per model
// curve; a new baseline creates and fits a set, a dragged end refits it, a
// double click inside a set adds a curve there. Baselines of two sets may
// not touch. CFitPeaksListCtrl lists one row per curve.
#pragma once
#include <utility>

#include "chemi/dynamic/peakedit/PeakTableListCtrl.h"
#include "chemi/dynamic/peakedit/PeaksGraph.h"

class CPeakSet;

class CPeakFitGraphWin : public CPeaksGraph {
 public:
  enum : unsigned { IDS_NEW_SET_OVERLAPS = 21417, IDS_EDITED_SET_OVERLAPS = 21419, IDS_FIT_STOPPED_AT_LIMIT = 22981 };
  explicit CPeakFitGraphWin(CPeakEditor& editor);

  bool CommitEditedMark() override;
  bool CommitNewMark() override;
  CStr GetApexLabel(int markRow, int apex) const override;
  void OnDoubleClickInPeak() override;
  void DeleteSelectedPeak() override;
  void DeleteSelectedSet() override;

  bool FitSet(size_t i);
  size_t InsertSet(double x1, double y1, double x2, double y2);
  void AddCurveAt(double x, double y);
  void RebuildSetMarks(const CPeakSet& set, int i);
  bool IsWindowFree(double x1, double x2, int excluded) const;
  void FitAllFoundPeaks();
  void RefitSets();

 private:
  void AddSetMark(const CPeakSet& set);
  double Shown(double v) const;
  void Changed(int selectRow);
};

class CFitPeaksListCtrl : public CPeakTableListCtrl {
 public:
  enum : unsigned {
    IDS_COL_CURVE = 22608,
    IDS_COL_START = 22609,
    IDS_COL_STOP = 22610,
    IDS_COL_CENTRE = 22611,
    IDS_COL_HEIGHT = 22612,
    IDS_COL_QUANTITY = 22613,
    IDS_COL_AREA = 22614,
    IDS_COL_RESIDUAL = 22615,
    IDS_COL_SHAPE = 22616,
    IDS_SHAPE_FIRST = 22617
  };
  using CPeakTableListCtrl::CPeakTableListCtrl;

  void Fill(int selectRow) override;
  std::vector<CStr> GetColumnTitles() const override;
  std::vector<CStr> GetRowTexts(int row) const override;
  void OnSelectionChanged(int row) override;
  // (set, curve) of a row; (-1, -1) outside the rows.
  std::pair<int, int> FindRow(int row) const;
  int RowOfCurve(int set, int curve) const;
  int CurveCount() const;
};
