#include "forms/QdGridField.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/Log.h"
#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "forms/ButtonField.h"
#include "forms/QdFormDialog.h"
#include "platform/Resources.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;

namespace {

int Id(const char* name) { return static_cast<int>(plat::Resources().Define(name, -9999)); }

struct SPoint {
  double pressure = 0;  // mmHg
  CStr note;
};

// A table of dosing points: pressure (0 to 100 mmHg, shown in the user's
// unit) and a note; 1 to 5 rows.
class PointTable : public CQdGridSubEditor {
 public:
  PointTable(CQdEditorBase* parent, std::vector<SPoint>& rows)
      : CQdGridSubEditor(parent, Id("IDC_FG_GRID")), rows_(rows), fmt_(0, 100, 0, {8, 2, 0}, {8, 2, 0}, UT_GasPressure()) {}
  void DefineColumns() override {
    SetRowLimits(1, 5);
    AddGridNumericColumn(0, u"Pressure (%Unit)", u"Pressure from %min to %max %Unit", fmt_);
    AddColumn(u"Note", 16, u"");
    SetRowButtons(Id("IDC_FG_INSERT"), Id("IDC_FG_DELETE"), Id("IDC_FG_CLEAR"), Id("IDC_FG_APPEND"));
    AddRows(static_cast<int>(rows_.size()));
    for (size_t r = 0; r < rows_.size(); ++r) {
      auto* cell = static_cast<CQdNumericGridCell*>(GetGrid()->GetProgramCell(static_cast<int>(r) + 1, 1));
      cell->value = rows_[r].pressure;
      cell->RefreshText(*GetGrid(), static_cast<int>(r) + 1, 1);
      SetCellText(static_cast<int>(r), 1, rows_[r].note);
    }
  }
  void StoreCellValue(int row, int col, const CStr& text) override {
    if (row < 0) return;
    if (static_cast<size_t>(row) >= rows_.size()) rows_.resize(static_cast<size_t>(row) + 1);
    if (col == 0) {
      auto* cell = static_cast<CQdNumericGridCell*>(GetGrid()->GetProgramCell(row + 1, 1));
      rows_[static_cast<size_t>(row)].pressure = cell->value;
    } else {
      rows_[static_cast<size_t>(row)].note = text;
    }
  }
  bool InsertDataRow(int row) override {
    if (!CQdGridSubEditor::InsertDataRow(row)) return false;
    rows_.insert(rows_.begin() + std::min<size_t>(static_cast<size_t>(row), rows_.size()), SPoint{});
    return true;
  }
  bool AppendDataRow() override {
    if (!CQdGridSubEditor::AppendDataRow()) return false;
    rows_.push_back(SPoint{});
    return true;
  }
  bool DeleteDataRow(int row) override {
    if (!CQdGridSubEditor::DeleteDataRow(row)) return false;
    if (static_cast<size_t>(row) < rows_.size()) rows_.erase(rows_.begin() + row);
    return true;
  }

 private:
  std::vector<SPoint>& rows_;
  CFmtNum fmt_;
};

class PressureUnit {
 public:
  explicit PressureUnit(int32_t id) : saved_(UnitSelection_GasPressure()->GetCurrent()) { Select(id); }
  ~PressureUnit() { Select(saved_); }
  static void Select(int32_t id) {
    UnitSelection_GasPressure()->Select(id);
    NotifyUnitSelectionChange();
  }

 private:
  int32_t saved_;
};

struct GridForm {
  std::vector<SPoint> rows{{10, u"start"}, {20, u""}, {40, u"last"}};
  CQdFormDialog dlg{nullptr, Id("IDD_FRAMES_GRID")};
  PointTable* table = new PointTable(&dlg, rows);
  int ins = Id("IDC_FG_INSERT"), del = Id("IDC_FG_DELETE"), app = Id("IDC_FG_APPEND");
};

}  // namespace

