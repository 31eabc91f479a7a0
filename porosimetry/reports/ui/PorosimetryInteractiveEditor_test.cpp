// The pore graph's interactive editor offscreen: the range dragged on the
// runs' graph is the pore graph's pressure range, or with the density
// pressures checked the summary's two density pressures; the summary
// computes only its own values while the editor is open.
#include "porosimetry/reports/HgReportList.h"
#include "porosimetry/reports/ui/ReverberiInteractiveEditor.h"
#include "porosimetry/reports/ReverberiReport.h"
#include "porosimetry/reports/ui/PorosimetryInteractiveEditor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <memory>
#include <vector>

#include "documents/FileSubsystem.h"
#include "forms/Container.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "porosimetry/reports/HgReportRun.h"
#include "porosimetry/reports/PorosimetryGraph.h"
#include "porosimetry/reports/PorosimetrySummary.h"
#include "porosimetry/reports/testing/PoroSampleFixture.h"
#include "porosimetry/reports/ui/HgReportEditors.h"
#include "porosimetry/JaxtilCollectedData.h"
#include "porosimetry/JaxtilMaterialProp.h"
#include "porosimetry/JaxtilPenetrometerProp.h"
#include "porosimetry/JaxtilSampleInfo.h"
#include "porosimetry/ui/BlankCorrectionCombo.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/output/AxisGraphView.h"
#include "reports/output/GraphRangeWin.h"
#include "reports/python/ImportedPoreDataSet.h"
#include "porosimetry/JaxtilReportOptions.h"
#include "porosimetry/reports/JaxtilPreparedData.h"

using plat::testing::UiHarness;

namespace {

class PorosimetryInteractiveEditorTest : public zadtest::PoroSampleFixture {
 protected:
  void SetUp() override {
    // The list with the summary and the pore graphs, as the program has it.
    InstallHgPoroReportRun();
    PoroSampleFixture::SetUp();
    InstallHgPoroReportRun();
    sample.reset(CJaxtilSample::CreateAndLoad(CFileSpec::FromNative(dir.File("i.smp")), HRX_EDIT));
    ASSERT_TRUE(sample && sample->IsValid());
    sample->GetJaxtilSampleInfo()->GetMass().SetSampleMass(1.0);
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 1100, 760});
    plat::SetMainWindow(&main);
    frame = std::make_unique<CContainer>();
    frame->CreateFrame({0, 0, 1060, 700}, &main);
    // An intrusion up to 30000 psia and its extrusion back down.
    std::vector<zadtest::SRawPoint> in, out;
    for (int i = 0; i <= 40; ++i) {
      const double p = 1.0 * std::pow(30000.0, i / 40.0);
      in.push_back({p, 0.5 / (1 + std::exp(-(std::log(p) - std::log(1000.0))))});
    }
    for (int i = 40; i >= 0; i -= 4) out.push_back({in[i].p, in[i].v * 0.9 + 0.04});
    SetRuns({in, out});
    summary = dynamic_cast<CPorosimetrySummary*>(sample->GetReportOptions()->GetReportList()->GetReport(0));
    graph = dynamic_cast<CPorosimetryGraph*>(sample->GetReportOptions()->GetReportList()->GetReport(2));
  }
  void TearDown() override {
    frame.reset();
    plat::SetMainWindow(nullptr);
    PoroSampleFixture::TearDown();
  }
  CPorosimetryInteractiveEditor* Open() {
    auto* e = new CPorosimetryInteractiveEditor(*sample, *graph, frame.get());
    ui.Show(main);
    frame->ShowWindow(true);
    frame->ShowPage(0);
    for (int i = 0; i < 3; ++i) ui.Process();
    return e;
  }
  plat::MainFrame main;
  UiHarness ui;
  std::unique_ptr<CContainer> frame;
  CPorosimetrySummary* summary = nullptr;
  CPorosimetryGraph* graph = nullptr;
};

}  // namespace

