#include "chemi/dynamic/peakedit/IntervalTable.h"

#include <cstdio>

#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/peakedit/BreakthroughEditor.h"
#include "core/UserNumber.h"

namespace NBreakthrough {

namespace {

CStr Fixed2(double v) { return UserPrintf("%.2f", v); }

}  // namespace

void CIntervalTable::Fill(int selectRow) {
  FillRows(1 + static_cast<int>(owner_.GetCurrentPeakRecords().size()), selectRow);
}

std::vector<CStr> CIntervalTable::GetColumnTitles() const {
  return {CStr(IDS_COL_INTERVAL), CStr(IDS_COL_START), CStr(IDS_COL_STOP)};
}

std::vector<CStr> CIntervalTable::GetRowTexts(int row) const {
  if (row == 0) {
    const CExperiment* x = owner_.GetCurrentExperiment();
    if (!x) return {CStr(IDS_ALL), CStr(), CStr(), CStr()};
    return {CStr(IDS_ALL), Fixed2(x->GetStartMinutes()), Fixed2(x->GetEndMinutes()), CStr()};
  }
  const auto& records = owner_.GetCurrentPeakRecords();
  if (row < 0 || row > static_cast<int>(records.size())) return {};
  const SPeakRecord& r = records[static_cast<size_t>(row - 1)];
  return {CStr::FromUtf8(std::to_string(row)), Fixed2(r.startTime), Fixed2(r.endTime), CStr()};
}

int CIntervalTable::GetSelectedRow() const {
  const int row = CPeakTableListCtrl::GetSelectedRow();
  return row >= 1 ? row - 1 : -1;
}

void CIntervalTable::OnSelectionChanged(int) {
  // Any row, "All" included, brings the x range to the selection.
  if (CPeakTableListCtrl::GetSelectedRow() >= 0)
    if (auto* editor = dynamic_cast<CBreakthroughEditor*>(&owner_)) editor->RequestRangeUpdate();
}

}  // namespace NBreakthrough
