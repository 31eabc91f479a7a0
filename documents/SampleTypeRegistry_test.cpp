#include "documents/SampleTypeRegistry.h"

#include <gtest/gtest.h>

#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/SubsetOptions.h"
#include "documents/testing/TestRecords.h"
#include "platform/testing/TestSupport.h"

using doctest::CTestRecord;

namespace {

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    ResetSampleTypesForTests();
    ResetSubsetOptionsForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
    for (auto [id, kind] : std::vector<std::pair<EFMDataID, int>>{{300, 3}, {302, 2}, {304, 1}, {338, 4}})
      RegisterSampleType(id, Factory(id), kind);
  }
  void TearDown() override {
    CFileManager::Destroy();
    ResetSampleTypesForTests();
    ResetSubsetOptionsForTests();
    ResetLogFrontEndForTests();
  }
  static SampleFactory Factory(EFMDataID id) {
    return [id](const CFileSpec& p, EHrxState m) -> CCoordSubset* { return new CTestRecord(p, m, id); };
  }
  CFileSpec Spec(const char* name) const { return CFileSpec::FromNative(dir.File(name)); }
  void Make(const char* name, std::vector<EFMDataID> ids) {
    CTestRecord root(Spec(name), HRX_EDIT, ids[0]);
    std::vector<std::unique_ptr<CTestRecord>> kids;
    for (size_t i = 1; i < ids.size(); ++i) kids.push_back(std::make_unique<CTestRecord>(&root, ids[i]));
    ASSERT_TRUE(root.SaveAs(CFileSpec()));
  }
  plat::testing::TempDir dir;
};

}  // namespace

TEST_F(RegistryTest, FileOpensAsTheBestFittingType) {
  struct Case {
    const char* file;
    std::vector<EFMDataID> ids;
    EFMDataID expected;
  };
  const Case cases[] = {
      {"both.smp", {300, 338}, 338},   // the method wins
      {"cond.smp", {304, 302}, 302},   // analysis conditions over other records
      {"sample.smp", {300, 304}, 300},
      {"none.smp", {999}, 0},
  };
  for (const auto& c : cases) {
    Make(c.file, c.ids);
    auto rec = OpenSampleFile(Spec(c.file), HRX_EDIT, true);
    if (!c.expected) {
      EXPECT_EQ(rec, nullptr) << c.file;
      continue;
    }
    ASSERT_NE(rec, nullptr) << c.file;
    EXPECT_EQ(rec->GetTypeId(), c.expected) << c.file;
    EXPECT_TRUE(rec->IsValid());
  }
  EXPECT_TRUE(LogStartupQueue().empty());
  EXPECT_EQ(OpenSampleFile(Spec("missing.smp"), HRX_EDIT, true), nullptr);
}

TEST_F(RegistryTest, FirstRegistrationWinsAndNewFilesAreNamed) {
  bool secondCalled = false;
  RegisterSampleType(300, [&](const CFileSpec&, EHrxState) -> CCoordSubset* {
    secondCalled = true;
    return nullptr;
  }, 3);
  auto rec = CreateSampleForType(300, Spec("fresh.smp"), HRX_EDIT, true);
  ASSERT_NE(rec, nullptr);
  EXPECT_FALSE(secondCalled);
  EXPECT_EQ(rec->GetSubsetFile()->GetAttribute(FATTR_SECOND_NAME), CStr(u"Zadoravo"));
  EXPECT_EQ(CreateSampleForType(555, Spec("x.smp"), HRX_EDIT, true), nullptr);
  // A path whose folder is missing gives an invalid record and message 2646.
  auto bad = CreateSampleForType(300, CFileSpec::FromNative(dir.File("no/such/a.smp")), HRX_EDIT, true);
  ASSERT_NE(bad, nullptr);
  EXPECT_FALSE(bad->IsValid());
  ASSERT_FALSE(LogStartupQueue().empty());
}

TEST(SubsetOptions, RegistrationMergesAndSelection) {
  ResetSubsetOptionsForTests();
  auto first = std::make_shared<CSubsetOptions>(CSubsetOptions::FromFlags({{1031, true}, {1032, false}, {1031, false}}));
  first->Values()[8200] = 7;
  RegisterSubsetOptions(CStr(u"Model A"), first);
  auto second = std::make_shared<CSubsetOptions>(CSubsetOptions::FromFlags({{1031, false}, {1040, true}}));
  RegisterSubsetOptions(CStr(u"Model A"), second);
  RegisterSubsetOptions(CStr(u"Null"), nullptr);
  EXPECT_FALSE(IsRegisteredOptions(CStr(u"Null")));
  CSubsetOptions a = CSubsetOptions::FromName(CStr(u"Model A"));
  EXPECT_TRUE(a.IsOn(1031));   // the first registration keeps its flag
  EXPECT_TRUE(a.IsOn(1040));   // ids it lacked are added
  EXPECT_FALSE(a.IsOn(1032));
  EXPECT_FALSE(a.IsOn(8200));  // only a value
  EXPECT_TRUE(a.Contains(8200));
  EXPECT_EQ(a.GetValue(8200), 7);
  EXPECT_TRUE(a.Names().empty());
  EXPECT_EQ(FindSubsetOptions(CStr(u"Model A"))->Names().size(), 1u);

  auto start = GetCurrentSubsetOptions();
  SelectSubsetOptions(CStr(u"Unknown"));
  EXPECT_EQ(GetCurrentSubsetOptions(), start);
  SelectSubsetOptions(CStr(u"Model A"));
  EXPECT_TRUE(GetCurrentSubsetOptions()->IsOn(1031));
  ResetSubsetOptionsForTests();
}
