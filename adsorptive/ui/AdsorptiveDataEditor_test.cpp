#include "adsorptive/ui/AdsorptiveDataEditor.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "adsorptive/AdsorptiveDataSubset.h"
#include "adsorptive/AdsorptiveFileCatalog.h"
#include "adsorptive/StandardAdsorptives.h"
#include "adsorptive/ui/MassSpectrumModalEditor.h"
#include "core/FormatText.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "forms/Container.h"
#include "forms/QdComboField.h"
#include "platform/ui/Application.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "services/Digest.h"
#include "services/ProtectedFile.h"

using plat::testing::UiHarness;

namespace {

CSubsetOptions With(std::initializer_list<int> on) {
  std::vector<std::pair<int, bool>> flags;
  for (int id = 8192; id <= 8217; ++id) flags.emplace_back(id, std::find(on.begin(), on.end(), id) != on.end());
  return CSubsetOptions::FromFlags(flags);
}

class AdsFrame : public CContainer {
 public:
  AdsFrame(CAdsorptiveDataSubset& r, CSubsetOptions o, SAdsEditorContext c = {})
      : record_(r), options_(std::move(o)), context_(c) {}
  bool CreateContents() override {
    CContainer::CreateContents();
    page = new CAdsorptiveDataEditor(this, record_, CFileSpec(u"Z:\\tmp\\ads-test\\N2.ADP"), options_, context_);
    ShowPage(0);
    return true;
  }
  CAdsorptiveDataEditor* page = nullptr;

