#include "chemi/dynamic/ui/MetalTableEditor.h"

#include <algorithm>

#include "adsorptive/Material.h"
#include "adsorptive/MetalTable.h"
#include "chemi/dynamic/ui/StoParamEditor.h"
#include "core/Log.h"
#include "documents/SubsetOptions.h"
#include "documents/ui/DocumentContainer.h"
#include "forms/ButtonField.h"
#include "forms/Container.h"
#include "forms/EventServer.h"
#include "forms/QdFormView.h"
#include "forms/ShortGrid.h"
#include "platform/ui/Application.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/Window.h"

namespace {

constexpr int kNameWidthChars = 16;
constexpr int kNameLimit = 16;
enum : unsigned { IDS_DATABASE_TITLE = 3196 };

// The metal library of the material file, or null before the start-up made it.
MetalTable* Database() {
  CMaterial* m = CMaterial::ProcessRecord();
  return m ? &m->Metals().table : nullptr;
}

bool SetDoubleCell(CQdGridSubEditor& grid, int r, int c, double value) {
  CQdGridField* g = grid.GetGrid();
  if (!g || r < 0 || c < 0) return false;
  auto* cell = dynamic_cast<CQdNumericGridCell*>(g->GetProgramCell(r + 1, c + 1));
  if (!cell) return false;
  cell->value = value;
  // The metal formats show free-width numbers: the typing limit comes from
  // the edit width, or only one character could be typed.
  if (const CFmtNum* fmt = g->GetColumnData(c + 1))
    g->SetCellTextLimit(r + 1, c + 1, std::max(fmt->editSpec.width, 1) + 2);
  cell->RefreshText(*g, r + 1, c + 1);
  g->SetCellValidState(r + 1, c + 1, cell->errorCode == 0, true);
  g->UpdateBackColor(r + 1, c + 1);
  return true;
}

Metal NewMetal() {
  Metal m{CStr(MetalGrid::IDS_NEW_METAL)};
  return m;
}

CDocumentContainer*& OpenDatabaseContainer() {
  static CDocumentContainer* open = nullptr;
  return open;
}

}  // namespace

// ---------------------------------------------------------------------------
// The grid

MetalGrid::MetalGrid(CQdEditorBase* parent, int gridId, EMode mode, MetalTable* table)
    : CQdGridSubEditor(parent, gridId), mode_(mode), table_(table) {}

void MetalGrid::DefineColumns() {
  if (!table_) return;
  SetRowLimits(kMinMetals, kMaxMetals);
  AddColumn(CStr(IDS_HEAD_NAME), kNameWidthChars, CStr(IDS_UNIT_NAME));
  AddGridNumericColumn(1, CStr(IDS_HEAD_WEIGHT), CStr(IDS_UNIT_WEIGHT), AtomicWeightFmt());
  AddGridNumericColumn(2, CStr(IDS_HEAD_AREA), CStr(IDS_UNIT_AREA), MetalCrossSectAreaFmt());
  AddGridNumericColumn(3, CStr(IDS_HEAD_DENSITY), CStr(IDS_UNIT_DENSITY), MetalDensityFmt());
  if (mode_ == kSample) {
    AddGridNumericColumn(4, CStr(IDS_HEAD_PERCENT), CStr(IDS_UNIT_PERCENT), PercentOfSampleFmt());
    AddGridNumericColumn(5, CStr(IDS_HEAD_REDUCED), CStr(IDS_UNIT_REDUCED), PercentReducedFmt());
    AddShortColumn(6, CStr(IDS_HEAD_METAL_ATOMS), CStr(IDS_UNIT_METAL_ATOMS), MetalAtomsFmt(), *this);
    AddShortColumn(7, CStr(IDS_HEAD_OXYGEN_ATOMS), CStr(IDS_UNIT_OXYGEN_ATOMS), OxygenAtomsFmt(), *this);
  }
  for (int c = 2; c <= GetDataColumnCount(); ++c) SetColumnWidth(c, mode_ == kSample ? 10 : 12);
  SetColumnWidth(3, mode_ == kSample ? 12 : 14);
  FillGrid();
}