TEST_F(PorosimetryInteractiveEditorTest, DraggingTheRangeWithDensityPressuresSetMovesBothPressures) {
  ASSERT_TRUE(summary && graph);
  graph->SetPressureRange(DJaxtilPressure(0), DJaxtilPressure(60000));
  CPorosimetryInteractiveEditor* e = Open();
  ASSERT_TRUE(e->Exists());
  ASSERT_NE(e->GetReportData(), nullptr);
  EXPECT_GE(e->GetReportData()->GetState(), CJaxtilPreparedData::kComputed);
  // The runs on the range graph: the first intrusion and extrusion drawn.
  CReportGraphData* runs = e->GetGraphItem(CJaxtilInteractiveReport::kRangePane);
  ASSERT_NE(runs, nullptr);
  ASSERT_GE(runs->GetCurves().size(), 2u);
  EXPECT_FALSE(runs->GetCurve(0)->GetXData()->GetNumbers().empty());
  // The main graph: cumulative intrusion against pore diameter.
  CReportGraphData* poreGraph = e->GetGraphItem(CPorosimetryInteractiveEditor::kMainPane);
  ASSERT_NE(poreGraph, nullptr);
  ASSERT_FALSE(poreGraph->GetCurves().empty());
  EXPECT_FALSE(poreGraph->GetCurve(0)->GetXData()->GetNumbers().empty());

  EXPECT_TRUE(ui.IsEnabled(*e, CPorosimetryInteractiveEditor::IDC_DENSITY_PRESSURES));
  EXPECT_FALSE(ui.IsEnabled(*e, CPorosimetryInteractiveEditor::IDC_BULK_PRESSURE));
  ui.Click(*e, CPorosimetryInteractiveEditor::IDC_DENSITY_PRESSURES);
  ui.Process();
  ASSERT_TRUE(e->useDensityPressures);
  EXPECT_TRUE(ui.IsEnabled(*e, CPorosimetryInteractiveEditor::IDC_BULK_PRESSURE));
  e->SetGraphRange(CJaxtilInteractiveReport::kRangePane, 25, 20000);
  e->OnRangeChanged(CJaxtilInteractiveReport::kRangePane, true, 25, 20000);
  ui.Process();
  EXPECT_DOUBLE_EQ(summary->m_BulkDensityPressure.GetValue(), 25);
  EXPECT_DOUBLE_EQ(summary->m_ApparentDensityPressure.GetValue(), 20000);
  EXPECT_DOUBLE_EQ(graph->GetPressureRange().second.GetValue(), 60000) << "the graph's range stays";
  EXPECT_NE(CStr(ui.Text(*e, CPorosimetryInteractiveEditor::IDC_BULK_PRESSURE)).ToUtf8().find("25"), std::string::npos);
  EXPECT_TRUE(e->IsModified());

  // Unchecked, the same drag is the pore graph's pressure range.
  ui.Click(*e, CPorosimetryInteractiveEditor::IDC_DENSITY_PRESSURES);
  ui.Process();
  e->OnRangeChanged(CJaxtilInteractiveReport::kRangePane, true, 10, 5000);
  EXPECT_DOUBLE_EQ(graph->GetPressureRange().first.GetValue(), 10);
  EXPECT_DOUBLE_EQ(graph->GetPressureRange().second.GetValue(), 5000);
  EXPECT_DOUBLE_EQ(summary->m_BulkDensityPressure.GetValue(), 25);
  if (const char* keep = std::getenv("ZAD_KEEP_SHOTS")) ui.Grab(main, std::string(keep) + "/hgporo-pore-graph-editor.png");
}

