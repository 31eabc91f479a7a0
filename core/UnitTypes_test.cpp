#include "core/UnitTypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstring>

#include "core/UnitSelection.h"
#include "platform/Resources.h"

namespace {

// Puts every selection back at its first choice, before and after each test.
class UnitTypesTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetAll(); }
  void TearDown() override { ResetAll(); }
  // Link sources first, so that their links do not move a target afterwards.
  static void ResetAll() {
    CreateAllUnitSelections();
    std::vector<CUnitSelection::Ptr> sources = {UnitSelection_GasPressure(), UnitSelection_BJHPoreDim()};
    for (const auto& s : sources) s->Select(s->GetChoices().front().id);
    ForEachUnitSelection(CStr(), [&](const CStr&, const CUnitSelection::Ptr& s) {
      if (std::find(sources.begin(), sources.end(), s) == sources.end()) s->Select(s->GetChoices().front().id);
    });
  }
};

struct SChoiceRow {
  int32_t id;
  double factor;
  double offset;
};
struct STypeRow {
  const char* name;
  const CUnits& (*unit)();
  const char16_t* selection;  // the selection's name; null for fixed types
  std::vector<SChoiceRow> choices;
};

const double kC = 273.1499938964844;

// The system's unit table, written out independently of the code that defines it.
const std::vector<STypeRow>& Table() {
  static const std::vector<STypeRow> t = {
      {"UT_AbsAnlTemp", UT_AbsAnlTemp, u"AbsAnlTemp", {{57, 1, 0}, {56, 1, -kC}}},
      {"UT_AbsTemp", UT_AbsTemp, u"AbsTemp", {{54, 1, 0}, {53, 1, -kC}}},
      {"UT_AbsTempInternalC", UT_AbsTempInternalC, u"AbsTemp", {{54, 1, kC}, {53, 1, 0}}},
      {"UT_AbsTempRate", UT_AbsTempRate, u"AbsTemp", {{54, 1, 0}, {53, 1, 0}}},
      {"UT_RelTemp", UT_RelTemp, u"AbsTemp", {{54, 1, 0}, {53, 1, 0}}},
      {"UT_Area_cm", UT_Area_cm, u"Area_cm", {{49, 1, 0}, {50, 0.15500031000061998, 0}}},
      {"UT_BJHPoreDim", UT_BJHPoreDim, u"BJHPoreDim", {{29, 1, 0}, {30, 0.5, 0}, {31, 1, 0}}},
      {"UT_BJHPoreDim_Inv", UT_BJHPoreDim_Inv, u"BJHPoreDim", {{29, 1, 0}, {30, 2, 0}, {31, 1, 0}}},
      {"UT_CircleArea", UT_CircleArea, u"Poresize", {{2, 1, 0}, {3, 0.5, 0}}},
      {"UT_CircleArea_Inv", UT_CircleArea_Inv, u"Poresize", {{2, 1, 0}, {3, 2, 0}}},
      {"UT_Cumulative", UT_Cumulative, u"Cumulative", {{6, 1, 0}, {7, 1, 0}}},
      {"UT_Cumulative_Sieve", UT_Cumulative_Sieve, u"Cumulative", {{6, 1, 0}, {7, 1, 0}}},
      {"UT_Cumulative_Std", UT_Cumulative_Std, u"Cumulative", {{6, 1, 0}, {7, 1, 0}}},
      {"UT_DifferentialArea", UT_DifferentialArea, u"Length", {{1, 1, 0}, {0, 10, 0}, {18, 10000, 0}}},
      {"UT_DifferentialVolume", UT_DifferentialVolume, u"Length", {{1, 1, 0}, {0, 10, 0}, {18, 10000, 0}}},
      {"UT_SmallLength", UT_SmallLength, u"Length", {{1, 1, 0}, {0, 0.1, 0}, {18, 0.0001, 0}}},
      {"UT_SmallLength_Inv", UT_SmallLength_Inv, u"Length", {{1, 1, 0}, {0, 10, 0}, {18, 10000, 0}}},
      {"UT_GasAmountAdsorbed", UT_GasAmountAdsorbed, u"GasAdsorbed",
       {{26, 0.04461477373617499, 0}, {27, 1, 0}, {28, 44.614773736174996, 0}}},
      {"UT_GasAmountAdsorbedAbs", UT_GasAmountAdsorbedAbs, u"GasAdsorbed",
       {{26, 0.04461477373617499, 0}, {27, 1, 0}, {28, 44.614773736174996, 0}}},
      {"UT_GasAmountAdsorbedInv", UT_GasAmountAdsorbedInv, u"GasAdsorbed",
       {{26, 22.4141, 0}, {27, 1, 0}, {28, 0.0224141, 0}}},
      {"UT_GasAmountPerMin", UT_GasAmountPerMin, u"GasAdsorbed",
       {{26, 0.04461477373617499, 0}, {27, 1, 0}, {28, 44.614773736174996, 0}}},
      {"UT_GasLogAmountAdsorbed", UT_GasLogAmountAdsorbed, u"GasAdsorbed",
       {{26, 1, -1.3505213051968645}, {27, 1, 0}, {28, 1, 1.6494786948031355}}},
      {"UT_GasPressure", UT_GasPressure, u"GasPressure",
       {{32, 0.1333224, 0}, {33, 1.333224, 0}, {34, 1, 0}, {35, 0.0013157894736842105, 0},
        {36, 0.00133322, 0}, {37, 0.01933684210526316, 0}}},
      {"UT_GasLnPressure", UT_GasLnPressure, u"GasPressure",
       {{32, 1, -2.0149850239044484}, {33, 1, 0.2876000690895971}, {34, 1, 0}, {35, 1, -6.633318433280377},
        {36, 1, -6.620158210143061}, {37, 1, -3.9457430853675524}}},
      {"UT_GasLogPressure", UT_GasLogPressure, u"GasPressure",
       {{32, 1, -0.875096876999394}, {33, 1, 0.124903123000606}, {34, 1, 0}, {35, 1, -2.8808135922807914},
        {36, 1, -2.8750981799916397}, {37, 1, -1.7136144489830394}}},
      {"UT_GasSqrtPressure", UT_GasSqrtPressure, u"GasPressure",
       {{32, 0.3651334002799525, 0}, {33, 1.1546531946866123, 0}, {34, 1, 0}, {35, 0.03627381250550058, 0},
        {36, 0.03651328525345261, 0}, {37, 0.13905697431363578, 0}}},
      {"UT_GasPressureInv", UT_GasPressureInv, u"GasPressure",
       {{32, 7.500615050434135, 0}, {33, 0.7500615050434136, 0}, {34, 1, 0}, {35, 760, 0},
        {36, 750.0637554192107, 0}, {37, 51.71475231355471, 0}}},
      {"UT_GasPressureRate", UT_GasPressureRate, u"GasPressure",
       {{32, 0.133322, 0}, {33, 1.33322, 0}, {34, 1, 0}, {35, 0.0013157894736842105, 0},
        {36, 0.00133322, 0}, {37, 0.01933684210526316, 0}}},
      {"UT_GasPressureRateMin", UT_GasPressureRateMin, u"GasPressure",
       {{32, 0.133322, 0}, {33, 1.33322, 0}, {34, 1, 0}, {35, 0.0013157894736842105, 0},
        {36, 0.00133322, 0}, {37, 0.01933684210526316, 0}}},
      {"UT_GasVacLevel", UT_GasVacLevel, u"GasPressure", {{32, 0.133322, 0}, {33, 1.33322, 0}, {34, 1, 0}}},
      {"UT_GasPressureFlowChem", UT_GasPressureFlowChem, u"GasPressureFlowChem",
       {{75, 1, 0}, {68, 6894.733260751225, 0}, {70, 0.006894757, 0}, {69, 6.8947332607512255, 0},
        {72, 51.71475231355471, 0}, {71, 68.94801306477953, 0}, {74, 0.06894733260751225, 0},
        {73, 0.06804572672836146, 0}}},
      {"UT_GasPo", UT_GasPo, u"GasPressureSym", {{38, 1, 0}, {39, 1, 0}}},
      {"UT_GasPressureSym", UT_GasPressureSym, u"GasPressureSym", {{38, 1, 0}, {39, 1, 0}}},
      {"UT_RelativePressure", UT_RelativePressure, u"GasPressureSym", {{38, 1, 0}, {39, 1, 0}}},
      {"UT_InvRelativePressure", UT_InvRelativePressure, u"GasPressureSym", {{38, 1, 0}, {39, 1, 0}}},
      {"UT_GaugePressure", UT_GaugePressure, u"GaugePressure", {{12, 1, 0}, {21, 6.8947332607512255, 0}}},
      {"UT_GaugePressureRate", UT_GaugePressureRate, u"GaugePressure", {{12, 1, 0}, {21, 6.8947332607512255, 0}}},
      {"UT_Intrusion", UT_Intrusion, u"Intrusion", {{66, 1, 0}, {67, 1000, 0}}},
      {"UT_IntrusionEquil", UT_IntrusionEquil, u"Intrusion", {{66, 1, 0}, {67, 1, 0}}},
      {"UT_IntrusionSpecific", UT_IntrusionSpecific, u"Intrusion", {{66, 1, 0}, {67, 1000, 0}}},
      {"UT_Length_cm", UT_Length_cm, u"Length_cm", {{47, 1, 0}, {48, 0.39370078740157477, 0}}},
      {"UT_Pressure", UT_Pressure, u"Pressure",
       {{12, 1, 0}, {22, 6894.733260751225, 0}, {23, 0.070306958, 0}, {13, 0.006894757, 0},
        {21, 6.8947332607512255, 0}, {14, 51.71475231355471, 0}, {16, 68.94801306477953, 0},
        {17, 0.06894733260751225, 0}, {15, 0.06804572672836146, 0}}},
      {"UT_Pressure_Inv", UT_Pressure_Inv, u"Pressure",
       {{12, 1, 0}, {13, 145.03773773, 0}, {21, 0.1450377377, 0}, {14, 0.0193367747, 0}}},
      {"UT_Pressure_Inv_Sqr", UT_Pressure_Inv_Sqr, u"Pressure",
       {{12, 1, 0}, {13, 21035.9453658, 0}, {21, 0.0210359454, 0}, {14, 0.0003739109, 0}}},
      {"UT_PressureRate", UT_PressureRate, u"PressureRate", {{12, 1, 0}, {13, 0.006894757, 0}}},
      {"UT_RelationValue", UT_RelationValue, u"Relation", {{5, 1, 0}, {4, 100, 0}}},
      {"UT_Viscosity", UT_Viscosity, u"Viscosity", {{19, 1, 0}, {20, 1, 0}}},
      {"UT_VolumeAbsolute", UT_VolumeAbsolute, u"VolumeAbsolute", {{60, 1, 0}, {61, 1, 0}}},
      {"UT_VolumeSpecific", UT_VolumeSpecific, u"VolumeSpecific",
       {{62, 1, 0}, {63, 10, 0}, {64, 100, 0}, {65, 1000, 0}}},
      {"UT_Volume_cm", UT_Volume_cm, u"Volume_cm", {{51, 1, 0}, {52, 0.06102374409473227, 0}}},
      // Fixed types.
      {"UT_Area", UT_Area, nullptr, {{0, 1, 0}}},
      {"UT_AtomicArea", UT_AtomicArea, nullptr, {{0, 1, 0}}},
      {"UT_Current", UT_Current, nullptr, {{0, 1, 0}}},
      {"UT_Density", UT_Density, nullptr, {{0, 1, 0}}},
      {"UT_Energy", UT_Energy, nullptr, {{0, 1, 0}}},
      {"UT_GasFlowRate", UT_GasFlowRate, nullptr, {{0, 1, 0}}},
      {"UT_freeSpaceVolume", UT_freeSpaceVolume, nullptr, {{0, 1, 0}}},
      {"UT_Volume_STP", UT_Volume_STP, nullptr, {{0, 1, 0}}},
      {"UT_GraphicSize", UT_GraphicSize, nullptr, {{0, 1, 0}}},
      {"UT_InvalidUnits", UT_InvalidUnits, nullptr, {{0, 1, 0}}},
      {"UT_Mass", UT_Mass, nullptr, {{0, 1, 0}}},
      {"UT_MolarEnergy", UT_MolarEnergy, nullptr, {{0, 1, 0}}},
      {"UT_PercentFullScale", UT_PercentFullScale, nullptr, {{0, 1, 0}}},
      {"UT_PercentPerMin", UT_PercentPerMin, nullptr, {{0, 1, 0}}},
      {"UT_PercentPerMinSquared", UT_PercentPerMinSquared, nullptr, {{0, 1, 0}}},
      {"UT_Percentage", UT_Percentage, nullptr, {{0, 1, 0}}},
      {"UT_SurfaceArea", UT_SurfaceArea, nullptr, {{0, 1, 0}}},
      {"UT_Temperature", UT_Temperature, nullptr, {{0, 1, 0}}},
      {"UT_Time_Hours", UT_Time_Hours, nullptr, {{0, 1, 0}}},
      {"UT_Time_Minutes", UT_Time_Minutes, nullptr, {{0, 1, 0}}},
      {"UT_Time_Seconds", UT_Time_Seconds, nullptr, {{0, 1, 0}}},
      {"UT_TubeDiameter", UT_TubeDiameter, nullptr, {{0, 1, 0}}},
      {"UT_Volume", UT_Volume, nullptr, {{0, 1, 0}}},
      {"UT_Weight", UT_Weight, nullptr, {{0, 1, 0}}},
  };
  return t;
}

