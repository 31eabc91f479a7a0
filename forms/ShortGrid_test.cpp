#include "forms/ShortGrid.h"

#include <gtest/gtest.h>

#include "core/UnitTypes.h"
#include "forms/QdFormDialog.h"
#include "platform/Resources.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;

namespace {

int GridId(const char* name) { return static_cast<int>(plat::Resources().Define(name, -9999)); }

// A table of signed offsets (-50 to 50) in one column.
class OffsetTable : public CQdGridSubEditor {
 public:
  explicit OffsetTable(CQdEditorBase* parent)
      : CQdGridSubEditor(parent, GridId("IDC_FG_GRID")), fmt_(-50, 50, 0, {5, 0, 0}, {5, 0, 0}, NoUnits()) {}
  void DefineColumns() override {
    column = AddShortColumn(0, u"Offset", u"Offset %min to %max", fmt_, *this);
    late = AddShortColumn(3, u"Late", u"", fmt_, *this);
  }
  CQdShortColumnInfo* column = nullptr;
  CQdShortColumnInfo* late = nullptr;

 private:
  CFmtNum fmt_;
};

}  // namespace

TEST(ShortGridTest, SignedCellsReadTypedTextAndMarkWhatDisplaysOutOfRange) {
  UiHarness ui;
  CQdFormDialog dlg{nullptr, GridId("IDD_FRAMES_GRID")};
  auto* table = new OffsetTable(&dlg);
  ASSERT_TRUE(dlg.Create());
  ui.Show(dlg);
  ASSERT_NE(table->column, nullptr);
  EXPECT_EQ(table->late, nullptr) << "columns are only appended";
  EXPECT_EQ(table->column->GetUnitText(), CStr(u"Offset -50 to 50"));
  CQdGridField* g = table->GetGrid();

  // A data row past the last raises the row count to hold it.
  ASSERT_TRUE(SetShortCell(2, 0, *table, -7, false));
  EXPECT_EQ(table->GetDataRowCount(), 3);
  EXPECT_EQ(g->GetItemText(3, 1), u"-7");
  EXPECT_FALSE(g->IsCellInvalid(3, 1));
  ASSERT_TRUE(SetShortCell(0, 0, *table, -60, false));
  EXPECT_TRUE(g->IsCellInvalid(1, 1)) << "below the minimum";
  ASSERT_TRUE(SetShortCell(1, 0, *table, 0, true));
  EXPECT_EQ(g->GetItemText(2, 1), u"") << "zero shown blank";
  EXPECT_FALSE(SetShortCell(0, 4, *table, 1, false)) << "no such column";

  auto* cell = dynamic_cast<CQdShortGridCell*>(g->GetProgramCell(3, 1));
  ASSERT_NE(cell, nullptr);
  EXPECT_TRUE(cell->IsValidChar(U'-'));
  EXPECT_FALSE(cell->IsValidChar(U'.'));
  struct {
    const char16_t* text;
    int state;
    short value;  // the previous value (-7) when the text is refused
  } cases[] = {{u" 12 ", 0, 12}, {u"-50", 0, -50}, {u"51", 2, -7},    {u"", 1, -7},
               {u"4x", 4, -7},   {u"1.5", 4, -7},  {u"40000", 4, -7}};
  for (const auto& c : cases) {
    CQdShortGridCell probe(-7, false, true);
    probe.SetFormat(g->GetColumnData(1), true);
    EXPECT_EQ(c.state == 0, probe.Check(CStr(c.text))) << CStr(c.text);
    EXPECT_EQ(c.state, probe.GetState()) << CStr(c.text);
    EXPECT_EQ(c.value, probe.GetValue()) << CStr(c.text);
  }
  CQdShortGridCell blank(5, true, true);
  blank.SetFormat(g->GetColumnData(1), true);
  EXPECT_TRUE(blank.Check(CStr()));
  EXPECT_EQ(0, blank.GetValue());
  CQdShortGridCell unchecked(0, false, false);
  unchecked.SetFormat(g->GetColumnData(1), true);
  EXPECT_TRUE(unchecked.Check(CStr(u"99"))) << "no range check";
}
