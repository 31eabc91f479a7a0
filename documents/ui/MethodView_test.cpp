#include "documents/ui/MethodView.h"

#include <gtest/gtest.h>

#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileSubsystem.h"
#include "documents/ui/FileLibraries.h"
#include "documents/ui/testing/SelectorTestSupport.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;

namespace {

enum : int { IDD_FIRST = 5581, IDD_LAST = 5582 };

class CTestWizard : public CMethodWizard {
 public:
  bool CanClose() override {
    ++closeChecks;
    return mayClose;
  }
  bool SaveMethod() override {
    ++saves;
    return saveSucceeds;
  }
  void OnDestroying() override { destroyed = true; }
  bool mayClose = true, saveSucceeds = true, destroyed = false;
  int closeChecks = 0, saves = 0;
};

class CSkippedView : public CMethodView {
 public:
  using CMethodView::CMethodView;
  bool IsAvailable() override { return available; }
  bool available = false;
};

class MethodViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 900, 700});
    plat::SetMainWindow(&main);
    ui.Show(main);
    wizard = new CTestWizard;
    ASSERT_TRUE(wizard->Create(&main));
  }
  void TearDown() override {
    if (wizard && !wizard->destroyed) wizard->DestroyWindow();
    delete wizard;
    plat::SetMainWindow(nullptr);
    ResetLogFrontEndForTests();
  }
  CMethodView* Page(int templateId) {
    auto* v = new CMethodView(wizard, templateId);
    wizard->AddMethodPage(v);
    return v;
  }
  plat::MainFrame main;
  UiHarness ui;
  CTestWizard* wizard = nullptr;
};

TEST_F(MethodViewTest, NextAndBackStepThroughTheAvailablePages) {
  CMethodView* first = Page(IDD_FIRST);
  auto* skipped = new CSkippedView(wizard, IDD_LAST);
  wizard->AddMethodPage(skipped);
  CMethodView* last = Page(IDD_LAST);
  wizard->ShowFrame(true);
  wizard->SizeLike(*first);  // as a wizard fits itself to its pages
  ui.Process();
  EXPECT_FALSE(first->HasBackButton()) << "the first page's form has no Back button";
  EXPECT_FALSE(ui.Has(*first, CMethodView::IDC_BACK));
  EXPECT_TRUE(last->HasBackButton());
  EXPECT_EQ(wizard->GetCurrentPage(), first);
  EXPECT_TRUE(first->IsWindowVisible());
  EXPECT_TRUE(ui.Grab(*wizard, UiHarness::OutputPath("method-view.png")));

  ui.Click(*first, CMethodView::IDC_NEXT);
  EXPECT_EQ(wizard->GetCurrentPage(), last) << "a page that is not available is passed over";
  EXPECT_FALSE(first->IsWindowVisible());
  EXPECT_TRUE(last->IsWindowVisible());
  EXPECT_EQ(wizard->saves, 0) << "Next on a page before the last never saves";
  EXPECT_TRUE(ui.Grab(*wizard, UiHarness::OutputPath("method-view-last.png")));

  ui.Click(*last, CMethodView::IDC_BACK);
  EXPECT_EQ(wizard->GetCurrentPage(), first);
  skipped->available = true;
  ui.Click(*first, CMethodView::IDC_NEXT);
  EXPECT_EQ(wizard->GetCurrentPage(), skipped) << "once available it is stepped to";
  EXPECT_FALSE(wizard->destroyed);
}