void MetalGrid::FillGrid() {
  CQdGridField* g = GetGrid();
  if (!g || !table_) return;
  g->SetGridRowCount(1);
  // An empty table offers the built-in metals.
  if (table_->GetCount() == 0) table_->Reset();
  if (GetDataRowCount() < table_->GetCount()) AddRows(table_->GetCount() - GetDataRowCount());
  for (int r = 0; r < table_->GetCount(); ++r) FillRow(r);
  g->UpdateErrorMark();
  g->RestoreFocusCell();
}

std::vector<std::u16string> MetalGrid::DatabaseNames() const {
  std::vector<std::u16string> names;
  if (const MetalTable* db = Database())
    for (uint16_t i = 0; i < db->GetCount(); ++i) names.emplace_back(db->GetAt(i).name.View());
  return names;
}

void MetalGrid::FillRow(int row) {
  CQdGridField* g = GetGrid();
  if (!g || !table_ || row < 0 || row >= table_->GetCount()) return;
  const Metal& m = table_->GetAt(static_cast<uint16_t>(row));
  if (mode_ == kSample) g->SetComboCell(row + 1, 1, m.name, DatabaseNames());
  else g->SetTextCell(row + 1, 1, m.name, kNameLimit);
  FillConstants(row);
  if (mode_ == kSample) {
    SetDoubleCell(*this, row, 4, m.percentOfSample.GetValue());
    SetDoubleCell(*this, row, 5, m.percentReduced.GetValue());
    SetShortCell(row, 6, *this, m.metalAtoms.GetValue(), false);
    SetShortCell(row, 7, *this, m.oxygenAtoms.GetValue(), false);
  }
  SetRowHeader(row);
}

void MetalGrid::FillConstants(int row) {
  const Metal& m = table_->GetAt(static_cast<uint16_t>(row));
  SetDoubleCell(*this, row, 1, m.atomicWeight.GetValue());
  SetDoubleCell(*this, row, 2, m.crossSectArea.GetValue());
  SetDoubleCell(*this, row, 3, m.density.GetValue());
}

void MetalGrid::Refresh() {
  FillGrid();
  CQdGridSubEditor::Refresh();
}

bool MetalGrid::IsNameTaken(int row, const CStr& name) const {
  if (!table_) return false;
  for (int i = 0; i < table_->GetCount(); ++i)
    if (i != row && table_->GetAt(static_cast<uint16_t>(i)).name.CollateNoCase(name) == 0) return true;
  return false;
}

bool MetalGrid::ValidateCellHook(int row, int col, const CStr& text) {
  CStr t = text;
  t.Trim();
  if (t.IsEmpty()) return false;
  return col != 0 || !IsNameTaken(row, t);
}

void MetalGrid::StoreCellValue(int row, int col, const CStr& text) {
  if (!table_ || row < 0 || row >= table_->GetCount()) return;
  Metal& m = table_->At(static_cast<uint16_t>(row));
  CStr t = text;
  t.Trim();
  switch (col) {
    case 0: {
      // A name that another row holds is refused before it reaches the
      // metal: two metals of one name would share one stoichiometry entry.
      if (t.IsEmpty() || IsNameTaken(row, t)) return;
      if (mode_ == kDatabase) {
        m.name = t;
        return;
      }
      if (table_->FindMetal(t) == row) return;
      const MetalTable* db = Database();
      const uint16_t found = db ? db->FindMetal(t) : MetalTable::kNotFound;
      if (found == MetalTable::kNotFound) {
        m.Reset();
        m.name = t;
      } else {
        m = db->GetAt(found);
      }
      FillConstants(row);
      return;
    }
    case 1: m.atomicWeight.SetFromText(t); return;
    case 2: m.crossSectArea.SetFromText(t); return;
    case 3: m.density.SetFromText(t); return;
    case 4:
      if (mode_ == kSample) m.percentOfSample.SetFromText(t);
      return;
    case 5:
      if (mode_ == kSample) m.percentReduced.SetFromText(t);
      return;
    case 6:
      if (mode_ == kSample) m.metalAtoms.SetFromText(t);
      return;
    case 7:
      if (mode_ == kSample) m.oxygenAtoms.SetFromText(t);
      return;
    default: return;
  }
}

