#include "gasads/ui/InteractiveReportPage.h"
#include "gasads/ui/ReportPressureDlg.h"
#include "gasads/ui/ReportPressureHooks.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "adsorptive/AdsorptiveDataSubset.h"
#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleInformation.h"
#include "documents/SubsetOptions.h"
#include "documents/ui/DocumentContainer.h"
#include "documents/ui/testing/SelectorTestSupport.h"
#include "gasads/reports/BETReportType.h"
#include "gasads/GAD.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/CollectedExclusionTable.h"
#include "gasads/GasCollPressTable.h"
#include "gasads/reports/TPlotReportType.h"
#include "gasads/GasAdsRecordHolders.h"
#include "gasads/reports/GasAdsReportGen.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/reports/GasAdsReportTypes.h"
#include "gasads/GasAdsSample.h"
#include "gasads/ui/BETEditor.h"
#include "gasads/ui/GasAdsReportOptEditor.h"
#include "gasads/ui/GasAdsSimpleEditor.h"
#include "platform/ui/Grid.h"
#include "platform/ui/ListControls.h"
#include "reports/framework/ui/ReportOptionsEditorBase.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "core/UnitTypes.h"
#include "platform/Text.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportListBase.h"
#include "reports/output/AxisGraphView.h"
#include "reports/output/GraphRangeWin.h"
#include "reports/output/ReportPageWin.h"
#include "services/IniSettings.h"

using plat::testing::UiHarness;

namespace {

// The program's profile in a real settings file, read back by the test.
class CIniShell : public CDocumentShell {
 public:
  explicit CIniShell(const CFileSpec& ini) : ini_(ini) {}
  CFileSpec GetDataDir() override { return dataDir; }
  // Every sample status counts as analysed for the reports.
  uint16_t GetFileTypeFlags() override { return 0xFFFF; }
  CStr ReadProfileString(const CStr& section, const CStr& key, const CStr& def) override {
    CStr out;
    ini_.ReadString(section, key, out, 512, def);
    return out;
  }
  void WriteProfileString(const CStr& section, const CStr& key, const CStr& value) override {
    ini_.WriteString(section, key, value);
  }
  CFileSpec dataDir;

