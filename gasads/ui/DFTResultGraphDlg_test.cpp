#include "gasads/ui/DFTResultGraphDlg.h"

#include <gtest/gtest.h>

#include <string>

#include "documents/HrxHub.h"
#include "forms/CheckField.h"
#include "forms/Container.h"
#include "forms/QdComboField.h"
#include "gasads/reports/DFTResultGraph.h"
#include "gasads/reports/GasAdsReportQuantities.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;

namespace {

TEST(DFTResultGraphDlg, FieldsEditTheGraphOptions) {
  plat::EnsureGuiApplication();
  UiHarness ui;
  CDFTResultGraph graph(0, CDFTResultGraph::kCumVolume, nullptr);
  CDFTResultGraphDlg dlg(nullptr, nullptr, graph);
  ASSERT_TRUE(dlg.Create());
  ui.Show(dlg);
  // Bars for the own curve.
  ui.Click(dlg, IDC_DFT_BARS);
  EXPECT_EQ(graph.plotType, CDFTResultGraph::kBars);
  // The overlay list: every other kind, the imported distributions included
  // for a volume graph, and the graph's own kind left out.
  auto* combo = dynamic_cast<CQdComboBoxField*>(dlg.FindField(IDC_DFT_OVERLAY));
  ASSERT_NE(combo, nullptr);
  ASSERT_EQ(combo->GetCount(), 10);
  for (int i = 0; i < combo->GetCount(); ++i) EXPECT_NE(combo->GetItemData(i), CDFTResultGraph::kCumVolume) << i;
  EXPECT_EQ(combo->GetItemData(combo->GetCurSel()), CDFTResultGraph::kOtherSamples);
  // The limits are editable only without automatic scaling.
  CQdField* minimum = dlg.FindField(IDC_DFT_X_AXIS + 2);
  ASSERT_NE(minimum, nullptr);
  EXPECT_FALSE(minimum->IsEnabled());
  ui.Click(dlg, IDC_DFT_X_AXIS);
  EXPECT_TRUE(minimum->IsEnabled());
  EXPECT_EQ(graph.xAxis.AutoScalingRef(), 0);
  // Each axis names the unit of its limits beside them, and the limits keep
  // their prompts.
  EXPECT_EQ(ui.Text(dlg, IDC_DFT_X_AXIS + 4), u"\u00c5");
  EXPECT_EQ(ui.Text(dlg, IDC_DFT_Y_AXIS + 4), u"cm\u00b3/g");
  EXPECT_EQ(ui.Text(dlg, IDC_DFT_X_AXIS + 1), u"Minimum:");
  // A look at the form (kept outside the source tree).
  ui.Grab(dlg, UiHarness::OutputPath("dft-result-graph.png"));
}

// Cancel puts back what the dialog changed in the graph; OK keeps it. The
// graph belongs to the report's record, which the form that asked keeps or
// puts back as a whole: neither end marks the owner editor.
TEST(DFTResultGraphDlg, CancelPutsTheGraphBack) {
  plat::EnsureGuiApplication();
  UiHarness ui;
  CDFTResultGraph graph(0, CDFTResultGraph::kCumVolume, nullptr);
  for (int end : {plat::IDCANCEL, plat::IDOK}) {
    CMessageFormDlg owner(nullptr, IDD_DFT_RESULT_GRAPH);
    CDFTResultGraphDlg dlg(nullptr, &owner, graph);
    EXPECT_EQ(dlg.GetEditor(), &owner);
    ui.OnNextModal([&](plat::Dialog& d) {
      ui.Click(d, IDC_DFT_BARS);
      ui.Click(d, IDC_DFT_X_AXIS);
      EXPECT_EQ(graph.plotType, CDFTResultGraph::kBars);
      d.GetDlgItem(end)->PostMnemonic();
    });
    dlg.RunModal();
    const bool kept = end == plat::IDOK;
    EXPECT_EQ(graph.plotType, kept ? CDFTResultGraph::kBars : CDFTResultGraph::kLines) << end;
    EXPECT_EQ(graph.xAxis.AutoScalingRef(), kept ? 0 : 1) << end;
    EXPECT_FALSE(owner.IsModified()) << end;
  }
}

// A minimum typed above the maximum marks the pair and holds the dialog,
// whatever the units shown; a minimum below it again lets the dialog close
// with the pair in order.
TEST(DFTResultGraphDlg, AMinimumAboveTheMaximumHoldsTheDialog) {
  plat::EnsureGuiApplication();
  UiHarness ui;
  CDFTResultGraph graph(0, CDFTResultGraph::kCumVolume, nullptr);
  graph.xAxis.SetAutomatic(false);
  graph.xAxis.SetRange(10, 100);
  const double shownMax = PoreWidthFmt().units.ToDisplay(100);
  CDFTResultGraphDlg dlg(nullptr, nullptr, graph);
  ui.OnNextModal([&](plat::Dialog& d) {
    EXPECT_TRUE(ui.IsEnabled(d, plat::IDOK));
    ui.ClearText(d, IDC_DFT_X_AXIS + 2);
    ui.Type(d, IDC_DFT_X_AXIS + 2, CStr(std::to_wstring(shownMax * 2).c_str()).Std());
    EXPECT_FALSE(ui.IsEnabled(d, plat::IDOK));
    ui.ClearText(d, IDC_DFT_X_AXIS + 2);
    ui.Type(d, IDC_DFT_X_AXIS + 2, CStr(std::to_wstring(shownMax / 4).c_str()).Std());
    EXPECT_TRUE(ui.IsEnabled(d, plat::IDOK));
    ui.Click(d, plat::IDOK);
  });
  dlg.RunModal();
  EXPECT_NEAR(graph.xAxis.GetMinimum(), 25, 1e-6);
  EXPECT_DOUBLE_EQ(graph.xAxis.GetMaximum(), 100);
  EXPECT_FALSE(graph.xAxis.IsAutomatic());
}

}  // namespace

namespace {

struct CRecord : CCoordSubset {
  EFMDataID GetTypeId() const override { return 302; }
  void Reset() override {}
};

// The form view: titled after the graph, the same fields as the dialog; the
// opener needs a document window and answers -1 without one.
TEST(DFTResultGraphEditor, FormViewOfAGraph) {
  plat::EnsureGuiApplication();
  CHrxHub hub;
  plat::MainFrame main;
  main.Create(u"zadoravo", {0, 0, 700, 400});
  plat::SetMainWindow(&main);
  {
    CContainer frame;
    frame.CreateFrame({0, 0, 600, 300}, &main);
    CRecord record;
    auto* host = new CQdEditor(IDD_DFT_RESULT_GRAPH, &frame, &record, CFileSpec());
    CDFTResultGraph graph(1, CDFTResultGraph::kAreaDW, nullptr);
    EXPECT_EQ(CDFTResultGraphEditor::Open(*host, graph), -1);
    CContainer child;
    child.CreateFrame({20, 20, 600, 300}, &main);
    auto* page = new CDFTResultGraphEditor(*host, graph, &child);
    EXPECT_EQ(page->GetPageKey(), 1 + 2 * 9 + 5286);
    EXPECT_NE(page->GetTitle().Std().find(graph.GetDisplayName().Std()), std::u16string::npos);
    auto* combo = dynamic_cast<CQdComboBoxField*>(page->FindField(IDC_DFT_OVERLAY));
    ASSERT_NE(combo, nullptr);
    // The surface-energy kinds: nothing, other samples, cumulative and
    // incremental area (not its own dA/dw, never the imported data).
    EXPECT_EQ(combo->GetCount(), 4);
  }
  plat::SetMainWindow(nullptr);
}

}  // namespace
