#include "platform/ui/DesktopStandIn.h"

#include <utility>

namespace plat {

namespace {
DesktopStandIn& Current() {
  static DesktopStandIn s;
  return s;
}
}  // namespace

void SetDesktopStandIn(DesktopStandIn standIn) { Current() = std::move(standIn); }
const DesktopStandIn& GetDesktopStandIn() { return Current(); }

}  // namespace plat