// Relative comparison for the derived (logarithmic, root) values, which are
// computed and may differ from the written constants in the last digit.
void ExpectClose(double expected, double actual, const std::string& what) {
  EXPECT_NEAR(expected, actual, 1e-13 * std::max(1.0, std::fabs(expected))) << what;
}

TEST_F(UnitTypesTest, EveryTypeConvertsBothWaysWithEveryChoice) {
  const double samples[] = {0.0, 1.0, 760.0, -12.5, 1.25e6, 3.3e-4};
  for (const auto& row : Table()) {
    const CUnits& u = row.unit();
    ASSERT_EQ(1u, u.Factors().size()) << row.name;
    const auto& simple = *u.Factors().front();
    EXPECT_EQ(row.name, simple.name);
    ASSERT_EQ(row.choices.size(), simple.choices.size()) << row.name;
    if (!row.selection) {
      EXPECT_FALSE(simple.selection) << row.name;
    } else {
      ASSERT_TRUE(simple.selection) << row.name;
      EXPECT_EQ(CStr(row.selection), simple.selection->GetName()) << row.name;
    }
    for (size_t i = 0; i < row.choices.size(); ++i) {
      const auto& c = row.choices[i];
      EXPECT_EQ(c.id, simple.choices[i].id) << row.name << " choice " << i;
      if (simple.selection) simple.selection->Select(c.id);
      std::string what = std::string(row.name) + " choice " + std::to_string(c.id);
      ExpectClose(c.factor, u.GetFactor(), what + " factor");
      // Every choice has a label of its own in the resource module.
      EXPECT_TRUE(plat::Resources().HasString(simple.choices[i].label)) << what;
      for (double x : samples) {
        double shown = u.ToDisplay(x);
        ExpectClose(x * c.factor + c.offset, shown, what + " x=" + std::to_string(x));
        EXPECT_NEAR(x, u.FromDisplay(shown), 1e-9 * std::max(1.0, std::fabs(x))) << what;
      }
    }
    if (simple.selection) simple.selection->Select(simple.selection->GetChoices().front().id);
  }
}

