#include "gasads/ui/IsothermSetEditors.h"

#include "core/FormatText.h"
#include "documents/FileSelectorInfo.h"
#include "documents/FileSubsystem.h"
#include "forms/QdComboField.h"
#include "forms/StaticField.h"
#include "gasads/GasAdsQuantities.h"
#include "forms/QdUShortGridCell.h"
#include "services/ui/FileListSelector.h"

namespace NGasNotebook {

void InstallIsothermFileChooser() {
  SetIsothermFileChooser([](const std::vector<CStr>& current, std::vector<CFileSpec>& chosen,
                             const std::function<bool(int)>& offers) {
    std::vector<CStr> files = current;
    SFileSelectParams params = GetFileListSelectParams();
    params.actionText = CStr();
    params.extraTextField = 0;
    params.SetFilter(CStr(u"*.SMP"));
    CFileSelectorInfo* info = g_pFileSubsystem ? &g_pFileSubsystem->GetDirectoryInfo(DIRKIND_SAMPLE) : nullptr;
    CFileSpec start;
    if (info) start.SetFolder(GetDirectoryInfoPath(*info));
    start.SetFileName(CStr(u"*.SMP"));
    short several = 1;  // the set is a list of files, never a whole folder
    CFileListSelector selector(params, files, several, 0, start.GetFullPath(), info, -1);
    for (int category = 1; category <= 8; ++category)
      if (!offers(category)) selector.AddKindsOfCategory(category);
    if (selector.DoModal() != plat::IDOK) return false;
    chosen.clear();
    for (const CStr& f : files) chosen.push_back(CFileSpec(f));
    return true;
  });
}

// ---- grid ----

CIsothermGrid::CIsothermGrid(CQdEditorBase* parent, int gridId, IIsothermPickOwner* owner,
                             CIsothermSet::Isotherms* isotherms)
    : CQdGridSubEditor(parent, gridId), owner_(owner), isos_(isotherms) {}

CIsothermGrid::~CIsothermGrid() = default;

CStr CIsothermGrid::ShownName(const CStr& name) {
  if (name.GetLength() <= kNameWidth) return name;
  return name.Left(kNameWidth) + CStr(u"...");
}

void CIsothermGrid::InitGrid() {
  SetRowLimits(0, 65535);
  AddColumn(CStr(IDS_ISO_NAME_COLUMN), 12, CStr());
  AddGridNumericColumn(1, CStr(IDS_ISO_BATH_COLUMN), CStr(), BathTempFmt());
  SetColumnWidth(0, 4);
  FillRows();
  // A spare column kept out of sight for the owners that store a key there.
  AddColumn(CStr(), 10, CStr());
  SetColumnWidth(3, 0);
  SetColumnReadOnly(0, false);
  SetColumnReadOnly(1, false);
}

void CIsothermGrid::FillRows() {
  CQdGridField* g = GetGrid();
  if (!g) return;
  g->SetRedraw(false);
  g->SetGridRowCount(1);
  const size_t n = isos_ ? isos_->size() : 0;
  // One empty row below the isotherms: picking it picks none.
  AddRows(static_cast<int>(n) + 1);
  for (size_t r = 0; r < n; ++r) {
    const CIso* iso = (*isos_)[r].get();
    if (!iso) continue;
    SetCellText(static_cast<int>(r), 0, ShownName(iso->GetName()));
    grid16::SetGridDoubleCell(static_cast<int>(r), 1, *this, iso->GetBathTemp().GetValue());
    SetRowHeader(static_cast<int>(r));
  }
  g->SetRedraw(true);
  // Wide enough for a shortened name.
  SetColumnWidth(1, kNameWidth + 3);
}

void CIsothermGrid::StoreCellValue(int row, int col, const CStr& text) {
  if (!owner_ || col != 0 || !isos_ || row < 0 || static_cast<size_t>(row) != isos_->size()) return;
  CStr path = text;
  path.Trim();
  if (!path.IsEmpty()) owner_->OnPathTyped(path);
}

void CIsothermGrid::OnPick() {
  if (!owner_) return;
  const int row = GetCurrentRow();
  std::shared_ptr<CIso> picked;
  if (isos_ && row >= 0 && static_cast<size_t>(row) < isos_->size()) picked = (*isos_)[static_cast<size_t>(row)];
  owner_->OnIsothermPicked(picked);
}

// ---- orders ----

CVTTEOrderSubEditor::CVTTEOrderSubEditor(CQdEditorBase* container, uint16_t* first, uint16_t* second,
                                         const SOrderSpec& firstSpec, const SOrderSpec& secondSpec, int extraStaticId,
                                         std::function<void()> recalc)
    : CSubEditor(container), orders_{first, second}, specs_{firstSpec, secondSpec}, recalc_(std::move(recalc)) {
  for (int i = 0; i < 2; ++i) {
    auto* combo = static_cast<CQdComboBoxField*>(AddField(new CQdComboBoxField(specs_[static_cast<size_t>(i)].comboId)));
    combos_[static_cast<size_t>(i)] = combo;
    if (combo) {
      combo->SetStoreOnSelection(false);
      combo->setNotifySelChanged([this, i] { OnPicked(i); });
    }
    if (specs_[static_cast<size_t>(i)].labelId != 0)
      labels_[static_cast<size_t>(i)] = AddStaticField(specs_[static_cast<size_t>(i)].labelId, CStr());
  }
  if (extraStaticId != 0) extra_ = AddStaticField(extraStaticId, CStr());
}

CVTTEOrderSubEditor::~CVTTEOrderSubEditor() = default;

void CVTTEOrderSubEditor::Fill(int which, uint16_t from, uint16_t to, uint16_t current) {
  CQdComboBoxField* combo = combos_[static_cast<size_t>(which)];
  if (!combo) return;
  combo->ResetContent();
  for (uint16_t n = from; n <= to; ++n)
    combo->AddItem(FormatTextWith(CStr(u"%d"), static_cast<int>(n)), n, n == current);
}

void CVTTEOrderSubEditor::InitFields() {
  Fill(0, specs_[0].minimum, specs_[0].maximum, orders_[0] ? *orders_[0] : 0);
  Fill(1, specs_[0].minimum, specs_[1].maximum, orders_[1] ? *orders_[1] : 0);
}

void CVTTEOrderSubEditor::OnPicked(int which) {
  CQdComboBoxField* combo = combos_[static_cast<size_t>(which)];
  uint16_t* order = orders_[static_cast<size_t>(which)];
  if (!combo || !order) return;
  const int sel = combo->GetCurSel();
  if (sel < 0) return;
  *order = static_cast<uint16_t>(combo->GetItemData(sel));
  if (recalc_) recalc_();
}

void CVTTEOrderSubEditor::ShowAll(bool show) {
  for (CQdComboBoxField* c : combos_)
    if (c) c->Show(show);
  if (extra_) extra_->Show(show);
  for (CQdField* l : labels_)
    if (l) l->Show(show);
}

}  // namespace NGasNotebook
