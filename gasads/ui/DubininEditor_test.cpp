#include "gasads/ui/DubininEditor.h"

#include <gtest/gtest.h>

#include <cmath>

#include "documents/HrxHub.h"
#include "documents/testing/TestRecords.h"
#include "documents/ui/DocumentContainer.h"
#include "forms/Container.h"
#include "forms/QdListField.h"
#include "gasads/reports/DubininTestSupport.h"
#include "gasads/reports/IsothermReport.h"
#include "gasads/ui/DubininPlotEditor.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "reports/framework/PlotData.h"
#include "reports/output/GraphRangeWin.h"

using plat::testing::UiHarness;

namespace {

void Retype(UiHarness& ui, plat::Window& w, int id, std::u16string_view text) {
  ui.ClearText(w, id);
  ui.Type(w, id, text);
  ui.Tab();
  ui.Process();
}

double Number(UiHarness& ui, plat::Window& w, int id) {
  const std::u16string text = ui.Text(w, id);
  return std::stod(std::string(text.begin(), text.end()));
}

}  // namespace

// Which fits are reported: one always is, and the distribution plot is
// offered only with the Astakhov fit. The exponent's rules and limits, the
// range pairs; Cancel puts everything back.
TEST(DubininDlg, FitsOutputsAndExponent) {
  plat::EnsureGuiApplication();
  CDubininReportType dub(static_cast<CCoordSubset*>(nullptr));
  dub.MethodFlags[kDUBAstakhov] = 0;
  dub.MethodFlags[kDUBRadushkevich] = 1;
  dub.MethodFlags[kDUBFitExponent] = 1;
  dub.ReportFlags = {1, 0, 1, 0};
  UiHarness ui;
  CDubininDlg dlg(nullptr, dub);
  ui.OnNextModal([&](plat::Dialog& d) {
    CQdCheckListBoxField* list = dlg.GetOutputList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetCount(), 2) << "no distribution plot without the Astakhov fit";
    EXPECT_FALSE(ui.IsEnabled(d, IDC_DUB_SEARCH_EXPONENT)) << "the exponent belongs to the Astakhov fit";
    EXPECT_FALSE(ui.IsEnabled(d, IDC_DUB_EXPONENT));

    ui.Click(d, IDC_DUB_ASTAKHOV);
    ASSERT_EQ(list->GetCount(), 3);
    EXPECT_TRUE(list->IsItemChecked(2)) << "the distribution plot comes back with its stored check";
    EXPECT_TRUE(ui.IsEnabled(d, IDC_DUB_SEARCH_EXPONENT));
    EXPECT_FALSE(ui.IsEnabled(d, IDC_DUB_EXPONENT)) << "a searched exponent is not typed";
    ui.Click(d, IDC_DUB_SEARCH_EXPONENT);
    EXPECT_TRUE(ui.IsEnabled(d, IDC_DUB_EXPONENT));

    // Unchecking the last reported fit switches the other on, both ways.
    ui.Click(d, IDC_DUB_RADUSHKEVICH);
    EXPECT_EQ(dub.MethodFlags[kDUBRadushkevich], 0);
    ui.Click(d, IDC_DUB_ASTAKHOV);
    EXPECT_EQ(dub.MethodFlags[kDUBAstakhov], 0);
    EXPECT_EQ(dub.MethodFlags[kDUBRadushkevich], 1);
    EXPECT_EQ(ui.Check(d, IDC_DUB_RADUSHKEVICH), plat::BST_CHECKED);
    EXPECT_EQ(list->GetCount(), 2);
    ui.Click(d, IDC_DUB_RADUSHKEVICH);
    EXPECT_EQ(dub.MethodFlags[kDUBAstakhov], 1);
    EXPECT_EQ(dub.MethodFlags[kDUBRadushkevich], 0);
    EXPECT_EQ(ui.Check(d, IDC_DUB_ASTAKHOV), plat::BST_CHECKED);
    EXPECT_EQ(list->GetCount(), 3);
    EXPECT_TRUE(ui.IsEnabled(d, IDC_DUB_SEARCH_EXPONENT)) << "the switched-on fit enables its exponent box";

    // The fixed exponent takes 1 to 9.9999 and keeps its last good value.
    const struct {
      const char16_t* typed;
      double stored;
    } exponents[] = {{u"3.5", 3.5}, {u"10", 3.5}, {u"0.5", 3.5}, {u"9.9999", 9.9999}, {u"1", 1.0}};
    for (const auto& e : exponents) {
      Retype(ui, d, IDC_DUB_EXPONENT, e.typed);
      EXPECT_DOUBLE_EQ(dub.FixedExponent[kDUBExponent], e.stored) << std::string(e.typed, e.typed + 1);
    }

    // A lower end typed above the upper one takes the upper one with it.
    Retype(ui, d, IDC_DUB_DR_LOWER, u"0.2");
    EXPECT_DOUBLE_EQ(dub.RadushkevichMin, 0.2);
    EXPECT_DOUBLE_EQ(dub.RadushkevichMax, 0.2);
    EXPECT_NEAR(Number(ui, d, IDC_DUB_DR_UPPER), 0.2, 1e-9) << "the upper field shows it";
    Retype(ui, d, IDC_DUB_DA_UPPER, u"0.00001");
    EXPECT_DOUBLE_EQ(dub.AstakhovMin, 0.00001) << "an upper end typed below the lower takes it down";
    Retype(ui, d, IDC_DUB_DA_UPPER, u"1.5");
    EXPECT_DOUBLE_EQ(dub.AstakhovMax, 0.00001) << "relative pressures stay within 0 to 1";

    // Checking an output toggles its flag and marks the dialog modified.
    ui.SelectListItem(d, IDC_DUB_OUTPUTS, 1);
    list->SetCheckNotify(1, true);
    EXPECT_EQ(dub.ReportFlags[1], 1);
    EXPECT_TRUE(dlg.IsModified());
    ui.Click(d, plat::IDCANCEL);
  });
  EXPECT_FALSE(dlg.RunModal());
  EXPECT_EQ(dub.MethodFlags[kDUBAstakhov], 0);
  EXPECT_EQ(dub.MethodFlags[kDUBRadushkevich], 1);
  EXPECT_EQ(dub.ReportFlags[1], 0);
  EXPECT_DOUBLE_EQ(dub.RadushkevichMin, 0.0001);
  EXPECT_DOUBLE_EQ(dub.FixedExponent[kDUBExponent], 2.0);
}

