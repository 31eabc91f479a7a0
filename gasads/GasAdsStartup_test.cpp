#include "gasads/GasAdsStartup.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/Units.h"

namespace {

struct SRangeCase {
  const char* name;
  const CFmtNum& fmt;
  double minimum, maximum, defaultValue;
};

// The formats of the family's quantities: their limits and defaults.
TEST(GasAdsStartup, QuantityFormatsKeepTheirLimitsAndDefaults) {
  const SRangeCase cases[] = {
      {"soak time", SoakTimeFmt(), 0, 10000, 10},
      {"mantle ramp rate", HeatingMantleRampRateFmt(), 0.1, 20.0, 10.0},
      {"generic 4", Generic4Fmt(), std::numeric_limits<double>::min(), std::numeric_limits<double>::max(), 0},
      {"generic 6", Generic6Fmt(), std::numeric_limits<double>::min(), std::numeric_limits<double>::max(), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.fmt.minimum, c.minimum);
    EXPECT_EQ(c.fmt.maximum, c.maximum);
    EXPECT_EQ(c.fmt.defaultValue, c.defaultValue);
  }
  // The generic range is the positive normal doubles, not every double.
  EXPECT_GT(Generic4Fmt().minimum, 0.0);
  EXPECT_EQ(UISoakTime().GetValue(), 10);
  EXPECT_DOUBLE_EQ(DHeatingMantleRampRate().GetValue(), 10.0);
}

TEST(GasAdsStartup, DisplayFormats) {
  EXPECT_EQ(Generic4Fmt().Format(0.5), CStr(u"0.5000"));
  EXPECT_EQ(Generic6Fmt().Format(0.5), CStr(u"0.500000"));
  EXPECT_EQ(HeatingMantleRampRateFmt().displaySpec.decimals, 1);
}

// The Horvath-Kawazoe presets: the default row is the nitrogen row, and a
// reset table takes its rows in the fixed orders.
TEST(GasAdsStartup, PhysicalParameterPresets) {
  const SPhysParameterPreset* n2 = FindPhysParameterPreset(CStr(u"N2"));
  ASSERT_NE(n2, nullptr);
  EXPECT_EQ(DefaultPhysParameter().values, n2->values);
  EXPECT_EQ(CStr(DefaultPhysParameter().name), CStr(u"N2"));
  EXPECT_DOUBLE_EQ(FindPhysParameterPreset(CStr(u"Carbon-Graphite (HK)"))->values[4], 1.35e-28);
  EXPECT_DOUBLE_EQ(FindPhysParameterPreset(CStr(u"Other"))->values[1], 2.575);
  const char16_t* adsorbents[] = {u"Aluminophosphate", u"Aluminosilicate", u"Carbon-Graphite (Ross/Olivier)",
                                  u"Carbon-Graphite (HK)", u"Zeolite", u"Other"};
  for (size_t i = 0; i < 6; ++i) {
    ASSERT_NE(AdsorbentPresetOrder()[i], nullptr);
    EXPECT_EQ(CStr(AdsorbentPresetOrder()[i]->name), CStr(adsorbents[i]));
    EXPECT_FALSE(AdsorbentPresetOrder()[i]->adsorbate);
  }
  const char16_t* adsorbates[] = {u"N2", u"Ar", u"CO2"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(CStr(AdsorbatePresetOrder()[i]->name), CStr(adsorbates[i]));
    EXPECT_TRUE(AdsorbatePresetOrder()[i]->adsorbate);
  }
  EXPECT_EQ(WizardKryptonMnemonic(), CStr(u"Kr"));
  EXPECT_EQ(WizardNitrogenMnemonic(), CStr(u"N2"));
}

}  // namespace
