#include "chemi/static/reports/ui/ChemiUDRInteractive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "chemi/static/reports/ChemStatReportGen.h"
#include "chemi/static/reports/ChemStatReportTypes.h"
#include "chemi/static/reports/ChemiIsothermReport.h"
#include "chemi/static/reports/ChemiUDRType.h"
#include "chemi/static/reports/testing/ChemStatReportSample.h"
#include "core/AdsorptionQuantities.h"
#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportListBase.h"
#include "reports/framework/ReportTableData.h"
#include "reports/framework/ReportTables.h"
#include "reports/python/PyManager.h"
#include "reports/python/ScriptApproval.h"
#include "reports/python/UDREditor.h"
#include "chemi/dynamic/ui/testing/PageDesktop.h"
#include "chemi/static/reports/ui/ChemStatInteractivePage.h"
#include "chemi/static/reports/ui/ChemiUDREditor.h"
#include "chemi/static/reports/ui/ChemStatPressuresDialog.h"
#include "forms/Container.h"
#include "documents/HrxHub.h"
#include "services/IniSettings.h"

using NStaticChemi::CUDRInteractiveEditor;
using NStaticChemi::CUDRType;
using statchemreporttest::CReportSample;

namespace {

struct ChemiUDRInteractiveTest : ::testing::Test {
  plat::testing::UiHarness ui;
  plat::testing::TempDir dir;
  std::unique_ptr<CFileSubsystem> fs;
  std::unique_ptr<CIniSettings> ini;
  std::unique_ptr<CReportSample> sample;
  int modified = 0;

