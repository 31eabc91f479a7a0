#include "gasads/ui/GasAdsUDREditor.h"

#include <gtest/gtest.h>

#include <fstream>

#include "documents/DocumentShell.h"
#include "documents/HrxHub.h"
#include "forms/Container.h"
#include "forms/QdListField.h"
#include "gasads/reports/GasAdsUDRType.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/FileDrop.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "reports/framework/ReportType.h"
#include "reports/python/UDREditor.h"

using plat::testing::UiHarness;

// The options form of the user-defined report opens as a page of the
// frame; a script dropped on its list lands in the report's own list and
// every slot combo offers it.
TEST(GasAdsUDREditor, OptionsPageEditsTheReportsScriptList) {
  InstallDocumentShell(std::make_shared<CDocumentShell>());
  InstallGasAdsUDREditors();
  const SReportEditors* e = CReportType::FindEditors(NGasAds::CUDRType::kListId);
  ASSERT_NE(e, nullptr);
  NGasAds::CUDRType report(static_cast<CCoordSubset*>(nullptr));
  EXPECT_FALSE(e->options(report, nullptr)) << "no frame: nothing opens";

  plat::EnsureGuiApplication();
  UiHarness ui;
  CHrxHub hub;
  plat::MainFrame main;
  main.Create(u"zadoravo", {0, 0, 900, 640});
  CContainer frame;
  frame.CreateFrame({0, 0, 820, 560}, &main);
  ASSERT_TRUE(e->options(report, &frame));
  ASSERT_EQ(1u, frame.GetPages().size());
  auto* page = dynamic_cast<CUDREditor*>(frame.GetPages()[0]);
  ASSERT_NE(page, nullptr);
  ui.Show(main);
  frame.ShowWindow(true);
  ui.Process();
  plat::testing::TempDir dir;
  const std::string path = dir.File("bet check.py");
  std::ofstream(path, std::ios::binary) << "import vqx\n";
  ASSERT_TRUE(plat::SimulateFileDrop(*page->GetScriptsEditor()->GetListEdit().GetListField(), {path}));
  ASSERT_EQ(1, report.GetGasState()->scripts->GetCount());
  EXPECT_EQ(CStr(u"bet check"), report.GetGasState()->scripts->GetEntries()[0].name);
  for (int slot = 0; slot < 5; ++slot) EXPECT_EQ(2, static_cast<int>(page->GetCombo(slot)->GetCount())) << slot;
  EXPECT_TRUE(ui.IsVisible(*page, IDC_UDR_PRESSURES));
  for (CQdEditor* p : std::vector<CQdEditor*>(frame.GetPages())) delete p;
  CReportType::SetEditors(NGasAds::CUDRType::kListId, {});
  InstallDocumentShell(nullptr);
}
