#include "core/Log.h"
#include "documents/FileSubsystem.h"
#include <memory>
#include "platform/Text.h"
#include "documents/ui/FileSelectCombo.h"

#include <gtest/gtest.h>

#include "documents/FileManager.h"
#include "documents/FileSelectorInfo.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/testing/UiHarness.h"
#include "forms/testing/FormTestDialog.h"

namespace {

class FileSelectComboTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The program's file kinds: files of "Zadoravo" belong to it.
    files = std::make_unique<CFileSubsystem>(u"Zadoravo");
    files->RegisterFileKind(SFileKind(0, u"Zadoravo", 2));
    std::string sample;
    plat::ReadFile(plat::testing::SourceDir() + "/tests/data/plain-sample.SMP", sample);
    for (const char* f : {"a.MTH", "b.MTH", "c.SMP"}) plat::WriteFileAtomic(dir.File(f), sample);
    info.SetDirectory(CFileSpec::FromNative(dir.Path() + "/").GetFolder());
  }
  void TearDown() override { files.reset(); }
  std::unique_ptr<CFileSubsystem> files;
  std::vector<std::u16string> Texts(CFileSelectComboField& c) {
    std::vector<std::u16string> out;
    for (int i = 0; i < c.GetCount(); ++i) out.push_back(c.GetText(i).Std());
    return out;
  }
  plat::testing::TempDir dir;
  CFileSelectorInfo info{u"ComboTestDirectory", u"", u"*.MTH", 0, 1944};
  CStr bound;
  plat::testing::UiHarness ui;
  formstest::FormDialog dlg{formstest::Id("IDD_LISTS_TEST")};
  // The combo on the test form's unit combo, its window made.
  CFileSelectComboField& Make(bool keepCurrent, const CStr& model) {
    auto* c = new CFileSelectComboField(formstest::Id("IDC_LT_UNIT"), &info, &bound, u"*.MTH", keepCurrent, model, 0,
                                        false);
    dlg.AddField(c);
    EXPECT_TRUE(dlg.Create());
    ui.Show(dlg);
    return *c;
  }
};

TEST_F(FileSelectComboTest, KeepsTheBoundTextOnceAndListsOnlyItsPattern) {
  bound = u"b";
  CFileSelectComboField& combo = Make(true, CStr());
  combo.Load();
  EXPECT_EQ(Texts(combo), (std::vector<std::u16string>{u"a", u"b", u"Browse..."}));
  EXPECT_EQ(combo.GetCurSel(), 1);
  CFileSpec file;
  EXPECT_FALSE(combo.GetSelectedFile(file));  // nothing was chosen yet
  ASSERT_TRUE(combo.GetSelectedFileForced(file));
  EXPECT_EQ(file.GetFileName(), CStr(u"b.MTH"));

  bound = u"gone";
  combo.Load();
  EXPECT_EQ(Texts(combo), (std::vector<std::u16string>{u"gone", u"a", u"b", u"Browse..."}));
  EXPECT_EQ(combo.GetCurSel(), 0);
  EXPECT_FALSE(combo.GetSelectedFileForced(file));  // the placeholder has no file
}

TEST_F(FileSelectComboTest, BrowsingAddsTheFileBeforeTheBrowseEntryAndCancelKeepsTheSelection) {
  CFileSelectComboField& combo = Make(false, CStr());
  combo.Load();
  ASSERT_EQ(combo.GetCurSel(), 0);  // select first: the first file of the listing
  // The program's file selector opens on the combo's folder; cancelled first.
  ui.AnswerNextFileDialog(u"");
  combo.SetCurSel(combo.GetCount() - 1, true);
  EXPECT_EQ(combo.OnSelect(4, 0), 0);  // cancelled
  EXPECT_EQ(combo.GetCurSel(), 0);

  std::string sample;
  plat::ReadFile(dir.File("a.MTH"), sample);
  plat::MakeDirs(dir.File("other"));
  plat::WriteFileAtomic(dir.File("other/x.MTH"), sample);
  ui.AnswerNextFileDialog(CFileSpec::FromNative(dir.File("other/x.MTH")).GetFullPath().Std());
  combo.SetCurSel(combo.GetCount() - 1, true);
  EXPECT_EQ(combo.OnSelect(4, 0), 2);
  auto texts = Texts(combo);
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[3], u"Browse...");
  EXPECT_EQ(combo.GetCurSel(), 2);
  CFileSpec file;
  ASSERT_TRUE(combo.GetSelectedFileForced(file));
  EXPECT_EQ(file.GetFileName(), CStr(u"x.MTH"));
  EXPECT_TRUE(ui.TakeMessageBoxTexts().empty());
}

TEST_F(FileSelectComboTest, AttributeFiltersAndTheirReset) {
  CFileSelectComboField& combo = Make(false, u"Another model");
  combo.Load();
  EXPECT_EQ(Texts(combo), (std::vector<std::u16string>{u"Browse..."}));
  combo.AddAttributeFilter(0, CStr(u"Zadoravo"), false);
  EXPECT_FALSE(combo.PassesAttributeFilters(CFileSpec::FromNative(dir.File("a.MTH"))));
  combo.AddAttributeFilter(0x7fff, CStr(), true);
  EXPECT_TRUE(combo.PassesAttributeFilters(CFileSpec::FromNative(dir.File("a.MTH"))));
}

}  // namespace