 private:
  CIniSettings ini_;
};

class InteractiveReportPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    shell = std::make_shared<CIniShell>(CFileSpec::FromNative(dir.File("zadoravo.ini")));
    shell->dataDir = CFileSpec::FromNative(dir.Path() + "/");
    shell->SetAppFlag(CReportTypeBase::kGasAdsFlag);
    InstallDocumentShell(shell);
    files = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    ASSERT_TRUE(RegisterGasAdsReportTypes(*files, GasAdsReportRows(), Spec("start.SMP")));
    InstallGasAdsRecords();
    InstallGasAdsReportOptions();
    CFileManager::Get()->RegisterAppName(300, CStr(u"Zadoravo"));
    plat::EnsureGuiApplication();
    ASSERT_TRUE(main.Create(u"zadoravo", {0, 0, 1400, 1000}));
    plat::SetMainWindow(&main);
    CDocumentContainer::SetPageProvider(nullptr);
    InstallGasAdsEditorPages();
    InstallBETEditors();
    WriteMcmSample();
  }
  void TearDown() override {
    CloseContainer();
    CReportType::SetEditors(CBETReportType::kListId, {});
    CDocumentContainer::SetPageProvider(nullptr);
    CGasAdsSample::SetEditorPageFactories(nullptr, nullptr);
    main.DestroyWindow();
    plat::SetMainWindow(nullptr);
    ResetGasAdsRecordFactories();
    files.reset();
    g_pFileSubsystem = nullptr;
    CFileManager::Destroy();
    InstallDocumentShell(nullptr);
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
  }
  CFileSpec Spec(const std::string& name) const { return CFileSpec::FromNative(dir.File(name)); }

  // The MCM-41 isotherm imported from its text file into a new sample.
  void WriteMcmSample() {
    std::unique_ptr<CGasAdsSample> s(static_cast<CGasAdsSample*>(CreateGasAdsSample(Spec("mcm41.SMP"), HRX_EDIT)));
    ASSERT_TRUE(s && s->IsValid());
    s->SetStatus(1);
    s->GetSampleInfo()->SetDescription(CStr(u"MCM-41"));
    auto* data = dynamic_cast<CGasAdsCollectedData*>(s->GetCollectedData());
    ASSERT_NE(data, nullptr);
    std::ifstream csv(plat::JoinPath(plat::testing::SharedDataDir(), "isotherms/MCM-41_N2_77.355.csv"));
    std::string line, text = "Relative pressure (P/Po), Quantity adsorbed (mmol/g), branch\n";
    std::getline(csv, line);
    while (std::getline(csv, line)) text += line + "\n";
    std::istringstream in(text);
    CLogQuietScope quiet;
    ASSERT_EQ(data->ImportTextIsotherm(in, nullptr), 67);
    auto* options = dynamic_cast<CGasAdsReportOpt*>(s->GetReportOptions());
    ASSERT_NE(options, nullptr);
    options->SelectReport(CBETReportType::kListId);
    auto* bet = dynamic_cast<CBETReportType*>(options->GetReportList()->FindById(CBETReportType::kListId));
    ASSERT_NE(bet, nullptr);
    bet->SetBETRange(0.1, 0.2);
    ASSERT_TRUE(s->SaveAs(CFileSpec()) != 0);
  }

  CGasAdsSample& Open() {
    CloseContainer();
    sample = static_cast<CGasAdsSample*>(CreateGasAdsSample(Spec("mcm41.SMP"), HRX_EDIT));
    container = new CDocumentContainer(sample, true);
    EXPECT_TRUE(container->Create({0, 0, 700, 600}, &main));
    ui.Show(main);
    container->ShowWindow(true);
    ui.Process();
    return *sample;
  }
  void CloseContainer() {
    if (!container) return;
    container->SetModified(false);
    container->Close(true);
    delete container;
    container = nullptr;
    ui.Process();
  }
  // Chooses the view of the text in the window's view chooser, as a person does.
  bool ChooseView(const CStr& text) {
    plat::ComboBox* chooser = container->GetViewChooser();
    if (!chooser) return false;
    const auto entries = container->GetViewEntries();
    for (size_t i = 0; i < entries.size(); ++i)
      if (entries[i].first == text) {
        ui.SelectListItem(*container, IDC_CONTAINER_VIEW, static_cast<int>(i));
        ui.Process();
        return true;
      }
    return false;
  }
  CInteractiveReportPage* Page() const {
    for (CQdEditor* p : container->GetPages())
      if (auto* e = dynamic_cast<CInteractiveReportPage*>(p)) return e;
    return nullptr;
  }
  CBETReportType& Bet() const {
    auto* options = dynamic_cast<CGasAdsReportOpt*>(sample->GetReportOptions());
    return *dynamic_cast<CBETReportType*>(options->GetReportList()->FindById(CBETReportType::kListId));
  }
  // The BET editor's entry; other tests of the program may have installed
  // editors of other reports before it.
  CStr BetViewName() const { return Bet().GetInteractiveViewName(0); }
  int BetView() const {
    for (int i = 0; i < sample->GetInteractiveEditorCount(); ++i)
      if (sample->GetInteractiveEditorName(i) == BetViewName()) return i;
    return -1;
  }
  std::vector<short> StoredExclusions() const {
    CGasAdsReportGen gen(*sample, nullptr);
    std::vector<short> v;
    if (!gen.GetReportData().empty())
      dynamic_cast<GAD&>(*gen.GetReportData().front()).GetPointExclusions(true, CBETReportType::kListId, v);
    return v;
  }
  std::string StoredSize() {
    CIniSettings ini(CFileSpec::FromNative(dir.File("zadoravo.ini")));
    CStr out;
    ini.ReadString(CStr(u"private"), CStr(u"PhysiReportSize"), out, 64, CStr());
    return out.ToUtf8();
  }

  plat::testing::TempDir dir;
  std::shared_ptr<CIniShell> shell;
  std::unique_ptr<CFileSubsystem> files;
  plat::MainFrame main;
  UiHarness ui;
  CDocumentContainer* container = nullptr;
  CGasAdsSample* sample = nullptr;
};