  void SetUp() override {
    ResetLogFrontEndForTests();
    plat::EnsureGuiApplication();
    fs = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(CReportSample::kTypeId, CStr(u"Zadoravo"));
    ASSERT_TRUE(RegisterChemStatReportTypes(*fs, CFileSpec::FromNative(dir.File("default.SMP"))));
    GetDocumentShell().SetAppFlag(CReportTypeBase::kChemStatFlag);
    ini = std::make_unique<CIniSettings>(CFileSpec(CStr::FromUtf8(dir.File("zad.ini"))));
    sample = std::make_unique<CReportSample>(CFileSpec::FromNative(dir.File("m.SMP")), HRX_EDIT);
    // Points at 1 to 9 pressure units in the user's units.
    std::vector<std::pair<double, double>> first;
    for (double p : {1.0, 2.0, 3.0, 4.0, 6.0, 9.0}) first.emplace_back(Stored(p), 0.1 * p);
    sample->SetPoints(first, {});
    NScriptApproval::SetHandler([](const std::vector<SScriptApprovalItem>&) { return EScriptApproval::kRunOnce; });
  }
  void TearDown() override {
    NScriptApproval::SetHandler(nullptr);
    sample.reset();
    GetDocumentShell().ClearAppFlag(CReportTypeBase::kChemStatFlag);
    fs.reset();
    g_pFileSubsystem = nullptr;
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
  }
  static double Stored(double shown) { return DPressureAbs().GetUnits().FromDisplay(shown); }
  static double Shown(double stored) { return DPressureAbs().GetUnits().ToDisplay(stored); }
  CUDRType* Udr() { return dynamic_cast<CUDRType*>(sample->options->GetReportList()->FindById(CUDRType::kListId)); }
  CChemiIsothermReport* Isotherm() {
    return dynamic_cast<CChemiIsothermReport*>(sample->options->GetReportList()->FindById(1000));
  }
  static size_t Rows(CReportOptionsTable* t) {
    CReportTableData* item = t ? t->GetItem() : nullptr;
    return item && item->GetColumnCount() > 0 ? item->GetColumn(0)->GetData()->GetCount() : 0;
  }
};

// Slot 2's editor: its graph in pane 0, its table in pane 1, a note for
// the missing second graph; the range dragged on the isotherm from 2 to 6
// becomes the slot's range and re-runs that slot alone, whose points are
// then the four inside it; the other slots keep their outputs and ranges.
TEST_F(ChemiUDRInteractiveTest, TheDraggedRangeIsTheSlotsAndRunsItAlone) {
  ASSERT_TRUE(IsPythonUsable()) << GetPyManager().GetStartError();
  CUDRType* udr = Udr();
  ASSERT_TRUE(udr && Isotherm());
  auto state = udr->GetChemiState();
  for (int slot : {0, 2}) {
    auto& c = *state->configs[static_cast<size_t>(slot)];
    c.hasScript = 1;
    c.scriptId = state->scripts->Add(
        CStr::FromUtf8("s" + std::to_string(slot)),
        CStr::FromUtf8("import vqx\niso = vqx._param['Isotherm']\n"
                       "vqx.graph('Points of the slot', 'p', 'q').add('first', iso[0], iso[1])\n"
                       "vqx.table('T').addtable('Points')\n"
                       "vqx.table.addcolumn('Pressure', ['%.3f' % v for v in iso[0]])\n"
                       "vqx.table.addcolumn('Uptake', ['%.3f' % v for v in iso[1]])\n"));
  }
  state->configs[0]->range.Set(0, Stored(3), 0);
  state->configs[2]->range.Set(0, 1000, 0);

  plat::MainFrame frame;
  ASSERT_TRUE(frame.Create(u"editor"));
  auto gen = std::make_shared<CChemStatReportGen>(*sample, nullptr);
  ASSERT_TRUE(udr->DoPlotReport(*gen));
  ASSERT_EQ(state->subReports[0]->GetGraph(0)->curves[0].points.size(), 3u);
  CChemStatInteractiveReport::SHooks hooks;
  hooks.markModified = [this] { ++modified; };
  {
    CUDRInteractiveEditor editor(&frame, *udr, Isotherm(), gen, 2, ini.get(), hooks);
    editor.Start();
    ASSERT_TRUE(editor.IsActive());
    EXPECT_TRUE(state->configs[2]->inInteractiveEdit);
    ASSERT_TRUE(editor.GetGraphItem(CUDRInteractiveEditor::kGraphPane));
    ASSERT_EQ(editor.GetGraphItem(CUDRInteractiveEditor::kGraphPane)->GetCurves().size(), 1u);
    EXPECT_EQ(editor.GetGraphItem(CUDRInteractiveEditor::kGraphPane)->GetCurve(0)->GetXData()->GetNumbers().size(), 6u);
    EXPECT_EQ(Rows(editor.GetMainTable()), 6u) << "the table's six rows";
    EXPECT_FALSE(editor.IsTableShown(CUDRInteractiveEditor::kGraphPane));
    EXPECT_TRUE(editor.IsTableShown(CUDRInteractiveEditor::kSecondGraphPane)) << "no second graph";
    EXPECT_FALSE(editor.IsTableShown(CUDRInteractiveEditor::kTablePane));

    const int before = modified;
    editor.OnRangeAndPointsChanged(0, true, 2, 6, CShortArray(6, 0));
    EXPECT_NEAR(Shown(state->configs[2]->range.GetLower()), 2, 1e-9);
    EXPECT_NEAR(Shown(state->configs[2]->range.GetUpper()), 6, 1e-9);
    EXPECT_GT(modified, before);
    const auto g = state->subReports[2]->GetGraph(0);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->curves[0].points.size(), 4u) << "2, 3, 4 and 6";
    EXPECT_EQ(Rows(editor.GetMainTable()), 4u);
    EXPECT_EQ(editor.GetGraphItem(CUDRInteractiveEditor::kGraphPane)->GetCurve(0)->GetXData()->GetNumbers().size(), 4u);
    // Slot 1 was not run again.
    EXPECT_EQ(state->subReports[0]->GetGraph(0)->curves[0].points.size(), 3u);
    EXPECT_NEAR(Shown(state->configs[0]->range.GetUpper()), 3, 1e-9);
  }
  // Closed: the report runs every slot again, on its own ranges.
  EXPECT_FALSE(state->configs[2]->inInteractiveEdit);
  EXPECT_FALSE(udr->IsBeingEdited());
  ASSERT_TRUE(udr->DoPlotReport(*gen));
  EXPECT_EQ(state->subReports[0]->GetGraph(0)->curves[0].points.size(), 3u);
  EXPECT_EQ(state->subReports[2]->GetGraph(0)->curves[0].points.size(), 4u);
}

