#include "particle/ParticleAppData.h"

#include <gtest/gtest.h>

#include "documents/FileManager.h"
#include "documents/RawSubset.h"
#include "documents/SubsetFile.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "services/IniSettings.h"
#include "tests/RecordBytes.h"

namespace {

using zadtest::CRecordBytes;

class ParticleAppDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CFileManager::Create(CStr(u"Zadoravo"));
    ini_ = CFileSpec::FromNative(dir_.File("zadoravo.ini"));
    data_ = CFileSpec::FromNative(dir_.File("") + "/");
  }
  void TearDown() override {
    CParticleAppData::UninstallForTests();
    CFileManager::Destroy();
  }
  plat::testing::TempDir dir_;
  CFileSpec ini_, data_;
};

TEST_F(ParticleAppDataTest, SettingsReadTheirDefaultsAndAreWrittenAtOnce) {
  CParticleAppData& app = CParticleAppData::Install(ini_, data_);
  EXPECT_TRUE(app.IsInvertSizeAxis());
  EXPECT_TRUE(app.IsAdjustHighSpeed());
  EXPECT_FALSE(app.IsMeanBLFSMethod());
  EXPECT_FALSE(app.IsVqxmosCompatable());
  EXPECT_DOUBLE_EQ(app.GetReynoldsNumber().GetValue(), 0.1);
  app.SetInvertSizeAxis(false);
  app.SetReynoldsNumber(2.345);
  CIniSettings ini(ini_);
  int n = -1;
  ini.ReadSectionInt(1, CStr(u"ReynoldsNumber"), n, 0);
  EXPECT_EQ(n, 235);
  ini.ReadSectionInt(1, CStr(u"InvertSizeAxis"), n, 7);
  EXPECT_EQ(n, 0);
  // Any non-zero number is on.
  ini.WriteSectionInt(1, CStr(u"MeanBLFSMethod"), 5);
  CParticleAppData& again = CParticleAppData::Install(ini_, data_);
  EXPECT_TRUE(again.IsMeanBLFSMethod());
  EXPECT_FALSE(again.IsInvertSizeAxis());
  EXPECT_DOUBLE_EQ(again.GetReynoldsNumber().GetValue(), 2.35);
}

TEST_F(ParticleAppDataTest, MaterialFileOfHandBuiltBytesReadsAndStoresBack) {
  CParticleAppData& app = CParticleAppData::Install(ini_, data_);
  {
    const CFileSpec spec = app.GetMaterialFile();
    CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kCreate);
    CRawSubset raw(556);
    CRecordBytes b;
    b.U8(1).U8(2).U32(2).F64(25.0).F64(45.0);
    b.U8(2).U32(1).U8(2).Str(u"Alumina").F64(3.95);
    raw.SetBytes(b.Get());
    ASSERT_TRUE(f.WriteSubset(raw));
    f.Flush();
  }
  CSelectedSieves sieves = app.GetSelectedSieves();
  ASSERT_EQ(sieves.GetCount(), 2u);
  EXPECT_DOUBLE_EQ(sieves.GetValue(1), 45.0);
  NPartlib::CSamplePropList materials = app.GetSamplePropList();
  ASSERT_EQ(materials.Items.size(), 1u);
  EXPECT_EQ(materials.Items[0].Name, CStr(u"Alumina"));

  materials.Store(NPartlib::CSampleProperties(CStr(u"Quartz"), 2.65));
  EXPECT_EQ(app.StoreSamplePropList(materials), EMaterialStore::kStored);
  sieves.AddStdSieve(0);
  EXPECT_EQ(app.StoreSelectedSieves(sieves), EMaterialStore::kStored);
  EXPECT_EQ(app.GetSamplePropList().Items.size(), 2u);
  EXPECT_EQ(app.GetSelectedSieves().GetCount(), 3u);
}

TEST_F(ParticleAppDataTest, StoreWhileAnotherUserEditsTheFileWritesNothingAndSaysSo) {
  CParticleAppData& app = CParticleAppData::Install(ini_, data_);
  NPartlib::CSamplePropList materials;
  materials.SetDefaults();
  ASSERT_EQ(app.StoreSamplePropList(materials), EMaterialStore::kStored);
  CParticleAppData::CSubset holder(app.GetMaterialFile(), HRX_EDIT);
  ASSERT_EQ(holder.GetHubState(), HRX_EDIT);
  materials.Store(NPartlib::CSampleProperties(CStr(u"Quartz"), 2.65));
  EXPECT_EQ(app.StoreSamplePropList(materials), EMaterialStore::kHeldElsewhere);
  EXPECT_EQ(app.GetSamplePropList().Items.size(), 1u);
}

TEST(ParticleAnalyzers, NoneConfiguredAndIndexesChecked) {
  NPartlib::SetAnalyzerAccessor([](int) -> const NPartlib::IParticleAnalyzer* { return nullptr; }, 0);
  EXPECT_EQ(NPartlib::GetAnalyzerCount(), 0);
  EXPECT_EQ(NPartlib::GetAnalyzer(0), nullptr);
  struct SUnit : NPartlib::IParticleAnalyzer {
    CStr GetName() const override { return CStr(u"Unit 1"); }
    const NPartlib::CBaseline* GetCurrentBaseline() const override { return nullptr; }
  };
  static SUnit unit;
  NPartlib::SetAnalyzerAccessor([](int) -> const NPartlib::IParticleAnalyzer* { return &unit; }, 1);
  EXPECT_EQ(NPartlib::GetAnalyzer(0), &unit);
  EXPECT_EQ(NPartlib::GetAnalyzer(1), nullptr);
  EXPECT_EQ(NPartlib::GetAnalyzer(-1), nullptr);
  NPartlib::SetAnalyzerAccessor(nullptr, 0);
}

}  // namespace
