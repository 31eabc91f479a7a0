#include "chemi/dynamic/ui/FlowChemSPCOptionsEditor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;
using E = CFlowChemSPCOptionsEditor;

namespace {

constexpr int Box(uint16_t id) { return E::IDC_FIRST_VARIABLE + (id - 100); }

std::vector<uint16_t> Ids(const CFlowChemSPCVarList& list) {
  std::vector<uint16_t> ids;
  for (uint16_t id : list.GetVariableIds())
    if (id != 0) ids.push_back(id);
  return ids;
}

class FlowChemSPCOptionsEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::EnsureGuiApplication();
    InstallFlowChemSPCVariableEditor();
  }
  void TearDown() override { SetFlowChemSPCVariableEditor(nullptr); }
  UiHarness ui;
};

// The boxes show the list; OK rebuilds it in table order whatever order the
// boxes were ticked in, the peak count goes to variable 110 alone, and its
// edit is usable only while 110 is ticked.
TEST_F(FlowChemSPCOptionsEditorTest, BoxesRebuildTheListAndThePeakCountGoesToItsVariable) {
  CFlowChemSPCVarList list;
  list.AddVariable(CFlowChemSPCVariable(139));
  list.AddVariable(CFlowChemSPCVariable(100));
  ui.OnNextModal([&](plat::Dialog& dlg) {
    ui.Show(dlg);
    EXPECT_EQ(ui.Check(dlg, Box(100)), plat::BST_CHECKED);
    EXPECT_EQ(ui.Check(dlg, Box(139)), plat::BST_CHECKED);
    EXPECT_EQ(ui.Check(dlg, Box(160)), plat::BST_UNCHECKED);
    EXPECT_FALSE(ui.IsEnabled(dlg, E::IDC_PEAKS));
    EXPECT_EQ(ui.Text(dlg, E::IDC_PEAKS), u"10");
    EXPECT_NE(CStr(dlg.GetWindowText().c_str()).Find(CStr(u"Flow Chemisorption SPC Variables")), -1);
    ui.Click(dlg, Box(160));
    ui.Click(dlg, Box(110));
    EXPECT_TRUE(ui.IsEnabled(dlg, E::IDC_PEAKS));
    ui.ClearText(dlg, E::IDC_PEAKS);
    ui.Type(dlg, E::IDC_PEAKS, u"4");
    ui.Click(dlg, Box(139));  // off
    if (const char* keep = std::getenv("ZAD_FLOWCHEM_SPC_PICTURE")) ui.Grab(dlg, keep);
    ui.Click(dlg, plat::IDOK);
  });
  ASSERT_TRUE(list.EditVariables(nullptr));
  EXPECT_EQ(Ids(list), (std::vector<uint16_t>{100, 110, 160}));
  EXPECT_EQ(list.FindVariable(110)->GetParameter(), 4);
  EXPECT_EQ(list.FindVariable(100)->GetParameter(), 0);
  EXPECT_EQ(list.FindVariable(110)->GetName(1), CStr(u"Number of peaks (first 4)"));

  // Opened again the count is the variable's; Cancel leaves everything.
  ui.OnNextModal([&](plat::Dialog& dlg) {
    ui.Show(dlg);
    EXPECT_EQ(ui.Text(dlg, E::IDC_PEAKS), u"4");
    ui.Click(dlg, Box(100));
    ui.Click(dlg, Box(110));
    ui.Click(dlg, plat::IDCANCEL);
  });
  EXPECT_FALSE(list.EditVariables(nullptr));
  EXPECT_EQ(Ids(list), (std::vector<uint16_t>{100, 110, 160}));
}

// A count outside 1 to 99 is refused: OK does not close the dialog and the
// list keeps what it had; a good count then goes through.
TEST_F(FlowChemSPCOptionsEditorTest, ACountOutsideItsRangeIsRefused) {
  CFlowChemSPCVarList list;
  list.AddVariable(CFlowChemSPCVariable(110, 7));
  bool stillOpen = false;
  ui.OnNextModal([&](plat::Dialog& dlg) {
    ui.Show(dlg);
    ui.ClearText(dlg, E::IDC_PEAKS);
    ui.Type(dlg, E::IDC_PEAKS, u"0");
    ui.Click(dlg, plat::IDOK);
    stillOpen = !dlg.IsEnded();
    ui.ClearText(dlg, E::IDC_PEAKS);
    ui.Type(dlg, E::IDC_PEAKS, u"12");
    ui.Click(dlg, plat::IDOK);
    if (!dlg.IsEnded()) ui.Click(dlg, plat::IDCANCEL);
  });
  ASSERT_TRUE(list.EditVariables(nullptr));
  EXPECT_TRUE(stillOpen);
  ASSERT_NE(list.FindVariable(110), nullptr);
  EXPECT_EQ(list.FindVariable(110)->GetParameter(), 12);
}

}  // namespace