// The slot's editor opened as a view of the sample's window; its options
// from the graph's menu are the one-slot dialog over the page, with its
// Pressures button: a new title is taken on OK, Cancel leaves the slot as
// it was.
TEST_F(ChemiUDRInteractiveTest, TheSlotsOptionsDialogFromItsEditor) {
  ASSERT_TRUE(IsPythonUsable()) << GetPyManager().GetStartError();
  CUDRType* udr = Udr();
  ASSERT_TRUE(udr);
  auto state = udr->GetChemiState();
  state->configs[1]->hasScript = 1;
  state->configs[1]->scriptId = state->scripts->Add(CStr(u"one"), CStr(u"x = 1\n"));
  InstallChemiUDREditors();
  zadtest::PageDesktop desk;
  auto gen = std::make_shared<CChemStatReportGen>(*sample, nullptr);
  ASSERT_EQ(udr->OpenInteractiveEditor(&desk.frame, Isotherm(), gen, 1), 1);
  desk.Show(ui);
  ASSERT_FALSE(desk.frame.GetPages().empty());
  auto* page = dynamic_cast<CChemStatInteractivePage*>(desk.frame.GetPages()[0]);
  ASSERT_TRUE(page && page->GetInteractive());
  EXPECT_TRUE(state->configs[1]->inInteractiveEdit);
  for (const auto& [answer, title] : {std::pair{int(plat::IDOK), u"Kept"}, std::pair{int(plat::IDCANCEL), u"Dropped"}}) {
    bool shown = false;
    ui.OnNextModal([&, answer = answer, title = title](plat::Dialog& dlg) {
      // The slot's range is edited from it too.
      shown = ui.Has(dlg, IDC_UDR_COMBO) && ui.IsVisible(dlg, IDC_UDR_PRESSURES);
      ui.ClearText(dlg, IDC_UDR_TITLE);
      ui.Type(dlg, IDC_UDR_TITLE, title);
      ui.Click(dlg, answer);
    });
    EXPECT_TRUE(page->GetInteractive()->OnContextCommand(CChemStatInteractiveReport::ID_EDIT_OPTIONS, 0));
    EXPECT_TRUE(shown) << "the slot's dialog";
  }
  EXPECT_EQ(state->configs[1]->title, CStr(u"Kept"));
  CChemStatReportType::SetOptionsEditor(CUDRType::kListId, nullptr);
  CChemStatReportType::SetInteractiveEditor(CUDRType::kListId, nullptr);
}

