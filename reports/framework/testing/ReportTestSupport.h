// A pressure quantity for the report tests: a unit selection with mmHg and
// kPa, a format of two decimals following it, and a dimensionless format.
#pragma once
#include <memory>

#include "core/FmtNum.h"
#include "core/UnitSelection.h"
#include "core/Units.h"
#include "platform/Resources.h"

namespace reporttest {

enum : uint16_t { kMmHg = 64101, kKPa = 64102, kChoiceMmHg = 64103, kChoiceKPa = 64104 };
enum : int32_t { kIdMmHg = 1, kIdKPa = 2 };

struct SPressure {
  CUnitSelection::Ptr selection;
  std::unique_ptr<CFmtNum> format;
  SPressure() {
    auto& r = plat::Resources();
    r.SetString(kMmHg, u"mmHg");
    r.SetString(kKPa, u"kPa");
    r.SetString(kChoiceMmHg, u"mmHg");
    r.SetString(kChoiceKPa, u"kPa");
    selection = CUnitSelection::Create(CStr(u"TestPressure"), {{kIdMmHg, kChoiceMmHg}, {kIdKPa, kChoiceKPa}});
    selection->Select(kIdMmHg);
    CUnits units("UT_TestPressure", selection, {{kIdMmHg, kMmHg, 1.0, 0.0}, {kIdKPa, kKPa, 0.133322, 0.0}}, true);
    SNumFormatSpec spec;
    spec.decimals = 2;
    format = std::make_unique<CFmtNum>(units, spec, spec);
  }
};

inline CFmtNum PlainFormat(int decimals) {
  SNumFormatSpec spec;
  spec.decimals = decimals;
  return CFmtNum(NoUnits(), spec, spec);
}

}  // namespace reporttest
