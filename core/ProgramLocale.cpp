#include "core/ProgramLocale.h"

#include <stdexcept>

void MakeUserLocale(std::locale& out) {
  try {
    out = std::locale("");
  } catch (const std::runtime_error&) {
    out = std::locale::classic();
  }
}

namespace {
std::locale& Current() {
  static std::locale loc = [] {
    std::locale l;
    MakeUserLocale(l);
    return l;
  }();
  return loc;
}
// Built during static initialisation, as the number formats are.
[[maybe_unused]] const std::locale& kBuiltEarly = Current();
}  // namespace

const std::locale& ProgramLocale() { return Current(); }
void SetProgramLocale(const std::locale& loc) { Current() = loc; }
