#include "porosimetry/ui/PTableGrid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/UnitSelectionChangeNotify.h"
#include "forms/QdFormDialog.h"
#include "platform/ui/Application.h"
#include "platform/ui/testing/UiHarness.h"
#include "platform/ui/Grid.h"
#include "platform/ui/PaintWindow.h"
#include "porosimetry/JaxtilPressureTable.h"
#include "porosimetry/PressureTableRules.h"
#include "porosimetry/ui/PTableGridColumnEditor.h"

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

// Ticking another row of the leading run moves the mark of the last
// low-pressure point there: the ticked box cannot be cleared, the box left
// becomes tickable, and while scanning the rows after the mark gain (or
// lose) their scan-rate cells. A row past the run has no box.
TEST(PTableGrid, TickingARowOfTheLowRunMovesTheLastLowPressurePoint) {
  plat::EnsureGuiApplication();
  UiHarness ui;
  GridForm f(1);
  ASSERT_TRUE(f.dlg.Create());
  ui.Show(f.dlg);
  ASSERT_EQ(f.table.LastLowPressureIndex, 13);
  auto readOnly = [&](int row, int col) { return (f.g().GetItemState(row + 1, col + 1) & plat::GVIS_READONLY) != 0; };
  EXPECT_TRUE(readOnly(13, 0)) << "the mark is moved, never cleared";
  EXPECT_FALSE(readOnly(5, 0));
  EXPECT_TRUE(readOnly(8, 6)) << "a low-pressure row has no scan rate";

  ASSERT_TRUE(f.g().ToggleCheck(5 + 1, 1));
  ui.Process();
  EXPECT_EQ(f.table.LastLowPressureIndex, 5);
  EXPECT_TRUE(f.g().GetCellCheck(6, 1));
  EXPECT_FALSE(f.g().GetCellCheck(14, 1));
  EXPECT_TRUE(readOnly(5, 0));
  EXPECT_FALSE(readOnly(13, 0));
  EXPECT_FALSE(readOnly(8, 6)) << "a row after the mark takes a scan rate";

  // Back to a later row: the rows between lose their scan-rate cells again.
  ASSERT_TRUE(f.g().ToggleCheck(10 + 1, 1));
  ui.Process();
  EXPECT_EQ(f.table.LastLowPressureIndex, 10);
  EXPECT_TRUE(readOnly(8, 6));
  EXPECT_TRUE(readOnly(30, 0)) << "a high-pressure row has no box";
  EXPECT_FALSE(f.g().ToggleCheck(30 + 1, 1));
  EXPECT_EQ(f.table.LastLowPressureIndex, 10);
}

// The right-click menu of a value column: its commands set a value typed in
// the column dialog into every row or the selected ones, or clear them; the
// scan-rate column has its own menu, without the clearing commands; the
// pressure column has none.
TEST(PTableGrid, TheColumnMenuSetsAndClearsAColumnThroughItsDialog) {
  plat::EnsureGuiApplication();
  UiHarness ui;
  GridForm f(1);
  ASSERT_TRUE(f.dlg.Create());
  ui.Show(f.dlg);
  std::vector<int> offered;
  int answer = 0;
  plat::PaintWindow::SetPopupMenuScript([&](const std::vector<plat::MenuItemInfo>& items) {
    offered.clear();
    for (const auto& it : items)
      if (it.id) offered.push_back(it.id);
    return answer;
  });
  auto at = [&](int row, int col) {
    const plat::Rect r = f.g().GetCellRect(row + 1, col + 1);
    return plat::Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  };
  f.g().EnsureVisible(3, 6);

  answer = CPTableGrid::ID_SET_ALL;
  ui.OnNextModal([&](plat::Dialog& d) {
    EXPECT_EQ(CStr(d.GetWindowText()), CStr(static_cast<unsigned>(CPTableGridColumnEditor::IDS_TITLE_ALL)));
    EXPECT_EQ(CStr(ui.Text(d, CPTableGridColumnEditor::IDC_LABEL)),
              CStr(static_cast<unsigned>(CPTableGridColumnEditor::IDS_VOLUME)));
    ui.ClearText(d, CPTableGridColumnEditor::IDC_VALUE);
    ui.Type(d, CPTableGridColumnEditor::IDC_VALUE, u"0.25");
    ui.Click(d, 1);
  });
  EXPECT_TRUE(f.grid->ShowContextMenu(at(2, 5)));
  EXPECT_EQ(offered, (std::vector<int>{40001, 40002, 40003, 40004}));
  for (size_t r : {size_t{0}, size_t{40}, size_t{79}})
    EXPECT_NEAR(f.table.GetAt(r).SpecificIntrusionVolume.GetValue(),
                NHgPoro::SpecificIntVolFmt().units.FromDisplay(0.25), 1e-12) << r;
  EXPECT_TRUE(f.dlg.IsModified());

  // Cleared in every row: 0 stored, shown empty.
  answer = CPTableGrid::ID_CLEAR_ALL;
  EXPECT_TRUE(f.grid->ShowContextMenu(at(2, 5)));
  EXPECT_EQ(f.table.GetAt(40).SpecificIntrusionVolume.GetValue(), 0);
  EXPECT_TRUE(f.grid->GetCellText(40, 5).IsEmpty());

  // The scan-rate column's own menu; a value set in all rows reaches only
  // the rows that show a scan rate.
  answer = CPTableGrid::ID_SET_ALL;
  const double before = f.table.GetAt(3).PressureScanRate.GetValue();
  ui.OnNextModal([&](plat::Dialog& d) {
    EXPECT_EQ(CStr(ui.Text(d, CPTableGridColumnEditor::IDC_LABEL)),
              CStr(static_cast<unsigned>(CPTableGridColumnEditor::IDS_SCAN_RATE)));
    ui.ClearText(d, CPTableGridColumnEditor::IDC_VALUE);
    ui.Type(d, CPTableGridColumnEditor::IDC_VALUE, u"2");
    ui.Click(d, 1);
  });
  f.g().EnsureVisible(30, 7);
  EXPECT_TRUE(f.grid->ShowContextMenu(at(30, 6)));
  EXPECT_EQ(offered, (std::vector<int>{40001, 40002}));
  EXPECT_NEAR(f.table.GetAt(30).PressureScanRate.GetValue(), NHgPoro::PressScanRateFmt().units.FromDisplay(2), 1e-9);
  EXPECT_EQ(f.table.GetAt(3).PressureScanRate.GetValue(), before) << "a low-pressure row keeps its rate";

  // Cancelled: nothing changes. The pressure column offers no menu.
  ui.OnNextModal([&](plat::Dialog& d) { ui.Click(d, 2); });
  EXPECT_FALSE(f.grid->ShowContextMenu(at(30, 6)));
  offered.clear();
  f.g().EnsureVisible(3, 5);
  EXPECT_FALSE(f.grid->ShowContextMenu(at(3, 4)));
  EXPECT_TRUE(offered.empty());
  plat::PaintWindow::SetPopupMenuScript(nullptr);
}

