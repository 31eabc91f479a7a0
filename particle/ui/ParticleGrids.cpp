#include "particle/ui/ParticleGrids.h"

#include <string>
#include <utility>

#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "forms/EditorBase.h"
#include "particle/ParticleQuantities.h"
#include "particle/ParticleSizeList.h"
#include "particle/SizeGridRules.h"

namespace {

enum : unsigned {
  IDS_GRID_AREA_HEADING = 15000,
  IDS_GRID_SIZE_HEADING = 15001,
  IDS_GRID_AREA_STATUS = 15002,
  IDS_GRID_SIZE_STATUS = 15003,
  IDS_GRID_CUMULATIVE_HEADING = 15004,  // %1 the unit, %2 the relation
  IDS_GRID_CUMULATIVE_STATUS = 15005,
  IDS_GRID_CUMULATIVE_STATUS_OTHER = 15006,
};

bool ShowsArea() { return GetParticleCircleAreaUnitType()->GetCurrent() == 3; }

NPartlib::ECumulativeSense Sense() {
  return UnitSelection_Cumulative()->GetCurrent() == 7 ? NPartlib::ECumulativeSense::Inverted
                                                       : NPartlib::ECumulativeSense::Stored;
}

CStr CumulativeHeading() {
  std::u16string text = CStr(static_cast<unsigned>(IDS_GRID_CUMULATIVE_HEADING)).GetString();
  const std::pair<std::u16string, std::u16string> keys[] = {
      {u"%1", UnitSelection_Cumulative()->GetChoiceLabel().GetString()},
      {u"%2", UnitSelection_Relation()->GetChoiceLabel().GetString()},
  };
  for (const auto& [key, value] : keys) {
    const size_t at = text.find(key);
    if (at != std::u16string::npos) text.replace(at, key.size(), value);
  }
  return CStr(text);
}

// Gives the grid its data column once and refreshes it: the grid keeps the
// column across reloads of the editor.
template <class G>
void SetUp(G& grid, const CStr& heading, const CStr& status, const CFmtNum& fmt) {
  grid.SetRowLimits(1, static_cast<int>(NPartlib::kMaxGridRows));
  if (grid.GetDataColumnCount() == 0) grid.AddGridNumericColumn(0, heading, status, fmt);
}

// The data column's heading and status text as the user's choices now give
// them: a changed unit or relation relabels the column the grid kept.
void Relabel(CQdGridSubEditor& grid, const CStr& heading, const CStr& status) {
  CQdGridField* g = grid.GetGrid();
  CQdBaseColumnInfo* info = g ? g->GetColumnInfo(1) : nullptr;
  if (!info) return;
  info->heading = heading;
  info->status = status;
  g->SetItemText(0, info->column, info->GetHeading().View());
}

void RelabelSizes(CQdGridSubEditor& grid) {
  const bool area = ShowsArea();
  Relabel(grid, CStr(static_cast<unsigned>(area ? IDS_GRID_AREA_HEADING : IDS_GRID_SIZE_HEADING)),
          CStr(static_cast<unsigned>(area ? IDS_GRID_AREA_STATUS : IDS_GRID_SIZE_STATUS)));
}

void RelabelCumulative(CQdGridSubEditor& grid) {
  const bool otherRelation = UnitSelection_Relation()->GetCurrent() != 5;
  Relabel(grid, CumulativeHeading(),
          CStr(static_cast<unsigned>(otherRelation ? IDS_GRID_CUMULATIVE_STATUS_OTHER : IDS_GRID_CUMULATIVE_STATUS)));
}

template <class G>
void BindButtons(G& grid, int insertId, int deleteId, int clearId, int appendId) {
  if (insertId || deleteId || clearId || appendId) grid.SetRowButtons(insertId, deleteId, clearId, appendId);
}

}  // namespace

// --- sizes ---

CParticleSizeGrid::CParticleSizeGrid(CQdEditorBase* parent, CParticleSizeList* list, int gridId)
    : CQdGridSubEditor(parent, gridId), list_(list) {}

CParticleSizeGrid* CParticleSizeGrid::Create(CQdEditorBase& editor, CParticleSizeList& list, int insertId,
                                             int deleteId, int clearId, int appendId) {
  auto* grid = new CParticleSizeGrid(&editor, &list);
  BindButtons(*grid, insertId, deleteId, clearId, appendId);
  return grid;
}

void CParticleSizeGrid::DefineColumns() {
  const bool area = ShowsArea();
  SetUp(*this, CStr(static_cast<unsigned>(area ? IDS_GRID_AREA_HEADING : IDS_GRID_SIZE_HEADING)),
        CStr(static_cast<unsigned>(area ? IDS_GRID_AREA_STATUS : IDS_GRID_SIZE_STATUS)), DParticleSize().GetFmt());
  SetColumnWidth(1, 14);
  Fill();
}

void CParticleSizeGrid::Fill() {
  CQdGridField* g = GetGrid();
  if (!g || !list_) return;
  if (list_->GetCount() == 0) list_->InsertSorted(DParticleSize(0.1));
  g->SetGridRowCount(1);
  AddRows(static_cast<int>(list_->GetCount()));
  const CFmtNum& fmt = DParticleSize().GetFmt();
  for (unsigned r = 0; r < list_->GetCount(); ++r) {
    SetCellText(static_cast<int>(r), 0, fmt.Format(list_->GetValue(r)));
    SetRowHeader(static_cast<int>(r));
  }
  g->UpdateErrorMark();
  g->RestoreFocusCell();
}

