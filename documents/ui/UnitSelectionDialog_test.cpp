#include "documents/ui/UnitSelectionDialog.h"

#include <gtest/gtest.h>

#include <map>

#include "core/FileSpec.h"
#include "core/UnitProfileStore.h"
#include "core/UnitSelectionChangeNotify.h"
#include "core/UnitTypes.h"
#include "forms/QdMenu.h"
#include "platform/FileSystem.h"
#include "platform/Resources.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/testing/UiHarness.h"
#include "services/IniUnitProfileStore.h"
#include "services/ProfileFile.h"

using plat::testing::UiHarness;

namespace {

struct CountingObserver : CUnitSelectionChangeNotify {
  int count = 0;
  void OnUnitSelectionChange() override { ++count; }
};

class UnitSelDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateAllUnitSelections();
    LinkUnitSelections(UnitSelectionLinkTable());
    ForEachUnitSelection(CStr(), [this](const CStr&, const CUnitSelection::Ptr& s) { saved_[s.get()] = s->GetCurrent(); });
    profile_ = CStr(plat::StoredPath(dir_.File("zadoravo.ini")));
    InstallUnitProfileStore(std::make_shared<CIniUnitProfileStore>());
    RegisterUnitSelMenu(kUnitSelDlgTemplate, UnitSelDlgRows(), menu_, [] { return nullptr; },
                        [this] { return profile_; });
    // A known starting point: mmHg, K, MPa.
    UnitSelection_GasPressure()->Select(34);
    UnitSelection_AbsTemp()->Select(54);
    UnitSelection_Pressure()->Select(13);
  }
  void TearDown() override {
    if (CUnitSelDlg* d = Handler().GetOpenDialog()) d->DestroyWindow();
    ui_.Process();
    ui_.Process();
    InstallUnitProfileStore(nullptr);
    ForEachUnitSelection(CStr(), [this](const CStr&, const CUnitSelection::Ptr& s) {
      auto it = saved_.find(s.get());
      if (it != saved_.end()) s->Select(it->second);
    });
  }
  static CBaseUnitsDialogHandler& Handler() { return CBaseUnitsDialogHandler::Get(); }
  CUnitSelDlg* Open() {
    menu_.FireCommand(nullptr, ID_UNIT_SELECTION_DIALOG);
    CUnitSelDlg* d = Handler().GetOpenDialog();
    if (d) ui_.Show(*d);
    return d;
  }
  // Lets the deferred close and delete of the modeless dialog run.
  void Settle() {
    for (int i = 0; i < 3; ++i) ui_.Process();
  }
  CStr Stored(const char16_t* key) {
    CStr out;
    NProfile::GetString(CFileSpec::FromNative(dir_.File("zadoravo.ini")), CStr(u"private"), CStr(key), CStr(u"<none>"),
                        out, 160);
    return out;
  }

  UiHarness ui_;
  plat::testing::TempDir dir_;
  CQdMenu menu_;
  CStr profile_;
  std::map<const CUnitSelection*, int32_t> saved_;
};

TEST_F(UnitSelDlgTest, ShowsTheCurrentChoicesWithTheChoiceNames) {
  CUnitSelDlg* dlg = Open();
  ASSERT_NE(dlg, nullptr);
  // Gas pressure row: 111.. = kPa, mbar, mmHg, atm, bar, psia.
  EXPECT_EQ(ui_.Check(*dlg, 113), plat::BST_CHECKED);
  EXPECT_EQ(ui_.Check(*dlg, 111), plat::BST_UNCHECKED);
  EXPECT_EQ(ui_.Text(*dlg, 113), u"mmHg");
  EXPECT_EQ(ui_.Text(*dlg, 116), u"psia");
  EXPECT_EQ(ui_.Check(*dlg, 123), plat::BST_CHECKED);  // K
  EXPECT_EQ(ui_.Text(*dlg, 124), u"°C");
  EXPECT_EQ(ui_.Check(*dlg, 117), plat::BST_CHECKED);  // MPa
  EXPECT_TRUE(ui_.Grab(*dlg, UiHarness::OutputPath("unit-selection-dialog.png")));
}

