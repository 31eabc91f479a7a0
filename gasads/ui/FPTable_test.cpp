#include "gasads/ui/FPTable.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/Log.h"
#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "forms/QdFormDialog.h"
#include "gasads/reports/FixedPoreTable.h"
#include "platform/ui/Application.h"
#include "platform/ui/Types.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;
using Widths = std::vector<double>;

namespace {

enum { kGrid = 11162, kInsert = 2162, kDelete = 2164, kClear = 2163, kAppend = 2160 };

// The fixed pore table dialog as the BJH options open it.
struct PoreForm {
  CFixedPoreTable table;
  CQdFormDialog dlg{nullptr, 5119};
  CFPTable* grid = nullptr;
  explicit PoreForm(Widths w) {
    table.widths = std::move(w);
    grid = new CFPTable(&dlg, kGrid, &table);
    grid->SetRowButtons(kInsert, kDelete, kClear, kAppend);
  }
  CQdGridField& g() { return *grid->GetGrid(); }
  void Type(UiHarness& ui, int dataRow, std::u16string_view text) {
    ASSERT_TRUE(g().EditCell(dataRow + 1, 1));
    ui.TypeKeys(u"\b\b\b\b\b\b\b\b\b\b");
    ui.TypeKeys(text);
    g().EndEditing(true);
    ui.Process();
  }
  void Focus(int dataRow) {
    g().TakeFocus();
    g().SetFocusCellTo(dataRow + 1, 1);
  }
};

class PoreDim {
 public:
  explicit PoreDim(int32_t id) : saved_(UnitSelection_BJHPoreDim()->GetCurrent()) {
    UnitSelection_BJHPoreDim()->Select(id);
    NotifyUnitSelectionChange();
  }
  ~PoreDim() {
    UnitSelection_BJHPoreDim()->Select(saved_);
    NotifyUnitSelectionChange();
  }

 private:
  int32_t saved_;
};

}  // namespace

TEST(FPTable, ShortTablesAreFilledUpAndShown) {
  plat::EnsureGuiApplication();
  PoreDim width(29);
  const struct {
    Widths stored;
    Widths shown;
  } cases[] = {{{}, {10, 5}}, {{8}, {8, 4}}, {{300, 100, 40}, {300, 100, 40}}};
  for (const auto& c : cases) {
    UiHarness ui;
    PoreForm f(c.stored);
    ASSERT_TRUE(f.dlg.Create());
    ui.Show(f.dlg);
    EXPECT_EQ(f.table.widths, c.shown) << "the fill-up is written into the table";
    ASSERT_EQ(f.grid->GetDataRowCount(), static_cast<int>(c.shown.size()));
    EXPECT_EQ(f.g().GetItemText(1, 0), u"    1");
    EXPECT_NE(CStr(f.g().GetItemText(0, 1)).Find(CStr(10107u)), -1) << "heading names the width choice";
  }
  // A changed choice renames the heading of an open grid.
  UiHarness ui;
  PoreForm f({40, 20});
  ASSERT_TRUE(f.dlg.Create());
  ui.Show(f.dlg);
  {
    PoreDim diameter(31);
    EXPECT_NE(CStr(f.g().GetItemText(0, 1)).Find(CStr(10009u)), -1) << CStr(f.g().GetItemText(0, 1));
  }
}

TEST(FPTable, TypedSizesMustKeepTheOrderBeforeTheyAreStored) {
  plat::EnsureGuiApplication();
  PoreDim width(29);
  UiHarness ui;
  PoreForm f({10, 5, 2.5});
  ASSERT_TRUE(f.dlg.Create());
  ui.Show(f.dlg);
  f.Type(ui, 0, u"5");  // not greater than row 1
  EXPECT_EQ(f.table.widths, (Widths{10, 5, 2.5}));
  EXPECT_TRUE(f.g().IsCellInvalid(1, 1));
  EXPECT_TRUE(f.g().HasError());
  EXPECT_TRUE(ui.Grab(f.dlg, UiHarness::OutputPath("fixed-pore-table-refused.png")));
  f.Type(ui, 0, u"12");
  EXPECT_EQ(f.table.widths, (Widths{12, 5, 2.5}));
  EXPECT_FALSE(f.g().HasError());
  f.Type(ui, 1, u"4");
  EXPECT_EQ(f.table.widths, (Widths{12, 4, 2.5}));
  f.Type(ui, 2, u"4");  // equal to the row above
  EXPECT_EQ(f.table.widths, (Widths{12, 4, 2.5}));
}

TEST(FPTable, RowButtonsChangeTheTableFirst) {
  plat::EnsureGuiApplication();
  PoreDim width(29);
  UiHarness ui;
  PoreForm f({10, 5});
  ASSERT_TRUE(f.dlg.Create());
  ui.Show(f.dlg);

  f.Focus(1);
  ui.Click(f.dlg, kInsert);
  EXPECT_EQ(f.table.widths, (Widths{10, 7.5, 5}));
  f.Focus(0);
  ui.Click(f.dlg, kInsert);
  EXPECT_EQ(f.table.widths, (Widths{12.5, 10, 7.5, 5}));
  ui.Click(f.dlg, kAppend);
  EXPECT_EQ(f.table.widths, (Widths{12.5, 10, 7.5, 5, 2.5}));
  ui.Click(f.dlg, kAppend);  // 2 x 2.5 - 5 = 0: the smallest size instead
  EXPECT_EQ(f.table.widths.back(), 1.0);
  ui.Click(f.dlg, kAppend);  // nothing fits below 1: refused
  EXPECT_EQ(f.table.widths.size(), 6u);
  EXPECT_EQ(f.grid->GetDataRowCount(), 6);
  EXPECT_EQ(f.g().GetItemText(6, 0), u"    6");

  f.Focus(2);
  ui.Click(f.dlg, kDelete);
  EXPECT_EQ(f.table.widths, (Widths{12.5, 10, 5, 2.5, 1}));

  f.grid->ClearRows();  // what the clear button does once the question is answered
  EXPECT_EQ(f.table.widths, (Widths{12.5, 10}));
  EXPECT_EQ(f.grid->GetDataRowCount(), 2);
  f.Focus(1);
  EXPECT_FALSE(f.grid->DeleteDataRow(1)) << "two entries stay";
  EXPECT_EQ(f.table.widths.size(), 2u);
}

TEST(FPTable, AThousandRowsRefuseMore) {
  plat::EnsureGuiApplication();
  UiHarness ui;
  Widths many;
  for (int i = 0; i < CFPTable::kMaxRows; ++i) many.push_back(5000.0 - i);
  PoreForm f(many);
  ASSERT_TRUE(f.dlg.Create());
  ui.Show(f.dlg);
  ASSERT_EQ(f.grid->GetDataRowCount(), CFPTable::kMaxRows);
  f.Focus(3);
  ui.Click(f.dlg, kInsert);
  ui.Click(f.dlg, kAppend);
  EXPECT_EQ(f.table.widths.size(), static_cast<size_t>(CFPTable::kMaxRows));
  EXPECT_FALSE(f.grid->AppendDataRow());
  EXPECT_FALSE(f.grid->InsertDataRow(3));
}
