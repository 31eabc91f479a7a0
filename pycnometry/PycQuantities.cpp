#include "pycnometry/PycQuantities.h"

#include <iterator>

#include "core/UnitSelection.h"
#include "core/UnitTypes.h"

namespace {

enum : unsigned {
  IDS_NOT_AVAILABLE = 10400,
  IDS_UNIT_POINTS = 10324,
  IDS_UNIT_CYCLES = 10326,
  IDS_UNIT_THERMAL_EXPANSION = 10329,
  IDS_UNIT_PSIA = 10052,
  IDS_UNIT_KPA = 10075,
  IDS_ANAL_TYPE_FIRST = 23995,
  IDS_EXCLUDE_STATE_FIRST = 24035,
  IDS_SPC_TYPE_FIRST = 24071,
};

SNumFormatSpec Fixed(int width, int decimals) { return SNumFormatSpec{width, decimals, 0}; }

CFmtNum Fmt(double lo, double hi, double dflt, SNumFormatSpec edit, SNumFormatSpec display, const CUnits& units) {
  return CFmtNum(lo, hi, dflt, edit, display, units);
}

// Water density, g/cm³, at 1, 2, ... 99 °C.
constexpr double kWater[99] = {
    0.9999018, 0.999943,  0.9999672, 0.9999749, 0.9999666, 0.9999429, 0.9999043, 0.999851,  0.9997836, 0.9997025,
    0.9996079, 0.9995003, 0.9993801, 0.9992474, 0.9991026, 0.9989461, 0.998778,  0.9985986, 0.9984083, 0.9982072,
    0.9979955, 0.9977735, 0.9975414, 0.9972994, 0.9970476, 0.9967864, 0.9965158, 0.996236,  0.9959471, 0.9956495,
    0.9953431, 0.9950281, 0.9947048, 0.9943731, 0.9940333, 0.9936855, 0.9933298, 0.9929663, 0.9925951, 0.9922164,
    0.9918302, 0.9914366, 0.9910358, 0.9906279, 0.9902129, 0.9897909, 0.9893621, 0.9889264, 0.9884841, 0.988035,
    0.9875795, 0.9871174, 0.986649,  0.9861742, 0.9856931, 0.9852058, 0.9847124, 0.9842129, 0.9837073, 0.9831958,
    0.9826784, 0.9821552, 0.9816261, 0.9810913, 0.9805508, 0.9800047, 0.979453,  0.9788957, 0.9783329, 0.9777646,
    0.977191,  0.9766119, 0.9760275, 0.9754378, 0.9748429, 0.9742427, 0.9736373, 0.9730268, 0.9724111, 0.9717904,
    0.9711646, 0.9705338, 0.969898,  0.9692572, 0.9686114, 0.9679608, 0.9673053, 0.9666449, 0.9659796, 0.9653096,
    0.9646348, 0.9639551, 0.9632708, 0.9625817, 0.9618879, 0.9611894, 0.9604863, 0.9597785, 0.9590661};

CStr EnumText(unsigned first, unsigned count, unsigned value) {
  return value < count ? CStr(first + value) : CStr(static_cast<unsigned>(IDS_NOT_AVAILABLE));
}

}  // namespace

// Units are built on first use; a function-local static is safe when two
// threads ask at once.
const CUnits& UT_PycCycles() {
  static const CUnits units("UT_PycCycles", IDS_UNIT_CYCLES);
  return units;
}

const CUnits& UT_PycPoints() {
  static const CUnits units("UT_PycPoints", IDS_UNIT_POINTS);
  return units;
}

const CUnits& UT_PycThermalExpansion() {
  static const CUnits units("UT_PycThermalExpansion", IDS_UNIT_THERMAL_EXPANSION);
  return units;
}

const CUnits& UT_AbsPressure() {
  static const CUnits units("UT_AbsPressure", UnitSelection_GaugePressure(),
                            {{12, IDS_UNIT_PSIA, 1.0, 0}, {21, IDS_UNIT_KPA, NPyc::kKPaPerPsi, 0}}, true);
  return units;
}

