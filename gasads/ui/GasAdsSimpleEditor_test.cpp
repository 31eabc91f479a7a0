#include "gasads/ui/GasAdsSimpleEditor.h"

#include <gtest/gtest.h>

#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/ui/DocumentContainer.h"
#include "documents/ui/testing/SelectorTestSupport.h"
#include "forms/SubEditor.h"
#include "gasads/GasAdsSample.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;
using Ed = CGasAdsSimpleSampleEditor;

namespace {

class GasAdsSimpleEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    log = seltest::InstallRecordingLog();
    shell->dataDir.SetFolder(CFileSpec::FromNative(dir.Path()).GetFullPath());
    InstallDocumentShell(shell);
    fs = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(300, CStr(u"Zadoravo"));
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 900, 700});
    plat::SetMainWindow(&main);
    CDocumentContainer::SetPageProvider(nullptr);
    InstallGasAdsEditorPages();
    for (const char* name : {"source.SMP", "target.SMP"}) {
      std::unique_ptr<CCoordSubset> s(CreateGasAdsSample(Path(name), HRX_EDIT));
      ASSERT_TRUE(s->IsValid());
      static_cast<CGasAdsSample*>(s.get())->GetSampleInfo()->SetDescription(CStr::FromUtf8(name));
      ASSERT_TRUE(s->SaveAs(CFileSpec()));
    }
  }
  void TearDown() override {
    container.reset();
    CDocumentContainer::SetPageProvider(nullptr);
    CGasAdsSample::SetEditorPageFactories(nullptr, nullptr);
    Ed::SetFileChooserForTests(nullptr);
    plat::SetMainWindow(nullptr);
    fs.reset();
    InstallDocumentShell(nullptr);
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
  }
  CFileSpec Path(const char* name) const { return CFileSpec::FromNative(dir.File(name)); }
  CGasAdsSample& Open(const char* name) {
    auto* s = static_cast<CGasAdsSample*>(CreateGasAdsSample(Path(name), HRX_EDIT));
    container = std::make_unique<CDocumentContainer>(s, true);
    EXPECT_TRUE(container->Create({0, 0, 700, 640}, &main));
    ui.Show(main);
    container->ShowWindow(true);
    ui.Process();
    return *s;
  }
  Ed* Page() {
    for (CQdEditor* p : container->GetPages())
      if (auto* e = dynamic_cast<Ed*>(p)) return e;
    return nullptr;
  }

  plat::testing::TempDir dir;
  std::shared_ptr<seltest::CShell> shell = std::make_shared<seltest::CShell>();
  seltest::SLogHandles log;
  std::unique_ptr<CFileSubsystem> fs;
  plat::MainFrame main;
  UiHarness ui;
  std::unique_ptr<CDocumentContainer> container;
};

// The first page is the simple editor: the sample's texts, the adsorptive
// combo, the two buttons; the areas of records without an editor are hidden.
TEST_F(GasAdsSimpleEditorTest, TheFirstPageIsTheSimpleEditorWithTheAreasOfMissingEditorsHidden) {
  CGasAdsSample& s = Open("target.SMP");
  Ed* page = Page();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetSample(), &s);
  EXPECT_EQ(ui.Text(*page, SmpInfoEditorBase::IDC_TEXT1), u"target.SMP");
  EXPECT_NE(page->GetAdsorptiveEditor(), nullptr);
  EXPECT_TRUE(ui.IsVisible(*page, Ed::IDC_ADSORPTIVE));
  for (int id : {Ed::IDC_TUBE_AREA, Ed::IDC_TUBE, Ed::IDC_DEGAS_AREA, Ed::IDC_DEGAS, Ed::IDC_REPORTS_AREA,
                 Ed::IDC_REPORTS})
    EXPECT_FALSE(ui.IsVisible(*page, id)) << id;
  EXPECT_TRUE(ui.IsVisible(*page, Ed::IDC_LOAD_FROM_SAMPLE));
  EXPECT_TRUE(ui.IsVisible(*page, Ed::IDC_EDIT_SAMPLE_LOG));
  const std::string shot = UiHarness::OutputPath("gasads-simple-editor.png");
  ui.Grab(*container, shot);
}

// A record with a simple editor shows its area.
TEST_F(GasAdsSimpleEditorTest, AnInstalledPartShowsItsArea) {
  int made = 0;
  GasAdsSimpleEditorParts().reports = [&](CQdEditor& form, CGasAdsSample&, int) -> CSubEditor* {
    ++made;
    auto* part = new CSubEditor(&form);
    form.AddSubEditor(part);
    return part;
  };
  Open("target.SMP");
  GasAdsSimpleEditorParts().reports = nullptr;
  Ed* page = Page();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(made, 1);
  EXPECT_NE(page->GetReportsEditor(), nullptr);
  EXPECT_TRUE(ui.IsVisible(*page, Ed::IDC_REPORTS));
}

