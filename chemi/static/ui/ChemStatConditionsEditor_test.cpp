#include "chemi/static/ui/ChemStatConditionsEditor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "adsorptive/AdsorptiveDataSubset.h"
#include "adsorptive/AdsorptiveFileCatalog.h"
#include "adsorptive/ui/AdsorptiveCombos.h"
#include "chemi/static/ChemStatAnalysisConditions.h"
#include "chemi/static/PrepTasks.h"
#include "documents/FileSubsystem.h"
#include "documents/ui/testing/SelectorTestSupport.h"
#include "platform/FileSystem.h"
#include "chemi/static/ui/ChemStatOptionPages.h"
#include "chemi/static/ui/PreparationEditor.h"
#include "documents/ui/DocumentContainer.h"
#include "gasads/GasAdsAnalysisCondTestSupport.h"
#include "gasads/ui/PTable.h"
#include "core/Log.h"
#include "core/UnitSelectionChangeNotify.h"
#include "core/UnitTypes.h"
#include "gasads/PressureData.h"
#include "forms/QdGridField.h"
#include "forms/QdNumericEditField.h"
#include "platform/ui/Application.h"
#include "platform/ui/ControlAutomation.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"

namespace {

// The pages of a conditions record nested in a record of the given model
// options, in a document window on the offscreen platform.
class ChemStatConditionsPages : public anlcondtest::CRecordTest {
 protected:
  void SetUp() override {
    anlcondtest::CRecordTest::SetUp();
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 900, 700});
    plat::SetMainWindow(&main);
  }
  void TearDown() override {
    container.reset();
    cond.reset();
    owner.reset();
    CDocumentContainer::SetPageProvider(nullptr);
    plat::SetMainWindow(nullptr);
    anlcondtest::CRecordTest::TearDown();
  }
  CDosingEditor* OpenDosing(const anlcondtest::Options& options) {
    owner = Owner(options);
    cond = std::make_unique<CAnalysisConditions>(owner.get());
    CDocumentContainer::SetPageProvider([this](CDocumentContainer& c, CCoordSubset&, int, int) {
      dosing = new CDosingEditor(*cond, &c, owner->GetFileSpec());
      return true;
    });
    container = std::make_unique<CDocumentContainer>(owner.get(), false);
    if (!container->Create({0, 0, 760, 640}, &main)) return nullptr;
    ui.Show(main);
    container->ShowWindow(true);
    ui.Process();
    return dosing;
  }
  bool Shown(int id) const {
    plat::Window* w = dosing ? dosing->GetDlgItem(id) : nullptr;
    return w && w->IsWindowVisible();
  }
  // A page of the conditions, made by the window's page provider.
  template <class Page>
  Page* OpenPage(const anlcondtest::Options& options) {
    owner = Owner(options);
    cond = std::make_unique<CAnalysisConditions>(owner.get());
    Page* made = nullptr;
    CDocumentContainer::SetPageProvider([this, &made](CDocumentContainer& c, CCoordSubset&, int, int) {
      made = new Page(*cond, &c, owner->GetFileSpec());
      return true;
    });
    container = std::make_unique<CDocumentContainer>(owner.get(), false);
    if (!container->Create({0, 0, 760, 640}, &main)) return nullptr;
    ui.Show(main);
    container->ShowWindow(true);
    ui.Process();
    return made;
  }
  static bool Visible(CQdEditor& page, int id) {
    plat::Window* w = page.GetDlgItem(id);
    return w && w->IsWindowVisible();
  }
  static bool Enabled(CQdEditor& page, int id) {
    plat::Window* w = page.GetDlgItem(id);
    return w && w->IsWindowEnabled();
  }

  plat::testing::UiHarness ui;
  plat::MainFrame main;
  std::unique_ptr<doctest::CTestRecord> owner;
  std::unique_ptr<CAnalysisConditions> cond;
  std::unique_ptr<CDocumentContainer> container;
  CDosingEditor* dosing = nullptr;
};

}  // namespace

// The dosing page by model group: the template and the fields each group
// records; a value tied to its switch is usable only while it is ticked.
TEST_F(ChemStatConditionsPages, DosingPageOfEachModelGroup) {
  struct {
    anlcondtest::Options options;
    int templateId;
    std::vector<int> shown, absent;
  } cases[] = {
      {{}, CDosingEditor::IDD_PLAIN, {11627, 11632}, {140, 148}},
      {{{4098, true}}, CDosingEditor::IDD_INCREMENT, {11627, 140, 141, 144, 145}, {148}},
      {{{4102, true}}, CDosingEditor::IDD_DELAY, {11627, 144, 145, 148}, {140}},
      {{{4102, true}, {4103, true}}, CDosingEditor::IDD_DELAY, {144, 11641, 11644}, {140}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.templateId);
    TearDown();
    SetUp();
    CDosingEditor* page = OpenDosing(c.options);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(CDosingEditor::TemplateFor(*cond), c.templateId);
    for (int id : c.shown) EXPECT_TRUE(Shown(id)) << id;
    for (int id : c.absent) EXPECT_FALSE(Shown(id)) << id;
    if (plat::Window* dose = page->GetDlgItem(CDosingEditor::IDC_DOSE)) {
      // Low-pressure dosing is off in a new record.
      EXPECT_FALSE(dose->IsWindowEnabled());
    }
  }
}

