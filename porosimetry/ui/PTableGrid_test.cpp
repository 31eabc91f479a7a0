#include "porosimetry/ui/PTableGrid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/QdFormDialog.h"
#include "platform/ui/Application.h"
#include "platform/ui/testing/UiHarness.h"
#include "porosimetry/JaxtilPressureTable.h"

using plat::testing::UiHarness;

namespace {

enum { kConditionsPage = 19010, kGrid = 1273 };

struct GridForm {
  CJaxtilPressureTable table;
  CQdFormDialog dlg{nullptr, kConditionsPage};
  CPTableGrid* grid = nullptr;
  explicit GridForm(uint16_t scanning = 0) {
    grid = new CPTableGrid(&dlg, kGrid, &table, scanning, 0);
    dlg.AddSubEditor(grid);
  }
  CQdGridField& g() { return *grid->GetGrid(); }
  void Type(UiHarness& ui, int row, int col, std::u16string_view text) {
    ASSERT_TRUE(g().EditCell(row + 1, col + 1));
    ui.TypeKeys(u"\b\b\b\b\b\b\b\b\b\b\b\b");
    ui.TypeKeys(text);
    g().EndEditing(true);
    ui.Process();
  }
  double P(size_t i) const { return table.GetAt(i).Pressure.GetValue(); }
};

}  // namespace

// Typed pressures on the grid of the built-in table: accepted ones reach
// the table, refused ones (above 50 in the first row, below the fill
// pressure) leave it as it was; a point taken above 50 ends the
// low-pressure run there.
TEST(PTableGrid, TypedPressuresReachTheTableOnlyWhenTheRulesAllowThem) {
  plat::EnsureGuiApplication();
  UiHarness ui;
  GridForm f;
  ASSERT_TRUE(f.dlg.Create());
  ui.Show(f.dlg);
  ASSERT_EQ(f.table.GetCount(), 80u);
  ASSERT_EQ(f.grid->GetDataRowCount(), 80);
  struct SCase {
    int row;
    std::u16string typed;
    double stored;
  } cases[] = {
      {20, u"123.5", 123.5},  // a high-pressure point
      {0, u"60", 2},          // the first point is at most 50
      {3, u"0.2", 5.5},       // below the fill pressure of 0.5
      {1, u"2.5", 2.5},
  };
  for (const SCase& c : cases) {
    f.Type(ui, c.row, 4, c.typed);
    EXPECT_DOUBLE_EQ(f.P(static_cast<size_t>(c.row)), c.stored) << CStr(c.typed).ToUtf8();
  }
  ASSERT_EQ(f.table.LastLowPressureIndex, 13);
  f.Type(ui, 5, 4, u"70");
  EXPECT_DOUBLE_EQ(f.P(5), 70);
  EXPECT_EQ(f.table.LastLowPressureIndex, 4) << "the run ends before the first point above 50";
}

// What the sample status and the Reverberi choice leave editable: a new
// sample every row, an analysed one (status 4) or the Reverberi range
// nothing, a marked copy or an averaged sample (16, 32) only the
// high-pressure rows.
TEST(PTableGrid, TheStatusAndTheReverberiChoiceDecideWhichRowsStayEditable) {
  plat::EnsureGuiApplication();
  UiHarness ui;
  GridForm f;
  ASSERT_TRUE(f.dlg.Create());
  ui.Show(f.dlg);
  auto editable = [&](int row) {
    return (f.g().GetItemState(row + 1, 5) & plat::GVIS_READONLY) == 0 && !f.grid->IsCellsReadOnly();
  };
  struct SCase {
    SampleStatus status;
    bool reverberi;
    bool lowRow, highRow;
  } cases[] = {
      {8, false, true, true}, {4, false, false, false}, {8, true, false, false},
      {16, false, false, true}, {32, false, false, true}, {99, false, true, true},
  };
  for (const SCase& c : cases) {
    f.grid->SetStatusMode(c.status);
    f.grid->SetTableReadOnly(c.reverberi);
    EXPECT_EQ(editable(2), c.lowRow) << c.status << " " << c.reverberi;
    EXPECT_EQ(editable(20), c.highRow) << c.status << " " << c.reverberi;
  }
}