TEST(GridFieldTest, EditsTypedRowsWithinTheRowLimits) {
  PressureUnit mmHg(34);
  UiHarness ui;
  GridForm f;
  ASSERT_TRUE(f.dlg.Create());
  ui.Show(f.dlg);
  CQdGridField* g = f.table->GetGrid();
  ASSERT_TRUE(g->Exists());
  EXPECT_EQ(f.table->GetDataRowCount(), 3);
  EXPECT_EQ(g->GetItemText(1, 0), u"    1") << "row numbers right-aligned in five characters";
  EXPECT_EQ(g->GetItemText(0, 1), (CStr(u"Pressure (") + CStr(10077) + CStr(u")")).Std());
  EXPECT_EQ(g->GetItemText(2, 1), u"20.00");
  EXPECT_EQ(g->GetItemText(3, 2), u"last");

  // Up to the maximum of 5 data rows, then insert and append are off.
  f.table->AddRows(3);
  EXPECT_EQ(f.table->GetDataRowCount(), 5);
  f.rows.resize(5);
  g->TakeFocus();
  g->SetFocusCellTo(1, 1);
  EXPECT_FALSE(ui.IsEnabled(f.dlg, f.ins));
  EXPECT_FALSE(ui.IsEnabled(f.dlg, f.app));
  EXPECT_TRUE(ui.IsEnabled(f.dlg, f.del));
  ui.Click(f.dlg, f.app);
  EXPECT_EQ(f.table->GetDataRowCount(), 5) << "refused at the maximum";

  // Typing an out-of-range pressure: red while typing, kept red after the
  // edit, the corner shows X, nothing is stored and OK is refused.
  ASSERT_TRUE(g->EditCell(1, 1));
  ui.TypeKeys(u"15a0");
  plat::Window* ed = g->GetEditor();
  ASSERT_NE(ed, nullptr);
  EXPECT_EQ(ed->GetWindowText(), u"150") << "the cell's filter drops letters";
  EXPECT_TRUE(g->IsCellInvalid(1, 1));
  g->EndEditing(true);
  ui.Process();
  EXPECT_EQ(g->GetItemText(1, 1), u"150") << "the typed text stays";
  EXPECT_EQ(g->GetItemBkColour(1, 1), plat::Rgb(255, 0, 0));
  EXPECT_EQ(g->GetDrawnBkColour(1, 1), plat::Rgb(255, 0, 0)) << "red also while focused";
  EXPECT_EQ(g->GetItemText(0, 0), u"X");
  EXPECT_TRUE(g->HasError());
  EXPECT_EQ(f.rows[0].pressure, 10.0);
  EXPECT_FALSE(ui.IsEnabled(f.dlg, plat::IDOK));
  EXPECT_TRUE(ui.Grab(f.dlg, UiHarness::OutputPath("grid-field-invalid.png")));

  // Corrected: mark, corner and error go; the value is stored in mmHg.
  ASSERT_TRUE(g->EditCell(1, 1));
  ui.TypeKeys(u"50");
  g->EndEditing(true);
  ui.Process();
  EXPECT_FALSE(g->HasError());
  EXPECT_EQ(g->GetItemText(0, 0), u"");
  EXPECT_EQ(g->GetItemText(1, 1), u"50.00");
  EXPECT_EQ(f.rows[0].pressure, 50.0);
  EXPECT_TRUE(ui.IsEnabled(f.dlg, plat::IDOK));

  // An empty numeric cell is an error.
  ASSERT_TRUE(g->EditCell(2, 1));
  ui.TypeKeys(u"\b\b\b\b\b\b");
  g->EndEditing(true);
  EXPECT_TRUE(g->IsCellInvalid(2, 1));
  ASSERT_TRUE(g->EditCell(2, 1));
  ui.TypeKeys(u"25");
  g->EndEditing(true);
  EXPECT_FALSE(g->HasError());

  // Delete down to the minimum of one row; then delete is off.
  for (int i = 0; i < 6; ++i) {
    g->SetFocusCellTo(1, 1);
    ui.Click(f.dlg, f.del);
  }
  EXPECT_EQ(f.table->GetDataRowCount(), 1);
  EXPECT_EQ(f.rows.size(), 1u);
  g->SetFocusCellTo(1, 1);
  EXPECT_FALSE(ui.IsEnabled(f.dlg, f.del));
  EXPECT_TRUE(ui.IsEnabled(f.dlg, f.ins));

  // Inserting before the first row renumbers the rows.
  ui.Click(f.dlg, f.ins);
  EXPECT_EQ(f.table->GetDataRowCount(), 2);
  EXPECT_EQ(g->GetItemText(2, 0), u"    2");
  EXPECT_EQ(f.rows.size(), 2u);
}

