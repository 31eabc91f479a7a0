#include "chemi/dynamic/NexilReportQuantities.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "chemi/dynamic/FlowChemQuantities.h"
#include "chemi/dynamic/SignalFormats.h"
#include "core/UnitTypes.h"

namespace {

struct SDescriptor {
  const char* name;
  const CFmtNum& fmt;
  const CUnits& units;
  int editWidth, editDecimals, displayWidth, displayDecimals;
  double minimum, maximum, defaultValue;
};

// Every format of the family's report quantities as the reports, their
// editors and the statistics must share them.
TEST(NexilReportQuantities, DescriptorsCarryTheirUnitsFormatsAndLimits) {
  const SDescriptor table[] = {
      {"arbitrary signal", ArbitrarySignalFmt(), NoUnits(), 9, 5, 0, 5, -20, 20, 0},
      {"auxiliary input", AuxInputSignalFmt(), NoUnits(), 7, 2, 7, 2, -200, 1200, 0},
      {"voltage", VoltageFmt(), UT_Volts(), 6, 2, 6, 2, -15, 15, 0},
      {"pore volume", ChemiPoreVolumeFmt(), UT_Volume(), 9, 6, 0, 6, 0, 1000, 1},
      {"chemi specific volume", ChemiSpecificVolumeFmt(), UT_GasAmountAdsorbed(), 8, 5, 0, 5, 0, 20, 0},
      {"frequency", FrequencyFmt(), UT_Hertz(), 5, 1, 0, 1, 0, 999.9, 60},
      {"mass-spectrometer signal", MassSpecSignalFmt(), NoUnits(), 11, 3, 0, 3, -999999.9, 999999.9, 0},
      {"dispersion", MetalDispersionFmt(), UT_Percentage(), 8, 4, 0, 4, 0, 100, 1},
      {"metal percent", MetalPercentFmt(), UT_Percentage(), 6, 2, 0, 2, 0, 100, 0},
      {"metal area", MetalSurfaceAreaFmt(), UT_SurfaceArea(), 9, 4, 0, 4, 0, 1000, 0},
      {"metal weight", MetalWeightFmt(), UT_InvalidUnits(), 7, 3, 7, 3, 1, 500, 1},
      {"monolayer volume", MonolayerVolumeFmt(), UT_Volume(), 8, 3, 0, 3, 0, 1000, 0},
      {"physical volume", PhysicalVolumeFmt(), GetPhysicalVolumeUnit(), 8, 5, 0, 5, 0, 1000, 0},
      {"ramp rate", RampRateFmt(), UT_Temperature(), 4, 1, 0, 1, 0.1, 90, 0.1},
      {"conversion factor", AdsDenConvFactorFmt(), NoUnits(), 9, 7, 9, 7, 1e-07, 1, 0.0015468},
      {"specific volume", SpecificVolumeFmt(), UT_GasAmountAdsorbed(), 9, 3, 0, 5, -9999.99, 9999.99, 0},
      {"saturation peaks", SaturationPeaksFmt(), NoUnits(), 3, 0, 0, 0, 1, 999, 1},
      {"16-bit temperature", ChemiTemperature16Fmt(), UT_Temperature(), 3, 0, 3, 0, 20, 275, 245},
      {"crystallite size", CrystalliteSizeFmt(), UT_SmallLength(), 9, 4, 0, 4, 0, 1000, 0},
      {"report heating rate", ReportHeatingRateFmt(), UT_AbsTempRate(), 6, 2, 0, 2, 0.1, 100, 10},
      {"vacuum level", FlowChemVacuumLevelFmt(), UT_GasVacLevel(), 2, 0, 0, 0, 1, 30, 1},
      {"breakthrough intervals", BTIntervalFmt(), NoUnits(), 2, 0, 0, 0, 1, 99, 1},
      {"plain number, one decimal", NexilGeneric1Fmt(), NoUnits(), 12, 1, 12, 1, std::numeric_limits<double>::min(),
       std::numeric_limits<double>::max(), 0},
      {"plain number, two decimals", NexilGeneric2Fmt(), NoUnits(), 12, 2, 12, 2, std::numeric_limits<double>::min(),
       std::numeric_limits<double>::max(), 0},
      {"plain number, three decimals", NexilGeneric3Fmt(), NoUnits(), 12, 3, 12, 3, std::numeric_limits<double>::min(),
       std::numeric_limits<double>::max(), 0},
  };
  for (const SDescriptor& d : table) {
    SCOPED_TRACE(d.name);
    EXPECT_EQ(d.fmt.units.GetLabel(), d.units.GetLabel());
    EXPECT_EQ(d.fmt.editSpec.width, d.editWidth);
    EXPECT_EQ(d.fmt.editSpec.decimals, d.editDecimals);
    EXPECT_EQ(d.fmt.displaySpec.width, d.displayWidth);
    EXPECT_EQ(d.fmt.displaySpec.decimals, d.displayDecimals);
    EXPECT_DOUBLE_EQ(d.fmt.minimum, d.minimum);
    EXPECT_DOUBLE_EQ(d.fmt.maximum, d.maximum);
    EXPECT_DOUBLE_EQ(d.fmt.defaultValue, d.defaultValue);
  }
  EXPECT_EQ(UT_Volts().GetLabel(), CStr(21393u));
  EXPECT_EQ(UT_Hertz().GetLabel(), CStr(21397u));
  EXPECT_EQ(IBTInterval().GetValue(), 1);
  EXPECT_EQ(UChemiTemperature().GetValue(), 245);
}

// A specific volume switches notation by the magnitude shown: 1234.5 in
// scientific notation with 3 decimals, 12.3456 fixed with 5.
TEST(NexilReportQuantities, SpecificVolumeNotationFollowsTheMagnitude) {
  const SNumFormatSpec big = CFmtNum::ResolveNotation(SpecificVolumeFmt().displaySpec, 1234.5);
  EXPECT_EQ(big.notation, 1);
  EXPECT_EQ(big.decimals, 3);
  const SNumFormatSpec mid = CFmtNum::ResolveNotation(SpecificVolumeFmt().displaySpec, 12.3456);
  EXPECT_EQ(mid.notation, 0);
  EXPECT_EQ(mid.decimals, 5);
}

}  // namespace
