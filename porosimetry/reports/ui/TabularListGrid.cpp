#include "porosimetry/reports/ui/TabularListGrid.h"

#include <algorithm>

#include "forms/EventServer.h"
#include "forms/FieldData.h"
#include "forms/RadioField.h"
#include "forms/QdUShortGridCell.h"
#include "porosimetry/reports/TabularDataSet.h"

CTabularListGrid::CTabularListGrid(CQdEditorBase* owner, int gridId, std::shared_ptr<CTabularList> list)
    : CQdGridSubEditor(owner, gridId), list_(std::move(list)) {
  SetRowLimits(1, static_cast<int>(CTabularList::kMaxRows));
}

void CTabularListGrid::DefineColumns() {
  if (!list_) return;
  AddGridNumericColumn(0, CStr(list_->GetHeadingId()), CStr(list_->GetUnitId()), list_->GetFormat());
  SetColumnWidth(1, 14);
  Fill();
}

void CTabularListGrid::Fill() {
  CQdGridField* g = GetGrid();
  if (!g || !list_) return;
  // An emptied list shows one row of the format's value.
  if (list_->values.empty()) list_->values.push_back(list_->GetNewRowValue());
  g->SetGridRowCount(1);
  AddRows(static_cast<int>(list_->values.size()));
  for (size_t r = 0; r < list_->values.size(); ++r) {
    grid16::SetGridDoubleCell(static_cast<int>(r), 0, *this, list_->values[r]);
    SetRowHeader(static_cast<int>(r));
  }
  RenumberRows();
  g->UpdateErrorMark();
  g->RedrawAll();
}

void CTabularListGrid::SetList(std::shared_ptr<CTabularList> list) {
  list_ = std::move(list);
  CQdGridField* g = GetGrid();
  if (!g) return;
  g->DeleteAllColumns();
  InitGrid();
  DefineColumns();
}

void CTabularListGrid::Refresh() {
  Fill();
  CQdGridSubEditor::Refresh();
}

bool CTabularListGrid::ValidateCellHook(int row, int, const CStr& text) {
  return list_ && row >= 0 && list_->ValidateCell(static_cast<size_t>(row), text);
}

void CTabularListGrid::StoreCellValue(int row, int, const CStr& text) {
  if (!list_ || row < 0 || static_cast<size_t>(row) >= list_->values.size()) return;
  TFormattedNumeric<double> q(&list_->GetFormat());
  double v = 0;
  if (!q.Parse(text, nullptr, v)) v = list_->GetNewRowValue();
  const CFmtNum& f = list_->GetFormat();
  if (f.IsInRange(v)) v = std::min(std::max(v, f.minimum), f.maximum);
  list_->values[static_cast<size_t>(row)] = v;
}

bool CTabularListGrid::InsertDataRow(int row) {
  if (!list_ || list_->values.size() >= CTabularList::kMaxRows) return false;
  const size_t at = row < 0 ? list_->values.size() : std::min(static_cast<size_t>(row), list_->values.size());
  const double v = list_->SuggestValue(at);
  list_->values.insert(list_->values.begin() + static_cast<std::ptrdiff_t>(at), v);
  Fill();
  return true;
}

bool CTabularListGrid::AppendDataRow() { return InsertDataRow(-1); }

bool CTabularListGrid::DeleteDataRow(int row) {
  if (!list_ || row < 0 || static_cast<size_t>(row) >= list_->values.size()) return false;
  list_->values.erase(list_->values.begin() + row);
  Fill();
  return true;
}

void CTabularListGrid::ClearRows() {
  if (!list_) return;
  list_->values.clear();
  Fill();
}

CTabularListGrid* CreateListGrid(CTabularDataSet& set, CQdEditor& editor) {
  auto list = set.GetCurrentList();
  if (!list || !editor.GetDlgItem(CTabularDataEditor::IDC_GRID)) return nullptr;
  auto* grid = new CTabularListGrid(&editor, CTabularDataEditor::IDC_GRID, list);
  editor.AddSubEditor(grid);
  grid->SetRowButtons(CTabularListGrid::IDC_INSERT, CTabularListGrid::IDC_DELETE, CTabularListGrid::IDC_CLEAR,
                      CTabularListGrid::IDC_APPEND);
  return grid;
}

CTabularDataEditor::CTabularDataEditor(CContainer* parent, CTabularDataSet* set, const CFileSpec& file)
    : CQdEditor(IDD, parent, nullptr, file), set_(set) {
  if (!set_ || !Exists()) return;
  kind_ = set_->kind;
  auto* radio = static_cast<CQdRadioField*>(
      AddField(new CQdRadioField(IDC_KIND_FIRST, IDC_KIND_LAST, MakeFieldData(&kind_))));
  if (radio) radio->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, &CTabularDataEditor::OnKind);
  grid_ = CreateListGrid(*set_, *this);
  InitFields();
  SetTitle(CStr(19441u));
}

int CTabularDataEditor::OnKind(zEvent*) {
  if (!set_ || kind_ < 0 || kind_ > 3) return 0;
  // Kind 2 has no list: the list shown stays.
  if (kind_ == CTabularDataSet::kNone) {
    set_->kind = CTabularDataSet::kNone;
    return 0;
  }
  if (set_->kind == kind_ && grid_) return 0;
  set_->kind = static_cast<uint16_t>(kind_);
  // The grid shows the list in use: rebuilt over it.
  if (grid_) grid_->SetList(set_->GetCurrentList());
  else grid_ = CreateListGrid(*set_, *this);
  SetModified(true);
  return 0;
}
