// CUnitSelectionChangeNotify: base of everything that shows converted values
// (editors, dialogs, report editors). Live observers are told, in the order in
// which they were made, when the user has changed unit selections.
#pragma once
#include <list>

class CUnitSelectionChangeNotify {
 public:
  CUnitSelectionChangeNotify();
  CUnitSelectionChangeNotify(const CUnitSelectionChangeNotify&);
  CUnitSelectionChangeNotify& operator=(const CUnitSelectionChangeNotify&) { return *this; }
  virtual ~CUnitSelectionChangeNotify();
  virtual void OnUnitSelectionChange() {}

 private:
  // This observer's place in the list of observers: leaving it is one step,
  // where a search of the list (every editor and report window alive) made
  // closing many windows quadratic.
  std::list<CUnitSelectionChangeNotify*>::iterator entry_;
};

// Calls OnUnitSelectionChange of every live observer, first registered first.
// An observer may be created or destroyed from inside its notification: one
// destroyed during the walk is not called afterwards, one created during it is
// called from the next notification on.
void NotifyUnitSelectionChange();
