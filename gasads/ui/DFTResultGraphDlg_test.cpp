#include "gasads/ui/DFTResultGraphDlg.h"

#include <gtest/gtest.h>

#include "forms/CheckField.h"
#include "forms/QdComboField.h"
#include "gasads/DFTResultGraph.h"
#include "platform/ui/Application.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;

namespace {

TEST(DFTResultGraphDlg, FieldsEditTheGraphOptions) {
  plat::EnsureGuiApplication();
  UiHarness ui;
  CDFTResultGraph graph(0, CDFTResultGraph::kCumVolume, nullptr);
  CDFTResultGraphDlg dlg(nullptr, graph);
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
  EXPECT_EQ(graph.xAxis.automatic, 0);
  // A look at the form (kept outside the source tree).
  ui.Grab(dlg, "/tmp/w39d/dft-result-graph.png");
}

}  // namespace