TEST_F(UnitTypesTest, CelsiusOffsetIsSinglePrecision) {
  double offset = -UT_AbsTemp().Factors().front()->choices[1].offset;
  uint64_t bits;
  std::memcpy(&bits, &offset, sizeof bits);
  EXPECT_EQ(0x4071126660000000u, bits);
  UnitSelection_AbsTemp()->Select(53);
  EXPECT_EQ(26.850006103515625, UT_AbsTemp().ToDisplay(300.0));
}

TEST_F(UnitTypesTest, GasPressureOf760mmHg) {
  auto gp = UnitSelection_GasPressure();
  struct {
    int32_t id;
    double shown;
  } cases[] = {{32, 101.325024}, {35, 1.0}, {36, 1.0132472}, {37, 14.696}, {34, 760.0}};
  for (auto c : cases) {
    gp->Select(c.id);
    EXPECT_NEAR(c.shown, UT_GasPressure().ToDisplay(760.0), 1e-9) << c.id;
  }
}

TEST_F(UnitTypesTest, DerivedTypesFollowTheirBase) {
  auto gp = UnitSelection_GasPressure();
  for (const auto& c : gp->GetChoices()) {
    gp->Select(c.id);
    double p = 123.4;
    ExpectClose(std::log(UT_GasPressure().ToDisplay(p)), UT_GasLnPressure().ToDisplay(std::log(p)), "ln");
    ExpectClose(std::log10(UT_GasPressure().ToDisplay(p)), UT_GasLogPressure().ToDisplay(std::log10(p)), "log");
    ExpectClose(std::sqrt(UT_GasPressure().ToDisplay(p)), UT_GasSqrtPressure().ToDisplay(std::sqrt(p)), "sqrt");
    EXPECT_NEAR(1.0, UT_GasPressure().GetFactor() * UT_GasPressureInv().GetFactor(), 1e-9) << c.id;
  }
  gp->Select(34);
  EXPECT_EQ(std::log(5.0), UT_GasLnPressure().ToDisplay(std::log(5.0)));
}

