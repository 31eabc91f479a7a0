#include "services/ui/LogWindowScreen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "services/LogUI.h"
#include "services/ui/ErrorLogFrame.h"

namespace {

SLogEntry Entry(int32_t kind, const std::u16string& text, int32_t key = 0) {
  SLogEntry e;
  e.time = 1700000000;
  e.kind = kind;
  e.severity = 2;
  e.text = CStr(text);
  e.popupKey = key;
  return e;
}

std::u16string Num(int i) {
  std::string s = std::to_string(i);
  return std::u16string(s.begin(), s.end());
}

class LogWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 900, 640});
    plat::SetMainWindow(&main);
    ui.Show(main);
    log = std::make_unique<CLogUI>(CFileSpec::FromNative(dir.File("zadoravo.DB3")), [] { return 0; });
    ASSERT_TRUE(log->Open());
    ASSERT_TRUE(log->OpenDatabase());
    auto s = std::make_unique<CLogWindowScreen>(CStr(u"zadoravo"));
    screen = s.get();
    log->SetPresenter(std::move(s));
  }
  void TearDown() override {
    log.reset();
    ui.Process();
    plat::SetMainWindow(nullptr);
  }
  int64_t RowsInDatabase() {
    std::vector<SLogEntry> rows;
    log->Query(rows, nullptr, 0, INT64_MAX, {});
    return static_cast<int64_t>(rows.size());
  }
  std::vector<std::u16string> Lines() {
    std::vector<std::u16string> out;
    CLogListField* list = screen->GetLogWindow() ? screen->GetLogWindow()->GetList() : nullptr;
    if (list)
      for (int i = 0; i < list->GetCount(); ++i) out.push_back(list->plat::ListBox::GetText(i));
    return out;
  }

  plat::testing::TempDir dir;
  plat::testing::UiHarness ui;
  plat::MainFrame main;
  std::unique_ptr<CLogUI> log;
  CLogWindowScreen* screen = nullptr;
};

}  // namespace

TEST(LogLineTest, ReadsDateTimeTwoBlanksAndMessage) {
  const char* old = std::getenv("TZ");
  std::string saved = old ? old : "";
  setenv("TZ", "UTC", 1);
  tzset();
  EXPECT_EQ(FormatLogLine(Entry(0, u"Sample saved.")).Std(), u"11/14/2023 22:13:20  Sample saved.");
  SLogEntry early = Entry(0, u"x");
  early.time = 0;
  EXPECT_EQ(FormatLogLine(early).Std(), u"01/01/1970 00:00:00  x");
  // Files in a message are shown as the system writes paths: the folders of
  // a stored path (the program's root drive) become native, the name and
  // the words after it stay; a drive the system does not know stays as is.
  struct SCase {
    const char16_t* message;
    const char16_t* shown;
  } cases[] = {
      {u"Imported Z:\\tmp\\run 1\\lot1.TXT into Z:\\tmp\\data\\lot1.SMP: 67 points.",
       u"Imported /tmp/run 1/lot1.TXT into /tmp/data/lot1.SMP: 67 points."},
      {u"\"Z:\\a\\b.SMP\" could not be opened.", u"\"/a/b.SMP\" could not be opened."},
      {u"Q:\\lab\\b.SMP stays; XZ:\\no is no drive.", u"Q:\\lab\\b.SMP stays; XZ:\\no is no drive."},
      {u"Folder Z:\\", u"Folder /"},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(FormatLogLine(Entry(0, c.message)).Std(), u"11/14/2023 22:13:20  " + std::u16string(c.shown));
  if (old) setenv("TZ", saved.c_str(), 1); else unsetenv("TZ");
  tzset();
}

TEST_F(LogWindowTest, PendingLinesMoveIntoTheWindowWhenItOpens) {
  for (int i = 1; i <= 150; ++i) log->AddEntry(Entry(0, u"entry " + Num(i)));
  EXPECT_EQ(log->PendingLines().size(), 100u);
  EXPECT_EQ(screen->GetLogWindow(), nullptr) << "the window is made only when first shown";

  ShowLogWindow(true);
  ui.Process();
  ASSERT_NE(screen->GetLogWindow(), nullptr);
  EXPECT_TRUE(screen->GetLogWindow()->IsFrameVisible());
  EXPECT_EQ(screen->GetLogWindow()->GetWindowText(), CStr(IDS_ERROR_LOG_TITLE).Std());
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 100u);
  EXPECT_NE(lines.front().find(u"  entry 51"), std::u16string::npos);
  EXPECT_NE(lines.back().find(u"  entry 150"), std::u16string::npos);
  EXPECT_TRUE(log->PendingLines().empty());
  EXPECT_EQ(RowsInDatabase(), 150) << "each entry written once, not again when moved into the window";

  log->AddEntry(Entry(0, u"entry 151"));
  EXPECT_TRUE(log->PendingLines().empty());
  EXPECT_EQ(Lines().size(), 101u);
  EXPECT_EQ(screen->GetLogWindow()->GetList()->GetCurSel(), 100) << "the newest line is selected";
  log->AddEntry(Entry(0, u"entry 152"));
  lines = Lines();
  ASSERT_EQ(lines.size(), 100u) << "past 100 lines the oldest go until 99 remain";
  EXPECT_NE(lines.front().find(u"  entry 53"), std::u16string::npos);
  EXPECT_NE(lines.back().find(u"  entry 152"), std::u16string::npos);

  std::string png = plat::testing::UiHarness::OutputPath("logwin-window.png");
  EXPECT_TRUE(ui.Grab(main, png));
}