// A hand on the range graph: the low end pressed, moved in small steps and
// let go. The end follows the pointer on an axis that stays where it was,
// and the range lands where it was dropped; the results follow it.
TEST_F(PorosimetryInteractiveEditorTest, ARangeEndDraggedWithTheMouseLandsWhereItIsDropped) {
  ASSERT_TRUE(summary && graph);
  graph->SetPressureRange(DJaxtilPressure(3), DJaxtilPressure(20000));
  CPorosimetryInteractiveEditor* e = Open();
  auto* win = dynamic_cast<CReportGraphRangeWin*>(e->GetGraphWin(CJaxtilInteractiveReport::kRangePane));
  ASSERT_NE(win, nullptr);
  ASSERT_TRUE(win->Exists());
  const CAxisGraphView* axis = win->FindXAxis();
  const CAxisGraphView* yAxis = win->FindYAxis();
  ASSERT_TRUE(axis && yAxis);
  const double viewMin = axis->GetViewMin(), viewMax = axis->GetViewMax();
  bool inside = false;
  const int from = GraphValueToPixel(*axis, 3.0, inside);
  ASSERT_TRUE(inside);
  const int to = GraphValueToPixel(*axis, 300.0, inside);
  ASSERT_TRUE(inside);
  ASSERT_GT(std::abs(to - from), 20);
  const double dropped = GraphPixelToValue(*axis, to);
  const int y = (yAxis->ValueToPixel(yAxis->GetMappedMin()) + yAxis->ValueToPixel(yAxis->GetMappedMax())) / 2;
  const double totalBefore = e->GetReportData()->m_totalIntrusion;
  win->SimulateMouseMove({from, y}, 0);
  win->SimulateMouse(plat::MouseButton::Left, {from, y}, plat::MK_LBUTTON, true);
  const int step = to > from ? 3 : -3;
  for (int x = from; (step > 0 ? x < to : x > to); x += step) {
    win->SimulateMouseMove({x, y}, plat::MK_LBUTTON);
    ui.Process();
    // The results follow the end while it moves.
    ASSERT_NE(e->GetReportData(), nullptr);
  }
  EXPECT_LT(graph->GetPressureRange().first.GetValue(), 300.0) << "the range follows the drag";
  EXPECT_GT(graph->GetPressureRange().first.GetValue(), 3.0) << "the range follows the drag";
  win->SimulateMouseMove({to, y}, plat::MK_LBUTTON);
  win->SimulateMouse(plat::MouseButton::Left, {to, y}, 0, false);
  ui.Process();
  // The window's axes may be new ones after the drop: the same scale.
  axis = win->FindXAxis();
  ASSERT_NE(axis, nullptr);
  EXPECT_DOUBLE_EQ(axis->GetViewMin(), viewMin);
  EXPECT_DOUBLE_EQ(axis->GetViewMax(), viewMax);
  EXPECT_NEAR(graph->GetPressureRange().first.GetValue(), dropped, 1e-9 * dropped);
  EXPECT_GT(graph->GetPressureRange().first.GetValue(), 200);
  EXPECT_DOUBLE_EQ(graph->GetPressureRange().second.GetValue(), 20000);
  // The volume intruded from the new start is less than from 3 psia, not nothing.
  EXPECT_LT(e->GetReportData()->m_totalIntrusion, totalBefore);
  EXPECT_GT(e->GetReportData()->m_totalIntrusion, 0.1 * totalBefore);
  EXPECT_TRUE(e->IsModified());
  if (const char* keep = std::getenv("ZAD_KEEP_SHOTS")) ui.Grab(main, std::string(keep) + "/hgporo-range-dragged.png");
}

// The range typed instead of dragged: the report's pressure-range dialog,
// offered in the right-click menu; the range pane shows the typed ends and
// the results follow. Not offered for a range of pore sizes.
TEST_F(PorosimetryInteractiveEditorTest, ThePressureRangeIsTypedInTheReportsDialog) {
  ASSERT_TRUE(summary && graph);
  InstallHgReportEditors();
  graph->SetPressureRange(DJaxtilPressure(3), DJaxtilPressure(20000));
  CPorosimetryInteractiveEditor* e = Open();
  std::vector<plat::MenuItemInfo> menu;
  e->AddContextItems(menu, 0);
  ASSERT_TRUE(std::any_of(menu.begin(), menu.end(), [](const plat::MenuItemInfo& m) {
    return m.id == CPorosimetryInteractiveEditor::ID_PRESSURE_RANGE;
  }));
  const double totalBefore = e->GetReportData()->m_totalIntrusion;
  ui.OnNextModal([&](plat::Dialog& dlg) {
    ui.ClearText(dlg, CPressureRangeDlg::IDC_LOW);
    ui.Type(dlg, CPressureRangeDlg::IDC_LOW, u"500\t");
    ui.ClearText(dlg, CPressureRangeDlg::IDC_HIGH);
    ui.Type(dlg, CPressureRangeDlg::IDC_HIGH, u"10000\t");
    ui.Process();
    ui.Click(dlg, plat::IDOK);
    if (!dlg.IsEnded()) dlg.EndDialog(plat::IDCANCEL);
  });
  e->OnContextCommand(CPorosimetryInteractiveEditor::ID_PRESSURE_RANGE, 0);
  ui.Process();
  EXPECT_DOUBLE_EQ(graph->GetPressureRange().first.GetValue(), 500);
  EXPECT_DOUBLE_EQ(graph->GetPressureRange().second.GetValue(), 10000);
  auto* win = dynamic_cast<CReportGraphRangeWin*>(e->GetGraphWin(CJaxtilInteractiveReport::kRangePane));
  ASSERT_NE(win, nullptr);
  EXPECT_DOUBLE_EQ(win->GetLow(), 500);
  EXPECT_DOUBLE_EQ(win->GetHigh(), 10000);
  EXPECT_LT(e->GetReportData()->m_totalIntrusion, totalBefore);
  EXPECT_TRUE(e->IsModified());
  EXPECT_TRUE(ui.Unscripted().empty());

  graph->SetRangeKind(kHgRangePoreSize);
  e->OnRangeKindChanged(0);
  menu.clear();
  e->AddContextItems(menu, 0);
  EXPECT_TRUE(std::none_of(menu.begin(), menu.end(), [](const plat::MenuItemInfo& m) {
    return m.id == CPorosimetryInteractiveEditor::ID_PRESSURE_RANGE;
  }));
}

