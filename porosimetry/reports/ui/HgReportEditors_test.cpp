// The options pages of the porosimetry table, pore-structure and fractal
// reports offscreen: what is chosen lands in the report.
#include "porosimetry/reports/ui/HgReportEditors.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "documents/DocText.h"
#include "porosimetry/PoroQuantities.h"
#include "documents/HrxHub.h"
#include "core/UnitSelectionChangeNotify.h"
#include "core/UnitTypes.h"
#include "documents/SampleBase.h"
#include "forms/Container.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "forms/FormatId.h"
#include "porosimetry/reports/FractalDimension.h"
#include "porosimetry/reports/MaterialCompressibility.h"
#include "porosimetry/reports/PorosimetryGraph.h"
#include "porosimetry/reports/ReductionQuantities.h"
#include "porosimetry/reports/ui/PoreGraphEditor.h"
#include "platform/ui/ControlAutomation.h"
#include "porosimetry/reports/PoreStructureReport.h"
#include "porosimetry/reports/PorosimetryTable.h"
#include "porosimetry/reports/ui/TabularListGrid.h"
#include "porosimetry/reports/ui/PeakTableEditor.h"
#include "porosimetry/reports/HgPeakTable.h"

using plat::testing::UiHarness;

namespace {

class CReportPagesSample : public CBaseHrx {
 public:
  EHrxResponse OnGetStatusRequest(const CHrxKey&, SampleStatus& s) override {
    s = SAMPLE_STATUS_NEW;
    return HRX_ACCEPTED;
  }
};

struct SReportPagesDesktop {
  CHrxHub hub;
  plat::MainFrame main;
  CContainer frame;
  SReportPagesDesktop() {
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 900, 700});
    plat::SetMainWindow(&main);
    frame.CreateFrame({0, 0, 700, 600}, &main);
  }
  ~SReportPagesDesktop() { plat::SetMainWindow(nullptr); }
  void Show(UiHarness& ui) {
    ui.Show(main);
    frame.ShowWindow(true);
    frame.ShowPage(0);
    for (int i = 0; i < 3; ++i) ui.Process();
  }
};

const CFileSpec kReportPagesFile = CFileSpec::FromNative("/tmp/report-pages.SMP");

}  // namespace

TEST(HgReportEditors, TableColumnsAndRowSourceChosenOnThePage) {
  SReportPagesDesktop d;
  UiHarness ui;
  CPorosimetryTable table;
  auto* page = new CPoreTableEditor(&d.frame, &table, kReportPagesFile);
  ASSERT_TRUE(page->Exists());
  d.Show(ui);
  EXPECT_EQ(ui.Text(*page, CPoreTableEditor::IDC_COLUMN_FIRST + 1), CPorosimetryTable::GetColumnName(2).Std());
  ui.SelectListItem(*page, CPoreTableEditor::IDC_COLUMN_FIRST + 1, 17);
  ui.Process();
  EXPECT_EQ(table.columns[1], 17);
  ui.Click(*page, CPoreTableEditor::IDC_LIST);
  ui.Process();
  EXPECT_EQ(table.dataDef, kTableTabularList);
  if (const char* keep = std::getenv("ZAD_KEEP_SHOTS")) ui.Grab(d.main, std::string(keep) + "/hgporo-table-editor.png");
}

// The particle-percent column is named after the "Cumulative" choice: an
// open page renames it in its column lists at once, and every list keeps
// the column it shows.
TEST(HgReportEditors, TheColumnListsFollowTheCumulativeChoiceAtOnce) {
  SReportPagesDesktop d;
  UiHarness ui;
  CPorosimetryTable table;
  table.columns = {1, CPorosimetryTable::kParticlePercentType, 4, 0, 0, 0};
  const int before = UnitSelection_Cumulative()->GetCurrent();
  UnitSelection_Cumulative()->Select(7);
  NotifyUnitSelectionChange();
  auto* page = new CPoreTableEditor(&d.frame, &table, kReportPagesFile);
  ASSERT_TRUE(page->Exists());
  d.Show(ui);
  const int particle = CPoreTableEditor::IDC_COLUMN_FIRST + 1;
  EXPECT_EQ(ui.Text(*page, particle), CStr(19402u).Std());
  UnitSelection_Cumulative()->Select(CPorosimetryTable::kCumulativeMirrorChoice);
  NotifyUnitSelectionChange();
  ui.Process();
  EXPECT_EQ(ui.Text(*page, particle), CStr(19403u).Std());
  EXPECT_EQ(ui.Text(*page, CPoreTableEditor::IDC_COLUMN_FIRST), CPorosimetryTable::GetColumnName(1).Std());
  EXPECT_EQ(ui.Text(*page, CPoreTableEditor::IDC_COLUMN_FIRST + 2), CPorosimetryTable::GetColumnName(4).Std());
  EXPECT_EQ(ui.Text(*page, CPoreTableEditor::IDC_COLUMN_FIRST + 3), CPorosimetryTable::GetColumnName(0).Std());
  // The refilled lists still store what the user picks.
  ui.SelectListItem(*page, particle, 13);
  ui.Process();
  EXPECT_EQ(table.columns[1], 13);
  UnitSelection_Cumulative()->Select(before);
  NotifyUnitSelectionChange();
}

