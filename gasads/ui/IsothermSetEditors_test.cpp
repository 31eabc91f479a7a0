#include "gasads/ui/IsothermSetEditors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "documents/FAttrGroup.h"
#include "documents/FileSelectorInfo.h"
#include "forms/QdComboField.h"
#include "forms/QdFormDialog.h"
#include "gasads/reports/GasAdsSPCTestSupport.h"
#include "platform/FileSystem.h"
#include "platform/ui/Application.h"
#include "platform/ui/ListView.h"
#include "platform/ui/testing/UiHarness.h"
#include "services/ui/FileListSelector.h"
#include "services/ui/SelectedFilesCtrl.h"

using plat::testing::UiHarness;
using namespace NGasNotebook;

namespace {

enum { kTemplate = 5331, kGrid = 2690, kFirstOrder = 2691, kSecondOrder = 2692 };

class IsothermSetEditorsTest : public gasspctest::CSampleFolder {
 protected:
  void SetUp() override {
    gasspctest::CSampleFolder::SetUp();
    plat::EnsureGuiApplication();
    CFileManager::Get()->SetAttributeDescs({CFAttrDesc(0, CStr(u"Zadoravo"))});
    plat::MakeDir(dir.File("samples"));
    CFileSpec folder;
    folder.SetFolder(CFileSpec::FromNative(dir.File("samples/x")).GetFolder());
    files->GetDirectoryInfo(DIRKIND_SAMPLE).SetDirectory(folder.GetFolder());
  }
  void TearDown() override {
    SetIsothermFileChooser(nullptr);
    gasspctest::CSampleFolder::TearDown();
  }
  UiHarness ui;
};

class CPicks : public IIsothermPickOwner {
 public:
  void OnIsothermPicked(std::shared_ptr<CIso> iso) override { picks.push_back(std::move(iso)); }
  std::vector<std::shared_ptr<CIso>> picks;
};

// Three files chosen, the second with one adsorption point: the set holds
// the first only, and the user reads why the second was refused.
TEST_F(IsothermSetEditorsTest, ChoosingThreeFilesStopsAtTheRefusedSecond) {
  WriteSample("samples/a.SMP", gasspctest::kFourPoints);
  WriteSample("samples/b.SMP", "Relative pressure, Quantity adsorbed (cm3/g)\n0.1, 50\n");
  WriteSample("samples/c.SMP", gasspctest::kFourPoints);
  InstallIsothermFileChooser();
  CIsothermSet set;
  CLogQuietScope quiet;
  int chosen = 0;
  std::vector<CStr> order;
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.Show(d);
    auto* sel = dynamic_cast<CFileListSelector*>(&d);
    ASSERT_TRUE(sel);
    plat::ListView& l = sel->GetList();
    for (int i = 0; i < l.GetItemCount(); ++i) l.SetItemSelected(i, true);
    ui.Click(d, IDC_FLIST_ADD);
    chosen = sel->GetChosenList().GetRowCount();
    order = sel->GetChosenList().GetFiles();
    ui.Click(d, kAcceptButtonId);
  });
  EXPECT_EQ(set.ChooseIsothermSampleFiles(), 1);
  EXPECT_EQ(chosen, 3);
  ASSERT_EQ(order.size(), 3u);
  ASSERT_EQ(set.GetCount(), 1u);
  EXPECT_TRUE(set.GetIsotherms()[0]->GetFileSpec() == CFileSpec(order[0])) << "the first chosen file";
  EXPECT_NE(CFileSpec(order[1]).GetStem().ToUtf8(), set.GetIsotherms()[0]->GetName().ToUtf8());
  ASSERT_EQ(quiet.HeldBack().size(), 1u);
  EXPECT_NE(quiet.HeldBack()[0].ToUtf8().find(CStr(IDS_ISO_TOO_FEW_POINTS).ToUtf8()), std::string::npos);

  // Cancelled: the set as it was.
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.Show(d);
    ui.Click(d, plat::IDCANCEL);
  });
  EXPECT_EQ(set.ChooseIsothermSampleFiles(), 0);
  EXPECT_EQ(set.GetCount(), 1u);
}

// The grid lists the set: a long name shortened, the bath temperature in
// its format; picking the empty row below the list hands over nothing.
TEST_F(IsothermSetEditorsTest, GridListsTheSetAndHandsThePickedIsothermOver) {
  CIsothermSet set;
  auto a = std::make_shared<CIso>();
  a->SetName(CStr(u"0123456789012345678901234567890123456789"));  // 40 characters
  a->SetBathTemp(77.35);
  auto b = std::make_shared<CIso>();
  b->SetName(CStr(u"short"));
  b->SetBathTemp(87.3);
  set.GetIsotherms() = {a, b};
  CPicks owner;
  CQdFormDialog dlg(nullptr, kTemplate);
  auto* grid = new CIsothermGrid(&dlg, kGrid, &owner, &set.GetIsotherms());
  ASSERT_TRUE(dlg.Create());
  ui.Show(dlg);
  ASSERT_GE(grid->GetDataRowCount(), 2);
  EXPECT_EQ(grid->GetCellText(0, 0).ToUtf8(), "012345678901234567890123456789...");
  EXPECT_EQ(grid->GetCellText(1, 0).ToUtf8(), "short");
  EXPECT_EQ(grid->GetCellText(1, 1).ToUtf8(), BathTempFmt().FormatField(87.3).Trim().ToUtf8());

  grid->GetGrid()->SetFocusCellTo(2, 1);
  grid->OnPick();
  ASSERT_FALSE(owner.picks.empty());
  EXPECT_EQ(owner.picks.back(), b);
  grid->GetGrid()->SetFocusCellTo(3, 1);  // below the last isotherm
  grid->OnPick();
  EXPECT_EQ(owner.picks.back(), nullptr);
  dlg.DestroyWindow();
}

// Orders 0 to 5 in both lists, the current ones selected; a pick stores
// the order and runs the owner's recalculation.
TEST_F(IsothermSetEditorsTest, OrderListsShowZeroToFiveAndStoreThePick) {
  uint16_t first = 2, second = 4;
  int recalculated = 0;
  CQdFormDialog dlg(nullptr, kTemplate);
  auto* orders = new CVTTEOrderSubEditor(&dlg, &first, &second, {0, 5, kFirstOrder, 2693}, {0, 5, kSecondOrder, 2694},
                                         2695, [&] { ++recalculated; });
  dlg.AddSubEditor(orders);
  ASSERT_TRUE(dlg.Create());
  orders->InitFields();
  ui.Show(dlg);
  for (auto* combo : {orders->GetFirstCombo(), orders->GetSecondCombo()}) {
    ASSERT_TRUE(combo);
    ASSERT_EQ(combo->GetCount(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(combo->GetItemData(i), i);
  }
  EXPECT_EQ(orders->GetFirstCombo()->GetCurSel(), 2);
  EXPECT_EQ(orders->GetSecondCombo()->GetCurSel(), 4);
  ui.SelectListItem(dlg, kSecondOrder, 1);
  ui.Process();
  EXPECT_EQ(second, 1);
  EXPECT_GE(recalculated, 1);
  orders->ShowAll(false);
  EXPECT_FALSE(dlg.GetDlgItem(kFirstOrder)->IsWindowVisible());
  EXPECT_FALSE(dlg.GetDlgItem(2695)->IsWindowVisible());
  dlg.DestroyWindow();
}

}  // namespace
