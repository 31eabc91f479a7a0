#include "gasads/ui/PTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/PressureQuantities.h"
#include "forms/QdFormDialog.h"
#include "gasads/BETReportType.h"
#include "gasads/PressureData.h"
#include "gasads/PressureTable.h"
#include "platform/ui/Application.h"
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
    if (a.ok) EXPECT_NEAR(v, a.value, 1e-12) << a.shown.size();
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