// The Reverberi editor's runs graph draws the intrusions by their raw
// cumulative volume (before the sample's compressibility is taken off),
// the extrusions as the other editors do.
TEST_F(PorosimetryInteractiveEditorTest, TheReverberiRunsGraphShowsTheRawIntrusionVolumes) {
  sample->GetReportOptions()->ReportParams.CorrectCompressibility = true;
  sample->GetReportOptions()->ReportParams.CompressibilitySource = 1;
  sample->GetMaterialProp()->LinearCompressibility.SetValue(-2e-6);
  auto* reverberi =
      dynamic_cast<CReverberiReport*>(sample->GetReportOptions()->GetReportList()->GetReport(NHgReportList::kReverberi));
  ASSERT_NE(reverberi, nullptr);
  auto* e = new CReverberiReportInteractiveEditor(*sample, *reverberi, frame.get());
  ui.Show(main);
  frame->ShowWindow(true);
  ui.Process();
  ASSERT_NE(e->GetSampleData(), nullptr);
  CReportGraphData* runs = e->GetGraphItem(CJaxtilInteractiveReport::kRangePane);
  ASSERT_NE(runs, nullptr);
  ASSERT_GE(runs->GetCurves().size(), 2u);
  std::vector<double> x, raw, cum;
  e->GetSampleData()->GetCurve(x, CPorosityInfo::pressure, raw, CPorosityInfo::rawCumVolume, 0);
  e->GetSampleData()->GetCurve(x, CPorosityInfo::pressure, cum, CPorosityInfo::cumVolume, 0);
  ASSERT_FALSE(raw.empty());
  ASSERT_NE(raw.back(), cum.back()) << "the compressibility correction tells the two apart";
  EXPECT_EQ(runs->GetCurve(0)->GetYData()->GetNumbers(), raw);
  std::vector<double> ex;
  e->GetSampleData()->GetCurve(x, CPorosityInfo::pressure, ex, CPorosityInfo::cumVolume, 1);
  EXPECT_EQ(runs->GetCurve(1)->GetYData()->GetNumbers(), ex);
}

TEST_F(PorosimetryInteractiveEditorTest, TheSummaryIsBeingEditedExactlyWhileTheEditorIsOpen) {
  ASSERT_TRUE(summary && graph);
  EXPECT_FALSE(summary->IsBeingEdited());
  CPorosimetryInteractiveEditor* e = Open();
  EXPECT_TRUE(summary->IsBeingEdited());
  EXPECT_TRUE(graph->IsBeingEdited());
  // Another range kind: the density pressures cannot be chosen.
  graph->SetRangeKind(kHgRangePoreSize);
  e->useDensityPressures = true;
  e->OnRangeKindChanged(0);
  EXPECT_FALSE(e->useDensityPressures);
  EXPECT_FALSE(ui.IsEnabled(*e, CPorosimetryInteractiveEditor::IDC_DENSITY_PRESSURES));
  frame.reset();
  EXPECT_FALSE(summary->IsBeingEdited());
  EXPECT_FALSE(graph->IsBeingEdited());
}

