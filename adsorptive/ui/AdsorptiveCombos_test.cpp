#include "adsorptive/ui/AdsorptiveCombos.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "adsorptive/AdsorptiveDataSubset.h"
#include "adsorptive/GasDescription.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SubsetOptions.h"
#include "documents/ui/FileLibraries.h"
#include "forms/testing/FormTestDialog.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/testing/UiHarness.h"

namespace {

using formstest::Id;

class AdsComboTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSubsetOptionsForTests();
    AdsorptiveFileCatalog::Instance().Clear();
    files = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    plat::MakeDirs(dir.File("ads"));
    files->GetFileTypeDirectoryInfo(0).SetDirectory(CFileSpec::FromNative(dir.File("ads") + "/").GetFolder());
    Write("Ar.ADP", u"Argon", u"Ar", 1.4);
    Write("Kr.ADP", u"Krypton", u"Kr", 2.0);
    Write("kr2.ADP", u"Krypton (old)", u"KR", 2.1);
    Write("Mix.ADP", u"Argon blend", u"ArB", 1.5, true);
    Write("H2O.ADP", u"Water", u"H2O", 0.9, false, kDosingVapor);
  }
  void TearDown() override {
    dlg.reset();
    AdsorptiveFileCatalog::Instance().Clear();
    files.reset();
    g_pFileSubsystem = nullptr;
    CFileManager::Destroy();
  }
  void Write(const std::string& file, const char16_t* name, const char16_t* mnemonic, double mfc, bool blend = false,
             EDosingMode mode = kDosingNormal) {
    CAdsorptiveDataSubset f(Path(file), HRX_EDIT);
    f.SetName(CStr(name));
    f.SetMnemonic(CStr(mnemonic));
    f.Data().mfcConstant.SetValue(mfc);
    f.Data().isBlend = blend ? 1 : 0;
    f.SetDosingMode(mode);
    ASSERT_TRUE(f.SaveAs(CFileSpec()));
  }
  CFileSpec Path(const std::string& file) { return CFileSpec::FromNative(dir.File("ads/" + file)); }
  // The combo on the test form's combo control, its window made.
  template <class T>
  T& Show(T* combo) {
    dlg = std::make_unique<formstest::FormDialog>(Id("IDD_LISTS_TEST"));
    dlg->AddField(combo);
    EXPECT_TRUE(dlg->Create());
    ui.Show(*dlg);
    return *combo;
  }
  static std::vector<std::u16string> Texts(CQdComboBoxField& c) {
    std::vector<std::u16string> out;
    for (int i = 0; i < c.GetCount(); ++i) out.push_back(c.GetText(i).Std());
    return out;
  }
  static int IndexOf(CQdComboBoxField& c, const char16_t* text) { return c.FindStringExact(CStr(text)); }
  void Choose(CQdComboBoxField& c, const char16_t* text) {
    const int i = IndexOf(c, text);
    ASSERT_GE(i, 0) << CStr(text).ToUtf8();
    ui.SelectListItem(*dlg, c.GetControlId(), i);
  }
  void Break(const std::string& file) { ASSERT_EQ(plat::WriteFileAtomic(dir.File("ads/" + file), std::string(300, '\x7f')), 0); }

  plat::testing::TempDir dir;
  std::unique_ptr<CFileSubsystem> files;
  plat::testing::UiHarness ui;
  std::unique_ptr<formstest::FormDialog> dlg;
  const int comboId = Id("IDC_LT_UNIT");
};

TEST_F(AdsComboTest, GasComboMergesItsNameWithTheFileAndOffersTheDefault) {
  GasDescription gas(CStr(u"Argon"), CStr(u"Ar"), 1.0, 900);
  auto& combo = Show(new CGasDescriptionComboBox(comboId, &gas, true));
  combo.Load();
  // The bound name is the file's entry, selected; the default gas follows.
  const auto texts = Texts(combo);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), u"Argon"), 1);
  ASSERT_EQ(combo.GetCurSel(), IndexOf(combo, u"Argon"));
  EXPECT_GE(combo.GetItemData(combo.GetCurSel()), 0);
  const CStr defaultName = GasDescription::Default().GetName();
  ASSERT_GE(combo.FindStringExact(defaultName), 0);
  EXPECT_EQ(combo.GetItemData(combo.FindStringExact(defaultName)), kAdsDefaultGasItem);

  // A name no file bears: its own entry without a file, which changes nothing.
  gas.SetName(CStr(u"Xenon"));
  combo.Load();
  EXPECT_EQ(combo.GetItemData(IndexOf(combo, u"Xenon")), kAdsNoFileItem);
  Choose(combo, u"Xenon");
  EXPECT_EQ(gas.GetName(), u"Xenon");

  Choose(combo, u"Krypton");
  EXPECT_EQ(gas.GetName(), u"Krypton");
  EXPECT_EQ(gas.GetMnemonic(), u"Kr");
  EXPECT_EQ(combo.GetText(combo.GetCurSel()), u"Krypton");

  ui.SelectListItem(*dlg, comboId, combo.FindStringExact(defaultName));
  EXPECT_EQ(gas.GetName(), defaultName);
  EXPECT_TRUE(ui.TakeMessageBoxTexts().empty());
}

