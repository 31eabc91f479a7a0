#include "gasads/ui/PTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/PressureQuantities.h"
#include "forms/QdFormDialog.h"
#include "gasads/reports/BETReportType.h"
#include "gasads/PressureData.h"
#include "gasads/PressureTable.h"
#include "gasads/ui/PTableColumnEditor.h"
#include "platform/ui/Application.h"
#include "platform/ui/PaintWindow.h"
#include "platform/ui/testing/UiHarness.h"
#include "reports/framework/ReportListBase.h"

using plat::testing::UiHarness;
using NGasAds::CPTable;
using Values = std::vector<double>;

namespace {

double Same(double v) { return v; }

enum { kGrid = 12920, kInsert = 2162, kDelete = 2164, kClear = 2163, kAppend = 2160 };

}  // namespace

// The ordering rules of a typed pressure, as one table.
TEST(PTableRules, OrderingOfATypedValue) {
  struct Case {
    const char* what;
    Values values;
    int row;
    double v;
    bool descendingAllowed, freeOrder;
    bool accepted;
  } cases[] = {
      {"rising table, value between neighbours", {0.1, 0.2, 0.3}, 1, 0.15, true, false, true},
      {"lower than both neighbours", {0.1, 0.2, 0.3}, 1, 0.05, true, false, false},
      {"lower than both neighbours, free order", {0.1, 0.2, 0.3}, 1, 0.05, true, true, true},
      {"rising again after falling", {0.1, 0.5, 0.3, 0.2}, 3, 0.4, true, false, false},
      {"falling on", {0.1, 0.5, 0.3, 0.2}, 3, 0.25, true, false, true},
      {"rising again, free order", {0.1, 0.5, 0.3, 0.2}, 3, 0.4, true, true, true},
      {"descending not allowed: row 1 not compared with row 0", {0.5, 0.6, 0.7}, 1, 0.4, false, true, true},
      {"descending not allowed: row 2 below row 1", {0.1, 0.5, 0.7}, 2, 0.4, false, true, false},
      {"descending not allowed: above the next row", {0.1, 0.5, 0.7}, 1, 0.8, false, true, false},
      {"row past the table", {0.1}, 3, 0.05, false, false, true},
  };
  for (const Case& c : cases) {
    NPTable::SOrderRules rules;
    rules.descendingAllowed = c.descendingAllowed;
    rules.freeOrder = c.freeOrder;
    rules.row0Start = -1;
    EXPECT_EQ(NPTable::AcceptsValue(c.values, c.row, c.v, rules), c.accepted) << c.what;
  }
  // The minimum of the absolute tables (1e-6) with its slack.
  NPTable::SOrderRules absolute;
  absolute.minimum = 1e-6;
  absolute.row0Start = -1;
  EXPECT_FALSE(NPTable::AcceptsValue({0.1, 0.2}, 1, 1e-7, absolute));
  EXPECT_TRUE(NPTable::AcceptsValue({0.1, 0.2}, 1, 1e-6 - 1e-7, absolute));
  // Row 0 must lie above its start pressure: 0 passes the minimum check but
  // not a start pressure of 0.
  NPTable::SOrderRules rules;
  rules.row0Start = 0;
  EXPECT_FALSE(NPTable::AcceptsValue({0.1, 0.2}, 0, 0, rules));
  EXPECT_TRUE(NPTable::AcceptsValue({0.1, 0.2}, 0, 0.05, rules));
}

// The values of appended and inserted rows.
TEST(PTableRules, AppendAndInsertValues) {
  struct Append {
    Values shown;
    bool descendingAllowed;
    bool ok;
    double value;
  } appends[] = {
      {{}, true, true, 1.0},
      {{0.1, 0.2}, true, true, 0.3},
      {{0.5}, true, true, 1.0},
      {{0.6, 0.9}, true, true, 0.6},
      {{0.6, 0.9}, false, false, 0},
      {{0.2, 0.1}, true, true, 0.05},  // the extrapolation 0 is at or below the minimum
  };
  for (const Append& a : appends) {
    double v = -1;
    EXPECT_EQ(NPTable::AppendValue(a.shown, 1e-9, 1.0, a.descendingAllowed, &Same, v), a.ok);
    if (a.ok) { EXPECT_NEAR(v, a.value, 1e-12) << a.shown.size(); }
  }
  Values full(NPTable::kMaxRows, 0.5);
  double v;
  EXPECT_FALSE(NPTable::AppendValue(full, 1e-9, 1.0, true, &Same, v));

  EXPECT_NEAR(NPTable::InsertValue({0.1, 0.2}, 0, 1e-9, 1.0), 0.05, 1e-12);
  EXPECT_NEAR(NPTable::InsertValue({0.1, 0.2}, 1, 1e-9, 1.0), 0.15, 1e-12);
  EXPECT_NEAR(NPTable::InsertValue({0.2, 0.3}, 0, 1e-9, 1.0), 0.1, 1e-12);
  EXPECT_NEAR(NPTable::InsertValue({0.9, 0.6}, 0, 1e-9, 1.0), 0.6, 1e-12) << "extrapolation above the maximum";
  EXPECT_NEAR(NPTable::InsertValue({0.4}, 0, 1e-9, 1.0), 0.2, 1e-12);
}