 private:
  CAdsorptiveDataSubset& record_;
  CSubsetOptions options_;
  SAdsEditorContext context_;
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

TEST(AdsorptiveDataEditor, ModelOptionsShapeTheFormAndVaporLimitsTheManifold) {
  UiHarness ui;
  Desktop desk;
  const int saved = UnitSelection_GasPressure()->GetCurrent();
  UnitSelection_GasPressure()->Select(34);  // mmHg
  struct SCase {
    const char* name;
    CSubsetOptions options;
    std::vector<int> visible, hidden;
  } cases[] = {
      {"plain", With({8193, 8194, 8195, 8199, 8209, 8213}), {111, 122, 107, 117, 160, 213, 110, 121}, {140, 153, 169}},
      {"vapour dosing", With({8194, 8200, 8201, 8202, 8203, 8204, 8210}), {140, 141, 142, 143, 100, 111},
       {144, 117, 122, 160}},
  };
  for (const SCase& c : cases) {
    CAdsorptiveDataSubset record;
    record.SetMnemonic(CStr(u"N2"));
    record.Data().maxManifoldPressure.SetValue(900);
    AdsFrame frame(record, c.options);
    ASSERT_TRUE(frame.CreateFrame({0, 0, 820, 560}, &desk.main)) << c.name;
    frame.ShowFrame(true);
    ui.Show(desk.main);
    frame.ActivateFrame();
    ui.Process();
    ui.Process();
    ASSERT_TRUE(frame.page) << c.name;
    for (int id : c.visible) EXPECT_TRUE(ui.IsVisible(*frame.page, id)) << c.name << " " << id;
    for (int id : c.hidden) EXPECT_FALSE(ui.IsVisible(*frame.page, id)) << c.name << " " << id;
    std::string shot = std::string("ads-editor-") + c.name + ".png";
    std::replace(shot.begin(), shot.end(), ' ', '-');
    EXPECT_TRUE(ui.Grab(frame, UiHarness::OutputPath(shot), false)) << shot;
    if (std::string(c.name) == "plain") {
      // Import from the editor: a signed file updates the record and marks the page modified.
      plat::testing::TempDir dir;
      const std::string json = R"({"name":"Imported","mnemonic":"IMP","version":"8","correct FS":false,)"
                               R"("dosing":{"max pressure":850,"method":"normal","charge from inlet":false,)"
                               R"("purify":false,"vapor source temp":30,"control vapor temp":false},)"
                               R"("vapor pressure":{"calculate":false,"Antoine coefficients":[1,2,-3],)"
                               R"("temp range":[70,90]},"molecular weight":39.95,"cross-sectional area":0.142,)"
                               R"("hard-sphere diameter":0.34,"thermal conductivity":1,"MFC constant":1.4,)"
                               R"("mass spectrum":[[40,9999]],"use Kalrez":false,"number of atoms":1,)"
                               R"("specific heat capacity":1})";
      const std::string salt = GetProtectedFileSalt(nullptr);
      ASSERT_EQ(plat::WriteFileAtomic(dir.File("in.FPI"), NSecurity::DigestText(salt + json) + "\n" + json), 0);
      ui.AnswerNextFileDialog(CStr::FromUtf8(dir.File("in.FPI")).GetString());
      frame.page->ImportInterchangeFile();
      ui.Process();
      EXPECT_EQ(record.GetMnemonic(), u"IMP");
      EXPECT_DOUBLE_EQ(record.Data().maxManifoldPressure.GetValue(), 850);
      EXPECT_TRUE(frame.page->IsModified());
    }
    if (std::string(c.name) == "vapour dosing") {
      EXPECT_EQ(frame.page->ManifoldMaximum(), 1050.0);
      EXPECT_FALSE(ui.IsEnabled(*frame.page, 143));  // 900 mmHg is too much for vapour
      record.Data().maxManifoldPressure.SetValue(700);
      record.Data().chargeFromInlet = 1;
      record.Data().dosingMode = kDosingVapor;
      frame.page->OnDosingModeChanged();
      EXPECT_TRUE(ui.IsEnabled(*frame.page, 143));
      EXPECT_EQ(frame.page->ManifoldMaximum(), 800.0);
      EXPECT_EQ(record.Data().chargeFromInlet, 0);
    }
  }
  UnitSelection_GasPressure()->Select(saved);
}


// The flow-controller field follows the compressibility table's constant,
// not the record's own value.
TEST(AdsorptiveDataEditor, TheFlowControllerFieldNeedsTheTablesConstant) {
  UiHarness ui;
  Desktop desk;
  ui.Show(desk.main);
  const struct {
    double tableConstant, recordConstant;
    bool enabled;
  } cases[] = {{0.0, 1.4, false}, {-1.0, 1.4, false}, {1.2, 1.4, true}, {1.2, 0.01, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tableConstant << " / " << c.recordConstant);
    CAdsorptiveDataSubset record;
    record.SetMnemonic(CStr(u"N2"));
    record.GetCompressibilityTable().valueA_ = c.tableConstant;
    record.Data().mfcConstant.SetValue(c.recordConstant);
    AdsFrame frame(record, With({8193, 8194, 8195, 8199, 8209, 8213}));
    ASSERT_TRUE(frame.CreateFrame({0, 0, 820, 560}, &desk.main));
    frame.ShowFrame(true);
    ui.Process();
    ASSERT_TRUE(frame.page);
    ASSERT_TRUE(ui.IsVisible(*frame.page, 107));
    EXPECT_EQ(ui.IsEnabled(*frame.page, 107), c.enabled);
  }
}

CSubsetOptions OnlyRanges(std::initializer_list<std::pair<int, int>> ranges) {
  std::vector<std::pair<int, bool>> flags;
  for (int id = 8192; id <= 8217; ++id) {
    bool on = false;
    for (const auto& [a, b] : ranges) on = on || (id >= a && id <= b);
    flags.emplace_back(id, on);
  }
  return CSubsetOptions::FromFlags(flags);
}

// Four model groups of the gas-adsorption table: what the form shows and
// enables under each.
TEST(AdsorptiveDataEditor, ControlsShownAndEnabledByModelGroup) {
  UiHarness ui;
  Desktop desk;
  ui.Show(desk.main);
  const int saved = UnitSelection_GasPressure()->GetCurrent();
  UnitSelection_GasPressure()->Select(34);  // mmHg
  struct SCase {
    const char* name;
    CSubsetOptions options;
    double manifoldMax;
    std::vector<int> visible, hidden, enabled, disabled;
  } cases[] = {
      {"group 0",
       OnlyRanges({{8192, 8192}, {8194, 8194}, {8196, 8200}, {8202, 8202}, {8204, 8204}, {8206, 8206}, {8209, 8209},
                   {8212, 8213}, {8216, 8217}}),
       925.0,
       {130, 114, 111, 122, 116, 119, 150, 151, 109, 128, 110, 121, 117, 105, 140, 141, 143},
       {107, 153, 142, 144, 100, 120, 101, 125, 169, 172, 177, 160, 165, 167, 188, 213},
       {109, 140, 143},
       {117, 105}},
      {"group 3", OnlyRanges({{8196, 8197}, {8209, 8209}, {8216, 8217}}), 925.0,
       {130, 114, 117, 105},
       {111, 122, 116, 119, 150, 109, 128, 110, 121, 140, 169, 172, 160, 188},
       {},
       {}},
      {"group 6",
       OnlyRanges({{8194, 8194}, {8196, 8200}, {8204, 8204}, {8209, 8210}, {8212, 8213}, {8216, 8216}}), 1050.0,
       {111, 122, 116, 150, 128, 110, 121, 117, 140, 141},
       {109, 142, 143, 144, 107, 153, 160},
       {140, 141},
       {}},
      {"group 8",
       OnlyRanges({{8192, 8192}, {8194, 8200}, {8202, 8202}, {8204, 8204}, {8206, 8206}, {8209, 8209}, {8212, 8213},
                   {8215, 8216}}),
       925.0,
       {111, 160, 162, 165, 166, 167, 168, 188, 213, 140, 141, 143, 161},
       {107, 142, 169, 172, 177},
       {160, 213},
       {162, 165, 167, 188}},
  };
  for (const SCase& c : cases) {
    CAdsorptiveDataSubset record;
    record.SetMnemonic(CStr(u"N2"));
    record.SetName(CStr(u"Nitrogen"));
    record.Data().maxManifoldPressure.SetValue(700);
    AdsFrame frame(record, c.options);
    ASSERT_TRUE(frame.CreateFrame({0, 0, 1040, 640}, &desk.main)) << c.name;
    frame.ShowFrame(true);
    frame.ActivateFrame();
    for (int i = 0; i < 3; ++i) ui.Process();
    ASSERT_TRUE(frame.page) << c.name;
    for (int id : c.visible) EXPECT_TRUE(ui.IsVisible(*frame.page, id)) << c.name << " shows " << id;
    for (int id : c.hidden) EXPECT_FALSE(ui.IsVisible(*frame.page, id)) << c.name << " hides " << id;
    for (int id : c.enabled) EXPECT_TRUE(ui.IsEnabled(*frame.page, id)) << c.name << " enables " << id;
    for (int id : c.disabled) EXPECT_FALSE(ui.IsEnabled(*frame.page, id)) << c.name << " disables " << id;
    EXPECT_EQ(frame.page->ManifoldMaximum(), c.manifoldMax) << c.name;
    std::string shot = std::string("ads-editor-") + c.name + ".png";
    std::replace(shot.begin(), shot.end(), ' ', '-');
    EXPECT_TRUE(ui.Grab(frame, UiHarness::OutputPath(shot), false)) << shot;
  }
  UnitSelection_GasPressure()->Select(saved);
}

// The correction radio, the vapour-pressure group and the reference data:
// what each choice enables.
TEST(AdsorptiveDataEditor, CorrectionVaporRelationAndLiveReferenceRules) {
  UiHarness ui;
  Desktop desk;
  ui.Show(desk.main);
  const CSubsetOptions options =
      OnlyRanges({{8192, 8192}, {8194, 8194}, {8198, 8199}, {8202, 8202}, {8209, 8209}, {8214, 8214}});
  {
    CAdsorptiveDataSubset record;
    record.SetMnemonic(CStr(u"H2O"));
    record.Data().compressibilityCorrection = kCorrectionFromData;
    record.Data().vaporPressureRelation = kVaporPressureFromData;
    AdsFrame frame(record, options);
    ASSERT_TRUE(frame.CreateFrame({0, 0, 1040, 640}, &desk.main));
    frame.ShowFrame(true);
    frame.ActivateFrame();
    for (int i = 0; i < 3; ++i) ui.Process();
    CAdsorptiveDataEditor& page = *frame.page;
    // From the data: free-space correction offered, factors not typed.
    EXPECT_TRUE(ui.IsEnabled(page, 109));
    EXPECT_FALSE(ui.IsEnabled(page, 117));
    EXPECT_FALSE(ui.IsEnabled(page, 105));
    ui.Click(page, 151);
    EXPECT_EQ(record.Data().compressibilityCorrection, kCorrectionFromFactors);
    EXPECT_FALSE(ui.IsEnabled(page, 109));
    EXPECT_TRUE(ui.IsEnabled(page, 117));
    EXPECT_TRUE(ui.IsEnabled(page, 105));
    EXPECT_FALSE(ui.IsEnabled(page, 110));  // nothing to import into factors
    // The vapour check (no dosing choice under these options) opens the relation.
    EXPECT_TRUE(ui.IsVisible(page, 169));
    EXPECT_FALSE(ui.IsEnabled(page, 172));
    ui.Click(page, 169);
    EXPECT_TRUE(page.IsVapor());
    EXPECT_EQ(record.Data().dosingMode, kDosingVapor);
    EXPECT_TRUE(ui.IsEnabled(page, 172));
    EXPECT_FALSE(ui.IsEnabled(page, 177));
    ui.Click(page, 173);
    EXPECT_EQ(record.Data().vaporPressureRelation, kVaporPressureAntoine);
    for (int id : {175, 177, 179, 181, 183, 186}) EXPECT_TRUE(ui.IsEnabled(page, id)) << id;
    EXPECT_TRUE(ui.Grab(frame, UiHarness::OutputPath("ads-editor-vapour-relation.png"), false));
    ui.Click(page, 169);
    EXPECT_EQ(record.Data().dosingMode, kDosingNormal);
    EXPECT_FALSE(ui.IsEnabled(page, 177));
  }
  {
    // Compressibility from the reference library: no saturation table, no export.
    CAdsorptiveDataSubset record;
    record.SetMnemonic(CStr(u"N2"));
    SAdsEditorContext live;
    live.liveReference = true;
    AdsFrame frame(record, options, live);
    ASSERT_TRUE(frame.CreateFrame({0, 0, 1040, 640}, &desk.main));
    frame.ShowFrame(true);
    frame.ActivateFrame();
    for (int i = 0; i < 3; ++i) ui.Process();
    EXPECT_FALSE(ui.IsVisible(*frame.page, 119));
    EXPECT_FALSE(ui.IsEnabled(*frame.page, 116));
    EXPECT_FALSE(ui.IsEnabled(*frame.page, 121));
  }
}

class AdsEditorFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSubsetOptionsForTests();
    AdsorptiveFileCatalog::Instance().Clear();
    files = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    plat::MakeDirs(dir.File("ads"));
    files->GetFileTypeDirectoryInfo(0).SetDirectory(CFileSpec::FromNative(dir.File("ads") + "/").GetFolder());
  }
  void TearDown() override {
    AdsorptiveFileCatalog::Instance().Clear();
    files.reset();
    g_pFileSubsystem = nullptr;
    CFileManager::Destroy();
  }
  void Write(const std::string& file, const char16_t* name, const char16_t* mnemonic, double mfc, double conductivity,
             bool blend = false, EDosingMode mode = kDosingNormal) {
    CAdsorptiveDataSubset f(CFileSpec::FromNative(dir.File("ads/" + file)), HRX_EDIT);
    f.SetName(CStr(name));
    f.SetMnemonic(CStr(mnemonic));
    f.Data().mfcConstant.SetValue(mfc);
    f.Data().thermalConductivity.SetValue(conductivity);
    f.Data().molecularWeight.SetValue(blend ? 20 : 4);
    f.Data().isBlend = blend ? 1 : 0;
    f.SetDosingMode(mode);
    ASSERT_TRUE(f.SaveAs(CFileSpec()));
  }
  plat::testing::TempDir dir;
  std::unique_ptr<CFileSubsystem> files;
};

