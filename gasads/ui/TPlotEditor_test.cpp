#include "gasads/ui/TPlotEditor.h"

#include <gtest/gtest.h>

#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "documents/HrxHub.h"
#include "documents/testing/TestRecords.h"
#include "documents/ui/DocumentContainer.h"
#include "forms/Container.h"
#include "gasads/reports/BETTestSupport.h"
#include "gasads/GAD.h"
#include "gasads/reports/IsothermReport.h"
#include "gasads/reports/TPlotReportType.h"
#include "gasads/ui/ThicknessEqEditor.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "reports/output/GraphRangeWin.h"

using plat::testing::UiHarness;
using TF = CThicknessFunction;

namespace {

// Shows thicknesses in nanometres (choice 0) or angstroms (choice 1) while
// it lives.
class LengthUnit {
 public:
  explicit LengthUnit(int32_t choice) : saved_(UnitSelection_Length()->GetCurrent()) {
    UnitSelection_Length()->Select(choice);
    NotifyUnitSelectionChange();
  }
  ~LengthUnit() {
    UnitSelection_Length()->Select(saved_);
    NotifyUnitSelectionChange();
  }

 private:
  int32_t saved_;
};
constexpr int32_t kNanometres = 0, kAngstroms = 1;

void Retype(UiHarness& ui, plat::Window& w, int id, std::u16string_view text) {
  ui.ClearText(w, id);
  ui.Type(w, id, text);
  ui.Tab();
  ui.Process();
}

}  // namespace

TEST(TPlotRange, EachEndKeepsTheOtherOnItsSide) {
  using NTPlotRange::SRange;
  const struct {
    const char* what;
    bool lowerTyped;
    SRange typed, stored;
  } cases[] = {
      {"lower below upper stays", true, {3.5, 5.0}, {3.5, 5.0}},
      {"lower on upper pushes it up", true, {5.0, 5.0}, {5.0, 5.1}},
      {"lower above upper pushes it up", true, {7.0, 5.0}, {7.0, 7.1}},
      {"lower at the maximum", true, {999, 5.0}, {998.9, 999}},
      {"upper above lower stays", false, {3.5, 5.0}, {3.5, 5.0}},
      {"upper below lower pushes it down", false, {3.5, 2.0}, {1.9, 2.0}},
      {"upper on lower near zero", false, {0.05, 0.05}, {0, 0.1}},
  };
  for (const auto& c : cases) {
    const SRange r = c.lowerTyped ? NTPlotRange::LowerChanged(c.typed) : NTPlotRange::UpperChanged(c.typed);
    EXPECT_NEAR(r.lower, c.stored.lower, 1e-12) << c.what;
    EXPECT_NEAR(r.upper, c.stored.upper, 1e-12) << c.what;
  }
  // The graph holds a range inside the thickness limits; an end outside
  // them (once rounded) keeps its value.
  const SRange g = NTPlotRange::ClampForGraph({-0.00001, 100.00004});
  EXPECT_EQ(g.lower, 0);
  EXPECT_EQ(g.upper, 100);
  EXPECT_EQ(NTPlotRange::ClampForGraph({3.5, 250}).upper, 250);
}