// A sample being analysed (status 2) leaves the fields usable only on the
// models that keep them so (option 4109: mask 5); status 4 takes them on
// every model.
TEST_F(ChemStatConditionsPages, StatusMasksFollowTheModel) {
  struct {
    anlcondtest::Options options;
    unsigned status;
    bool enabled;
  } cases[] = {
      {{{4109, true}}, 2, true}, {{}, 2, false}, {{{4109, true}}, 4, false}, {{}, 4, false}, {{}, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.status << " " << c.options.size());
    TearDown();
    SetUp();
    CDosingEditor* page = OpenDosing(c.options);
    ASSERT_NE(page, nullptr);
    page->ApplySampleStatus(static_cast<SampleStatus>(c.status), false);
    for (int id : {CDosingEditor::IDC_ABS_TOLERANCE, CDosingEditor::IDC_REL_TOLERANCE}) {
      plat::Window* w = page->GetDlgItem(id);
      ASSERT_NE(w, nullptr) << id;
      EXPECT_EQ(w->IsWindowEnabled(), c.enabled) << id;
    }
  }
}

// The conditions page by model group: the equilibration page where the
// rows are used (options 4107 or 1046), one interval field otherwise; the
// option pages open from their buttons.
TEST_F(ChemStatConditionsPages, ConditionsPageOfEachModelGroup) {
  struct {
    anlcondtest::Options options;
    unsigned templateId;
    bool equilibrationPage;
  } cases[] = {
      {{}, 13015, false},
      {{{4107, true}}, 13014, true},
      {{{1046, true}}, 13013, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.templateId);
    TearDown();
    SetUp();
    CAnalysisConditionsEditor* page = OpenPage<CAnalysisConditionsEditor>(c.options);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(cond->GetEditorTemplateId(), c.templateId);
    // The description is typed into the combo of the conditions files.
    ASSERT_TRUE(plat::TypeAsUser(*page->GetDlgItem(CAnalysisConditionsEditor::IDC_DESCRIPTION), u"Typed"));
    ui.Process();
    EXPECT_EQ(cond->description, CStr(u"Typed"));
    EXPECT_EQ(Visible(*page, CAnalysisConditionsEditor::IDC_EQUILIBRATION), c.equilibrationPage);
    EXPECT_EQ(Visible(*page, CAnalysisConditionsEditor::IDC_INTERVAL), !c.equilibrationPage);
    if (!c.equilibrationPage) {
      plat::Window* interval = page->GetDlgItem(CAnalysisConditionsEditor::IDC_INTERVAL);
      ASSERT_NE(interval, nullptr);
      ASSERT_TRUE(plat::TypeAsUser(*interval, u"30"));
      ui.Process();
      EXPECT_EQ(cond->equilibration.rows[0].interval, 30);
    }
    // Each button brings its page into the window, once.
    for (int button : {CAnalysisConditionsEditor::IDC_TEMPERATURE, CAnalysisConditionsEditor::IDC_FREE_SPACE,
                       CAnalysisConditionsEditor::IDC_TERMINATION}) {
      const size_t before = container->GetPages().size();
      ASSERT_TRUE(plat::ClickControl(*page->GetDlgItem(button))) << button;
      ui.Process();
      EXPECT_EQ(container->GetPages().size(), before + 1) << button;
      EXPECT_EQ(container->GetActivePageIndex(), static_cast<int>(before)) << button;
      container->ShowPage(0);
      ui.Process();
      ASSERT_TRUE(plat::ClickControl(*page->GetDlgItem(button))) << button;
      ui.Process();
      EXPECT_EQ(container->GetPages().size(), before + 1) << button;
      EXPECT_EQ(container->GetActivePageIndex(), static_cast<int>(before)) << button;
      container->ShowPage(0);
      ui.Process();
    }
    EXPECT_NE(dynamic_cast<CTemperatureEditor*>(container->GetPages().at(1)), nullptr);
  }
}