TEST_F(MethodViewTest, FinishClosesOnlyAfterTheCloseCheckAndTheSave) {
  Page(IDD_FIRST);
  CMethodView* last = Page(IDD_LAST);
  wizard->ShowFrame(true);
  wizard->StepNext();
  ASSERT_EQ(wizard->GetCurrentPage(), last);

  wizard->saveSucceeds = false;
  ui.Click(*last, CMethodView::IDC_NEXT);
  ui.Process();
  EXPECT_EQ(wizard->saves, 1);
  EXPECT_FALSE(wizard->destroyed) << "a failed save keeps the wizard open";
  EXPECT_EQ(wizard->GetCurrentPage(), last);

  wizard->mayClose = false;
  ui.Click(*last, CMethodView::IDC_NEXT);
  ui.Process();
  EXPECT_EQ(wizard->saves, 1) << "a refused close check does not save";
  EXPECT_FALSE(wizard->destroyed);

  // Cancel leaves the decision to the frame's close handling.
  ui.Click(*last, CMethodView::IDC_CANCEL);
  ui.Process();
  EXPECT_FALSE(wizard->destroyed);

  wizard->mayClose = true;
  wizard->saveSucceeds = true;
  const int checks = wizard->closeChecks;
  ui.Click(*last, CMethodView::IDC_NEXT);
  ui.Process();
  EXPECT_EQ(wizard->saves, 2);
  EXPECT_EQ(wizard->closeChecks, checks + 1) << "the close after a finish asks nothing more";
  EXPECT_TRUE(wizard->destroyed);
}

TEST_F(MethodViewTest, SizeLikeFixesTheFrameSizeAtTheTopLeft) {
  Page(IDD_FIRST);
  plat::Static other;
  ASSERT_TRUE(other.Create(main, 77, u"", {0, 0, 420, 310}));
  wizard->ShowFrame(true);
  wizard->SizeLike(other);
  ui.Process();
  EXPECT_EQ(wizard->GetMinTrackRect().Width(), 420);
  EXPECT_EQ(wizard->GetMaxTrackRect().Height(), 310);
  EXPECT_FALSE(wizard->HasMaximizeBox());
  const plat::Rect r = wizard->GetFrameRect();
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  // The limits hold the client area; the frame's border comes around it.
  EXPECT_EQ(wizard->GetClientRect().Width(), 420);
  EXPECT_EQ(wizard->GetClientRect().Height(), 310);
  EXPECT_GE(r.Width(), 420);
  wizard->MoveFrame({0, 0, 800, 600});
  ui.Process();
  EXPECT_EQ(wizard->GetClientRect().Width(), 420) << "it cannot be made larger";
}

TEST_F(MethodViewTest, NewMethodFilesGoToTheFirstFolderOfTheMethodLibrary) {
  plat::testing::TempDir dir;
  auto log = seltest::InstallRecordingLog();
  auto shell = std::make_shared<seltest::CShell>();
  shell->dataDir = CFileSpec::FromNative(dir.Path() + "/");
  InstallDocumentShell(shell);
  auto fs = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
  ResetLibrariesForTests();

  const CFileSpec keep = CFileSpec::FromNative(dir.File("keep.MTH"));
  CFileSpec path = keep;
  EXPECT_FALSE(wizard->NewMethodFileName(300, path)) << "no method library";
  EXPECT_EQ(path.GetFullPath(), keep.GetFullPath()) << "the path is left alone";
  ASSERT_FALSE(log.entries->empty());
  EXPECT_EQ(log.entries->back().text, CStr(CMethodWizard::IDS_NO_METHOD_LIBRARY).ToUtf8());

  plat::MakeDir(dir.File("Libs"));
  plat::MakeDir(dir.File("Methods"));
  plat::MakeDir(dir.File("More"));
  CFileSpec libs = CFileSpec::FromNative(dir.File("Libs") + "/");
  libs.SetFileName(u"x.library-ms");
  fs->GetDirectoryInfo(9).SetPath(libs);
  const CFileSpec methods = CFileSpec::FromNative(dir.File("Methods") + "/");
  const CFileSpec more = CFileSpec::FromNative(dir.File("More") + "/");
  ASSERT_TRUE(WriteLibraryFile(CFileSpec::FromNative(dir.File("Libs/Methods.library-ms")), {methods, more}, 0));
  SetupLibraries({3}, true);
  ASSERT_TRUE(wizard->NewMethodFileName(300, path));
  EXPECT_EQ(path.GetFolder(), methods.GetFolder()) << "the library's first folder";
  EXPECT_EQ(path.GetExtension().Std(), u".MTH");

  ResetLibrariesForTests();
  fs.reset();
  InstallDocumentShell(nullptr);
}

}  // namespace