// A report run over the sample while the editor shows it makes its summary
// page whole: the fractal dimension, the pore structure and the physical
// properties are worked out as without the editor, and the editor keeps
// its quick recomputation afterwards.
TEST_F(PorosimetryInteractiveEditorTest, AReportMadeWhileTheEditorIsOpenComputesTheWholeSummary) {
  ASSERT_TRUE(summary && graph);
  summary->m_PoreStructRows.switches[CPoreStructSummary::kFractal1] = 1;
  summary->m_PoreStructRows.switches[CPoreStructSummary::kPermeability] = 1;
  summary->SetEnabled(1);
  CReportModel closed(CStr(u"closed"));
  RunHgPoroReports(*sample, closed);
  const double fractal = summary->m_FractalDimension1, permeability = summary->m_Permeability.GetValue();
  ASSERT_GT(fractal, 0);
  CPorosimetryInteractiveEditor* e = Open();
  ASSERT_TRUE(e->Exists());
  summary->m_FractalDimension1 = 0;
  summary->m_Permeability = DPermeability(-1.0);
  CReportModel open(CStr(u"open"));
  RunHgPoroReports(*sample, open);
  EXPECT_EQ(summary->m_FractalDimension1, fractal);
  EXPECT_EQ(summary->m_Permeability.GetValue(), permeability);
  EXPECT_TRUE(summary->IsBeingEdited());
  // The editor's own recomputation keeps them.
  e->RefreshAll();
  EXPECT_EQ(summary->m_FractalDimension1, fractal);
}

TEST_F(PorosimetryInteractiveEditorTest, PastedIntrusionDataReplacesThePointsAndAFailedPasteChangesNothing) {
  ASSERT_TRUE(summary && graph);
  CPorosimetryInteractiveEditor* e = Open();
  const uint16_t before = sample->GetJaxtilCollectedData()->IntrusionData.GetPointCount();
  // Nothing usable on the clipboard: the points and the window stay.
  plat::SetClipboardText(u"");
  ui.Click(*e, CPorosimetryInteractiveEditor::IDC_PASTE_DATA);
  ui.Process();
  EXPECT_EQ(sample->GetJaxtilCollectedData()->IntrusionData.GetPointCount(), before);
  EXPECT_FALSE(frame->IsModified());
  plat::SetClipboardText(u"Pressure (psia)\tIntrusion (mL/g)\n10\t0.01\n100\t0.2\n1000\t0.5\n10000\t0.6\n");
  ui.Click(*e, CPorosimetryInteractiveEditor::IDC_PASTE_DATA);
  ui.Process();
  EXPECT_EQ(sample->GetJaxtilCollectedData()->IntrusionData.GetPointCount(), 4);
  EXPECT_TRUE(frame->IsModified());
  // The views are made from the new points.
  ASSERT_NE(e->GetReportData(), nullptr);
  EXPECT_EQ(e->GetReportData()->GetSegmentCount() >= 1, true);
  EXPECT_EQ(e->GetReportData()->GetPointCount(0), 4);
}

// The blank-correction drop-down: each entry sets the penetrometer's
// correction and the pore graph is computed again with it; the last entry
// chooses a blank sample, which then becomes an entry of its own.
// With the program's file subsystem, whose file choice accepts its own
// sample files.
class PorosimetryInteractiveEditorFilesTest : public PorosimetryInteractiveEditorTest {
 protected:
  void SetUp() override {
    files = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    files->RegisterFileKind(SFileKind(0, CStr(u"Zadoravo Hg Porosimetry"), 1));
    PorosimetryInteractiveEditorTest::SetUp();
  }
  void TearDown() override {
    PorosimetryInteractiveEditorTest::TearDown();
    files.reset();
  }
  std::unique_ptr<CFileSubsystem> files;
};