TEST(HgReportEditors, PoreStructureAreaAndFractalWindow) {
  SReportPagesDesktop d;
  UiHarness ui;
  CPoreStructureReport ps;
  CFractalDimension fd;
  auto* p1 = new CPoreStructureReportEditor(&d.frame, &ps, kReportPagesFile);
  auto* p2 = new CFractalDimensionEditor(&d.frame, &fd, kReportPagesFile);
  ASSERT_TRUE(p1->Exists() && p2->Exists());
  d.Show(ui);
  ui.Click(*p1, CPoreStructureReportEditor::IDC_AREA_BET);
  ui.Process();
  EXPECT_EQ(ps.m_Area, CPoreStructureReport::kBetArea);
  d.frame.ShowPage(1);
  ui.Process();
  ui.ClearText(*p2, CFractalDimensionEditor::IDC_HIGH2);
  ui.Type(*p2, CFractalDimensionEditor::IDC_HIGH2, u"5000\t");
  ui.Process();
  EXPECT_DOUBLE_EQ(fd.m_high2.GetValue(), 5000);
  ui.Click(*p2, CFractalDimensionEditor::IDC_THRESHOLD);
  ui.Process();
  EXPECT_TRUE(fd.m_showThresholdGraph);
  EXPECT_EQ(fd.GetDataSetCount(), 3u);
}

TEST(HgReportEditors, SummaryTableGridAppendsAtTheProposedValueAndTheListEditorSwitchesLists) {
  SReportPagesDesktop d;
  UiHarness ui;
  CReportPagesSample holder;
  d.hub.HubRegister(&holder, 0, kReportPagesFile, HRX_HOLDER);
  CHGSummaryPorosimetryTable table(CTabularDataSet::kPercents);
  table.tabular.percents->values = {10, 20};
  auto* page = new CPoreTableEditor(&d.frame, &table, kReportPagesFile, CPoreTableEditor::IDD_SUMMARY);
  ASSERT_TRUE(page->Exists());
  d.Show(ui);
  ASSERT_NE(page->GetListGrid(), nullptr);
  page->GetListGrid()->GetGrid()->TakeFocus();
  page->GetListGrid()->GetGrid()->SetFocusCellTo(2, 1);
  ui.Process();
  EXPECT_EQ(page->GetListGrid()->GetDataRowCount(), 2);
  EXPECT_TRUE(ui.IsEnabled(*page, 2160));
  ui.Click(*page, 2160);
  ui.Process();
  EXPECT_EQ(table.tabular.percents->values, (std::vector<double>{10, 20, 30}));
  page->GetListGrid()->ClearRows();
  EXPECT_EQ(table.tabular.percents->values.size(), 1u) << "an emptied list keeps one row";
  CTabularDataSet set;
  set.pressures->values = {5, 50};
  auto* lists = new CTabularDataEditor(&d.frame, &set, kReportPagesFile);
  ASSERT_TRUE(lists->Exists());
  d.frame.ShowPage(1);
  ui.Process();
  ui.Click(*lists, CTabularDataEditor::IDC_KIND_FIRST + 1);
  ui.Process();
  EXPECT_EQ(set.kind, CTabularDataSet::kPoreSizes);
  ASSERT_NE(lists->GetListGrid(), nullptr);
  lists->GetListGrid()->GetGrid()->TakeFocus();
  lists->GetListGrid()->GetGrid()->SetFocusCellTo(1, 1);
  ui.Process();
  ui.Click(*lists, 2160);
  ui.Process();
  EXPECT_EQ(set.poreSizes->values.size(), 2u);
  EXPECT_EQ(set.pressures->values, (std::vector<double>{5, 50})) << "the other list is untouched";
  // An emptied pore-size list, and a cell typed with no number, take the
  // list's own value (a tenth of the largest pore size), not the format's
  // default.
  const double tenth = set.poreSizes->GetNewRowValue();
  EXPECT_DOUBLE_EQ(tenth, NHgPoro::HGPoreSizeFmt().maximum / 10);
  EXPECT_NE(tenth, NHgPoro::HGPoreSizeFmt().defaultValue);
  lists->GetListGrid()->StoreCellValue(0, 1, CStr(u"abc"));
  EXPECT_DOUBLE_EQ(set.poreSizes->values[0], tenth);
  lists->GetListGrid()->ClearRows();
  ASSERT_EQ(set.poreSizes->values.size(), 1u);
  EXPECT_DOUBLE_EQ(set.poreSizes->values[0], tenth);
  if (const char* keep = std::getenv("ZAD_KEEP_SHOTS")) ui.Grab(d.main, std::string(keep) + "/hgporo-lists-editor.png");
}