// The temperature page: the second temperature only on models with option
// 4105 (a stored mode 1 is taken back to 0 elsewhere), usable only in its
// mode; temperatures up to 700 on models with option 1045, else 1100.
TEST_F(ChemStatConditionsPages, TemperaturePageByModel) {
  struct {
    anlcondtest::Options options;
    bool second;
    double maximum;
  } cases[] = {
      {{}, false, 1100},
      {{{4105, true}}, true, 1100},
      {{{4105, true}, {1045, true}}, true, 700},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.maximum);
    TearDown();
    SetUp();
    owner = Owner(c.options);
    cond = std::make_unique<CAnalysisConditions>(owner.get());
    cond->temperature.mode = 1;
    CTemperatureEditor* made = nullptr;
    CDocumentContainer::SetPageProvider([this, &made](CDocumentContainer& k, CCoordSubset&, int, int) {
      made = new CTemperatureEditor(*cond, &k, owner->GetFileSpec());
      return true;
    });
    container = std::make_unique<CDocumentContainer>(owner.get(), false);
    ASSERT_TRUE(container->Create({0, 0, 760, 640}, &main));
    ui.Show(main);
    container->ShowWindow(true);
    ui.Process();
    ASSERT_NE(made, nullptr);
    CTemperatureEditor& page = *made;
    EXPECT_EQ(cond->temperature.mode, c.second ? 1 : 0);
    for (int id : {CTemperatureEditor::IDC_RAMP, CTemperatureEditor::IDC_SECOND,
                   CTemperatureEditor::IDC_SECOND_TEMPERATURE})
      EXPECT_EQ(Visible(page, id), c.second) << id;
    EXPECT_TRUE(Visible(page, CTemperatureEditor::IDC_FIRST_TEMPERATURE));
    auto* first = dynamic_cast<CQdNumericEditField<double>*>(page.FindField(CTemperatureEditor::IDC_FIRST_TEMPERATURE));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->RangeCheck(c.maximum));
    EXPECT_FALSE(first->RangeCheck(c.maximum + 1));
    if (!c.second) continue;
    EXPECT_TRUE(Enabled(page, CTemperatureEditor::IDC_SECOND_TEMPERATURE));
    ASSERT_TRUE(plat::ClickControl(*page.GetDlgItem(CTemperatureEditor::IDC_RAMP)));
    ui.Process();
    EXPECT_EQ(cond->temperature.mode, 0);
    EXPECT_FALSE(Enabled(page, CTemperatureEditor::IDC_SECOND_TEMPERATURE));
    EXPECT_TRUE(Enabled(page, CTemperatureEditor::IDC_HEATING_RATE)) << "the ramp stays usable in both modes";
  }
}

// The free-space page: the evacuation time with option 4112, the second
// value of each pair with 4113; the values of the other mode are not usable.
TEST_F(ChemStatConditionsPages, FreeSpacePageByModel) {
  struct {
    anlcondtest::Options options;
    bool time, seconds;
  } cases[] = {
      {{}, false, false},
      {{{4112, true}}, true, false},
      {{{4112, true}, {4113, true}}, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.time << c.seconds);
    TearDown();
    SetUp();
    CFreeSpaceEditor* page = OpenPage<CFreeSpaceEditor>(c.options);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Visible(*page, CFreeSpaceEditor::IDC_TIME), c.time);
    EXPECT_EQ(Visible(*page, CFreeSpaceEditor::IDC_VALUE_2), c.seconds);
    EXPECT_EQ(Visible(*page, CFreeSpaceEditor::IDC_VALUE_4), c.seconds);
    EXPECT_TRUE(Enabled(*page, CFreeSpaceEditor::IDC_VALUE_1));
    EXPECT_FALSE(Enabled(*page, CFreeSpaceEditor::IDC_VALUE_3));
    ASSERT_TRUE(plat::ClickControl(*page->GetDlgItem(CFreeSpaceEditor::IDC_SECOND_ENTERED)));
    ui.Process();
    EXPECT_EQ(cond->freeSpace.mode, 1);
    EXPECT_FALSE(Enabled(*page, CFreeSpaceEditor::IDC_VALUE_1));
    EXPECT_TRUE(Enabled(*page, CFreeSpaceEditor::IDC_VALUE_3));
  }
}

// The termination page: the backfill gas only on models with option 4116,
// usable while the backfill is ticked.
TEST_F(ChemStatConditionsPages, TerminationPageByModel) {
  for (bool gas : {false, true}) {
    SCOPED_TRACE(gas);
    TearDown();
    SetUp();
    CTerminationEditor* page =
        OpenPage<CTerminationEditor>(gas ? anlcondtest::Options{{4116, true}} : anlcondtest::Options{});
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Visible(*page, CTerminationEditor::IDC_GAS), gas);
    EXPECT_TRUE(Visible(*page, CTerminationEditor::IDC_SECOND));
    if (!gas) continue;
    EXPECT_TRUE(Enabled(*page, CTerminationEditor::IDC_GAS));
    ASSERT_TRUE(plat::SetControlCheckAsUser(*page->GetDlgItem(CTerminationEditor::IDC_BACKFILL), false));
    ui.Process();
    EXPECT_EQ(cond->termination.backfill, 0);
    EXPECT_FALSE(Enabled(*page, CTerminationEditor::IDC_GAS));
  }
}