void MetalGrid::OnComboCellHook(int row, int col) {
  CQdGridField* g = GetGrid();
  if (!g || col != 0 || mode_ != kSample) return;
  g->SetCellOptions(row + 1, col + 1, DatabaseNames());
}

bool MetalGrid::InsertDataRow(int row) {
  if (!table_ || table_->GetCount() >= kMaxMetals) return false;
  const int at = row < 0 ? table_->GetCount() : row;
  if (at > table_->GetCount()) return false;
  MetalTable rebuilt;
  for (int i = 0; i < table_->GetCount(); ++i) {
    if (i == at) rebuilt.Append(NewMetal());
    rebuilt.Append(table_->GetAt(static_cast<uint16_t>(i)));
  }
  if (at == table_->GetCount()) rebuilt.Append(NewMetal());
  table_->Assign(rebuilt);
  if (at < GetDataRowCount()) CQdGridSubEditor::InsertDataRow(at);
  else AddRows(1);
  for (int r = at; r < table_->GetCount(); ++r) FillRow(r);
  RenumberRows();
  GetGrid()->RedrawAll();
  return true;
}

bool MetalGrid::DeleteDataRow(int row) {
  if (!table_ || table_->GetCount() <= kMinMetals || row < 0 || row >= table_->GetCount()) return false;
  MetalTable rebuilt;
  for (int i = 0; i < table_->GetCount(); ++i)
    if (i != row) rebuilt.Append(table_->GetAt(static_cast<uint16_t>(i)));
  table_->Assign(rebuilt);
  if (!CQdGridSubEditor::DeleteDataRow(row)) {
    FillGrid();
    return true;
  }
  for (int r = row; r < table_->GetCount(); ++r) FillRow(r);
  RenumberRows();
  GetGrid()->RedrawAll();
  return true;
}

void MetalGrid::ClearRows() {
  if (!table_) return;
  // A full table keeps its first metal; any other starts with a new one.
  MetalTable rebuilt;
  if (table_->GetCount() < kMaxMetals || table_->GetCount() == 0) rebuilt.Append(NewMetal());
  else rebuilt.Append(table_->GetAt(0));
  table_->Assign(rebuilt);
  if (CQdGridField* g = GetGrid()) g->SetGridRowCount(1);
  FillGrid();
}

bool MetalGrid::AppendDataRow() {
  if (!table_ || table_->GetCount() >= kMaxMetals) return false;
  const int before = GetDataRowCount();
  AddRows(1);
  if (GetDataRowCount() == before) return false;
  table_->Append(NewMetal());
  FillRow(table_->GetCount() - 1);
  GetGrid()->RedrawAll();
  return true;
}

// ---------------------------------------------------------------------------
// The editor

MetalTableEditor::MetalTableEditor(int templateId, CContainer* parent, MetalTable* table, const CFileSpec& file,
                                   bool readOnly)
    : CQdEditor(templateId, parent, table, file), table_(table), readOnly_(readOnly) {
  Build(MetalGrid::kSample);
}

MetalTableEditor::MetalTableEditor(CContainer* parent, MetalSubset* database)
    : CQdEditor(IDD_DATABASE, parent, database, database ? database->GetFileSpec() : CFileSpec()),
      table_(database ? &database->table : nullptr) {
  Build(MetalGrid::kDatabase);
}

MetalTableEditor::~MetalTableEditor() = default;