TEST(HgReportEditors, PeakTableRangesOnlyInRangeModeAndNewRangesProposed) {
  SReportPagesDesktop d;
  UiHarness ui;
  CReportPagesSample holder;
  d.hub.HubRegister(&holder, 0, kReportPagesFile, HRX_HOLDER);
  CHgPeakTable options;
  options.poreRanges = {{1000, 10000}};
  auto* page = new CPeakTableEditor(&d.frame, &options, kReportPagesFile);
  ASSERT_TRUE(page->Exists());
  d.Show(ui);
  EXPECT_TRUE(ui.IsEnabled(*page, CPeakTableEditor::IDC_VALLEY));
  EXPECT_FALSE(ui.IsEnabled(*page, CPeakTableEditor::IDC_KIND_PORE));
  ui.Click(*page, CPeakTableEditor::IDC_RANGES);
  ui.Process();
  EXPECT_EQ(options.mode, 1);
  EXPECT_FALSE(ui.IsEnabled(*page, CPeakTableEditor::IDC_VALLEY));
  EXPECT_TRUE(ui.IsVisible(*page, CPeakTableEditor::IDC_PORE_GRID));
  EXPECT_FALSE(ui.IsVisible(*page, CPeakTableEditor::IDC_SECOND_GRID));
  CPeakGrid* grid = page->GetGrid(0);
  grid->GetGrid()->TakeFocus();
  grid->GetGrid()->SetFocusCellTo(1, 1);
  ui.Process();
  ui.Click(*page, 2160);
  ui.Process();
  ASSERT_EQ(options.poreRanges.size(), 2u);
  EXPECT_DOUBLE_EQ(options.poreRanges[1].first, 100);
  EXPECT_DOUBLE_EQ(options.poreRanges[1].second, 1000);
  EXPECT_TRUE(options.secondRanges.size() <= 1u) << "the hidden grid's list is left";
  if (const char* keep = std::getenv("ZAD_KEEP_SHOTS")) ui.Grab(d.main, std::string(keep) + "/hgporo-peak-editor.png");
  // A first bound typed with no number stands for the row's second bound,
  // which a first bound may not reach: refused, the range kept.
  EXPECT_FALSE(grid->ValidateCellHook(1, 0, CStr(u"none")));
  EXPECT_DOUBLE_EQ(options.poreRanges[1].first, 100);
  // The pore-size choice's caption follows the "Poresize" unit choice.
  const int before = UnitSelection_Poresize()->GetCurrent();
  for (int choice : {3, 2}) {
    UnitSelection_Poresize()->Select(choice);
    NotifyUnitSelectionChange();
    ui.Process();
    EXPECT_EQ(ui.Text(*page, CPeakTableEditor::IDC_KIND_PORE), CStr(choice == 3 ? 19276u : 19275u).Std()) << choice;
  }
  UnitSelection_Poresize()->Select(before);
  NotifyUnitSelectionChange();
}