namespace NPyc {

#define ZAD_PYC_FMT(Fn, ...)                     \
  const CFmtNum& Fn() {                          \
    static const CFmtNum fmt = Fmt(__VA_ARGS__); \
    return fmt;                                  \
  }

ZAD_PYC_FMT(EquilTimeFmt, 10, 99999, 10, Fixed(5, 0), Fixed(0, 0), UT_Time_Seconds())
ZAD_PYC_FMT(CellVolumeFmt, 0.0001, 9999.9999, 1, Fixed(9, 4), Fixed(0, 4), UT_Volume_cm())
ZAD_PYC_FMT(VezavuPercentFmt, 0, 100, 0, Fixed(6, 2), Fixed(6, 2), UT_Percentage())
ZAD_PYC_FMT(ActiveAreaFmt, 0.0001, 999.9999, 1, Fixed(8, 4), Fixed(0, 4), UT_Area_cm())
ZAD_PYC_FMT(DensityFmt, 0.0001, 99.9999, 1, Fixed(7, 4), Fixed(0, 4), UT_Density())
ZAD_PYC_FMT(EquilRateFmt, 0.0001, 99, 0.005, Fixed(7, 4), Fixed(0, 4), UT_GaugePressureRate())
ZAD_PYC_FMT(LengthFmt, 0.0001, 9.9999, 1, Fixed(6, 4), Fixed(0, 4), UT_Length_cm())
ZAD_PYC_FMT(AbsPressureFmt, 0, 50, 14.7, Fixed(7, 3), Fixed(0, 3), UT_AbsPressure())
ZAD_PYC_FMT(GaugePressureFmt, 0, 19.85, 19.5, Fixed(7, 3), Fixed(0, 3), UT_GaugePressure())
ZAD_PYC_FMT(RunPrecisionFmt, 0.01, 50, 0.05, Fixed(5, 2), Fixed(0, 2), UT_Percentage())
ZAD_PYC_FMT(SampleMassFmt, 0, 25000, 1, Fixed(10, 4), Fixed(0, 4), UT_Mass())
ZAD_PYC_FMT(ThermalExpansionInsertFmt, 0, 200, 0, Fixed(5, 1), Fixed(5, 1), UT_PycThermalExpansion())
ZAD_PYC_FMT(SPCVezavuPercentageFmt, 0, 10, 0, Fixed(6, 2), Fixed(6, 2), UT_Percentage())
ZAD_PYC_FMT(SPCUserParameterFmt, 0, 10, 0, Fixed(10, 3), Fixed(10, 3), NoUnits())
ZAD_PYC_FMT(EquilCyclesFmt, 1, 999, 5, Fixed(3, 0), Fixed(0, 0), UT_PycCycles())
ZAD_PYC_FMT(EquilPointsFmt, 1, 500, 500, Fixed(3, 0), Fixed(0, 0), UT_PycPoints())
ZAD_PYC_FMT(NumCyclesFmt, 1, 999, 10, Fixed(3, 0), Fixed(0, 0), NoUnits())
ZAD_PYC_FMT(NumPurgesFmt, 0, 999, 10, Fixed(3, 0), Fixed(0, 0), NoUnits())
ZAD_PYC_FMT(PieceCountFmt, 1, 99, 1, Fixed(2, 0), Fixed(0, 0), NoUnits())
ZAD_PYC_FMT(FacesFmt, 0, 2, 0, Fixed(1, 0), Fixed(0, 0), NoUnits())
ZAD_PYC_FMT(CubeFacesFmt, 0, 6, 1, Fixed(1, 0), Fixed(0, 0), NoUnits())
ZAD_PYC_FMT(AreaFmt, 0.0001, 999.9999, 1, Fixed(8, 4), Fixed(0, 4), UT_Area_cm())
ZAD_PYC_FMT(ConcentrationFmt, 0, 100, 0, Fixed(8, 4), Fixed(0, 4), UT_Percentage())
ZAD_PYC_FMT(PercentPorosityFmt, 0, 100, 0, Fixed(6, 2), Fixed(0, 2), UT_Percentage())
ZAD_PYC_FMT(PoreVolumeFmt, 0, 99.9999, 1, Fixed(7, 4), Fixed(0, 4), UT_VolumeSpecific())
ZAD_PYC_FMT(RunNumberFmt, 1, 999, 5, Fixed(3, 0), Fixed(0, 0), NoUnits())
ZAD_PYC_FMT(SpecificGravityFmt, 0.0001, 99.9999, 1, Fixed(7, 4), Fixed(0, 4), NoUnits())
ZAD_PYC_FMT(TimeSecondsFmt, 0, 99999, 1, Fixed(5, 0), Fixed(0, 0), UT_Time_Seconds())
ZAD_PYC_FMT(FillPressureFmt, 0, 500, 19.5, Fixed(7, 3), Fixed(0, 3), UT_GaugePressure())
ZAD_PYC_FMT(TemperatureFmt, 0, 52, 20, Fixed(6, 3), Fixed(0, 3), UT_Temperature())
ZAD_PYC_FMT(VolumeFmt, 0.001, 9999.9999, 1, Fixed(9, 4), Fixed(0, 4), UT_Volume_cm())
ZAD_PYC_FMT(PycMinutesFormat, 0, 99999, 0, Fixed(8, 2), Fixed(0, 2), UT_Time_Minutes())
ZAD_PYC_FMT(EquilReportCyclesFmt, 1, 8, 8, Fixed(1, 0), Fixed(0, 0), NoUnits())
ZAD_PYC_FMT(EquilReportPointsFmt, 1, 60, 1, Fixed(2, 0), Fixed(0, 0), NoUnits())
ZAD_PYC_FMT(CycleFmt, 1, 999, 1, Fixed(3, 0), Fixed(0, 0), NoUnits())
ZAD_PYC_FMT(GraphRangeFmt, -10000, 10000, 0, Fixed(11, 4), Fixed(0, 4), NoUnits())
ZAD_PYC_FMT(NSigmaFmt, 0, 9, 3, Fixed(3, 1), Fixed(0, 1), NoUnits())

#undef ZAD_PYC_FMT

double WaterDensity(double t) {
  constexpr int n = static_cast<int>(std::size(kWater));
  // The segment holding t; below 1 °C and above 99 °C the end segments go on.
  int i = 0;
  if (t >= n) i = n - 2;
  else if (t >= 1) i = static_cast<int>(t) - 1;
  if (i > n - 2) i = n - 2;
  const double x0 = i + 1;
  return kWater[i] + (kWater[i + 1] - kWater[i]) * (t - x0);
}

CStr AnalTypeText(const EAnalType& v) { return EnumText(IDS_ANAL_TYPE_FIRST, 6, v); }
CStr ExcludeStateText(const EExcludeStateType& v) { return EnumText(IDS_EXCLUDE_STATE_FIRST, 4, v); }
CStr SPCTypeText(const ESPCTypeOpt& v) { return EnumText(IDS_SPC_TYPE_FIRST, 3, v); }

CStr LegacyCellSizeName(int size, int index) {
  if (index == 0) return CStr(u"None");
  if (index == 1) {
    switch (size) {
      case 1: return CStr(23907u);
      case 10: return CStr(23909u);
      case 100: return CStr(23911u);
      default: return CStr(23906u);
    }
  }
  if (index == 2) {
    switch (size) {
      case 1: return CStr();
      case 10: return CStr(23908u);
      case 100: return CStr(23910u);
      default: return CStr(23905u);
    }
  }
  return CStr();
}

int LegacyCellSizeCount(int size) { return size == 1 ? 2 : 3; }

}  // namespace NPyc