TEST_F(UnitTypesTest, LinksDriveFlowChemAndPoreSize) {
  LinkUnitSelections(UnitSelectionLinkTable());
  UnitSelection_GasPressure()->Select(36);
  EXPECT_EQ(74, UnitSelection_GasPressureFlowChem()->GetCurrent());
  EXPECT_NEAR(0.06894733260751225, UT_GasPressureFlowChem().ToDisplay(1.0), 1e-15);

  UnitSelection_BJHPoreDim()->Select(30);
  EXPECT_EQ(3, UnitSelection_Poresize()->GetCurrent());
  // One-way: moving Poresize leaves BJHPoreDim alone.
  UnitSelection_Poresize()->Select(2);
  EXPECT_EQ(30, UnitSelection_BJHPoreDim()->GetCurrent());

  // The radius compound doubles the per-length value and shows no hidden label.
  UnitSelection_BJHPoreDim()->Select(30);
  CUnits compound = UT_IntrusionSpecific().Combine(UT_SmallLength_Inv()).Combine(UT_CircleArea_Inv());
  EXPECT_DOUBLE_EQ(2.0, compound.ToDisplay(1.0));
  EXPECT_EQ(CStr(u"mL/g·1/Å"), compound.GetLabel());
}

TEST_F(UnitTypesTest, OverrideUsesMappedLinkAndExplicitEntryWins) {
  LinkUnitSelections(UnitSelectionLinkTable());
  int32_t before = UnitSelection_GasPressureFlowChem()->GetCurrent();
  CUnitChoiceOverride o{{UnitSelection_GasPressure(), 32}};  // kPa -> flow-chem 69
  EXPECT_DOUBLE_EQ(6.8947332607512255, UT_GasPressureFlowChem().ToDisplayWith(1.0, o));
  o[UnitSelection_GasPressureFlowChem()] = 74;
  EXPECT_DOUBLE_EQ(0.06894733260751225, UT_GasPressureFlowChem().ToDisplayWith(1.0, o));
  EXPECT_DOUBLE_EQ(1.0, UT_GasPressureFlowChem().FromDisplayWith(0.06894733260751225, o));
  // The user's choice is untouched.
  EXPECT_EQ(before, UnitSelection_GasPressureFlowChem()->GetCurrent());
}

