#include "adsorptive/StandardAdsorptives.h"

#include <gtest/gtest.h>

#include <cmath>

#include "adsorptive/AdsorptiveDataSubset.h"
#include "adsorptive/GasDescription.h"
#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/SubsetOptions.h"
#include "models/GasEOS.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"

namespace {

class StandardAdsorptivesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
  }
  void TearDown() override {
    CFileManager::Destroy();
    ResetSubsetOptionsForTests();
  }
  plat::testing::TempDir dir;
};

// The tables meet the equations between their grid points, through the
// table's own look-ups: Z within 1e-4 (gas region), saturation pressure and
// liquid volume within 0.1 %.
TEST_F(StandardAdsorptivesTest, TablesMeetTheEquationsBetweenGridPoints) {
  for (const CStr& m : StandardAdsorptiveMnemonics()) {
    SAdsorptiveData d;
    ASSERT_TRUE(BuildStandardAdsorptive(m, d)) << m;
    const CGasEOS& eos = *CGasEOS::Find(m.ToUtf8());
    CGasCompressibilityTable& t = d.compressibility.table;
    ASSERT_TRUE(t.IsShapeValid()) << m;
    const auto& tg = t.temperatures_;
    const auto& pg = t.pressures_;
    double worstZ = 0;
    int checkedZ = 0;
    for (uint32_t j = 0; j + 1 < tg.GetCount(); ++j) {
      const double temp = 0.5 * (tg[j] + tg[j + 1]);
      CGasEOSCompressibility source(eos);
      double limit = 1e300;
      if (temp < eos.GetTc()) {
        double ps = 0;
        const bool solid = temp < eos.GetTt() && eos.HasSublimation();
        if (source.GetSaturationPressure(ps, temp, solid)) limit = ps;
      }
      for (uint32_t i = 0; i + 1 < pg.GetCount(); i += 3) {
        for (double f : {0.5, 0.25}) {
          const double p = pg[i] + f * (pg[i + 1] - pg[i]);
          if (p > limit * 0.999) continue;
          const double want = eos.GasZ(p * kPascalPerMmHg, temp);
          const double got = t.LookupZ(p, temp);
          worstZ = std::max(worstZ, std::fabs(got - want));
          EXPECT_NEAR(got, want, 1e-4) << m << " at " << p << " mmHg, " << temp << " K";
          ++checkedZ;
        }
      }
      if (temp < 0.95 * eos.GetTc() && temp >= eos.GetTt() && t.psat_[j] > 0 && t.psat_[j + 1] > 0) {
        double ps = 0, want = 0;
        ASSERT_TRUE(t.GetSaturationPressure(ps, temp, false)) << m << " " << temp;
        ASSERT_TRUE(source.GetSaturationPressure(want, temp, false));
        EXPECT_NEAR(ps / want, 1, 1e-3) << m << " Psat at " << temp;
        EXPECT_NEAR(t.GetLiquidMolarVolume(temp) / source.GetLiquidMolarVolume(temp), 1, 1e-3)
            << m << " liquid volume at " << temp;
      }
    }
    EXPECT_GT(checkedZ, 100) << m;
  }
}

TEST_F(StandardAdsorptivesTest, MolecularDataAndSaturationTables) {
  SAdsorptiveData n2;
  ASSERT_TRUE(BuildStandardAdsorptive(CStr(u"N2"), n2));
  EXPECT_EQ(n2.name, u"Nitrogen");
  EXPECT_DOUBLE_EQ(n2.nonIdeality.GetValue(), 6.2e-5);
  EXPECT_DOUBLE_EQ(n2.densityConversionFactor.GetValue(), 0.0015468);
  EXPECT_NEAR(n2.molecularWeight.GetValue(), 28.0135, 1e-4);
  ASSERT_EQ(n2.psatVsT.PsatTableSize(), 10u);
  double p = 0;
  ASSERT_TRUE(n2.psatVsT.PsatTablePressureAt(p, 77.355));
  EXPECT_NEAR(p, 760, 0.5);
  SAdsorptiveData ar;
  ASSERT_TRUE(BuildStandardAdsorptive(CStr(u"Ar"), ar));
  ASSERT_TRUE(ar.psatVsT.PsatTablePressureAt(p, 87.302));
  EXPECT_NEAR(p, 760, 0.5);
  EXPECT_NEAR(ar.densityConversionFactor.GetValue(), 28.63 / 22414, 2e-6);
  SAdsorptiveData he;
  ASSERT_TRUE(BuildStandardAdsorptive(CStr(u"He"), he));
  EXPECT_EQ(he.psatVsT.PsatTableSize(), 0u);
  EXPECT_LT(he.nonIdeality.GetValue(), 0);  // helium is less compressible than an ideal gas
  SAdsorptiveData kr;
  ASSERT_TRUE(BuildStandardAdsorptive(CStr(u"Kr"), kr));
  EXPECT_GT(kr.compressibility.table.psub_[0], 0);  // below the triple point: the solid
  EXPECT_FALSE(BuildStandardAdsorptive(CStr(u"Xe"), kr));
}