// The sample offers one interactive view per report type with an installed
// interactive editor, named by the report; opening needs the isotherm report.
TEST_F(InteractiveReportPageTest, SampleListsTheBetViewAndOpensItInItsWindow) {
  CGasAdsSample& s = Open();
  const int count = s.GetInteractiveEditorCount();
  const int bet = BetView();
  ASSERT_GE(bet, 0);
  const CStr name = BetViewName();
  EXPECT_TRUE(s.GetInteractiveEditorName(count).IsEmpty());
  EXPECT_FALSE(s.OpenInteractiveEditor(container, count));
  const auto entries = container->GetViewEntries();
  ASSERT_EQ(entries.size(), 2u + static_cast<size_t>(count));
  EXPECT_EQ(entries[2 + static_cast<size_t>(bet)].first, name);
  EXPECT_EQ(entries[2 + static_cast<size_t>(bet)].second, 2 + bet);

  ASSERT_TRUE(ChooseView(name));
  ASSERT_NE(Page(), nullptr);
  EXPECT_EQ(container->GetView(), 2 + bet);
  EXPECT_EQ(Page()->GetTemplateId(), CBETEditor::IDD_INTERACTIVE);
  // Opening changes nothing in the sample.
  EXPECT_FALSE(container->IsModified());
  // The frame takes the editors' default size.
  const plat::Rect r = container->GetFrameRect();
  EXPECT_EQ(r.Width(), CInteractiveReport::kDefaultWidth);
  EXPECT_EQ(r.Height(), CInteractiveReport::kDefaultHeight);
  // The page leaves the window's button bar in view.
  EXPECT_LE(Page()->GetWindowRect().bottom, container->GetSaveButton().GetWindowRect().top);

  // Without an installed interactive editor the view is gone.
  CReportType::SetEditors(CBETReportType::kListId, {});
  EXPECT_EQ(s.GetInteractiveEditorCount(), count - 1);
  InstallBETEditors();
}

// The unit texts beside the axis ranges are shown whole: the BET plot's y
// unit, a long one with its "STP", is not cut to "g/cm³".
TEST_F(InteractiveReportPageTest, TheBetRangeUnitsFitTheirFields) {
  Open();
  ASSERT_TRUE(ChooseView(BetViewName()));
  ASSERT_NE(Page(), nullptr);
  for (int id : {11051, 11052, 11053, 11054}) {
    plat::Window* unit = Page()->GetDlgItem(id);
    ASSERT_NE(unit, nullptr) << id;
    const std::u16string text = unit->GetWindowText();
    ASSERT_FALSE(text.empty()) << id;
    EXPECT_LE(unit->MeasureText(text), unit->GetClientRect().Width()) << id << " " << plat::Utf16ToUtf8(text);
  }
  EXPECT_EQ(Page()->GetDlgItem(11052)->GetWindowText(), UT_GasAmountAdsorbedInv().GetLabel().Std());
}

TEST_F(InteractiveReportPageTest, NoEditorOpensWithoutTheIsothermReport) {
  CGasAdsSample& s = Open();
  auto* options = dynamic_cast<CGasAdsReportOpt*>(s.GetReportOptions());
  CReportListBase* list = options->GetReportList();
  const int at = list->IndexOfId(102);
  ASSERT_GE(at, 0);
  // Taken out of the list for the test, then given back.
  std::unique_ptr<CReportTypeBase> isotherm(list->GetAt(static_cast<uint16_t>(at)));
  const bool owns = list->OwnsItems();
  list->SetOwnsItems(0);
  list->RemoveAt(static_cast<uint16_t>(at));
  list->SetOwnsItems(owns ? 1 : 0);
  const int bet = BetView();
  ASSERT_GE(bet, 0);
  EXPECT_FALSE(s.OpenInteractiveEditor(container, bet));
  EXPECT_EQ(Page(), nullptr);
  list->Add(isotherm.release());
}

