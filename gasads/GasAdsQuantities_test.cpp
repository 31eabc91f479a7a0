#include "gasads/GasAdsQuantities.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/PressureQuantities.h"

namespace {

TEST(GasAdsQuantities, NewQuantitiesStartAtTheirDescriptorsDefault) {
  DSoakTemp soak;
  EXPECT_EQ(30, soak.GetValue());
  EXPECT_EQ(&SoakTempFmt(), &soak.GetFmt());
  EXPECT_EQ(5, UIEquilibrationInterval().GetValue());
  EXPECT_EQ(0.000062, DNonIdeality().GetValue());
  EXPECT_EQ(0.0001, DQuantityDosed().GetValue());
  EXPECT_EQ(static_cast<double>(295.15f), DAmbientTemperature().GetValue());
  EXPECT_EQ(static_cast<double>(283.15f), AmbientTemperatureFmt().minimum);
}

TEST(GasAdsQuantities, RangesAreInclusiveAtDisplayPrecision) {
  struct SCase {
    const CFmtNum& fmt;
    double value;
    bool in;
  } cases[] = {
      {SoakTempFmt(), 450, true},      {SoakTempFmt(), 451, false},
      {SoakTempFmt(), 20, true},       {SoakTempFmt(), 19, false},
      {AmbientTemperatureFmt(), 283.15, true},
      {NonIdealityFmt(), -1, true},    {NonIdealityFmt(), 1, true},
      {PressureRelFmt(), 1, true},     {PressureRelFmt(), 1.000000001, false},
      {SpcGenericFmt(), 0, true},      {SpcGenericFmt(), -0.000000001, false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.in, c.fmt.IsInRange(c.value)) << c.value;
}

}  // namespace
