#include "services/ui/SelectedFilesCtrl.h"

#include <algorithm>

#include "core/FileSpec.h"
#include "forms/EditorBase.h"
#include "forms/RedrawLock.h"
#include "platform/ui/ColoredList.h"
#include "platform/ui/Types.h"

namespace {

plat::Color DefaultTextColor() { return plat::GetSysColor(plat::SysColor::WindowText); }

// A row names its file as the system writes paths; the list keeps the stored form.
CStr Shown(const CStr& path) { return CFileSpec(path).GetDisplayPath(); }

}  // namespace

CSelectedFilesCtrl::CSelectedFilesCtrl(CQdEditorBase* editor, int listControlId, std::vector<CStr>& files)
    : CQdFancyListCtrl(editor, listControlId), files_(files), editor_(editor) {}

int CSelectedFilesCtrl::GetRowCount() const {
  CQdFancyListField* list = GetList();
  if (!list) return 0;
  return list->Exists() ? list->GetCount() : static_cast<int>(list->GetPendingCount());
}

std::vector<int> CSelectedFilesCtrl::GetSelectedRows() const {
  CQdFancyListField* list = GetList();
  return list && list->Exists() ? list->GetSelectedIndexes() : std::vector<int>();
}

void CSelectedFilesCtrl::Refill() {
  // A row is a full path; when it is wider than the list the name at its
  // end is what tells the rows apart, so the start gives way.
  if (CQdFancyListField* list = GetList(); list && list->Exists()) list->ShowRowEnds();
  ResetContent();
  const plat::Color color = DefaultTextColor();
  for (size_t i = 0; i < files_.size(); ++i) InsertEntry(static_cast<int>(i), Shown(files_[i]), static_cast<int>(i), i == 0, color);
  // The first row is also the list's current one, which Ctrl with an arrow moves.
  CQdFancyListField* list = GetList();
  if (list && list->Exists() && !files_.empty()) {
    bool was = list->EnableNotify(false);
    list->SetCurSel(0, true);
    list->EnableNotify(was);
  }
  ownSelection_ = GetSelectedRows();
  nextInsert_ = files_.size();
}

void CSelectedFilesCtrl::InsertFiles(const std::vector<CStr>& paths) {
  // Before the row the user picked; otherwise after the files added last,
  // so that files added one by one are listed in the order they came (the
  // inserted rows are selected, and going in before them would turn each
  // new file in ahead of the last).
  const std::vector<int> selected = GetSelectedRows();
  const bool own = selected.empty() || selected == ownSelection_;
  size_t at = own ? std::min(nextInsert_, files_.size()) : std::min(static_cast<size_t>(selected.front()), files_.size());
  files_.insert(files_.begin() + static_cast<std::ptrdiff_t>(at), paths.begin(), paths.end());
  Refill();
  nextInsert_ = at + paths.size();
  CQdFancyListField* list = GetList();
  if (!list || !list->Exists()) return;
  const bool was = list->EnableNotify(false);
  list->DeselectAll();
  // Last to first, so that the first inserted row ends as the current one.
  for (size_t i = paths.size(); i-- > 0;) list->SetCurSel(static_cast<int>(at + i), true);
  list->EnableNotify(was);
  ownSelection_ = GetSelectedRows();
}

bool CSelectedFilesCtrl::MoveEntry(int from, int to) {
  const int count = GetRowCount();
  if (from < 0 || from >= count || to < 0 || to >= count || static_cast<size_t>(count) != files_.size()) return false;
  CQdFancyListField* list = GetList();
  {
    CRedrawLock lock(list);
    std::swap(files_[static_cast<size_t>(from)], files_[static_cast<size_t>(to)]);
    const plat::Color color = DefaultTextColor();
    for (int row : {from, to}) {
      DeleteEntry(row);
      InsertEntry(row, Shown(files_[static_cast<size_t>(row)]), row, false, color);
      if (from == to) break;
    }
  }
  list->DeselectAll();
  list->SetCurSel(to, true);
  // The user moved this entry: it is the row the next files go before.
  ownSelection_.clear();
  ScrollIntoView(to);
  return true;
}

void CSelectedFilesCtrl::ScrollIntoView(int row) {
  CQdFancyListField* list = GetList();
  if (!list || !list->Exists()) return;
  const int top = list->GetTopIndex();
  if (row < top) {
    list->SetTopIndex(row);
    return;
  }
  // From the row upwards, as many rows as fit the client area stay above it.
  // The classic list box scrolls a row the program selects into view by
  // itself; ours does not, so the top row never stays above a row that the
  // client area cannot reach (and never passes the selected row).
  const int client = plat::GetListClientHeight(*list);
  int height = 0;
  for (int r = row; r >= top; --r) {
    height += plat::GetListItemHeight(*list, r);
    if (height > client) {
      list->SetTopIndex(std::min(r + 1, row));
      return;
    }
  }
}

bool CSelectedFilesCtrl::HandleMoveKey(int virtualKey, int caretRow) {
  if (virtualKey != plat::VK_UP && virtualKey != plat::VK_DOWN) return false;
  const int count = GetRowCount();
  if (caretRow < 0 || caretRow >= count) return false;
  if (virtualKey == plat::VK_UP) {
    if (caretRow > 0) MoveEntry(caretRow, caretRow - 1);
  } else if (caretRow < count - 1) {
    MoveEntry(caretRow, caretRow + 1);
  }
  if (editor_) editor_->SetModified(true);
  return true;
}
