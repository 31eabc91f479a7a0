#include "chemi/static/ChemStatSample.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "chemi/static/ChemStatAnalysisConditions.h"
#include "chemi/static/ChemStatSampleInfo.h"
#include "chemi/static/CollectedData.h"
#include "core/Log.h"
#include "documents/FAttrGroup.h"
#include "documents/FileManager.h"
#include "documents/RawSubset.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "documents/testing/SampleTestSupport.h"
#include "documents/testing/TestRecords.h"
#include "gasads/DegasCond.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"

namespace {

class ChemStatSampleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
    for (EFMDataID id : {CChemStatSample::kTypeId, CChemStatMethod::kTypeId})
      CFileManager::Get()->RegisterAppName(id, CStr(u"Zadoravo"));
  }
  void TearDown() override {
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
  }
  CFileSpec Spec(const char* name) const { return CFileSpec::FromNative(dir.File(name)); }
  static std::unique_ptr<CChemStatSample> Open(const CFileSpec& spec) {
    return std::unique_ptr<CChemStatSample>(static_cast<CChemStatSample*>(CreateChemStatSample(spec, HRX_EDIT)));
  }
  static std::set<uint16_t> Ids(const CFileSpec& spec) {
    CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadOnly);
    std::set<uint16_t> ids;
    f.GetSubsetIds(ids);
    return ids;
  }
  plat::testing::TempDir dir;
};

}  // namespace

TEST_F(ChemStatSampleTest, ANewSampleIsStoredWithEveryRecordAndReadsBackWhole) {
  const CFileSpec spec = Spec("pt.SMP");
  {
    auto s = Open(spec);
    ASSERT_TRUE(s && s->IsValid());
    s->GetChemStatSampleInfo()->SetDescription(CStr(u"Pt on alumina"));
    s->GetChemStatSampleInfo()->GetMass().SetSampleMass(0.5125);
    s->GetAnalysisConditions()->description = CStr(u"H2 at 35 C");
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  // Own record, information, degas conditions (whatever the model), the
  // analysis conditions, report options, collected data and the log.
  const std::set<uint16_t> ids = Ids(spec);
  for (uint16_t id : {501, 500, 725, 502, 503, 504, 705}) EXPECT_EQ(ids.count(id), 1u) << id;
  EXPECT_EQ(ids.count(341), 0u);
  {
    CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadOnly);
    EXPECT_EQ(f.GetAttribute(FATTR_KIND), CStr(u"Sample"));
    EXPECT_EQ(f.GetAttribute(FATTR_SAMPLE_ID), CStr(u"Pt on alumina"));
    EXPECT_EQ(f.GetAttribute(FATTR_APP_NAME), CStr(u"Zadoravo"));
  }
  auto s = Open(spec);
  ASSERT_TRUE(s && s->IsValid());
  EXPECT_FALSE(s->IsReadFailed());
  EXPECT_EQ(s->GetChemStatSampleInfo()->GetDescription(), CStr(u"Pt on alumina"));
  EXPECT_DOUBLE_EQ(s->GetChemStatSampleInfo()->GetMass().GetSampleMass(), 0.5125);
  EXPECT_EQ(s->GetAnalysisConditions()->description, CStr(u"H2 at 35 C"));
  // The collected data reduce with the sample's mass and the log opens from the information.
  EXPECT_EQ(s->GetChemStatCollectedData()->GetSampleInformation(), s->GetChemStatSampleInfo());
  EXPECT_EQ(s->GetChemStatSampleInfo()->GetSampleLog(), s->GetSampleLog());
}

TEST_F(ChemStatSampleTest, ADamagedRecordResetsTheSampleAndTheFileIsNotSavedOver) {
  for (uint16_t damaged : {uint16_t(504), uint16_t(502), uint16_t(500)}) {
    const CFileSpec spec = Spec("broken.SMP");
    {
      auto s = Open(spec);
      s->GetChemStatSampleInfo()->SetDescription(CStr(u"Kept"));
      ASSERT_TRUE(s->SaveAs(CFileSpec()));
    }
    {
      CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadWrite);
      CRawSubset data(damaged);
      ASSERT_TRUE(f.ReadSubsetFromFile(data)) << damaged;
      data.SetBytes(data.Bytes().substr(0, data.Bytes().size() / 2));
      ASSERT_TRUE(f.WriteSubset(data));
      f.Flush();
    }
    const std::string before = doctest::FileBytes(dir.File("broken.SMP"));
    CLogQuietScope quiet;
    auto s = Open(spec);
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->IsReadFailed()) << damaged;
    EXPECT_NE(s->GetChemStatSampleInfo()->GetDescription(), CStr(u"Kept")) << damaged;
    EXPECT_FALSE(s->SaveAs(CFileSpec())) << damaged;
    EXPECT_EQ(doctest::FileBytes(dir.File("broken.SMP")), before) << damaged;
    s.reset();
    plat::RemoveFile(dir.File("broken.SMP"));
  }
}

TEST_F(ChemStatSampleTest, SavedUnderTheMethodExtensionInAnyCaseTheFileIsAMethod) {
  for (const char* name : {"m.MTH", "n.mth", "o.Mth"}) {
    auto s = Open(Spec("s.SMP"));
    ASSERT_TRUE(s && s->IsValid());
    s->GetAnalysisConditions()->description = CStr(u"Pulse H2");
    ASSERT_TRUE(s->SaveAs(Spec(name))) << name;
    const CFileSpec spec = Spec(name);
    const std::set<uint16_t> ids = Ids(spec);
    for (uint16_t id : {341, 250, 500, 725, 502, 503}) EXPECT_EQ(ids.count(id), 1u) << name << " " << id;
    EXPECT_EQ(ids.count(501), 0u) << name;
    CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadOnly);
    EXPECT_EQ(f.GetAttribute(FATTR_KIND), CStr(u"Method")) << name;
    EXPECT_EQ(f.GetAttribute(FATTR_STATUS), CStr(u"8")) << name;
  }
  // The method opens with the settings it was saved with.
  std::unique_ptr<CChemStatMethod> m(static_cast<CChemStatMethod*>(CreateChemStatMethod(Spec("m.MTH"), HRX_EDIT)));
  ASSERT_TRUE(m && m->IsValid());
  ASSERT_TRUE(m->ReadFromFile(m->GetSubsetFile()));
  EXPECT_EQ(m->GetAnalysisConditions()->description, CStr(u"Pulse H2"));
}