TEST_F(AdsEditorFilesTest, ABlendsMassSpectrumIsItsActiveGassWhenThatIsLoaded) {
  Write("He.ADP", u"Helium", u"He", 1.45, 0.15);
  Write("Ar.ADP", u"Argon", u"Ar", 1.4, 0.018);
  UiHarness ui;
  Desktop desk;
  ui.Show(desk.main);
  for (const bool withActive : {true, false}) {
    SCOPED_TRACE(withActive);
    CAdsorptiveDataSubset record;
    record.SetMnemonic(CStr(u"HeAr"));
    record.Data().isBlend = 1;
    record.Data().activeGasConcentration.SetValue(10);
    record.Data().activeGas = withActive ? CStr(u"Helium") : CStr();
    record.Data().balanceGas = CStr(u"Argon");
    AdsFrame frame(record, OnlyRanges({{8192, 8200}, {8202, 8202}, {8204, 8204}, {8209, 8213}}));
    ASSERT_TRUE(frame.CreateFrame({0, 0, 1040, 640}, &desk.main));
    frame.ShowFrame(true);
    for (int i = 0; i < 3; ++i) ui.Process();
    ASSERT_EQ(frame.page->GetActiveGas() != nullptr, withActive);
    std::u16string title;
    ui.OnNextModal([&](plat::Dialog& d) {
      title = d.GetWindowText();
      ui.Click(d, plat::IDCANCEL);
    });
    frame.page->OnMassSpectrumButton();
    EXPECT_EQ(title, CStr(FormatFromStringId(IDS_MASS_SPECTRUM_TITLE) % (withActive ? L"He" : L"HeAr")).Std());
  }
}

