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

TEST(ParticleQuantities, SizeDistributionAndAmountQuantitiesPickTheirDescriptors) {
  // Size-axis kinds 0 to 4, held to their ranges; other kinds a diameter.
  for (int kind = 0; kind <= 4; ++kind) {
    SCOPED_TRACE(kind);
    const TFormattedNumeric<double> q = NPartlib::MakeSizeQuantity(kind, 1e12);
    EXPECT_EQ(&q.GetFmt(), &NPartlib::SizeAxisFmt(kind));
    EXPECT_EQ(q.GetValue(), NPartlib::SizeAxisFmt(kind).maximum);
  }
  EXPECT_EQ(&NPartlib::MakeSizeQuantity(9, 5.0).GetFmt(), &NPartlib::ParticleSizeFmt());
  EXPECT_EQ(NPartlib::MakeSizeQuantity(9, 5.0).GetValue(), 5.0);

  const struct {
    int basis, kind;
    bool alternate;
    const CFmtNum* want;
  } amounts[] = {
      {1, 0, true, &NPartlib::AmountFmt(1, 0, true)},    {3, 2, false, &NPartlib::AmountFmt(3, 2, false)},
      {0, 3, true, &NPartlib::AmountFmt(0, 3, true)},    {2, 1, false, &NPartlib::CumulativeValueFmt()},
      {2, 1, true, &NPartlib::SignedRelationFmt()},      {4, 0, false, &NPartlib::CumulativeValueFmt()},
      {1, 5, false, &NPartlib::CumulativeValueFmt()},
  };
  for (const auto& c : amounts) {
    SCOPED_TRACE(testing::Message() << c.basis << " " << c.kind << " " << c.alternate);
    const TFormattedNumeric<double> q = NPartlib::MakeDistributionQuantity(c.basis, c.kind, 0.25, c.alternate);
    EXPECT_EQ(&q.GetFmt(), c.want);
    EXPECT_EQ(q.GetValue(), 0.25);
  }
  // The amount of a report basis carries that basis's unit label; any other
  // basis the area label of basis 0.
  EXPECT_EQ(NPartlib::MakeAmountQuantity(2).GetFmt().units, UT_NumberUnit());
  EXPECT_EQ(NPartlib::MakeAmountQuantity(3).GetFmt().units, UT_MassUnit());
  EXPECT_EQ(NPartlib::MakeAmountQuantity(7).GetFmt().units, UT_AreaUnit());
  EXPECT_EQ(NPartlib::MakeAmountQuantity(7).GetValue(), 0.0);
}
