// NBreakthrough::CIntervalTable: the breakthrough editor's list of the
// intervals of the current experiment. Row 0 ("All") is the whole
// experiment and selects no interval; row k + 1 is interval k.
#pragma once
#include "chemi/dynamic/peakedit/PeakTableListCtrl.h"

namespace NBreakthrough {

class CIntervalTable : public CPeakTableListCtrl {
 public:
  enum : int { kControlId = 117 };
  enum : unsigned { IDS_COL_INTERVAL = 22650, IDS_COL_START = 22651, IDS_COL_STOP = 22652, IDS_ALL = 22653 };
  using CPeakTableListCtrl::CPeakTableListCtrl;

  void Fill(int selectRow) override;
  std::vector<CStr> GetColumnTitles() const override;
  std::vector<CStr> GetRowTexts(int row) const override;
  // The selected interval: the list row − 1, −1 for "All" or nothing.
  int GetSelectedRow() const override;
  void OnSelectionChanged(int row) override;
  // The list row selected (0 "All"), −1 for none.
  int GetListRow() const { return CPeakTableListCtrl::GetSelectedRow(); }
};

}  // namespace NBreakthrough
