#include "chemi/dynamic/ui/NexilReportOptsEditor.h"

#include <gtest/gtest.h>

#include <memory>

#include "chemi/dynamic/NexilReportOptions.h"
#include "chemi/dynamic/ui/FlowChemSampleInfoEditor.h"
#include "chemi/dynamic/ui/IntegrationOptionsDlg.h"
#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SubsetOptions.h"
#include "documents/ui/DocumentContainer.h"
#include "documents/ui/testing/SelectorTestSupport.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;

namespace {

// A report-options document of the family in its window, as File > Open
// shows it: the page comes from the family's page provider.
class NexilReportOptsPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
    log = seltest::InstallRecordingLog();
    shell->dataDir = CFileSpec::FromNative(dir.Path() + "/");
    InstallDocumentShell(shell);
    fs = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(0, CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(702, CStr(u"Zadoravo"));
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 1000, 700});
    plat::SetMainWindow(&main);
    InstallFlowChemEditors();
    ui.Show(main);
  }
  void TearDown() override {
    container.reset();
    CDocumentContainer::SetPageProvider(nullptr);
    CNexilReportOptions::SetOptionsEditor(nullptr);
    CNexilReportOptions::SetIntegrationEditor(nullptr);
    plat::SetMainWindow(nullptr);
    fs.reset();
    g_pFileSubsystem = nullptr;
    InstallDocumentShell(nullptr);
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
  }
  CNexilReportOptsEditor* Open(bool reduced) {
    auto made = CreateNexilReportOptions(CFileSpec::FromNative(dir.File("pulse.rpo")), HRX_EDIT);
    options = made.release();  // the container's
    if (reduced) options->SetSubsetOptions({{CNexilReportOptsEditor::kReducedOption, true}});
    container = std::make_unique<CDocumentContainer>(options, true);
    if (!container->Create({0, 0, 720, 520}, &main)) return nullptr;
    container->ShowWindow(true);
    ui.Process();
    return container->GetPages().empty() ? nullptr
                                         : dynamic_cast<CNexilReportOptsEditor*>(container->GetPages().front());
  }

  plat::testing::TempDir dir;
  std::shared_ptr<seltest::CShell> shell = std::make_shared<seltest::CShell>();
  seltest::SLogHandles log;
  std::unique_ptr<CFileSubsystem> fs;
  plat::MainFrame main;
  UiHarness ui;
  CNexilReportOptions* options = nullptr;
  std::unique_ptr<CDocumentContainer> container;
};

// The integration button opens the settings' form: a confirmed change lands
// in the options and marks the page; confirming the same settings or
// cancelling leaves the page as it was.
TEST_F(NexilReportOptsPageTest, IntegrationSettingsChangedOnlyWhenConfirmedDifferent) {
  CNexilReportOptsEditor* page = Open(false);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(ui.IsVisible(*page, CNexilReportOptsEditor::IDC_INTEGRATION));
  EXPECT_TRUE(ui.Grab(*container, UiHarness::OutputPath("chemi-report-options.png")));
  CIntegrationOptions& settings = *options->GetIntegrationOptions();
  const uint16_t skim = settings.skimPercent;

  struct Case {
    const char* what;
    const char16_t* typed;  // null: the text is left as it is
    int button;
    uint16_t skimAfter;
    bool modified;
  } cases[] = {
      {"cancelled", u"50", plat::IDCANCEL, skim, false},
      {"the same value confirmed", nullptr, plat::IDOK, skim, false},
      {"a new value confirmed", u"50", plat::IDOK, 50, true},
  };
  for (const Case& c : cases) {
    page->SetModified(false);
    bool shown = false;
    ui.OnNextModal([&](plat::Dialog& d) {
      shown = true;
      if (c.typed) {
        ui.ClearText(d, CIntegrationEditor::IDC_SKIM);
        ui.Type(d, CIntegrationEditor::IDC_SKIM, c.typed);
        ui.Tab();
      }
      ui.Click(d, c.button);
    });
    ui.Click(*page, CNexilReportOptsEditor::IDC_INTEGRATION);
    ASSERT_TRUE(shown) << c.what;
    EXPECT_EQ(settings.skimPercent, c.skimAfter) << c.what;
    EXPECT_EQ(page->IsModified(), c.modified) << c.what;
  }
}

// Documents of the reduced kind do not offer the integration settings.
TEST_F(NexilReportOptsPageTest, ReducedDocumentsHideTheIntegrationButton) {
  CNexilReportOptsEditor* page = Open(true);
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(ui.IsVisible(*page, CNexilReportOptsEditor::IDC_INTEGRATION));
  EXPECT_TRUE(ui.IsVisible(*page, CROBaseEditor::IDC_REPORT_LIST));
}

}  // namespace