// The slot's dialog from its editor, its Pressures button pressed: a range
// typed there and taken with OK in both dialogs is the slot's range, the
// report's and the range window's, and the slot runs on it; a range typed
// and taken in the pressures dialog but cancelled in the slot's dialog
// leaves all three where they were.
TEST_F(ChemiUDRInteractiveTest, ARangeTypedInTheSlotsDialogReachesTheEditor) {
  ASSERT_TRUE(IsPythonUsable()) << GetPyManager().GetStartError();
  CUDRType* udr = Udr();
  ASSERT_TRUE(udr);
  auto state = udr->GetChemiState();
  state->configs[1]->hasScript = 1;
  state->configs[1]->scriptId = state->scripts->Add(
      CStr(u"points"), CStr::FromUtf8("import vqx\niso = vqx._param['Isotherm']\n"
                                      "vqx.graph('Points', 'p', 'q').add('first', iso[0], iso[1])\n"));
  state->configs[1]->range.Set(0, 1000, 0);
  InstallChemiUDREditors();
  zadtest::PageDesktop desk;
  auto gen = std::make_shared<CChemStatReportGen>(*sample, nullptr);
  ASSERT_EQ(udr->OpenInteractiveEditor(&desk.frame, Isotherm(), gen, 1), 1);
  desk.Show(ui);
  ASSERT_FALSE(desk.frame.GetPages().empty());
  auto* page = dynamic_cast<CChemStatInteractivePage*>(desk.frame.GetPages()[0]);
  ASSERT_TRUE(page && page->GetInteractive());
  auto* editor = dynamic_cast<CUDRInteractiveEditor*>(page->GetInteractive());
  ASSERT_TRUE(editor && editor->GetRangeWindow());
  auto points = [&] {
    const auto g = state->subReports[1]->GetGraph(0);
    return g && !g->curves.empty() ? g->curves[0].points.size() : size_t(0);
  };
  ASSERT_EQ(points(), 6u);
  using Dlg = CChemStatReportPressuresDialog;
  auto edit = [&](const char16_t* low, const char16_t* high, int slotAnswer) {
    ui.OnNextModal([&, low, high, slotAnswer](plat::Dialog& dlg) {
      ui.OnNextModal([&, low, high](plat::Dialog& d) {
        ui.ClearText(d, Dlg::IDC_LOWER);
        ui.Type(d, Dlg::IDC_LOWER, low);
        ui.ClearText(d, Dlg::IDC_UPPER);
        ui.Type(d, Dlg::IDC_UPPER, high);
        ui.Click(d, plat::IDOK);
      });
      ui.Click(dlg, IDC_UDR_PRESSURES);
      ui.Click(dlg, slotAnswer);
    });
    EXPECT_TRUE(editor->OnContextCommand(CChemStatInteractiveReport::ID_EDIT_OPTIONS, 0));
  };
  auto expectRange = [&](double low, double high, const char* what) {
    EXPECT_NEAR(Shown(state->configs[1]->range.GetLower()), low, 1e-9) << what;
    EXPECT_NEAR(Shown(state->configs[1]->range.GetUpper()), high, 1e-9) << what;
    EXPECT_NEAR(Shown(udr->firstRange.GetLower()), low, 1e-9) << what;
    EXPECT_NEAR(Shown(udr->firstRange.GetUpper()), high, 1e-9) << what;
    EXPECT_NEAR(std::min(editor->GetRangeWindow()->GetLow(), editor->GetRangeWindow()->GetHigh()), low, 1e-9) << what;
    EXPECT_NEAR(std::max(editor->GetRangeWindow()->GetLow(), editor->GetRangeWindow()->GetHigh()), high, 1e-9) << what;
  };
  edit(u"2", u"6", plat::IDOK);
  expectRange(2, 6, "taken");
  EXPECT_EQ(points(), 4u) << "2, 3, 4 and 6";
  edit(u"3", u"4", plat::IDCANCEL);
  expectRange(2, 6, "cancelled");
  EXPECT_EQ(points(), 4u);
  // A drag afterwards starts from the range taken, not from an older one.
  editor->OnRangeAndPointsChanged(0, true, 1, 3, CShortArray(6, 0));
  expectRange(1, 3, "dragged");
  EXPECT_EQ(points(), 3u);
  CChemStatReportType::SetOptionsEditor(CUDRType::kListId, nullptr);
  CChemStatReportType::SetInteractiveEditor(CUDRType::kListId, nullptr);
}

