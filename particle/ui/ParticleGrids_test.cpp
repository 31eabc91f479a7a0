#include "particle/ui/ParticleGrids.h"

#include <gtest/gtest.h>

#include "forms/QdFormDialog.h"
#include "particle/ParticleSizeList.h"
#include "platform/Resources.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;

namespace {

int ResourceId(const char* name) { return static_cast<int>(plat::Resources().Define(name, -9999)); }

}  // namespace

TEST(ParticleGrids, RowCommandsChangeTheListFirstAndTheGridShowsIt) {
  UiHarness ui;
  CQdFormDialog dlg{nullptr, ResourceId("IDD_FRAMES_GRID")};
  CParticleSizeList sizes({10, 20});
  auto* grid = new CParticleSizeGrid(&dlg, &sizes, ResourceId("IDC_FG_GRID"));
  ASSERT_TRUE(dlg.Create());
  ui.Show(dlg);
  ASSERT_EQ(grid->GetDataRowCount(), 2);
  EXPECT_EQ(grid->GetCellText(1, 0), DParticleSize(20.0).Format());

  ASSERT_TRUE(grid->AppendDataRow());
  EXPECT_EQ(sizes.Values(), (std::vector<double>{10, 20, 30}));
  ASSERT_TRUE(grid->InsertDataRow(1));
  EXPECT_EQ(sizes.Values(), (std::vector<double>{10, 15, 20, 30}));
  ASSERT_EQ(grid->GetDataRowCount(), 4);
  EXPECT_EQ(grid->GetCellText(1, 0), DParticleSize(15.0).Format());

  // A typed size must stay between its neighbours; the list keeps its order.
  EXPECT_FALSE(grid->ValidateCellHook(3, 0, CStr(u"20")));
  EXPECT_TRUE(grid->ValidateCellHook(3, 0, CStr(u"40")));
  grid->StoreCellValue(3, 0, CStr(u"40"));
  EXPECT_EQ(sizes.GetValue(3), 40.0);

  ASSERT_TRUE(grid->DeleteDataRow(0));
  EXPECT_EQ(grid->GetDataRowCount(), 3);
  grid->ClearRows();
  EXPECT_EQ(sizes.Values(), std::vector<double>{0.1});
  EXPECT_EQ(grid->GetDataRowCount(), 1);
  // Deleting the last row empties the list; the next refresh restores one size.
  EXPECT_FALSE(grid->DeleteDataRow(0));
  EXPECT_EQ(sizes.GetCount(), 0u);
  grid->Refresh();
  EXPECT_EQ(sizes.Values(), std::vector<double>{0.1});
  EXPECT_EQ(grid->GetDataRowCount(), 1);
}

TEST(ParticleGrids, CumulativeRowsFallDownTheGrid) {
  UiHarness ui;
  CQdFormDialog dlg{nullptr, ResourceId("IDD_FRAMES_GRID")};
  CCumulativeList values({0.8, 0.4});
  auto* grid = new CCumulativeGrid(&dlg, &values, ResourceId("IDC_FG_GRID"));
  ASSERT_TRUE(dlg.Create());
  ui.Show(dlg);
  ASSERT_EQ(grid->GetDataRowCount(), 2);
  ASSERT_TRUE(grid->InsertDataRow(1));
  EXPECT_EQ(values.Values(), (std::vector<double>{0.8, 0.6, 0.4}));
  EXPECT_EQ(grid->GetDataRowCount(), 3);
  ASSERT_TRUE(grid->AppendDataRow());  // 2 x 0.4 - 0.6
  EXPECT_NEAR(values.GetValue(3), 0.2, 1e-12);
  EXPECT_FALSE(grid->ValidateCellHook(1, 0, CStr(u"0.9")));
  EXPECT_FALSE(grid->ValidateCellHook(0, 1, CStr(u"0.9"))) << "one data column";
}
