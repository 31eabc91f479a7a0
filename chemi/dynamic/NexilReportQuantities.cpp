#include "chemi/dynamic/NexilReportQuantities.h"

#include <limits>

#include "chemi/dynamic/SignalFormats.h"
#include "core/UnitTypes.h"

namespace {

SNumFormatSpec Fixed(int width, int decimals) { return SNumFormatSpec{width, decimals, 0}; }
// Fixed for magnitudes from 0.1 to 999, scientific elsewhere.
SNumFormatSpec Auto(int width, int decimals, int sciDecimals) {
  return SNumFormatSpec{width, decimals, 2, 999, 0.1, sciDecimals};
}

}  // namespace

#define ZAD_NEXIL_FMT(Fn, ...)             \
  const CFmtNum& Fn() {                    \
    static const CFmtNum fmt(__VA_ARGS__); \
    return fmt;                            \
  }

ZAD_NEXIL_FMT(ChemiSpecificVolumeFmt, 0, 20, 0, Auto(8, 5, 3), Auto(0, 5, 3), UT_GasAmountAdsorbed())
ZAD_NEXIL_FMT(SpecificVolumeFmt, -9999.99, 9999.99, 0, Auto(9, 3, 3), Auto(0, 5, 3), UT_GasAmountAdsorbed())
ZAD_NEXIL_FMT(ChemiPoreVolumeFmt, 0, 1000, 1, Fixed(9, 6), Fixed(0, 6), UT_Volume())
ZAD_NEXIL_FMT(LangmuirTransformFlowingFmt, 0, 99999.999, 1, Fixed(9, 3), Fixed(0, 3),
              UT_GasPressure().Combine(UT_GasAmountAdsorbedInv()))
ZAD_NEXIL_FMT(MetalDispersionFmt, 0, 100, 1, Fixed(8, 4), Fixed(0, 4), UT_Percentage())
ZAD_NEXIL_FMT(MetalPercentFmt, 0, 100, 0, Fixed(6, 2), Fixed(0, 2), UT_Percentage())
ZAD_NEXIL_FMT(MetalSurfaceAreaFmt, 0, 1000, 0, Fixed(9, 4), Fixed(0, 4), UT_SurfaceArea())
ZAD_NEXIL_FMT(MonolayerVolumeFmt, 0, 1000, 0, Fixed(8, 3), Fixed(0, 3), UT_Volume())
ZAD_NEXIL_FMT(CrystalliteSizeFmt, 0, 1000, 0, Fixed(9, 4), Fixed(0, 4), UT_SmallLength())
ZAD_NEXIL_FMT(AdsDenConvFactorFmt, 1e-07, 1, 0.0015468, Fixed(9, 7), Fixed(9, 7), NoUnits())
ZAD_NEXIL_FMT(ChemiBETTransformFmt, 0, std::numeric_limits<double>::max(), 0, Fixed(9, 6), Fixed(0, 6),
              UT_GasAmountAdsorbedInv())
ZAD_NEXIL_FMT(PhysicalVolumeFmt, 0, 1000, 0, Fixed(8, 5), Fixed(0, 5), GetPhysicalVolumeUnit())
ZAD_NEXIL_FMT(ReportHeatingRateFmt, 0.1, 100, 10, Fixed(6, 2), Fixed(0, 2), UT_AbsTempRate())
namespace {
// Heats and activation energies are kept in kJ/mol, and labelled so.
const CUnits& KiloJoulePerMole() {
  static const CUnits u("UT_MolarEnergyKJ", uint16_t{5777});
  return u;
}
}  // namespace
ZAD_NEXIL_FMT(ChemiHeatOfAdsorptionFmt, 0.001, 1000, 1, Fixed(8, 3), Fixed(0, 3), KiloJoulePerMole())

ZAD_NEXIL_FMT(BTIntervalFmt, 1, 99, 1, Fixed(2, 0), Fixed(0, 0), NoUnits())
ZAD_NEXIL_FMT(SaturationPeaksFmt, 1, 999, 1, Fixed(3, 0), Fixed(0, 0), NoUnits())


const CUnits& UT_Volts() {
  static const CUnits u("UT_Volts", uint16_t{21393});
  return u;
}

const CUnits& UT_Hertz() {
  static const CUnits u("UT_Hertz", uint16_t{21397});
  return u;
}

ZAD_NEXIL_FMT(ArbitrarySignalFmt, -20, 20, 0, Auto(9, 5, 4), Auto(0, 5, 4), NoUnits())
ZAD_NEXIL_FMT(AuxInputSignalFmt, -200, 1200, 0, Fixed(7, 2), Fixed(7, 2), NoUnits())
ZAD_NEXIL_FMT(VoltageFmt, -15, 15, 0, Fixed(6, 2), Fixed(6, 2), UT_Volts())
ZAD_NEXIL_FMT(FrequencyFmt, 0, 999.9, 60, Fixed(5, 1), Fixed(0, 1), UT_Hertz())
ZAD_NEXIL_FMT(MassSpecSignalFmt, -999999.9, 999999.9, 0, Fixed(11, 3), Fixed(0, 3), NoUnits())
ZAD_NEXIL_FMT(MetalWeightFmt, 1, 500, 1, Fixed(7, 3), Fixed(7, 3), UT_InvalidUnits())
ZAD_NEXIL_FMT(ChemiTemperature16Fmt, 20, 275, 245, Fixed(3, 0), Fixed(3, 0), UT_Temperature())
ZAD_NEXIL_FMT(NexilGeneric1Fmt, std::numeric_limits<double>::min(), std::numeric_limits<double>::max(), 0, Fixed(12, 1),
              Fixed(12, 1), NoUnits())
ZAD_NEXIL_FMT(NexilGeneric2Fmt, std::numeric_limits<double>::min(), std::numeric_limits<double>::max(), 0, Fixed(12, 2),
              Fixed(12, 2), NoUnits())
ZAD_NEXIL_FMT(NexilGeneric3Fmt, std::numeric_limits<double>::min(), std::numeric_limits<double>::max(), 0, Fixed(12, 3),
              Fixed(12, 3), NoUnits())
ZAD_NEXIL_FMT(FlowChemVacuumLevelFmt, 1, 30, 1, Fixed(2, 0), Fixed(0, 0), UT_GasVacLevel())

#undef ZAD_NEXIL_FMT