// The options page from the sample's report list: a slot's pressure
// button opens the report pressures dialog on that slot's range alone (no
// fit range); OK takes the typed range into the slot, Cancel keeps it, and
// the report's own range stays as it was either way.
TEST_F(ChemiUDRInteractiveTest, APressureButtonOfTheOptionsPageEditsItsSlotsRange) {
  CUDRType* udr = Udr();
  ASSERT_TRUE(udr);
  auto state = udr->GetChemiState();
  state->configs[3]->hasScript = 1;
  state->configs[3]->scriptId = state->scripts->Add(CStr(u"three"), CStr(u"x = 3\n"));
  udr->firstRange.Set(Stored(1), Stored(2), 0);
  InstallChemiUDREditors();
  zadtest::PageDesktop desk;
  ASSERT_EQ(udr->EditWithDialogs(&desk.frame), 1);
  desk.Show(ui);
  ASSERT_FALSE(desk.frame.GetPages().empty());
  auto* page = dynamic_cast<CUDREditor*>(desk.frame.GetPages().back());
  ASSERT_TRUE(page);
  EXPECT_TRUE(ui.IsEnabled(*page, IDC_UDR_PRESSURES + 3));
  EXPECT_FALSE(ui.IsEnabled(*page, IDC_UDR_PRESSURES + 1)) << "a slot without a script";
  using Dlg = CChemStatReportPressuresDialog;
  for (const auto& [answer, low, high] : {std::tuple{int(plat::IDOK), u"5", u"50"},
                                          std::tuple{int(plat::IDCANCEL), u"7", u"70"}}) {
    bool fit = true;
    ui.OnNextModal([&, answer = answer, low = low, high = high](plat::Dialog& d) {
      fit = ui.IsVisible(d, Dlg::IDC_FIT_LOWER);
      ui.ClearText(d, Dlg::IDC_LOWER);
      ui.Type(d, Dlg::IDC_LOWER, low);
      ui.ClearText(d, Dlg::IDC_UPPER);
      ui.Type(d, Dlg::IDC_UPPER, high);
      ui.Click(d, answer);
    });
    ui.Click(*page, IDC_UDR_PRESSURES + 3);
    EXPECT_FALSE(fit) << "the slot has one range";
    EXPECT_NEAR(Shown(state->configs[3]->range.GetLower()), 5, 1e-9);
    EXPECT_NEAR(Shown(state->configs[3]->range.GetUpper()), 50, 1e-9);
    EXPECT_NEAR(Shown(udr->firstRange.GetUpper()), 2, 1e-9);
  }
  EXPECT_EQ(state->configs[0]->range.GetUpper(), 1000.0);
  CChemStatReportType::SetOptionsEditor(CUDRType::kListId, nullptr);
  CChemStatReportType::SetInteractiveEditor(CUDRType::kListId, nullptr);
}

