#include "adsorptive/AdsorptiveFileCatalog.h"

#include <gtest/gtest.h>

#include "adsorptive/AdsorptiveDataSubset.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SubsetOptions.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"

namespace {

class CatalogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSubsetOptionsForTests();
    AdsorptiveFileCatalog::Instance().Clear();
    files = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    plat::MakeDirs(dir.File("ads"));
    files->GetFileTypeDirectoryInfo(0).SetDirectory(CFileSpec::FromNative(dir.File("ads") + "/").GetFolder());
  }
  void TearDown() override {
    AdsorptiveFileCatalog::Instance().Clear();
    files.reset();
    g_pFileSubsystem = nullptr;
    CFileManager::Destroy();
  }
  void Write(const std::string& file, const char16_t* name, const char16_t* mnemonic, bool blend = false,
             EDosingMode mode = kDosingNormal) {
    CAdsorptiveDataSubset f(CFileSpec::FromNative(dir.File("ads/" + file)), HRX_EDIT);
    f.SetName(CStr(name));
    f.SetMnemonic(CStr(mnemonic));
    f.Data().isBlend = blend ? 1 : 0;
    f.SetDosingMode(mode);
    ASSERT_TRUE(f.SaveAs(CFileSpec()));
  }
  plat::testing::TempDir dir;
  std::unique_ptr<CFileSubsystem> files;
};

TEST_F(CatalogTest, ListsFromTheCacheAndSeesNewFiles) {
  Write("N2.ADP", u"Nitrogen", u"N2");
  Write("n2b.ADP", u"Nitrogen (second)", u"n2");
  Write("ArMix.ADP", u"Argon blend", u"ArB", true);
  Write("H2O.ADP", u"Water", u"H2O", false, kDosingVapor);
  ASSERT_EQ(plat::WriteFileAtomic(dir.File("ads/notes.txt"), "x"), 0);
  const auto& entries = AdsorptiveFileCatalog::Get();
  ASSERT_EQ(entries.size(), 4u);
  bool sawWater = false;
  for (const auto& e : entries) sawWater = sawWater || (e.name == u"Water" && e.mnemonic == u"H2O");
  EXPECT_TRUE(sawWater);

  // Mnemonics differing only in case are listed once; blends left out without option 8196.
  EXPECT_EQ(CollectAdsorptiveMnemonics({}).size(), 3u);
  const CMnemonicSet noBlends = CollectAdsorptiveMnemonics({MakeBlendFilter(false)});
  EXPECT_EQ(noBlends.size(), 2u);
  EXPECT_EQ(noBlends.count(CStr(u"ArB")), 0u);
  EXPECT_EQ(CollectAdsorptiveMnemonics({MakeBlendFilter(true)}).size(), 3u);
  // Vapour-dosed only, or none of them.
  EXPECT_EQ(CollectAdsorptiveMnemonics({MakeVaporFilter(true)}), CMnemonicSet({CStr(u"H2O")}));
  EXPECT_EQ(CollectAdsorptiveMnemonics({MakeVaporFilter(false)}).count(CStr(u"H2O")), 0u);

  // Nothing changed: no rebuild. A new file: the next look lists it.
  EXPECT_FALSE(AdsorptiveFileCatalog::Instance().Refresh(false));
  Write("CO2.ADP", u"Carbon dioxide", u"CO2");
  EXPECT_EQ(AdsorptiveFileCatalog::Get().size(), 5u);
  EXPECT_EQ(CollectAdsorptiveMnemonics({}).count(CStr(u"co2")), 1u);
}

TEST_F(CatalogTest, UnreadableChoiceLeavesTheGasAsItWas) {
  Write("Ar.ADP", u"Argon", u"Ar");
  CAdsorptiveDataSubset gas;
  gas.SetName(CStr(u"Krypton"));
  CStr error;
  ASSERT_TRUE(LoadChosenAdsorptive(CFileSpec::FromNative(dir.File("ads/Ar.ADP")), gas, error)) << error.ToUtf8();
  EXPECT_EQ(gas.GetName(), u"Argon");

  gas.SetName(CStr(u"Krypton"));
  ASSERT_EQ(plat::WriteFileAtomic(dir.File("ads/Broken.ADP"), std::string(300, '\x7f')), 0);
  EXPECT_FALSE(LoadChosenAdsorptive(CFileSpec::FromNative(dir.File("ads/Broken.ADP")), gas, error));
  EXPECT_FALSE(error.IsEmpty());
  EXPECT_EQ(gas.GetName(), u"Krypton");
  EXPECT_FALSE(LoadChosenAdsorptive(CFileSpec::FromNative(dir.File("ads/Gone.ADP")), gas, error));
  EXPECT_EQ(gas.GetName(), u"Krypton");
}

}  // namespace
