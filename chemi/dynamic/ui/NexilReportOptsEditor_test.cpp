#include "chemi/dynamic/ui/NexilReportOptsEditor.h"

#include <gtest/gtest.h>

#include <memory>

#include "chemi/dynamic/NexilReportOptions.h"
#include "chemi/dynamic/ui/FlowChemSampleInfoEditor.h"
#include "chemi/dynamic/ui/IntegrationOptionsDlg.h"
#include "chemi/dynamic/ui/NoviceFlowingReportsSubEditor.h"
#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SubsetOptions.h"
#include "documents/testing/TestRecords.h"
#include "documents/ui/DocumentContainer.h"
#include "documents/ui/FileSelectCombo.h"
#include "forms/testing/FormTestDialog.h"
#include "platform/FileSystem.h"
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
        ui.ClearText(d, CPeakIntOptsDlg::IDC_SKIM);
        ui.Type(d, CPeakIntOptsDlg::IDC_SKIM, c.typed);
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

// A baseline mode other than the two the form offers shows neither button
// chosen: confirming keeps it and leaves the page unmodified; the user's
// choice of a button replaces it.
TEST_F(NexilReportOptsPageTest, IntegrationFormKeepsAStoredModeItDoesNotOffer) {
  CNexilReportOptsEditor* page = Open(false);
  ASSERT_NE(page, nullptr);
  CIntegrationOptions& settings = *options->GetIntegrationOptions();
  struct Case {
    const char* what;
    int chosen;  // 0: no button clicked
    uint16_t modeAfter;
    bool modified;
  } cases[] = {
      {"confirmed as it is", 0, 2, false},
      {"the own baseline chosen", CPeakIntOptsDlg::IDC_BASELINE_OWN, 1, true},
  };
  for (const Case& c : cases) {
    settings.baselineMode = 2;
    page->SetModified(false);
    bool shown = false;
    ui.OnNextModal([&](plat::Dialog& d) {
      shown = true;
      EXPECT_EQ(d.GetCheckedRadioButton(CPeakIntOptsDlg::IDC_BASELINE_SHARED, CPeakIntOptsDlg::IDC_BASELINE_OWN), 0)
          << c.what;
      if (c.chosen) ui.Click(d, c.chosen);
      ui.Click(d, plat::IDOK);
    });
    ui.Click(*page, CNexilReportOptsEditor::IDC_INTEGRATION);
    ASSERT_TRUE(shown) << c.what;
    EXPECT_EQ(settings.baselineMode, c.modeAfter) << c.what;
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

// The sample pages' report panel lists the report-options files of their
// folder by title; choosing one loads its reports and integration settings
// into the sample's options, and a file whose options record is damaged
// says so and changes nothing.
TEST_F(NexilReportOptsPageTest, ReportPanelLoadsTheChosenSettingsFile) {
  fs->GetFileTypeDirectoryInfo(CNoviceFlowingReportsSubEditor::kRpoFileKind)
      .SetDirectory(CFileSpec::FromNative(dir.Path() + "/").GetFolder());
  for (const char* name : {"Pulse", "Cut"}) {
    auto file = CreateNexilReportOptions(CFileSpec::FromNative(dir.File(std::string(name) + ".RPO")), HRX_EDIT);
    file->SetDescription(CStr::FromUtf8(name));
    file->GetIntegrationOptions()->skimPercent = 50;
    ASSERT_TRUE(file->SaveAs(CFileSpec()));
    if (std::string(name) == "Cut") {
      // Its options record cut to a few bytes.
      doctest::CBlobRecord damaged(702, "\x07\x01");
      ASSERT_TRUE(file->GetSubsetFile()->WriteSubset(damaged));
      ASSERT_EQ(1, file->GetSubsetFile()->Flush());
    }
  }
  CFileManager::Destroy();
  CFileManager::Create(CStr(u"Zadoravo"));
  CFileManager::Get()->RegisterAppName(702, CStr(u"Zadoravo"));

  doctest::CTestRecord sample(CFileSpec::FromNative(dir.File("s.smp")), HRX_EDIT);
  auto mine = CreateSampleReportOptions(&sample);
  const uint16_t skim = mine->GetIntegrationOptions()->skimPercent;
  const size_t selected = mine->GetSelectedCount();
  const CStr title = mine->GetDescription();
  formstest::FormDialog dlg{formstest::Id("IDD_LISTS_TEST")};
  const int comboId = formstest::Id("IDC_LT_UNIT");
  CNoviceFlowingReportsSubEditor* panel = AddNoviceFlowingReportsSubEditor(mine.get(), &dlg, comboId);
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(dlg.Create());
  ui.Show(dlg);
  CFileSelectComboField& combo = *panel->GetCombo();
  combo.Load();
  auto entry = [&](const char16_t* name) {
    for (int i = 0; i < combo.GetCount(); ++i)
      if (combo.GetText(i) == name) return i;
    return -1;
  };
  std::u16string listed;
  for (int i = 0; i < combo.GetCount(); ++i) listed += combo.GetText(i).Std() + u"; ";
  const int cut = entry(u"Cut");
  ASSERT_GE(cut, 0) << CStr(listed).ToUtf8();

  ui.SelectListItem(dlg, comboId, cut);
  EXPECT_EQ(mine->GetDescription(), title);
  EXPECT_EQ(mine->GetIntegrationOptions()->skimPercent, skim);
  EXPECT_EQ(mine->GetSelectedCount(), selected);
  ASSERT_FALSE(log.entries->empty());
  EXPECT_NE(log.entries->back().text.find("Cut.RPO"), std::string::npos) << log.entries->back().text;

  const int good = entry(u"Pulse");
  ASSERT_GE(good, 0) << CStr(listed).ToUtf8();
  ui.SelectListItem(dlg, comboId, good);
  EXPECT_TRUE(dlg.IsModified());
  EXPECT_EQ(mine->GetDescription(), CStr(u"Pulse"));
  EXPECT_EQ(mine->GetIntegrationOptions()->skimPercent, 50);
}

}  // namespace