// The evacuation of the preparation page by model: by rate and pressure on
// models with option 4097 (no unrestricted switch), else the switch with
// the pressure and no rate.
TEST_F(ChemStatConditionsPages, PreparationEvacuationByModel) {
  for (bool byRate : {false, true}) {
    SCOPED_TRACE(byRate);
    TearDown();
    SetUp();
    CPreparationEditor* page =
        OpenPage<CPreparationEditor>(byRate ? anlcondtest::Options{{4097, true}} : anlcondtest::Options{});
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Visible(*page, 110), !byRate) << "unrestricted evacuation";
    EXPECT_EQ(Visible(*page, 121), byRate) << "evacuation rate";
    EXPECT_TRUE(Visible(*page, 112)) << "evacuation pressure";
    // The task list's columns stop at 24, 44, 72, ... dialog units, not at
    // the list's default every 32.
    auto* list = dynamic_cast<plat::ListBox*>(page->GetDlgItem(CPreparationEditor::IDC_LIST));
    ASSERT_NE(list, nullptr);
    const int one = list->GetTabbedTextExtent(u"\t"), two = list->GetTabbedTextExtent(u"\t\t");
    ASSERT_GT(one, 0);
    EXPECT_NEAR(double(two) / one, 44.0 / 24.0, 0.08) << one << " " << two;
  }
}

// An evacuation the page adds by itself (before a leak test inserted first,
// where a deleted task leaves two gases side by side, where a field update
// finds two gases side by side) becomes the current row and its dialog is
// opened: what is typed there reaches it; a cancelled dialog keeps it, as
// the list needs it, with its defaults.
TEST_F(ChemStatConditionsPages, AnAddedEvacuationIsOpenedForEditing) {
  enum class EWay { InsertLeak, DeleteBetweenGases, UpdateBetweenGases };
  struct SCase {
    EWay way;
    bool accept;
    int at;  // where the evacuation goes
    uint16_t before;  // the tasks before the change
    std::vector<uint16_t> codes;
  };
  const SCase cases[] = {
      {EWay::InsertLeak, true, 0, 0, {kTaskEvacuation, kTaskLeakTest}},
      {EWay::DeleteBetweenGases, false, 1, 3, {kTaskSoak, kTaskEvacuation, kTaskSoak}},
      {EWay::UpdateBetweenGases, true, 1, 2, {kTaskSoak, kTaskEvacuation, kTaskFlow}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.way));
    TearDown();
    SetUp();
    CPreparationEditor* page = OpenPage<CPreparationEditor>(anlcondtest::Options{});
    ASSERT_NE(page, nullptr);
    // The questions of the task dialogs, answered in turn (0 yes, 1 no).
    const seltest::SLogHandles log = seltest::InstallRecordingLog();
    CTaskList& tasks = cond->preparation.Tasks();
    auto withGas = [](std::unique_ptr<CTaskBase> t, const char16_t* gas) {
      t->Gas().SetName(CStr(gas));
      return t;
    };
    if (c.way == EWay::DeleteBetweenGases) {
      tasks.Add(withGas(std::make_unique<SoakTask>(cond.get()), u"Argon"));
      tasks.Add(std::make_unique<LeakTask>(cond.get()));
      tasks.Add(withGas(std::make_unique<SoakTask>(cond.get()), u"Oxygen"));
    } else if (c.way == EWay::UpdateBetweenGases) {
      tasks.Add(withGas(std::make_unique<SoakTask>(cond.get()), u"Argon"));
      tasks.Add(withGas(std::make_unique<FlowTask>(cond.get()), u"Argon"));
    }
    page->UpdateFields();
    ui.Process();
    ASSERT_EQ(tasks.GetCount(), c.before) << "nothing added yet";
    // The dialogs before the evacuation's: the selector and the leak test's
    // (which asks about the missing evacuation).
    // A dialog the button did not end is ended, so that the test goes on.
    auto press = [this](plat::Dialog& d, int button) {
      ui.Click(d, button);
      if (d.IsEnded()) return;
      ADD_FAILURE() << "button " << button << " left the dialog open";
      d.EndDialog(plat::IDCANCEL);
    };
    if (c.way == EWay::InsertLeak) {
      ui.OnNextModal([&](plat::Dialog& d) {
        ui.SelectListItem(d, CTaskSelector::IDC_LIST, 2);
        press(d, plat::IDOK);
      });
      ui.OnNextModal([&](plat::Dialog& d) {
        EXPECT_TRUE(ui.Has(d, 111)) << "the leak test's dialog";
        press(d, plat::IDOK);
      });
      log.answers->push_back(0);  // yes: the leak test without an evacuation
    }
    int rowWhileOpen = -1;
    bool opened = false;
    ui.OnNextModal([&](plat::Dialog& d) {
      opened = true;
      rowWhileOpen = page->GetSelectedRow();
      EXPECT_TRUE(ui.Has(d, 615) && !ui.Has(d, 111)) << "the evacuation's dialog";
      ui.ClearText(d, 615);
      ui.Type(d, 615, u"90");
      ui.Tab();
      press(d, c.accept ? plat::IDOK : plat::IDCANCEL);
    });
    // Cancelling a changed dialog asks whether to keep the changes: no.
    if (!c.accept) log.answers->push_back(1);
    switch (c.way) {
      case EWay::InsertLeak:
        ui.Click(*page, CPreparationEditor::IDC_INSERT);
        break;
      case EWay::DeleteBetweenGases:
        ui.SelectListItem(*page, CPreparationEditor::IDC_LIST, 1);
        ui.Process();
        ui.Click(*page, CPreparationEditor::IDC_DELETE);
        break;
      case EWay::UpdateBetweenGases:
        ui.SelectListItem(*page, CPreparationEditor::IDC_LIST, 1);
        ui.Process();
        tasks.GetAt(1)->Gas().SetName(CStr(u"Oxygen"));
        page->UpdateFields();
        break;
    }
    ui.Process();
    EXPECT_TRUE(opened) << "the evacuation was added unseen";
    EXPECT_EQ(rowWhileOpen, c.at) << "the evacuation is the current row while its dialog is open";
    EXPECT_TRUE(ui.Unscripted().empty());
    std::vector<uint16_t> codes;
    for (uint16_t i = 0; i < tasks.GetCount(); ++i) codes.push_back(tasks.GetAt(i)->GetTypeCode());
    ASSERT_EQ(codes, c.codes);
    const auto* evacuation = dynamic_cast<const EvacuationTask*>(tasks.GetAt(static_cast<size_t>(c.at)));
    ASSERT_NE(evacuation, nullptr);
    EXPECT_DOUBLE_EQ(evacuation->evacuation.time, c.accept ? 90.0 : EvacuationTask(cond.get()).evacuation.time);
    EXPECT_TRUE(page->IsModified());
    EXPECT_TRUE(log.answers->empty()) << "a question was not asked";
    ResetLogFrontEndForTests();
  }
}

