#include "gasads/ui/GasAdsReportOptEditor.h"

#include <gtest/gtest.h>

#include "core/FormatText.h"
#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "documents/testing/TestRecords.h"
#include "documents/ui/DocumentContainer.h"
#include "documents/ui/FileSelectCombo.h"
#include "documents/ui/testing/SelectorTestSupport.h"
#include "forms/QdListField.h"
#include "forms/QdNumericEditField.h"
#include "forms/testing/FormTestDialog.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/reports/GasAdsReportTypes.h"
#include "gasads/ui/NoviceReportsSubEditor.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;
using Ed = CGasAdsReportOptEditor;

namespace {

// A sample of the program's files with its gas-adsorption report options,
// over the registered list of report types.
class ReportOptionsPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    log = seltest::InstallRecordingLog();
    shell->dataDir = CFileSpec::FromNative(dir.Path() + "/");
    InstallDocumentShell(shell);
    GetDocumentShell().SetAppFlag(0);  // gas-adsorption reports are outputs
    fs = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(300, CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(304, CStr(u"Zadoravo"));
    fs->RegisterFileKind(SFileKind(0, u"Zadoravo", 2));
    ASSERT_TRUE(RegisterGasAdsReportTypes(*fs, GasAdsReportRows(), Spec("start.SMP")));
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 900, 700});
    plat::SetMainWindow(&main);
    InstallGasAdsReportOptEditor();
    CDocumentContainer::SetPageProvider([this](CDocumentContainer& c, CCoordSubset&, int, int) {
      if (!options->CreateFullEditor(&c)) return false;
      page = dynamic_cast<Ed*>(c.GetPages().back());
      return page != nullptr;
    });
  }
  void TearDown() override {
    container.reset();
    options.reset();
    sample = nullptr;
    CDocumentContainer::SetPageProvider(nullptr);
    CGasAdsReportOpt::SetFullEditorFactory(nullptr);
    plat::SetMainWindow(nullptr);
    fs.reset();
    g_pFileSubsystem = nullptr;
    InstallDocumentShell(nullptr);
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
  }
  CFileSpec Spec(const char* name) const { return CFileSpec::FromNative(dir.File(name)); }
  CReportListBase& List() const { return *GetGasAdsReportList(); }
  void Open(bool transpirationModel) {
    sample = new doctest::CTestRecord(Spec("zeolite.smp"), HRX_EDIT);
    sample->SetSubsetOptions({{CGasAdsReportOpt::kTranspirationOption, transpirationModel}});
    options = std::make_unique<CGasAdsReportOpt>(List(), sample);
    options->SelectReport(103);
    options->SelectReport(100);
    container = std::make_unique<CDocumentContainer>(sample, true);
    ASSERT_TRUE(container->Create({0, 0, 720, 560}, &main));
    ui.Show(main);
    container->ShowWindow(true);
    ui.Process();
    ASSERT_NE(nullptr, page);
  }
  void Retype(int id, std::u16string_view text) {
    ui.ClearText(*page, id);
    ui.Type(*page, id, text);
    ui.Tab();
    ui.Process();
  }

  plat::testing::TempDir dir;
  std::shared_ptr<seltest::CShell> shell = std::make_shared<seltest::CShell>();
  seltest::SLogHandles log;
  std::unique_ptr<CFileSubsystem> fs;
  plat::MainFrame main;
  UiHarness ui;
  doctest::CTestRecord* sample = nullptr;  // the container's
  std::unique_ptr<CGasAdsReportOpt> options;
  std::unique_ptr<CDocumentContainer> container;
  Ed* page = nullptr;
};

}  // namespace

