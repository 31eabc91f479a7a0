#include "reports/spc/SPCVarComboBox.h"

#include "reports/spc/SPCVarList.h"

CSPCVarComboBox::CSPCVarComboBox(const CBaseSPCVarList& list, int controlId, uint16_t* boundId)
    : CQdComboBoxField(controlId), list_(list), boundId_(boundId) {
  const auto entries = list_.GetVariables();
  for (size_t i = 0; i < entries.size(); ++i) {
    const bool selected = boundId_ && entries[i]->GetId() == *boundId_;
    AddItem(entries[i]->GetName(1), static_cast<int>(i), selected);
  }
}

int CSPCVarComboBox::SetCurSel(int index, bool select) {
  const int before = GetCurSel();
  const int r = CQdComboBoxField::SetCurSel(index, select);
  // The base asks the hook only when the control and its record disagree; a
  // selection the program makes is stored as well (storing twice is harmless).
  if (select && before != GetCurSel()) StoreSelection();
  return r;
}

bool CSPCVarComboBox::StoreSelection() {
  int pos = GetCurSel();
  if (pos < 0) pos = 0;
  const auto entries = list_.GetVariables();
  if (!boundId_ || static_cast<size_t>(pos) >= entries.size()) return false;
  *boundId_ = entries[static_cast<size_t>(pos)]->GetId();
  return true;
}
