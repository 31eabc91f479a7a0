#include "adsorptive/ui/PSatTableEditor.h"

#include <gtest/gtest.h>

#include "adsorptive/PsatVsTDC.h"
#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "forms/Container.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;

namespace {

class PsatFrame : public CContainer {
 public:
  explicit PsatFrame(CPsatVsTDC& t) : table_(t) {}
  bool CreateContents() override {
    CContainer::CreateContents();
    page = new PSatTableEditor(&table_, this, CStr(u"Nitrogen"), CFileSpec(u"Z:\\tmp\\psat-test\\N2.ADP"));
    ShowPage(0);
    return true;
  }
  PSatTableEditor* page = nullptr;

 private:
  CPsatVsTDC& table_;
};

struct Desktop {
  CHrxHub hub;
  plat::MainFrame main;
  Desktop() {
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 900, 640});
    plat::SetMainWindow(&main);
  }
  ~Desktop() { plat::SetMainWindow(nullptr); }
};

class MmHg {
 public:
  MmHg() : saved_(UnitSelection_GasPressure()->GetCurrent()) { UnitSelection_GasPressure()->Select(34); }
  ~MmHg() { UnitSelection_GasPressure()->Select(saved_); }

 private:
  int32_t saved_;
};

TEST(PsatRows, NewRowsContinueTheTable) {
  CPsatVsT t;
  t.Add(700, 77);
  t.Add(760, 77.35);
  struct Case {
    size_t k;
    double p, temp;
  } cases[] = {{2, 820, 77.7}, {0, 640, 76.65}, {1, 730, 77.175}};
  for (const auto& c : cases) {
    double p = 0, temp = 0;
    CPSatVTTable::NewRow(t, c.k, p, temp);
    EXPECT_DOUBLE_EQ(p, c.p) << c.k;
    EXPECT_NEAR(temp, c.temp, 1e-12) << c.k;
  }
  // Temperatures falling steeply give half the last one; a rise past 999 gives 999.
  CPsatVsT steep;
  steep.Add(100, 50);
  steep.Add(200, 10);
  double p = 0, temp = 0;
  CPSatVTTable::NewRow(steep, 2, p, temp);
  EXPECT_EQ(temp, 5);
  CPsatVsT high;
  high.Add(100, 600);
  high.Add(200, 900);
  CPSatVTTable::NewRow(high, 2, p, temp);
  EXPECT_EQ(temp, 999);
  CPsatVsT empty;
  CPSatVTTable::PadToMinimum(empty);
  ASSERT_EQ(empty.PsatTableSize(), 2u);
  EXPECT_DOUBLE_EQ(empty.PsatTablePressure(1), 0.2);
}

TEST(PSatTableEditorTest, AppendsStopsAtTenAndRefusesEqualPressures) {
  MmHg unit;
  UiHarness ui;
  Desktop d;
  CPsatVsTDC table;
  table.Clear();
  table.Add(700, 77);
  table.Add(760, 77.35);
  PsatFrame frame(table);
  ASSERT_TRUE(frame.CreateFrame({0, 0, 640, 440}, &d.main));
  frame.ShowFrame(true);
  ui.Show(d.main);
  frame.ActivateFrame();
  ui.Process();
  ASSERT_NE(frame.page, nullptr);
  CPSatVTTable* grid = frame.page->GetTable();
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->GetDataRowCount(), 2);
  EXPECT_NE(frame.page->GetTitle().Find(CStr(u"Nitrogen")), -1);

  // Append: (820, 77.7).
  grid->GetGrid()->TakeFocus();
  grid->GetGrid()->SetFocusCellTo(2, 1);
  ui.Process();
  ui.Click(*frame.page, IDC_PSAT_APPEND);
  ASSERT_EQ(table.PsatTableSize(), 3u);
  EXPECT_DOUBLE_EQ(table.PsatTablePressure(2), 820);
  EXPECT_NEAR(table.PsatTableTemperature(2), 77.7, 1e-12);
  EXPECT_EQ(grid->GetDataRowCount(), 3);
  EXPECT_EQ(grid->GetCellText(2, 0), u"820.000");

  // Up to ten rows, then append and insert are refused.
  for (int i = 0; i < 10; ++i) ui.Click(*frame.page, IDC_PSAT_APPEND);
  EXPECT_EQ(table.PsatTableSize(), 10u);
  EXPECT_EQ(grid->GetDataRowCount(), 10);
  EXPECT_FALSE(grid->InsertDataRow(0));
  EXPECT_FALSE(grid->AppendDataRow());

  // A pressure equal to the next row's is invalid and not stored.
  EXPECT_FALSE(grid->ValidateCellHook(0, 0, CStr(u"760")));
  EXPECT_TRUE(grid->ValidateCellHook(0, 0, CStr(u"750")));
  EXPECT_TRUE(grid->ValidateCellHook(0, 1, CStr(u"1")));  // temperatures are not checked
  grid->SetCellText(0, 0, CStr(u"760"));
  EXPECT_FALSE(grid->ValidateCell(0, 0));
  grid->StoreCellValue(0, 0, CStr(u"760"));
  EXPECT_EQ(table.PsatTablePressure(0), 700);
  grid->StoreCellValue(0, 0, CStr(u"750"));
  EXPECT_EQ(table.PsatTablePressure(0), 750);

  // Deleting stops at two rows.
  for (int i = 0; i < 12; ++i) grid->DeleteDataRow(0);
  EXPECT_EQ(table.PsatTableSize(), 2u);
  EXPECT_EQ(grid->GetDataRowCount(), 2);
}

}  // namespace
