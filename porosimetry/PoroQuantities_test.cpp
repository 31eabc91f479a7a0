#include "porosimetry/PoroQuantities.h"

#include <gtest/gtest.h>

TEST(PoroQuantities, NewQuantitiesHoldTheirDefaultsAndLimits) {
  EXPECT_DOUBLE_EQ(DHgDensity().GetValue(), 13.5335);
  EXPECT_DOUBLE_EQ(DHgSurfaceTension().GetValue(), 485);
  EXPECT_DOUBLE_EQ(DContactAngle().GetValue(), 130);
  EXPECT_EQ(UReverberiSizes().GetValue(), 10);
  EXPECT_EQ(UEvacTime().GetValue(), 5);
  EXPECT_EQ(UPointsPerDecade().GetValue(), 0);
  EXPECT_DOUBLE_EQ(DLinearCompressibility().GetValue(), -0.000000274);
  EXPECT_DOUBLE_EQ(DQuadraticCompressibility().GetValue(), 0.000000000000285);
  EXPECT_DOUBLE_EQ(DLinearCompressibility().GetFmt().maximum, 0);
}

TEST(PoroQuantities, RangeAtDisplayPrecision) {
  struct Case {
    double value;
    bool inRange;
  };
  for (Case c : {Case{90.1, true}, Case{179.9, true}, Case{90, false}, Case{180, false}})
    EXPECT_EQ(DContactAngle(c.value).IsInRange(), c.inRange) << c.value;
  for (Case c : {Case{12.99, false}, Case{13, true}, Case{14, true}, Case{14.01, false}})
    EXPECT_EQ(DHgDensity(c.value).IsInRange(), c.inRange) << c.value;
  EXPECT_FALSE(DLinearCompressibility(1e-9).IsInRange());
  EXPECT_TRUE(DQuadraticCompressibility(-1).IsInRange());
  EXPECT_FALSE(UReverberiSizes(1).IsInRange());
  EXPECT_TRUE(UReverberiSizes(20).IsInRange());
}

TEST(PoroQuantities, CompressibilityShowsScientificWithFourDecimals) {
  CStr text = DLinearCompressibility().Format();
  EXPECT_NE(text.ToUtf8().find("2.7400e"), std::string::npos) << text.ToUtf8();
}

TEST(PoroQuantities, AtMostAtDisplayPrecision) {
  DHGTemperature t(33.0);
  EXPECT_TRUE(NHgPoro::IsAtMostAtDisplayPrecision(t, 33.001));  // greater
  EXPECT_TRUE(NHgPoro::IsAtMostAtDisplayPrecision(t, 32.999));  // shows as 33.00
  EXPECT_FALSE(NHgPoro::IsAtMostAtDisplayPrecision(t, 32.9));
}

TEST(PoroQuantities, FixedUnitsShowTheirLabels) {
  EXPECT_EQ(CStr(u"g/mL"), UT_Grams_per_mL().GetLabel());
  EXPECT_EQ(CStr(u"dyn/cm"), UT_Dynes_per_cm().GetLabel());
  EXPECT_EQ(CStr(u"µL/pF"), DPenConstant().GetUnits().GetLabel());
  EXPECT_EQ(CStr(u"µmHg"), DHGEvacPressure().GetUnits().GetLabel());
}