void MetalTableEditor::Build(MetalGrid::EMode mode) {
  if (!table_ || !Exists()) return;
  if (CQdButtonField* b = AddButtonField(IDC_STOICHIOMETRY))
    b->GetClickedServer().AddHandler(kEventClicked, IDC_STOICHIOMETRY, IDC_STOICHIOMETRY, this,
                                     &MetalTableEditor::OnStoichiometry);
  grid_ = new MetalGrid(this, IDC_GRID, mode, table_);
  AddSubEditor(grid_);
  grid_->SetRowButtons(IDC_INSERT, IDC_DELETE, IDC_CLEAR, IDC_APPEND);
  InitFields();
  if (readOnly_) grid_->SetReadOnly(true);
  // A page's tab carries its form's caption.
  if (const auto form = plat::FindDialogTemplate(mode == MetalGrid::kSample ? IDD_SAMPLE_PAGE : IDD_DATABASE))
    SetTitle(CStr(form->caption));
}

int MetalTableEditor::OnStoichiometry(zEvent*) {
  if (!grid_ || !table_) return 1;
  const int row = grid_->GetCurrentRow();
  if (row < 0 || row >= table_->GetCount()) return 1;
  Metal& metal = table_->At(static_cast<uint16_t>(row));
  MetalTable::StoMap map(&StoParamEditor::LessNoCase);
  map[metal.name].CopyItems(metal.sto);
  StoParamEditor dialog(this, map, readOnly_);
  // Documents whose options do not allow every gas list only the adsorptive
  // files without the restricting attributes.
  if (CContainer* c = GetDocumentFrame()) {
    if (auto* dc = dynamic_cast<CDocumentContainer*>(c); dc && dc->GetRecord()) {
      const CSubsetOptions& o = dc->GetRecord()->GetSubsetOptions();
      if (!o.IsOn(kOptionAllGases1)) dialog.AddGasListFilter(10, CStr(u"0"), true);
      if (!o.IsOn(kOptionAllGases2)) dialog.AddGasListFilter(11, CStr(u"0"), true);
    }
  }
  if (dialog.RunModal()) {
    auto it = map.find(metal.name);
    if (it != map.end()) metal.sto.CopyItems(it->second);
  }
  return 1;
}

// ---------------------------------------------------------------------------
// The metal library's window

CContainer* OpenMetalDatabaseWindow() {
  CMaterial* material = CMaterial::ProcessRecord();
  if (!material) return nullptr;
  if (CDocumentContainer* open = OpenDatabaseContainer()) {
    open->ActivateFrame();
    return open;
  }
  auto* c = new CDocumentContainer(&material->Metals(), false);
  plat::MainFrame* main = dynamic_cast<plat::MainFrame*>(plat::GetMainWindow());
  if (!c->Create({0, 0, 860, 460}, main)) {
    delete c;
    return nullptr;
  }
  // The window owns itself, as a document's window does: closing it ends it.
  c->SetDeleteOnDestroy(true);
  c->SetTitle(CStr(IDS_DATABASE_TITLE));
  c->ShowFrame(true);
  // The grid takes the keyboard with the first metal current, so the
  // stoichiometry and row buttons have a metal to act on.
  if (auto* page = dynamic_cast<MetalTableEditor*>(c->GetActivePage()))
    if (MetalGrid* grid = page->GetGridEditor(); grid && grid->GetGrid() && grid->GetCurrentRow() < 0) {
      grid->GetGrid()->TakeFocus();
      grid->GetGrid()->SetFocusCellTo(1, 1);
    }
  OpenDatabaseContainer() = c;
  return c;
}

void InstallMetalTableEditors() {
  CDocumentContainer::PageProvider previous = CDocumentContainer::GetPageProvider();
  CDocumentContainer::SetPageProvider([previous](CDocumentContainer& container, CCoordSubset& record, int op,
                                                 int extra) {
    if (record.GetTypeId() != SUBSET_METAL_DATABASE) return previous ? previous(container, record, op, extra) : false;
    if (!GetDialogTemplateSize(MetalTableEditor::IDD_DATABASE).created) return false;
    auto* editor = new MetalTableEditor(&container, static_cast<MetalSubset*>(&record));
    editor->SetClosingCallback([] { OpenDatabaseContainer() = nullptr; });
    return true;
  });
  CMaterial::SetMetalTableEditor([] { return OpenMetalDatabaseWindow() != nullptr; });
}