// The analysis gas on the conditions page of every model group: the combo
// lists the adsorptive files (blends only where the model doses them), a
// chosen file becomes the analysis gas; the edit button brings up the gas's
// own page, the combo off meanwhile. A file that cannot be read leaves the
// gas.
TEST_F(ChemStatConditionsPages, AnalysisGasChosenOnThePage) {
  struct {
    anlcondtest::Options options;
    bool blends;
  } cases[] = {
      {{}, false},
      {{{4107, true}, {8196, true}}, true},
      {{{1046, true}}, false},
  };
  for (const auto& c : cases) {
    TearDown();
    SetUp();
    AdsorptiveFileCatalog::Instance().Clear();
    auto files = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    plat::MakeDirs(dir.File("ads"));
    files->GetFileTypeDirectoryInfo(0).SetDirectory(CFileSpec::FromNative(dir.File("ads") + "/").GetFolder());
    auto write = [&](const char* file, const char16_t* name, const char16_t* mnemonic, bool blend) {
      CAdsorptiveDataSubset f(CFileSpec::FromNative(dir.File(std::string("ads/") + file)), HRX_EDIT);
      f.SetName(CStr(name));
      f.SetMnemonic(CStr(mnemonic));
      f.Data().crossSectionalArea.SetValue(0.141);
      f.Data().isBlend = blend ? 1 : 0;
      f.SetDosingMode(kDosingFromPsat);
      f.Data().controlVaporTemp = 1;
      ASSERT_TRUE(f.SaveAs(CFileSpec()));
    };
    write("CO.ADP", u"Carbon monoxide", u"CO", false);
    write("O2.ADP", u"Oxygen", u"O2", false);
    write("Mix.ADP", u"CO in helium", u"COHe", true);
    ASSERT_EQ(plat::WriteFileAtomic(dir.File("ads/Bad.ADP"), std::string(300, '\x7f')), 0);

    CAnalysisConditionsEditor* page = OpenPage<CAnalysisConditionsEditor>(c.options);
    ASSERT_NE(page, nullptr);
    SCOPED_TRACE(cond->GetEditorTemplateId());
    // A new record's gas is hydrogen.
    EXPECT_EQ(cond->analysisAdsorptive->GetMnemonic(), CStr(u"H2"));
    EXPECT_EQ(cond->analysisAdsorptive->GetName(), CStr(u"Hydrogen"));
    CChemiAdsorptiveCombo* combo = page->GetAdsorptiveCombo();
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(Visible(*page, CAnalysisConditionsEditor::IDC_EDIT_ADSORPTIVE));
    combo->FillList();
    EXPECT_EQ(combo->FindStringExact(CStr(u"CO in helium")) >= 0, c.blends);
    const int co = combo->FindStringExact(CStr(u"Carbon monoxide"));
    ASSERT_GE(co, 0);
    ui.SelectListItem(*page, CAnalysisConditionsEditor::IDC_ADSORPTIVE, co);
    ui.Process();
    EXPECT_EQ(cond->analysisAdsorptive->GetName(), CStr(u"Carbon monoxide"));
    EXPECT_EQ(cond->analysisAdsorptive->GetMnemonic(), CStr(u"CO"));
    EXPECT_NEAR(cond->analysisAdsorptive->GetCrossSectionalArea(), 0.141, 1e-12);
    EXPECT_EQ(cond->analysisAdsorptive->GetDosingMode(), kDosingNormal);
    // A damaged file is no gas: the chosen one stays.
    combo->FillList();
    if (const int bad = combo->FindStringExact(CStr(u"Bad")); bad >= 0) {
      ui.SelectListItem(*page, CAnalysisConditionsEditor::IDC_ADSORPTIVE, bad);
      ui.Process();
      EXPECT_EQ(cond->analysisAdsorptive->GetMnemonic(), CStr(u"CO"));
    }
    // The gas's own page, once; the combo waits for it to close.
    const int before = container->GetChildCount();
    ASSERT_TRUE(plat::ClickControl(*page->GetDlgItem(CAnalysisConditionsEditor::IDC_EDIT_ADSORPTIVE)));
    ui.Process();
    ASSERT_NE(page->GetAdsorptivePage(), nullptr);
    EXPECT_EQ(container->GetChildCount(), before + 1);
    EXPECT_FALSE(Enabled(*page, CAnalysisConditionsEditor::IDC_ADSORPTIVE));
    ASSERT_TRUE(plat::ClickControl(*page->GetDlgItem(CAnalysisConditionsEditor::IDC_EDIT_ADSORPTIVE)));
    ui.Process();
    EXPECT_EQ(container->GetChildCount(), before + 1);
    container.reset();
    files.reset();
    g_pFileSubsystem = nullptr;
    AdsorptiveFileCatalog::Instance().Clear();
  }
}