TEST_F(StandardAdsorptivesTest, WrittenFilesAreFoundByTheirMnemonic) {
  CStr error;
  ASSERT_TRUE(WriteStandardAdsorptiveFiles(dir.Path(), error)) << error;
  CFileManager* fm = CFileManager::Get();
  for (const CStr& m : StandardAdsorptiveMnemonics()) {
    const CFileSpec path = CFileSpec::FromNative(dir.File(m.ToUtf8() + ".ADP"));
    EXPECT_EQ(fm->GetCachedAttribute(path, 6), m);
    EXPECT_EQ(fm->GetCachedAttribute(path, 2), u"AdsProp");
    CAdsorptiveDataSubset rec(path, HRX_READER);
    ASSERT_TRUE(rec.IsValid());
    EXPECT_EQ(rec.GetStoredVersion(), 16);
    EXPECT_EQ(rec.GetMnemonic(), m);
  }
  // Installing copies only the mnemonics the folder lacks.
  plat::testing::TempDir user;
  {
    CAdsorptiveDataSubset own(CFileSpec::FromNative(user.File("N2.ADP")), HRX_EDIT);
    own.SetName(CStr(u"My nitrogen"));
    own.SetMnemonic(CStr(u"N2"));
    ASSERT_TRUE(own.SaveAs(CFileSpec()));
  }
  EXPECT_EQ(InstallStandardAdsorptives(CFileSpec::FromNative(dir.Path()), CFileSpec::FromNative(user.Path())), 4);
  CAdsorptiveDataSubset kept(CFileSpec::FromNative(user.File("N2.ADP")), HRX_READER);
  EXPECT_EQ(kept.GetName(), u"My nitrogen");
  EXPECT_EQ(fm->GetCachedAttribute(CFileSpec::FromNative(user.File("CO2.ADP")), 6), u"CO2");
  EXPECT_EQ(InstallStandardAdsorptives(CFileSpec::FromNative(dir.Path()), CFileSpec::FromNative(user.Path())), 0);
  // Shipped files without their attribute cache are still recognised.
  plat::testing::TempDir bare, target;
  for (const CStr& m : StandardAdsorptiveMnemonics()) {
    std::string bytes;
    ASSERT_EQ(plat::ReadFile(dir.File(m.ToUtf8() + ".ADP"), bytes), 0);
    ASSERT_EQ(plat::WriteFileAtomic(bare.File(m.ToUtf8() + ".ADP"), bytes), 0);
  }
  EXPECT_EQ(InstallStandardAdsorptives(CFileSpec::FromNative(bare.Path()), CFileSpec::FromNative(target.Path())), 5);
}

// The chemisorption gases shipped beside them: found by mnemonic, named as
// the metal table names their stoichiometry (strings 3277, 3283, 3280),
// with their molecular weights and no compressibility table.
TEST_F(StandardAdsorptivesTest, ChemisorptionGasesNamedAsTheMetalTableNamesThem) {
  CStr error;
  ASSERT_TRUE(WriteChemisorptionAdsorptiveFiles(dir.Path(), error)) << error;
  const struct {
    const char16_t* mnemonic;
    unsigned nameId;
    double weight;
  } gases[] = {{u"H2", 3277, 2.016}, {u"CO", 3283, 28.010}, {u"O2", 3280, 31.999}};
  ASSERT_EQ(ChemisorptionAdsorptiveMnemonics().size(), 4u);
  for (const auto& g : gases) {
    const CStr m(g.mnemonic);
    const CFileSpec path = CFileSpec::FromNative(dir.File(m.ToUtf8() + ".ADP"));
    EXPECT_EQ(CFileManager::Get()->GetCachedAttribute(path, 6), m);
    CAdsorptiveDataSubset rec(path, HRX_READER);
    ASSERT_TRUE(rec.IsValid()) << m.ToUtf8();
    EXPECT_EQ(rec.GetName(), CStr(g.nameId));
    EXPECT_DOUBLE_EQ(rec.GetMolecularWeight().GetValue(), g.weight);
    EXPECT_GT(rec.GetCrossSectionalArea(), 0.1);
    EXPECT_TRUE(rec.Data().compressibility.table.IsEmpty());
  }
  // The reduction blend: a valid blend of hydrogen in argon at 10 %.
  CAdsorptiveDataSubset blend(CFileSpec::FromNative(dir.File("H2Ar.ADP")), HRX_READER);
  ASSERT_TRUE(blend.IsValid());
  const GasDescription gas(blend);
  EXPECT_TRUE(gas.IsValidBlend());
  EXPECT_EQ(gas.GetBlendComponentName(), CStr(u"Hydrogen"));
  EXPECT_EQ(gas.GetBalanceGasName(), CStr(u"Argon"));
  EXPECT_DOUBLE_EQ(gas.GetActiveGasConcentration().GetValue(), 10.0);
  EXPECT_NEAR(blend.GetMolecularWeight().GetValue(), 36.155, 0.001);
  SAdsorptiveData unknown;
  EXPECT_FALSE(BuildChemisorptionAdsorptive(CStr(u"N2"), unknown));
}

}  // namespace