TEST_F(AdsEditorFilesTest, BlendComponentsComputeTheBlendAndABlendComponentTurnsItsLabelRed) {
  Write("He.ADP", u"Helium", u"He", 1.45, 0.15);
  Write("Ar.ADP", u"Argon", u"Ar", 1.4, 0.018);
  Write("Mix.ADP", u"Old blend", u"OB", 1.0, 0.05, true);
  Write("Kr.ADP", u"Krypton mode 4", u"Kr", 1.2, 0.01, false, kDosingMode4);
  UiHarness ui;
  Desktop desk;
  CAdsorptiveDataSubset record;
  record.SetMnemonic(CStr(u"HeAr"));
  record.SetName(CStr(u"Helium in argon"));
  record.Data().isBlend = 1;
  record.Data().activeGasConcentration.SetValue(100);
  record.Data().activeGas = CStr(u"Helium");
  record.Data().balanceGas = CStr(u"Argon");
  AdsFrame frame(record, OnlyRanges({{8192, 8200}, {8202, 8202}, {8204, 8204}, {8209, 8213}}));
  ui.Show(desk.main);
  ASSERT_TRUE(frame.CreateFrame({0, 0, 1040, 640}, &desk.main));
  frame.ShowFrame(true);
  frame.ActivateFrame();
  for (int i = 0; i < 3; ++i) ui.Process();
  CAdsorptiveDataEditor& page = *frame.page;
  // The component lists never offer blends.
  auto* balance = dynamic_cast<CQdComboBoxField*>(page.FindField(IDC_ADS_BALANCE_GAS));
  ASSERT_NE(balance, nullptr);
  EXPECT_LT(balance->FindStringExact(CStr(u"Old blend")), 0);
  EXPECT_GE(balance->FindStringExact(CStr(u"Argon")), 0);
  ASSERT_NE(page.GetActiveGas(), nullptr);
  ASSERT_NE(page.GetBalanceGas(), nullptr);
  // All active gas: the blend takes the active gas's constant and conductivity.
  page.OnActiveGasSelected();
  EXPECT_DOUBLE_EQ(record.Data().mfcConstant.GetValue(), 1.45);
  EXPECT_NEAR(record.Data().thermalConductivity.GetValue(), 0.15, 1e-9);
  EXPECT_EQ(record.GetMnemonic(), u"HeAr");  // its own name and mnemonic stay
  EXPECT_EQ(record.GetName(), u"Helium in argon");
  EXPECT_DOUBLE_EQ(record.Data().molecularWeight.GetValue(), 4);  // the active gas's, and shown
  EXPECT_EQ(ui.Text(page, 132).substr(0, 1), u"4");
  EXPECT_EQ(page.GetComponentHint().IsEmpty(), false);
  record.Data().activeGasConcentration.SetValue(0);
  page.OnBalanceGasSelected();
  EXPECT_DOUBLE_EQ(record.Data().mfcConstant.GetValue(), 1.4);
  EXPECT_FALSE(page.IsComponentInError(IDC_ADS_BALANCE_GAS));
  plat::Color color = 0;
  EXPECT_FALSE(page.GetDlgItem(IDC_ADS_BALANCE_LABEL)->GetTextColor(color));
  EXPECT_TRUE(ui.IsEnabled(page, 188));

  // A component that is not dosed normally: red label, no blend editor.
  ui.SelectListItem(page, IDC_ADS_BALANCE_GAS, balance->FindStringExact(CStr(u"Krypton mode 4")));
  EXPECT_EQ(record.Data().balanceGas, u"Krypton mode 4");
  EXPECT_TRUE(page.IsComponentInError(IDC_ADS_BALANCE_GAS));
  ASSERT_TRUE(page.GetDlgItem(IDC_ADS_BALANCE_LABEL)->GetTextColor(color));
  EXPECT_EQ(color, plat::Rgb(255, 0, 0));
  EXPECT_FALSE(ui.IsEnabled(page, 188));
  EXPECT_TRUE(ui.Grab(frame, UiHarness::OutputPath("ads-editor-blend-error.png"), false));

  // The active gas's file became unreadable: a reload goes on without it, silently.
  ASSERT_EQ(plat::WriteFileAtomic(dir.File("ads/He.ADP"), std::string(300, '\x7f')), 0);
  page.UpdateFields();
  EXPECT_EQ(page.GetActiveGas(), nullptr);
  EXPECT_TRUE(ui.TakeMessageBoxTexts().empty());
}