TEST_F(ReportOptionsPageTest, ReportListTicksAndTheTranspirationFields) {
  Open(true);
  Ed& d = *page;
  plat::ListBox& list = *d.GetReportListField();
  ASSERT_EQ(25, list.GetCount());
  EXPECT_EQ(1, plat::GetListCheck(list, 0));   // summary
  EXPECT_EQ(0, plat::GetListCheck(list, 1));   // isotherm
  EXPECT_EQ(1, plat::GetListCheck(list, 2));   // BET
  // The held report types offer no options yet.
  EXPECT_FALSE(ui.IsEnabled(d, Ed::IDC_EDIT_REPORT));

  // Ticking the isotherm selects it after the others; unticking BET keeps
  // the order of the rest.
  plat::SimulateListClick(list, 1);
  plat::SimulateListCheckToggle(list, 1);
  plat::SimulateListClick(list, 2);
  plat::SimulateListCheckToggle(list, 2);
  ASSERT_EQ(2, options->GetSelectedCount());
  EXPECT_EQ(100, options->GetSelectedIds()[0]);
  EXPECT_EQ(102, options->GetSelectedIds()[1]);
  EXPECT_TRUE(container->IsModified());

  // The diameter follows the switch and keeps to 1-12 mm.
  EXPECT_EQ(plat::BST_UNCHECKED, ui.Check(d, Ed::IDC_TRANSPIRATION));
  EXPECT_FALSE(ui.IsEnabled(d, Ed::IDC_TUBE_DIAMETER));
  EXPECT_EQ(u"9.53", ui.Text(d, Ed::IDC_TUBE_DIAMETER));
  ui.Click(d, Ed::IDC_TRANSPIRATION);
  ui.Process();
  EXPECT_EQ(1, options->GetTranspirationCorrection());
  ASSERT_TRUE(ui.IsEnabled(d, Ed::IDC_TUBE_DIAMETER));
  struct {
    const char16_t* typed;
    bool accepted;
    double stored;
  } cases[] = {{u"0.5", false, 9.53}, {u"12.5", false, 9.53}, {u"1", true, 1.0}, {u"12", true, 12.0},
               {u"6.35", true, 6.35}};
  for (const auto& c : cases) {
    Retype(Ed::IDC_TUBE_DIAMETER, c.typed);
    EXPECT_EQ(!c.accepted, d.GetDiameterField()->HasError()) << CStr(c.typed).ToUtf8();
    if (c.accepted) { EXPECT_DOUBLE_EQ(c.stored, options->GetTubeDiameter()) << CStr(c.typed).ToUtf8(); }
    else Retype(Ed::IDC_TUBE_DIAMETER, u"9.53");
  }
  EXPECT_TRUE(ui.Grab(*container, UiHarness::OutputPath("gasads-report-options.png")));
}

TEST_F(ReportOptionsPageTest, SettingsOfAnotherOptionsFileComeIntoThePage) {
  fs->GetFileTypeDirectoryInfo(CROBaseEditor::kRpoFileKind).SetDirectory(
      CFileSpec::FromNative(dir.Path() + "/").GetFolder());
  {
    CGasAdsReportOpt file(List(), Spec("Mesopores.RPO"), HRX_EDIT);
    file.SetDescription(CStr(u"Mesopores"));
    file.SelectReport(106);
    file.SetTubeDiameter(3.0);
    ASSERT_TRUE(file.SaveAs(CFileSpec()));
  }
  // The program's own files are accepted.
  CFileManager::Get()->RegisterAppName(0, CStr(u"Zadoravo"));
  Open(true);
  Ed& d = *page;
  CFileSelectComboField& combo = *d.GetSettingsCombo();
  combo.Load();
  int entry = -1;
  for (int i = 0; i < combo.GetCount(); ++i)
    if (combo.GetText(i) == u"Mesopores") entry = i;
  ASSERT_GE(entry, 0);
  container->SetModified(false);
  ui.SelectListItem(d, CROBaseEditor::IDC_SETTINGS_FILE, entry);
  EXPECT_TRUE(log.shown->empty()) << log.shown->front().text;
  ASSERT_EQ(1, options->GetSelectedCount());
  EXPECT_EQ(106, options->GetSelectedIds()[0]);
  EXPECT_EQ(CStr(u"Mesopores"), options->GetDescription());
  EXPECT_DOUBLE_EQ(3.0, options->GetTubeDiameter());
  EXPECT_TRUE(container->IsModified());
  // The page shows the new selection and diameter.
  plat::ListBox& list = *d.GetReportListField();
  EXPECT_EQ(0, plat::GetListCheck(list, 0));
  EXPECT_EQ(1, plat::GetListCheck(list, 9));  // BJH adsorption, 10th in the list
  EXPECT_EQ(u"3.00", ui.Text(d, Ed::IDC_TUBE_DIAMETER));
}

