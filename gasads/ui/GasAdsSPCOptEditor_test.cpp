#include "gasads/ui/GasAdsSPCOptEditor.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/ui/DocumentContainer.h"
#include "gasads/reports/GasAdsSPCOpt.h"
#include "gasads/ui/GasAdsSPCChooser.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;

namespace {

// The SPC document's page in its container: the variables button opens the
// family's chooser, and what was chosen there is in the document.
TEST(GasAdsSPCOptEditor, VariablesButtonOpensTheFamilysChooser) {
  ResetLogFrontEndForTests();
  plat::EnsureGuiApplication();
  plat::testing::TempDir dir;
  auto files = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
  ASSERT_TRUE(RegisterGasAdsSPCReports(files.get()));
  InstallGasAdsSPCEditors();
  plat::MainFrame main;
  main.Create(u"zadoravo", {0, 0, 1000, 760});
  plat::SetMainWindow(&main);
  CGasLibSPCOptEditor* page = nullptr;
  CDocumentContainer::SetPageProvider([&](CDocumentContainer& c, CCoordSubset& record, int, int) {
    auto* opt = dynamic_cast<CGasLibSPCOpt*>(&record);
    if (!opt || !opt->EditOptions(&c)) return false;
    page = dynamic_cast<CGasLibSPCOptEditor*>(c.GetPages().back());
    return page != nullptr;
  });
  auto* opt = static_cast<CGasLibSPCOpt*>(CreateGasAdsSPCOptions(CFileSpec::FromNative(dir.File("q.SPC")), HRX_EDIT));
  ASSERT_TRUE(opt);
  {
    auto container = std::make_unique<CDocumentContainer>(opt, true);
    ASSERT_TRUE(container->Create({0, 0, 760, 640}, &main));
    UiHarness ui;
    ui.Show(main);
    container->ShowWindow(true);
    ui.Process();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(opt->GetReportList()->GetCount(), 13);

    ui.OnNextModal([&](plat::Dialog& dlg) {
      ui.Show(dlg);
      ui.Click(dlg, CGLSPCOptionsEditor::IDC_FIRST_VARIABLE + 8);  // 108, the BET area
      ui.Click(dlg, plat::IDOK);
    });
    ui.Click(*page, CSPCReportOptEditor::IDC_EDIT_VARIABLES);
    ui.Process();
    EXPECT_NE(opt->GetVarList()->FindVariable(108), nullptr);
    EXPECT_TRUE(page->IsModified());
    container.reset();
  }
  CGasLibSPCOpt::SetOptionsEditorOpener(nullptr);
  SetSPCVariableChooser(nullptr);
  CDocumentContainer::SetPageProvider(nullptr);
  plat::SetMainWindow(nullptr);
  files.reset();
  g_pFileSubsystem = nullptr;
  CFileManager::Destroy();
  ResetLogFrontEndForTests();
}

}  // namespace