TEST_F(AdsEditorFilesTest, TheSelectorReadsTheChosenFileAndRefusesAnUnreadableOne) {
  Write("Ar.ADP", u"Argon", u"Ar", 1.4, 0.018);
  Write("He.ADP", u"Helium", u"He", 1.45, 0.15);
  UiHarness ui;
  Desktop desk;
  CAdsorptiveDataSubset record;
  record.SetMnemonic(CStr(u"N2"));
  record.SetName(CStr(u"Nitrogen"));
  AdsFrame frame(record, With({8194}));
  ui.Show(desk.main);
  ASSERT_TRUE(frame.CreateFrame({0, 0, 1040, 640}, &desk.main));
  frame.ShowFrame(true);
  frame.ActivateFrame();
  ui.Process();
  auto* combo = dynamic_cast<CQdComboBoxField*>(frame.page->FindField(IDC_ADS_SELECTOR));
  ASSERT_NE(combo, nullptr);
  combo->Load();
  ui.SelectListItem(*frame.page, IDC_ADS_SELECTOR, combo->FindStringExact(CStr(u"Argon")));
  EXPECT_EQ(record.GetMnemonic(), u"Ar");
  EXPECT_TRUE(frame.page->IsModified());
  EXPECT_EQ(ui.Text(*frame.page, 114), u"Ar");

  frame.page->SetModified(false);
  ASSERT_EQ(plat::WriteFileAtomic(dir.File("ads/He.ADP"), std::string(300, '\x7f')), 0);
  ui.AnswerNextMessageBox(plat::IDOK);
  ui.SelectListItem(*frame.page, IDC_ADS_SELECTOR, combo->FindStringExact(CStr(u"Helium")));
  EXPECT_EQ(ui.TakeMessageBoxTexts().size(), 1u);
  EXPECT_EQ(record.GetMnemonic(), u"Ar");
  EXPECT_FALSE(frame.page->IsModified());
}

}  // namespace

