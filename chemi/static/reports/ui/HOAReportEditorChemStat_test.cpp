// The heat-of-adsorption editors of notebooks with static-chemisorption
// samples offscreen: the first-analysis and repeat-analysis boxes go into
// the report and recompute at once, and the graphs draw each list in its
// own series under its own title.
#include "chemi/static/reports/ui/HOAReportEditorChemStat.h"

#include <gtest/gtest.h>

#include <cmath>

#include "chemi/static/reports/ui/HOAReportChemStat.h"
#include "chemi/static/reports/ui/HOAVTTEReportChemStat.h"
#include "chemi/static/reports/ui/HOAVTTEReportChemStatEditor.h"
#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/HrxHub.h"
#include "forms/Container.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"

using NGasNotebook::CIso;

namespace {

// A Langmuir isotherm at temperature t with K = K0 exp(q / RT): kind 1 a
// first analysis, kind 2 a repeat analysis.
std::shared_ptr<CIso> ChemLangmuir(uint16_t kind, double t, double q, double k0) {
  auto iso = std::make_shared<CIso>(CFileSpec(), kind);
  iso->SetName(CStr::FromUtf8((kind == 1 ? "first " : "repeat ") + std::to_string(static_cast<int>(t))));
  const double k = k0 * std::exp(q / (0.00831441 * t));
  std::vector<double> p, v;
  for (double x = 0.5; x <= 400; x *= 1.25) {
    p.push_back(x);
    v.push_back(2.0 * k * x / (1 + k * x));
  }
  iso->SetPoints(p, v);
  iso->SetBathTemp(t);
  iso->SetStatus(CIso::kLoaded);
  return iso;
}

template <class R>
void FillChem(R& report) {
  CStr errors;
  for (double t : {300.0, 325.0, 350.0}) {
    report.GetIsothermSet().AddIso(ChemLangmuir(1, t, 40, 5e-9), errors);
    report.GetIsothermSet().AddIso(ChemLangmuir(2, t, 25, 2e-6), errors);
  }
}

std::vector<CStr> Titles(CReportGraphData* g) {
  std::vector<CStr> out;
  if (g)
    for (size_t i = 0; i < g->GetCurves().size(); ++i) out.push_back(g->GetCurve(i)->GetTitle());
  return out;
}

struct HOAEditorChemStat : ::testing::Test {
  plat::testing::UiHarness ui;
  CHrxHub hub;
  plat::MainFrame main;
  CContainer frame;
  plat::testing::TempDir dir;
  void SetUp() override {
    ResetLogFrontEndForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 1300, 760});
    plat::SetMainWindow(&main);
    frame.CreateFrame({0, 0, 1280, 720}, &main);
    ui.Show(main);
    frame.ShowWindow(true);
  }
  void TearDown() override {
    if (frame.Exists()) frame.DestroyWindow();
    plat::SetMainWindow(nullptr);
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
  }
  template <class E>
  void Show(E* editor) {
    editor->ShowWindow(true);
    editor->MoveWindow(frame.GetClientRect());
    editor->Layout();
    ui.Process();
  }
};

// The editors go with the frame's window, which must close while the test's
// report still lives: declared after the report.
struct SChemCloseFrameFirst {
  CContainer& frame;
  ~SChemCloseFrameFirst() {
    if (frame.Exists()) frame.DestroyWindow();
  }
};

}  // namespace