// The done-when for BET through the sample's window: the range
// dragged to 0.05-0.30 gives 359 m2/g and C 127; Ctrl+click on a point
// stores its exclusion for list id 103, recalculates and marks the window
// modified; Save and reopen keep both; closing writes the frame's size only
// when it changed.
TEST_F(InteractiveReportPageTest, BetRangeDragExclusionSaveReopenAndSize) {
  Open();
  ASSERT_TRUE(ChooseView(BetViewName()));
  CInteractiveReportPage* page = Page();
  ASSERT_NE(page, nullptr);
  auto* bet = dynamic_cast<CBETInteractiveEditor*>(page->GetInteractive());
  ASSERT_NE(bet, nullptr);
  ASSERT_NE(bet->GetGraphWin(0), nullptr);

  bet->OnRangeChanged(0, true, 0.05, 0.30);
  EXPECT_DOUBLE_EQ(Bet().betFrom, 0.05);
  EXPECT_DOUBLE_EQ(Bet().betTo, 0.30);
  EXPECT_NEAR(Bet().GetSurfaceArea(), 359, 1);
  // The program's reduction corrects the quantities for non-ideality, which
  // moves C from the plain fit's 127 by about two.
  EXPECT_NEAR(Bet().GetCalculation(0).GetC(), 127, 3);
  EXPECT_TRUE(container->IsModified());
  EXPECT_TRUE(page->IsModified());
  // The range fields show the dragged range.
  EXPECT_NEAR(std::stod(CStr(ui.Text(*page, IDC_BET_RANGE_LOW)).ToUtf8()), 0.05, 1e-9);
  EXPECT_NEAR(std::stod(CStr(ui.Text(*page, IDC_BET_RANGE_HIGH)).ToUtf8()), 0.30, 1e-9);
  ui.Process();
  page->LayoutPanes();
  ui.Process();
  ui.Grab(*container, UiHarness::OutputPath("bet-interactive-page.png"));
  // The option fields stay visible: the result rows begin below them.
  plat::Window* button = page->GetDlgItem(IDC_BET_PRESSURES);
  ASSERT_TRUE(button && bet->GetMainPageWin());
  EXPECT_TRUE(button->IsWindowVisible());
  EXPECT_GE(bet->GetMainPageWin()->GetWindowRect().top, button->GetWindowRect().bottom);

  // Ctrl+click on an isotherm point inside the range.
  CReportGraphRangeWin& iso = *bet->GetIsothermWin();
  ASSERT_TRUE(iso.Exists());
  const std::vector<double>& xs = bet->GetIsothermGraph()->GetCurve(0)->GetXData()->GetNumbers();
  const std::vector<double>& ys = bet->GetIsothermGraph()->GetCurve(0)->GetYData()->GetNumbers();
  size_t inside = 0;
  while (inside < xs.size() && xs[inside] < 0.12) ++inside;
  ASSERT_LT(inside, xs.size());
  bool inX = false, inY = false;
  const plat::Point p{GraphValueToPixel(*iso.FindXAxis(), xs[inside], inX),
                      GraphValueToPixel(*iso.FindYAxis(), ys[inside], inY)};
  ASSERT_TRUE(inX && inY);
  const unsigned fitted = Bet().GetCalculation(0).GetFitPressures().GetCount();
  const int recalcs = bet->GetRecalculations();
  container->SetModified(false);
  iso.SimulateMouse(plat::MouseButton::Left, p, plat::MK_CONTROL, true);
  iso.SimulateMouse(plat::MouseButton::Left, p, plat::MK_CONTROL, false);
  EXPECT_GT(bet->GetRecalculations(), recalcs);
  EXPECT_EQ(Bet().GetCalculation(0).GetFitPressures().GetCount(), fitted - 1);
  EXPECT_TRUE(container->IsModified());
  ASSERT_GT(StoredExclusions().size(), inside);
  EXPECT_EQ(StoredExclusions()[inside], 1);

  // Save, then the frame's size is changed and the window closed.
  ui.Click(*container, ID_CONTAINER_SAVE);
  ui.Process();
  EXPECT_FALSE(container->IsModified());
  EXPECT_EQ(StoredSize(), "");
  const plat::Rect r = container->GetFrameRect();
  container->MoveFrame({r.left, r.top, r.left + 1000, r.top + 720});
  ui.Process();
  CloseContainer();
  EXPECT_EQ(StoredSize(), "1000 720");

  // Reopened: the range and the exclusion are the sample's, and the frame
  // opens at the stored size.
  Open();
  EXPECT_DOUBLE_EQ(Bet().betFrom, 0.05);
  EXPECT_DOUBLE_EQ(Bet().betTo, 0.30);
  ASSERT_GT(StoredExclusions().size(), inside);
  EXPECT_EQ(StoredExclusions()[inside], 1);
  ASSERT_TRUE(ChooseView(BetViewName()));
  ASSERT_NE(Page(), nullptr);
  EXPECT_EQ(container->GetFrameRect().Width(), 1000);
  EXPECT_EQ(Bet().GetCalculation(0).GetFitPressures().GetCount(), fitted - 1);
  CloseContainer();
  EXPECT_EQ(StoredSize(), "1000 720");
}

