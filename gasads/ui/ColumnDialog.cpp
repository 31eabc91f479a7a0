#include "gasads/ui/ColumnDialog.h"

#include <vector>

#include "core/FormatText.h"
#include "forms/QdComboField.h"
#include "forms/QdFormView.h"
#include "gasads/reports/ColumnArray.h"

CColumnArrayDialog::CColumnArrayDialog(CColumnArrayBase& columns, plat::Window* parent, int templateId)
    : CQdFormDialog(parent, templateId), columns_(columns) {
  for (int i = 0; i < 6; ++i) {
    auto* combo = static_cast<CQdComboBoxField*>(
        AddField(new CQdComboBoxTypedField<int>(kFirstCombo + i, &bound_[static_cast<size_t>(i)])));
    combos_[static_cast<size_t>(i)] = combo;
    if (combo) combo->setNotifySelChanged([this, i] { OnColumnSelChanged(i); });
  }
}

CColumnArrayDialog::~CColumnArrayDialog() = default;

CQdComboBoxField* CColumnArrayDialog::GetCombo(int position) const {
  return position >= 0 && position < 6 ? combos_[static_cast<size_t>(position)] : nullptr;
}

bool CColumnArrayDialog::InitFields() {
  const bool r = CQdFormDialog::InitFields();
  FillColumnLists();
  return r;
}

void CColumnArrayDialog::OnUnitSelectionChange() { FillColumnLists(); }

void CColumnArrayDialog::FillColumnLists() {
  for (int i = 0; i < 6; ++i) {
    CQdComboBoxField* combo = combos_[static_cast<size_t>(i)];
    if (!combo) continue;
    std::vector<CStr> texts;
    columns_.GetColumnChoices(static_cast<unsigned>(i), texts);
    combo->ResetContent();
    for (const CStr& t : texts) combo->AddString(t);
    // A stored value outside the list selects nothing; the position keeps it
    // until the user picks an entry.
    const int value = columns_.GetColumn(i);
    combo->SetCurSel(value < static_cast<int>(texts.size()) ? value : -1, true);
  }
}

void CColumnArrayDialog::OnColumnSelChanged(int position) {
  if (static_cast<unsigned>(position) < 6u) {
    const int sel = combos_[static_cast<size_t>(position)] ? combos_[static_cast<size_t>(position)]->GetCurSel() : -1;
    if (sel >= 0) columns_.SetColumn(position, sel);
  }
  SetModified(true);
}

bool EditColumns(CColumnArrayBase& columns, plat::Window* parent, const CStr& title, int templateId) {
  // Without its template the dialog cannot be shown; nothing was changed, so
  // the caller must not mark its editor modified.
  if (!GetDialogTemplateSize(templateId).created) return false;
  CColumnArrayDialog dlg(columns, parent, templateId);
  dlg.SetTitle(FormatTextWith(CStr(static_cast<unsigned>(CColumnArrayDialog::IDS_TITLE)), title.ToWide()));
  dlg.TrackData(columns);
  return dlg.RunModal();
}
