#include "particle/ui/ParticleGrids.h"

#include <gtest/gtest.h>

#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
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

// The headings follow the user's choices at every refresh: the grid keeps
// its column, not its old heading.
TEST(ParticleGrids, ARefreshRelabelsTheColumnsAfterAChoiceChanges) {
  UiHarness ui;
  CQdFormDialog dlg{nullptr, ResourceId("IDD_FRAMES_GRID")};
  CParticleSizeList sizes({10, 20});
  auto* grid = new CParticleSizeGrid(&dlg, &sizes, ResourceId("IDC_FG_GRID"));
  ASSERT_TRUE(dlg.Create());
  ui.Show(dlg);
  auto area = GetParticleCircleAreaUnitType();
  const int32_t areaWas = area->GetCurrent();
  auto heading = [](CQdGridSubEditor& g) { return CStr(g.GetGrid()->GetItemText(0, 1)); };
  area->Select(1);
  grid->Refresh();
  EXPECT_EQ(CStr(static_cast<unsigned>(15001)), heading(*grid));
  area->Select(3);
  grid->Refresh();
  EXPECT_EQ(CStr(static_cast<unsigned>(15000)), heading(*grid));
  ASSERT_NE(nullptr, grid->GetGrid()->GetColumnInfo(1));
  EXPECT_NE(std::u16string::npos, std::u16string(grid->GetGrid()->GetColumnInfo(1)->status.GetString()).find(u"Particle area"));
  area->Select(areaWas);

  CQdFormDialog second{nullptr, ResourceId("IDD_FRAMES_GRID")};
  CCumulativeList values({0.8, 0.4});
  auto* cumulative = new CCumulativeGrid(&second, &values, ResourceId("IDC_FG_GRID"));
  ASSERT_TRUE(second.Create());
  ui.Show(second);
  auto relation = UnitSelection_Relation();
  const int32_t relationWas = relation->GetCurrent();
  ASSERT_GE(relation->GetChoices().size(), 2u);
  for (const auto& choice : relation->GetChoices()) {
    relation->Select(choice.id);
    cumulative->Refresh();
    const CStr shown = heading(*cumulative);
    EXPECT_NE(std::u16string::npos, std::u16string(shown.GetString()).find(relation->GetChoiceLabel().GetString()))
        << shown.ToUtf8() << " for choice " << choice.id;
    EXPECT_EQ(CStr(static_cast<unsigned>(choice.id == 5 ? 15005 : 15006)),
              cumulative->GetGrid()->GetColumnInfo(1)->status);
  }
  relation->Select(relationWas);
}