namespace {

// Answers the next file dialog with path (cancels it when empty) and tells
// the folder it opened in and the text of its OK button.
void AnswerAndLook(UiHarness& ui, const std::string& path, std::u16string& folder, std::u16string& okText) {
  ui.OnNextModal([path, &folder, &okText](plat::Dialog& d) {
    auto* fd = dynamic_cast<plat::FileDialog*>(&d);
    ASSERT_NE(fd, nullptr);
    folder = fd->GetFolder();
    if (plat::Window* ok = fd->GetDlgItem(plat::IDOK)) okText = ok->GetWindowText();
    if (path.empty()) {
      d.EndDialog(plat::IDCANCEL);
      return;
    }
    if (plat::Window* name = fd->GetDlgItem(plat::IDC_FD_NAME)) name->SetWindowText(CStr::FromUtf8(path).Std());
    fd->Accept();
    if (!fd->IsEnded()) fd->EndDialog(plat::IDCANCEL);
  });
}

}  // namespace

// Import and export start in the interchange folder; the import's button
// says what it does. A blend file is read into a form that shows both
// component combos: each combo ends on the file's component, the blend is
// worked out from them, and the reference data name the imported file. A
// written export says nothing.
TEST_F(AdsEditorFilesTest, InterchangeCommandsStartInTheirFolderAndABlendSelectsItsComponents) {
  Write("He.ADP", u"Helium", u"He", 1.45, 0.15);
  Write("Ar.ADP", u"Argon", u"Ar", 1.4, 0.018);
  // The interchange folder is the parameter folder, where the adsorptive
  // files are kept too.
  const std::string json = R"({"name":"Helium in argon","mnemonic":"HeAr","version":"8","correct FS":true,)"
                           R"("dosing":{"max pressure":850,"method":"normal","charge from inlet":false,)"
                           R"("purify":false,"vapor source temp":30,"control vapor temp":false},)"
                           R"("vapor pressure":{"calculate":false,"Antoine coefficients":[1,2,-3],)"
                           R"("temp range":[70,90]},"composition":[{"name":"Argon","active":false,"concentration":100},)"
                           R"({"name":"Helium","active":true,"concentration":100}]})";
  const std::string salt = GetProtectedFileSalt(nullptr);
  const std::string path = dir.File("ads/blend.FPI");
  ASSERT_EQ(plat::WriteFileAtomic(path, NSecurity::DigestText(salt + json) + "\n" + json), 0);

  UiHarness ui;
  Desktop desk;
  CAdsorptiveDataSubset record;
  record.SetMnemonic(CStr(u"OLD"));
  record.Data().isBlend = 1;
  record.Data().activeGas = CStr(u"Argon");
  record.Data().balanceGas = CStr(u"Helium");
  AdsFrame frame(record, OnlyRanges({{8192, 8200}, {8202, 8202}, {8204, 8204}, {8209, 8213}}));
  ui.Show(desk.main);
  ASSERT_TRUE(frame.CreateFrame({0, 0, 1040, 640}, &desk.main));
  frame.ShowFrame(true);
  frame.ActivateFrame();
  for (int i = 0; i < 3; ++i) ui.Process();
  CAdsorptiveDataEditor& page = *frame.page;
  auto* balance = dynamic_cast<CQdComboBoxField*>(page.FindField(IDC_ADS_BALANCE_GAS));
  auto* active = dynamic_cast<CQdComboBoxField*>(page.FindField(IDC_ADS_ACTIVE_GAS));
  ASSERT_TRUE(balance && active);

  std::u16string folder, okText;
  AnswerAndLook(ui, path, folder, okText);
  page.ImportInterchangeFile();
  ui.Process();
  EXPECT_EQ(CFileSpec(CStr(folder)).GetFolder(), CFileSpec::FromNative(dir.File("ads") + "/").GetFolder());
  EXPECT_EQ(okText, CStr(2421u).Std());
  const SAdsorptiveData& d = record.Data();
  EXPECT_EQ(record.GetMnemonic(), u"HeAr");
  EXPECT_EQ(d.isBlend, 1);
  EXPECT_EQ(d.activeGas, u"Helium");
  EXPECT_EQ(d.balanceGas, u"Argon");
  EXPECT_EQ(balance->GetText(balance->GetCurSel()), u"Argon");
  EXPECT_EQ(active->GetText(active->GetCurSel()), u"Helium");
  // All active gas: the blend has the helium's flow-controller constant.
  EXPECT_DOUBLE_EQ(d.mfcConstant.GetValue(), 1.45);
  EXPECT_EQ(d.referenceFluid, u"blend.FPI");
  EXPECT_TRUE(page.IsModified());

  // The export: its own title, the same folder, no message once written.
  CAdsorptiveDataSubset n2;
  ASSERT_TRUE(BuildStandardAdsorptive(CStr(u"N2"), n2.Data()));
  record.Data() = n2.Data();
  const std::string out = dir.File("ads/out.FPI");
  folder.clear();
  AnswerAndLook(ui, out, folder, okText);
  page.ExportInterchangeFile();
  ui.Process();
  EXPECT_EQ(CFileSpec(CStr(folder)).GetFolder(), CFileSpec::FromNative(dir.File("ads") + "/").GetFolder());
  std::string written;
  EXPECT_EQ(plat::ReadFile(out, written), 0);
  EXPECT_FALSE(written.empty());
}
