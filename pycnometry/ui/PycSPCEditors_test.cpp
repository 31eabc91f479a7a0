// The pycnometry SPC variables dialog (offscreen): the standard list's
// dialog offers no foam pages; OK rebuilds the list in id order; the
// asphalt variables are dropped while their option is hidden and kept while
// it is shown; ticks confirmed on a foam page are lost when the list's
// dialog is cancelled and kept when it is accepted.
#include "pycnometry/ui/PycSPCEditors.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "documents/DocumentShell.h"
#include "platform/ui/Application.h"
#include "platform/ui/testing/UiHarness.h"
#include "pycnometry/PycSPC.h"

using NPyc::CSPCVariable;
using NPyc::CSPCVarList;
using plat::testing::UiHarness;
using E = NPyc::CSPCVarListEditor;

namespace {

constexpr int Box(uint16_t id) { return E::IDC_FIRST_VARIABLE + (id - 100); }

std::vector<uint16_t> Ids(const CSPCVarList& list) { return list.GetVariableIds(); }

class PycSPCEditorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::EnsureGuiApplication();
    shell = std::make_shared<CDocumentShell>();
    InstallDocumentShell(shell);
    NPyc::InstallPycSPCEditors();
  }
  void TearDown() override {
    CSPCVarList::SetEditor(nullptr);
    NPyc::CSPCOpt::SetOptionsEditorOpener(nullptr);
    InstallDocumentShell(nullptr);
  }
  std::shared_ptr<CDocumentShell> shell;
  UiHarness ui;
};

TEST_F(PycSPCEditorsTest, TheStandardListIsRebuiltInIdOrderWithoutFoamPages) {
  CSPCVarList list;
  for (uint16_t id : {131, 100}) list.AddVariable(CSPCVariable(id));
  ui.OnNextModal([&](plat::Dialog& dlg) {
    ui.Show(dlg);
    EXPECT_EQ(ui.Check(dlg, Box(100)), plat::BST_CHECKED);
    EXPECT_EQ(ui.Check(dlg, Box(131)), plat::BST_CHECKED);
    EXPECT_FALSE(ui.Has(dlg, E::IDC_FIRST_PAGE_BUTTON));
    EXPECT_FALSE(ui.Has(dlg, Box(141))) << "foam variables are not offered";
    EXPECT_NE(CStr(dlg.GetWindowText().c_str()).Find(CStr(23680u)), -1);
    ui.Click(dlg, Box(119));
    ui.Click(dlg, Box(100));
    ui.Click(dlg, Box(116));
    ui.Click(dlg, plat::IDOK);
  });
  EXPECT_TRUE(list.EditVariables(nullptr));
  EXPECT_EQ(Ids(list), (std::vector<uint16_t>{0, 116, 119, 131}));
  EXPECT_EQ(list.GetSPCType(), NPyc::kSPCStandard);
}

TEST_F(PycSPCEditorsTest, AsphaltVariablesGoWhileTheirOptionIsHidden) {
  CSPCVarList list;
  for (uint16_t id : {100, 172}) list.AddVariable(CSPCVariable(id));
  ui.OnNextModal([&](plat::Dialog& dlg) {
    ui.Show(dlg);
    EXPECT_FALSE(ui.Has(dlg, Box(172)));
    ui.Click(dlg, plat::IDOK);
  });
  EXPECT_TRUE(list.EditVariables(nullptr));
  EXPECT_EQ(Ids(list), (std::vector<uint16_t>{0, 100}));

  shell->SetAppFlag(E::kAsphaltFlag);
  list.AddVariable(CSPCVariable(172));
  ui.OnNextModal([&](plat::Dialog& dlg) {
    ui.Show(dlg);
    EXPECT_EQ(ui.Check(dlg, Box(172)), plat::BST_CHECKED);
    ui.Click(dlg, Box(177));
    ui.Click(dlg, plat::IDOK);
  });
  EXPECT_TRUE(list.EditVariables(nullptr));
  EXPECT_EQ(Ids(list), (std::vector<uint16_t>{0, 100, 172, 177}));
}

TEST_F(PycSPCEditorsTest, FoamPageTicksCountOnlyWhenTheListsDialogIsAccepted) {
  CSPCVarList list;
  list.SetSPCType(NPyc::kSPCFoam);
  list.AddVariable(CSPCVariable(137));
  auto tickOnThePage = [&](plat::Dialog& dlg) {
    ui.Show(dlg);
    ui.OnNextModal([&](plat::Dialog& page) {
      ui.Show(page);
      ui.Click(page, Box(141));
      ui.Click(page, plat::IDOK);
    });
    ui.Click(dlg, E::IDC_FIRST_PAGE_BUTTON);
  };
  ui.OnNextModal([&](plat::Dialog& dlg) {
    tickOnThePage(dlg);
    ui.Click(dlg, plat::IDCANCEL);
  });
  EXPECT_FALSE(list.EditVariables(nullptr));
  EXPECT_EQ(Ids(list), (std::vector<uint16_t>{0, 137}));
  ui.OnNextModal([&](plat::Dialog& dlg) {
    tickOnThePage(dlg);
    ui.Click(dlg, plat::IDOK);
  });
  EXPECT_TRUE(list.EditVariables(nullptr));
  EXPECT_EQ(Ids(list), (std::vector<uint16_t>{0, 137, 141}));
  EXPECT_TRUE(list.IsFoam());
}

}  // namespace