TEST(GridFieldTest, UnitChangeRedisplaysAndReadOnlyValidatesAll) {
  PressureUnit mmHg(34);
  UiHarness ui;
  GridForm f;
  ASSERT_TRUE(f.dlg.Create());
  ui.Show(f.dlg);
  CQdGridField* g = f.table->GetGrid();
  PressureUnit::Select(32);  // kPa
  EXPECT_EQ(g->GetItemText(0, 1), (CStr(u"Pressure (") + CStr(10075) + CStr(u")")).Std());
  EXPECT_EQ(g->GetItemText(1, 1), u"1.333") << "10 mmHg in kPa at the adapted precision";
  EXPECT_EQ(g->GetColumnInfo(1)->GetUnitText(), CStr(u"Pressure from 0.000 to 13.332 ") + CStr(10075));
  PressureUnit::Select(34);
  f.table->SetCellText(0, 0, u"");  // invalid text in the cell
  f.table->SetReadOnly(true);
  EXPECT_TRUE(f.table->ValidateAllRows()) << "read-only cells count as valid";
  EXPECT_EQ(g->GetItemBkColour(1, 2), plat::GetSysColor(plat::SysColor::ButtonFace));
  EXPECT_FALSE(g->EditCell(1, 1));
}

namespace {

// A point table with a soak time column (minutes, unsigned 16-bit) that
// counts the table's notifications and refuses notes that say "void".
class TimedTable : public PointTable {
 public:
  TimedTable(CQdEditorBase* parent, std::vector<SPoint>& rows)
      : PointTable(parent, rows), minutes_(0, 600, 0, {5, 0, 0}, {5, 0, 0}, UT_Time_Minutes()) {}
  void DefineColumns() override {
    PointTable::DefineColumns();
    soak = AddGridUShortColumn(2, u"Soak (%Unit)", u"Soak time %min to %max %Unit", minutes_, *this);
    wrongIndex = AddGridUShortColumn(5, u"Late", u"", minutes_, *this);
  }
  bool ValidateCellHook(int row, int col, const CStr& text) override { return !(col == 1 && text == u"void"); }
  void OnSelectionChangedHook() override { ++selections; }
  void OnMouseHook(uint32_t flags, plat::Point) override { mouseFlags.push_back(flags); }

  CQdNumericColumnInfo* soak = nullptr;
  CQdNumericColumnInfo* wrongIndex = nullptr;
  int selections = 0;
  std::vector<uint32_t> mouseFlags;

 private:
  CFmtNum minutes_;
};

struct TimedForm {
  std::vector<SPoint> rows{{10, u"start"}, {20, u""}, {40, u"last"}};
  CQdFormDialog dlg{nullptr, Id("IDD_FRAMES_GRID")};
  TimedTable* table = new TimedTable(&dlg, rows);
};

}  // namespace

TEST(GridFieldTest, UnsignedShortColumnsKeepTheirInfoAndTheirDigits) {
  PressureUnit mmHg(34);
  UiHarness ui;
  TimedForm f;
  ASSERT_TRUE(f.dlg.Create());
  ui.Show(f.dlg);
  CQdGridField* g = f.table->GetGrid();
  ASSERT_NE(f.table->soak, nullptr);
  EXPECT_EQ(f.table->wrongIndex, nullptr) << "columns are only appended";
  EXPECT_EQ(f.table->GetDataColumnCount(), 3);
  EXPECT_EQ(f.table->soak->column, 3);
  EXPECT_EQ(g->GetColumnInfo(3), f.table->soak);
  ASSERT_NE(g->GetColumnData(3), nullptr);
  EXPECT_EQ(g->GetColumnData(3)->maximum, 600);
  const CStr unit = TrimmedCopy(UT_Time_Minutes().GetLabel());
  EXPECT_EQ(g->GetItemText(0, 3), (CStr(u"Soak (") + unit + u")").Std());
  EXPECT_EQ(f.table->soak->GetUnitText(), CStr(u"Soak time 0 to 600 ") + unit);
  auto* cell = dynamic_cast<CQdNumericGridCell*>(g->GetProgramCell(1, 3));
  ASSERT_NE(cell, nullptr);
  EXPECT_TRUE(cell->IsValidChar(U'7'));
  EXPECT_FALSE(cell->IsValidChar(U'.')) << "whole minutes";
  EXPECT_TRUE(cell->IsValidChar(U'-')) << "a signed 16-bit number";
  // Parsed as a signed 16-bit number: a negative one is below the range,
  // one past 32767 is no 16-bit number at all.
  EXPECT_FALSE(cell->Check(CStr(u"-5")));
  EXPECT_FALSE(cell->Check(CStr(u"40000")));
  EXPECT_TRUE(cell->Check(CStr(u"600")));
  f.table->SetCellText(0, 2, u"90");
  EXPECT_TRUE(f.table->ValidateColumn(2) == false) << "rows 2 and 3 are still empty";
  EXPECT_FALSE(g->IsCellInvalid(1, 3));
  EXPECT_TRUE(g->IsCellInvalid(2, 3));
  f.table->SetCellText(1, 2, u"30");
  f.table->SetCellText(2, 2, u"700");
  EXPECT_FALSE(f.table->ValidateColumn(2)) << "700 is past the maximum";
  EXPECT_TRUE(g->IsCellInvalid(3, 3));
  f.table->SetCellText(2, 2, u"600");
  EXPECT_TRUE(f.table->ValidateColumn(2));
  EXPECT_FALSE(g->HasError());
  EXPECT_TRUE(f.table->ValidateColumn(1)) << "notes have no format";

  // Deleting the pressure column moves the soak column's info with it.
  ASSERT_TRUE(g->DeleteColumn(1));
  EXPECT_EQ(f.table->GetDataColumnCount(), 2);
  EXPECT_EQ(g->GetColumnInfo(1), nullptr) << "the note column has no info";
  EXPECT_EQ(g->GetColumnInfo(2), f.table->soak);
  EXPECT_EQ(f.table->soak->column, 2);
  EXPECT_EQ(g->GetColumnInfo(3), nullptr);
  EXPECT_EQ(g->GetItemText(1, 2), u"90");
  EXPECT_NE(dynamic_cast<CQdNumericGridCell*>(g->GetProgramCell(1, 2)), nullptr) << "cells move with their column";
  EXPECT_FALSE(g->DeleteColumn(7));
  g->DeleteAllColumns();
  EXPECT_EQ(g->GetColumnCount(), 0);
  EXPECT_EQ(g->GetColumnInfo(2), nullptr);
}