TEST_F(AdsComboTest, AnUnreadableChoiceIsReportedAndLeavesTheBindingAlone) {
  GasDescription gas(CStr(u"Argon"), CStr(u"Ar"), 1.0, 900);
  auto& combo = Show(new CGasDescriptionComboBox(comboId, &gas, false));
  combo.Load();
  Break("Kr.ADP");  // the cache still names it
  ui.AnswerNextMessageBox(plat::IDOK);
  Choose(combo, u"Krypton");
  EXPECT_EQ(ui.TakeMessageBoxTexts().size(), 1u);
  EXPECT_EQ(gas.GetName(), u"Argon");
  EXPECT_EQ(gas.GetMnemonic(), u"Ar");
  EXPECT_EQ(combo.GetText(combo.GetCurSel()), u"Argon");

  CAdsorptiveDataSubset local;
  local.SetName(CStr(u"Argon"));
  local.SetMnemonic(CStr(u"Ar"));
  auto& lc = Show(new CLocalAdsorptiveCombo(comboId, &local));
  lc.Load();
  ui.AnswerNextMessageBox(plat::IDOK);
  Choose(lc, u"Krypton");
  EXPECT_EQ(ui.TakeMessageBoxTexts().size(), 1u);
  EXPECT_EQ(local.GetMnemonic(), u"Ar");
}

TEST_F(AdsComboTest, VapourFilterOfTheChemisorptionGasCombo) {
  // A file the cache knows no dosing mode of is listed either way.
  Write("He.ADP", u"Helium", u"He", 1.45);
  ASSERT_NE(CFileManager::Get(), nullptr);
  CFileManager::Get()->SetCachedAttribute(Path("He.ADP"), 11, CStr());
  struct {
    bool vaporOnly;
    bool water, argon;
  } cases[] = {{true, true, false}, {false, false, true}};
  for (const auto& c : cases) {
    GasDescription gas;
    dlg = std::make_unique<formstest::FormDialog>(Id("IDD_LISTS_TEST"));
    CGasDescriptionComboBox* combo = AddGasDescriptionCombo(*dlg, comboId, gas, c.vaporOnly);
    ASSERT_NE(combo, nullptr);
    ASSERT_TRUE(dlg->Create());
    combo->Load();
    EXPECT_EQ(IndexOf(*combo, u"Water") >= 0, c.water) << c.vaporOnly;
    EXPECT_EQ(IndexOf(*combo, u"Argon") >= 0, c.argon) << c.vaporOnly;
    EXPECT_GE(IndexOf(*combo, u"Helium"), 0) << c.vaporOnly;
    EXPECT_LT(IndexOf(*combo, u"Browse..."), 0);
  }
}

TEST_F(AdsComboTest, LocalComboCopiesTheChoiceAndRestoresItsSnapshot) {
  CAdsorptiveDataSubset local;
  local.SetName(CStr(u"Own gas"));
  local.SetMnemonic(CStr(u"OG"));
  local.Data().mfcConstant.SetValue(0.7);
  auto* combo = new CLocalAdsorptiveCombo(comboId, &local);
  Show(combo);
  combo->Load();
  EXPECT_EQ(combo->GetText(combo->GetCurSel()), u"Own gas");
  EXPECT_EQ(combo->GetItemData(combo->GetCurSel()), kAdsNoFileItem);
  Choose(*combo, u"Argon");
  EXPECT_EQ(local.GetMnemonic(), u"Ar");
  EXPECT_DOUBLE_EQ(local.Data().mfcConstant.GetValue(), 1.4);
  Choose(*combo, u"Krypton");
  EXPECT_EQ(local.GetMnemonic(), u"Kr");
  // Switched off, the list stays as it is while the owner reloads.
  combo->EnableFillList(false);
  Write("CO2.ADP", u"Carbon dioxide", u"CO2", 0.7);
  combo->Load();
  EXPECT_LT(IndexOf(*combo, u"Carbon dioxide"), 0);
  combo->EnableFillList(true);
  combo->OnDropDown();  // the folder changed: the new file is listed
  EXPECT_GE(IndexOf(*combo, u"Carbon dioxide"), 0);

  combo->RestoreSnapshot();
  EXPECT_EQ(local.GetName(), u"Own gas");
  EXPECT_EQ(local.GetMnemonic(), u"OG");
  EXPECT_DOUBLE_EQ(local.Data().mfcConstant.GetValue(), 0.7);
}

