#include "porosimetry/reports/ui/PeakTableEditor.h"

#include <algorithm>

#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "forms/EventServer.h"
#include "forms/FieldData.h"
#include "forms/QdNumericEditField.h"
#include "forms/RadioField.h"
#include "forms/QdUShortGridCell.h"
#include "porosimetry/PoroQuantities.h"
#include "porosimetry/reports/HgPeakTable.h"
#include "porosimetry/reports/ReductionQuantities.h"

CPeakGrid::CPeakGrid(CQdEditorBase* owner, int gridId, std::vector<SHgPeakRange>* list, int flag)
    : CQdGridSubEditor(owner, gridId), list_(list), flag_(flag) {
  SetRowLimits(1, static_cast<int>(CHgPeakTable::kMaxRanges));
}

const CFmtNum& CPeakGrid::Format() const {
  return flag_ == 0 ? NHgPoro::HGPoreSizeFmt() : NHgPoro::JaxtilPoreVolumeFmt();
}

void CPeakGrid::DefineColumns() {
  if (!list_) return;
  AddGridNumericColumn(0, CStr(19518u), CStr(19520u), Format());
  AddGridNumericColumn(1, CStr(19519u), CStr(19520u), Format());
  SetColumnWidth(1, 12);
  SetColumnWidth(2, 12);
  Fill();
}

void CPeakGrid::Fill() {
  CQdGridField* g = GetGrid();
  if (!g || !list_) return;
  // An empty list shows the widest tenth of the format.
  if (list_->empty()) list_->push_back({Format().maximum / 10, Format().maximum});
  g->SetGridRowCount(1);
  AddRows(static_cast<int>(list_->size()));
  for (size_t r = 0; r < list_->size(); ++r) {
    grid16::SetGridDoubleCell(static_cast<int>(r), 0, *this, (*list_)[r].first);
    grid16::SetGridDoubleCell(static_cast<int>(r), 1, *this, (*list_)[r].second);
    SetRowHeader(static_cast<int>(r));
  }
  RenumberRows();
  g->UpdateErrorMark();
  g->RedrawAll();
}

void CPeakGrid::Refresh() {
  Fill();
  CQdGridSubEditor::Refresh();
}

bool CPeakGrid::ValidateCellHook(int row, int col, const CStr& text) {
  if (!list_ || row < 0) return false;
  TFormattedNumeric<double> q(&Format());
  double v = 0;
  if (static_cast<size_t>(row) < list_->size() &&
      !q.Parse(text, nullptr, v))
    v = (*list_)[static_cast<size_t>(row)].second;  // a text that is no number stands for the second bound
  if (auto* e = dynamic_cast<CQdEditor*>(GetParent())) e->SetModified(true);
  return CHgPeakTable::ValidateBound(*list_, static_cast<size_t>(row), col, v, Format());
}

void CPeakGrid::StoreCellValue(int row, int col, const CStr& text) {
  if (!list_ || row < 0 || static_cast<size_t>(row) >= list_->size()) return;
  TFormattedNumeric<double> q(&Format());
  double v = 0;
  if (!q.Parse(text, nullptr, v)) v = Format().defaultValue;
  if (Format().IsInRange(v)) v = std::min(std::max(v, Format().minimum), Format().maximum);
  (col == 0 ? (*list_)[static_cast<size_t>(row)].first : (*list_)[static_cast<size_t>(row)].second) = v;
}

bool CPeakGrid::InsertDataRow(int row) {
  if (!list_ || list_->size() >= CHgPeakTable::kMaxRanges) return false;
  const size_t at = row < 0 ? list_->size() : std::min(static_cast<size_t>(row), list_->size());
  const SHgPeakRange r = CHgPeakTable::SuggestRange(*list_, at, Format());
  list_->insert(list_->begin() + static_cast<std::ptrdiff_t>(at), r);
  Fill();
  return true;
}

bool CPeakGrid::AppendDataRow() { return InsertDataRow(-1); }

bool CPeakGrid::DeleteDataRow(int row) {
  if (!list_ || row < 0 || static_cast<size_t>(row) >= list_->size()) return false;
  list_->erase(list_->begin() + row);
  Fill();
  return true;
}

void CPeakGrid::ClearRows() {
  if (!list_) return;
  list_->clear();
  Fill();
}

CPeakTableEditor::CPeakTableEditor(CContainer* parent, CHgPeakTable* options, const CFileSpec& file)
    : CQdEditor(IDD, parent, nullptr, file), options_(options) {
  if (!options_ || !Exists()) return;
  auto* mode = static_cast<CQdRadioField*>(
      AddField(new CQdRadioField(IDC_AUTOMATIC, IDC_RANGES, MakeFieldData(&options_->mode))));
  AddNumericEditField(IDC_MIN_PEAK, options_->minimumPeakPercent, 0, IDC_MIN_PEAK_UNIT);
  AddNumericEditField(IDC_VALLEY, options_->valleyPercent, 0, IDC_VALLEY_UNIT);
  auto* kind = static_cast<CQdRadioField*>(
      AddField(new CQdRadioField(IDC_KIND_PORE, IDC_KIND_SECOND, MakeFieldData(&options_->xKind))));
  for (int id : {IDC_MIN_PEAK, IDC_VALLEY}) EnableWhenSelected(&options_->mode, 0, true, static_cast<uintptr_t>(id));
  EnableWhenSelected(&options_->mode, 1, true, static_cast<uintptr_t>(IDC_KIND_PORE));
  for (CQdRadioField* r : {mode, kind})
    if (r) r->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, &CPeakTableEditor::OnChoice);
  pore_ = new CPeakGrid(this, IDC_PORE_GRID, &options_->poreRanges, 0);
  AddSubEditor(pore_);
  second_ = new CPeakGrid(this, IDC_SECOND_GRID, &options_->secondRanges, 1);
  AddSubEditor(second_);
  // The row buttons serve the grid shown.
  for (CPeakGrid* g : {pore_, second_}) g->SetRowButtons(2162, 2164, 2163, 2160);
  InitFields();
  ShowRangeGrid();
  SetPoreKindCaption();
  SetTitle(CStr(19264u));
}

void CPeakTableEditor::SetPoreKindCaption() {
  if (plat::Window* b = GetDlgItem(IDC_KIND_PORE))
    b->SetWindowText(CStr(static_cast<unsigned>(UnitSelection_Poresize()->GetCurrent() == 3 ? 19276 : 19275)).Std());
}

void CPeakTableEditor::OnUnitSelectionChange() {
  if (options_ && Exists()) SetPoreKindCaption();
}

void CPeakTableEditor::ShowRangeGrid() {
  const bool poreKind = options_->xKind == 0;
  CPeakGrid* shown = poreKind ? pore_ : second_;
  CPeakGrid* hidden = poreKind ? second_ : pore_;
  if (hidden) {
    hidden->EnableRowCommands(false);
    ShowField(poreKind ? IDC_SECOND_GRID : IDC_PORE_GRID, false);
  }
  if (shown) {
    ShowField(poreKind ? IDC_PORE_GRID : IDC_SECOND_GRID, true);
    shown->EnableRowCommands(true);
  }
  for (CPeakGrid* g : {pore_, second_})
    if (g) {
      if (options_->mode == 1) g->EnableAll();
      else g->DisableAll();
    }
}

int CPeakTableEditor::OnChoice(zEvent*) {
  ShowRangeGrid();
  SetModified(true);
  return 0;
}