TEST(GridFieldTest, EmptyRowsFocusValidationAndNotifications) {
  PressureUnit mmHg(34);
  UiHarness ui;
  TimedForm f;
  ASSERT_TRUE(f.dlg.Create());
  ui.Show(f.dlg);
  CQdGridField* g = f.table->GetGrid();
  TimedTable& t = *f.table;

  EXPECT_EQ(t.InsertEmptyRow(1), 1);
  EXPECT_EQ(t.GetDataRowCount(), 4);
  EXPECT_EQ(g->GetItemText(2, 1), u"") << "the new row is empty";
  EXPECT_EQ(g->GetItemText(3, 1), u"20.00") << "the old row 2 moved down";
  EXPECT_EQ(g->GetItemText(4, 0), u"    4") << "renumbered";
  EXPECT_EQ(t.InsertEmptyRow(99), 4) << "past the last row: appended";
  EXPECT_EQ(t.InsertEmptyRow(0), -1) << "the maximum of 5 rows";
  EXPECT_EQ(t.GetDataRowCount(), 5);

  // -1 keeps the last focus cell's row or column.
  g->TakeFocus();
  g->SetFocusCellTo(3, 2);
  g->SetFocusCellOrCurrent(-1, 1);
  EXPECT_EQ(g->GetRememberedCell(), (plat::GridCell{3, 1}));
  g->SetFocusCellOrCurrent(1, -1);
  EXPECT_EQ(g->GetRememberedCell(), (plat::GridCell{1, 1}));
  const int before = t.selections;
  g->ClickCell(2, 2);
  ui.Process();
  EXPECT_GT(t.selections, before) << "the table hears of the new focus cell";

  // The table's hook refuses a typed text: error 6.
  ASSERT_TRUE(g->EditCell(1, 2));
  ui.TypeKeys(u"\b\b\b\b\b\bvoid");
  EXPECT_TRUE(g->IsCellInvalid(1, 2));
  auto* note = g->GetProgramCell(1, 2);
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->errorCode, 6);
  g->EndEditing(false);
  ui.Process();

  // Mouse notices reach the table only while the grid is editable.
  t.mouseFlags.clear();
  g->ClickCell(1, 1);
  ASSERT_FALSE(t.mouseFlags.empty());
  EXPECT_TRUE(t.mouseFlags[0] & 0x0001) << "left button";
  t.DisableAll();
  t.mouseFlags.clear();
  g->ClickCell(1, 1);
  EXPECT_TRUE(t.mouseFlags.empty());
  t.EnableAll();
  g->ClickCell(1, 1);
  EXPECT_FALSE(t.mouseFlags.empty());
}