// The backfill gases of the preparation and termination pages list the
// adsorptive files, blends only where the model doses them; a cancel of
// the page reads the folder again, so a gas file saved meanwhile is offered.
TEST_F(ChemStatConditionsPages, BackfillGasListsFollowTheModelAndCancel) {
  for (const bool blends : {false, true}) {
    for (const bool termination : {false, true}) {
      SCOPED_TRACE(testing::Message() << blends << termination);
      TearDown();
      SetUp();
      AdsorptiveFileCatalog::Instance().Clear();
      auto files = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
      plat::MakeDirs(dir.File("ads"));
      files->GetFileTypeDirectoryInfo(0).SetDirectory(CFileSpec::FromNative(dir.File("ads") + "/").GetFolder());
      auto write = [&](const char* file, const char16_t* name, bool blend) {
        CAdsorptiveDataSubset f(CFileSpec::FromNative(dir.File(std::string("ads/") + file)), HRX_EDIT);
        f.SetName(CStr(name));
        f.Data().isBlend = blend ? 1 : 0;
        ASSERT_TRUE(f.SaveAs(CFileSpec()));
      };
      std::remove(dir.File("ads/Ar.ADP").c_str());
      write("He.ADP", u"Helium", false);
      write("Mix.ADP", u"Hydrogen in argon", true);
      anlcondtest::Options options{{4116, true}};
      if (blends) options.push_back({8196, true});
      CQdEditor* page = nullptr;
      CLocalAdsorptiveCombo* combo = nullptr;
      if (termination) {
        auto* t = OpenPage<CTerminationEditor>(options);
        page = t;
        combo = t ? t->GetGasCombo() : nullptr;
      } else {
        auto* p = OpenPage<CPreparationEditor>(options);
        page = p;
        combo = p ? p->GetBackfillCombo() : nullptr;
      }
      ASSERT_NE(page, nullptr);
      ASSERT_NE(combo, nullptr);
      combo->FillList();
      EXPECT_GE(combo->FindStringExact(CStr(u"Helium")), 0);
      EXPECT_EQ(combo->FindStringExact(CStr(u"Hydrogen in argon")) >= 0, blends);
      EXPECT_LT(combo->FindStringExact(CStr(u"Argon")), 0);
      write("Ar.ADP", u"Argon", false);
      page->RevertData();
      EXPECT_GE(combo->FindStringExact(CStr(u"Argon")), 0);
      container.reset();
      files.reset();
      g_pFileSubsystem = nullptr;
      AdsorptiveFileCatalog::Instance().Clear();
    }
  }
}

