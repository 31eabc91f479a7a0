#include "forms/QdGridField.h"

#include <gtest/gtest.h>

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
  EXPECT_EQ(g->GetColumnInfo(1)->GetStatusText(), CStr(u"Pressure from 0.000 to 13.332 ") + CStr(10075));
  PressureUnit::Select(34);
  f.table->SetCellText(0, 0, u"");  // invalid text in the cell
  f.table->SetReadOnly(true);
  EXPECT_TRUE(f.table->ValidateAllRows()) << "read-only cells count as valid";
  EXPECT_EQ(g->GetItemBkColour(1, 2), plat::GetSysColor(plat::SysColor::ButtonFace));
  EXPECT_FALSE(g->EditCell(1, 1));
}
