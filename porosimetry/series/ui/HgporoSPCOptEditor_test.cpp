#include "porosimetry/series/ui/HgporoSPCOptEditor.h"

#include <gtest/gtest.h>

#include "core/FmtNum.h"
#include "forms/Container.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "porosimetry/PoroQuantities.h"
#include "porosimetry/series/SulvekSPCPSDHistory.h"

using plat::testing::UiHarness;

namespace {

constexpr int kBox(uint16_t id) {
  // Controls 101 on follow the dialog's order, not the ids.
  const uint16_t order[] = {100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 113, 114, 115, 116, 117, 118, 119,
                            120, 121, 127, 125, 126, 129, 128, 130, 111, 112, 122, 123, 131, 124, 132, 133, 134};
  for (int k = 0; k < 35; ++k)
    if (order[k] == id) return 101 + k;
  return 0;
}

bool RunVariables(UiHarness& ui, CSulvekSPCVarList& list, const std::function<void(plat::Dialog&)>& steps) {
  CSulvekSPCOptionsEditor dialog(nullptr, list);
  ui.OnNextModal(steps);
  return dialog.RunModal();
}

}  // namespace

// The boxes show the list; OK rebuilds it in the dialog's order, the density
// at a pressure with the pressure typed or, untouched, the format's lowest;
// Cancel leaves the list as it was.
TEST(SulvekSPCOptionsEditor, TicksBecomeTheListInDialogOrder) {
  UiHarness ui;
  CSulvekSPCVarList list;
  list.AddVariable(CSulvekSPCVariable(131, 0, 0));
  list.AddVariable(CSulvekSPCVariable(100, 0, 0));
  ASSERT_TRUE(RunVariables(ui, list, [&](plat::Dialog& d) {
    EXPECT_FALSE(ui.IsEnabled(d, CSulvekSPCOptionsEditor::IDC_PRESSURE));
    ui.Click(d, kBox(118));
    EXPECT_TRUE(ui.IsEnabled(d, CSulvekSPCOptionsEditor::IDC_PRESSURE));
    ui.Click(d, kBox(112));
    ui.Click(d, kBox(100));
    ui.Click(d, plat::IDOK);
  }));
  EXPECT_EQ(list.GetVariableIds(), (std::vector<uint16_t>{0, 118, 112, 131}));
  EXPECT_EQ(list.FindVariable(118)->GetParameter(), NHgPoro::JaxtilPressureFmt().minimum);

  EXPECT_FALSE(RunVariables(ui, list, [&](plat::Dialog& d) {
    ui.Click(d, kBox(118));
    ui.Click(d, plat::IDCANCEL);
  }));
  EXPECT_TRUE(list.FindVariable(118));

  // A typed pressure is the parameter; an invalid one keeps the dialog open.
  ASSERT_TRUE(RunVariables(ui, list, [&](plat::Dialog& d) {
    ui.ClearText(d, CSulvekSPCOptionsEditor::IDC_PRESSURE);
    ui.Type(d, CSulvekSPCOptionsEditor::IDC_PRESSURE, u"abc");
    ui.Click(d, plat::IDOK);
    EXPECT_TRUE(d.IsWindowVisible()) << "an invalid pressure blocks OK";
    ui.ClearText(d, CSulvekSPCOptionsEditor::IDC_PRESSURE);
    ui.Type(d, CSulvekSPCOptionsEditor::IDC_PRESSURE, u"250");
    ui.Click(d, plat::IDOK);
  }));
  ASSERT_TRUE(list.FindVariable(118));
  EXPECT_NEAR(list.FindVariable(118)->GetParameter(), 250, 1e-9);
}

// The history's page: its four groups bound to the record; a stored value
// without a button shows the first and becomes it.
TEST(SulvekSPCPSDHistoryEditor, GroupsEditTheRecord) {
  UiHarness ui;
  plat::EnsureGuiApplication();
  plat::MainFrame main;
  main.Create(u"zadoravo", {0, 0, 900, 640});
  plat::SetMainWindow(&main);
  {
    CContainer frame;
    frame.CreateFrame({0, 0, 700, 560}, &main);
    CSulvekSPCPSDHistory history(CFileSpec(), HRX_NONE);
    history.SetSettings(7, 5, 0, 1);
    auto* page = new CSulvekSPCPSDHistoryEditor(&history, &frame);
    ui.Show(main);
    frame.ShowWindow(true);
    frame.ShowPage(0);
    ui.Process();
    EXPECT_EQ(history.GetTitleKind(), 0);
    EXPECT_EQ(history.GetVar(), 0);
    EXPECT_EQ(history.GetCalcRange(), 1);
    ui.Click(*page, CSulvekSPCPSDHistoryEditor::IDC_TITLE_LAST);
    ui.Click(*page, CSulvekSPCPSDHistoryEditor::IDC_VAR_LAST);
    ui.Click(*page, CSulvekSPCPSDHistoryEditor::IDC_RUN_LAST);
    ui.Click(*page, CSulvekSPCPSDHistoryEditor::IDC_RANGE_FIRST);
    page->SaveFields();
    EXPECT_EQ(history.GetTitleKind(), 1);
    EXPECT_EQ(history.GetVar(), 2);
    EXPECT_EQ(history.GetShowIntExt(), 1);
    EXPECT_EQ(history.GetCalcRange(), 0);
  }
  plat::SetMainWindow(nullptr);
}
