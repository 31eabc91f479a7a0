#include "adsorptive/NISTRefProp.h"

#include <gtest/gtest.h>

#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"

namespace {

class RefPropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::MakeDirs(dir.File("fluids"));
    put("fluids/N2.FLD", "nitrogen\nN2        !chemical formula\nmore\n");
    put("fluids/ar.fld", "ARGON\nAr   !chemical formula\n");
    put("fluids/ZZ.FLD", "!chemical formula at the start adds nothing\n");
    put("fluids/XE.FLD", "Xe !chemical formula\n");  // the library refuses it
    put("fluids/notes.txt", "CO2 !chemical formula\n");
    data = CFileSpec::FromNative(dir.Path() + "/");
  }
  void put(const std::string& name, const std::string& text) { ASSERT_EQ(plat::WriteFileAtomic(dir.File(name), text), 0); }
  void InstallLibrary() {
    std::string bytes;
    ASSERT_EQ(plat::ReadFile(ZAD_REFPROP_STUB, bytes), 0);
    put("refprop.dll", bytes);
  }
  plat::testing::TempDir dir;
  CFileSpec data;
};

TEST_F(RefPropTest, NotInstalledWithoutTheLibrary) {
  SetRefPropDataDir(data);
  EXPECT_FALSE(IsRefPropInstalled());
  CNISTRefProp lib(data);
  EXPECT_FALSE(lib.IsLoaded());
  EXPECT_TRUE(lib.Fluids().empty());
  CNISTRefPropCompressibility gas(CStr(u"N2"), lib);
  EXPECT_FALSE(gas.HasConstants());
  EXPECT_EQ(gas.LookupZ(760, 300), -1);
  double p = 0;
  EXPECT_FALSE(gas.GetSaturationPressure(p, 77, false));
  SetRefPropDataDir(CFileSpec());
}

TEST_F(RefPropTest, FluidListAndQueriesThroughTheLibrary) {
  InstallLibrary();
  SetRefPropDataDir(data);
  EXPECT_TRUE(IsRefPropInstalled());
  SetRefPropDataDir(CFileSpec());
  CNISTRefProp lib(data);
  ASSERT_TRUE(lib.IsLoaded());
  EXPECT_EQ(lib.Fluids().size(), 3u);
  EXPECT_EQ(lib.FindFluid(CStr(u"N2")), u"N2");
  EXPECT_EQ(lib.FindFluid(CStr(u"n2")), u"N2");
  EXPECT_EQ(lib.FindFluid(CStr(u"AR")), u"ar");
  EXPECT_TRUE(lib.FindFluid(CStr(u"ZZ")).IsEmpty());
  EXPECT_TRUE(lib.FindFluid(CStr(u"CO2")).IsEmpty());
  EXPECT_EQ(lib.SetupCalls(), 1);  // N2 at construction

  CNISTRefPropCompressibility n2(CStr(u"N2"), lib);
  EXPECT_EQ(lib.SetupCalls(), 1);  // already current
  ASSERT_TRUE(n2.HasConstants());
  EXPECT_DOUBLE_EQ(n2.GetMolarMass(), 28.0134);
  EXPECT_NEAR(n2.GetCriticalPressure(), 3395.8 / 0.1333224, 1e-6);  // kPa to mmHg
  EXPECT_NEAR(n2.LookupZ(760, 300), 1.0, 1e-12);
  EXPECT_EQ(n2.LookupZ(760, 0), -1);
  double p = 0;
  ASSERT_TRUE(n2.GetSaturationPressure(p, 77.35, false));
  EXPECT_NEAR(p, 77.35 / 0.1333224, 1e-9);
  EXPECT_TRUE(n2.GetSaturationPressure(p, n2.GetCriticalTemperature(), false));
  EXPECT_FALSE(n2.GetSaturationPressure(p, n2.GetCriticalTemperature() + 0.01, false));
  EXPECT_DOUBLE_EQ(n2.GetLiquidMolarVolume(77), 50.0);
  double t = 0;
  ASSERT_TRUE(n2.GetSaturationTemperature(t, 760, false));
  EXPECT_NEAR(t, 760 * 0.1333224, 1e-9);
  EXPECT_EQ(lib.SetupCalls(), 1);

  // Alternating gases: one setup per change.
  CNISTRefPropCompressibility ar(CStr(u"Ar"), lib);
  EXPECT_EQ(lib.SetupCalls(), 2);
  n2.LookupZ(760, 300);
  EXPECT_EQ(lib.SetupCalls(), 3);
  n2.LookupZ(700, 300);
  EXPECT_EQ(lib.SetupCalls(), 3);

  // A fluid the library refuses gets no made-up constants and no answers.
  CNISTRefPropCompressibility xe(CStr(u"Xe"), lib);
  EXPECT_FALSE(xe.HasConstants());
  EXPECT_EQ(xe.GetMolarMass(), 0);
  EXPECT_EQ(xe.LookupZ(760, 300), -1);
  EXPECT_EQ(xe.GetLiquidMolarVolume(200), 0);
  // A gas without a fluid file still makes an object.
  CNISTRefPropCompressibility none(CStr(u"Kr"), lib);
  EXPECT_TRUE(none.GetFluidName().IsEmpty());
  EXPECT_FALSE(none.HasConstants());
}

}  // namespace
