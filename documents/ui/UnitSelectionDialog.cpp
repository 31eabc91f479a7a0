#include "documents/ui/UnitSelectionDialog.h"

#include <algorithm>

#include "core/UnitProfileStore.h"
#include "core/UnitSelectionChangeNotify.h"
#include "forms/FieldData.h"
#include "forms/QdMenu.h"
#include "forms/RadioField.h"

namespace {

int32_t IndexOf(const std::vector<int32_t>& ids, int32_t id) {
  auto it = std::find(ids.begin(), ids.end(), id);
  return it == ids.end() ? 0 : static_cast<int32_t>(it - ids.begin());
}

CStr LabelOf(const CUnitSelection& s, int32_t id) {
  for (const NBaseUnit::SChoice& c : s.GetChoices()) {
    if (c.id == id) return CStr(static_cast<unsigned>(c.label));
  }
  return CStr();
}

}  // namespace

CBaseUnitsDialogHandler& CBaseUnitsDialogHandler::Get() {
  static CBaseUnitsDialogHandler handler;
  return handler;
}

int CBaseUnitsDialogHandler::OnMenuCommand(zEvent*) {
  ShowDialog();
  return 1;
}

CUnitSelDlg* CBaseUnitsDialogHandler::ShowDialog() {
  if (open_) {
    if (open_->Exists()) {
      open_->ShowWindow(true);
      open_->TakeFocus();
    }
    return open_;
  }
  plat::Window* parent = mainWindow ? mainWindow() : nullptr;
  auto* dlg = new CUnitSelDlg(parent, templateId_);
  if (!dlg->Exists()) {
    // The template is missing: nothing was shown, nothing deletes it later.
    ClearOpenDialog(dlg);
    delete dlg;
    return nullptr;
  }
  return dlg;
}

CUnitSelDlg::CUnitSelDlg(plat::Window* parent, uint16_t templateId)
    : CMessageFormDlg(parent, templateId, false, true), rows_(UnitSelDlgEntries()) {
  const size_t n = rows_.size();
  // Sized once: the radio fields keep the addresses of these elements.
  checked_.assign(n, 0);
  applied_.assign(n, 0);
  initial_.assign(n, 0);
  initialIds_.assign(n, 0);
  fields_.assign(n, nullptr);
  for (size_t r = 0; r < n; ++r) {
    const SUnitSelDlgEntry& row = rows_[r];
    if (!row.selection || row.choiceIds.empty()) continue;
    initialIds_[r] = row.selection->GetCurrent();
    initial_[r] = checked_[r] = applied_[r] = IndexOf(row.choiceIds, initialIds_[r]);
    const int first = row.firstControl;
    const int last = first + static_cast<int>(row.choiceIds.size()) - 1;
    auto* field = new CQdRadioField(first, last, MakeFieldData(&checked_[r]));
    for (size_t k = 0; k < row.choiceIds.size(); ++k) {
      CStr label = LabelOf(*row.selection, row.choiceIds[k]);
      if (!label.IsEmpty()) field->SetChoiceText(first + static_cast<int>(k), label);
    }
    if (!AddField(field)) continue;
    fields_[r] = field;
    if (!GetCurrentField()) SetCurrentField(field);
    field->GetClickedServer().AddHandler(
        SEventRegistration{0, 0, [this, r](zEvent*) { return OnRowClicked(r); }, kEventClicked, this});
  }
  CreateModelessFromTemplate(parent, templateId);
}

CUnitSelDlg::~CUnitSelDlg() { CBaseUnitsDialogHandler::Get().ClearOpenDialog(this); }

bool CUnitSelDlg::OnInitDialog() {
  CBaseUnitsDialogHandler::Get().SetOpenDialog(this);
  return CMessageFormDlg::OnInitDialog();
}

void CUnitSelDlg::OnDestroying() { CBaseUnitsDialogHandler::Get().ClearOpenDialog(this); }

int CUnitSelDlg::OnRowClicked(size_t clicked) {
  bool changed = false;
  for (size_t r = 0; r < rows_.size(); ++r) {
    const SUnitSelDlgEntry& row = rows_[r];
    if (!row.selection || row.choiceIds.empty()) continue;
    const int32_t k = std::clamp<int32_t>(checked_[r], 0, static_cast<int32_t>(row.choiceIds.size()) - 1);
    // The clicked row also counts when its button already stood checked but
    // its selection is at an id that the row does not list.
    const bool wanted = k != applied_[r] || (r == clicked && row.selection->GetCurrent() != row.choiceIds[k]);
    if (wanted) {
      row.selection->Select(row.choiceIds[k]);
      changed = true;
    }
    applied_[r] = k;
  }
  if (changed) NotifyUnitSelectionChange();
  return 1;
}

bool CUnitSelDlg::CanAccept() {
  // Unit choices cannot be in error: no field check here.
  auto& handler = CBaseUnitsDialogHandler::Get();
  if (handler.profilePath) SaveUnitSelections(handler.profilePath());
  handler.ClearOpenDialog(this);
  return true;
}

bool CUnitSelDlg::CanCancel() {
  for (size_t r = 0; r < rows_.size(); ++r) {
    if (rows_[r].selection && !rows_[r].choiceIds.empty()) rows_[r].selection->Select(initialIds_[r]);
  }
  NotifyUnitSelectionChange();
  CBaseUnitsDialogHandler::Get().ClearOpenDialog(this);
  return true;
}

void RegisterUnitSelMenu(uint16_t templateId, const std::vector<SUnitSelDlgEntry>& rows, CQdMenu& menu,
                         std::function<plat::Window*()> mainWindow, std::function<CStr()> profilePath) {
  auto& handler = CBaseUnitsDialogHandler::Get();
  handler.SetTemplateId(templateId);
  handler.mainWindow = std::move(mainWindow);
  handler.profilePath = std::move(profilePath);
  SetUnitSelDlgEntries(rows);
  menu.AddCommand(&handler, &CBaseUnitsDialogHandler::OnMenuCommand, ID_UNIT_SELECTION_DIALOG);
}
