#include "platform/ui/ExtraControls.h"

#include <mutex>

namespace plat {

void EnsureExtraControlClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterSpinClass();
    RegisterDateTimeClass();
    RegisterListViewClass();
    RegisterGridClass();
  });
}

}  // namespace plat