// A chosen gas fitted to the model: a dosing method or vapour-temperature
// control the model lacks goes back to normal.
TEST_F(ChemStatConditionsPages, ChosenGasFittedToTheModel) {
  struct {
    anlcondtest::Options options;
    uint16_t mode, expectedMode, vapor, expectedVapor;
  } cases[] = {
      {{}, kDosingFromPsat, kDosingNormal, 1, 0},
      {{{8200, true}}, kDosingFromPsat, kDosingFromPsat, 1, 0},
      {{}, kDosingFromSamplePort, kDosingNormal, 0, 0},
      {{{8201, true}, {8215, true}}, kDosingFromSamplePort, kDosingFromSamplePort, 1, 1},
      {{{8200, true}}, kDosingFromSamplePort, kDosingNormal, 0, 0},
      {{}, kDosingVapor, kDosingVapor, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    owner = Owner(c.options);
    cond = std::make_unique<CAnalysisConditions>(owner.get());
    CAdsorptiveDataSubset& gas = *cond->analysisAdsorptive;
    gas.SetDosingMode(c.mode);
    gas.Data().controlVaporTemp = c.vapor;
    AdjustChemStatAnalysisGas(gas, cond->GetSubsetOptions());
    EXPECT_EQ(gas.GetDosingMode(), c.expectedMode);
    EXPECT_EQ(gas.Data().controlVaporTemp, c.expectedVapor);
  }
}

// The target grid of the conditions page is locked for an analysed sample
// (1), entered data (4) and, unless the model keeps option 4109, a running
// analysis (2); the equilibration rows are locked in 1 and 4 and, on the
// models with option 4109, in 2.
TEST_F(ChemStatConditionsPages, GridsLockedByTheSampleStatus) {
  struct {
    anlcondtest::Options options;
    SampleStatus status;
    bool targetsLocked, rowsLocked;
  } cases[] = {
      {{}, 1, true, true},          {{}, 4, true, true},        {{}, 2, true, false},
      {{{4109, true}}, 2, false, true}, {{}, 8, false, false},  {{{4109, true}}, 8, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.status << " " << c.options.size());
    TearDown();
    SetUp();
    CAnalysisConditionsEditor* page = OpenPage<CAnalysisConditionsEditor>(c.options);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(CPressureTableEditor::GridReadOnly(c.status, cond->GetSubsetOptions()), c.targetsLocked);
    EXPECT_EQ(CEquilibrationEditor::GridLocked(c.status, cond->GetSubsetOptions()), c.rowsLocked);
    page->ApplyTargetsStatus(c.status);
    ui.Process();
    ASSERT_NE(page->GetTargets(), nullptr);
    EXPECT_EQ(page->GetTargets()->IsCellsReadOnly(), c.targetsLocked);
    EXPECT_EQ(Enabled(*page, CAnalysisConditionsEditor::IDC_TARGET_APPEND), !c.targetsLocked);
  }
}

// Targets that fall again after they rose (a desorption branch) are taken
// only on the models with option 4111; elsewhere they must keep rising.
TEST_F(ChemStatConditionsPages, FallingTargetsOnlyWhereTheModelAllowsThem) {
  for (const bool descending : {false, true}) {
    SCOPED_TRACE(descending);
    TearDown();
    SetUp();
    anlcondtest::Options options;
    if (descending) options.push_back({4111, true});
    owner = Owner(options);
    cond = std::make_unique<CAnalysisConditions>(owner.get());
    for (double p : {10.0, 60.0, 100.0}) {
      CPressureData row;
      row.ValueRef(0) = p;
      cond->pressureTable.Add(row);
    }
    CAnalysisConditionsEditor* page = nullptr;
    CDocumentContainer::SetPageProvider([this, &page](CDocumentContainer& c, CCoordSubset&, int, int) {
      page = new CAnalysisConditionsEditor(*cond, &c, owner->GetFileSpec());
      return true;
    });
    container = std::make_unique<CDocumentContainer>(owner.get(), false);
    ASSERT_TRUE(container->Create({0, 0, 760, 640}, &main));
    ui.Show(main);
    container->ShowWindow(true);
    ui.Process();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->GetTargets(), nullptr);
    EXPECT_EQ(page->GetDescending(), descending);
    // Row 2 after 10 and 60: 30 falls, 150 rises.
    EXPECT_EQ(page->GetTargets()->ValidateText(2, 4, CStr(u"30")), descending);
    EXPECT_TRUE(page->GetTargets()->ValidateText(2, 4, CStr(u"150")));
  }
}

