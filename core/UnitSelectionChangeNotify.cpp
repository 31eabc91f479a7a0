#include "core/UnitSelectionChangeNotify.h"

#include <algorithm>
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

CUnitSelectionChangeNotify::CUnitSelectionChangeNotify() { Observers().list.push_back(this); }
CUnitSelectionChangeNotify::CUnitSelectionChangeNotify(const CUnitSelectionChangeNotify&) {
  Observers().list.push_back(this);
}

CUnitSelectionChangeNotify::~CUnitSelectionChangeNotify() {
  auto& o = Observers();
  if (o.walking > 0)
    std::replace(o.list.begin(), o.list.end(), this, static_cast<CUnitSelectionChangeNotify*>(nullptr));
  else
    o.list.remove(this);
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