void CParticleSizeGrid::Refresh() {
  RelabelSizes(*this);
  Fill();
  CQdGridSubEditor::Refresh();
}

bool CParticleSizeGrid::ValidateCellHook(int row, int col, const CStr& text) {
  if (!list_ || row < 0) return false;
  if (static_cast<unsigned>(row) >= list_->GetCount()) return true;
  return col == 0 && NPartlib::ValidateSizeCell(*list_, static_cast<unsigned>(row), text);
}

void CParticleSizeGrid::StoreCellValue(int row, int col, const CStr& text) {
  if (!list_ || row < 0 || col != 0) return;
  NPartlib::StoreSizeCell(*list_, static_cast<unsigned>(row), text);
}

bool CParticleSizeGrid::InsertDataRow(int row) {
  if (!list_ || row < 0) return false;
  if (!NPartlib::InsertSizeRow(*list_, static_cast<unsigned>(row))) return false;
  Fill();
  GetGrid()->RedrawAll();
  return true;
}

bool CParticleSizeGrid::DeleteDataRow(int row) {
  if (!list_ || row < 0) return false;
  const bool rowsLeft = NPartlib::DeleteSizeRow(*list_, static_cast<unsigned>(row));
  if (!rowsLeft) {
    GetGrid()->SetGridRowCount(1);
    return false;
  }
  Fill();
  GetGrid()->RedrawAll();
  return true;
}

void CParticleSizeGrid::ClearRows() {
  if (!list_) return;
  NPartlib::ResetSizeRows(*list_);
  Fill();
}

bool CParticleSizeGrid::AppendDataRow() { return list_ && InsertDataRow(static_cast<int>(list_->GetCount())); }

// --- cumulative values ---

CCumulativeGrid::CCumulativeGrid(CQdEditorBase* parent, CCumulativeList* list, int gridId)
    : CQdGridSubEditor(parent, gridId), list_(list) {}

CCumulativeGrid* CCumulativeGrid::Create(CQdEditorBase& editor, CCumulativeList& list, int insertId, int deleteId,
                                         int clearId, int appendId) {
  auto* grid = new CCumulativeGrid(&editor, &list);
  BindButtons(*grid, insertId, deleteId, clearId, appendId);
  return grid;
}

void CCumulativeGrid::DefineColumns() {
  const bool otherRelation = UnitSelection_Relation()->GetCurrent() != 5;
  SetUp(*this, CumulativeHeading(),
        CStr(static_cast<unsigned>(otherRelation ? IDS_GRID_CUMULATIVE_STATUS_OTHER : IDS_GRID_CUMULATIVE_STATUS)),
        DCumulativeValue().GetFmt());
  SetColumnWidth(1, 14);
  Fill();
}

void CCumulativeGrid::Fill() {
  CQdGridField* g = GetGrid();
  if (!g || !list_) return;
  if (list_->GetCount() == 0) list_->Append(0.0);
  g->SetGridRowCount(1);
  AddRows(static_cast<int>(list_->GetCount()));
  const CFmtNum& fmt = DCumulativeValue().GetFmt();
  const bool inverted = Sense() == NPartlib::ECumulativeSense::Inverted;
  for (unsigned r = 0; r < list_->GetCount(); ++r) {
    const double v = list_->GetValue(r);
    SetCellText(static_cast<int>(r), 0, fmt.Format(inverted ? 1.0 - v : v));
    SetRowHeader(static_cast<int>(r));
  }
  g->UpdateErrorMark();
  g->RestoreFocusCell();
}

void CCumulativeGrid::Refresh() {
  RelabelCumulative(*this);
  Fill();
  CQdGridSubEditor::Refresh();
}

bool CCumulativeGrid::ValidateCellHook(int row, int col, const CStr& text) {
  if (!list_ || row < 0) return false;
  if (static_cast<unsigned>(row) >= list_->GetCount()) return true;
  return col == 0 && NPartlib::ValidateCumulativeCell(*list_, static_cast<unsigned>(row), text, Sense());
}

void CCumulativeGrid::StoreCellValue(int row, int col, const CStr& text) {
  if (!list_ || row < 0 || col != 0) return;
  NPartlib::StoreCumulativeCell(*list_, static_cast<unsigned>(row), text, Sense());
}

bool CCumulativeGrid::InsertDataRow(int row) {
  if (!list_ || row < 0) return false;
  if (!NPartlib::InsertCumulativeRow(*list_, static_cast<unsigned>(row))) return false;
  Fill();
  GetGrid()->RedrawAll();
  return true;
}

bool CCumulativeGrid::DeleteDataRow(int row) {
  if (!list_ || row < 0) return false;
  if (!NPartlib::DeleteCumulativeRow(*list_, static_cast<unsigned>(row))) {
    GetGrid()->SetGridRowCount(1);
    return false;
  }
  Fill();
  GetGrid()->RedrawAll();
  return true;
}

void CCumulativeGrid::ClearRows() {
  if (!list_) return;
  NPartlib::ResetCumulativeRows(*list_, Sense());
  Fill();
}

bool CCumulativeGrid::AppendDataRow() { return list_ && InsertDataRow(static_cast<int>(list_->GetCount())); }
