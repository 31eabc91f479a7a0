#include "gasads/ui/AdsParamEditor.h"

#include <gtest/gtest.h>

#include <cmath>

#include "adsorptive/AdsorptiveDataSubset.h"
#include "adsorptive/AdsorptiveFileCatalog.h"
#include "adsorptive/ui/AdsorptiveCombos.h"
#include "core/UnitTypes.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SubsetOptions.h"
#include "documents/ui/DocumentContainer.h"
#include "documents/ui/testing/SelectorTestSupport.h"
#include "forms/QdNumericEditField.h"
#include "gasads/reports/AdsParameters.h"
#include "gasads/reports/HKPhysicalParams.h"
#include "gasads/ui/HKAdsOptionsEditor.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/testing/UiHarness.h"

namespace {

using plat::testing::UiHarness;

// Adsorptive files N2, Ar and CO2 in the adsorptive folder: what the gas
// combos offer.
class AdsParamEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::EnsureGuiApplication();
    ResetSubsetOptionsForTests();
    AdsorptiveFileCatalog::Instance().Clear();
    files = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    plat::MakeDirs(dir.File("ads"));
    files->GetFileTypeDirectoryInfo(0).SetDirectory(CFileSpec::FromNative(dir.File("ads") + "/").GetFolder());
    for (const char16_t* m : {u"N2", u"Ar", u"CO2"}) {
      CAdsorptiveDataSubset f(CFileSpec::FromNative(dir.File("ads/" + CStr(m).ToUtf8() + ".ADP")), HRX_EDIT);
      f.SetName(CStr(m));
      f.SetMnemonic(CStr(m));
      ASSERT_TRUE(f.SaveAs(CFileSpec()));
    }
    table.SetEntry(CStr(u"N2"), 9.53, 0);
    table.SetEntry(CStr(u"ar"), 10.44, 0.5);
  }
  void TearDown() override {
    AdsorptiveFileCatalog::Instance().Clear();
    files.reset();
    g_pFileSubsystem = nullptr;
    CFileManager::Destroy();
  }
  static std::u16string Selected(CAdsParamFields& f, int row) {
    CGasMnemonicComboBox* c = f.GetCombo(row);
    return c->GetCurSel() < 0 ? u"<none>" : c->GetText(c->GetCurSel()).Std();
  }
  void Choose(plat::Dialog& d, CAdsParamFields& f, int row, const char16_t* text) {
    const int i = f.GetCombo(row)->FindStringExact(CStr(text));
    ASSERT_GE(i, 0) << CStr(text).ToUtf8();
    ui.SelectListItem(d, IDC_ADS_GAS_FIRST + row, i);
  }

  plat::testing::TempDir dir;
  std::unique_ptr<CFileSubsystem> files;
  UiHarness ui;
  AdsParameters table;
};

}  // namespace

// The rows as the dialog shows them, a refused duplicate (names compare
// ignoring case), a cleared row, and a name the folder does not know.
TEST_F(AdsParamEditorTest, RowsDuplicatesClearingAndUnknownNames) {
  table[4].SetName(CStr(u"Xe"));
  table[4].values[0] = 3;
  CAdsParamDlg* shown = nullptr;
  CAdsParamDlg dlg(IDD_DUBININ_ADS_PARAMS, nullptr, table, CUnits());
  shown = &dlg;
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.Process();  // the dialog is active (its focus shows the first field's prompt)
    CAdsParamFields& f = shown->GetFields();
    EXPECT_EQ(Selected(f, 0), u"N2");
    EXPECT_EQ(Selected(f, 1), u"Ar");  // the folder's entry, whatever the case
    EXPECT_EQ(Selected(f, 2), u"  ");
    EXPECT_EQ(Selected(f, 4), u"Xe");  // added to its combo, shown selected
    EXPECT_EQ(ui.Text(d, IDC_ADS_VALUE_FIRST), u"9.53000");
    EXPECT_EQ(ui.Text(d, IDC_ADS_VALUE_FIRST + 1), u"10.44000");

    // "Ar" in row 3 while row 1 holds "ar": refused, row 3 stays free.
    Choose(d, f, 3, u"Ar");
    EXPECT_EQ(Selected(f, 3), u"  ");
    EXPECT_TRUE(table[3].IsFree());
    EXPECT_EQ(shown->GetStatusBar().GetSimpleText(), CStr(IDS_ADS_ALREADY_LISTED).Std());
    // A new adsorptive renames its own row only.
    Choose(d, f, 3, u"CO2");
    EXPECT_EQ(table[3].GetName(), u"CO2");
    // The blank entry clears row 0 whole; it is free for SetEntry again.
    Choose(d, f, 0, u"  ");
    EXPECT_TRUE(table[0].IsFree());
    EXPECT_EQ(ui.Text(d, IDC_ADS_VALUE_FIRST), u"0.00000");
    ui.Click(d, 1);
  });
  EXPECT_TRUE(dlg.RunModal());
  EXPECT_EQ(&table.SetEntry(CStr(u"Kr"), 1, 0), &table[0]);
  EXPECT_EQ(table[1].values[1], 0.5);  // the second value is never touched
}

