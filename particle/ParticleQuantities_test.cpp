#include "particle/ParticleQuantities.h"

#include <gtest/gtest.h>

#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "documents/SubsetOptions.h"
#include "particle/ParticleModels.h"

TEST(ParticleModels, EveryModelHasOption8216Off) {
  ResetSubsetOptionsForTests();
  RegisterParticleSizingModels(CStr(u"Zadoravo Particle Sizing"));
  for (const char16_t* name : {u"Viva", u"Vizi", u"Zadoravo Particle Sizing"}) {
    auto set = FindSubsetOptions(CStr(name));
    ASSERT_TRUE(set);
    EXPECT_TRUE(set->Contains(8216));
    EXPECT_FALSE(set->IsOn(8216));
    EXPECT_FALSE(set->Contains(8215));
  }
  EXPECT_EQ(GetCurrentSubsetOptions(), FindSubsetOptions(CStr(u"Zadoravo Particle Sizing")));
  SelectSubsetOptions(CStr(u"not registered"));
  EXPECT_EQ(GetCurrentSubsetOptions(), FindSubsetOptions(CStr(u"Zadoravo Particle Sizing")));
  ResetSubsetOptionsForTests();
}

TEST(ParticleQuantities, RadiusChoiceShowsHalfTheDiameter) {
  auto sel = GetParticleCircleAreaUnitType();
  const int before = sel->GetCurrent();
  DParticleSize d(50.0);
  sel->Select(3);
  EXPECT_DOUBLE_EQ(d.ToDisplay(), 25.0);
  EXPECT_EQ(d.GetUnits().GetLabel(), UT_ParticleSize().GetLabel());
  sel->Select(2);
  EXPECT_DOUBLE_EQ(d.ToDisplay(), 50.0);
  sel->Select(before);
}

TEST(ParticleQuantities, DefaultsRangesAndFormats) {
  EXPECT_EQ(DVedezeStartSize().GetValue(), 50.0);
  EXPECT_EQ(DVedezeSampleDensity().GetValue(), 3.88);
  EXPECT_EQ(UVedezePumpSpeed().GetValue(), 4);
  EXPECT_EQ(UNumTests().GetValue(), 1);
  // A value read from a file stays as read; editors refuse it.
  DVedezeStartSize start;
  start.SetValue(500.0);
  EXPECT_EQ(start.GetValue(), 500.0);
  EXPECT_FALSE(start.IsInRange());
  EXPECT_EQ(DSpecificNumber(12346.0).Format(), CStr(u"1.235e+04"));
  EXPECT_EQ(DSpecificNumber(12346.0).FormatField(), CStr(u"1.235e+04"));
  // Size axis of volume: never below 0.001.
  EXPECT_EQ(NPartlib::MakeSizeAxisValue(2, 0.0001).GetValue(), 0.001);
  EXPECT_EQ(NPartlib::MakeSizeAxisValue(0, 900.0).GetValue(), 600.0);
  EXPECT_EQ(NPartlib::MakeSizeAxisValue(3, -1.5).GetValue(), -1.5);
}

TEST(ParticleQuantities, AmountFormatsByBasisAndKind) {
  const CFmtNum& vol = NPartlib::AmountFmt(0, 0, false);
  EXPECT_EQ(vol.Format(999999.99), CStr(u"999999.99"));
  EXPECT_NE(std::u16string(vol.Format(1000000.0).GetString()).find(u'e'), std::u16string::npos);
  EXPECT_EQ(NPartlib::AmountFmt(1, 0, false).units, UT_SurfaceArea());
  EXPECT_EQ(NPartlib::AmountFmt(1, 0, true).units, UT_Area());
  EXPECT_EQ(NPartlib::AmountFmt(3, 2, true).minimum, -9.99999999);
  EXPECT_EQ(&NPartlib::AmountFmt(2, 1, false), &NPartlib::CumulativeValueFmt());
  EXPECT_EQ(&NPartlib::AmountFmt(2, 1, true), &NPartlib::SignedRelationFmt());
  EXPECT_EQ(NPartlib::BasisLabelFmt(7).units, NPartlib::BasisLabelFmt(0).units);
  EXPECT_EQ(NPartlib::BasisLabelFmt(0).units, UT_AreaUnit());
}
