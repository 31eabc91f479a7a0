#include "porosimetry/JaxtilMaterialProp.h"

#include <typeindex>

#include "core/Meta.h"
#include "porosimetry/JaxtilAnalysisCond.h"
#include "porosimetry/JaxtilCollectedData.h"
#include "porosimetry/JaxtilPenetrometerProp.h"
#include "porosimetry/JaxtilSampleInfo.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/Log.h"
#include "documents/FAttrGroup.h"
#include "documents/FileManager.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "documents/testing/SampleTestSupport.h"
#include "documents/testing/TestRecords.h"
#include "platform/testing/TestSupport.h"
#include "tests/RecordBytes.h"

using zadtest::CRecordBytes;

namespace {

std::string Body(uint8_t v) {
  CRecordBytes b;
  b.U8(v).Str(u"Alumina").F64(150).U16(1).F64(0.8).F64(3.9);
  if (v >= 3) b.F64(2.1);
  b.U16(1).F64(0.05).U16(0).F64(12);
  if (v >= 2) b.F64(-1e-6).F64(3e-12);
  return b.Get();
}

class MaterialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(SUBSET_HGPORO_MATERIAL, CStr(u"Zadoravo"));
  }
  void TearDown() override {
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
  }
  CFileSpec Spec(const char* name) const { return CFileSpec::FromNative(dir.File(name)); }
  plat::testing::TempDir dir;
};

bool LoadFrom(CDataContainer& c, const std::string& bytes) {
  std::stringstream is = samptest::Stream(bytes);
  return c.Load(is);
}

}  // namespace

TEST_F(MaterialTest, StoredVersions) {
  doctest::CTestRecord sample(Spec("s.smp"), HRX_EDIT, SUBSET_HGPORO_SAMPLE);
  CJaxtilMaterialProp m(&sample);
  ASSERT_TRUE(LoadFrom(m, Body(3)));
  EXPECT_EQ(CStr(u"Alumina"), m.Description);
  EXPECT_DOUBLE_EQ(2.1, m.ParticleDensity);
  std::ostringstream os;
  ASSERT_TRUE(m.Save(os));
  EXPECT_EQ(Body(3), os.str());

  ASSERT_TRUE(LoadFrom(m, Body(2)));
  EXPECT_DOUBLE_EQ(3.9, m.ParticleDensity);
  EXPECT_DOUBLE_EQ(-1e-6, m.LinearCompressibility);
  ASSERT_TRUE(LoadFrom(m, Body(1)));
  EXPECT_DOUBLE_EQ(3.9, m.ParticleDensity);
  EXPECT_DOUBLE_EQ(-0.000000274, m.LinearCompressibility);
  EXPECT_DOUBLE_EQ(0.000000000000285, m.QuadraticCompressibility);
  EXPECT_TRUE(m.HasConductivityFactor);
  EXPECT_FALSE(m.HasThresholdPressure);

  std::string newer = Body(3);
  newer[0] = 4;
  for (const std::string& bad : {Body(3).substr(0, Body(3).size() - 4), newer}) {
    CJaxtilMaterialProp b(&sample);
    EXPECT_FALSE(LoadFrom(b, bad));
  }
}

TEST_F(MaterialTest, AMaterialFileCarriesTheHeader) {
  {
    CJaxtilMaterialProp m(Spec("a.mtp"), HRX_EDIT);
    ASSERT_TRUE(m.IsValid());
    m.Description = CStr(u"Silica gel");
    m.HasDensities = true;
    m.BulkDensity.SetValue(0.7);
    ASSERT_TRUE(m.SaveAs(CFileSpec()));
    CSubsetFile* f = m.GetSubsetFile();
    EXPECT_EQ(CStr(u"V01.00"), f->GetAttribute(FATTR_VERSION));
    EXPECT_EQ(CStr(u"MtrlProp"), f->GetAttribute(FATTR_KIND));
    EXPECT_EQ(CStr(u"Silica gel"), f->GetAttribute(FATTR_SAMPLE_ID));
  }
  std::unique_ptr<CJaxtilMaterialProp> back(CJaxtilMaterialProp::Create(Spec("a.mtp"), HRX_READER));
  EXPECT_EQ(CStr(u"Silica gel"), back->Description);
  EXPECT_TRUE(back->HasDensities);
  EXPECT_DOUBLE_EQ(0.7, back->BulkDensity);
}

TEST_F(MaterialTest, TheFamilysRecordsAreReflected) {
  doctest::CTestRecord sample(Spec("s.smp"), HRX_EDIT, SUBSET_HGPORO_SAMPLE);
  CJaxtilMaterialProp m(&sample);
  for (const std::type_info* t : {&typeid(CJaxtilMaterialProp), &typeid(CJaxtilPenetrometerProp),
                                  &typeid(CJaxtilAnalysisCond), &typeid(CMercuryProperties), &typeid(CLPEvacuation),
                                  &typeid(CJaxtilCollectedData), &typeid(CJaxtilSampleInfo)})
    EXPECT_EQ(1u, NMeta::GetRegistry().count(std::type_index(*t))) << t->name();
}
