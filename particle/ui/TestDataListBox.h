// CTestDataListBox: the combo box with which a report's options pick one test
// of a test list: each present test, the first and the last test, and where
// the report allows it the combination of the tests. The bound selector is
// matched by item text when saved, so the box stays right when tests come and
// go between loading and saving.
#pragma once

#include <cstdint>

#include "forms/QdComboField.h"

struct zEvent;

class CTestDataList;

class CTestDataListBox : public CQdComboBoxField {
 public:
  CTestDataListBox(int controlId, uint16_t* selector, bool offerCombination, const CTestDataList* list);

  const void* GetDataAddress() const override { return selector_; }
  // Lists the choices; a test the list no longer reaches becomes the last.
  void Load() override;
  // The selected item's text back to its selector; then "value changed".
  bool Save() override;
  // A new selection is only taken on saving.
  bool OnSelectionChange() override { return true; }

 private:
  // A click (the list opening) shows the tests as they are now.
  int OnClicked(zEvent*);

  uint16_t* selector_;
  bool offerCombination_;
  const CTestDataList* list_;
};