// The plot editors opened from the dialog's output list: one of lines and
// symbols stays on; the automatic scales disable their ranges; the limits.
TEST(DubininDlg, PlotEditorsFromTheOutputList) {
  plat::EnsureGuiApplication();
  CDubininReportType dub(static_cast<CCoordSubset*>(nullptr));
  dub.MethodFlags[kDUBAstakhov] = 1;
  dub.DistributionPlot.SetFlag(kPlotFirstBranch, 1);
  dub.DistributionPlot.SetFlag(kPlotSecondBranch, 0);
  dub.DistributionPlot.SetFlag(kPlotAutoX, 1);
  dub.IsothermPlot.SetFlag(kPlotAutoY, 0);
  UiHarness ui;
  CDubininDlg dlg(nullptr, dub);
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.OnNextModal([&](plat::Dialog& p) {
      ui.Click(p, IDC_DUBP_LINES);
      EXPECT_EQ(dub.DistributionPlot.GetFlag(kPlotFirstBranch), 0);
      EXPECT_EQ(dub.DistributionPlot.GetFlag(kPlotSecondBranch), 1) << "symbols take over from the lines";
      EXPECT_EQ(ui.Check(p, IDC_DUBP_SYMBOLS), plat::BST_CHECKED);
      ui.Click(p, IDC_DUBP_SYMBOLS);
      EXPECT_EQ(dub.DistributionPlot.GetFlag(kPlotFirstBranch), 1);
      EXPECT_EQ(ui.Check(p, IDC_DUBP_LINES), plat::BST_CHECKED);
      for (int id : {IDC_DUBP_X_MIN, IDC_DUBP_X_MAX}) EXPECT_FALSE(ui.IsEnabled(p, id)) << id;
      ui.Click(p, IDC_DUBP_AUTO_X);
      EXPECT_TRUE(ui.IsEnabled(p, IDC_DUBP_X_MIN));
      ui.Click(p, plat::IDOK);
    });
    ui.SelectListItem(d, IDC_DUB_OUTPUTS, 2);
    ui.Click(d, IDC_DUB_EDIT_OUTPUT);
    EXPECT_EQ(dub.DistributionPlot.GetFlag(kPlotAutoX), 0);

    ui.OnNextModal([&](plat::Dialog& p) {
      EXPECT_TRUE(ui.IsEnabled(p, IDC_DUBP_Y_MIN));
      // log10 of the quantity adsorbed: -5 to 3 as shown.
      Retype(ui, p, IDC_DUBP_Y_MIN, u"-2.5");
      const double stored = dub.IsothermPlot.GetCorner(kPlotMinCorner).y;
      EXPECT_NE(stored, 0);
      Retype(ui, p, IDC_DUBP_Y_MIN, u"-9");
      EXPECT_DOUBLE_EQ(dub.IsothermPlot.GetCorner(kPlotMinCorner).y, stored) << "below -5 is refused";
      ui.Click(p, IDC_DUBP_AUTO_Y);
      for (int id : {IDC_DUBP_Y_MIN, IDC_DUBP_Y_MAX}) EXPECT_FALSE(ui.IsEnabled(p, id)) << id;
      ui.Click(p, plat::IDCANCEL);
    });
    ui.SelectListItem(d, IDC_DUB_OUTPUTS, 1);
    ui.Click(d, IDC_DUB_EDIT_OUTPUT);
    EXPECT_DOUBLE_EQ(dub.IsothermPlot.GetCorner(kPlotMinCorner).y, 0) << "Cancel restores the plot";
    EXPECT_EQ(dub.IsothermPlot.GetFlag(kPlotAutoY), 0);
    ui.Click(d, plat::IDOK);
  });
  EXPECT_TRUE(dlg.RunModal());
  EXPECT_EQ(dub.DistributionPlot.GetFlag(kPlotAutoX), 0);
}

