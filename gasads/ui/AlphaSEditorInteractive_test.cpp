#include "gasads/ui/AlphaSEditorInteractive.h"

#include <gtest/gtest.h>

#include "gasads/reports/AlphaSTestSupport.h"
#include "gasads/reports/IsothermReport.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "reports/framework/ReportType.h"
#include "reports/output/GraphRangeWin.h"

using namespace alphastest;
using plat::testing::UiHarness;

// Dragging the alpha-s range on the alpha-s plot stores it as the report's
// range, recalculates once and marks the editor modified; the area of a
// sample of twice the BP280 reference is twice the reference's.
TEST(AlphaSInteractive, RangeDragStoresTheRangeAndRecalculates) {
  plat::EnsureGuiApplication();
  UiHarness ui;
  plat::MainFrame frame;
  ASSERT_TRUE(frame.Create(u"alpha-s", {0, 0, 1000, 700}));
  double area = 0;
  const std::vector<SPoint> iso = StandardIsotherm("Cabot BP280 carbon black.csv", &area);
  CReportSample sample;
  CAlphaSReportType& a = *sample.AlphaS();
  a.reference = AlphaSReference(iso);
  a.referenceArea = area;
  a.SetAlphaSRange(0.2, 0.4);
  std::vector<SPoint> twice = iso;
  for (SPoint& p : twice) p.quantity *= 2;
  auto data = std::make_shared<GADList>(DataSets({sample.MakeData(twice)}));
  CIsothermReportType isotherm(static_cast<CCoordSubset*>(nullptr));
  int modified = 0;
  CInteractiveReport::SHooks hooks;
  hooks.markModified = [&] { ++modified; };
  {
    CAlphaSInteractiveEditor editor(&frame, a, &isotherm, data, nullptr, hooks);
    editor.Start();
    auto* win = dynamic_cast<CReportGraphRangeWin*>(editor.GetGraphWin(0));
    ASSERT_NE(win, nullptr);
    EXPECT_DOUBLE_EQ(win->GetLow(), 0.2);
    EXPECT_DOUBLE_EQ(win->GetHigh(), 0.4);
    const int before = editor.GetRecalculations();
    editor.OnRangeChanged(0, true, 1.5, 0.5);
    EXPECT_EQ(editor.GetRecalculations(), before + 1);
    EXPECT_DOUBLE_EQ(a.lowerLimit, 0.5);
    EXPECT_DOUBLE_EQ(a.upperLimit, 1.5);
    EXPECT_GT(modified, 0);
    DSurfaceArea0 result;
    ASSERT_TRUE(a.ComputeSurfaceArea(result));
    EXPECT_NEAR(result.GetValue(), 2 * area, 2 * area * 0.01);
    ui.Show(frame);
    editor.LayoutWindows(1000, 700);
    ui.Process();
    EXPECT_TRUE(ui.Grab(frame, UiHarness::OutputPath("alphas-interactive.png")));
  }
  frame.DestroyWindow();
}

// The installed editors: the options form opens only where its template
// can be measured, and the dialog runs over the report.
TEST(AlphaSInteractive, InstalledUnderTheListId) {
  InstallAlphaSEditors();
  const SReportEditors* e = CReportType::FindEditors(CAlphaSReportType::kListId);
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(e->options);
  EXPECT_TRUE(e->dialog);
  CAlphaSReportType report(static_cast<CCoordSubset*>(nullptr));
  EXPECT_FALSE(e->options(report, nullptr)) << "no frame: nothing opens";
  CReportType::SetEditors(CAlphaSReportType::kListId, {});
}