// Two slots' editors open as views of the sample's window, and the options
// page beside them: a range typed for slot 1 through its pressure button on
// the page reaches that slot's open view at once (its window follows and
// its script runs on it) and stands through a point clicked there; a drag
// in slot 2's editor moves slot 2 alone, and slot 1's next update keeps
// slot 1's range.
TEST_F(ChemiUDRInteractiveTest, ARangeTypedOnTheOptionsPageStandsInTheOpenEditor) {
  ASSERT_TRUE(IsPythonUsable()) << GetPyManager().GetStartError();
  CUDRType* udr = Udr();
  ASSERT_TRUE(udr);
  auto state = udr->GetChemiState();
  for (int slot : {1, 2}) {
    auto& c = *state->configs[static_cast<size_t>(slot)];
    c.hasScript = 1;
    c.scriptId = state->scripts->Add(
        CStr::FromUtf8("points" + std::to_string(slot)),
        CStr::FromUtf8("import vqx\niso = vqx._param['Isotherm']\n"
                       "vqx.graph('Points', 'p', 'q').add('first', iso[0], iso[1])\n"));
    c.range.Set(0, 1000, 0);
  }
  InstallChemiUDREditors();
  zadtest::PageDesktop desk;
  auto gen = std::make_shared<CChemStatReportGen>(*sample, nullptr);
  ASSERT_EQ(udr->OpenInteractiveEditor(&desk.frame, Isotherm(), gen, 1), 1);
  ASSERT_EQ(udr->OpenInteractiveEditor(&desk.frame, Isotherm(), gen, 2), 1);
  desk.Show(ui);
  std::vector<CChemStatInteractivePage*> views;
  for (auto* p : desk.frame.GetPages())
    if (auto* v = dynamic_cast<CChemStatInteractivePage*>(p)) views.push_back(v);
  ASSERT_EQ(views.size(), 2u);
  auto editorOf = [&](int slot) -> CUDRInteractiveEditor* {
    for (auto* v : views)
      if (auto* e = dynamic_cast<CUDRInteractiveEditor*>(v->GetInteractive()); e && e->GetSlot() == slot) return e;
    return nullptr;
  };
  auto pageOf = [&](int slot) -> CChemStatInteractivePage* {
    for (auto* v : views)
      if (v->GetInteractive() == editorOf(slot)) return v;
    return nullptr;
  };
  CUDRInteractiveEditor* one = editorOf(1);
  CUDRInteractiveEditor* two = editorOf(2);
  ASSERT_TRUE(one && two && one->GetRangeWindow() && two->GetRangeWindow());
  auto points = [&](int slot) {
    const auto g = state->subReports[static_cast<size_t>(slot)]->GetGraph(0);
    return g && !g->curves.empty() ? g->curves[0].points.size() : size_t(0);
  };
  auto expectSlot = [&](int slot, double low, double high, const char* what) {
    const auto& r = state->configs[static_cast<size_t>(slot)]->range;
    EXPECT_NEAR(Shown(r.GetLower()), low, 1e-9) << what;
    EXPECT_NEAR(Shown(r.GetUpper()), high, 1e-9) << what;
  };
  auto expectWindow = [&](CUDRInteractiveEditor* e, double low, double high, const char* what) {
    EXPECT_NEAR(std::min(e->GetRangeWindow()->GetLow(), e->GetRangeWindow()->GetHigh()), low, 1e-9) << what;
    EXPECT_NEAR(std::max(e->GetRangeWindow()->GetLow(), e->GetRangeWindow()->GetHigh()), high, 1e-9) << what;
  };

  // The options page, slot 1's pressure button, 2 to 6 taken.
  ASSERT_EQ(udr->EditWithDialogs(&desk.frame), 1);
  CUDREditor* options = nullptr;
  for (size_t i = 0; i < desk.frame.GetPages().size(); ++i)
    if (auto* o = dynamic_cast<CUDREditor*>(desk.frame.GetPages()[i])) {
      options = o;
      desk.frame.ShowPage(static_cast<int>(i));
    }
  ASSERT_TRUE(options);
  ui.Process();
  ASSERT_TRUE(ui.IsEnabled(*options, IDC_UDR_PRESSURES + 1));
  using Dlg = CChemStatReportPressuresDialog;
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.ClearText(d, Dlg::IDC_LOWER);
    ui.Type(d, Dlg::IDC_LOWER, u"2");
    ui.ClearText(d, Dlg::IDC_UPPER);
    ui.Type(d, Dlg::IDC_UPPER, u"6");
    ui.Click(d, plat::IDOK);
  });
  ui.Click(*options, IDC_UDR_PRESSURES + 1);
  expectSlot(1, 2, 6, "typed");

  // The OK alone brings the typed range to slot 1's open view: its window
  // shows it, the report's first range is it, and the slot ran on it.
  ASSERT_TRUE(pageOf(1));
  expectSlot(1, 2, 6, "after the view's refresh");
  EXPECT_NEAR(Shown(udr->firstRange.GetUpper()), 6, 1e-9);
  expectWindow(one, 2, 6, "slot 1's window");
  EXPECT_EQ(points(1), 4u) << "2, 3, 4 and 6";
  expectWindow(two, 0, Shown(1000), "slot 2's window keeps slot 2's range");
  // A point clicked in slot 1's view then keeps the typed range: the point
  // at 3 leaves the script's points, and clicked again comes back.
  CShortArray excluded(6, 0);
  excluded[2] = 1;
  one->OnPointsToggled(0, excluded);
  expectSlot(1, 2, 6, "after a point click");
  expectWindow(one, 2, 6, "slot 1's window after a point click");
  EXPECT_EQ(points(1), 3u) << "2, 4 and 6";
  one->OnPointsToggled(0, CShortArray(6, 0));
  expectSlot(1, 2, 6, "after the point came back");
  EXPECT_EQ(points(1), 4u);

  // A drag in slot 2's editor is slot 2's alone.
  two->OnRangeAndPointsChanged(0, true, 1, 3, CShortArray(6, 0));
  expectSlot(2, 1, 3, "dragged in slot 2");
  EXPECT_EQ(points(2), 3u);
  expectSlot(1, 2, 6, "slot 1 untouched by the drag");
  pageOf(1)->OnOptionsChanged();
  expectSlot(1, 2, 6, "slot 1 after its own update");
  expectWindow(one, 2, 6, "slot 1's window after slot 2's drag");
  EXPECT_EQ(points(1), 4u);
  expectSlot(2, 1, 3, "slot 2 after slot 1's update");
  // A drag in slot 1's editor then starts from its own range.
  one->OnRangeAndPointsChanged(0, true, 3, 9, CShortArray(6, 0));
  expectSlot(1, 3, 9, "dragged in slot 1");
  EXPECT_EQ(points(1), 4u) << "3, 4, 6 and 9";
  CChemStatReportType::SetOptionsEditor(CUDRType::kListId, nullptr);
  CChemStatReportType::SetInteractiveEditor(CUDRType::kListId, nullptr);
}