// The BET editor's Report Pressures button edits the report's own pressure
// range, over the points' reduced pressures and quantities, within the
// relative pressure's allowed range; the isotherm graph then shows the new
// range. A BET range typed into its fields recalculates at once.
TEST_F(InteractiveReportPageTest, BetPressuresButtonEditsTheReportRangeAndTypedRangeRecalculates) {
  const SGasAdsReportHooks before = CReportType::GetFamilyHooks();
  InstallGasAdsExclusionHooks();
  InstallGasAdsReportPressureHooks();
  Open();
  ASSERT_TRUE(ChooseView(BetViewName()));
  CInteractiveReportPage* page = Page();
  ASSERT_NE(page, nullptr);
  auto* bet = dynamic_cast<CBETInteractiveEditor*>(page->GetInteractive());
  ASSERT_NE(bet, nullptr);
  Bet().GetPressureRange().Set(0.05, 0.3, 1);

  double shownAbsolute = 0, shownQuantity = 0;
  bool refused = false;
  ui.OnNextModal([&](plat::Dialog& d) {
    auto* grid = dynamic_cast<plat::Grid*>(ui.Control(d, CReportPressuresDialog::IDC_POINTS));
    ASSERT_NE(grid, nullptr);
    ASSERT_GT(grid->GetRowCount(), 20);
    // Row 10 of the data: absolute pressure, relative pressure, quantity.
    shownAbsolute = std::stod(CStr(grid->GetItemText(11, 1)).ToUtf8());
    shownQuantity = std::stod(CStr(grid->GetItemText(11, 3)).ToUtf8());
    EXPECT_NEAR(std::stod(CStr(ui.Text(d, CReportPressuresDialog::IDC_LOWER)).ToUtf8()), 0.05, 1e-9);
    // A relative pressure above 1 is refused: OK keeps the dialog up.
    ui.ClearText(d, CReportPressuresDialog::IDC_LOWER);
    ui.Type(d, CReportPressuresDialog::IDC_LOWER, u"2");
    ui.Click(d, 1);
    refused = !d.IsEnded();
    ui.ClearText(d, CReportPressuresDialog::IDC_LOWER);
    ui.Type(d, CReportPressuresDialog::IDC_LOWER, u"0.001");
    ui.Click(d, 1);
  });
  ui.Click(*page, IDC_BET_PRESSURES);
  ui.Process();
  EXPECT_TRUE(refused);
  EXPECT_GT(shownAbsolute, 0);
  EXPECT_GT(shownQuantity, 0);
  EXPECT_NEAR(Bet().GetPressureRange().GetLower(), 0.001, 1e-12);
  EXPECT_NEAR(Bet().GetPressureRange().GetUpper(), 0.3, 1e-12);
  // The BET range is not the dialog's.
  EXPECT_DOUBLE_EQ(Bet().betFrom, 0.1);
  EXPECT_DOUBLE_EQ(Bet().betTo, 0.2);
  EXPECT_NEAR(bet->GetIsothermWin()->GetLow(), 0.001, 1e-12);
  EXPECT_TRUE(container->IsModified());

  // Typed, the BET range moves both graphs' range windows and refits.
  const int recalcs = bet->GetRecalculations();
  ui.ClearText(*page, IDC_BET_RANGE_LOW);
  ui.Type(*page, IDC_BET_RANGE_LOW, u"0.03\t");
  ui.Process();
  EXPECT_DOUBLE_EQ(Bet().betFrom, 0.03);
  EXPECT_GT(bet->GetRecalculations(), recalcs);
  auto* transform = dynamic_cast<CReportGraphRangeWin*>(bet->GetGraphWin(0));
  ASSERT_NE(transform, nullptr);
  EXPECT_DOUBLE_EQ(std::min(transform->GetLow(), transform->GetHigh()), 0.03);
  const CNumVector<double>& fitted = Bet().GetCalculation(0).GetFitPressures();
  ASSERT_GT(fitted.GetCount(), 2u);
  EXPECT_LT(fitted[0], 0.05);
  EXPECT_GE(fitted[0], 0.03);
  CReportType::SetFamilyHooks(before);
  CBETDlg::PressuresRunner() = nullptr;
}