namespace {

// A form that hears the grid's current-cell flag before the row buttons are set.
class HookedDialog : public CQdFormDialog {
 public:
  using CQdFormDialog::CQdFormDialog;
  void OnEditorHook(bool hasCurrentCell) override { heard.push_back(hasCurrentCell); }
  std::vector<bool> heard;
};

struct HookedForm {
  std::vector<SPoint> rows{{10, u"start"}, {20, u""}, {40, u"last"}};
  HookedDialog dlg{nullptr, Id("IDD_FRAMES_GRID")};
  PointTable* table = new PointTable(&dlg, rows);
};

}  // namespace

// Tab ends an edit keeping the value typed and moves on to the next
// control, as it does from the grid: the next value typed goes there, not
// over the cell just entered.
TEST(GridFieldTest, TabEndsAnEditAndMovesOnKeepingTheValue) {
  PressureUnit mmHg(34);
  UiHarness ui;
  GridForm f;
  ASSERT_TRUE(f.dlg.Create());
  ui.Show(f.dlg);
  CQdGridField* g = f.table->GetGrid();
  g->TakeFocus();
  g->SetFocusCellTo(1, 1);
  ASSERT_TRUE(g->EditCell(1, 1));
  ui.TypeKeys(u"\b\b\b\b\b\b25\t");
  EXPECT_EQ(g->GetEditor(), nullptr);
  EXPECT_EQ(g->GetItemText(1, 1), u"25.00");
  EXPECT_EQ(f.rows[0].pressure, 25.0);
  ui.TypeKeys(u"7");
  EXPECT_EQ(g->GetEditor(), nullptr) << "the 7 went to the next control, not into the grid";
  EXPECT_EQ(g->GetItemText(1, 1), u"25.00");
}

TEST(GridFieldTest, CellsPastTheLastRowGrowTheGridWithinItsLimit) {
  PressureUnit mmHg(34);
  UiHarness ui;
  HookedForm f;
  ASSERT_TRUE(f.dlg.Create());
  ui.Show(f.dlg);
  CQdGridField* g = f.table->GetGrid();
  ASSERT_EQ(f.table->GetDataRowCount(), 3);
  // Grid row 5 is data row 4: the grid grows by two rows, renumbered.
  EXPECT_TRUE(g->SetTextCell(5, 2, CStr(u"grown"), 16));
  EXPECT_EQ(f.table->GetDataRowCount(), 5);
  EXPECT_EQ(g->GetItemText(5, 2), u"grown");
  EXPECT_EQ(g->GetItemText(4, 0), u"    4");
  // The limit of five rows holds.
  EXPECT_FALSE(g->SetCheckCell(6, 2, true));
  EXPECT_EQ(f.table->GetDataRowCount(), 5);
  // A check cell put in place of a text cell, then set where it is.
  EXPECT_TRUE(f.table->SetCellCheck(0, 1, true));
  EXPECT_EQ(g->GetCellType(1, 2), plat::GridCellType::Check);
  EXPECT_TRUE(g->GetCellCheck(1, 2));
  EXPECT_TRUE(f.table->SetCellCheck(0, 1, false));
  EXPECT_FALSE(g->GetCellCheck(1, 2));
  // The modified mark is the cell's state bit 0x80.
  CQdBaseGridCell* cell = g->GetProgramCell(2, 1);
  ASSERT_NE(cell, nullptr);
  EXPECT_FALSE(cell->IsModified(*g, 2, 1));
  cell->SetModified(*g, 2, 1, true);
  EXPECT_TRUE(cell->IsModified(*g, 2, 1));
  EXPECT_NE(g->GetItemState(2, 1) & plat::GVIS_MODIFIED, 0u);
  cell->SetModified(*g, 2, 1, false);
  EXPECT_FALSE(cell->IsModified(*g, 2, 1));
  // The row buttons' update tells the form first.
  f.dlg.heard.clear();
  f.table->UpdateRowButtons(true);
  f.table->UpdateRowButtons(false);
  EXPECT_EQ(f.dlg.heard, (std::vector<bool>{true, false}));
}