TEST_F(LogWindowTest, AWindowThatCannotBeMadeIsTriedAgainLater) {
  log->AddEntry(Entry(0, u"before"));
  plat::SetMainWindow(nullptr);  // no main frame to hold the window
  ShowLogWindow(true);
  EXPECT_EQ(screen->GetLogWindow(), nullptr);
  log->AddEntry(Entry(0, u"still pending"));
  EXPECT_EQ(log->PendingLines().size(), 2u);
  plat::SetMainWindow(&main);
  ShowLogWindow(true);
  ASSERT_NE(screen->GetLogWindow(), nullptr);
  EXPECT_EQ(Lines().size(), 2u);
  EXPECT_EQ(RowsInDatabase(), 2);
}

TEST_F(LogWindowTest, ClosingTheWindowOnlyHidesIt) {
  ShowLogWindow(true);
  CErrorLogFrame* frame = screen->GetLogWindow();
  ASSERT_NE(frame, nullptr);
  EXPECT_FALSE(frame->RequestClose());
  ui.Process();
  EXPECT_FALSE(frame->IsFrameVisible());
  EXPECT_TRUE(frame->Exists());
  log->AddEntry(Entry(0, u"while hidden"));
  EXPECT_TRUE(log->PendingLines().empty()) << "a hidden window still takes the lines";
  ShowLogWindow(true);
  EXPECT_EQ(screen->GetLogWindow(), frame);
  EXPECT_TRUE(frame->IsFrameVisible());
  ASSERT_EQ(Lines().size(), 1u);
  ShowLogWindow(false);
  EXPECT_FALSE(frame->IsFrameVisible());
}

TEST_F(LogWindowTest, WarningsWithTheSameTextShareAPopupErrorsDoNot) {
  log->AddEntry(Entry(1, u"The balance does not answer."));
  log->AddEntry(Entry(1, u"The balance does not answer."));
  ui.Process();
  ASSERT_EQ(screen->GetPopups().size(), 1u);
  EXPECT_EQ(screen->GetPopups()[0]->GetText().Std(), u"The balance does not answer.");
  EXPECT_EQ(ui.Text(*screen->GetPopups()[0], IDC_MESSAGE_POST_TEXT), u"The balance does not answer.");
  EXPECT_EQ(screen->GetPopups()[0]->GetWindowText(), u"zadoravo");

  log->AddEntry(Entry(2, u"The file could not be read."));
  log->AddEntry(Entry(2, u"The file could not be read."));
  ui.Process();
  EXPECT_EQ(screen->GetPopups().size(), 3u);

  std::string png = plat::testing::UiHarness::OutputPath("logwin-popup.png");
  EXPECT_TRUE(ui.Grab(*screen->GetPopups()[0], png));

  // The user closes one: it goes off the list and deletes itself.
  CMessagePost* first = screen->GetPopups()[0];
  ui.Click(*first, plat::IDOK);
  ui.Process();
  ui.Process();
  EXPECT_EQ(screen->GetPopups().size(), 2u);
  EXPECT_EQ(RowsInDatabase(), 4);
  EXPECT_TRUE(ui.Unscripted().empty());
}

TEST_F(LogWindowTest, ALongSummaryIsShownWholeInAPopupThatScrolls) {
  // An import's summary: one line per file, with long paths.
  std::u16string summary;
  for (int i = 0; i < 30; ++i)
    summary += u"/home/lab/instrument exports/2026/december/run-" + std::u16string(1, char16_t(u'a' + i % 26)) +
               u".txt imported as /home/lab/Quorvane/data/run.SMP (52 points)\r\n";
  log->AddEntry(Entry(2, summary));
  ui.Process();
  ASSERT_EQ(screen->GetPopups().size(), 1u);
  CMessagePost& popup = *screen->GetPopups()[0];
  EXPECT_EQ(ui.Text(popup, IDC_MESSAGE_POST_TEXT), summary);
  // Not a label cut off at its bottom: a read-only text with a scroll bar.
  auto* text = dynamic_cast<plat::Edit*>(popup.GetDlgItem(IDC_MESSAGE_POST_TEXT));
  ASSERT_TRUE(text);
  EXPECT_TRUE(text->IsMultiLine());
  EXPECT_TRUE(text->IsReadOnly());
  EXPECT_TRUE(text->GetStyle() & plat::WS_VSCROLL);
  EXPECT_TRUE(ui.Grab(popup, plat::testing::UiHarness::OutputPath("logwin-summary-popup.png")));
}

TEST_F(LogWindowTest, PopupUpdatesFindTheirPopupByKey) {
  log->AddEntry(Entry(1, u"Degas port 1: 20 %", 7));
  ui.Process();
  ASSERT_EQ(screen->GetPopups().size(), 1u);
  log->AddEntry(Entry(7, u"Degas port 1: 60 %", 7));
  ASSERT_EQ(screen->GetPopups().size(), 1u);
  EXPECT_EQ(ui.Text(*screen->GetPopups()[0], IDC_MESSAGE_POST_TEXT), u"Degas port 1: 60 %");
  log->AddEntry(Entry(7, u"Degas port 2: 10 %", 8));
  EXPECT_EQ(screen->GetPopups().size(), 1u) << "an update without its popup opens none";
  log->AddEntry(Entry(1, u"Degas port 1: 60 %"));
  EXPECT_EQ(screen->GetPopups().size(), 2u) << "key 0 matches only popups of key 0";
  ui.Process();
}
