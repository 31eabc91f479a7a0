#include "chemi/dynamic/peakedit/PeakTableListCtrl.h"

#include "chemi/dynamic/peakedit/PeakEditor.h"
#include "chemi/dynamic/peakedit/PeakEditorSubEditor.h"
#include "chemi/dynamic/peakedit/PeaksGraph.h"
#include "forms/EventServer.h"

CPeakListCtrlField::CPeakListCtrlField(int controlId) : CQdListCtrlField(controlId, false, nullptr) {}

CPeakListCtrlField::~CPeakListCtrlField() = default;

bool CPeakListCtrlField::SetContainer(CQdEditorBase* container) {
  const bool had = Exists();
  if (!CQdListCtrlField::SetContainer(container)) return false;
  if (!had && list_) list_->SetUpColumns();
  return true;
}

void CPeakListCtrlField::OnListKey(int virtualKey, int repeatCount, int flags) {
  if (list_) list_->OnKey(virtualKey);
}

CPeakTableListCtrl::CPeakTableListCtrl(CPeakEditor& owner, CPeakListCtrlField& field) : owner_(owner), field_(field) {
  field_.GetSelChangedServer().AddHandler(
      SEventRegistration{0, 0, [this](zEvent*) { return OnSelectionEvent(); }, kEventSelChanged, this});
  field_.GetClickedServer().AddHandler(
      SEventRegistration{0, 0, [this](zEvent*) { return OnClickEvent(); }, kEventClicked, this});
}

void CPeakTableListCtrl::SetUpColumns() {
  if (!field_.Exists()) return;
  const std::vector<CStr> titles = GetColumnTitles();
  for (size_t c = 0; c < titles.size(); ++c) field_.InsertColumn(static_cast<int>(c), titles[c].View(), 0, true);
  field_.InsertColumn(static_cast<int>(titles.size()), u"", 0, false);
  field_.AutoSizeColumns();
}

int CPeakTableListCtrl::GetSelectedRow() const {
  if (!field_.Exists()) return -1;
  const std::vector<int> s = field_.GetSelectedItems();
  return s.empty() ? -1 : s.front();
}

int CPeakTableListCtrl::GetRowCount() const { return field_.Exists() ? field_.GetItemCount() : 0; }

void CPeakTableListCtrl::Select(int row) {
  if (!field_.Exists()) return;
  field_.SelectItem(row);
}

void CPeakTableListCtrl::Show(bool show) {
  if (field_.Exists()) field_.ShowWindow(show);
}

void CPeakTableListCtrl::FillRows(int rows, int selectRow) {
  if (!field_.Exists()) return;
  // Refilling is no choice of the user's: the list's handlers stay quiet.
  const bool notified = field_.EnableNotify(false);
  field_.SetRedraw(false);
  field_.DeleteAllItems();
  const std::vector<CStr> titles = GetColumnTitles();
  for (size_t c = 0; c < titles.size() && static_cast<int>(c) < field_.GetColumnCount(); ++c)
    field_.SetColumnTitle(static_cast<int>(c), titles[c].View());
  for (int r = 0; r < rows; ++r) {
    const std::vector<CStr> cells = GetRowTexts(r);
    const int at = field_.InsertItem(-1, cells.empty() ? u"" : cells[0].View());
    for (size_t c = 1; c < cells.size(); ++c) field_.SetItemText(at, static_cast<int>(c), cells[c].View());
  }
  field_.SetRedraw(true);
  field_.AutoSizeColumns();
  if (selectRow >= 0 && rows > 0) field_.SelectItem(selectRow < rows ? selectRow : rows - 1);
  field_.EnableNotify(notified);
}

int CPeakTableListCtrl::OnSelectionEvent() {
  const int row = GetSelectedRow();
  if (CPeakEditorPanel* panel = owner_.GetSubEditor()) panel->EnableDeleteButtons(row >= 0);
  OnSelectionChanged(row);
  if (CPeaksGraph* g = owner_.GetGraphWindow()) g->InvalidateWindow(false);
  owner_.Refresh();
  return 1;
}

int CPeakTableListCtrl::GetListRow() const {
  if (!field_.Exists()) return -1;
  const std::vector<int> s = field_.GetSelectedItems();
  return s.empty() ? -1 : s.front();
}

// The click and key rules test the list's own row: a table whose first row
// stands for all its entries ("All", answered as no entry by its selected
// row) keeps that row selected on a click and clears it with Esc.
int CPeakTableListCtrl::OnClickEvent() {
  if (!field_.IsEnabled()) return 0;
  const int row = GetListRow();
  if (CPeakEditorPanel* panel = owner_.GetSubEditor()) panel->EnableDeleteButtons(GetSelectedRow() >= 0);
  if (row < 0) {
    owner_.Refresh();
    field_.DeselectItems(-1);
  }
  return 1;
}

void CPeakTableListCtrl::OnKey(int virtualKey) {
  if (GetListRow() < 0) return;
  if (virtualKey == 27) {
    if (!owner_.GetCurrentPeakRecords().empty()) {
      Select(-1);
      owner_.Refresh();
    }
  } else if (virtualKey == 46) {
    if (owner_.GetSubEditor() && owner_.IsDeleteEnabled())
      if (CPeaksGraph* g = owner_.GetGraphWindow()) {
        g->DeleteSelectedPeak();
        owner_.Refresh();
      }
  }
}
