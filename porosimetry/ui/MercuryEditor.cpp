#include "porosimetry/ui/MercuryEditor.h"

#include "forms/EventServer.h"
#include "forms/FieldData.h"
#include "forms/QdNumericEditField.h"
#include "forms/RadioField.h"
#include "forms/QdUShortGridCell.h"
#include "porosimetry/DensityTableRules.h"
#include "porosimetry/MercuryProperties.h"

namespace {

bool ParseIn(const CFmtNum& fmt, const CStr& text, double& v) {
  CStr t = text;
  t.Trim();
  return !t.IsEmpty() && fmt.ParseText(t, nullptr, v) && fmt.IsInRange(v);
}

}  // namespace

CMercuryDensityGrid::CMercuryDensityGrid(CQdEditorBase* owner, int gridId, CMercuryDensityTable* table)
    : CQdGridSubEditor(owner, gridId), table_(table) {
  SetRowLimits(1, static_cast<int>(NHgDensityTable::kMaxRows));
  SetRowButtons(IDC_INSERT, IDC_DELETE, IDC_CLEAR, IDC_APPEND);
}

void CMercuryDensityGrid::DefineColumns() {
  if (!table_) return;
  AddGridNumericColumn(0, CStr(IDS_COL_TEMPERATURE), CStr(IDS_STATUS_TEMPERATURE), NHgPoro::HGTemperatureFmt());
  AddGridNumericColumn(1, CStr(IDS_COL_DENSITY), CStr(IDS_STATUS_DENSITY), NHgPoro::HgDensityFmt());
  // Room for the headings with their units.
  for (int c = 1; c <= 2; ++c) SetColumnWidth(c, 16);
  FillGrid();
}

void CMercuryDensityGrid::FillGrid() {
  CQdGridField* g = GetGrid();
  if (!g || !table_) return;
  if (table_->Rows.empty()) NHgDensityTable::ClearTable(*table_);
  g->SetGridRowCount(1);
  AddRows(static_cast<int>(table_->Rows.size()));
  for (size_t r = 0; r < table_->Rows.size(); ++r) {
    grid16::SetGridDoubleCell(static_cast<int>(r), 0, *this, table_->Rows[r].Temperature.GetValue());
    grid16::SetGridDoubleCell(static_cast<int>(r), 1, *this, table_->Rows[r].Density.GetValue());
  }
  RenumberRows();
  ApplyReadOnly(IsCellsReadOnly());
  g->UpdateErrorMark();
  g->RedrawAll();
}

void CMercuryDensityGrid::Refresh() {
  FillGrid();
  CQdGridSubEditor::Refresh();
}

bool CMercuryDensityGrid::ValidateCellHook(int row, int col, const CStr& text) {
  if (!table_ || col != 0) return true;
  double t = 0;
  return ParseIn(NHgPoro::HGTemperatureFmt(), text, t) &&
         NHgDensityTable::AcceptsTemperature(*table_, static_cast<size_t>(row), t);
}

void CMercuryDensityGrid::StoreCellValue(int row, int col, const CStr& text) {
  if (!table_ || row < 0 || static_cast<size_t>(row) >= table_->Rows.size()) return;
  if (!ValidateCellHook(row, col, text)) return;
  CMercuryDensityEntry& e = table_->Rows[static_cast<size_t>(row)];
  double v = 0;
  if (col == 0 && ParseIn(NHgPoro::HGTemperatureFmt(), text, v)) e.Temperature.SetValue(v);
  else if (col == 1 && ParseIn(NHgPoro::HgDensityFmt(), text, v)) e.Density.SetValue(v);
}

bool CMercuryDensityGrid::InsertDataRow(int row) {
  if (!table_) return false;
  const size_t at = row < 0 ? table_->Rows.size() : static_cast<size_t>(row);
  if (!NHgDensityTable::InsertRow(*table_, at)) return false;
  FillGrid();
  return true;
}

bool CMercuryDensityGrid::AppendDataRow() { return InsertDataRow(-1); }

bool CMercuryDensityGrid::DeleteDataRow(int row) {
  if (!table_ || row < 0 || !NHgDensityTable::DeleteRow(*table_, static_cast<size_t>(row))) return false;
  FillGrid();
  return true;
}

void CMercuryDensityGrid::ClearRows() {
  if (!table_) return;
  NHgDensityTable::ClearTable(*table_);
  FillGrid();
}

CMercuryEditor::CMercuryEditor(CContainer* parent, CMercuryProperties* mercury, const CFileSpec& file, int templateId)
    : CQdEditor(templateId, parent, nullptr, file), mercury_(mercury) {
  if (!mercury_ || !Exists()) return;
  TrackData(*mercury_);
  for (auto [id, value] : {std::pair<int, TFormattedNumeric<double>*>{IDC_ADVANCING, &mercury_->AdvancingContactAngle},
                           {IDC_RECEDING, &mercury_->RecedingContactAngle},
                           {IDC_TENSION, &mercury_->SurfaceTension}})
    AddNumericEditField(id, *value, id + 1, id + 2);
  AddNumericEditField(IDC_DENSITY, mercury_->Density, 0, IDC_DENSITY + 1);
  if (templateId == IDD_WITH_TABLE) {
    type_ = static_cast<CQdRadioField*>(AddField(new CQdRadioField(IDC_FIXED, IDC_TABLE, MakeFieldData(&mercury_->DensityType))));
    grid_ = new CMercuryDensityGrid(this, IDC_GRID, &mercury_->DensityTable);
    AddSubEditor(grid_);
    if (type_) type_->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, &CMercuryEditor::OnDensityType);
  }
  AddNumericEditField(IDC_LINEAR, mercury_->LinearCompressibility, IDC_LINEAR + 1, IDC_LINEAR + 2);
  AddNumericEditField(IDC_QUADRATIC, mercury_->QuadraticCompressibility, IDC_QUADRATIC + 1, IDC_QUADRATIC + 2);
  InitFields();
  ApplyDensityType();
  CStr title(static_cast<unsigned>(IDS_PAGE_TITLE));
  SetTitle(title);
  RefreshSampleStatus(false);
}

void CMercuryEditor::ApplyDensityType() {
  const bool table = mercury_->DensityType == CMercuryProperties::kDensityTable;
  // A model without the table keeps its fixed density.
  const bool choice = mercury_->IsDensityTableModel() || table;
  if (CQdField* density = FindField(IDC_DENSITY)) density->Enable(!table);
  if (type_) type_->Enable(choice);
  if (grid_) {
    grid_->SetReadOnly(!table);
    if (CQdGridField* g = grid_->GetGrid()) g->Enable(choice && table);
  }
}

int CMercuryEditor::OnDensityType(zEvent*) {
  ApplyDensityType();
  SetModified(true);
  return 1;
}
