#include "forms/QdListCtrlField.h"

#include "forms/DialogFont.h"
#include "forms/EditorBase.h"
#include "platform/ui/ExtraControls.h"

namespace {
int g_newCommonControls = -1;  // unknown until first asked
}

bool CQdListCtrlField::IsNewCommonControls() {
  if (g_newCommonControls < 0) g_newCommonControls = 1;
  return g_newCommonControls == 1;
}

CQdListCtrlField::CQdListCtrlField(int controlId, bool multipleSelection, CompareFunc compare)
    : CQdField(controlId), compare_(std::move(compare)), multipleSelection_(multipleSelection) {
  IsNewCommonControls();
  // A template built after this may name the list view.
  plat::RegisterListViewClass();
}

CQdListCtrlField::~CQdListCtrlField() = default;

bool CQdListCtrlField::SetContainer(CQdEditorBase* container) {
  if (Exists()) return true;
  if (!CQdField::SetContainer(container) || controlId_ == 0) return false;
  plat::Window* wnd = container_ ? container_->GetWnd() : nullptr;
  if (!wnd || !SubclassDlgItem(controlId_, *wnd)) return false;
  ApplyRememberedState();
  // Full-row selection is how the platform's list view always selects.
  SetSingleSelection(!multipleSelection_);
  enabled_ = rememberedEnabling_ != 4;
  SetFont(GetDialogFont());
  return true;
}

void CQdListCtrlField::Enable(bool enable) {
  // The window stays enabled so that the list can still be scrolled.
  rememberedEnabling_ = enable ? 3 : 4;
  enabled_ = enable;
}

bool CQdListCtrlField::EnableNotify(bool enable) {
  bool was = CQdField::EnableNotify(enable);
  selChangedServer_.Enable(enable);
  clickedServer_.Enable(enable);
  return was;
}

int CQdListCtrlField::InsertColumnChars(int index, const CStr& title, int chars) {
  int h = Exists() ? MeasureText(u"H") : 0;
  return InsertColumn(index, title.View(), chars * h, false);
}

void CQdListCtrlField::AutoSizeColumns() {
  if (!Exists()) return;
  SetRedraw(false);
  for (int c = 0, n = GetColumnCount(); c < n; ++c) SetColumnWidth(c, std::max(GetContentWidth(c, false), GetContentWidth(c, true)));
  SetRedraw(true);
  InvalidateWindow();
}

bool CQdListCtrlField::AddRow(int row, const std::vector<CStr>& cells) {
  if (!Exists()) return false;
  int columns = GetColumnCount();
  if (columns == 0 || static_cast<int>(cells.size()) != columns) return false;
  int item = InsertItem(row, cells[0].View());
  if (item < 0) return false;
  for (int c = 1; c < columns; ++c) SetItemText(item, c, cells[static_cast<size_t>(c)].View());
  return true;
}

void CQdListCtrlField::SelectItem(int index) {
  if (!Exists()) return;
  if (index != -1) {
    SetItemSelected(index, true);
    EnsureVisible(index);
    return;
  }
  for (int i : GetSelectedItems()) SetItemSelected(i, false);
  selChangedServer_.Fire(this, kEventSelChanged, static_cast<uint32_t>(controlId_), 0, nullptr);
}

void CQdListCtrlField::DeselectItems(int index) {
  if (!Exists() || GetSelectedCount() == 0) return;
  if (index == -1) {
    for (int i : GetSelectedItems()) SetItemSelected(i, false);
  } else {
    SetItemSelected(index, false);
  }
}

void CQdListCtrlField::MarkSortColumn() {
  if (sortColumn < 0 || sortColumn >= GetColumnCount()) return;
  uint32_t f = GetHeaderFormat(sortColumn) & ~(plat::HDF_SORTUP | plat::HDF_SORTDOWN);
  SetHeaderFormat(sortColumn, f | (ascending ? plat::HDF_SORTDOWN : plat::HDF_SORTUP));
}

void CQdListCtrlField::ApplySort() {
  if (!Exists()) return;
  MarkSortColumn();
  SetSelectedColumn(sortColumn);
  InvalidateWindow();
  if (sortColumn >= 0 && compare_) SortItems(compare_, SortParameter());
}

void CQdListCtrlField::OnColumnClick(int column) {
  IsNewCommonControls();
  if (sortColumn >= 0 && sortColumn < GetColumnCount())
    SetHeaderFormat(sortColumn, GetHeaderFormat(sortColumn) & ~(plat::HDF_SORTUP | plat::HDF_SORTDOWN));
  if (!compare_ || GetItemCount() < 3) return;
  ascending = column == sortColumn ? !ascending : true;
  sortColumn = column;
  ApplySort();
}

void CQdListCtrlField::OnReflectedNotify(int code) {
  if (!enabled_) return;
  switch (code) {
    case plat::NM_CLICK:
    case plat::NM_RCLICK:
      clickedServer_.Fire(this, kEventClicked, static_cast<uint32_t>(controlId_), 0, nullptr);
      break;
    case plat::NM_DBLCLK:
      clickedServer_.Fire(this, kEventDoubleClick, static_cast<uint32_t>(controlId_), 0, nullptr);
      break;
    case plat::LVN_ITEMCHANGED:
      selChangedServer_.Fire(this, kEventSelChanged, static_cast<uint32_t>(controlId_), 0, nullptr);
      break;
    case plat::LVN_COLUMNCLICK:
      OnColumnClick(GetLastClickedColumn());
      break;
    default:
      break;
  }
}

void CQdListCtrlField::OnKeyDown(int virtualKey) { OnListKey(virtualKey, 1, 0); }

void CQdListCtrlField::OnFocusIn(plat::Window* previous) {
  if (enabled_) CQdField::OnSetFocus(previous);
}

void CQdListCtrlField::OnFocusOut(plat::Window* next) {
  if (enabled_) CQdField::OnKillFocus(next);
}
