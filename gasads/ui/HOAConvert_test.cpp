#include "gasads/ui/HOAConvert.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/Log.h"
#include "documents/FileManager.h"
#include "gasads/ui/HOAReport.h"
#include "platform/testing/TestSupport.h"
#include "reports/crosssample/Notebook.h"

namespace {

class HOAConvertTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
    CNotebookKinds::Get().ResetForTests();
    ASSERT_TRUE(RegisterHOANotebookKind(
        NotebookPrototypeFile(CFileSpec::FromNative(dir.File("") + "/"), CStr(u"zadoravo"))));
  }
  void TearDown() override {
    CNotebookKinds::Get().ResetForTests();
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
  }
  CFileSpec Write(const char* name, const std::string& text) {
    const std::string path = dir.File(name);
    std::ofstream(path, std::ios::binary) << text;
    return CFileSpec::FromNative(path);
  }
  // The report of the notebook stored at `file`.
  std::unique_ptr<CCoordSubset> Open(const CFileSpec& file) {
    return std::unique_ptr<CCoordSubset>(NewNotebookDocument(file, HRX_READER));
  }
  plat::testing::TempDir dir;
};

const char kGood[] =
    "2\n0.5 1.5\n1\n/nonexistent/a.SMP\n0.5 1 0\n3\nfirst\n-2 1.5 2.5\nsecond\n1 0 1\n7 9\n0.5 0.25 4\n";

TEST_F(HOAConvertTest, StateFileBecomesANotebookWithItsLoadingsAndChoices) {
  CFileSpec nbk;
  CStr messages;
  ASSERT_TRUE(ConvertHOAFileToNotebook(Write("heats.HOA", kGood), 115, false, &nbk, &messages));
  EXPECT_EQ(nbk.GetExtension(), CStr(u".NBK"));
  EXPECT_FALSE(messages.IsEmpty());  // the missing sample file is named
  auto doc = Open(nbk);
  auto* nb = dynamic_cast<CNotebook*>(doc.get());
  ASSERT_NE(nb, nullptr);
  auto* report = dynamic_cast<CHOAReport*>(nb->GetReport());
  ASSERT_NE(report, nullptr);
  ASSERT_EQ(report->GetConfigs().size(), 2u);
  EXPECT_EQ(report->GetConfigs()[1].GetLoading(), 1.5);
  EXPECT_FALSE(report->IsOutputSelected(1));
  // An existing notebook is replaced only when asked to.
  EXPECT_FALSE(ConvertHOAFileToNotebook(Write("heats.HOA", kGood), 115, false));
  EXPECT_TRUE(ConvertHOAFileToNotebook(Write("heats.HOA", kGood), 115, true));
}

// Damaged files: the notebook is made with the report's defaults, nothing is
// imported, and the reason is given.
TEST_F(HOAConvertTest, DamagedFilesAreNotImported) {
  const std::string good = kGood;
  const std::pair<const char*, std::string> cases[] = {
      {"truncated.HOA", good.substr(0, good.size() - 20)},
      {"huge.HOA", "1\n1.0\n70000\n/data/a.SMP\n0.5 1\n"},
  };
  for (const auto& [name, text] : cases) {
    CFileSpec nbk;
    CStr messages;
    ASSERT_TRUE(ConvertHOAFileToNotebook(Write(name, text), 115, false, &nbk, &messages)) << name;
    EXPECT_FALSE(messages.IsEmpty()) << name;
    auto doc = Open(nbk);
    auto* nb = dynamic_cast<CNotebook*>(doc.get());
    ASSERT_NE(nb, nullptr) << name;
    auto* report = dynamic_cast<CHOAReport*>(nb->GetReport());
    ASSERT_NE(report, nullptr) << name;
    EXPECT_EQ(report->GetConfigs().size(), 10u) << name;  // the default grid
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(report->IsOutputSelected(k)) << name;
  }
}

// A *.HOA name that does not exist (typed in the dialog) still gives a
// stored notebook of that name, with the report's defaults and no message.
TEST_F(HOAConvertTest, NewStateFileNameGivesAnEmptyNotebook) {
  const CFileSpec hoa = CFileSpec::FromNative(dir.File("fresh.HOA"));
  ASSERT_FALSE(hoa.FileExists());
  CFileSpec nbk;
  CStr messages(u"stale");
  ASSERT_TRUE(ConvertHOAFileToNotebook(hoa, 115, false, &nbk, &messages));
  EXPECT_TRUE(messages.IsEmpty()) << messages;
  ASSERT_TRUE(nbk.FileExists());
  EXPECT_FALSE(hoa.FileExists());  // the state file is never written
  auto doc = Open(nbk);
  auto* nb = dynamic_cast<CNotebook*>(doc.get());
  ASSERT_NE(nb, nullptr);
  auto* report = dynamic_cast<CHOAReport*>(nb->GetReport());
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->GetConfigs().size(), 10u);  // the default grid
  // The notebook made that way is not replaced unless asked to.
  EXPECT_FALSE(ConvertHOAFileToNotebook(hoa, 115, false));
}

// An old state file that cannot be looked at counts as absent and is said.
TEST_F(HOAConvertTest, UnreadableLegacyStateFileIsLogged) {
  plat::testing::TempDir root;
  std::filesystem::create_symlink("hoastate", root.File("hoastate"));  // a loop: stat fails
  EXPECT_FALSE(MigrateLegacyHOAState(root.Path()));
  EXPECT_FALSE(std::filesystem::exists(root.File("hoastate.HOA")));
  bool logged = false;
  for (const SLogEntry& e : LogStartupQueue())
    if (e.kind == 0 && e.text.Find(CStr::FromUtf8(root.File("hoastate"))) != -1) logged = true;
  EXPECT_TRUE(logged);
}

// The oldest state file is copied once, into "data" when the root has one.
TEST_F(HOAConvertTest, LegacyStateFileIsCopiedOnce) {
  for (bool dataFolder : {false, true}) {
    plat::testing::TempDir root;
    if (dataFolder) std::filesystem::create_directory(root.File("data"));
    std::ofstream(root.File("hoastate"), std::ios::binary) << kGood;
    CFileSpec copied;
    CStr message;
    ASSERT_TRUE(MigrateLegacyHOAState(root.Path(), &copied, &message)) << dataFolder;
    EXPECT_EQ(copied.NativePath(), dataFolder ? root.File("data/hoastate.HOA") : root.File("hoastate.HOA"));
    std::ifstream in(copied.NativePath(), std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), std::string(kGood));
    EXPECT_NE(message.Find(CStr(static_cast<unsigned>(IDS_HOA_CONVERT_HINT))), -1) << message;
    EXPECT_FALSE(MigrateLegacyHOAState(root.Path()));  // already there
  }
  plat::testing::TempDir empty;
  EXPECT_FALSE(MigrateLegacyHOAState(empty.Path()));
}

}  // namespace