TEST_F(AdsComboTest, ChemisorptionComboAdjustsAfterAChoice) {
  CAdsorptiveDataSubset local;
  int adjusted = 0;
  auto* combo = new CChemiAdsorptiveCombo(&local, comboId);
  combo->SetAfterSelection([&] { adjusted += local.GetMnemonic() == u"Ar" ? 1 : 100; });
  Show(combo);
  combo->Load();
  Choose(*combo, u"Argon");
  EXPECT_EQ(adjusted, 1);
}

TEST_F(AdsComboTest, MnemonicComboListsEachMnemonicOnceAndHonoursTheBlendFilter) {
  CSubsetOptions noBlends = CSubsetOptions::FromFlags({{8196, false}});
  CSubsetOptions blends = CSubsetOptions::FromFlags({{8196, true}});
  auto* combo = new CGasMnemonicComboBox(comboId, MakeBlendFilterFor(&noBlends), CStr(u"kr"));
  // Kr and KR are one; the blend ArB is left out.
  EXPECT_EQ(combo->GetMnemonicSet().size(), 3u);
  EXPECT_EQ(combo->GetMnemonicSet().count(CStr(u"ArB")), 0u);
  Show(combo);
  EXPECT_EQ(Texts(*combo), (std::vector<std::u16string>{u"Ar", u"H2O", u"Kr"}));
  EXPECT_EQ(combo->GetCurSel(), 2);  // the current mnemonic, whatever its case
  // Later additions: a known mnemonic only selects, a new one goes in, two blanks always.
  EXPECT_EQ(combo->AddItem(CStr(u"AR"), -1, true), 0);
  EXPECT_EQ(combo->GetCurSel(), 0);
  combo->AddItem(CStr(u"Xe"), -1, false);
  combo->AddItem(CStr(u"  "), -1, false);
  combo->AddItem(CStr(u"  "), -1, false);
  EXPECT_EQ(combo->GetCount(), 6);
  EXPECT_EQ(combo->GetMnemonicSet().count(CStr(u"xe")), 1u);

  CGasMnemonicComboBox all(comboId, MakeBlendFilterFor(&blends), CStr());
  EXPECT_EQ(all.GetMnemonicSet().count(CStr(u"ArB")), 1u);
  CGasMnemonicComboBox given(comboId, CMnemonicSet{CStr(u"N2"), CStr(u"n2"), CStr(u"O2")}, CStr(u"O2"));
  EXPECT_EQ(given.GetMnemonicSet().size(), 2u);
}

TEST_F(AdsComboTest, BlendComponentComboOffersPlainGasesButNeverTheRecordItself) {
  CStr component(u"Argon");
  dlg = std::make_unique<formstest::FormDialog>(Id("IDD_LISTS_TEST"));
  int changes = 0;
  CAdsBlendCombo* combo = AddBlendComponentCombo(*dlg, comboId, component, Path("kr2.ADP"), [&] { ++changes; });
  ASSERT_NE(combo, nullptr);
  ASSERT_TRUE(dlg->Create());
  ui.Show(*dlg);
  combo->Load();
  EXPECT_EQ(Texts(*combo), (std::vector<std::u16string>{u"Argon", u"Krypton"}));
  EXPECT_EQ(combo->GetCurSel(), 0);
  ui.SelectListItem(*dlg, comboId, 1);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(combo->SelectedFile().GetFileName(), CStr(u"Kr.ADP"));
  EXPECT_EQ(component, u"Krypton");
}

// A record file whose name differs from a gas file's only in case is another
// file: that gas stays on offer.
TEST_F(AdsComboTest, BlendComponentComboKeepsAGasWhosePathDiffersOnlyInCase) {
  CStr component(u"Argon");
  dlg = std::make_unique<formstest::FormDialog>(Id("IDD_LISTS_TEST"));
  CAdsBlendCombo* combo = AddBlendComponentCombo(*dlg, comboId, component, Path("KR.ADP"), [] {});
  ASSERT_NE(combo, nullptr);
  ASSERT_TRUE(dlg->Create());
  ui.Show(*dlg);
  combo->Load();
  const std::vector<std::u16string> texts = Texts(*combo);
  EXPECT_NE(std::find(texts.begin(), texts.end(), u"Krypton"), texts.end());
}

