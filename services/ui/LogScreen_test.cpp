#include "services/ui/LogScreen.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Types.h"
#include "platform/ui/testing/UiHarness.h"
#include "services/LogUI.h"

namespace {

SLogEntry Question(const char16_t* text, int32_t kind) {
  SLogEntry e;
  e.kind = kind;
  e.text = CStr(text);
  return e;
}

class LogScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    log = std::make_unique<CLogUI>(CFileSpec::FromNative(dir.File("zadoravo.DB3")), [] { return 0; });
    log->SetPresenter(std::make_unique<CLogScreen>(CStr(u"zadoravo")));
  }
  plat::testing::TempDir dir;
  plat::testing::UiHarness ui;
  std::unique_ptr<CLogUI> log;
};

}  // namespace

TEST_F(LogScreen, QuestionsAreAskedInBoxesAndAnswered) {
  struct Case {
    int32_t kind;
    int button;
    unsigned style;
    int32_t answer;
  } cases[] = {
      {3, plat::IDOK, plat::MB_OK | plat::MB_ICONWARNING, 0},
      {4, plat::IDYES, plat::MB_YESNO | plat::MB_ICONQUESTION, 0},
      {4, plat::IDNO, plat::MB_YESNO | plat::MB_ICONQUESTION, 1},
      {5, plat::IDNO, plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION, 1},
      {5, plat::IDCANCEL, plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION, 2},  // also the close button
      {6, plat::IDOK, plat::MB_OKCANCEL | plat::MB_ICONQUESTION, 0},
      {6, plat::IDCANCEL, plat::MB_OKCANCEL | plat::MB_ICONQUESTION, 2},
  };
  for (const auto& c : cases) {
    ui.AnswerNextMessageBox(c.button);
    EXPECT_EQ(log->ShowMessage(Question(u"Overwrite the file?", c.kind), nullptr), c.answer) << c.kind;
    ASSERT_FALSE(ui.MessageBoxesShown().empty());
    const auto& shown = ui.MessageBoxesShown().back();
    EXPECT_EQ(shown.type, c.style | plat::MB_TOPMOST) << "every box stays above the other windows";
    EXPECT_EQ(shown.text, u"Overwrite the file?");
    EXPECT_EQ(shown.caption, u"zadoravo");
  }
  EXPECT_EQ(ui.MessageBoxesShown().size(), 7u);
  EXPECT_TRUE(ui.Unscripted().empty());
}

TEST_F(LogScreen, AQuestionAskedWhileABoxIsOpenIsNotAnsweredYes) {
  int32_t nested = -1;
  ui.AnswerNextMessageBox([&](const plat::MessageBoxInfo&) {
    // From inside the open box (its own message loop runs timers and posted work).
    nested = log->ShowMessage(Question(u"Delete the sample?", 4), nullptr);
    return static_cast<int>(plat::IDYES);
  });
  EXPECT_EQ(log->ShowMessage(Question(u"Save changes?", 5), nullptr), 0);
  EXPECT_EQ(nested, 1);  // no, without a box of its own
  EXPECT_EQ(ui.MessageBoxesShown().size(), 1u);
  EXPECT_TRUE(ui.Unscripted().empty());
}

TEST_F(LogScreen, TheImportQuestionAndDatabaseNoticesUseBoxes) {
  std::string oldLog = dir.File("zadoravo.LOG");
  std::ofstream(oldLog, std::ios::binary) << std::string("\xFF\xFE" "a\0\n\0", 6);
  ui.AnswerNextMessageBox(plat::IDCANCEL);
  ASSERT_TRUE(log->Open());
  ASSERT_EQ(ui.MessageBoxesShown().size(), 1u);
  EXPECT_EQ(ui.MessageBoxesShown()[0].type, plat::MB_OKCANCEL | plat::MB_ICONWARNING);
  plat::FileStat st;
  EXPECT_TRUE(plat::Stat(oldLog, st) == 0 && st.exists);  // cancel keeps it

  CLogUI broken(CFileSpec::FromNative(dir.File("missing/folder/x.DB3")), [] { return 0; });
  broken.SetPresenter(std::make_unique<CLogScreen>(CStr(u"zadoravo")));
  ui.AnswerNextMessageBox(plat::IDOK);
  EXPECT_FALSE(broken.Open());
  ASSERT_EQ(ui.MessageBoxesShown().size(), 2u);
  EXPECT_EQ(ui.MessageBoxesShown()[1].type, plat::MB_OK | plat::MB_ICONERROR);
  EXPECT_NE(ui.MessageBoxesShown()[1].text.find(u"x.DB3"), std::u16string::npos);
  EXPECT_TRUE(ui.Unscripted().empty());
}
