#include "adsorptive/GasDescription.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "adsorptive/AdsorptiveDataSubset.h"
#include "adsorptive/testing/AdsFixtures.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"

using adstest::Bytes;

namespace {

std::string FixturePath(const std::string& name) {
  return plat::JoinPath(plat::testing::SourceDir(), "tests/data/adsorptive/" + name);
}

// The hand-built gas records, by version (-1: the oldest form).
std::string GasBytes(int v) {
  Bytes b;
  if (v < 0) return b.Ansi("  Hydrogen ", 41).Ansi("H2 ", 4).str();
  b.U8(0xE0).U8(static_cast<uint8_t>(v));
  b.Str(CStr(u"Hydrogen")).Str(CStr(u"H2")).F64(1.01).F64(2.9);
  if (v >= 2) b.F64(800);
  if (v >= 3 && v <= 6) b.U16(0xBEEF);
  if (v >= 4) b.F64(10);
  if (v >= 5) b.Blob(adstest::Container(adstest::SmallTable(), 1));
  if (v >= 6) b.Str(CStr(u"Hydrogen")).Str(CStr(u"Argon"));
  if (v >= 7) {
    b.U16(1).F64(0.141).F64(2.016).F64(7.0).Str(CStr(u"H2.FLD")).U16(1);
    b.F64(3.5).F64(100).F64(-2).F64(14).F64(30);
  }
  return b.str();
}

// The committed fixtures hold exactly these bytes (set ZAD_WRITE_ADS_FIXTURES to rewrite them).
std::string Fixture(int v) {
  const std::string name = v < 0 ? "gasdesc-oldest.bin" : "gasdesc-v" + std::to_string(v) + ".bin";
  const std::string want = GasBytes(v);
  if (std::getenv("ZAD_WRITE_ADS_FIXTURES")) plat::WriteFileAtomic(FixturePath(name), want);
  std::string got;
  EXPECT_EQ(plat::ReadFile(FixturePath(name), got), 0) << name;
  EXPECT_EQ(got, want) << name;
  return got;
}

TEST(GasDescription, ReadsTheOldestFormAndEveryVersion) {
  {
    GasDescription g;
    auto s = adstest::Stream(Fixture(-1));
    ASSERT_TRUE(g.Load(s));
    EXPECT_EQ(g.GetName(), u"Hydrogen");
    EXPECT_EQ(g.GetMnemonic(), u"H2");
    EXPECT_EQ(g.Data().hardSphereDiameter, 3.86);  // the rest as the reset left it
  }
  {
    GasDescription g;
    auto s = adstest::Stream(Fixture(2));
    ASSERT_TRUE(g.Load(s));
    EXPECT_EQ(g.GetMFCConstant().GetValue(), 1.01);
    EXPECT_EQ(g.Data().maxManifoldPressure.GetValue(), 800);
    EXPECT_EQ(g.GetActiveGasConcentration().GetValue(), 0);
  }
  {
    // Versions 3 to 6 carry a dropped u16 after the manifold pressure.
    GasDescription g;
    auto s = adstest::Stream(Fixture(5));
    ASSERT_TRUE(g.Load(s));
    EXPECT_EQ(g.GetActiveGasConcentration().GetValue(), 10);
    EXPECT_EQ(g.GetCompressibilityTable().z_.GetRows(), 3u);
    EXPECT_TRUE(g.GetBalanceGasName().IsEmpty());
  }
  {
    GasDescription g;
    auto s = adstest::Stream(Fixture(7));
    ASSERT_TRUE(g.Load(s));
    EXPECT_EQ(g.GetBlendComponentName(), u"Hydrogen");
    EXPECT_EQ(g.GetBalanceGasName(), u"Argon");
    EXPECT_EQ(g.Data().isBlend, 1);
    EXPECT_EQ(g.Data().molecularWeight.GetValue(), 2.016);
    EXPECT_EQ(g.Data().referenceFluid, u"H2.FLD");
    EXPECT_EQ(g.Data().vaporPressureRelation, kVaporPressureAntoine);
    EXPECT_EQ(g.Data().antoineTMax.GetValue(), 30);
  }
}

TEST(GasDescription, WritesVersionSevenAndReadsItBack) {
  GasDescription g(CStr(u"Carbon monoxide"), CStr(u"CO"), 1.0, 900);
  g.SetBlend(DActiveGasPctConc(5), CStr(u"Carbon monoxide"), CStr(u"Helium"));
  std::stringstream s(std::ios::in | std::ios::out | std::ios::binary);
  ASSERT_TRUE(g.Save(s));
  EXPECT_EQ(static_cast<uint8_t>(s.str()[0]), 0xE0);
  EXPECT_EQ(s.str()[1], 7);
  GasDescription back;
  ASSERT_TRUE(back.Load(s));
  EXPECT_TRUE(back.Data() == g.Data());
}

TEST(GasDescription, DamagedRecordsFailAndReset) {
  const std::string full = GasBytes(7);
  for (size_t cut = 1; cut < full.size(); ++cut) {
    GasDescription g;
    auto s = adstest::Stream(full.substr(0, cut));
    EXPECT_FALSE(g.Load(s)) << cut;
    EXPECT_TRUE(g.IsDefault()) << cut;
  }
  GasDescription g;
  auto s = adstest::Stream(Bytes().U8(0xE0).U8(8).str());
  EXPECT_FALSE(g.Load(s));
}

TEST(GasDescription, BlendRules) {
  GasDescription g;
  EXPECT_TRUE(g.IsDefault());
  struct Case {
    double concentration;
    const char16_t* active;
    const char16_t* balance;
    int isBlend;
    bool valid;
  } cases[] = {
      {5, u"CO", u"He", 1, true},          {0, u"CO", u"He", 0, false},    {100, u"CO", u"He", 0, false},
      {99.9999, u"CO", u"He", 0, false},   {0.0001, u"CO", u"He", 0, false}, {5, u"", u"He", 0, false},
      {5, u"CO", u"", 0, false},           {5, u"He", u"he", 1, false},
  };
  for (const auto& c : cases) {
    g.SetBlend(DActiveGasPctConc(c.concentration), CStr(c.active), CStr(c.balance));
    EXPECT_EQ(g.Data().isBlend, c.isBlend) << c.concentration;
    EXPECT_EQ(g.IsValidBlend(), c.valid) << c.concentration;
    EXPECT_EQ(g.GetActiveGasConcentration().GetValue(), c.concentration);  // stored in every case
  }
  EXPECT_TRUE(IsNoneGasName(CStr()));
  EXPECT_TRUE(IsNoneGasName(CStr(u"None")));
  EXPECT_TRUE(IsNoneGasName(CStr(u"-None-")));
  EXPECT_FALSE(IsNoneGasName(CStr(u"none")));
}

TEST(GasDescription, CopiesKeepTheWholeRecord) {
  GasDescription a(CStr(u"Oxygen"), CStr(u"O2"), 0.99, 850);
  GasDescription b(a);
  EXPECT_EQ(b.GetMFCConstant().GetValue(), 0.99);
  GasDescription c;
  c = a;
  EXPECT_TRUE(c.Data() == a.Data());
  CAdsorptiveDataSubset subset;
  subset.Data().mfcConstant = DMFCGasConstant(1.7);
  GasDescription d(subset);
  EXPECT_EQ(d.GetMFCConstant().GetValue(), 1.7);
}

}  // namespace