// The report pressures dialog shows the points of a high-pressure
// instrument's sample (model option 8208) in the wide pressure format, and
// those of any other sample in the usual one.
TEST_F(InteractiveReportPageTest, PointsOfAHighPressureInstrumentUseTheWidePressureFormat) {
  Open();
  EXPECT_FALSE(HighRangePoints(Bet()));
  sample->SetSubsetOptions({{CGasAdsCollectedData::kOptionInstrumentKind, true}});
  EXPECT_TRUE(HighRangePoints(Bet()));
  sample->SetSubsetOptions({{CGasAdsCollectedData::kOptionInstrumentKind, false}});
  EXPECT_FALSE(HighRangePoints(Bet()));
  // A report of no sample (a report-options file) has no instrument.
  CBETReportType alone(static_cast<CCoordSubset*>(nullptr));
  EXPECT_FALSE(HighRangePoints(alone));
}

// The graphs' "Report Options..." command runs the BET options dialog over
// the page; OK recalculates and saves the sample through its window, Cancel
// changes and saves nothing.
TEST_F(InteractiveReportPageTest, OptionsCommandRunsTheDialogAndSaves) {
  Open();
  ASSERT_TRUE(ChooseView(BetViewName()));
  CInteractiveReportPage* page = Page();
  ASSERT_NE(page, nullptr);
  CInteractiveReport* editor = page->GetInteractive();
  EXPECT_EQ(CInteractiveReportPage::Of(editor), page);
  const uint16_t tabular = Bet().outputs[CBETReportType::kResultsPage];

  ui.OnNextModal([&](plat::Dialog& d) {
    ui.Click(d, IDC_BET_TABULAR);
    ui.Click(d, 2);
  });
  EXPECT_TRUE(editor->OnContextCommand(CInteractiveReport::ID_EDIT_OPTIONS, 0));
  EXPECT_EQ(Bet().outputs[CBETReportType::kResultsPage], tabular);
  EXPECT_FALSE(container->IsModified());

  ui.OnNextModal([&](plat::Dialog& d) {
    ui.Click(d, IDC_BET_TABULAR);
    ui.Click(d, 1);
  });
  EXPECT_TRUE(editor->OnContextCommand(CInteractiveReport::ID_EDIT_OPTIONS, 0));
  EXPECT_NE(Bet().outputs[CBETReportType::kResultsPage], tabular);
  // Saved: the window holds no unsaved change, and the file has the option.
  EXPECT_FALSE(container->IsModified());
  Open();
  EXPECT_NE(Bet().outputs[CBETReportType::kResultsPage], tabular);
}

// A stored size that is not two positive numbers is ignored, and closing an
// editor whose frame kept its size writes nothing.
TEST_F(InteractiveReportPageTest, UnchangedSizeWritesNothingAndBadSizeIsIgnored) {
  for (const char* stored : {"", "0 500", "abc", "800"}) {
    shell->WriteProfileString(CStr(u"private"), CStr(u"PhysiReportSize"), CStr::FromUtf8(stored));
    Open();
    ASSERT_TRUE(ChooseView(BetViewName())) << stored;
    EXPECT_EQ(container->GetFrameRect().Width(), CInteractiveReport::kDefaultWidth) << stored;
    CloseContainer();
    EXPECT_EQ(StoredSize(), stored);
  }
}

// In a main window smaller than the remembered size the frame takes the
// child area, so that its buttons stay in reach; that is no change of size.
TEST_F(InteractiveReportPageTest, FrameKeepsWithinTheMainWindow) {
  main.MoveWindow({0, 0, 800, 600});
  Open();
  const plat::Size area = main.GetChildAreaSize();
  ASSERT_LT(area.cx, CInteractiveReport::kDefaultWidth);
  ASSERT_TRUE(ChooseView(BetViewName()));
  const plat::Rect r = container->GetFrameRect();
  EXPECT_LE(r.Width(), area.cx);
  EXPECT_LE(r.Height(), area.cy);
  CloseContainer();
  EXPECT_EQ(StoredSize(), "");
}

