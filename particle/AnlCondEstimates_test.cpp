#include "particle/AnlCondEstimates.h"

#include <gtest/gtest.h>

#include "core/FmtNum.h"
#include "particle/ParticleQuantities.h"

using NPartlib::CAnlCondEstimates;
using NPartlib::SAnlCondInputs;

namespace {

// Quartz in water at 25 °C.
SAnlCondInputs Quartz(double start, double end, uint16_t type, bool adjust) {
  SAnlCondInputs in;
  in.reynolds = 0.1;
  in.liquidDensity = 0.997;
  in.viscosity = 0.89;
  in.sampleDensity = 2.65;
  in.startSize = start;
  in.endSize = end;
  in.analysisType = type;
  in.adjustHighSpeed = adjust;
  return in;
}

}  // namespace

// The minutes of a run as worked out independently (float32 heights and
// settling factor) for each branch of the planning.
TEST(AnlCondEstimates, AnalysisMinutesByTypeAndHighSpeedAdjustment) {
  struct SCase {
    const char* what;
    SAnlCondInputs in;
    long long minutes;
  };
  const SCase cases[] = {
      {"type 1 takes the plain formula with its own height", Quartz(50, 0.5, 1, true), 13},
      {"type 0 ending at 0.18 takes the plain formula even when adjusted", Quartz(50, 0.18, 0, true), 40},
      {"the same without the adjustment", Quartz(50, 0.18, 0, false), 40},
      {"type 0 adjusted between the two sizes blends the two times", Quartz(50, 0.3, 0, true), 20},
      {"type 0 not adjusted", Quartz(50, 0.3, 0, false), 14},
      {"type 0 adjusted above the upper size", Quartz(50, 1, 0, true), 7},
      {"a short plain run still takes three minutes", Quartz(300, 100, 2, true), 3},
      {"type 2 to a fine ending size", Quartz(300, 0.2, 2, true), 209},
  };
  for (const SCase& c : cases) {
    const auto m = CAnlCondEstimates::AnalysisMinutes(c.in);
    ASSERT_TRUE(m.has_value()) << c.what;
    EXPECT_EQ(*m, c.minutes) << c.what;
  }
  EXPECT_EQ(CAnlCondEstimates::AnalysisTimeText(Quartz(300, 100, 2, true)), CStr(u"0 h 3 min"));
  EXPECT_EQ(CAnlCondEstimates::AnalysisTimeText(Quartz(300, 0.2, 2, true)), CStr(u"3 h 29 min"));
}

TEST(AnlCondEstimates, LargestSizeAndReynoldsNumber) {
  SAnlCondInputs in = Quartz(50, 0.5, 0, true);
  // d³ = 18 R 10¹² (0.01 η)² / ((ρs − ρl) ρl 980)
  ASSERT_TRUE(CAnlCondEstimates::LargestSize(in).has_value());
  EXPECT_NEAR(*CAnlCondEstimates::LargestSize(in), 44.5266, 1e-3);
  EXPECT_NEAR(CAnlCondEstimates::ReynoldsAtStart(in), 0.141596, 1e-5);
  in.startSize = 100;
  EXPECT_NEAR(CAnlCondEstimates::ReynoldsAtStart(in), 1.13277, 1e-4);

  // Above the starting-size range the size is shown as computed; one that
  // only rounds into the range is its bound.
  SAnlCondInputs light;
  light.reynolds = 0.1;
  light.liquidDensity = 1.0;
  light.viscosity = 1.0;
  light.sampleDensity = 1.0020156;
  EXPECT_NEAR(*CAnlCondEstimates::LargestSize(light), 450.0, 0.01);
  light.sampleDensity = 1.006802448986848;
  EXPECT_EQ(*CAnlCondEstimates::LargestSize(light), 300.0);
  EXPECT_EQ(CAnlCondEstimates::LargestSizeText(light), NPartlib::VedezeStartSizeFmt().Format(300.0));
}

TEST(AnlCondEstimates, SampleNoDenserThanTheLiquid) {
  SAnlCondInputs in = Quartz(50, 0.5, 0, true);
  in.sampleDensity = in.liquidDensity;
  EXPECT_FALSE(CAnlCondEstimates::LargestSize(in).has_value());
  EXPECT_FALSE(CAnlCondEstimates::AnalysisMinutes(in).has_value());
  EXPECT_EQ(CAnlCondEstimates::LargestSizeText(in), CStr(u"XXX"));
  EXPECT_EQ(CAnlCondEstimates::AnalysisTimeText(in), CStr(u"X:XX"));
  EXPECT_EQ(CAnlCondEstimates::ReynoldsAtStart(in), 0.0);
  // A viscosity of 0 gives no number that is not finite.
  in.sampleDensity = 2.65;
  in.viscosity = 0;
  EXPECT_FALSE(CAnlCondEstimates::AnalysisMinutes(in).has_value());
  EXPECT_EQ(CAnlCondEstimates::ReynoldsAtStart(in), 0.0);
}
