// CUnitSelectionChangeNotify: base of everything that shows converted values
// (editors, dialogs, report editors). Live observers are told, in the order in
// which they were made, when the user has changed unit selections.
#pragma once

class CUnitSelectionChangeNotify {
 public:
  CUnitSelectionChangeNotify();
  CUnitSelectionChangeNotify(const CUnitSelectionChangeNotify&);
  CUnitSelectionChangeNotify& operator=(const CUnitSelectionChangeNotify&) { return *this; }
  virtual ~CUnitSelectionChangeNotify();
  virtual void OnUnitSelectionChange() {}
};

// Calls OnUnitSelectionChange of every live observer, first registered first.
// An observer may be created or destroyed from inside its notification: one
// destroyed during the walk is not called afterwards, one created during it is
// called from the next notification on.
void NotifyUnitSelectionChange();