// A pore-size report keeps showing imported pore data only while the
// sample's report options hold some.
TEST_F(InteractiveReportPageTest, ImportedPoreDataShownOnlyWhenTheOptionsHoldSome) {
  Open();
  auto* options = dynamic_cast<CGasAdsReportOpt*>(sample->GetReportOptions());
  auto* bjh = dynamic_cast<CReportType*>(options->GetReportList()->FindById(106));
  auto* isotherm = dynamic_cast<CReportType*>(options->GetReportList()->FindById(102));
  ASSERT_TRUE(bjh && isotherm);
  auto plain = [](CInteractiveReportPage::SContext& c) {
    return std::make_unique<CInteractiveReport>(&c.page, plat::Size{600, 400}, &c.report, c.isotherm, c.data,
                                                c.settings, c.hooks);
  };
  for (uint32_t count : {0u, 2u}) {
    options->SetImportedPoreDataRecord(count ? std::string("\x01", 1) : std::string(), count);
    bjh->SetShowImportedData(true);
    ASSERT_TRUE(OpenInteractiveReportPage(CBETEditor::IDD_INTERACTIVE, *bjh, container, isotherm,
                                          std::make_shared<CGasAdsReportGen>(*sample, nullptr), plain));
    EXPECT_EQ(bjh->GetShowImportedData(), count > 0) << count;
    for (CQdEditor* p : std::vector<CQdEditor*>(container->GetPages()))
      if (dynamic_cast<CInteractiveReportPage*>(p)) delete p;
  }
  options->SetImportedPoreDataRecord(std::string(), 0);
}

// A template that does not exist: message 1771 is logged, the method's
// factory never runs, nothing is added and the window stays unmodified.
TEST_F(InteractiveReportPageTest, MissingTemplateOpensNothing) {
  Open();
  seltest::SLogHandles log = seltest::InstallRecordingLog();
  const size_t pages = container->GetPages().size();
  auto* options = dynamic_cast<CGasAdsReportOpt*>(sample->GetReportOptions());
  auto* isotherm = dynamic_cast<CReportType*>(options->GetReportList()->FindById(102));
  bool ran = false;
  EXPECT_FALSE(OpenInteractiveReportPage(4999, Bet(), container, isotherm,
                                         std::make_shared<CGasAdsReportGen>(*sample, nullptr),
                                         [&](CInteractiveReportPage::SContext&) {
                                           ran = true;
                                           return std::unique_ptr<CInteractiveReport>();
                                         }));
  EXPECT_FALSE(ran);
  EXPECT_EQ(container->GetPages().size(), pages);
  EXPECT_FALSE(container->IsModified());
  EXPECT_TRUE(seltest::Contains(*log.entries, CStr(1771u).ToUtf8()));
  // The options form needs a document frame to live in.
  EXPECT_EQ(Bet().EditWithDialogs(&main), 0);
}

// The Edit button of the report-options page (the sample's edit view)
// opens the BET options form in a child window of the sample's.
TEST_F(InteractiveReportPageTest, EditButtonOfTheReportOptionsPageOpensTheBetForm) {
  struct SCleanUp {
    ~SCleanUp() {
      GasAdsSimpleEditorParts().reports = nullptr;
      CGasAdsReportOpt::SetFullEditorFactory(nullptr);
    }
  } cleanUp;
  InstallGasAdsReportOptionWindows();
  Open();
  ASSERT_TRUE(ChooseView(container->GetViewEntries().at(1).first));
  CROBaseEditor* page = nullptr;
  for (int i = 0; i < static_cast<int>(container->GetPages().size()) && !page; ++i) {
    page = dynamic_cast<CROBaseEditor*>(container->GetPages()[static_cast<size_t>(i)]);
    if (page) container->ShowPage(i);
  }
  ASSERT_NE(page, nullptr);
  ui.Process();
  auto* list = dynamic_cast<plat::ListBox*>(ui.Control(*page, CROBaseEditor::IDC_REPORT_LIST));
  ASSERT_NE(list, nullptr);
  auto* options = dynamic_cast<CGasAdsReportOpt*>(sample->GetReportOptions());
  const int betIndex = options->GetReports().IndexOfId(CBETReportType::kListId);
  int line = -1;
  for (int i = 0; i < list->GetCount(); ++i)
    if (static_cast<int>(list->GetItemData(i)) == betIndex) line = i;
  ASSERT_GE(line, 0);
  ui.SelectListItem(*page, CROBaseEditor::IDC_REPORT_LIST, line);
  ui.Click(*page, CROBaseEditor::IDC_EDIT_REPORT);
  ui.Process();
  ASSERT_EQ(container->GetChildCount(), 1);
  CContainer* child = container->GetChild(0);
  ASSERT_EQ(child->GetPages().size(), 1u);
  auto* form = dynamic_cast<CBETEditor*>(child->GetPages().front());
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(&form->GetReportType(), &Bet());
  EXPECT_NEAR(std::stod(CStr(ui.Text(*form, IDC_BET_RANGE_LOW)).ToUtf8()), 0.1, 1e-9);

  // Report Pressures of that report, through the family's installed dialog:
  // Cancel changes nothing; "exclude all" and OK mark every collected point
  // as unused by the BET report, and by it only.
  const SGasAdsReportHooks before = CReportType::GetFamilyHooks();
  InstallGasAdsReportPressureHooks();
  auto* data = dynamic_cast<CGasAdsCollectedData*>(sample->GetCollectedData());
  CPressureTable& points = data->GetPressTable().Points();
  const int betBit = points.GetReportList().IndexOfId(CBETReportType::kListId);
  const int tplotBit = points.GetReportList().IndexOfId(CTPlotReportType::kListId);
  ASSERT_GE(betBit, 0);
  ASSERT_GE(tplotBit, 0);
  auto countBit = [&](int bit) {
    int n = 0;
    for (uint16_t i = 0; i < points.GetCount(); ++i) n += points.GetRow(i).TestFlag(static_cast<uint32_t>(bit)) ? 1 : 0;
    return n;
  };
  const int tplotBefore = countBit(tplotBit);
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.Click(d, CReportPressuresDialog::IDC_EXCLUDE_ALL);
    ui.Click(d, 2);
  });
  EXPECT_FALSE(CBETDlg::PressuresRunner()(Bet(), form->GetWnd()));
  EXPECT_EQ(countBit(betBit), 0);
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.Click(d, CReportPressuresDialog::IDC_EXCLUDE_ALL);
    ui.Click(d, 1);
  });
  EXPECT_TRUE(CBETDlg::PressuresRunner()(Bet(), form->GetWnd()));
  EXPECT_EQ(countBit(betBit), static_cast<int>(points.GetCount()));
  EXPECT_EQ(countBit(tplotBit), tplotBefore);
  EXPECT_NEAR(Bet().betFrom, 0.1, 1e-9);
  CReportType::SetFamilyHooks(before);
  CBETDlg::PressuresRunner() = nullptr;
}

}  // namespace