// Points spread on a log scale from the current row's pressure to the
// next row's: the ends the table holds already are not inserted again.
TEST(PTableGrid, InsertPointsSpreadsTheCountBetweenTheRowsLeavingOutTheirEnds) {
  plat::EnsureGuiApplication();
  UiHarness ui;
  GridForm f;
  NHgPressTable::ClearTable(f.table);
  f.table.GetAt(0).Pressure = DJaxtilPressure(10);
  ASSERT_TRUE(NHgPressTable::InsertPoint(f.table, 1, 1000));
  ASSERT_TRUE(NHgPressTable::InsertPoint(f.table, 2, 2000));
  ASSERT_TRUE(f.dlg.Create());
  ui.Show(f.dlg);
  f.g().SetFocusCellTo(1, 5);
  ui.OnNextModal([&](plat::Dialog& d) {
    const CFmtNum& fmt = NHgPoro::JaxtilPressureFmt();
    auto shown = [&](int id) {
      CStr t(ui.Text(d, id));
      t.Trim();
      return t;
    };
    auto formatted = [&](double v) {
      CStr t = fmt.FormatField(v);
      t.Trim();
      return t;
    };
    EXPECT_EQ(shown(CPTableInsertPointsDlg::IDC_FROM), formatted(10));
    EXPECT_EQ(shown(CPTableInsertPointsDlg::IDC_TO), formatted(1000));
    EXPECT_EQ(shown(CPTableInsertPointsDlg::IDC_COUNT), CStr(u"3"));
    ui.Click(d, 1);
  });
  EXPECT_EQ(f.grid->OnInsertPoints(), 1u);
  ASSERT_EQ(f.table.GetCount(), 4u);
  EXPECT_NEAR(f.P(1), 100, 1e-9);
  EXPECT_EQ(f.grid->GetDataRowCount(), 4);
  EXPECT_TRUE(f.dlg.IsModified());
}

// A fill pressure raised above the first points: row 0 starts from it and
// the points now below it are marked until the fill pressure comes down.
TEST(PTableGrid, ARaisedFillPressureMarksThePointsBelowIt) {
  plat::EnsureGuiApplication();
  UiHarness ui;
  GridForm f;
  ASSERT_TRUE(f.dlg.Create());
  ui.Show(f.dlg);
  ASSERT_FALSE(f.g().HasError());
  ui.ClearText(f.dlg, CPTableGrid::IDC_FILL_PRESSURE);
  ui.Type(f.dlg, CPTableGrid::IDC_FILL_PRESSURE, u"3.5");
  ui.Tab();
  ui.Process();
  EXPECT_DOUBLE_EQ(f.table.FillPressure.GetValue(), 3.5);
  CStr start = f.grid->GetCellText(0, 1);
  start.Trim();
  CStr shown = NHgPoro::JaxtilPressureFmt().Format(3.5);
  shown.Trim();
  EXPECT_EQ(start, shown);
  EXPECT_TRUE(f.g().HasError()) << "rows 0 to 2 lie below 3.5";
  ui.ClearText(f.dlg, CPTableGrid::IDC_FILL_PRESSURE);
  ui.Type(f.dlg, CPTableGrid::IDC_FILL_PRESSURE, u"0.5");
  ui.Tab();
  ui.Process();
  EXPECT_FALSE(f.g().HasError());
}

// Another unit choice redraws the table as it holds it: the empty cells of
// unset increments and volumes stay empty, nothing is marked wrong, and the
// sample can still be saved.
TEST(PTableGrid, AnotherUnitChoiceShowsTheTableAsItHoldsIt) {
  plat::EnsureGuiApplication();
  UiHarness ui;
  GridForm f;
  ASSERT_TRUE(f.dlg.Create());
  ui.Show(f.dlg);
  ASSERT_FALSE(f.g().HasError());
  const CStr increment = f.grid->GetCellText(3, 2), volume = f.grid->GetCellText(3, 5);
  const CStr pressure = f.grid->GetCellText(3, 4);
  NotifyUnitSelectionChange();
  ui.Process();
  EXPECT_FALSE(f.g().HasError());
  EXPECT_EQ(f.grid->GetCellText(3, 2), increment);
  EXPECT_EQ(f.grid->GetCellText(3, 5), volume);
  EXPECT_EQ(f.grid->GetCellText(3, 4), pressure);
  EXPECT_EQ(f.grid->GetDataRowCount(), 80);
}