// Values are typed in the display unit of small lengths and stored at once;
// above 100 (stored) the field is in error and OK stays disabled; Cancel
// puts every row back, cleared and renamed ones too.
TEST_F(AdsParamEditorTest, BJHValuesLimitsAndCancel) {
  const AdsParameters before = table;
  int changes = 0;
  CAdsParamDlg dlg(IDD_BJH_ADS_PARAMS, nullptr, table, UT_SmallLength(), [&] { ++changes; });
  dlg.SetValueRange(0, 0.0, 100.0);
  ui.OnNextModal([&](plat::Dialog& d) {
    EXPECT_EQ(CStr(ui.Text(d, IDC_ADS_UNIT)), UT_SmallLength().GetLabel());
    ui.ClearText(d, IDC_ADS_VALUE_FIRST + 2);
    ui.Type(d, IDC_ADS_VALUE_FIRST + 2, u"9.6");
    EXPECT_NEAR(table[2].values[0], UT_SmallLength().FromDisplay(9.6), 1e-12);
    EXPECT_GT(changes, 0);
    ui.ClearText(d, IDC_ADS_VALUE_FIRST + 2);
    ui.Type(d, IDC_ADS_VALUE_FIRST + 2, CStr::FromUtf8(std::to_string(UT_SmallLength().ToDisplay(150.0))).Std());
    EXPECT_FALSE(ui.IsEnabled(d, 1));
    ui.ClearText(d, IDC_ADS_VALUE_FIRST + 2);
    ui.Type(d, IDC_ADS_VALUE_FIRST + 2, u"1");
    Choose(d, dlg.GetFields(), 0, u"  ");
    Choose(d, dlg.GetFields(), 1, u"CO2");
    ui.Click(d, 2);
  });
  EXPECT_FALSE(dlg.RunModal());
  for (size_t i = 0; i < AdsParameters::kRows; ++i) EXPECT_TRUE(table[i].Equals(before[i])) << i;
}

// The adsorptives a report's parameter table offers follow the document's
// model: without option 8196 no blend is listed, in the form view beside
// the document nor in the dialog opened over it (nor in the physical
// parameters of the HK report); with no document, blends are listed.
TEST_F(AdsParamEditorTest, AModelWithoutBlendsListsNoBlend) {
  {
    CAdsorptiveDataSubset blend(CFileSpec::FromNative(dir.File("ads/ArB.ADP")), HRX_EDIT);
    blend.SetName(CStr(u"Argon blend"));
    blend.SetMnemonic(CStr(u"ArB"));
    blend.Data().isBlend = 1;
    ASSERT_TRUE(blend.SaveAs(CFileSpec()));
  }
  AdsorptiveFileCatalog::Instance().Clear();
  auto shell = std::make_shared<seltest::CShell>();
  shell->dataDir.SetFolder(CFileSpec::FromNative(dir.Path()).GetFullPath());
  InstallDocumentShell(shell);
  // The model has no blends.
  RegisterSubsetOptions(CStr(u"Zadoravo"),
                        std::make_shared<CSubsetOptions>(CSubsetOptions::FromFlags({{8194, true}, {8196, false}})));
  SelectSubsetOptions(CStr(u"Zadoravo"));
  plat::MainFrame main;
  main.Create(u"zadoravo", {0, 0, 1100, 720});
  plat::SetMainWindow(&main);
  CDocumentContainer::SetPageProvider(nullptr);
  {
    auto* record = new CAdsorptiveDataSubset(CFileSpec::FromNative(dir.File("ads/Ar.ADP")), HRX_EDIT);
    CDocumentContainer container(record, true);
    ASSERT_TRUE(container.Create({0, 0, 1060, 680}, &main));
    ui.Show(main);
    container.ShowWindow(true);
    ui.Process();
    ASSERT_FALSE(record->GetSubsetOptions().IsOn(8196));
    CAdsParamEditor* page = OpenDubininAdsEditor(table, &container);
    ASSERT_NE(page, nullptr);
    const CMnemonicSet& formList = page->GetFields().GetCombo(0)->GetMnemonicSet();
    EXPECT_EQ(formList.count(CStr(u"ArB")), 0u) << "the form view lists no blend";
    EXPECT_EQ(formList.count(CStr(u"Ar")), 1u);

    CAdsParamDlg dlg(IDD_DUBININ_ADS_PARAMS, page, table, CUnits());
    EXPECT_EQ(dlg.GetFields().GetCombo(3)->GetMnemonicSet().count(CStr(u"ArB")), 0u)
        << "nor the dialog opened over it";
    const SAdsAttributeFilter hk = AdsorbateBlendFilter(&dlg);
    EXPECT_EQ(hk.attribute, 10);
    EXPECT_TRUE(hk.mustEqual);
    CHKPhysicalParams physical;
    physical.Reset();
    HKAdsOptionsEditor hkDialog(nullptr, physical, true, hk);
    auto* adsorbates = dynamic_cast<CGasMnemonicComboBox*>(hkDialog.FindFieldByKey(true, IDC_HKADS_ADSORBATE));
    ASSERT_NE(adsorbates, nullptr);
    EXPECT_EQ(adsorbates->GetMnemonicSet().count(CStr(u"ArB")), 0u);
    EXPECT_EQ(adsorbates->GetMnemonicSet().count(CStr(u"Ar")), 1u);
  }
  CAdsParamDlg alone(IDD_DUBININ_ADS_PARAMS, nullptr, table, CUnits());
  EXPECT_EQ(alone.GetFields().GetCombo(0)->GetMnemonicSet().count(CStr(u"ArB")), 1u);
  plat::SetMainWindow(nullptr);
  InstallDocumentShell(nullptr);
  ResetSubsetOptionsForTests();
}
