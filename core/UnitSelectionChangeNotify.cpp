#include "core/UnitSelectionChangeNotify.h"

#include <list>

namespace {

struct SObservers {
  std::list<CUnitSelectionChangeNotify*> list;
  int walking = 0;  // > 0 while a notification runs: removals only null entries
};

SObservers& Observers() {
  static SObservers observers;
  return observers;
}

}  // namespace

CUnitSelectionChangeNotify::CUnitSelectionChangeNotify() {
  auto& o = Observers();
  entry_ = o.list.insert(o.list.end(), this);
}
CUnitSelectionChangeNotify::CUnitSelectionChangeNotify(const CUnitSelectionChangeNotify&) {
  auto& o = Observers();
  entry_ = o.list.insert(o.list.end(), this);
}

CUnitSelectionChangeNotify::~CUnitSelectionChangeNotify() {
  auto& o = Observers();
  // During a walk the entry stays, emptied, so that the walk's place in the
  // list stays valid; the walk takes the empty entries out at its end.
  if (o.walking > 0)
    *entry_ = nullptr;
  else
    o.list.erase(entry_);
}

void NotifyUnitSelectionChange() {
  auto& o = Observers();
  // Walk only the entries present at the start; the list's iterators stay
  // valid when entries are appended.
  auto end = o.list.end();
  size_t count = o.list.size();
  ++o.walking;
  auto it = o.list.begin();
  for (size_t i = 0; i < count && it != end; ++i, ++it)
    if (*it) (*it)->OnUnitSelectionChange();
  --o.walking;
  if (o.walking == 0) o.list.remove(nullptr);
}