TEST(PTableRules, ParseClampedKeepsTheFormatRange) {
  const CFmtNum& rel = PressureRelFmt();
  EXPECT_DOUBLE_EQ(NPTable::ParseClamped(rel, CStr(u"0.25")), 0.25);
  EXPECT_DOUBLE_EQ(NPTable::ParseClamped(rel, CStr(u"")), std::max(0.0, rel.minimum));
  EXPECT_DOUBLE_EQ(NPTable::ParseClamped(rel, CStr(u"7")), rel.maximum);
  EXPECT_DOUBLE_EQ(NPTable::ParseClamped(rel, CStr(u"abc")), rel.defaultValue);
}

namespace {

// The report-pressures dialog of an interpolation table with the grid.
struct SReports {
  CReportListBase list;
  SReports() {
    list.SetOwnsItems(1);
    list.Add(new CBETReportType(static_cast<CCoordSubset*>(nullptr)));
  }
};

struct TableForm {
  SReports reports;
  CPressureTable table{&reports.list};
  CQdFormDialog dlg{nullptr, 5175};
  CPTable* grid = nullptr;
  TableForm(CPTable::EKind kind, const Values& values, bool relative = true) {
    for (double v : values) {
      CPressureData row;
      row.ValueRef(relative ? 1 : 3) = v;
      table.Add(row);
    }
    grid = new CPTable(&dlg, kGrid, kind, &table, false, false);
    grid->SetRowButtons(kInsert, kDelete, kClear, kAppend);
  }
  CQdGridField& g() { return *grid->GetGrid(); }
  void Type(UiHarness& ui, int dataRow, int col, std::u16string_view text) {
    ASSERT_TRUE(g().EditCell(dataRow + 1, col + 1));
    ui.TypeKeys(u"\b\b\b\b\b\b\b\b\b\b\b\b");
    ui.TypeKeys(text);
    g().EndEditing(true);
    ui.Process();
  }
  Values Relative() const {
    Values v;
    for (uint16_t i = 0; i < table.GetCount(); ++i) v.push_back(table.GetRow(i).Value(1));
    return v;
  }
};

}  // namespace

// A refused value never reaches the table, an accepted one does; the
// default rows of empty tables.
TEST(PTable, TypedValuesAreCheckedBeforeTheyAreStored) {
  plat::EnsureGuiApplication();
  UiHarness ui;
  TableForm f(CPTable::kRelativeInterp, {0.1, 0.2, 0.3});
  ASSERT_TRUE(f.dlg.Create());
  ui.Show(f.dlg);
  ASSERT_EQ(f.grid->GetDataRowCount(), 3);
  f.Type(ui, 1, 0, u"0.05");
  EXPECT_EQ(f.Relative(), (Values{0.1, 0.2, 0.3})) << "lower than both neighbours: refused, nothing stored";
  f.Type(ui, 1, 0, u"0.25");
  EXPECT_EQ(f.Relative(), (Values{0.1, 0.25, 0.3}));
  // The neighbour's exact text is a duplicate.
  const CStr shown = f.grid->GetCellText(2, 0);
  f.Type(ui, 1, 0, shown.View());
  EXPECT_EQ(f.Relative(), (Values{0.1, 0.25, 0.3}));
  // No pressure at or below the start of the first row (0 here).
  f.Type(ui, 0, 0, u"0");
  EXPECT_EQ(f.Relative(), (Values{0.1, 0.25, 0.3}));
}