TEST(HgReportEditors, PressuresButtonOfAnOptionsPageSetsTheReportsRangeOnlyWithOk) {
  InstallHgReportEditors();
  SReportPagesDesktop d;
  UiHarness ui;
  CMaterialCompressibility mc;
  auto* page = new CMtrlCmprEditor(&d.frame, &mc, kReportPagesFile);
  ASSERT_TRUE(page->Exists());
  d.Show(ui);
  // The fit window is the page's own.
  ui.ClearText(*page, CMtrlCmprEditor::IDC_FIT_LOW);
  ui.Type(*page, CMtrlCmprEditor::IDC_FIT_LOW, u"100\t");
  ui.Process();
  EXPECT_DOUBLE_EQ(mc.m_fitLow.GetValue(), 100);
  struct Case {
    int button;
    const char16_t* low;
    const char16_t* high;
    double wantLow, wantHigh;
    bool wantModified;
  } cases[] = {
      {plat::IDCANCEL, u"5", u"900", 0.1, 61000, false},
      {plat::IDOK, u"20", u"30000", 20, 30000, true},
      // A low end past the high end is marked and not taken.
      {plat::IDOK, u"40000", u"", 20, 30000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wantLow);
    page->SetModified(false);
    std::u16string title;
    ui.OnNextModal([&](plat::Dialog& dlg) {
      title = dlg.GetWindowText();
      if (*c.high) {
        ui.ClearText(dlg, CPressureRangeDlg::IDC_HIGH);
        ui.Type(dlg, CPressureRangeDlg::IDC_HIGH, std::u16string(c.high) + u"\t");
      }
      ui.ClearText(dlg, CPressureRangeDlg::IDC_LOW);
      ui.Type(dlg, CPressureRangeDlg::IDC_LOW, std::u16string(c.low) + u"\t");
      ui.Process();
      ui.Click(dlg, c.button);
      if (!dlg.IsEnded()) dlg.EndDialog(plat::IDCANCEL);
    });
    ui.Click(*page, IDC_HG_REPORT_PRESSURES);
    ui.Process();
    EXPECT_EQ(CStr(title), FormatStringId(CPressureRangeDlg::IDS_TITLE, {mc.GetName()}));
    EXPECT_DOUBLE_EQ(mc.GetPressureRange().first.GetValue(), c.wantLow);
    EXPECT_DOUBLE_EQ(mc.GetPressureRange().second.GetValue(), c.wantHigh);
    EXPECT_EQ(page->IsModified(), c.wantModified);
  }
  // A report limited by the primary graph's ranges opens no dialog.
  CPorosimetryTable table;
  EXPECT_FALSE(table.EditPressureRange(page));
  EXPECT_TRUE(ui.Unscripted().empty());
}