// The dialog's rules by control id: the entered area only with the third
// source, the plot's sub-options with the plot box, the manual x range
// with the automatic scale off; a typed thickness bound moves the other.
TEST(TPlotDlg, EnableRulesAndTheThicknessRange) {
  plat::EnsureGuiApplication();
  LengthUnit angstroms(kAngstroms);
  CTPlotReportType tplot(static_cast<CCoordSubset*>(nullptr));
  tplot.totalAreaSource = CTPlotReportType::kTotalBET;
  tplot.graphFlag = 1;
  tplot.plot.SetFlag(kPlotAutoX, 1);
  tplot.plot.SetFlag(kPlotAutoY, 0);
  UiHarness ui;
  CTPlotDlg dlg(nullptr, tplot);
  ui.OnNextModal([&](plat::Dialog& d) {
    EXPECT_FALSE(ui.IsEnabled(d, IDC_TPLOT_AREA));
    ui.Click(d, IDC_TPLOT_SOURCE_ENTERED);
    EXPECT_TRUE(ui.IsEnabled(d, IDC_TPLOT_AREA));
    ui.Click(d, IDC_TPLOT_SOURCE_LANGMUIR);
    EXPECT_FALSE(ui.IsEnabled(d, IDC_TPLOT_AREA));

    EXPECT_FALSE(ui.IsEnabled(d, IDC_TPLOT_X_MIN));
    EXPECT_FALSE(ui.IsEnabled(d, IDC_TPLOT_X_MAX));
    EXPECT_TRUE(ui.IsEnabled(d, IDC_TPLOT_Y_MIN));
    ui.Click(d, IDC_TPLOT_AUTO_X);
    EXPECT_TRUE(ui.IsEnabled(d, IDC_TPLOT_X_MIN));
    ui.Click(d, IDC_TPLOT_PLOT);
    for (int id : {IDC_TPLOT_OVERLAY, IDC_TPLOT_AUTO_X, IDC_TPLOT_AUTO_Y}) EXPECT_FALSE(ui.IsEnabled(d, id)) << id;
    ui.Click(d, IDC_TPLOT_PLOT);
    EXPECT_TRUE(ui.IsEnabled(d, IDC_TPLOT_OVERLAY));

    Retype(ui, d, IDC_TPLOT_LOWER, u"999");
    EXPECT_DOUBLE_EQ(tplot.lowerThickness, 998.9);
    EXPECT_DOUBLE_EQ(tplot.upperThickness, 999);
    EXPECT_EQ(ui.Text(d, IDC_TPLOT_LOWER).find(u"998.9"), 0u) << "both fields show the moved range";
    Retype(ui, d, IDC_TPLOT_LOWER, u"0.05");
    Retype(ui, d, IDC_TPLOT_UPPER, u"0.05");
    EXPECT_DOUBLE_EQ(tplot.lowerThickness, 0);
    EXPECT_DOUBLE_EQ(tplot.upperThickness, 0.1);

    // The factor refuses values outside 0.1 to 1 and keeps the last good one.
    Retype(ui, d, IDC_TPLOT_FACTOR, u"1.5");
    EXPECT_DOUBLE_EQ(tplot.correctionFactor, 1.0);
    Retype(ui, d, IDC_TPLOT_FACTOR, u"0.5");
    EXPECT_DOUBLE_EQ(tplot.correctionFactor, 0.5);
    ui.Click(d, plat::IDOK);
  });
  EXPECT_TRUE(dlg.RunModal());
  EXPECT_EQ(tplot.totalAreaSource, CTPlotReportType::kTotalLangmuir);
  EXPECT_EQ(tplot.plot.GetFlag(kPlotAutoX), 0);
}

TEST(TPlotDlg, CancelRestoresTheOptionsAndTheEquationDialogsRecalculateNothing) {
  plat::EnsureGuiApplication();
  CTPlotReportType tplot(static_cast<CCoordSubset*>(nullptr));
  tplot.equationType = TF::Halsey;
  const double b = tplot.GetEquation(TF::Halsey).Function().GetCoefficient(TF::C1);
  UiHarness ui;
  CTPlotDlg dlg(nullptr, tplot);
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.Click(d, IDC_TPLOT_EQ_FIRST + static_cast<int>(TF::KrukJaroniecSayari));
    ui.Click(d, IDC_TPLOT_EQ_FIRST + static_cast<int>(TF::Halsey));
    // The Halsey dialog over this one: a new B, then Cancel.
    ui.OnNextModal([&](plat::Dialog& e) {
      Retype(ui, e, 11260, u"4.5");
      EXPECT_DOUBLE_EQ(tplot.GetEquation(TF::Halsey).Function().GetCoefficient(TF::C1), 4.5);
      ui.Click(e, plat::IDCANCEL);
    });
    ui.Click(d, IDC_TPLOT_EDIT_EQ);
    EXPECT_DOUBLE_EQ(tplot.GetEquation(TF::Halsey).Function().GetCoefficient(TF::C1), b);
    ui.Click(d, IDC_TPLOT_TABULAR);
    ui.Click(d, plat::IDCANCEL);
  });
  EXPECT_FALSE(dlg.RunModal());
  EXPECT_EQ(tplot.equationType, TF::Halsey);
  EXPECT_EQ(tplot.tableFlag, 1);
}

