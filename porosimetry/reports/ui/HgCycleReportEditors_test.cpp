// The options pages of the pore-throat ratio and Reverberi reports
// offscreen: what is chosen lands in the report, and the Reverberi ranges
// are enabled only where they apply.
#include "porosimetry/reports/ui/HgCycleReportEditors.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "core/UnitSelectionChangeNotify.h"
#include "core/UnitTypes.h"
#include "documents/HrxHub.h"
#include "forms/Container.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "porosimetry/reports/MayerStoweReport.h"
#include "porosimetry/reports/PoreThroatRatio.h"
#include "porosimetry/reports/ReverberiReport.h"
#include "porosimetry/reports/ui/HgReportEditors.h"

using plat::testing::UiHarness;

namespace {

struct SCycleDesktop {
  CHrxHub hub;
  plat::MainFrame main;
  CContainer frame;
  SCycleDesktop() {
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 900, 700});
    plat::SetMainWindow(&main);
    frame.CreateFrame({0, 0, 700, 600}, &main);
  }
  ~SCycleDesktop() { plat::SetMainWindow(nullptr); }
  void Show(UiHarness& ui) {
    ui.Show(main);
    frame.ShowWindow(true);
    frame.ShowPage(0);
    for (int i = 0; i < 3; ++i) ui.Process();
  }
};

const CFileSpec kCycleFile = CFileSpec::FromNative("/tmp/cycle-pages.SMP");

}  // namespace

TEST(HgCycleReportEditors, PoreThroatPagesChosenOnThePage) {
  SCycleDesktop d;
  UiHarness ui;
  CPoreThroatRatio r;
  auto* page = new CPoreThroatRatioEditor(&d.frame, &r, kCycleFile);
  ASSERT_TRUE(page->Exists());
  d.Show(ui);
  EXPECT_EQ(1, ui.Check(*page, CPoreThroatRatioEditor::IDC_GRAPH));
  ui.Click(*page, CPoreThroatRatioEditor::IDC_TABLE);
  ui.Click(*page, CPoreThroatRatioEditor::IDC_GRAPH);
  ui.Process();
  EXPECT_TRUE(r.m_showTable);
  EXPECT_FALSE(r.m_showGraph);
  EXPECT_EQ(1u, r.GetDataSetCount());
}

TEST(HgCycleReportEditors, ReverberiKindsRangesAndTheirEnabling) {
  SCycleDesktop d;
  UiHarness ui;
  CReverberiReport r;
  auto* page = new CReverberiReportEditor(&d.frame, &r, kCycleFile);
  ASSERT_TRUE(page->Exists());
  d.Show(ui);
  using E = CReverberiReportEditor;
  // A kind that is off leaves its boxes disabled.
  EXPECT_FALSE(ui.IsEnabled(*page, E::IDC_ALL + 1));
  // The captions of a kind that is off are greyed with its fields.
  EXPECT_FALSE(ui.IsEnabled(*page, 2448 + 1));
  EXPECT_FALSE(ui.IsEnabled(*page, 2451 + 1));
  ui.Click(*page, E::IDC_KIND + 1);
  ui.Process();
  EXPECT_EQ(1, r.m_ShowKind[1]);
  EXPECT_TRUE(ui.IsEnabled(*page, E::IDC_ALL + 1));
  EXPECT_TRUE(ui.IsEnabled(*page, 2448 + 1));
  EXPECT_TRUE(ui.IsEnabled(*page, 2451 + 1));
  EXPECT_TRUE(ui.IsEnabled(*page, E::IDC_SEGMENT_FROM + 1));
  // Every pair shown: no range to set.
  ui.Click(*page, E::IDC_ALL + 1);
  ui.Process();
  EXPECT_EQ(1, r.m_AllSegments[1]);
  EXPECT_FALSE(ui.IsEnabled(*page, E::IDC_SEGMENT_FROM + 1));
  EXPECT_TRUE(ui.IsEnabled(*page, E::IDC_AXIS_TO + 1));
  ui.ClearText(*page, E::IDC_AXIS_TO + 1);
  ui.Type(*page, E::IDC_AXIS_TO + 1, u"20000\t");
  ui.Click(*page, E::IDC_TABLES);
  ui.Process();
  EXPECT_TRUE(r.m_ShowTables);
  EXPECT_EQ(2u, r.GetDataSetCount());
  EXPECT_NE(NHgPoro::HGPoreSizeFmt().maximum, r.m_AxisTo[1].GetValue()) << "the typed axis end";
  if (const char* keep = std::getenv("ZAD_KEEP_SHOTS")) ui.Grab(d.main, std::string(keep) + "/hgporo-reverberi-editor.png");
}

// The captions name the pore size as the display shows it, from the start
// and on every change of the Poresize choice.
TEST(HgCycleReportEditors, ReverberiCaptionsNameThePoreSizeAsShown) {
  SCycleDesktop d;
  UiHarness ui;
  CReverberiReport r;
  const int before = UnitSelection_Poresize()->GetCurrent();
  UnitSelection_Poresize()->Select(3);
  auto* page = new CReverberiReportEditor(&d.frame, &r, kCycleFile);
  ASSERT_TRUE(page->Exists());
  d.Show(ui);
  using E = CReverberiReportEditor;
  for (int i = 0; i < 3; ++i) {
    EXPECT_NE(ui.Text(*page, E::IDC_KIND + i).find(u"radius"), std::u16string::npos) << i;
    EXPECT_EQ(ui.Text(*page, E::IDC_KIND + i).find(u"diameter"), std::u16string::npos) << i;
  }
  UnitSelection_Poresize()->Select(2);
  NotifyUnitSelectionChange();
  ui.Process();
  for (int i = 0; i < 3; ++i)
    EXPECT_NE(ui.Text(*page, E::IDC_KIND + i).find(u"diameter"), std::u16string::npos) << i;
  UnitSelection_Poresize()->Select(before);
  NotifyUnitSelectionChange();
}

// The Options command of an interactive editor: each report type's own
// dialog, titled with the report's name; OK keeps what was ticked, Cancel
// gives the report back as it was.
TEST(HgCycleReportEditors, EachReportsOptionsDialogKeepsATickOnlyWithOk) {
  InstallHgReportEditors();
  InstallHgCycleReportEditors();
  SCycleDesktop d;
  UiHarness ui;
  d.Show(ui);
  CReverberiReport reverberi;
  CPoreThroatRatio throat;
  CMayerStoweReport mayerStowe;
  struct SCase {
    CJaxtilReport* report;
    int box;
    std::function<bool()> ticked;
  } cases[] = {
      {&reverberi, CReverberiReportEditor::IDC_TABLES, [&] { return reverberi.m_ShowTables; }},
      {&throat, CPoreThroatRatioEditor::IDC_TABLE, [&] { return throat.m_showTable; }},
      {&mayerStowe, CMayerStoweReportEditor::IDC_TABLE, [&] { return mayerStowe.m_showTable; }},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.report->GetName().ToUtf8());
    for (int button : {plat::IDCANCEL, plat::IDOK}) {
      std::u16string title;
      ui.OnNextModal([&](plat::Dialog& dlg) {
        title = dlg.GetWindowText();
        ui.Click(dlg, c.box);
        ui.Process();
        ui.Click(dlg, button);
        if (!dlg.IsEnded()) dlg.EndDialog(plat::IDCANCEL);
      });
      EXPECT_EQ(c.report->EditOptionsModal(nullptr, 0), button == plat::IDOK);
      EXPECT_EQ(CStr(title), c.report->GetName());
      EXPECT_EQ(c.ticked(), button == plat::IDOK);
    }
  }
}