TEST_F(ReportOptionsPageTest, SettingsFilesOfAnotherKindAreRefused) {
  fs->GetFileTypeDirectoryInfo(CROBaseEditor::kRpoFileKind).SetDirectory(
      CFileSpec::FromNative(dir.Path() + "/").GetFolder());
  fs->RegisterFileKind(SFileKind(0, u"Zadoravo Chemi", 3));
  for (const char* app : {"Alien", "Zadoravo Chemi"}) {
    CGasAdsReportOpt file(List(), Spec((std::string(app) + ".RPO").c_str()), HRX_EDIT);
    file.SelectReport(106);
    ASSERT_TRUE(file.SaveAs(CFileSpec()));
    file.GetSubsetFile()->SetAttribute(FATTR_APP_NAME, CStr::FromUtf8(app));
    ASSERT_EQ(1, file.GetSubsetFile()->Flush());
  }
  // The program is one of the product's: files of every name it knows are
  // taken, but only of the kind the options' own file is.
  struct {
    const char16_t* file;
    const wchar_t* name;
  } cases[] = {{u"Alien", L"Alien"}, {u"Zadoravo Chemi", L"Zadoravo Chemi"}};
  Open(true);
  sample->GetSubsetFile()->SetAttribute(FATTR_APP_NAME, CStr(u"Zadoravo"));
  Ed& d = *page;
  CFileSelectComboField& combo = *d.GetSettingsCombo();
  for (const auto& c : cases) {
    combo.Load();
    int entry = -1;
    for (int i = 0; i < combo.GetCount(); ++i)
      if (combo.GetText(i) == c.file) entry = i;
    ASSERT_GE(entry, 0) << CStr(c.file).ToUtf8();
    log.shown->clear();
    ui.SelectListItem(d, CROBaseEditor::IDC_SETTINGS_FILE, entry);
    ASSERT_EQ(1u, log.shown->size()) << CStr(c.file).ToUtf8();
    const CStr message(FormatFromStringId(CROBaseEditor::IDS_OTHER_KIND_SETTINGS_FILE) %
                       (std::wstring(c.name) + L".RPO") % c.name);
    EXPECT_EQ(message.ToUtf8(), log.shown->front().text);
    ASSERT_EQ(2, options->GetSelectedCount());
    EXPECT_EQ(103, options->GetSelectedIds()[0]);
  }
}

TEST_F(ReportOptionsPageTest, AModelWithoutTheCorrectionHidesItsFields) {
  Open(false);
  for (int id : {Ed::IDC_TRANSPIRATION, Ed::IDC_TUBE_DIAMETER, Ed::IDC_TUBE_DIAMETER_LABEL, Ed::IDC_TUBE_DIAMETER_UNIT})
    EXPECT_FALSE(ui.IsVisible(*page, id)) << id;
  EXPECT_TRUE(ui.IsVisible(*page, Ed::IDC_REPORT_LIST));
}