// The end of an edit: the table's check runs on the text before anything is
// stored, so a refused cell leaves the record as it was; a value typed out
// of range leaves the cell's own value as it was too.
TEST(GridFieldTest, ARefusedCellReachesNeitherTheTableNorTheCellsValue) {
  PressureUnit mmHg(34);
  UiHarness ui;
  TimedForm f;
  ASSERT_TRUE(f.dlg.Create());
  ui.Show(f.dlg);
  CQdGridField* g = f.table->GetGrid();
  g->TakeFocus();
  g->SetFocusCellTo(1, 2);
  ASSERT_TRUE(g->EditCell(1, 2));
  ui.TypeKeys(u"\b\b\b\b\b\bvoid");
  g->EndEditing(true);
  ui.Process();
  EXPECT_EQ(f.rows[0].note, u"start") << "the refused note is not stored";
  ASSERT_NE(g->GetProgramCell(1, 2), nullptr);
  EXPECT_EQ(g->GetProgramCell(1, 2)->errorCode, 6);
  EXPECT_TRUE(g->IsCellInvalid(1, 2));
  EXPECT_EQ(g->GetItemText(1, 2), u"void") << "the refused text stays in the cell, marked";

  g->SetFocusCellTo(2, 1);
  ASSERT_TRUE(g->EditCell(2, 1));
  ui.TypeKeys(u"\b\b\b\b\b\b\b\b150");
  g->EndEditing(true);
  ui.Process();
  auto* cell = dynamic_cast<CQdNumericGridCell*>(g->GetProgramCell(2, 1));
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->errorCode, 2);
  EXPECT_EQ(f.rows[1].pressure, 20.0);
  // The cell follows the typing; a text out of range leaves the value the
  // cell held before it.
  cell->value = 20;
  EXPECT_FALSE(cell->Check(CStr(u"150")));
  EXPECT_EQ(cell->errorCode, 2);
  EXPECT_EQ(cell->value, 20.0) << "out of range: the previous value stays";
}

namespace {

// A column whose edit field is narrower than its display text.
class NarrowEditTable : public CQdGridSubEditor {
 public:
  explicit NarrowEditTable(CQdEditorBase* parent)
      : CQdGridSubEditor(parent, Id("IDC_FG_GRID")), fmt_(0, 100, 0, {6, 1, 0}, {12, 3, 0}, UT_GasPressure()),
        wide_(0, 100, 0, {0, 2, 0}, {9, 2, 0}, UT_GasPressure()) {}
  void DefineColumns() override {
    AddGridNumericColumn(0, u"Pressure", u"", fmt_);
    AddGridNumericColumn(1, u"Free", u"", wide_);
    AddRows(2);
  }

 private:
  CFmtNum fmt_, wide_;
};

}  // namespace

TEST(GridFieldTest, TypedTextIsBoundedByTheEditWidthPlusOne) {
  PressureUnit mmHg(34);
  UiHarness ui;
  CQdFormDialog dlg{nullptr, Id("IDD_FRAMES_GRID")};
  auto* table = new NarrowEditTable(&dlg);
  ASSERT_TRUE(dlg.Create());
  ui.Show(dlg);
  CQdGridField* g = table->GetGrid();
  EXPECT_EQ(g->GetCellTextLimit(1, 1), 7) << "edit width 6 and one for the sign, not the display width";
  EXPECT_EQ(g->GetCellTextLimit(2, 1), 7);
  EXPECT_EQ(g->GetCellTextLimit(1, 2), 0) << "an edit field as wide as its number: no bound";
}

// A column whose format limits one side, or none, names the bound there is
// in its status text instead of writing the largest double out in full.
TEST(GridFieldTest, StatusTextOfAColumnWithAnUnboundedSide) {
  constexpr double kMax = std::numeric_limits<double>::max();
  const struct {
    double lo, hi;
    const char16_t* status;
    const char16_t* shown;
  } cases[] = {
      {0, kMax, u"Volume, %min to %max", u"Volume, 0.00 or more"},
      {-kMax, 5, u"Offset %min to %max", u"Offset 5.00 or less"},
      {-kMax, kMax, u"Slope, %min to %max", u"Slope, any value"},
      {1, 5, u"Count %min to %max", u"Count 1.00 to 5.00"},
      {0, kMax, u"At least %min, at most %max", u"At least 0.00, at most any value"},
  };
  for (const auto& c : cases) {
    CQdNumericColumnInfo info(1, CStr(u"Column"), CStr(c.status),
                              CFmtNum(c.lo, c.hi, 0, SNumFormatSpec{8, 2, 0}, SNumFormatSpec{8, 2, 0}, NoUnits()));
    EXPECT_EQ(info.GetUnitText(), CStr(c.shown)) << CStr(c.status);
  }
}