// The report pressures button runs the report's pressures dialog over its
// range, without an interpolation table.
TEST(TPlotDlg, ReportPressuresButtonEditsTheReportsRange) {
  plat::EnsureGuiApplication();
  const SGasAdsReportHooks saved = CReportType::GetFamilyHooks();
  SGasAdsReportHooks hooks = saved;
  int shown = 0;
  hooks.pressuresDialog = [&](CReportType&, plat::Window* parent, const std::shared_ptr<CReportDataSet>&,
                              CPressureRange& range, void* betSettings, uint16_t* value) {
    ++shown;
    EXPECT_NE(parent, nullptr);
    EXPECT_EQ(betSettings, nullptr);
    EXPECT_EQ(value, nullptr);
    range.Set(0.1, 0.5, 1);
    return true;
  };
  CReportType::SetFamilyHooks(hooks);
  CTPlotReportType tplot(static_cast<CCoordSubset*>(nullptr));
  UiHarness ui;
  CTPlotDlg dlg(nullptr, tplot);
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.Click(d, IDC_TPLOT_PRESSURES);
    ui.Click(d, plat::IDOK);
  });
  EXPECT_TRUE(dlg.RunModal());
  CReportType::SetFamilyHooks(saved);
  EXPECT_EQ(shown, 1);
  EXPECT_DOUBLE_EQ(tplot.GetPressureRange().GetLower(), 0.1);
  EXPECT_DOUBLE_EQ(tplot.GetPressureRange().GetUpper(), 0.5);
}

namespace {

// A sample window with the t-plot options page in it, as the report
// options' Edit button opens it.
struct SampleWindow {
  CHrxHub hub;
  plat::testing::TempDir dir;
  plat::MainFrame main;
  std::unique_ptr<CDocumentContainer> container;
  CTPlotReportType tplot{static_cast<CCoordSubset*>(nullptr)};
  TPlotEditor* page = nullptr;
  int recalculations = 0;
  explicit SampleWindow(UiHarness& ui) {
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 1000, 760});
    plat::SetMainWindow(&main);
    // The options page as the report type's editors make it.
    InstallTPlotEditors();
    CDocumentContainer::SetPageProvider([this](CDocumentContainer& c, CCoordSubset&, int, int) {
      if (tplot.EditWithDialogs(&c) != 1 || c.GetPages().empty()) return false;
      page = dynamic_cast<TPlotEditor*>(c.GetPages().back());
      if (page) page->SetOptionsChanged([this] { ++recalculations; });
      return page != nullptr;
    });
    auto* record = new doctest::CTestRecord(CFileSpec::FromNative(dir.File("tplot.smp")), HRX_EDIT);
    container = std::make_unique<CDocumentContainer>(record, true);
    EXPECT_TRUE(container->Create({0, 0, 720, 600}, &main));
    ui.Show(main);
    container->ShowWindow(true);
    ui.Process();
  }
  ~SampleWindow() {
    container.reset();
    CReportType::SetEditors(CTPlotReportType::kListId, {});
    CDocumentContainer::SetPageProvider(nullptr);
    plat::SetMainWindow(nullptr);
  }
};

}  // namespace

