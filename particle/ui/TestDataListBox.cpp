#include "particle/ui/TestDataListBox.h"

#include "forms/EventServer.h"
#include "particle/TestListChoices.h"

CTestDataListBox::CTestDataListBox(int controlId, uint16_t* selector, bool offerCombination, const CTestDataList* list)
    : CQdComboBoxField(controlId, true), selector_(selector), offerCombination_(offerCombination), list_(list) {
  SetStoreOnSelection(false);
  clickedServer_.AddHandler(kEventClicked, static_cast<uint32_t>(controlId), static_cast<uint32_t>(controlId), this,
                            &CTestDataListBox::OnClicked);
}

int CTestDataListBox::OnClicked(zEvent*) {
  Load();
  return 1;
}

void CTestDataListBox::Load() {
  if (!selector_) return;
  ResetContent();
  *selector_ = NPartlib::ShownTestSelector(list_, *selector_);
  int chosen = -1;
  for (const NPartlib::STestChoice& c : NPartlib::TestChoices(list_, offerCombination_)) {
    const int at = AddItem(c.text, c.selector, false);
    if (c.selector == *selector_) chosen = at;
  }
  if (chosen >= 0) SetCurSel(chosen, true);
}

bool CTestDataListBox::Save() {
  if (!selector_) return false;
  const int at = GetCurSel();
  if (at >= 0) *selector_ = NPartlib::TestSelectorOfText(list_, GetText(at), *selector_);
  changedServer_.Fire(this, kEventChanged, static_cast<uint32_t>(GetControlId()), 0, nullptr);
  return true;
}