// A pore graph's options page: the overlays offered follow the plotted
// quantity and the x quantity; choosing either gives its axis the new
// quantity's defaults and renames the graph; bars switch points off.
TEST(HgReportEditors, PoreGraphPageOffersOverlaysByQuantityAndRenamesTheGraph) {
  SReportPagesDesktop d;
  UiHarness ui;
  CPorosimetryGraph graph(1, 0, 2, 0, nullptr, true);
  graph.overlayType = 2;
  graph.yAxis.SetAutomatic(false);
  auto* page = new CPoreGraphEditor(&d.frame, &graph, kReportPagesFile);
  ASSERT_TRUE(page->Exists());
  d.Show(ui);
  auto overlays = [&] {
    std::vector<std::u16string> want;
    plat::Window* combo = page->GetDlgItem(CPoreGraphEditor::IDC_OVERLAY);
    return combo ? plat::GetControlEntries(*combo) : want;
  };
  auto offered = [&](std::initializer_list<uint16_t> values) {
    std::vector<std::u16string> v;
    for (uint16_t t : values) v.push_back(NHgPoro::OverlayTypeText(t, false).Std());
    return v;
  };
  // yType 2 over pore diameters: every overlay but itself, imported sets too;
  // an overlay equal to the quantity became the overlay samples.
  EXPECT_EQ(overlays(), offered({0, 1, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(graph.overlayType, kOverlaySamples);
  EXPECT_FALSE(ui.IsEnabled(*page, CPoreGraphEditor::IDC_Y_MIN) && graph.yAxis.IsAutomatic());
  // The page is captioned with the graph it sets up, as its tab shows it.
  auto caption = [&graph] {
    CStr t = NHgPoro::YDataTypeText(graph.yType, true);
    if (t.Find(CStr(u"%s")) >= 0) t = FormatText(t, {CStr(CPorosimetryGraph::IDS_X_TITLE_FIRST + 2u * graph.xType)});
    return GetHgPoroUnitsContext()->ExpandUnitCodes(t);
  };
  EXPECT_FALSE(page->GetStoredTitle().IsEmpty());
  EXPECT_NE(page->GetStoredTitle().Find(caption()), -1) << page->GetStoredTitle().ToUtf8();
  const CStr before = graph.GetName();
  ui.Click(*page, CPoreGraphEditor::IDC_X_FIRST);
  ui.Process();
  EXPECT_EQ(graph.xType, 0);
  EXPECT_EQ(overlays(), offered({0, 1, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_TRUE(graph.xAxis.IsAutomatic());
  EXPECT_DOUBLE_EQ(graph.xAxis.GetMaximum(), NHgPoro::JaxtilPressureFmt().maximum);
  EXPECT_NE(graph.GetName(), before);
  ui.SelectListItem(*page, CPoreGraphEditor::IDC_Y_TYPE, 4);
  ui.Process();
  EXPECT_EQ(graph.yType, 4);
  EXPECT_TRUE(graph.yAxis.IsAutomatic()) << "the new quantity's defaults";
  EXPECT_NE(page->GetStoredTitle().Find(caption()), -1) << page->GetStoredTitle().ToUtf8();
  EXPECT_FALSE(ui.IsEnabled(*page, CPoreGraphEditor::IDC_Y_MIN));
  ui.Click(*page, CPoreGraphEditor::IDC_HISTOGRAM);
  ui.Process();
  EXPECT_TRUE(graph.histogram);
  EXPECT_FALSE(ui.IsEnabled(*page, CPoreGraphEditor::IDC_POINTS));
  if (const char* keep = std::getenv("ZAD_KEEP_SHOTS")) ui.Grab(d.main, std::string(keep) + "/hgporo-pore-graph-editor.png");
}

// Display units changed while the page is open: the y axis keeps the range
// typed by hand (held in internal units) and shows it in the new unit;
// only a new quantity brings the axis its defaults.
TEST(HgReportEditors, PoreGraphPageKeepsATypedRangeWhenTheUnitsChange) {
  SReportPagesDesktop d;
  UiHarness ui;
  CPorosimetryGraph graph(1, 0, 2, 0, nullptr, true);
  graph.yAxis.SetAutomatic(false);
  graph.yAxis.SetMinimum(0.05);
  graph.yAxis.SetMaximum(0.4);
  auto* page = new CPoreGraphEditor(&d.frame, &graph, kReportPagesFile);
  ASSERT_TRUE(page->Exists());
  d.Show(ui);
  const int32_t before = UnitSelection_Intrusion()->GetCurrent();
  const std::u16string shownBefore = ui.Text(*page, CPoreGraphEditor::IDC_Y_MAX);
  for (int32_t choice : {67, 66}) {
    SCOPED_TRACE(choice);
    UnitSelection_Intrusion()->Select(choice);
    NotifyUnitSelectionChange();
    ui.Process();
    EXPECT_FALSE(graph.yAxis.IsAutomatic());
    EXPECT_DOUBLE_EQ(graph.yAxis.GetMinimum(), 0.05);
    EXPECT_DOUBLE_EQ(graph.yAxis.GetMaximum(), 0.4);
    EXPECT_TRUE(ui.IsEnabled(*page, CPoreGraphEditor::IDC_Y_MAX));
    if (choice != before) { EXPECT_NE(ui.Text(*page, CPoreGraphEditor::IDC_Y_MAX), shownBefore); }
  }
  UnitSelection_Intrusion()->Select(before);
  NotifyUnitSelectionChange();
  ui.Process();
  EXPECT_EQ(ui.Text(*page, CPoreGraphEditor::IDC_Y_MAX), shownBefore);
}

// A value typed into the list that shows as its neighbour does is refused
// by the list before it is stored: the list keeps its rows, the cell stays
// marked until a value that fits is typed.
TEST(HgReportEditors, ADuplicateTypedIntoATabularListIsNotStored) {
  SReportPagesDesktop d;
  UiHarness ui;
  CReportPagesSample holder;
  d.hub.HubRegister(&holder, 0, kReportPagesFile, HRX_HOLDER);
  CTabularDataSet set(CTabularDataSet::kPercents);
  set.percents->values = {10, 20, 30};
  auto* lists = new CTabularDataEditor(&d.frame, &set, kReportPagesFile);
  ASSERT_TRUE(lists->Exists());
  d.Show(ui);
  ASSERT_NE(lists->GetListGrid(), nullptr);
  CQdGridField* g = lists->GetListGrid()->GetGrid();
  g->TakeFocus();
  g->SetFocusCellTo(2, 1);
  ASSERT_TRUE(g->EditCell(2, 1));
  ui.TypeKeys(u"\b\b\b\b\b\b\b\b\b\b\b\b10");
  g->EndEditing(true);
  ui.Process();
  EXPECT_EQ(set.percents->values, (std::vector<double>{10, 20, 30})) << "the duplicate never reached the list";
  EXPECT_TRUE(g->IsCellInvalid(2, 1));
  ASSERT_NE(g->GetProgramCell(2, 1), nullptr);
  EXPECT_EQ(g->GetProgramCell(2, 1)->errorCode, 6);
  g->SetFocusCellTo(2, 1);
  ASSERT_TRUE(g->EditCell(2, 1));
  ui.TypeKeys(u"\b\b\b\b\b\b\b\b\b\b\b\b15");
  g->EndEditing(true);
  ui.Process();
  EXPECT_EQ(set.percents->values, (std::vector<double>{10, 15, 30}));
  EXPECT_FALSE(g->IsCellInvalid(2, 1));
}