TEST_F(ReportOptionsPageTest, TheSimplePanelLoadsTheChosenSettingsFile) {
  // Two report-options files in their folder: one good, one damaged.
  fs->GetFileTypeDirectoryInfo(CNoviceReportsSubEditor::kRpoFileKind).SetDirectory(
      CFileSpec::FromNative(dir.Path() + "/").GetFolder());
  {
    CGasAdsReportOpt file(List(), Spec("Micropores.RPO"), HRX_EDIT);
    file.SetDescription(CStr(u"Micropores"));
    file.SelectReport(109);
    file.SelectReport(110);
    file.SetTubeDiameter(6.35);
    ASSERT_TRUE(file.SaveAs(CFileSpec()));
  }
  {
    // An options file whose record claims more than 30 selected reports.
    CGasAdsReportOpt file(List(), Spec("Broken.RPO"), HRX_EDIT);
    file.SetDescription(CStr(u"Broken"));
    ASSERT_TRUE(file.SaveAs(CFileSpec()));
    CGasAdsReportTypeHolder damaged({u"raw", 304, 0, 0}, static_cast<CCoordSubset*>(nullptr));
    std::istringstream bytes(std::string("\x04\x04\x00\x7f\x00", 5));
    ASSERT_TRUE(damaged.Load(bytes));
    ASSERT_TRUE(file.GetSubsetFile()->WriteSubset(damaged));
    ASSERT_EQ(1, file.GetSubsetFile()->Flush());
  }
  CFileManager::Destroy();
  CFileManager::Create(CStr(u"Zadoravo"));
  CFileManager::Get()->RegisterAppName(304, CStr(u"Zadoravo"));

  sample = new doctest::CTestRecord(Spec("s.smp"), HRX_EDIT);
  std::unique_ptr<doctest::CTestRecord> owner(sample);
  CGasAdsReportOpt mine(List(), sample);
  mine.SelectReport(100);
  formstest::FormDialog dlg{formstest::Id("IDD_LISTS_TEST")};
  const int comboId = formstest::Id("IDC_LT_UNIT");
  CNoviceReportsSubEditor* panel = CreateNoviceReportsSubEditor(&dlg, &mine, comboId);
  ASSERT_NE(nullptr, panel);
  ASSERT_TRUE(dlg.Create());
  ui.Show(dlg);
  CFileSelectComboField& combo = *panel->GetCombo();
  combo.Load();
  auto entry = [&](const char16_t* name) {
    for (int i = 0; i < combo.GetCount(); ++i)
      if (combo.GetText(i) == name) return i;
    return -1;
  };
  const int good = entry(u"Micropores");
  ASSERT_GE(good, 0);
  ASSERT_GE(entry(u"Broken"), 0);

  ui.SelectListItem(dlg, comboId, good);
  EXPECT_TRUE(dlg.IsModified());
  EXPECT_EQ(CStr(u"Micropores"), mine.GetDescription());
  ASSERT_EQ(2, mine.GetSelectedCount());
  EXPECT_EQ(109, mine.GetSelectedIds()[0]);
  EXPECT_DOUBLE_EQ(6.35, mine.GetTubeDiameter());
  EXPECT_TRUE(log.shown->empty());

  // A file that cannot be read says so and leaves the options as they were.
  log.entries->clear();
  ui.SelectListItem(dlg, comboId, entry(u"Broken"));
  EXPECT_EQ(CStr(u"Micropores"), mine.GetDescription());
  EXPECT_EQ(2, mine.GetSelectedCount());
  EXPECT_DOUBLE_EQ(6.35, mine.GetTubeDiameter());
  ASSERT_FALSE(log.entries->empty());
  EXPECT_NE(std::string::npos, log.entries->back().text.find("Broken.RPO")) << log.entries->back().text;
  dlg.DestroyWindow();
}

#include "gasads/GasAdsRecordHolders.h"
#include "gasads/GasAdsSample.h"
#include "gasads/ui/GasAdsSimpleEditor.h"