// The form view: a changed equation kind or factor recalculates (in the
// interactive editor); the equation button opens the equation's page once
// and shows it on a second press.
TEST(TPlotEditor, OptionsInTheSampleWindowAndTheEquationPage) {
  UiHarness ui;
  SampleWindow w(ui);
  ASSERT_NE(w.page, nullptr);
  TPlotEditor& page = *w.page;
  EXPECT_TRUE(ui.Grab(*w.container, UiHarness::OutputPath("tplot-options.png")));

  ui.Click(page, IDC_TPLOT_EQ_FIRST + static_cast<int>(TF::BroekhoffDeBoer));
  EXPECT_EQ(w.tplot.equationType, TF::BroekhoffDeBoer);
  EXPECT_EQ(w.recalculations, 1);
  // The factor is stored at every valid keystroke, each of which
  // recalculates.
  Retype(ui, page, IDC_TPLOT_FACTOR, u"0.8");
  EXPECT_DOUBLE_EQ(w.tplot.correctionFactor, 0.8);
  EXPECT_GT(w.recalculations, 1);
  // The range does not recalculate: it is used the next time.
  const int afterFactor = w.recalculations;
  Retype(ui, page, IDC_TPLOT_UPPER, u"6");
  EXPECT_EQ(w.recalculations, afterFactor);
  EXPECT_DOUBLE_EQ(w.tplot.upperThickness, 6);

  ui.Click(page, IDC_TPLOT_EDIT_EQ);
  ui.Process();
  ASSERT_EQ(w.container->GetChildCount(), 1);
  auto* eqPage = dynamic_cast<EquationEditor*>(page.GetEquationPage());
  ASSERT_NE(eqPage, nullptr);
  EXPECT_EQ(&eqPage->GetEquation(), &w.tplot.GetEquation(TF::BroekhoffDeBoer));
  ui.Click(page, IDC_TPLOT_EDIT_EQ);
  ui.Process();
  EXPECT_EQ(w.container->GetChildCount(), 1) << "a second press shows the open page";

  // A coefficient typed in the page reaches the equation at once and the
  // t-plot recalculates.
  const int before = w.recalculations;
  ui.ClearText(*eqPage, 101);
  ui.Type(*eqPage, 101, u"0.2");
  EXPECT_DOUBLE_EQ(w.tplot.GetEquation(TF::BroekhoffDeBoer).Function().GetCoefficient(TF::C1), 0.2);
  ui.Tab();
  ui.Process();
  EXPECT_GT(w.recalculations, before);
  // A positive A is refused.
  ui.ClearText(*eqPage, 100);
  ui.Type(*eqPage, 100, u"0");
  ui.Tab();
  ui.Process();
  EXPECT_DOUBLE_EQ(w.tplot.GetEquation(TF::BroekhoffDeBoer).Function().GetCoefficient(TF::C0), -16.11);
}

// The interactive part on the MCM-41 isotherm with nanometres shown: the
// range window holds the stored range; dragging its lower end stores the
// new bound in angstroms, recalculates and marks the editor modified.
TEST(TPlotInteractive, DraggedRangeIsStoredInAngstroms) {
  plat::EnsureGuiApplication();
  LengthUnit nm(kNanometres);
  UiHarness ui;
  plat::MainFrame frame;
  ASSERT_TRUE(frame.Create(u"tplot", {0, 0, 1000, 700}));
  bettest::CTestSample sample("MCM41");
  CIsothermReportType isotherm(static_cast<CCoordSubset*>(nullptr));
  auto data = std::make_shared<GADList>(
      GADList{sample.MakeData(bettest::ReferenceIsotherm("MCM-41_N2_77.355.csv"))});
  CTPlotReportType& tplot = sample.TPlot();
  tplot.SetThicknessRange(3.5, 5.0);
  int modified = 0;
  CInteractiveReport::SHooks hooks;
  hooks.markModified = [&] { ++modified; };
  {
    CTPlotInteractiveEditor editor(&frame, tplot, &isotherm, data, nullptr, hooks);
    editor.Start();
    auto* graph = dynamic_cast<CReportGraphRangeWin*>(editor.GetGraphWin(0));
    ASSERT_NE(graph, nullptr);
    EXPECT_DOUBLE_EQ(graph->GetLow(), 3.5);
    EXPECT_DOUBLE_EQ(graph->GetHigh(), 5.0);
    ui.Show(frame);
    editor.LayoutWindows(1000, 700);
    ui.Process();
    EXPECT_TRUE(ui.Grab(frame, UiHarness::OutputPath("tplot-interactive.png")));

    // The window draws the range in nanometres.
    double shownLow = 0, shownHigh = 0;
    ASSERT_TRUE(graph->GetSelectionRange(graph->FindXAxis(), shownLow, shownHigh));
    EXPECT_NEAR(shownLow, 0.35, 1e-12);
    EXPECT_NEAR(shownHigh, 0.5, 1e-12);

    // A drag's end: the window reports the range as it holds it.
    const int before = editor.GetRecalculations();
    const int marks = modified;
    editor.OnRangeChanged(0, true, 4.0, 6.0);
    EXPECT_DOUBLE_EQ(tplot.lowerThickness, 4.0) << "angstroms, not the nanometres shown";
    EXPECT_DOUBLE_EQ(tplot.upperThickness, 6.0);
    EXPECT_EQ(editor.GetRecalculations(), before + 1);
    EXPECT_GT(modified, marks);
    EXPECT_EQ(tplot.GetCalc(0).GetStatus(), CTPlotCalc::kDone);
  }
  frame.DestroyWindow();
}