// Typing the sample id and the mass edits the sample itself.
TEST_F(GasAdsSimpleEditorTest, TypedTextsGoIntoTheSample) {
  CGasAdsSample& s = Open("target.SMP");
  Ed* page = Page();
  ASSERT_NE(page, nullptr);
  ui.ClearText(*page, SmpInfoEditorBase::IDC_TEXT1);
  ui.Type(*page, SmpInfoEditorBase::IDC_TEXT1, u"Silica 42");
  ui.Tab();
  ui.Process();
  EXPECT_EQ(s.GetSampleInfo()->GetDescription(), CStr(u"Silica 42"));
}

// The settings of another file are taken only while the sample has no
// data: the button is disabled in status 4 and enabled in status 8.
TEST_F(GasAdsSimpleEditorTest, TheLoadButtonFollowsTheStatus) {
  CGasAdsSample& s = Open("target.SMP");
  Ed* page = Page();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(ui.IsEnabled(*page, Ed::IDC_LOAD_FROM_SAMPLE));
  s.SetStatus(SAMPLE_STATUS_ENTERED);
  ui.Process();
  EXPECT_FALSE(ui.IsEnabled(*page, Ed::IDC_LOAD_FROM_SAMPLE));
  EXPECT_EQ(page->GetLastStatus(), SAMPLE_STATUS_ENTERED);
  s.SetStatus(SAMPLE_STATUS_NEW);
  ui.Process();
  EXPECT_TRUE(ui.IsEnabled(*page, Ed::IDC_LOAD_FROM_SAMPLE));
}

// Cancelling the file choice changes nothing; a chosen file's settings come
// in and the page is modified.
TEST_F(GasAdsSimpleEditorTest, TakingTheSettingsOfAnotherSample) {
  CGasAdsSample& s = Open("target.SMP");
  Ed* page = Page();
  ASSERT_NE(page, nullptr);
  Ed::SetFileChooserForTests([](CFileSpec&) { return false; });
  ui.Click(*page, Ed::IDC_LOAD_FROM_SAMPLE);
  ui.Process();
  EXPECT_FALSE(page->IsModified());
  EXPECT_EQ(s.GetSampleInfo()->GetDescription(), CStr(u"target.SMP"));
  const CFileSpec source = Path("source.SMP");
  Ed::SetFileChooserForTests([source](CFileSpec& out) {
    out = source;
    return true;
  });
  ui.Click(*page, Ed::IDC_LOAD_FROM_SAMPLE);
  ui.Process();
  EXPECT_TRUE(page->IsModified());
  EXPECT_EQ(s.GetSampleInfo()->GetDescription(), CStr(u"source.SMP"));
}

}  // namespace

namespace {

// A method opens on its own form (5541), the default sample on its form
// (5366) with the sequence and file-name template of new samples.
TEST_F(GasAdsSimpleEditorTest, MethodAndDefaultSampleHaveTheirOwnForms) {
  {
    std::unique_ptr<CCoordSubset> m(CreateGasAdsMethod(Path("setup.MTH"), HRX_EDIT));
    ASSERT_TRUE(m->SaveAs(CFileSpec()));
  }
  auto* method = static_cast<CGasAdsSample*>(CreateGasAdsMethod(Path("setup.MTH"), HRX_EDIT));
  container = std::make_unique<CDocumentContainer>(method, true);
  ASSERT_TRUE(container->Create({0, 0, 700, 640}, &main));
  ui.Show(main);
  container->ShowWindow(true);
  ui.Process();
  EXPECT_NE(dynamic_cast<CGasAdsSimpleMethodEditor*>(Page()), nullptr);
  container.reset();

  auto* def = CreateGasAdsDefaultSample(Path("default.SMP"), CStr(u"Zadoravo"), HRX_EDIT);
  container = std::make_unique<CDocumentContainer>(def, true);
  ASSERT_TRUE(container->Create({0, 0, 700, 640}, &main));
  ui.Show(main);
  container->ShowWindow(true);
  ui.Process();
  Ed* page = Page();
  ASSERT_NE(dynamic_cast<CGasAdsSimpleDefSampleEditor*>(page), nullptr);
  EXPECT_TRUE(ui.IsVisible(*page, Ed::IDC_SEQUENCE));
  ui.ClearText(*page, Ed::IDC_FILE_NAME_TEMPLATE);
  ui.Type(*page, Ed::IDC_FILE_NAME_TEMPLATE, u"ALU-$");
  ui.Tab();
  ui.Process();
  EXPECT_EQ(def->GetNamingControl().GetFileNameTemplate(), CStr(u"ALU-$"));
  // The next sample id typed sets the pattern and the number the next
  // sample gets: AB-0042 is the pattern AB-~~~~ and the number 42.
  ui.ClearText(*page, Ed::IDC_SEQUENCE);
  ui.Type(*page, Ed::IDC_SEQUENCE, u"AB-0042");
  ui.Tab();
  ui.Process();
  EXPECT_EQ(def->GetNamingControl().GetSequencePattern(), CStr(u"AB-~~~~"));
  EXPECT_EQ(def->GetNamingControl().GetSequence(), 42u);
}

}  // namespace