// A gas-adsorption sample in its window: the simple editor's report panel
// takes the settings of a chosen options file, and the options have their
// own page.
TEST_F(ReportOptionsPageTest, TheSamplesWindowsShowTheOptions) {
  struct SCleanUp {
    ~SCleanUp() {
      GasAdsSimpleEditorParts().reports = nullptr;
      CGasAdsSample::SetEditorPageFactories(nullptr, nullptr);
      ResetGasAdsRecordFactories();
    }
  } cleanUp;
  ResetGasAdsRecordFactories();
  InstallGasAdsReportOptions();
  InstallGasAdsReportOptionWindows();
  CDocumentContainer::SetPageProvider(nullptr);
  InstallGasAdsEditorPages();
  fs->GetFileTypeDirectoryInfo(CNoviceReportsSubEditor::kRpoFileKind).SetDirectory(
      CFileSpec::FromNative(dir.Path() + "/").GetFolder());
  {
    CGasAdsReportOpt file(List(), Spec("Micropores.RPO"), HRX_EDIT);
    file.SetDescription(CStr(u"Micropores"));
    file.SelectReport(109);
    file.SelectReport(110);
    ASSERT_TRUE(file.SaveAs(CFileSpec()));
  }
  {
    std::unique_ptr<CCoordSubset> s(CreateGasAdsSample(Spec("silica.SMP"), HRX_EDIT));
    ASSERT_TRUE(s && s->IsValid());
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  auto* s = static_cast<CGasAdsSample*>(CreateGasAdsSample(Spec("silica.SMP"), HRX_EDIT));
  auto* options = dynamic_cast<CGasAdsReportOpt*>(s->GetReportOptions());
  ASSERT_NE(nullptr, options);
  container = std::make_unique<CDocumentContainer>(s, true);
  ASSERT_TRUE(container->Create({0, 0, 720, 640}, &main));
  ui.Show(main);
  container->ShowWindow(true);
  ui.Process();

  CGasAdsSimpleSampleEditor* simple = nullptr;
  for (CQdEditor* p : container->GetPages())
    if (!simple) simple = dynamic_cast<CGasAdsSimpleSampleEditor*>(p);
  ASSERT_NE(nullptr, simple);
  ASSERT_NE(nullptr, simple->GetReportsEditor());
  EXPECT_TRUE(ui.IsVisible(*simple, CGasAdsSimpleSampleEditor::IDC_REPORTS));
  auto* panel = static_cast<CNoviceReportsSubEditor*>(simple->GetReportsEditor());
  CFileSelectComboField& combo = *panel->GetCombo();
  int entry = -1;
  for (int i = 0; i < combo.GetCount(); ++i)
    if (combo.GetText(i) == u"Micropores") entry = i;
  ASSERT_GE(entry, 0);
  ui.SelectListItem(*simple, CGasAdsSimpleSampleEditor::IDC_REPORTS, entry);
  ASSERT_EQ(2, options->GetSelectedCount());
  EXPECT_EQ(109, options->GetSelectedIds()[0]);
  EXPECT_EQ(CStr(u"Micropores"), options->GetDescription());
  EXPECT_TRUE(container->IsModified());
  EXPECT_TRUE(ui.Grab(*container, UiHarness::OutputPath("gasads-simple-editor-reports.png")));
  // The full view holds the options' own page.
  ASSERT_TRUE(container->SelectView(1));
  ui.Process();
  Ed* full = nullptr;
  for (size_t i = 0; i < container->GetPages().size(); ++i) {
    if ((full = dynamic_cast<Ed*>(container->GetPages()[i]))) {
      container->ShowPage(static_cast<int>(i));
      break;
    }
  }
  ASSERT_NE(nullptr, full);
  ui.Process();
  // The options' page shows what the panel loaded.
  EXPECT_EQ(1, plat::GetListCheck(*full->GetReportListField(), 18));  // Dubinin, 19th in the list
  EXPECT_TRUE(ui.Grab(*container, UiHarness::OutputPath("gasads-report-options-page.png")));
  container.reset();
}

// The tab lists every report type under its report-list name; the type's
// own display name (over its tables and in its messages) is another text
// for many of them, and stays what it was.
TEST_F(ReportOptionsPageTest, ReportListShowsEachTypesListName) {
  Open(false);
  plat::ListBox& list = *page->GetReportListField();
  const struct {
    ReportID listId;
    unsigned listName;
    unsigned displayName;
  } expected[] = {// 0: the DFT types' display names are their list names and more
                  {100, 6169, 6200}, {102, 5488, 5517}, {103, 5201, 5201}, {104, 5131, 5099}, {113, 7211, 7209},
                  {114, 7241, 7239}, {105, 5607, 5541}, {116, 7286, 7286}, {117, 7322, 7322}, {106, 5221, 5218},
                  {107, 5223, 5219}, {120, 7831, 7836}, {121, 7833, 7837}, {108, 5791, 5789}, {125, 7445, 0},
                  {118, 7392, 0}, {119, 7393, 0}, {128, 8876, 8875}, {109, 5626, 5629}, {110, 5951, 5949},
                  {124, 3043, 3040}, {101, 6202, 3039}, {112, 3313, 3313}, {122, 7991, 7989}, {111, 6481, 6495}};
  ASSERT_EQ(static_cast<int>(std::size(expected)), list.GetCount());
  for (int line = 0; line < list.GetCount(); ++line) {
    const auto& e = expected[line];
    CReportTypeBase* t = options->GetReports().GetAt(static_cast<uint16_t>(list.GetItemData(line)));
    ASSERT_NE(nullptr, t) << line;
    EXPECT_EQ(e.listId, t->GetReportListId()) << line;
    EXPECT_EQ(CStr(e.listName), CStr(list.GetText(line))) << e.listId;
    EXPECT_EQ(CStr(e.listName), t->ListName()) << e.listId;
    if (e.displayName) {
      EXPECT_EQ(CStr(e.displayName), t->GetDisplayName()) << e.listId;
    }
    EXPECT_FALSE(CStr(list.GetText(line)).IsEmpty()) << e.listId;
  }
}