namespace {

// A sample window with the Dubinin options page in it.
struct SampleWindow {
  CHrxHub hub;
  plat::testing::TempDir dir;
  plat::MainFrame main;
  std::unique_ptr<CDocumentContainer> container;
  CDubininReportType dub{static_cast<CCoordSubset*>(nullptr)};
  DubininEditor* page = nullptr;
  explicit SampleWindow(UiHarness& ui) {
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 1000, 760});
    plat::SetMainWindow(&main);
    InstallDubininEditors();
    CDocumentContainer::SetPageProvider([this](CDocumentContainer& c, CCoordSubset&, int, int) {
      if (dub.EditWithDialogs(&c) != 1 || c.GetPages().empty()) return false;
      page = dynamic_cast<DubininEditor*>(c.GetPages().back());
      return page != nullptr;
    });
    auto* record = new doctest::CTestRecord(CFileSpec::FromNative(dir.File("dub.smp")), HRX_EDIT);
    container = std::make_unique<CDocumentContainer>(record, true);
    EXPECT_TRUE(container->Create({0, 0, 720, 600}, &main));
    ui.Show(main);
    container->ShowWindow(true);
    ui.Process();
  }
  ~SampleWindow() {
    container.reset();
    CReportType::SetEditors(CDubininReportType::kListId, {});
    CDocumentContainer::SetPageProvider(nullptr);
    plat::SetMainWindow(nullptr);
  }
};

}  // namespace