// The target grid: start, limit, dose increment, interval and target of
// each row, all pressures absolute in the user's unit. Stored targets show
// as they were entered; a target typed in kPa is kept as typed (the row's
// entered pressure and its thousandth agree), every row starts where the one
// before ended, and the settings table prints what the grid shows.
TEST_F(ChemStatConditionsPages, TargetGridShowsAndKeepsAbsoluteTargetsAsTyped) {
  const int savedUnit = UnitSelection_GasPressure()->GetCurrent();
  UnitSelection_GasPressure()->Select(34);  // mmHg
  owner = Owner({{1046, true}});
  cond = std::make_unique<CAnalysisConditions>(owner.get());
  for (double p : {10.0, 60.0, 100.0}) {
    // As stored: the entered pressure alone.
    CPressureData row;
    row.ValueRef(0) = p;
    row.equilibrationInterval = UIEquilibrationInterval(7);
    cond->pressureTable.Add(row);
  }
  CAnalysisConditionsEditor* page = nullptr;
  CDocumentContainer::SetPageProvider([this, &page](CDocumentContainer& c, CCoordSubset&, int, int) {
    page = new CAnalysisConditionsEditor(*cond, &c, owner->GetFileSpec());
    return true;
  });
  container = std::make_unique<CDocumentContainer>(owner.get(), false);
  ASSERT_TRUE(container->Create({0, 0, 760, 640}, &main));
  ui.Show(main);
  container->ShowWindow(true);
  ui.Process();
  ASSERT_NE(page, nullptr);
  NGasAds::CPTable* grid = page->GetTargets();
  ASSERT_NE(grid, nullptr);
  ASSERT_TRUE(grid->IsAbsolute());
  ASSERT_EQ(grid->GetDataColumnCount(), 5);
  ASSERT_EQ(grid->GetDataRowCount(), 3);
  // Rows without a limit or dose increment show empty cells, which are
  // valid: nothing stands in error and the page can be saved.
  EXPECT_TRUE(grid->GetCellText(0, 1).IsEmpty());
  EXPECT_FALSE(grid->GetGrid()->HasError());
  auto number = [&](int r, int c) { return std::stod(grid->GetCellText(r, c).ToUtf8()); };
  const char* headings[] = {"Start", "Limit", "Dose", "Equilibration", "Target"};
  for (int c = 0; c < 5; ++c) {
    CQdBaseColumnInfo* info = grid->GetGrid()->GetColumnInfo(c + 1);
    ASSERT_NE(info, nullptr) << c;
    EXPECT_NE(info->GetHeading().ToUtf8().find(headings[c]), std::string::npos) << info->GetHeading().ToUtf8();
  }
  // The target's prompt speaks of absolute pressures.
  const std::string prompt = grid->GetGrid()->GetColumnInfo(5)->GetStatusText().ToUtf8();
  EXPECT_NE(prompt.find("Absolute pressure (mmHg)"), std::string::npos) << prompt;
  EXPECT_DOUBLE_EQ(number(0, 4), 10);
  EXPECT_DOUBLE_EQ(number(2, 4), 100);
  EXPECT_DOUBLE_EQ(number(1, 0), 10);
  EXPECT_DOUBLE_EQ(number(2, 0), 60);
  EXPECT_DOUBLE_EQ(number(1, 3), 7);

  // A target typed in kPa: shown as typed, kept as the same pressure.
  UnitSelection_GasPressure()->Select(32);
  NotifyUnitSelectionChange();
  ui.Process();
  // As the grid does with a typed cell: the text stands, then is stored.
  auto type = [&](int r, int c, const char16_t* text) {
    grid->SetCellText(r, c, CStr(text));
    grid->StoreCellValue(r, c, CStr(text));
  };
  ASSERT_TRUE(grid->ValidateText(1, 4, CStr(u"9.5")));
  type(1, 4, u"9.5");
  const double mmHg = UT_GasPressure().FromDisplay(9.5);
  EXPECT_NEAR(mmHg, 71.256, 1e-3);
  const CPressureData& row1 = cond->pressureTable.GetRow(1);
  EXPECT_DOUBLE_EQ(row1.Value(0), mmHg);
  EXPECT_DOUBLE_EQ(row1.Value(1), mmHg / 1000);
  EXPECT_DOUBLE_EQ(number(1, 4), 9.5);
  // The next row starts at it.
  EXPECT_DOUBLE_EQ(number(2, 0), 9.5);
  EXPECT_DOUBLE_EQ(cond->pressureTable.GetRow(2).startPressure, mmHg / 1000);
  // Below the row before: refused, nothing stored.
  EXPECT_FALSE(grid->ValidateText(2, 4, CStr(u"1")));
  // A limit typed in kPa is kept in the same scale as the targets.
  type(1, 1, u"12");
  EXPECT_DOUBLE_EQ(cond->pressureTable.GetRow(1).pressureIncrement.GetValue(), UT_GasPressure().FromDisplay(12) / 1000);
  EXPECT_DOUBLE_EQ(number(1, 1), 12);

  // Rows added by the buttons keep their entered pressure with them.
  ASSERT_TRUE(grid->AppendDataRow());
  ASSERT_TRUE(grid->InsertDataRow(1));
  ASSERT_EQ(cond->pressureTable.GetCount(), 5);
  for (uint16_t i = 0; i < cond->pressureTable.GetCount(); ++i) {
    const CPressureData& d = cond->pressureTable.GetRow(i);
    EXPECT_GT(d.Value(0), 0) << i;
    EXPECT_NEAR(d.Value(0), d.Value(1) * 1000, 1e-9) << i;
  }

  // What the report prints is what the grid shows (in mmHg again).
  UnitSelection_GasPressure()->Select(34);
  NotifyUnitSelectionChange();
  ui.Process();
  const std::string text = anlcondtest::ReportText([&](CReportPageData* p) { cond->BuildReportTable(p, nullptr, true, true); });
  for (int r = 0; r < grid->GetDataRowCount(); ++r) {
    char cell[32];
    std::snprintf(cell, sizeof cell, "%.6f", number(r, 4));
    EXPECT_NE(text.find(cell), std::string::npos) << cell;
  }
  UnitSelection_GasPressure()->Select(savedUnit);
  NotifyUnitSelectionChange();
}

// A file chosen as conditions that holds none (an adsorptive file) is
// refused with its error; the sample's conditions stay as they were.
TEST_F(ChemStatConditionsPages, ChosenFileWithoutConditionsIsRefused) {
  owner = Owner({});
  cond = std::make_unique<CAnalysisConditions>(owner.get());
  cond->description = CStr(u"Kept");
  const CFileSpec gasFile = Spec("gas.ADP");
  {
    CAnalysisCondAdsorptiveData gas(gasFile, HRX_EDIT);
    gas.SetMnemonic(CStr(u"CO"));
    ASSERT_TRUE(gas.SaveAs(CFileSpec()));
  }
  EXPECT_FALSE(LoadChemStatConditionsFrom(*cond, gasFile));
  EXPECT_EQ(cond->description, CStr(u"Kept"));
}
