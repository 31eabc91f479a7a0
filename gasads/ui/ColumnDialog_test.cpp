#include "gasads/ui/ColumnDialog.h"

#include <gtest/gtest.h>

#include "core/FormatText.h"
#include "core/Log.h"
#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "forms/QdComboField.h"
#include "gasads/reports/BJHReportType.h"
#include "gasads/reports/PoreColumns.h"
#include "platform/ui/Application.h"
#include "platform/ui/Types.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;

namespace {

class PoreDim {
 public:
  explicit PoreDim(int32_t id) : saved_(UnitSelection_BJHPoreDim()->GetCurrent()) { Select(id); }
  ~PoreDim() { Select(saved_); }
  static void Select(int32_t id) {
    UnitSelection_BJHPoreDim()->Select(id);
    NotifyUnitSelectionChange();
  }

 private:
  int32_t saved_;
};

}  // namespace

TEST(ColumnDialog, PicksAreStoredAtOnceAndCancelRestores) {
  plat::EnsureGuiApplication();
  UiHarness ui;
  CPoreColumns cols;
  cols.SetColumn(2, 77);  // outside the list: shown without a selection
  bool modifiedAfterPick = false;
  ui.OnNextModal([&](plat::Dialog& d) {
    auto& dlg = static_cast<CColumnArrayDialog&>(d);
    EXPECT_EQ(dlg.GetCombo(0)->GetCurSel(), 1);
    EXPECT_EQ(dlg.GetCombo(5)->GetCurSel(), 0);
    EXPECT_EQ(dlg.GetCombo(2)->GetCurSel(), -1);
    EXPECT_EQ(d.GetWindowText(), CStr(u"Columns of the DFT Tabular Report").Std());
    ui.SelectListItem(d, 2610, 9);
    EXPECT_EQ(cols.GetColumn(0), 9);
    EXPECT_EQ(cols.GetColumn(2), 77) << "an untouched list keeps its value";
    modifiedAfterPick = dlg.IsModified();
    // An event from a control outside the six stores nothing.
    dlg.OnColumnSelChanged(6);
    EXPECT_EQ(cols.GetColumn(0), 9);
    ui.Click(d, plat::IDCANCEL);
  });
  EXPECT_FALSE(EditColumns(cols, nullptr, CStr(u"DFT")));
  EXPECT_TRUE(modifiedAfterPick);
  EXPECT_EQ(cols.GetColumn(0), 1) << "cancel restores the array";
  EXPECT_EQ(cols.GetColumn(2), 77);

  ui.OnNextModal([&](plat::Dialog& d) {
    ui.SelectListItem(d, 2615, 4);
    ui.Click(d, plat::IDOK);
  });
  EXPECT_TRUE(EditColumns(cols, nullptr, CStr(u"DFT")));
  EXPECT_EQ(cols.GetColumn(5), 4);
  EXPECT_TRUE(ui.Unscripted().empty());
}

TEST(ColumnDialog, UnitChangeRefillsTheListsAndKeepsTheSelections) {
  plat::EnsureGuiApplication();
  PoreDim width(29);
  UiHarness ui;
  BJHColumnArray cols;
  ui.OnNextModal([&](plat::Dialog& d) {
    auto& dlg = static_cast<CColumnArrayDialog&>(d);
    CQdComboBoxField* first = dlg.GetCombo(1);  // average width, value 1
    const CStr before = first->GetText(1);
    PoreDim::Select(31);  // diameter
    EXPECT_NE(first->GetText(1), before);
    EXPECT_EQ(first->GetText(1), FormatTextWith(CStr(5291u), CStr(10009u).ToWide()));
    for (int i = 0; i < 6; ++i) EXPECT_EQ(dlg.GetCombo(i)->GetCurSel(), cols.GetColumn(i)) << i;
    EXPECT_TRUE(ui.Grab(d, UiHarness::OutputPath("column-dialog.png")));
    ui.Click(d, plat::IDOK);
  });
  EXPECT_TRUE(EditColumns(cols, nullptr, CStr(u"BJH")));
}

TEST(ColumnDialog, MissingTemplateAnswersFalseAndLogs1771) {
  plat::EnsureGuiApplication();
  ResetLogFrontEndForTests();
  UiHarness ui;
  CPoreColumns cols;
  EXPECT_FALSE(EditColumns(cols, nullptr, CStr(u"DFT"), 5999));
  ASSERT_FALSE(LogStartupQueue().empty());
  EXPECT_EQ(LogStartupQueue().back().text, CStr(1771u));
  EXPECT_TRUE(ui.Unscripted().empty()) << "no dialog was shown";
  ResetLogFrontEndForTests();
}