TEST_F(PorosimetryInteractiveEditorFilesTest, ChoosingABlankCorrectionChangesTheCorrectionAndTheCurve) {
  ASSERT_TRUE(summary && graph);
  graph->SetPressureRange(DJaxtilPressure(0), DJaxtilPressure(60000));
  // A blank sample whose volume grows with the pressure.
  const CFileSpec blankFile = CFileSpec::FromNative(dir.File("blank.smp"));
  {
    std::unique_ptr<CJaxtilSample> blank(CJaxtilSample::CreateAndLoad(blankFile, HRX_EDIT));
    ASSERT_TRUE(blank && blank->IsValid());
    blank->GetJaxtilSampleInfo()->GetMass().SetSampleMass(0);
    CIntrusionData& d = blank->GetJaxtilCollectedData()->IntrusionData;
    d.Clear();
    d.AddSegmentStart(0);
    const double k = blank->GetPenetrometerProp()->PenConstant.GetValue();
    for (uint16_t n = 0; n <= 10; ++n)
      d.AddPoint(n, 1.0 * std::pow(30000.0, n / 10.0), 0.1 * n / 10.0 / (-0.001 * k), 60000u * n, false);
    ASSERT_TRUE(blank->SaveAs(blankFile));
  }
  CJaxtilPenetrometerProp& pen = *sample->GetPenetrometerProp();
  ASSERT_EQ(pen.CorrectionType, CJaxtilPenetrometerProp::kCorrection2);
  CPorosimetryInteractiveEditor* e = Open();
  auto* combo = dynamic_cast<plat::ComboBox*>(ui.Control(*e, CBlankCorrectionCombo::IDC_COMBO));
  ASSERT_NE(combo, nullptr);
  auto texts = [&] {
    std::vector<std::u16string> out;
    for (int i = 0; i < combo->GetCount(); ++i) out.push_back(combo->GetLBText(i));
    return out;
  };
  // No blank file yet: no correction, computed, and the entry that chooses one.
  EXPECT_EQ(texts(), (std::vector<std::u16string>{u"No correction", u"Computed correction",
                                                  u"\u2022 Choose a blank sample..."}));
  EXPECT_EQ(combo->GetCurSel(), 0);
  auto curve = [&] {
    CReportGraphData* g = e->GetGraphItem(CPorosimetryInteractiveEditor::kMainPane);
    return g && !g->GetCurves().empty() ? g->GetCurve(0)->GetYData()->GetNumbers() : std::vector<double>{};
  };
  const std::vector<double> uncorrected = curve();
  ASSERT_FALSE(uncorrected.empty());

  ui.SelectListItem(*e, CBlankCorrectionCombo::IDC_COMBO, 1);
  EXPECT_EQ(pen.CorrectionType, CJaxtilPenetrometerProp::kCorrection1);
  EXPECT_TRUE(e->IsModified());
  const std::vector<double> computed = curve();
  ASSERT_EQ(computed.size(), uncorrected.size());
  EXPECT_LT(computed.back(), uncorrected.back()) << "the computed correction takes volume off";

  // The last entry chooses the blank sample; it becomes the third entry and
  // its run is taken off the curve.
  ui.AnswerNextFileDialog(CStr::FromUtf8(dir.File("blank.smp")).Std());
  ui.SelectListItem(*e, CBlankCorrectionCombo::IDC_COMBO, 2);
  EXPECT_TRUE(ui.Unscripted().empty());
  EXPECT_EQ(pen.CorrectionType, CJaxtilPenetrometerProp::kBlankRun);
  EXPECT_EQ(pen.BlankFile.GetFileName(), blankFile.GetFileName());
  EXPECT_EQ(texts(), (std::vector<std::u16string>{u"No correction", u"Computed correction",
                                                  blankFile.GetFileName().Std(),
                                                  u"\u2022 Choose another blank sample..."}));
  EXPECT_EQ(combo->GetCurSel(), 2);
  const std::vector<double> blanked = curve();
  ASSERT_FALSE(blanked.empty());
  EXPECT_LT(blanked.back(), uncorrected.back() - 0.05) << "the blank's 0.1 mL is taken off";

  // Choosing another blank and cancelling changes nothing.
  ui.AnswerNextFileDialog(u"");
  ui.SelectListItem(*e, CBlankCorrectionCombo::IDC_COMBO, 3);
  EXPECT_EQ(pen.CorrectionType, CJaxtilPenetrometerProp::kBlankRun);
  EXPECT_EQ(combo->GetCurSel(), 2);
  EXPECT_EQ(combo->GetCount(), 4);

  // Back to no correction: the first curve again.
  ui.SelectListItem(*e, CBlankCorrectionCombo::IDC_COMBO, 0);
  EXPECT_EQ(pen.CorrectionType, CJaxtilPenetrometerProp::kCorrection2);
  EXPECT_EQ(curve(), uncorrected);
  if (const char* keep = std::getenv("ZAD_KEEP_SHOTS")) ui.Grab(main, std::string(keep) + "/hgporo-blank-combo.png");
}

