// The edit view of a gas-adsorption sample in the started program: its
// pages are the sample information, the degas conditions (while the
// program shows them), the analysis conditions and the report options; a
// page taller than the window scrolls, and the bar of Save, Close, Report
// and the view chooser stays in sight on every page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/FamilyServices.h"
#include "app/GasAdsFamily.h"
#include "app/MainFrameBase.h"
#include "app/RizadevoApp.h"
#include "app/testing/AppSandbox.h"
#include "core/Log.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/ui/DocumentContainer.h"
#include "forms/QdMenu.h"
#include "gasads/ui/DegasCondEditor.h"
#include "gasads/ui/GasAdsAnalysisCondEditor.h"
#include "gasads/ui/GasAdsReportOptEditor.h"
#include "gasads/ui/GasAdsSampleInfoEditor.h"
#include "gasads/ui/PTAnalysisCondEditor.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;

namespace {

enum : int { kSampleType = 300, kEditView = 1, kToggleDegas = 1183 };

// What each page of the window is, in order.
std::vector<std::string> PageKinds(const CContainer& c) {
  std::vector<std::string> kinds;
  for (CQdEditor* p : c.GetPages()) {
    if (dynamic_cast<CGasAdsSmpInfoEditor*>(p)) kinds.push_back("information");
    else if (dynamic_cast<CDegasCondEditor*>(p)) kinds.push_back("degas");
    else if (dynamic_cast<CGasAdsAnalysisCondEditor*>(p) || dynamic_cast<CPTAnalysisCondEditor*>(p))
      kinds.push_back("analysis conditions");
    else if (dynamic_cast<CGasAdsReportOptEditor*>(p)) kinds.push_back("report options");
    else kinds.push_back("other");
  }
  return kinds;
}

void ExpectBarInSight(UiHarness& ui, CDocumentContainer& c, const std::string& when) {
  ui.Process();
  CQdEditor* page = c.GetActivePage();
  ASSERT_NE(page, nullptr) << when;
  for (plat::Window* w : std::initializer_list<plat::Window*>{&c.GetSaveButton(), &c.GetCloseButton(),
                                                               c.GetReportButton(), c.GetViewChooser()}) {
    ASSERT_NE(w, nullptr) << when;
    EXPECT_TRUE(w->IsWindowVisible()) << when;
    EXPECT_LE(page->GetWindowRect().bottom, w->GetWindowRect().top) << when;
  }
}

TEST(GasAdsEditView, ShowsTheSetUpPagesScrollsATallPageAndKeepsTheBar) {
  apptest::CAppSandbox box;
  UiHarness ui;
  ResetFamilyServicesForTests();
  CRizadevoApp::ResetDefaultSampleCounterForTests();
  // A program started before without the family left the plain sample as
  // the type of data id 300; the first registration of a type holds.
  ResetSampleTypesForTests();
  InstallGasAdsFamily();
  CRizadevoApp app;
  ASSERT_EQ(app.InitInstance(), 1) << (box.boxes.empty() ? "" : box.boxes.back());
  CMainFrameBase* frame = app.GetMainFrame();
  ui.Show(*frame);
  ASSERT_TRUE(g_pFileSubsystem->ShowDegasConditions()) << "shown unless the user turns them off";

  auto* c = dynamic_cast<CDocumentContainer*>(frame->OpenNewDocument(frame->NewSampleFromDefault(kSampleType)));
  ASSERT_NE(c, nullptr);
  ui.Process();
  ASSERT_TRUE(c->SelectView(kEditView));
  ui.Process();
  EXPECT_EQ(PageKinds(*c),
            (std::vector<std::string>{"information", "degas", "analysis conditions", "report options"}));
  // Every tab is named.
  for (CQdEditor* p : c->GetPages()) EXPECT_FALSE(p->GetTitle().IsEmpty());

  // Every tab in turn; the report options last, then back to the first.
  for (int i = 0; i < static_cast<int>(c->GetPages().size()); ++i) {
    c->ShowPage(i);
    ExpectBarInSight(ui, *c, "page " + std::to_string(i));
  }
  c->ShowPage(0);
  ExpectBarInSight(ui, *c, "back on the information");
  // The window as it opened holds less than the information form: it scrolls.
  CQdEditor* info = c->GetActivePage();
  if (info->GetWindowRect().Height() < c->GetPageExtent(0).cy) {
    EXPECT_TRUE(info->HasScrollBar(true));
  }
  const plat::Rect r = c->GetFrameRect();
  c->MoveFrame({r.left, r.top, r.left + r.Width(), r.top + 260});
  ui.Process();
  EXPECT_TRUE(info->HasScrollBar(true)) << "a short window scrolls the form";
  ExpectBarInSight(ui, *c, "short window");
  EXPECT_TRUE(ui.Grab(*frame, UiHarness::OutputPath("gasads-edit-view.png")));

  // Degas conditions turned off in the options: the edit view leaves them out.
  ASSERT_TRUE(app.GetMenu()->Choose(kToggleDegas));
  EXPECT_FALSE(g_pFileSubsystem->ShowDegasConditions());
  ASSERT_TRUE(c->SelectView(kEditView));
  ui.Process();
  EXPECT_EQ(PageKinds(*c), (std::vector<std::string>{"information", "analysis conditions", "report options"}));
  ASSERT_TRUE(app.GetMenu()->Choose(kToggleDegas));

  for (CContainer* open : std::vector<CContainer*>(frame->GetContainers())) open->SetModified(false);
  frame->SendClose();
  app.ExitInstance();
  ResetLogFrontEndForTests();
  CMainFrameBase::ResetProgramClosingForTests();
  ResetFamilyServicesForTests();
  ResetSampleTypesForTests();
}

}  // namespace
