#include "chemi/dynamic/program/StepQuantities.h"

#include <gtest/gtest.h>

#include "core/Log.h"
#include "core/UnitSelection.h"
#include "core/UnitTypes.h"

namespace {

// A new object of every step quantity holds its descriptor's default.
TEST(StepQuantities, NewObjectsHoldTheirDefaults) {
  struct Case {
    const char* name;
    double value, expected;
  };
  const Case cases[] = {
      {"DBathTemperature", DBathTemperature().GetValue(), 77.3},
      {"DFilamentCurrent", DFilamentCurrent().GetValue(), 30},
      {"DFilamentTemp", DFilamentTemp().GetValue(), 175},
      {"DFilamentTempTvor", DFilamentTempTvor().GetValue(), 245},
      {"DFlaskTemp", DFlaskTemp().GetValue(), 20},
      {"DGasMixPercent", DGasMixPercent().GetValue(), 50},
      {"DHoldTime", DHoldTime().GetValue(), 2},
      {"DSampleInterval", DSampleInterval().GetValue(), 1},
      {"DSampleTempTvor", DSampleTempTvor().GetValue(), 20},
      {"DTrapTemperature", DTrapTemperature().GetValue(), 20},
      {"DTrapTemperatureRate", DTrapTemperatureRate().GetValue(), 10},
      {"DTrapTemperatureTime", DTrapTemperatureTime().GetValue(), 100},
      {"DZoneTemp", DZoneTemp().GetValue(), 110},
      {"DZoneTempTCD_Tvor", DZoneTempTCD_Tvor().GetValue(), 100},
      {"IRampEndTemp", static_cast<double>(IRampEndTemp().GetValue()), 35},
      {"UFlowRate", static_cast<double>(UFlowRate().GetValue()), 10},
      {"UInjectionCount", static_cast<double>(UInjectionCount().GetValue()), 3},
      {"URepeatMax", static_cast<double>(URepeatMax().GetValue()), 20},
      {"URepeatNbr", static_cast<double>(URepeatNbr().GetValue()), 1},
      {"UVaporSteps", static_cast<double>(UVaporSteps().GetValue()), 3},
      {"DTaskDuration", DTaskDuration().GetValue(), 60},
      {"DTaskHeatingRate", DTaskHeatingRate().GetValue(), 10},
      {"DTaskTemperature", DTaskTemperature().GetValue(), 50},
      {"DSampleIntervalFast", DSampleIntervalFast().GetValue(), 1},
      {"DRefluxTemp", DRefluxTemp().GetValue(), 20},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(c.value, c.expected) << c.name;
}

// Values set through the limits are clamped; below zero is valid for the
// ramp end temperature only because its range says so.
TEST(StepQuantities, LimitedValuesAreClampedToTheRange) {
  IRampEndTemp ramp;
  EXPECT_EQ(-120, ramp.SetLimited(-121));
  EXPECT_EQ(-120, ramp.SetLimited(-120));
  EXPECT_EQ(1100, ramp.SetLimited(1100));
  EXPECT_EQ(1100, ramp.SetLimited(1101));
  UVaporSteps steps;
  EXPECT_EQ(3, steps.SetLimited(2));
  EXPECT_EQ(7, steps.SetLimited(9));
  DSampleTempTvor sample;
  EXPECT_DOUBLE_EQ(-100, sample.SetLimited(-150));
}

TEST(StepQuantities, FormatsShowTheirDecimals) {
  CStr edit = DSampleInterval().FormatField(), shown = DSampleInterval().Format();
  EXPECT_EQ(CStr(u"1.0"), edit.Trim());
  EXPECT_EQ(CStr(u"1.0"), shown.Trim());
  EXPECT_EQ(CStr(u"2.00"), DHoldTime().Format());
}

// The bath temperature is stored in kelvin and shown in the user's choice.
TEST(StepQuantities, BathTemperatureIsStoredInKelvin) {
  const auto selection = UnitSelection_AbsAnlTemp();
  const int32_t before = selection->GetCurrent();
  DBathTemperature bath;
  bool sawKelvin = false, sawCelsius = false;
  for (const auto& choice : selection->GetChoices()) {
    selection->Select(choice.id);
    const CStr text = bath.Format();
    sawKelvin = sawKelvin || text == CStr(u"77.300");
    sawCelsius = sawCelsius || text == CStr(u"-195.850");
  }
  selection->Select(before);
  EXPECT_TRUE(sawKelvin);
  EXPECT_TRUE(sawCelsius);
}

// The service test's rates are flows: whatever unit the user reads gas
// amounts in, 10 stays 10 cm3 STP/min in the field, the text and the value
// read back from it.
TEST(StepQuantities, ServiceFlowRateIsAFlowInEveryAmountUnit) {
  const auto selection = UnitSelection_GasAdsorbed();
  const int32_t before = selection->GetCurrent();
  for (const auto& choice : selection->GetChoices()) {
    selection->Select(choice.id);
    UServiceFlowRate rate;
    EXPECT_EQ(CStr(u"10"), rate.Format().Trim()) << choice.id;
    EXPECT_EQ(CStr(u"cm³ STP/min"), CStr(rate.GetUnits().GetLabel())) << choice.id;
    UServiceFlowRate typed;
    typed.SetFromText(CStr(u"10"));
    EXPECT_EQ(10, typed.GetValue()) << choice.id;
  }
  selection->Select(before);
}

// The flow controller's pressure is kept in psi absolute with one decimal
// and refuses what lies below 10 psi.
TEST(StepQuantities, FlowControllerPressureIsInPsiAbsolute) {
  const auto selection = UnitSelection_GasPressureFlowChem();
  const int32_t before = selection->GetCurrent();
  selection->Select(75);
  DMFCPressureFlowing p;
  EXPECT_TRUE(p.GetUnits() == UT_GasPressureFlowChem());
  EXPECT_DOUBLE_EQ(14.696, p.GetValue());
  EXPECT_EQ(CStr(u"14.7"), p.Format().Trim());
  EXPECT_EQ(CStr(u"14.7"), p.FormatField().Trim());
  EXPECT_DOUBLE_EQ(10, p.SetLimited(5));
  selection->Select(before);
}

// The flow-rate maxima come from the profile at start-up; new steps then
// start at the built-in full flows (100 and 20), never above the maximum,
// and a negative setting leaves the built-in maximum.
TEST(StepQuantities, FlowRateLimitsFromTheProfile) {
  const CFmtNum saved100 = FlowRate100Fmt(), saved20 = FlowRate20Fmt();
  EXPECT_DOUBLE_EQ(10, DFlowRate100().GetValue()) << "before start-up";
  ApplyFlowRateLimits(150, 20);
  DFlowRate100 flow;
  EXPECT_DOUBLE_EQ(100, flow.GetValue());
  EXPECT_DOUBLE_EQ(150, flow.SetLimited(150));
  EXPECT_DOUBLE_EQ(150, flow.SetLimited(151));
  EXPECT_DOUBLE_EQ(20, DFlowRate20().GetValue());
  ApplyFlowRateLimits(5, 20);
  EXPECT_DOUBLE_EQ(5, DFlowRate100().GetValue());  // held at the smaller maximum
  const_cast<CFmtNum&>(FlowRate100Fmt()) = saved100;
  const_cast<CFmtNum&>(FlowRate20Fmt()) = saved20;
  ResetLogFrontEndForTests();
  ApplyFlowRateLimits(-5, 20);
  EXPECT_DOUBLE_EQ(100, FlowRate100Fmt().maximum);
  EXPECT_DOUBLE_EQ(100, DFlowRate100().SetLimited(150));
  ASSERT_EQ(LogStartupQueue().size(), 1u);
  EXPECT_NE(LogStartupQueue().back().text.Find(CStr(u"MaxFlowRate")), -1);
  ResetLogFrontEndForTests();
  const_cast<CFmtNum&>(FlowRate100Fmt()) = saved100;
  const_cast<CFmtNum&>(FlowRate20Fmt()) = saved20;
}

}  // namespace
