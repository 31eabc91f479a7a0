#include "porosimetry/ui/MercuryEditor.h"

#include <gtest/gtest.h>

#include "documents/HrxHub.h"
#include "forms/Container.h"
#include "platform/ui/Application.h"
#include "platform/ui/ControlAutomation.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "porosimetry/MercuryProperties.h"

using plat::testing::UiHarness;
using Ed = CMercuryEditor;

namespace {

struct Desktop {
  CHrxHub hub;
  plat::MainFrame main;
  CContainer frame;
  Desktop() {
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 900, 640});
    plat::SetMainWindow(&main);
    frame.CreateFrame({0, 0, 700, 560}, &main);
  }
  ~Desktop() { plat::SetMainWindow(nullptr); }
};

bool Enabled(UiHarness& ui, Ed& page, int id) {
  plat::Window* w = ui.Control(page, id);
  return w && w->IsWindowEnabled();
}

}  // namespace

// The table layout: the radio pair switches between the fixed density and
// the grid; a model without the table keeps its fixed density; the grid's
// Append takes the proposed row, and the one after 50 °C is refused.
TEST(MercuryEditor, TheDensityChoiceSwitchesBetweenTheFixedDensityAndTheGrid) {
  Desktop d;
  UiHarness ui;
  CMercuryProperties mercury(true);
  auto* page = new Ed(&d.frame, &mercury, CFileSpec(), Ed::GetTemplateId(true));
  ASSERT_TRUE(page->Exists());
  ui.Show(d.main);
  d.frame.ShowWindow(true);
  d.frame.ShowPage(0);
  for (int i = 0; i < 3; ++i) ui.Process();
  ASSERT_NE(page->GetGrid(), nullptr);
  // A model with the table starts on the table.
  ASSERT_EQ(mercury.DensityType, CMercuryProperties::kDensityTable);
  EXPECT_FALSE(Enabled(ui, *page, Ed::IDC_DENSITY));
  EXPECT_FALSE(page->GetGrid()->IsCellsReadOnly());
  const size_t before = mercury.DensityTable.Rows.size();
  EXPECT_TRUE(page->GetGrid()->AppendDataRow());
  ASSERT_EQ(mercury.DensityTable.Rows.size(), before + 1);
  EXPECT_NEAR(mercury.DensityTable.Rows.back().Temperature.GetValue(), 34.0, 1e-9);
  EXPECT_EQ(page->GetGrid()->GetDataRowCount(), static_cast<int>(before + 1));
  while (page->GetGrid()->AppendDataRow()) {
  }
  EXPECT_DOUBLE_EQ(mercury.DensityTable.Rows.back().Temperature.GetValue(), 50);
  ASSERT_TRUE(Enabled(ui, *page, Ed::IDC_FIXED));
  EXPECT_TRUE(ui.IsVisible(*page, Ed::IDC_FIXED));
  EXPECT_TRUE(ui.IsVisible(*page, Ed::IDC_DENSITY));
  ui.Click(*page, Ed::IDC_FIXED);
  ui.Process();
  EXPECT_EQ(mercury.DensityType, CMercuryProperties::kFixedDensity);
  EXPECT_TRUE(Enabled(ui, *page, Ed::IDC_DENSITY));
  EXPECT_TRUE(page->GetGrid()->IsCellsReadOnly());
  EXPECT_TRUE(Enabled(ui, *page, Ed::IDC_TABLE));
  EXPECT_TRUE(ui.IsVisible(*page, Ed::IDC_TABLE));
  ui.Click(*page, Ed::IDC_TABLE);
  ui.Process();
  EXPECT_EQ(mercury.DensityType, CMercuryProperties::kDensityTable);
  EXPECT_FALSE(Enabled(ui, *page, Ed::IDC_DENSITY));
  EXPECT_FALSE(page->GetGrid()->IsCellsReadOnly());

  CMercuryProperties fixedModel(false);
  auto* other = new Ed(&d.frame, &fixedModel, CFileSpec(), Ed::GetTemplateId(true));
  ASSERT_TRUE(other->Exists());
  EXPECT_FALSE(Enabled(ui, *other, Ed::IDC_FIXED));
  EXPECT_FALSE(Enabled(ui, *other, Ed::IDC_TABLE));
  EXPECT_FALSE(Enabled(ui, *other, Ed::IDC_GRID));
}