// The form view's sub-editors open once each as pages of the sample window.
TEST(DubininEditor, PlotAndAffinityPagesOpenOnce) {
  UiHarness ui;
  SampleWindow w(ui);
  ASSERT_NE(w.page, nullptr);
  DubininEditor& page = *w.page;
  EXPECT_TRUE(ui.Grab(*w.container, UiHarness::OutputPath("dubinin-options.png")));
  ASSERT_EQ(page.GetOutputList()->GetCount(), w.dub.MethodFlags[kDUBAstakhov] ? 3 : 2);

  ui.SelectListItem(page, IDC_DUB_OUTPUTS, 1);
  ui.Click(page, IDC_DUB_EDIT_OUTPUT);
  ui.Process();
  ASSERT_EQ(w.container->GetChildCount(), 1);
  const int plotChild = page.GetLastChild();
  EXPECT_EQ(w.container->FindChildWithPage(IDD_DUBININ_ISO_PLOT), plotChild);
  ui.Click(page, IDC_DUB_EDIT_OUTPUT);
  ui.Process();
  EXPECT_EQ(w.container->GetChildCount(), 1) << "a second request shows the open page";
  EXPECT_EQ(page.GetLastChild(), plotChild);

  ui.Click(page, IDC_DUB_ADSORBATE);
  ui.Process();
  EXPECT_EQ(w.container->GetChildCount(), 2);
  EXPECT_GE(w.container->FindChildWithPage(5171), 0);
  ui.Click(page, IDC_DUB_ADSORBATE);
  ui.Process();
  EXPECT_EQ(w.container->GetChildCount(), 2);
}

namespace {

// An interactive editor over a synthetic characteristic curve (V0 = 200
// cm3/g, n = 2.4), hosted by a plain frame.
struct Interactive {
  CHrxHub hub;
  plat::testing::TempDir dir;
  plat::MainFrame frame;
  std::unique_ptr<CDocumentContainer> container;
  dubtest::CDubSample sample;
  CIsothermReportType isotherm{static_cast<CCoordSubset*>(nullptr)};
  std::shared_ptr<GADList> data;
  int modified = 0;
  Interactive() {
    plat::EnsureGuiApplication();
    EXPECT_TRUE(frame.Create(u"dubinin", {0, 0, 1000, 700}));
    auto* record = new doctest::CTestRecord(CFileSpec::FromNative(dir.File("dub.smp")), HRX_EDIT);
    container = std::make_unique<CDocumentContainer>(record, true);
    EXPECT_TRUE(container->Create({0, 0, 1000, 700}, &frame));
    data = std::make_shared<GADList>(GADList{sample.MakeData(
        dubtest::CharacteristicCurve(200, 0.05, 2.4, dubtest::LogSpaced(-6, -0.7, 40)))});
  }
  ~Interactive() {
    container.reset();
    frame.DestroyWindow();
  }
};

// Holds the interactive template's fields for the editor under test.
class HostPage : public CQdEditor {
 public:
  explicit HostPage(CContainer* frame) : CQdEditor(IDD_DUBININ_INTERACTIVE, frame, nullptr, CFileSpec()) {}
};

}  // namespace

