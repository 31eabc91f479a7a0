#include "gasads/GasAdsStartup.h"

#include <limits>

#include "core/UnitTypes.h"
#include "core/Units.h"

const CFmtNum& SoakTimeFmt() {
  static const CFmtNum fmt(0, 10000, 10, SNumFormatSpec{5, 0, 0}, SNumFormatSpec{5, 0, 0}, UT_Time_Minutes());
  return fmt;
}

const CFmtNum& HeatingMantleRampRateFmt() {
  static const CFmtNum fmt(0.1, 20.0, 10.0, SNumFormatSpec{4, 1, 0}, SNumFormatSpec{0, 1, 0}, UT_AbsTempRate());
  return fmt;
}

const std::array<SPhysParameterPreset, 9>& PhysParameterPresets() {
  static const std::array<SPhysParameterPreset, 9> presets{{
      {u"Aluminophosphate", {2.6, 2.232, 1.48e15, 2.5e-24, 1.3e-29}, false},
      {u"Aluminosilicate", {2.76, 2.369, 1.31e15, 2.5e-24, 1.3e-29}, false},
      {u"Ar", {2.95, 2.53, 7.608e14, 1.63e-24, 3.22e-29}, true},
      {u"Carbon-Graphite (Ross/Olivier)", {3.4, 2.918, 3.845e15, 1.02e-24, 1.05e-29}, false},
      {u"Carbon-Graphite (HK)", {3.4, 2.918, 3.845e15, 1.02e-24, 1.35e-28}, false},
      {u"CO2", {3.23, 2.77, 5.45e14, 2.7e-24, 5e-29}, true},
      {u"N2", {3.0, 2.574, 6.71e14, 1.76e-24, 3.6e-29}, true},
      {u"Other", {3.0, 2.575, 1.5e15, 1e-24, 1e-29}, false},
      {u"Zeolite", {3.04, 2.609, 3.75e15, 8.5e-25, 1.94e-29}, false},
  }};
  return presets;
}

const SPhysParameterPreset* FindPhysParameterPreset(const CStr& name) {
  for (const auto& p : PhysParameterPresets())
    if (name.Std() == p.name) return &p;
  return nullptr;
}

const SPhysParameterPreset& DefaultPhysParameter() {
  // Made after the presets, from the nitrogen row.
  static const SPhysParameterPreset row = *FindPhysParameterPreset(CStr(u"N2"));
  return row;
}

const std::array<const SPhysParameterPreset*, 6>& AdsorbentPresetOrder() {
  static const std::array<const SPhysParameterPreset*, 6> order{
      FindPhysParameterPreset(CStr(u"Aluminophosphate")), FindPhysParameterPreset(CStr(u"Aluminosilicate")),
      FindPhysParameterPreset(CStr(u"Carbon-Graphite (Ross/Olivier)")),
      FindPhysParameterPreset(CStr(u"Carbon-Graphite (HK)")), FindPhysParameterPreset(CStr(u"Zeolite")),
      FindPhysParameterPreset(CStr(u"Other"))};
  return order;
}

const std::array<const SPhysParameterPreset*, 3>& AdsorbatePresetOrder() {
  static const std::array<const SPhysParameterPreset*, 3> order{
      FindPhysParameterPreset(CStr(u"N2")), FindPhysParameterPreset(CStr(u"Ar")), FindPhysParameterPreset(CStr(u"CO2"))};
  return order;
}

const CStr& WizardKryptonMnemonic() {
  static const CStr m(u"Kr");
  return m;
}
const CStr& WizardNitrogenMnemonic() {
  static const CStr m(u"N2");
  return m;
}
