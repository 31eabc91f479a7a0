// CSPCVarComboBox: the combo box through which an editor picks one variable
// of an SPC variable list. Items are the list's entries in table order (name
// form 1, the position as item data); the item whose id equals the bound u16
// is selected. A change of selection writes the chosen entry's id to the
// bound value; no selection counts as the first entry, the none variable.
#pragma once
#include <cstdint>

#include "forms/QdComboField.h"

class CBaseSPCVarList;

class CSPCVarComboBox : public CQdComboBoxField {
 public:
  CSPCVarComboBox(const CBaseSPCVarList& list, int controlId, uint16_t* boundId);

  const void* GetDataAddress() const override { return boundId_; }
  int SetCurSel(int index, bool select) override;
  bool OnSelectionChange() override { return StoreSelection(); }
  // True when the selected position names an entry and its id was stored.
  bool StoreSelection();

 private:
  const CBaseSPCVarList& list_;
  uint16_t* boundId_;
};