TEST_F(AdsComboTest, NoviceSubEditorReadsTheChosenFileIntoTheRecord) {
  CAdsorptiveDataSubset record;
  record.SetName(CStr(u"Argon"));
  dlg = std::make_unique<formstest::FormDialog>(Id("IDD_LISTS_TEST"));
  CNoviceAdsDataSubEditor* sub = AddNoviceAdsDataSubEditor(record, *dlg, comboId);
  ASSERT_NE(sub, nullptr);
  ASSERT_NE(sub->GetCombo(), nullptr);
  ASSERT_TRUE(dlg->Create());
  ui.Show(*dlg);
  sub->GetCombo()->Load();
  EXPECT_EQ(sub->GetCombo()->GetText(sub->GetCombo()->GetCurSel()), u"Argon");
  EXPECT_FALSE(dlg->IsModified());
  Choose(*sub->GetCombo(), u"Water");
  EXPECT_EQ(record.GetMnemonic(), u"H2O");
  EXPECT_TRUE(dlg->IsModified());

  dlg->SetModified(false);
  Break("Ar.ADP");
  ui.AnswerNextMessageBox(plat::IDOK);
  Choose(*sub->GetCombo(), u"Argon");
  EXPECT_EQ(ui.TakeMessageBoxTexts().size(), 1u);
  EXPECT_EQ(record.GetMnemonic(), u"H2O");
  EXPECT_FALSE(dlg->IsModified());
}

}  // namespace

namespace {

// The program's reader of shell libraries, installed for one test.
struct SLibraryReader {
  SLibraryReader() {
    CFileManager::SetLibraryFolderSource(
        [](const CFileSpec& library, std::vector<CFileSpec>& folders) { return GetLibraryFolders(library, folders) == 0; });
  }
  ~SLibraryReader() { CFileManager::SetLibraryFolderSource({}); }
};

}  // namespace

// The adsorptive folder is a library of two folders, the second still
// empty: a file put there later is listed at the next look, as is one put
// into the first.
TEST_F(AdsComboTest, EveryFolderOfALibraryIsWatchedFromTheStart) {
  SLibraryReader reader;
  plat::MakeDirs(dir.File("lab/shipped"));
  plat::MakeDirs(dir.File("lab/own"));
  const CFileSpec shipped = CFileSpec::FromNative(dir.File("lab/shipped") + "/");
  const CFileSpec own = CFileSpec::FromNative(dir.File("lab/own") + "/");
  const CFileSpec library = CFileSpec::FromNative(dir.File("lab/Adsorptives.library-ms"));
  ASSERT_TRUE(WriteLibraryFile(library, {shipped, own}, 0));
  auto write = [](const CFileSpec& file, const char16_t* name, const char16_t* mnemonic) {
    CAdsorptiveDataSubset f(file, HRX_EDIT);
    f.SetName(CStr(name));
    f.SetMnemonic(CStr(mnemonic));
    return f.SaveAs(CFileSpec());
  };
  ASSERT_TRUE(write(CFileSpec::FromNative(dir.File("lab/shipped/Ne.ADP")), u"Neon", u"Ne"));
  files->GetFileTypeDirectoryInfo(0).SetPath(library);
  ASSERT_TRUE(files->GetFileTypeDirectoryInfo(0).IsLibrary());
  AdsorptiveFileCatalog::Instance().Clear();
  EXPECT_EQ(CollectAdsorptiveMnemonics({}), CMnemonicSet({CStr(u"Ne")}));

  ASSERT_TRUE(write(CFileSpec::FromNative(dir.File("lab/own/Xe.ADP")), u"Xenon", u"Xe"));
  EXPECT_EQ(CollectAdsorptiveMnemonics({}), CMnemonicSet({CStr(u"Ne"), CStr(u"Xe")}))
      << "the file in the folder that held none is seen";
  ASSERT_TRUE(write(CFileSpec::FromNative(dir.File("lab/shipped/Kr.ADP")), u"Krypton", u"Kr"));
  EXPECT_EQ(CollectAdsorptiveMnemonics({}).size(), 3u);
  auto* combo = new CGasMnemonicComboBox(comboId, SAdsAttributeFilter{}, CStr(u"Xe"));
  Show(combo);
  EXPECT_GE(IndexOf(*combo, u"Xe"), 0);
  EXPECT_GE(IndexOf(*combo, u"Ne"), 0);
}