TEST(PTable, EmptyTablesAndRowCommands) {
  plat::EnsureGuiApplication();
  {
    UiHarness ui;
    TableForm f(CPTable::kAbsoluteInterp, {});
    ASSERT_TRUE(f.dlg.Create());
    ui.Show(f.dlg);
    ASSERT_EQ(f.table.GetCount(), 1);
    EXPECT_DOUBLE_EQ(f.table.GetRow(0).Value(3), 1e-6);
    EXPECT_DOUBLE_EQ(f.table.GetRow(0).Value(0), 1e-6);
    // Shown rounded, the default is below the minimum; as it was put it
    // is not an error of the grid.
    EXPECT_TRUE(f.grid->ValidateAllRows());
    EXPECT_FALSE(f.g().HasError());
  }
  {
    UiHarness ui;
    TableForm f(CPTable::kCollected, {});
    ASSERT_TRUE(f.dlg.Create());
    ui.Show(f.dlg);
    EXPECT_EQ(f.table.GetCount(), 0) << "a collected table gets no default row";
  }
  UiHarness ui;
  TableForm f(CPTable::kTargets, {});
  ASSERT_TRUE(f.dlg.Create());
  ui.Show(f.dlg);
  ASSERT_EQ(f.table.GetCount(), 1);
  EXPECT_DOUBLE_EQ(f.table.GetRow(0).Value(1), 1e-9);
  f.table.GetRow(0).ValueRef(1) = 0.1;
  ASSERT_TRUE(f.grid->AppendDataRow());
  ASSERT_TRUE(f.grid->AppendDataRow());
  EXPECT_NEAR(f.table.GetRow(1).Value(1), 0.2, 1e-9);
  EXPECT_NEAR(f.table.GetRow(2).Value(1), 0.3, 1e-9);
  EXPECT_NEAR(f.table.GetRow(2).startPressure, f.table.GetRow(1).Value(1), 1e-12);
  ASSERT_TRUE(f.grid->InsertDataRow(1));
  EXPECT_NEAR(f.table.GetRow(1).Value(1), 0.15, 1e-9);
  EXPECT_NEAR(f.table.GetRow(2).startPressure, 0.15, 1e-9);
  ASSERT_TRUE(f.grid->DeleteDataRow(1));
  EXPECT_NEAR(f.table.GetRow(1).startPressure, f.table.GetRow(0).Value(1), 1e-12);
  while (f.table.GetCount() > 1) ASSERT_TRUE(f.grid->DeleteDataRow(0));
  EXPECT_FALSE(f.grid->DeleteDataRow(0)) << "the only row stays";

  // Column commands limit each value to its format's range.
  f.grid->SetColumnValue(0, 1, CStr(u"5"), true);
  EXPECT_DOUBLE_EQ(f.table.GetRow(0).pressureIncrement.GetValue(), PressureRelFmt().maximum);
  f.grid->SetColumnValue(0, 2, CStr(u""), true);
  EXPECT_GE(f.table.GetRow(0).doseIncrement.GetValue(), 0);
}

// A table that keeps empty shows its default row without taking it: the
// untouched row is valid and stores nothing, a typed value makes it a row,
// the last row may go again and the first appended row takes its place.
TEST(PTable, EmptyTableThatKeepsEmpty) {
  plat::EnsureGuiApplication();
  UiHarness ui;
  TableForm f(CPTable::kAbsoluteInterp, {}, false);
  f.grid->SetKeepsEmpty(true);
  ASSERT_TRUE(f.dlg.Create());
  ui.Show(f.dlg);
  EXPECT_EQ(f.table.GetCount(), 0);
  ASSERT_EQ(f.grid->GetDataRowCount(), 1);
  EXPECT_TRUE(f.grid->ShowsDefaultRow());
  EXPECT_TRUE(f.grid->ValidateAllRows());
  EXPECT_FALSE(f.g().HasError());
  f.grid->StoreCellValue(0, 0, f.grid->GetCellText(0, 0));
  EXPECT_EQ(f.table.GetCount(), 0) << "the default row's own text stores nothing";
  EXPECT_FALSE(f.grid->ValidateText(0, 0, CStr(u"0"))) << "a typed value below the minimum is refused";

  f.Type(ui, 0, 0, u"50");
  ASSERT_EQ(f.table.GetCount(), 1);
  EXPECT_NEAR(f.table.GetRow(0).Value(3), f.grid->ParsePressure(CStr(u"50")), 1e-9);
  EXPECT_DOUBLE_EQ(f.table.GetRow(0).Value(0), f.table.GetRow(0).Value(3));
  EXPECT_FALSE(f.grid->ShowsDefaultRow());

  ASSERT_TRUE(f.grid->DeleteDataRow(0));
  EXPECT_EQ(f.table.GetCount(), 0);
  EXPECT_EQ(f.grid->GetDataRowCount(), 1);
  EXPECT_TRUE(f.grid->ShowsDefaultRow());
  EXPECT_FALSE(f.grid->DeleteDataRow(0)) << "nothing left to delete";

  ASSERT_TRUE(f.grid->AppendDataRow());
  EXPECT_EQ(f.table.GetCount(), 1);
  EXPECT_EQ(f.grid->GetDataRowCount(), 1);
  EXPECT_GT(f.table.GetRow(0).Value(3), 1e-6);
  f.grid->ClearRows();
  EXPECT_EQ(f.table.GetCount(), 0);
  EXPECT_TRUE(f.grid->ShowsDefaultRow());
}

