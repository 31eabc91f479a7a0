#include "core/GenericQuantities.h"

#include <limits>

#include "core/Units.h"

namespace {

CFmtNum MakeGeneric(int decimals) {
  return CFmtNum(std::numeric_limits<double>::min(), std::numeric_limits<double>::max(), 0.0,
                 SNumFormatSpec{12, decimals, 0}, SNumFormatSpec{0, decimals, 0}, NoUnits());
}

}  // namespace

const CFmtNum& GenericFmt() {
  static const CFmtNum fmt(-10000, 10000, 0, SNumFormatSpec{11, 4, 0}, SNumFormatSpec{0, 4, 0}, NoUnits());
  return fmt;
}

const CFmtNum& Generic0Fmt() {
  static const CFmtNum fmt = MakeGeneric(0);
  return fmt;
}

const CFmtNum& Generic1Fmt() {
  static const CFmtNum fmt = MakeGeneric(1);
  return fmt;
}

const CFmtNum& Generic4Fmt() {
  static const CFmtNum fmt = MakeGeneric(4);
  return fmt;
}

const CFmtNum& Generic6Fmt() {
  static const CFmtNum fmt = MakeGeneric(6);
  return fmt;
}
