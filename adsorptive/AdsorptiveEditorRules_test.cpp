#include "adsorptive/AdsorptiveEditorRules.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

CSubsetOptions With(std::initializer_list<int> on) {
  std::vector<std::pair<int, bool>> flags;
  for (int id = 8192; id <= 8217; ++id) flags.emplace_back(id, std::find(on.begin(), on.end(), id) != on.end());
  return CSubsetOptions::FromFlags(flags);
}

// Models of the product's kinds, by the options that shape the form.
TEST(AdsorptiveEditorRules, ControlsHiddenByTheModelOptions) {
  struct SCase {
    const char* what;
    CSubsetOptions options;
    std::vector<int> hidden, shown;
  } cases[] = {
      {"bare model", With({}),
       {119, 116, 111, 122, 107, 153, 150, 109, 128, 110, 121, 117, 105, 140, 169, 172, 160, 213},
       {102, 132}},
      {"static physisorption", With({8192, 8193, 8194, 8195, 8198, 8199, 8209, 8211, 8213}),
       {140, 169, 172},
       {111, 122, 107, 153, 150, 151, 109, 128, 110, 121, 117, 105, 116, 119, 160, 165, 167, 188, 213}},
      {"vapour dosing", With({8194, 8199, 8200, 8201, 8202, 8203, 8204, 8214}),
       {144, 150, 117, 169},
       {140, 141, 142, 143, 100, 120, 101, 125, 172, 173, 177, 187, 128, 110}},
      {"no vapour button", With({8204, 8200}),
       {142, 143, 100, 120, 101, 126, 125, 127},
       {140, 141}},
      {"vapour check only", With({8202}), {140, 141, 142, 143}, {169}},
  };
  for (const SCase& c : cases) {
    const std::set<int> h = AdsorptiveEditorHiddenControls(c.options, {});
    for (int id : c.hidden) EXPECT_TRUE(h.count(id)) << c.what << ": " << id << " should be hidden";
    for (int id : c.shown) EXPECT_FALSE(h.count(id)) << c.what << ": " << id << " should be shown";
  }
  // A live reference hides the saturation-table button.
  const CSubsetOptions full = With({8198, 8199, 8209});
  EXPECT_FALSE(AdsorptiveEditorHiddenControls(full, {}).count(119));
  EXPECT_TRUE(AdsorptiveEditorHiddenControls(full, {false, true, false}).count(119));
  EXPECT_EQ(LastDosingButton(With({8202}), false), 143);
  EXPECT_EQ(LastDosingButton(With({}), false), 142);
  EXPECT_EQ(LastDosingButton(With({}), true), 144);
}

TEST(AdsorptiveEditorRules, ManifoldLimits) {
  EXPECT_EQ(ManifoldPressureMaximum(With({8210}), kDosingNormal, false), 1050.0);
  EXPECT_EQ(ManifoldPressureMaximum(With({}), kDosingNormal, false), 925.0);
  EXPECT_EQ(ManifoldPressureMaximum(With({8208}), kDosingNormal, false), ManifoldPressFmt().maximum);
  EXPECT_EQ(ManifoldPressureMaximum(With({8210}), kDosingVapor, false), 800.0);
  EXPECT_EQ(ManifoldPressureMaximum(With({8207}), kDosingVapor, false), ManifoldPressFmt().maximum);
  EXPECT_EQ(ManifoldPressureMaximum(With({}), kDosingNormal, true), ManifoldPressFmt().maximum);
  EXPECT_TRUE(VaporDosingAllowed(800.0));
  EXPECT_FALSE(VaporDosingAllowed(800.01));
}

TEST(AdsorptiveEditorRules, BlendPropertiesFromItsGases) {
  SAdsorptiveData a, b, blend;
  a.mfcConstant.SetValue(1.4);
  b.mfcConstant.SetValue(0.7);
  a.thermalConductivity.SetValue(7.0);
  b.thermalConductivity.SetValue(1.0);
  a.hardSphereDiameter = 2.9;
  b.hardSphereDiameter = 3.7;
  a.molecularWeight.SetValue(2.016);
  b.molecularWeight.SetValue(28.01);
  for (double pct : {100.0, 0.0}) {
    blend.activeGasConcentration.SetValue(pct);
    ComputeBlendProperties(blend, a, b);
    EXPECT_DOUBLE_EQ(blend.mfcConstant.GetValue(), pct == 100 ? 1.4 : 0.7);
    EXPECT_DOUBLE_EQ(blend.thermalConductivity.GetValue(), pct == 100 ? 7.0 : 1.0);
  }
  blend.activeGasConcentration.SetValue(50);
  ComputeBlendProperties(blend, a, b);
  EXPECT_NEAR(blend.mfcConstant.GetValue(), 1.4 * 0.7 / (1.4 * 0.5 + 0.7 * 0.5), 1e-12);
  const double lambda = blend.thermalConductivity.GetValue();
  EXPECT_GT(lambda, 1.0);
  EXPECT_LT(lambda, 7.0);
  // A gas without molecular data leaves the conductivity as it was.
  b.molecularWeight.SetValue(0);
  blend.thermalConductivity.SetValue(3.0);
  ComputeBlendProperties(blend, a, b);
  EXPECT_EQ(blend.thermalConductivity.GetValue(), 3.0);
}

TEST(AdsorptiveEditorRules, BlendBalance) {
  SAdsorptiveData d;
  NormalizeAdsorptiveLists(d);
  EXPECT_EQ(ComputeBlendBalance(d).balance, 100.0);  // not a blend
  d.isBlend = 1;
  d.activeGasConcentration.SetValue(30);
  d.extraComponentUsed[0] = 1;
  d.extraComponentName[0] = CStr(u"Argon");
  d.extraComponentConcentration[0].SetValue(80);
  SBlendBalance r = ComputeBlendBalance(d);
  EXPECT_DOUBLE_EQ(r.balance, -10.0);
  EXPECT_EQ(r.status, IDS_BLEND_NEGATIVE_BALANCE);
  d.extraComponentUsed[0] = 0;
  r = ComputeBlendBalance(d);
  EXPECT_DOUBLE_EQ(r.balance, 70.0);
  EXPECT_EQ(r.status, 0u);
  d.extraComponentUsed[1] = 1;
  d.extraComponentConcentration[1].SetValue(5);
  r = ComputeBlendBalance(d);
  EXPECT_EQ(r.status, IDS_BLEND_COMPONENT_UNNAMED);
  EXPECT_EQ(r.unnamedComponent, 1);
}

}  // namespace
