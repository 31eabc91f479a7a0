#include "porosimetry/JaxtilSampleInfo.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "documents/testing/SampleTestSupport.h"
#include "documents/testing/TestRecords.h"
#include "platform/testing/TestSupport.h"
#include "tests/RecordBytes.h"

using zadtest::CRecordBytes;

namespace {

// The common part of every family's sample information, from its own
// writer (the documents layer tests it); only this family's tail is built
// here by hand.
class CCommonInfo : public CSampleInformationBase {
 public:
  EFMDataID GetTypeId() const override { return 999; }
};

std::string CommonBody() {
  CCommonInfo info;
  info.SetUserText(1, CStr(u"Alumina pellets"));
  std::ostringstream os;
  EXPECT_TRUE(info.CSampleInformationBase::Write(os));
  return os.str();
}

std::string Parameters() {
  CRecordBytes b;
  b.U8(1).U16(3).U16(0);
  b.U8(2).Str(u"proto").F64(0).U16(1);
  b.U8(2).Str(u"Lot").F64(17).U16(1);
  b.U8(2).Str(u"Batch").F64(2).U16(0);
  b.U8(2).Str(u"Oven").F64(3).U16(1);
  return b.Get();
}

std::string Body(uint8_t form) {
  CRecordBytes b;
  b.U8(CSampleInformationBase::kVersion).Raw(CommonBody()).F64(42.5).U8(form).Raw(Parameters());
  if (form < 2) {
    // The material description of older files, version 3.
    // Surface area entered, densities not, formation factor entered.
    b.U8(1).U8(3).Str(u"Quartz").U16(1).U16(0).F64(1.2).F64(2.65).F64(3.5).F64(0.04).U16(1).F64(15);
  }
  return b.Get();
}

bool LoadFrom(CDataContainer& c, const std::string& bytes) {
  std::stringstream is = samptest::Stream(bytes);
  return c.Load(is);
}

class SampleInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
  }
  void TearDown() override {
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
  }
  plat::testing::TempDir dir;
};

}  // namespace

TEST_F(SampleInfoTest, CurrentFormRoundTrips) {
  doctest::CTestRecord sample(CFileSpec::FromNative(dir.File("s.smp")), HRX_EDIT, SUBSET_HGPORO_SAMPLE);
  CJaxtilSampleInfo info(&sample);
  ASSERT_TRUE(LoadFrom(info, Body(2)));
  EXPECT_EQ(CStr(u"Alumina pellets"), info.GetUserText(1));
  EXPECT_DOUBLE_EQ(42.5, info.AssemblyMass);
  EXPECT_DOUBLE_EQ(17, info.UserParameters[0].Value);
  EXPECT_EQ(CStr(u"Garnet"), info.MaterialProp->Description);  // untouched by the read
  std::ostringstream os;
  ASSERT_TRUE(info.Save(os));
  EXPECT_EQ(Body(2), os.str());
}

TEST_F(SampleInfoTest, ALegacyMaterialDescriptionGoesToTheMaterialAndIsNotWrittenAgain) {
  doctest::CTestRecord sample(CFileSpec::FromNative(dir.File("s.smp")), HRX_EDIT, SUBSET_HGPORO_SAMPLE);
  CJaxtilSampleInfo info(&sample);
  ASSERT_TRUE(LoadFrom(info, Body(1)));
  const CJaxtilMaterialProp& m = *info.MaterialProp;
  EXPECT_EQ(CStr(u"Quartz"), m.Description);
  EXPECT_DOUBLE_EQ(3.5, m.BetSurfaceArea);
  EXPECT_DOUBLE_EQ(1.2, m.BulkDensity);
  EXPECT_DOUBLE_EQ(2.65, m.TrueDensity);
  EXPECT_DOUBLE_EQ(2.65, m.ParticleDensity);
  EXPECT_DOUBLE_EQ(0.04, m.ConductivityFactor);
  EXPECT_DOUBLE_EQ(15, m.ThresholdPressure);
  // Each flag says what it said in the old record.
  EXPECT_FALSE(m.HasDensities);
  EXPECT_TRUE(m.HasConductivityFactor);
  EXPECT_TRUE(m.HasThresholdPressure);
  std::ostringstream os;
  ASSERT_TRUE(info.Save(os));
  EXPECT_EQ(Body(2), os.str());  // form 2, no description
}

TEST_F(SampleInfoTest, DamagedBodiesFail) {
  doctest::CTestRecord sample(CFileSpec::FromNative(dir.File("s.smp")), HRX_EDIT, SUBSET_HGPORO_SAMPLE);
  std::string newer = Body(2);
  newer[0] = static_cast<char>(CSampleInformationBase::kVersion + 1);
  for (const std::string& bad : {Body(2).substr(0, Body(2).size() - 3), Body(1).substr(0, Body(1).size() - 5), newer}) {
    CJaxtilSampleInfo info(&sample);
    EXPECT_FALSE(LoadFrom(info, bad));
  }
}

TEST_F(SampleInfoTest, SavedWithTheSampleTogetherWithTheMaterial) {
  const CFileSpec spec = CFileSpec::FromNative(dir.File("m.smp"));
  {
    doctest::CTestRecord sample(spec, HRX_EDIT, SUBSET_HGPORO_SAMPLE);
    CJaxtilSampleInfo info(&sample);
    info.AssemblyMass.SetValue(71.25);
    info.MaterialProp->Description = CStr(u"Zeolite");
    ASSERT_TRUE(sample.SaveAs(CFileSpec()));
  }
  doctest::CTestRecord sample(spec, HRX_EDIT, SUBSET_HGPORO_SAMPLE);
  CJaxtilSampleInfo info(&sample);
  EXPECT_DOUBLE_EQ(71.25, info.AssemblyMass);
  EXPECT_EQ(CStr(u"Zeolite"), info.MaterialProp->Description);
}