// Imported pore data pasted from the graph's menu: kept with the sample's
// report options, drawn over the runs in the editor (cumulative on the left
// axis, the second quantity on the right) and hidden by Show Imported Pore
// Data; the report's pore graph draws the sets in its imported mode.
TEST_F(PorosimetryInteractiveEditorTest, PastedImportedPoreDataIsKeptAndDrawnOverTheRuns) {
  ASSERT_TRUE(summary && graph);
  CPorosimetryInteractiveEditor* e = Open();
  plat::SetClipboardText(u"Reference (um, ml/g, Cumulative)\n100 0.0\n10 0.1\n1 0.3\n0.1 0.45\n0.01 0.5\n");
  EXPECT_TRUE(e->OnContextCommand(CJaxtilInteractiveReport::ID_PASTE_IMPORTED, 0));
  EXPECT_TRUE(frame->IsModified());
  CImportedPoreDataSetList sets;
  ASSERT_TRUE(sample->GetReportOptions()->ReadImportedSets(sets));
  ASSERT_EQ(sets.GetCount(), 1u);
  EXPECT_EQ(sets.GetDataSet(0).Name, CStr(u"Reference"));
  auto titles = [&] {
    std::vector<std::string> t;
    if (CReportGraphData* g = e->GetGraphItem(CPorosimetryInteractiveEditor::kMainPane))
      for (size_t i = 0; i < g->GetCurves().size(); ++i) t.push_back(g->GetCurve(i)->GetTitle().ToUtf8());
    return t;
  };
  auto has = [](const std::vector<std::string>& t, const std::string& s) {
    return std::find(t.begin(), t.end(), s) != t.end();
  };
  const std::vector<std::string> shown = titles();
  EXPECT_TRUE(has(shown, "Reference")) << shown.size();
  EXPECT_TRUE(has(shown, "Reference : " + CJaxtilPreparedData::GetColumnTitle(NHgPoro::OverlayTypeToColumn(3), true).ToUtf8()));
  // The set's cumulative curve in stored diameters: 100 µm is 1e6 Å.
  if (CReportGraphData* g = e->GetGraphItem(CPorosimetryInteractiveEditor::kMainPane))
    for (size_t i = 0; i < g->GetCurves().size(); ++i)
      if (g->GetCurve(i)->GetTitle() == CStr(u"Reference")) {
        const std::vector<double>& x = g->GetCurve(i)->GetXData()->GetNumbers();
        const std::vector<double>& y = g->GetCurve(i)->GetYData()->GetNumbers();
        ASSERT_FALSE(x.empty());
        ASSERT_EQ(x.size(), y.size());
        const size_t largest = static_cast<size_t>(std::max_element(x.begin(), x.end()) - x.begin());
        const size_t smallest = static_cast<size_t>(std::min_element(x.begin(), x.end()) - x.begin());
        EXPECT_NEAR(x[largest], 1e6, 1);
        // Nothing is intruded into the largest pores yet; all of it at the
        // smallest, as the set was given.
        EXPECT_NEAR(y[largest], 0.0, 1e-9);
        EXPECT_NEAR(y[smallest], 0.5, 1e-9);
      }
  EXPECT_TRUE(e->OnContextCommand(CJaxtilInteractiveReport::ID_SHOW_IMPORTED, 0));
  EXPECT_FALSE(has(titles(), "Reference"));
  EXPECT_TRUE(e->OnContextCommand(CJaxtilInteractiveReport::ID_SHOW_IMPORTED, 0));

  // The report page: a pore graph of cumulative volume against diameter in
  // imported mode draws the set after the runs.
  graph->overlayType = kOverlayImported;
  CJaxtilPreparedData data(sample.get(), graph);
  data.Compute(false);
  CReportPageData page(CStr(u"p"));
  auto* item = dynamic_cast<CReportGraphData*>(graph->BuildPage(0, data, page, nullptr));
  ASSERT_NE(item, nullptr);
  bool drawn = false;
  for (size_t i = 0; i < item->GetCurves().size(); ++i) drawn = drawn || item->GetCurve(i)->GetTitle() == CStr(u"Reference");
  EXPECT_TRUE(drawn);
  // Nothing usable on the clipboard adds nothing.
  plat::SetClipboardText(u"no pore data here\n");
  e->OnContextCommand(CJaxtilInteractiveReport::ID_PASTE_IMPORTED, 0);
  ASSERT_TRUE(sample->GetReportOptions()->ReadImportedSets(sets));
  EXPECT_EQ(sets.GetCount(), 1u);
}