// The Radushkevich view: no exponent fields; a range dragged on the fit
// graph stores 10^(-sqrt x) of its ends, recalculates once and marks the
// editor modified.
TEST(DubininInteractive, RadushkevichRangeDraggedOnTheFitGraph) {
  UiHarness ui;
  Interactive t;
  CDubininReportType& dub = t.sample.Dubinin();
  dub.MethodFlags[kDUBRadushkevich] = 1;
  dub.SetFitRange(0, 1e-4, 0.05);
  auto* page = new HostPage(t.container.get());
  t.container->ShowPage(static_cast<int>(t.container->GetPages().size()) - 1, true);
  CInteractiveReport::SHooks hooks;
  hooks.markModified = [&] { ++t.modified; };
  {
    CDubininInteractiveEditor editor(*page, dub, 0, &t.isotherm, t.data, nullptr, hooks);
    editor.Start();
    page->InitFields();  // as the interactive page does after its factory
    ui.Show(t.frame);
    t.container->ShowWindow(true);
    ui.Process();
    EXPECT_TRUE(ui.IsVisible(*page, IDC_DUB_ADSORBATE));
    for (int id : {IDC_DUB_SEARCH_EXPONENT, IDC_DUB_EXPONENT}) EXPECT_FALSE(ui.IsVisible(*page, id)) << id;

    auto* graph = dynamic_cast<CReportGraphRangeWin*>(editor.GetGraphWin(0));
    ASSERT_NE(graph, nullptr);
    // x = log10(1/p)^2: 0.05 -> 1.69, 1e-4 -> 16.
    EXPECT_NEAR(graph->GetLow(), std::pow(-std::log10(0.05), 2), 1e-9);
    EXPECT_NEAR(graph->GetHigh(), 16.0, 1e-9);

    const int before = editor.GetRecalculations();
    editor.OnRangeChanged(0, true, 4.0, 9.0);
    EXPECT_NEAR(dub.RadushkevichMin, 1e-3, 1e-15) << "10^-sqrt(9)";
    EXPECT_NEAR(dub.RadushkevichMax, 1e-2, 1e-15) << "10^-sqrt(4)";
    EXPECT_DOUBLE_EQ(dub.AstakhovMin, 0.0001) << "the other fit's range stays";
    EXPECT_EQ(editor.GetRecalculations(), before + 1);
    EXPECT_GT(t.modified, 0);
  }
}

// The Astakhov view: its exponent fields show, and after each
// recalculation the fit graph's range follows the stored pressures under
// the exponent just computed.
TEST(DubininInteractive, AstakhovRangeFollowsTheExponent) {
  UiHarness ui;
  Interactive t;
  CDubininReportType& dub = t.sample.Dubinin();
  dub.MethodFlags[kDUBAstakhov] = 1;
  dub.MethodFlags[kDUBFitExponent] = 1;
  dub.SetFitRange(1, 1e-5, 0.05);
  auto* page = new HostPage(t.container.get());
  t.container->ShowPage(static_cast<int>(t.container->GetPages().size()) - 1, true);
  {
    CDubininInteractiveEditor editor(*page, dub, 1, &t.isotherm, t.data, nullptr);
    editor.Start();
    page->InitFields();  // as the interactive page does after its factory
    ui.Show(t.frame);
    t.container->ShowWindow(true);
    ui.Process();
    for (int id : {IDC_DUB_SEARCH_EXPONENT, IDC_DUB_EXPONENT, IDC_DUB_ADSORBATE})
      EXPECT_TRUE(ui.IsVisible(*page, id)) << id;
    ASSERT_NE(dub.GetResult(0), nullptr);
    const double n = dub.GetResult(0)->Exponent;
    EXPECT_NEAR(n, 2.4, 0.05) << "the searched exponent of the synthetic curve";
    auto* graph = dynamic_cast<CReportGraphRangeWin*>(editor.GetGraphWin(0));
    ASSERT_NE(graph, nullptr);
    EXPECT_NEAR(graph->GetHigh(), std::pow(5.0, n), 1e-6);

    // A fixed exponent recalculates; the range moves to the new x scale.
    ui.Click(*page, IDC_DUB_SEARCH_EXPONENT);
    EXPECT_EQ(dub.MethodFlags[kDUBFitExponent], 0);
    EXPECT_TRUE(ui.IsEnabled(*page, IDC_DUB_EXPONENT));
    const int before = editor.GetRecalculations();
    Retype(ui, *page, IDC_DUB_EXPONENT, u"3");
    EXPECT_DOUBLE_EQ(dub.FixedExponent[kDUBExponent], 3.0);
    EXPECT_GT(editor.GetRecalculations(), before);
    EXPECT_DOUBLE_EQ(dub.GetResult(0)->Exponent, 3.0);
    EXPECT_NEAR(graph->GetHigh(), 125.0, 1e-6);
    EXPECT_NEAR(graph->GetLow(), std::pow(-std::log10(0.05), 3), 1e-6);
    EXPECT_TRUE(ui.Grab(t.frame, UiHarness::OutputPath("dubinin-da-interactive.png")));
  }
}
