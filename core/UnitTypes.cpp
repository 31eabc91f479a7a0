// The data of the unit system: selections, unit types, links and dialog rows.
// Values are the system's; the logarithmic and root types are derived from
// their base types when first made, so the two can never drift apart.
#include "core/UnitTypes.h"

#include <cmath>

#include "core/UnitSelection.h"

using NBaseUnit::SChoice;
using NBaseUnit::SUnitChoice;

#define ZAD_SELECTION(Name, ...)                                                    \
  std::shared_ptr<CUnitSelection> UnitSelection_##Name() {                          \
    static const auto p = CUnitSelection::Create(CStr(#Name), {__VA_ARGS__});       \
    return p;                                                                       \
  }

ZAD_SELECTION(AbsAnlTemp, {57, 10123}, {56, 10121})
ZAD_SELECTION(AbsTemp, {54, 10123}, {53, 10121})
ZAD_SELECTION(Area_cm, {49, 10197}, {50, 10203})
ZAD_SELECTION(BJHPoreDim, {29, 10107}, {30, 10011}, {31, 10009})
ZAD_SELECTION(Poresize, {2, 10009}, {3, 10011})
ZAD_SELECTION(Cumulative, {6, 10017}, {7, 10019})
ZAD_SELECTION(GasAdsorbed, {26, 10103}, {27, 10105}, {28, 10186})
ZAD_SELECTION(GasPressure, {32, 10074}, {33, 10109}, {34, 10076}, {35, 10184}, {36, 10182}, {37, 10051})
ZAD_SELECTION(GasPressureFlowChem, {75, 10051}, {68, 10125}, {70, 10053}, {69, 10074}, {72, 10076},
              {71, 10109}, {74, 10182}, {73, 10184})
ZAD_SELECTION(GasPressureSym, {38, 10113}, {39, 10117})
ZAD_SELECTION(GaugePressure, {12, 10191}, {21, 10193})
ZAD_SELECTION(Intrusion, {66, 10266}, {67, 10268})
ZAD_SELECTION(LengthVolume, {59, 10162}, {58, 10164})
ZAD_SELECTION(Length_cm, {47, 10195}, {48, 10201})
ZAD_SELECTION(Pressure, {12, 10051}, {22, 10125}, {23, 10211}, {13, 10053}, {21, 10074}, {14, 10076},
              {16, 10109}, {17, 10182}, {15, 10184})
ZAD_SELECTION(Relation, {5, 10013}, {4, 10015})
ZAD_SELECTION(Length, {1, 10006}, {0, 10003}, {18, 10057})
ZAD_SELECTION(Viscosity, {19, 10070}, {20, 10072})
ZAD_SELECTION(VolumeAbsolute, {60, 10166}, {61, 10168})
ZAD_SELECTION(VolumeSpecific, {62, 10170}, {63, 10172}, {64, 10174}, {65, 10176})
ZAD_SELECTION(Volume_cm, {51, 10199}, {52, 10205})

#undef ZAD_SELECTION

std::shared_ptr<CUnitSelection> GetParticleCircleAreaUnitType() {
  static const auto p = CUnitSelection::Create(CStr(u"ParticleCircleArea"), {{2, 10009}, {3, 10011}});
  return p;
}

namespace {
// PressureRate has no accessor of its own: UT_PressureRate makes it.
std::shared_ptr<CUnitSelection> PressureRateSelection() {
  static const auto p = CUnitSelection::Create(CStr(u"PressureRate"), {{12, 10078}, {13, 10080}});
  return p;
}
}  // namespace

#define ZAD_UNIT_TYPE(Type, Selection, Show, ...)                                    \
  const CUnits& Type() {                                                            \
    static const CUnits u(#Type, Selection, std::vector<SUnitChoice>{__VA_ARGS__}, Show); \
    return u;                                                                       \
  }

constexpr double kC = kCelsiusOffset;

ZAD_UNIT_TYPE(UT_AbsAnlTemp, UnitSelection_AbsAnlTemp(), true, {57, 10122, 1, 0}, {56, 10120, 1, -kC})
ZAD_UNIT_TYPE(UT_AbsTemp, UnitSelection_AbsTemp(), true, {54, 10122, 1, 0}, {53, 10120, 1, -kC})
ZAD_UNIT_TYPE(UT_AbsTempInternalC, UnitSelection_AbsTemp(), true, {54, 10122, 1, kC}, {53, 10120, 1, 0})
ZAD_UNIT_TYPE(UT_AbsTempRate, UnitSelection_AbsTemp(), false, {54, 10130, 1, 0}, {53, 10128, 1, 0})
ZAD_UNIT_TYPE(UT_RelTemp, UnitSelection_AbsTemp(), true, {54, 10122, 1, 0}, {53, 10120, 1, 0})
ZAD_UNIT_TYPE(UT_Area_cm, UnitSelection_Area_cm(), true, {49, 10198, 1, 0}, {50, 10204, 0.15500031000061998, 0})
ZAD_UNIT_TYPE(UT_BJHPoreDim, UnitSelection_BJHPoreDim(), false, {29, 10106, 1, 0}, {30, 10010, 0.5, 0},
              {31, 10008, 1, 0})
ZAD_UNIT_TYPE(UT_BJHPoreDim_Inv, UnitSelection_BJHPoreDim(), false, {29, 10106, 1, 0}, {30, 10010, 2, 0},
              {31, 10008, 1, 0})
ZAD_UNIT_TYPE(UT_CircleArea, UnitSelection_Poresize(), false, {2, 10008, 1, 0}, {3, 10010, 0.5, 0})
ZAD_UNIT_TYPE(UT_CircleArea_Inv, UnitSelection_Poresize(), false, {2, 10008, 1, 0}, {3, 10010, 2, 0})
ZAD_UNIT_TYPE(UT_Cumulative, UnitSelection_Cumulative(), true, {6, 10016, 1, 0}, {7, 10018, 1, 0})
ZAD_UNIT_TYPE(UT_Cumulative_Sieve, UnitSelection_Cumulative(), false, {6, 10020, 1, 0}, {7, 10022, 1, 0})
ZAD_UNIT_TYPE(UT_Cumulative_Std, UnitSelection_Cumulative(), false, {6, 10016, 1, 0}, {7, 10018, 1, 0})
ZAD_UNIT_TYPE(UT_DifferentialArea, UnitSelection_Length(), true, {1, 10038, 1, 0}, {0, 10036, 10, 0},
              {18, 10313, 10000, 0})
ZAD_UNIT_TYPE(UT_DifferentialVolume, UnitSelection_Length(), true, {1, 10034, 1, 0}, {0, 10032, 10, 0},
              {18, 10311, 10000, 0})
ZAD_UNIT_TYPE(UT_SmallLength, UnitSelection_Length(), true, {1, 10005, 1, 0}, {0, 10002, 0.1, 0},
              {18, 10058, 0.0001, 0})
ZAD_UNIT_TYPE(UT_SmallLength_Inv, UnitSelection_Length(), true, {1, 10049, 1, 0}, {0, 10047, 10, 0},
              {18, 10060, 10000, 0})
ZAD_UNIT_TYPE(UT_GasAmountAdsorbed, UnitSelection_GasAdsorbed(), true, {26, 10102, 0.04461477373617499, 0},
              {27, 10104, 1, 0}, {28, 10185, 44.614773736174996, 0})
ZAD_UNIT_TYPE(UT_GasAmountAdsorbedAbs, UnitSelection_GasAdsorbed(), true, {26, 10098, 0.04461477373617499, 0},
              {27, 10100, 1, 0}, {28, 10187, 44.614773736174996, 0})
ZAD_UNIT_TYPE(UT_GasAmountAdsorbedInv, UnitSelection_GasAdsorbed(), true, {26, 10142, 22.4141, 0},
              {27, 10144, 1, 0}, {28, 10189, 0.0224141, 0})
ZAD_UNIT_TYPE(UT_GasAmountPerMin, UnitSelection_GasAdsorbed(), true, {26, 10307, 0.04461477373617499, 0},
              {27, 10045, 1, 0}, {28, 10309, 44.614773736174996, 0})
ZAD_UNIT_TYPE(UT_GasPressure, UnitSelection_GasPressure(), true, {32, 10075, 0.1333224, 0},
              {33, 10108, 1.333224, 0}, {34, 10077, 1, 0}, {35, 10183, 0.0013157894736842105, 0},
              {36, 10181, 0.00133322, 0}, {37, 10052, 0.01933684210526316, 0})
ZAD_UNIT_TYPE(UT_GasPressureInv, UnitSelection_GasPressure(), true, {32, 10087, 7.500615050434135, 0},
              {33, 10160, 0.7500615050434136, 0}, {34, 10089, 1, 0}, {35, 10250, 760, 0},
              {36, 10252, 750.0637554192107, 0}, {37, 10083, 51.71475231355471, 0})
ZAD_UNIT_TYPE(UT_GasPressureRate, UnitSelection_GasPressure(), true, {32, 10132, 0.133322, 0},
              {33, 10134, 1.33322, 0}, {34, 10136, 1, 0}, {35, 10253, 0.0013157894736842105, 0},
              {36, 10255, 0.00133322, 0}, {37, 10257, 0.01933684210526316, 0})
ZAD_UNIT_TYPE(UT_GasPressureRateMin, UnitSelection_GasPressure(), true, {32, 10154, 0.133322, 0},
              {33, 10156, 1.33322, 0}, {34, 10158, 1, 0}, {35, 10259, 0.0013157894736842105, 0},
              {36, 10261, 0.00133322, 0}, {37, 10263, 0.01933684210526316, 0})
ZAD_UNIT_TYPE(UT_GasVacLevel, UnitSelection_GasPressure(), true, {32, 10124, 0.133322, 0},
              {33, 10110, 1.33322, 0}, {34, 10126, 1, 0})
ZAD_UNIT_TYPE(UT_GasPressureFlowChem, UnitSelection_GasPressureFlowChem(), true, {75, 10052, 1, 0},
              {68, 10124, 6894.733260751225, 0}, {70, 10054, 0.006894757, 0}, {69, 10075, 6.8947332607512255, 0},
              {72, 10077, 51.71475231355471, 0}, {71, 10108, 68.94801306477953, 0},
              {74, 10181, 0.06894733260751225, 0}, {73, 10183, 0.06804572672836146, 0})
ZAD_UNIT_TYPE(UT_GasPo, UnitSelection_GasPressureSym(), true, {38, 10114, 1, 0}, {39, 10118, 1, 0})
ZAD_UNIT_TYPE(UT_GasPressureSym, UnitSelection_GasPressureSym(), false, {38, 10112, 1, 0}, {39, 10116, 1, 0})
ZAD_UNIT_TYPE(UT_RelativePressure, UnitSelection_GasPressureSym(), true, {38, 10138, 1, 0}, {39, 10140, 1, 0})
ZAD_UNIT_TYPE(UT_InvRelativePressure, UnitSelection_GasPressureSym(), true, {38, 10306, 1, 0},
              {39, 10305, 1, 0})
ZAD_UNIT_TYPE(UT_GaugePressure, UnitSelection_GaugePressure(), true, {12, 10192, 1, 0},
              {21, 10194, 6.8947332607512255, 0})
ZAD_UNIT_TYPE(UT_GaugePressureRate, UnitSelection_GaugePressure(), true, {12, 10208, 1, 0},
              {21, 10210, 6.8947332607512255, 0})
ZAD_UNIT_TYPE(UT_Intrusion, UnitSelection_Intrusion(), true, {66, 10265, 1, 0}, {67, 10267, 1000, 0})
ZAD_UNIT_TYPE(UT_IntrusionEquil, UnitSelection_Intrusion(), true, {66, 10273, 1, 0}, {67, 10275, 1, 0})
ZAD_UNIT_TYPE(UT_IntrusionSpecific, UnitSelection_Intrusion(), true, {66, 10269, 1, 0}, {67, 10271, 1000, 0})
ZAD_UNIT_TYPE(UT_Length_cm, UnitSelection_Length_cm(), true, {47, 10196, 1, 0}, {48, 10202, 0.39370078740157477, 0})
ZAD_UNIT_TYPE(UT_Pressure, UnitSelection_Pressure(), true, {12, 10052, 1, 0}, {22, 10124, 6894.733260751225, 0},
              {23, 10212, 0.070306958, 0}, {13, 10054, 0.006894757, 0}, {21, 10075, 6.8947332607512255, 0},
              {14, 10077, 51.71475231355471, 0}, {16, 10108, 68.94801306477953, 0},
              {17, 10181, 0.06894733260751225, 0}, {15, 10183, 0.06804572672836146, 0})
ZAD_UNIT_TYPE(UT_Pressure_Inv, UnitSelection_Pressure(), true, {12, 10083, 1, 0}, {13, 10085, 145.03773773, 0},
              {21, 10087, 0.1450377377, 0}, {14, 10089, 0.0193367747, 0})
ZAD_UNIT_TYPE(UT_Pressure_Inv_Sqr, UnitSelection_Pressure(), true, {12, 10091, 1, 0},
              {13, 10093, 21035.9453658, 0}, {21, 10095, 0.0210359454, 0}, {14, 10097, 0.0003739109, 0})
ZAD_UNIT_TYPE(UT_PressureRate, PressureRateSelection(), true, {12, 10079, 1, 0}, {13, 10081, 0.006894757, 0})
ZAD_UNIT_TYPE(UT_RelationValue, UnitSelection_Relation(), true, {5, 10012, 1, 0}, {4, 10014, 100, 0})
ZAD_UNIT_TYPE(UT_Viscosity, UnitSelection_Viscosity(), true, {19, 10071, 1, 0}, {20, 10073, 1, 0})
ZAD_UNIT_TYPE(UT_VolumeAbsolute, UnitSelection_VolumeAbsolute(), true, {60, 10167, 1, 0}, {61, 10169, 1, 0})
ZAD_UNIT_TYPE(UT_VolumeSpecific, UnitSelection_VolumeSpecific(), true, {62, 10171, 1, 0}, {63, 10173, 10, 0},
              {64, 10175, 100, 0}, {65, 10177, 1000, 0})
ZAD_UNIT_TYPE(UT_Volume_cm, UnitSelection_Volume_cm(), true, {51, 10200, 1, 0}, {52, 10206, 0.06102374409473227, 0})

#undef ZAD_UNIT_TYPE

namespace {

// A type that holds a logarithm or root of its base type's quantity: every
// choice of the base type gives one choice here, with the base's id and the
// conversion that keeps "shown value = transform(shown base value)".
std::vector<SUnitChoice> Derived(const CUnits& base, uint16_t label, bool root, double (*logf)(double)) {
  std::vector<SUnitChoice> r;
  for (const auto& c : base.Factors().front()->choices) {
    if (root)
      r.push_back({c.id, label, std::sqrt(c.factor), 0.0});
    else
      r.push_back({c.id, label, 1.0, c.factor == 1.0 ? 0.0 : logf(c.factor)});
  }
  return r;
}

double Ln(double x) { return std::log(x); }
double Log10(double x) { return std::log10(x); }

}  // namespace

const CUnits& UT_GasLnPressure() {
  static const CUnits u("UT_GasLnPressure", UnitSelection_GasPressure(),
                        Derived(UT_GasPressure(), 10046, false, Ln), true);
  return u;
}

const CUnits& UT_GasLogPressure() {
  static const CUnits u("UT_GasLogPressure", UnitSelection_GasPressure(),
                        Derived(UT_GasPressure(), 10046, false, Log10), true);
  return u;
}

const CUnits& UT_GasSqrtPressure() {
  static const CUnits u = [] {
    auto choices = Derived(UT_GasPressure(), 0, true, nullptr);
    // Each choice has a label of its own (the root of its pressure unit).
    const uint16_t labels[] = {10225, 10227, 10229, 10231, 10233, 10235};
    for (size_t i = 0; i < choices.size() && i < std::size(labels); ++i) choices[i].label = labels[i];
    return CUnits("UT_GasSqrtPressure", UnitSelection_GasPressure(), std::move(choices), true);
  }();
  return u;
}

const CUnits& UT_GasLogAmountAdsorbed() {
  static const CUnits u("UT_GasLogAmountAdsorbed", UnitSelection_GasAdsorbed(),
                        Derived(UT_GasAmountAdsorbed(), 10046, false, Log10), true);
  return u;
}

#define ZAD_FIXED_UNIT(Type, Label)           \
  const CUnits& Type() {                     \
    static const CUnits u(#Type, uint16_t{Label}); \
    return u;                                \
  }

ZAD_FIXED_UNIT(UT_Area, 10040)
ZAD_FIXED_UNIT(UT_AtomicArea, 10294)
ZAD_FIXED_UNIT(UT_Current, 10328)
ZAD_FIXED_UNIT(UT_Density, 10331)
ZAD_FIXED_UNIT(UT_Energy, 10028)
ZAD_FIXED_UNIT(UT_GasFlowRate, 10045)
ZAD_FIXED_UNIT(UT_freeSpaceVolume, 10291)
ZAD_FIXED_UNIT(UT_Volume_STP, 10026)
ZAD_FIXED_UNIT(UT_GraphicSize, 10202)
ZAD_FIXED_UNIT(UT_InvalidUnits, 10046)
ZAD_FIXED_UNIT(UT_Mass, 10056)
ZAD_FIXED_UNIT(UT_MolarEnergy, 10043)
ZAD_FIXED_UNIT(UT_PercentFullScale, 10320)
ZAD_FIXED_UNIT(UT_PercentPerMin, 10316)
ZAD_FIXED_UNIT(UT_PercentPerMinSquared, 10318)
ZAD_FIXED_UNIT(UT_Percentage, 10014)
ZAD_FIXED_UNIT(UT_SurfaceArea, 10030)
ZAD_FIXED_UNIT(UT_Temperature, 10063)
ZAD_FIXED_UNIT(UT_Time_Hours, 10304)
ZAD_FIXED_UNIT(UT_Time_Minutes, 10065)
ZAD_FIXED_UNIT(UT_Time_Seconds, 10067)
ZAD_FIXED_UNIT(UT_TubeDiameter, 10282)
ZAD_FIXED_UNIT(UT_Volume, 10024)
ZAD_FIXED_UNIT(UT_Weight, 10056)

#undef ZAD_FIXED_UNIT

std::vector<SUnitSelectionLink> UnitSelectionLinkTable() {
  return {
      {UnitSelection_BJHPoreDim(), UnitSelection_Poresize(), {{29, 2}, {31, 2}, {30, 3}}},
      {UnitSelection_GasPressure(), UnitSelection_GasPressureFlowChem(),
       {{32, 69}, {33, 71}, {34, 72}, {35, 73}, {36, 74}, {37, 75}}},
  };
}

std::vector<SUnitSelDlgEntry> UnitSelDlgRows() {
  return {
      {UnitSelection_GasAdsorbed(), 100, {28, 26, 27}},
      {UnitSelection_Length(), 103, {18, 0, 1}},
      {UnitSelection_BJHPoreDim(), 108, {29, 31, 30}},
      {UnitSelection_GasPressure(), 111, {32, 33, 34, 35, 36, 37}},
      {UnitSelection_Pressure(), 117, {13, 12}},
      {UnitSelection_GasPressureSym(), 121, {38, 39}},
      {UnitSelection_AbsTemp(), 123, {54, 53}},
      {UnitSelection_AbsAnlTemp(), 125, {57, 56}},
      {UnitSelection_Intrusion(), 127, {66, 67}},
      {UnitSelection_GaugePressure(), 119, {12, 21}},
      {UnitSelection_Length_cm(), 106, {47, 48}},
      {UnitSelection_Area_cm(), 129, {49, 50}},
      {UnitSelection_Volume_cm(), 131, {51, 52}},
      {GetParticleCircleAreaUnitType(), 135, {2, 3}},
      {UnitSelection_LengthVolume(), 137, {58, 59}},
      {UnitSelection_Viscosity(), 149, {20, 19}},
      {UnitSelection_VolumeAbsolute(), 139, {60, 61}},
      {UnitSelection_VolumeSpecific(), 143, {62, 63, 64, 65}},
      {UnitSelection_Cumulative(), 133, {6, 7}},
      {UnitSelection_Relation(), 147, {4, 5}},
  };
}

void CreateAllUnitSelections() {
  UnitSelDlgRows();  // every selection with a dialog row
  UnitSelection_Poresize();
  UnitSelection_GasPressureFlowChem();
  PressureRateSelection();
}
