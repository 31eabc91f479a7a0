#include "gasads/ui/GasAdsSPCChooser.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;
using E = CGLSPCOptionsEditor;

namespace {

constexpr int Box(uint16_t id) { return E::IDC_FIRST_VARIABLE + (id == 134 ? 35 : id == 135 ? 34 : id - 100); }

std::vector<uint16_t> Ids(const CGasLibSPCVarList& list) {
  std::vector<uint16_t> ids;
  for (uint16_t id : list.GetVariableIds())
    if (id != 0) ids.push_back(id);
  return ids;
}

class GasAdsSPCChooserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::EnsureGuiApplication();
    InstallGasAdsSPCVariableChooser();
  }
  void TearDown() override { SetSPCVariableChooser(nullptr); }
  UiHarness ui;
};

// The chooser shows the list, its boxes rebuild it in chooser order with
// new variables at (760, 0); box 1834 is the warm free space, 1835 the cold.
TEST_F(GasAdsSPCChooserTest, AcceptRebuildsTheListFromTheBoxes) {
  CGasLibSPCVarList list;
  list.AddVariable(CGasLibSPCVariable(108, 1.5, 2.5));
  list.AddVariable(CGasLibSPCVariable(120, 3, 4));
  ui.OnNextModal([&](plat::Dialog& dlg) {
    ui.Show(dlg);
    EXPECT_EQ(ui.Check(dlg, Box(108)), plat::BST_CHECKED);
    EXPECT_EQ(ui.Check(dlg, Box(120)), plat::BST_CHECKED);
    EXPECT_EQ(ui.Check(dlg, Box(100)), plat::BST_UNCHECKED);
    ui.Click(dlg, Box(120));     // off
    ui.Click(dlg, 1834);         // warm free space
    ui.Click(dlg, 1835);         // cold free space
    ui.Click(dlg, Box(100));
    if (const char* keep = std::getenv("ZAD_SPC_CHOOSER_PICTURE")) ui.Grab(dlg, keep);
    ui.Click(dlg, plat::IDOK);
  });
  ASSERT_TRUE(list.EditVariables(nullptr));
  EXPECT_EQ(Ids(list), (std::vector<uint16_t>{100, 108, 135, 134}));
  for (uint16_t id : {100, 108, 134, 135}) {
    EXPECT_EQ(list.FindVariable(id)->GetParameter(), 760) << id;
    EXPECT_EQ(list.FindVariable(id)->GetSecondParameter(), 0) << id;
  }

  // Nothing checked: an empty list. Cancel: the list as it was.
  ui.OnNextModal([&](plat::Dialog& dlg) {
    ui.Show(dlg);
    for (uint16_t id : {100, 108, 134, 135}) ui.Click(dlg, Box(id));
    ui.Click(dlg, plat::IDCANCEL);
  });
  EXPECT_FALSE(list.EditVariables(nullptr));
  EXPECT_EQ(Ids(list).size(), 4u);
  ui.OnNextModal([&](plat::Dialog& dlg) {
    ui.Show(dlg);
    for (uint16_t id : {100, 108, 134, 135}) ui.Click(dlg, Box(id));
    ui.Click(dlg, plat::IDOK);
  });
  EXPECT_TRUE(list.EditVariables(nullptr));
  EXPECT_TRUE(Ids(list).empty());
}

// The further variables: OK hands their boxes back to the chooser, Cancel
// drops what was changed there.
TEST_F(GasAdsSPCChooserTest, FurtherVariablesKeepTheirChoiceOnOkAndDropItOnCancel) {
  CGasLibSPCVarList list;
  list.AddVariable(CGasLibSPCVariable(125, 760, 0));
  ui.OnNextModal([&](plat::Dialog& dlg) {
    ui.Show(dlg);
    ui.OnNextModal([&](plat::Dialog& more) {
      ui.Show(more);
      EXPECT_EQ(ui.Check(more, Box(125)), plat::BST_CHECKED);
      ui.Click(more, Box(125));  // off, then cancelled: stays on
      ui.Click(more, Box(141));
      ui.Click(more, plat::IDCANCEL);
    });
    ui.Click(dlg, E::IDC_MORE);
    ui.OnNextModal([&](plat::Dialog& more) {
      ui.Show(more);
      EXPECT_EQ(ui.Check(more, Box(141)), plat::BST_UNCHECKED) << "the cancelled choice is gone";
      ui.Click(more, Box(147));
      ui.Click(more, plat::IDOK);
    });
    ui.Click(dlg, E::IDC_MORE);
    ui.Click(dlg, plat::IDOK);
  });
  ASSERT_TRUE(list.EditVariables(nullptr));
  EXPECT_EQ(Ids(list), (std::vector<uint16_t>{125, 147}));
}

// Without a default gas-adsorption sample the user parameters cannot be
// chosen: their boxes are hidden and accepting drops a parameter variable.
TEST_F(GasAdsSPCChooserTest, UserParametersNeedTheDefaultSample) {
  CGasLibSPCVarList list;
  list.AddVariable(CGasLibSPCVariable(143, 760, 0));
  list.AddVariable(CGasLibSPCVariable(108, 760, 0));
  ui.OnNextModal([&](plat::Dialog& dlg) {
    ui.Show(dlg);
    for (int id : {1843, 1844, 1845}) {
      plat::Window* box = dlg.GetDlgItem(id);
      ASSERT_TRUE(box) << id;
      EXPECT_FALSE(box->IsWindowVisible()) << id;
    }
    ui.Click(dlg, plat::IDOK);
  });
  ASSERT_TRUE(list.EditVariables(nullptr));
  EXPECT_EQ(Ids(list), (std::vector<uint16_t>{108}));
}

}  // namespace