TEST_F(UnitSelDlgTest, ClickAppliesAtOnceLinkedFollowAndOkStoresEverySelection) {
  CountingObserver views;
  CUnitSelDlg* dlg = Open();
  ASSERT_NE(dlg, nullptr);
  ui_.Click(*dlg, 111);  // kPa
  EXPECT_EQ(UnitSelection_GasPressure()->GetCurrent(), 32);
  EXPECT_EQ(UnitSelection_GasPressureFlowChem()->GetCurrent(), 69) << "the linked selection follows";
  EXPECT_EQ(views.count, 1);
  ui_.Click(*dlg, 110);  // BJH pore dimension: radius
  EXPECT_EQ(UnitSelection_BJHPoreDim()->GetCurrent(), 30);
  EXPECT_EQ(UnitSelection_Poresize()->GetCurrent(), 3);
  EXPECT_EQ(views.count, 2);
  EXPECT_EQ(Stored(u"GasPressure"), u"<none>") << "nothing stored before OK";

  ui_.Click(*dlg, plat::IDOK);
  Settle();
  EXPECT_EQ(Handler().GetOpenDialog(), nullptr);
  EXPECT_EQ(Stored(u"GasPressure"), u"kPa");
  EXPECT_EQ(Stored(u"GasPressureFlowChem"), u"kPa");
  EXPECT_EQ(Stored(u"BJHPoreDim"), u"Radius");
  EXPECT_EQ(Stored(u"Poresize"), u"Radius") << "a selection without a row is stored too";
  EXPECT_EQ(Stored(u"AbsTemp"), u"K");
  EXPECT_EQ(views.count, 2) << "OK tells nobody";

  // What OK stored is what the next start applies.
  UnitSelection_GasPressure()->Select(37);
  LoadUnitSelections(profile_);
  EXPECT_EQ(UnitSelection_GasPressure()->GetCurrent(), 32);
}

TEST_F(UnitSelDlgTest, CancelPutsBackTheChoicesOfOpeningAndStoresNothing) {
  CountingObserver views;
  CUnitSelDlg* dlg = Open();
  ASSERT_NE(dlg, nullptr);
  ui_.Click(*dlg, 116);  // psia
  ui_.Click(*dlg, 124);  // °C
  EXPECT_EQ(UnitSelection_GasPressure()->GetCurrent(), 37);
  EXPECT_EQ(UnitSelection_AbsTemp()->GetCurrent(), 53);
  EXPECT_EQ(views.count, 2);
  ui_.Click(*dlg, plat::IDCANCEL);
  Settle();
  EXPECT_EQ(UnitSelection_GasPressure()->GetCurrent(), 34);
  EXPECT_EQ(UnitSelection_GasPressureFlowChem()->GetCurrent(), 72);
  EXPECT_EQ(UnitSelection_AbsTemp()->GetCurrent(), 54);
  EXPECT_EQ(views.count, 3) << "once more for the cancel";
  EXPECT_EQ(Handler().GetOpenDialog(), nullptr);
  plat::FileStat st;
  ASSERT_EQ(plat::Stat(dir_.File("zadoravo.ini"), st), 0);
  EXPECT_FALSE(st.exists) << "no profile file written";
}

TEST_F(UnitSelDlgTest, SecondMenuCommandRaisesTheOpenDialog) {
  CUnitSelDlg* dlg = Open();
  ASSERT_NE(dlg, nullptr);
  menu_.FireCommand(nullptr, ID_UNIT_SELECTION_DIALOG);
  EXPECT_EQ(Handler().GetOpenDialog(), dlg);
  EXPECT_TRUE(dlg->IsWindowVisible());
  ui_.Click(*dlg, plat::IDCANCEL);
  Settle();
  ASSERT_EQ(Handler().GetOpenDialog(), nullptr);
  CUnitSelDlg* again = Open();
  ASSERT_NE(again, nullptr) << "a closed dialog opens anew";
}

TEST_F(UnitSelDlgTest, SelectionAtAnUnlistedChoice) {
  // mmHg is a choice of Pressure, but the dialog row offers MPa and psia only.
  UnitSelection_Pressure()->Select(14);
  CUnitSelDlg* dlg = Open();
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(ui_.Check(*dlg, 117), plat::BST_CHECKED) << "the first button stands for it";
  EXPECT_EQ(dlg->GetInitial()[4], 0);
  // Cancel keeps the choice the user had, not the button's.
  ui_.Click(*dlg, plat::IDCANCEL);
  Settle();
  EXPECT_EQ(UnitSelection_Pressure()->GetCurrent(), 14);

  // Clicking the checked first button does choose it.
  dlg = Open();
  ASSERT_NE(dlg, nullptr);
  ui_.Click(*dlg, 117);
  EXPECT_EQ(UnitSelection_Pressure()->GetCurrent(), 13);
  ui_.Click(*dlg, plat::IDOK);
  Settle();
  EXPECT_EQ(Stored(u"Pressure"), u"MPa");
}

}  // namespace

TEST(UnitSelDlgTemplate, HoldsTheButtonsOfEveryRowAndLoadsCleanly) {
  for (const auto& e : plat::Resources().Errors()) ADD_FAILURE() << e;
  auto t = plat::FindDialogTemplate(kUnitSelDlgTemplate);
  ASSERT_TRUE(t);
  for (const SUnitSelDlgEntry& row : UnitSelDlgRows()) {
    for (size_t k = 0; k < row.choiceIds.size(); ++k)
      EXPECT_TRUE(t->FindControl(row.firstControl + static_cast<int>(k))) << row.selection->GetName();
  }
}