// With two slots' editors open, closing one leaves the report marked as
// edited (only the open slot runs) and that slot marked; closing the last
// clears both, and the report runs every slot again.
TEST_F(ChemiUDRInteractiveTest, TheReportStaysEditedWhileAnySlotsEditorIsOpen) {
  ASSERT_TRUE(IsPythonUsable()) << GetPyManager().GetStartError();
  CUDRType* udr = Udr();
  ASSERT_TRUE(udr);
  auto state = udr->GetChemiState();
  for (int slot : {0, 2}) {
    auto& c = *state->configs[static_cast<size_t>(slot)];
    c.hasScript = 1;
    c.scriptId = state->scripts->Add(
        CStr::FromUtf8("s" + std::to_string(slot)),
        CStr::FromUtf8("import vqx\niso = vqx._param['Isotherm']\n"
                       "vqx.graph('Points', 'p', 'q').add('first', iso[0], iso[1])\n"));
    c.range.Set(0, 1000, 0);
  }
  plat::MainFrame frame;
  ASSERT_TRUE(frame.Create(u"editor"));
  auto gen = std::make_shared<CChemStatReportGen>(*sample, nullptr);
  CChemStatReportType& base = *udr;
  auto zero = std::make_unique<CUDRInteractiveEditor>(&frame, *udr, Isotherm(), gen, 0, ini.get());
  zero->Start();
  auto two = std::make_unique<CUDRInteractiveEditor>(&frame, *udr, Isotherm(), gen, 2, ini.get());
  two->Start();
  ASSERT_TRUE(zero->IsActive() && two->IsActive());
  zero.reset();
  EXPECT_TRUE(udr->IsBeingEdited()) << "slot 2's editor is still open";
  EXPECT_TRUE(base.IsBeingEdited());
  EXPECT_FALSE(state->configs[0]->inInteractiveEdit);
  EXPECT_TRUE(state->configs[2]->inInteractiveEdit);
  // Only the open slot runs while it is edited: slot 0's outputs stay as
  // its editor left them when slot 2's range moves.
  const auto before = state->subReports[0]->GetGraph(0);
  two->OnRangeAndPointsChanged(0, true, 2, 6, CShortArray(6, 0));
  EXPECT_EQ(state->subReports[0]->GetGraph(0), before);
  two.reset();
  EXPECT_FALSE(udr->IsBeingEdited());
  EXPECT_FALSE(base.IsBeingEdited());
  EXPECT_FALSE(state->configs[2]->inInteractiveEdit);
}

// A slot index above 4 opens nothing; a script without graphs or table
// leaves notes in the panes.
TEST_F(ChemiUDRInteractiveTest, NoEditorPastTheFifthSlotAndNotesWithoutOutputs) {
  ASSERT_TRUE(IsPythonUsable()) << GetPyManager().GetStartError();
  CUDRType* udr = Udr();
  ASSERT_TRUE(udr);
  auto gen = std::make_shared<CChemStatReportGen>(*sample, nullptr);
  plat::MainFrame frame;
  ASSERT_TRUE(frame.Create(u"editor"));
  EXPECT_EQ(udr->OpenInteractiveEditor(&frame, Isotherm(), gen, 5), 0);
  auto state = udr->GetChemiState();
  state->configs[0]->hasScript = 1;
  state->configs[0]->scriptId = state->scripts->Add(CStr(u"quiet"), CStr(u"x = 1\n"));
  CUDRInteractiveEditor editor(&frame, *udr, Isotherm(), gen, 0, ini.get(), {});
  editor.Start();
  ASSERT_TRUE(editor.IsActive());
  for (int pane : {int(CUDRInteractiveEditor::kGraphPane), int(CUDRInteractiveEditor::kTablePane),
                   int(CUDRInteractiveEditor::kSecondGraphPane)})
    EXPECT_TRUE(editor.IsTableShown(pane)) << pane;
}

}  // namespace
