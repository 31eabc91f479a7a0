#include "app/AdsorptiveDataZadoravo.h"

#include <gtest/gtest.h>

#include <memory>

#include "documents/FileManager.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "platform/testing/TestSupport.h"

namespace {

class AdsorptiveDataFactoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSubsetOptionsForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
    Register(u"Dobz", {{8192, true}, {8193, false}, {8200, false}});
    Register(u"Dobz Chemi", {{8193, true}, {8200, false}});
    Register(u"Dobz Dynamic Chemi", {{8217, true}, {8216, false}});
    Register(u"Vorb", {{8192, false}, {8194, true}});
  }
  void TearDown() override {
    CFileManager::Destroy();
    ResetSubsetOptionsForTests();
  }
  static void Register(const char16_t* name, const std::vector<std::pair<int, bool>>& flags) {
    RegisterSubsetOptions(CStr(name), std::make_shared<CSubsetOptions>(CSubsetOptions::FromFlags(flags)));
  }
  // An adsorptive file made by an instrument of the model, written and closed.
  CFileSpec Make(const char* name, const char16_t* model) {
    CFileSpec path = CFileSpec::FromNative(dir.File(name));
    CAdsorptiveDataZadoravo rec(path, HRX_EDIT);
    EXPECT_TRUE(rec.IsValid());
    EXPECT_TRUE(rec.SaveAs(CFileSpec()));
    if (CSubsetFile* f = rec.GetSubsetFile()) {
      f->SetAttribute(8, model);
      f->Flush();
    }
    return path;
  }
  plat::testing::TempDir dir;
};

TEST_F(AdsorptiveDataFactoryTest, DobzRecordsHoldTheUnionOfTheThreeDobzSets) {
  const CFileSpec path = Make("n2.ADP", u"Dobz Chemi");
  CFileManager::Destroy();
  CFileManager::Create(CStr(u"Zadoravo"));
  std::unique_ptr<CCoordSubset> rec(CreateAdsorptiveData(path, HRX_READER));
  ASSERT_NE(rec, nullptr);
  ASSERT_NE(dynamic_cast<CAdsorptiveDataZadoravo*>(rec.get()), nullptr) << "the product's record type";
  EXPECT_EQ(rec->GetTypeId(), 320);
  const CSubsetOptions& o = rec->GetSubsetOptions();
  for (int id = 8192; id <= 8217; ++id) {
    const bool want = id == 8192 || id == 8193 || id == 8217;
    EXPECT_TRUE(o.Contains(id)) << id;
    EXPECT_EQ(o.IsOn(id), want) << id;
  }
  EXPECT_FALSE(o.Contains(8218));
}

TEST_F(AdsorptiveDataFactoryTest, OtherModelsKeepTheirOwnSet) {
  const CFileSpec path = Make("co2.ADP", u"Vorb");
  std::unique_ptr<CCoordSubset> rec(CreateAdsorptiveData(path, HRX_READER));
  ASSERT_NE(rec, nullptr);
  const CSubsetOptions& o = rec->GetSubsetOptions();
  EXPECT_FALSE(o.Contains(8217)) << "no union for a model outside the three";
  EXPECT_FALSE(o.IsOn(8192));
}

}  // namespace