TEST_F(UnitTypesTest, UnlistedChoiceFallsBackToFirst) {
  UnitSelection_Pressure()->Select(22);  // Pa: not among the reciprocal types' choices
  EXPECT_EQ(1.0, UT_Pressure_Inv().GetFactor());
  EXPECT_EQ(1.0, UT_Pressure_Inv_Sqr().ToDisplay(1.0));
  EXPECT_EQ(CStr(u"1/psia"), UT_Pressure_Inv().GetLabel());
  UnitSelection_Length()->Select(0);
  EXPECT_DOUBLE_EQ(2.0, UT_SmallLength().ToDisplay(20.0));
  EXPECT_DOUBLE_EQ(10.0, UT_SmallLength_Inv().ToDisplay(1.0));
}

TEST_F(UnitTypesTest, MassAndWeightAreDistinct) {
  EXPECT_NE(UT_Mass(), UT_Weight());
  EXPECT_EQ(UT_Mass().GetLabel(), UT_Weight().GetLabel());
  EXPECT_EQ(UT_Mass(), UT_Mass());
}

TEST_F(UnitTypesTest, DialogRowsMatchTheirSelections) {
  auto rows = UnitSelDlgRows();
  ASSERT_EQ(20u, rows.size());
  for (const auto& row : rows) {
    for (int32_t id : row.choiceIds) {
      bool listed = false;
      for (const auto& c : row.selection->GetChoices()) listed = listed || c.id == id;
      EXPECT_TRUE(listed) << row.selection->GetName() << " " << id;
    }
  }
  EXPECT_EQ(CStr(u"ParticleCircleArea"), rows[13].selection->GetName());
  EXPECT_EQ(135, rows[13].firstControl);
  // Every choice name is unique within its selection, so the profile can name it.
  ForEachUnitSelection(CStr(), [](const CStr&, const CUnitSelection::Ptr& s) {
    const auto& ch = s->GetChoices();
    for (size_t i = 0; i < ch.size(); ++i) {
      EXPECT_FALSE(CStr(unsigned(ch[i].label)).IsEmpty()) << s->GetName();
      for (size_t j = i + 1; j < ch.size(); ++j)
        EXPECT_NE(CStr(unsigned(ch[i].label)), CStr(unsigned(ch[j].label))) << s->GetName();
    }
  });
}

}  // namespace