// Exclusion checks of the collected points go into the bit of the report.
TEST(PTable, ReportChecksStoreExclusionBits) {
  plat::EnsureGuiApplication();
  UiHarness ui;
  TableForm f(CPTable::kAbsoluteQuantity, {100, 200}, false);
  ASSERT_TRUE(f.dlg.Create());
  ui.Show(f.dlg);
  const int first = f.grid->GetFirstReportColumn();
  ASSERT_EQ(first, 2);
  ASSERT_EQ(f.table.GetReportList().GetCount(), 1);
  f.grid->StoreCellValue(1, first, CStr(u"1"));
  EXPECT_TRUE(f.table.GetRow(1).TestFlag(0));
  f.grid->StoreCellValue(1, first, CStr(u"0"));
  EXPECT_FALSE(f.table.GetRow(1).TestFlag(0));
}

namespace {

// A target table of three rows, each with a limit, dose and interval.
struct TargetForm : TableForm {
  TargetForm() : TableForm(CPTable::kTargets, {0.1, 0.2, 0.3}) {
    for (uint16_t i = 0; i < table.GetCount(); ++i) {
      table.GetRow(i).pressureIncrement.SetValue(0.05);
      table.GetRow(i).doseIncrement.SetValue(1);
      table.GetRow(i).equilibrationInterval.SetValue(10);
    }
  }
  // Right press on the data cell; the menu's answer is command (0: none).
  // Answers whether a menu was offered, and its command ids.
  bool RightClick(int dataRow, int col, int command, std::vector<int>* offered = nullptr) {
    bool shown = false;
    plat::PaintWindow::SetPopupMenuScript([&](const std::vector<plat::MenuItemInfo>& items) {
      shown = true;
      if (offered)
        for (const plat::MenuItemInfo& it : items)
          if (it.id) offered->push_back(it.id);
      return command;
    });
    const plat::Rect r = g().GetCellRect(dataRow + 1, col + 1);
    grid->OnMouseHook(plat::MK_RBUTTON, {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    plat::PaintWindow::SetPopupMenuScript(nullptr);
    return shown;
  }
  Values Column(int col) const {
    Values v;
    for (uint16_t i = 0; i < table.GetCount(); ++i) {
      const CPressureData& d = table.GetRow(i);
      v.push_back(col == 1 ? d.pressureIncrement.GetValue()
                           : col == 2 ? d.doseIncrement.GetValue() : d.equilibrationInterval.GetValue());
    }
    return v;
  }
};

}  // namespace

// The column commands of the target grid's right-click menu: the value
// typed in the dialog goes into the clicked row (nothing selected) or all
// rows, read through the column's format; the clear commands store an
// empty text pulled into range; Cancel changes nothing.
TEST(PTable, RightClickColumnCommands) {
  plat::EnsureGuiApplication();
  const double doseMin = NPTable::ParseClamped(DoseIncrementFmt(), CStr());
  const double dose3 = DoseIncrementFmt().units.FromDisplay(3);
  struct Case {
    const char* what;
    int row, col, command;
    const char16_t* typed;  // null: Cancel (set commands only)
    Values expected;
    bool modified;
  } cases[] = {
      {"limit, all rows", 1, 1, CPTable::ID_SET_ALL, u"0.5", {0.5, 0.5, 0.5}, true},
      {"limit, clicked row", 1, 1, CPTable::ID_SET_SELECTED, u"0.25", {0.05, 0.25, 0.05}, true},
      // The dose is typed in the user's unit.
      {"dose, clicked row", 2, 2, CPTable::ID_SET_SELECTED, u"3", {1, 1, dose3}, true},
      {"interval, all rows", 0, 3, CPTable::ID_SET_ALL, u"30", {30, 30, 30}, true},
      {"dose cleared in all rows", 0, 2, CPTable::ID_CLEAR_ALL, nullptr, {doseMin, doseMin, doseMin}, true},
      {"limit cleared in the row", 2, 1, CPTable::ID_CLEAR_SELECTED, nullptr, {0.05, 0.05, 0}, true},
      {"Cancel", 1, 1, CPTable::ID_SET_ALL, nullptr, {0.05, 0.05, 0.05}, false},
      {"menu closed", 1, 2, 0, nullptr, {1, 1, 1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UiHarness ui;
    TargetForm f;
    ASSERT_TRUE(f.dlg.Create());
    ui.Show(f.dlg);
    f.dlg.SetModified(false);
    const bool asks = c.command == CPTable::ID_SET_ALL || c.command == CPTable::ID_SET_SELECTED;
    bool dialogShown = false;
    if (asks)
      ui.OnNextModal([&](plat::Dialog& d) {
        dialogShown = true;
        if (c.typed) {
          ui.ClearText(d, CPTableColumnEditor::IDC_VALUE);
          ui.Type(d, CPTableColumnEditor::IDC_VALUE, c.typed);
        }
        ui.Click(d, c.typed ? 1 : 2);
      });
    std::vector<int> offered;
    ASSERT_TRUE(f.RightClick(c.row, c.col, c.command, &offered));
    EXPECT_EQ(dialogShown, asks);
    const Values got = f.Column(c.col);
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.expected[i], 1e-9) << i;
    EXPECT_EQ(f.dlg.IsModified(), c.modified);
    // The interval column has no blank value: its menu only sets.
    const std::vector<int> all{CPTable::ID_SET_SELECTED, CPTable::ID_SET_ALL, CPTable::ID_CLEAR_SELECTED,
                               CPTable::ID_CLEAR_ALL};
    EXPECT_EQ(offered, c.col == 3 ? std::vector<int>(all.begin(), all.begin() + 2) : all);
  }
}

// Only the limit, dose and interval cells of the target grid offer the
// commands; a value typed too large is pulled into the column's range.
TEST(PTable, ColumnCommandsOnlyWhereTheyApply) {
  plat::EnsureGuiApplication();
  UiHarness ui;
  {
    TargetForm f;
    ASSERT_TRUE(f.dlg.Create());
    ui.Show(f.dlg);
    EXPECT_FALSE(f.RightClick(1, 0, CPTable::ID_CLEAR_ALL)) << "start pressure";
    EXPECT_FALSE(f.RightClick(1, 4, CPTable::ID_CLEAR_ALL)) << "target pressure";
    EXPECT_FALSE(f.RightClick(-1, 1, CPTable::ID_CLEAR_ALL)) << "heading row";
    EXPECT_EQ(f.Column(1), (Values{0.05, 0.05, 0.05}));
    f.grid->SetColumnValue(0, 1, CStr(u"5"), true);
    EXPECT_EQ(f.Column(1), (Values{PressureRelFmt().maximum, PressureRelFmt().maximum, PressureRelFmt().maximum}));
    // In absolute mode the limit is typed as shown, like the targets.
    f.grid->RebuildColumns(true);
    // 380 stored units (0.38 of the thousand the column shows), in the user's unit.
    const std::string shown = std::to_string(PressureAbsFmt().units.ToDisplay(380));
    f.grid->SetColumnValue(1, 1, CStr::FromUtf8(shown), false);
    EXPECT_NEAR(f.table.GetRow(1).pressureIncrement.GetValue(), 0.38, 1e-6);
  }
  TableForm other(CPTable::kRelativeInterp, {0.1, 0.2});
  ASSERT_TRUE(other.dlg.Create());
  ui.Show(other.dlg);
  bool shown = false;
  plat::PaintWindow::SetPopupMenuScript([&](const std::vector<plat::MenuItemInfo>&) {
    shown = true;
    return 0;
  });
  const plat::Rect r = other.g().GetCellRect(1, 1);
  other.grid->OnMouseHook(plat::MK_RBUTTON, {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  plat::PaintWindow::SetPopupMenuScript(nullptr);
  EXPECT_FALSE(shown) << "only the target grid has column commands";
  other.grid->SetColumnValue(0, 1, CStr(u"0.5"), true);
  EXPECT_EQ(other.Relative(), (Values{0.1, 0.2}));
}

// The points of a data set show what was measured: the relative column only
// when the table holds more than entered absolute pressures, and in kinds
// 1 to 3 only the report checks take a change, also after a refill.
TEST(PTable, DataColumnsOfPointTablesAreReadOnlyAndEnteredDataShowNoRelativeColumn) {
  plat::EnsureGuiApplication();
  for (bool entered : {false, true}) {
    UiHarness ui;
    TableForm f(CPTable::kCollected, {100, 200}, false);
    f.table.SetEntered(entered ? 1 : 0);
    ASSERT_TRUE(f.dlg.Create());
    ui.Show(f.dlg);
    EXPECT_EQ(f.grid->GetFirstReportColumn(), entered ? 2 : 3) << entered;
  }
  for (CPTable::EKind kind : {CPTable::kCollected, CPTable::kRelativeQuantity, CPTable::kAbsoluteQuantity}) {
    UiHarness ui;
    TableForm f(kind, {0.1, 0.2}, kind == CPTable::kRelativeQuantity);
    ASSERT_TRUE(f.dlg.Create());
    ui.Show(f.dlg);
    const int first = f.grid->GetFirstReportColumn();
    ASSERT_GT(first, 0) << kind;
    for (int pass = 0; pass < 2; ++pass) {
      for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < first; ++c)
          EXPECT_TRUE(f.g().GetItemState(r + 1, c + 1) & plat::GVIS_READONLY) << kind << " " << r << "," << c;
        EXPECT_FALSE(f.g().GetItemState(r + 1, first + 1) & plat::GVIS_READONLY) << kind << " check " << r;
      }
      // A check stored fills the rows again: the data cells stay locked.
      f.grid->StoreCellValue(1, first, CStr(u"1"));
      EXPECT_TRUE(f.table.GetRow(1).TestFlag(0)) << kind;
      f.grid->RebuildColumns(false);
    }
  }
}

// The point tables keep every data column fixed beside the row headers, so
// the measured values stay in view while the report checks scroll; the
// other kinds fix the row-header column only. A rebuild keeps the count.
TEST(PTable, PointTablesFixTheirDataColumns) {
  plat::EnsureGuiApplication();
  struct {
    CPTable::EKind kind;
    bool entered;
    int fixed;
  } cases[] = {
      {CPTable::kCollected, false, 4},        {CPTable::kCollected, true, 3},
      {CPTable::kRelativeQuantity, false, 3}, {CPTable::kAbsoluteQuantity, false, 3},
      {CPTable::kTargetsShown, false, 1},     {CPTable::kAbsoluteInterp, false, 1},
      {CPTable::kRelativeInterp, false, 1},   {CPTable::kTargets, false, 1},
  };
  for (const auto& c : cases) {
    UiHarness ui;
    TableForm f(c.kind, {0.1, 0.2}, c.kind != CPTable::kCollected && c.kind != CPTable::kAbsoluteQuantity);
    f.table.SetEntered(c.entered ? 1 : 0);
    ASSERT_TRUE(f.dlg.Create());
    ui.Show(f.dlg);
    for (int pass = 0; pass < 2; ++pass) {
      EXPECT_EQ(f.g().GetFixedColumnCount(), c.fixed) << c.kind << " entered " << c.entered << " pass " << pass;
      if (c.fixed > 1) {
        EXPECT_EQ(f.g().GetFixedColumnCount(), 1 + f.grid->GetFirstReportColumn()) << c.kind;
      }
      f.grid->RebuildColumns(false);
    }
  }
}

// Deleting the last target leaves the focus on the target of the row that is
// last now, so typing goes on where the table ends.
TEST(PTable, DeletingTheLastRowPutsTheFocusOnTheNewLastTarget) {
  plat::EnsureGuiApplication();
  UiHarness ui;
  TableForm f(CPTable::kTargets, {0.1, 0.2, 0.3});
  ASSERT_TRUE(f.dlg.Create());
  ui.Show(f.dlg);
  f.g().SetFocusCellTo(3, 2);
  ASSERT_TRUE(f.grid->DeleteDataRow(2));
  ASSERT_EQ(f.table.GetCount(), 2);
  EXPECT_EQ(f.g().GetFocusCell().row, 2);
  EXPECT_EQ(f.g().GetFocusCell().col, 5);
}