// The user-defined report's pressure axis follows the first sample's
// adsorptive: absolute when its saturation pressure comes from the table,
// relative otherwise; other reports keep theirs.
TEST_F(InteractiveReportPageTest, UserDefinedReportTakesAbsolutePressureFromTheAdsorptive) {
  Open();
  auto* options = dynamic_cast<CGasAdsReportOpt*>(sample->GetReportOptions());
  auto* udr = dynamic_cast<CReportType*>(options->GetReportList()->FindById(124));
  auto* isotherm = dynamic_cast<CReportType*>(options->GetReportList()->FindById(102));
  ASSERT_TRUE(udr && isotherm);
  CAdsorptiveDataSubset* adsorptive = sample->GetAdsorptive();
  ASSERT_NE(adsorptive, nullptr);
  struct Case {
    CReportType* report;
    uint16_t psatFromTable;
    bool absolute;
  } cases[] = {{udr, 1, true}, {udr, 0, false}, {&Bet(), 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.report->GetReportListId()) + " " + std::to_string(c.psatFromTable));
    adsorptive->GetPsatFromTableRef() = c.psatFromTable;
    bool asked = false, answer = false, shown = false;
    auto plain = [&](CInteractiveReportPage::SContext& ctx) {
      asked = static_cast<bool>(ctx.hooks.adsorptiveAbsolute);
      answer = asked && ctx.hooks.adsorptiveAbsolute();
      auto editor = std::make_unique<CInteractiveReport>(&ctx.page, plat::Size{600, 400}, &ctx.report, ctx.isotherm,
                                                         ctx.data, ctx.settings, ctx.hooks);
      shown = editor->IsAbsolute();
      return editor;
    };
    ASSERT_TRUE(OpenInteractiveReportPage(CBETEditor::IDD_INTERACTIVE, *c.report, container, isotherm,
                                          std::make_shared<CGasAdsReportGen>(*sample, nullptr), plain));
    EXPECT_TRUE(asked);
    EXPECT_EQ(answer, c.psatFromTable != 0);
    EXPECT_EQ(shown, c.absolute);
    for (CQdEditor* p : std::vector<CQdEditor*>(container->GetPages()))
      if (dynamic_cast<CInteractiveReportPage*>(p)) delete p;
  }
  adsorptive->GetPsatFromTableRef() = 0;
}