// The isostere form: both heat curves in pane 0 (first 40 kJ/mol, repeat
// 25 kJ/mol), the isosteres of both lists in pane 2 labelled with their
// loading; clearing the first-analysis box leaves the repeat list alone.
TEST_F(HOAEditorChemStat, IsostereEditorSplitsFirstAndRepeat) {
  CLogQuietScope quiet;
  CHOAReportChemStat report(CFileSpec::FromNative(dir.File("heat.NBK")), HRX_EDIT);
  SChemCloseFrameFirst closeFirst{frame};
  FillChem(report);
  report.SetIsostereLoadings({0.2, 0.5, 1.0});
  auto* editor = new CHOAReportEditorChemStat(&report, &frame);
  Show(editor);
  ASSERT_EQ(report.GetIsosteres().size(), 3u);
  ASSERT_EQ(report.GetRepeatIsosteres().size(), 3u);
  EXPECT_NEAR(report.GetIsosteres()[1]->IsostericHeat(), 40, 0.4);
  EXPECT_NEAR(report.GetRepeatIsosteres()[1]->IsostericHeat(), 25, 0.25);
  CReportGraphData* heat = editor->GetGraphItem(0);
  const CStr first(13368u), repeat(13369u);
  EXPECT_EQ(Titles(heat), (std::vector<CStr>{first, repeat}));
  ASSERT_EQ(heat->GetCurve(1)->GetYData()->GetNumbers().size(), 3u);
  EXPECT_NEAR(heat->GetCurve(1)->GetYData()->GetNumbers()[0], 25, 0.25);
  const std::vector<CStr> isosteres = Titles(editor->GetGraphItem(2));
  ASSERT_EQ(isosteres.size(), 6u);
  EXPECT_EQ(isosteres[0], CStr(u"0"));
  EXPECT_EQ(isosteres[5], CStr(u"1 ") + repeat);

  const int before = editor->GetRecalculationCount();
  ui.Click(*editor, CHOAReportEditorChemStat::IDC_SHOW_FIRST);
  ui.Process();
  EXPECT_EQ(report.showFirst, 0);
  EXPECT_GT(editor->GetRecalculationCount(), before);
  EXPECT_TRUE(report.GetIsosteres().empty());
  EXPECT_EQ(Titles(editor->GetGraphItem(0)), (std::vector<CStr>{repeat}));
  EXPECT_EQ(Titles(editor->GetGraphItem(2)).size(), 3u);
  EXPECT_TRUE(editor->IsModified());
}

// The virial form: a heat curve per list; its isotherm graph draws each
// isotherm of its pass; both boxes cleared give the message in place of
// the heat graph.
TEST_F(HOAEditorChemStat, VirialEditorSplitsFirstAndRepeat) {
  CLogQuietScope quiet;
  CHOAVTTEReportChemStat report(CFileSpec::FromNative(dir.File("virial.NBK")), HRX_EDIT);
  SChemCloseFrameFirst closeFirst{frame};
  FillChem(report);
  report.SetRange(0.2, 1.0);
  auto* editor = new CHOAVTTEReportChemStatEditor(&report, &frame);
  Show(editor);
  EXPECT_EQ(Titles(editor->GetGraphItem(0)), (std::vector<CStr>{CStr(13368u), CStr(13369u)}));
  EXPECT_FALSE(report.GetHeatCurve().empty());
  EXPECT_FALSE(report.GetRepeatHeatCurve().empty());
  EXPECT_EQ(Titles(editor->GetGraphItem(3)).front(), CStr(u"first 300"));

  ui.Click(*editor, CHOAVTTEReportChemStatEditor::IDC_SHOW_REPEAT);
  ui.Process();
  EXPECT_EQ(report.showRepeat, 0);
  EXPECT_TRUE(report.GetRepeatHeatCurve().empty());
  EXPECT_EQ(Titles(editor->GetGraphItem(0)), (std::vector<CStr>{CStr(13368u)}));
  for (const CStr& t : Titles(editor->GetGraphItem(3))) EXPECT_EQ(t.Find(CStr(u"repeat")), -1) << t;

  ui.Click(*editor, CHOAVTTEReportChemStatEditor::IDC_SHOW_FIRST);
  ui.Process();
  EXPECT_EQ(report.showFirst, 0);
  EXPECT_TRUE(editor->IsTableShown(0)) << "why there is no heat curve";
}
