#include "reports/output/Interactive.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/output/AxisGraphView.h"
#include "reports/output/GraphPointWin.h"
#include "reports/output/InteractiveSize.h"
#include "services/IniSettings.h"

namespace {

CDataSetColumn::Ptr Numbers(const std::vector<double>& v) {
  auto c = CDataSetColumn::Create();
  c->SetNumbers(v);
  return c;
}

// An editor of the test's own: a range graph in pane 0 that recalculates
// through RangeChanged.
class Editor : public CInteractive {
 public:
  using CInteractive::CInteractive;
  std::vector<std::pair<int, double>> recalcs;  // pane, high end
  void FillGraph(int pane, CReportGraphData& g) override {
    CReportGraphAxis* x = g.AddAxis(0, 1, u"x");
    CReportGraphAxis* y = g.AddAxis(2, 2, u"y");
    x->SetScale(true, false, false, 0, 10);
    y->SetScale(true, false, false, 0, 10);
    std::vector<double> xs, ys;
    for (int i = 0; i <= 10; ++i) xs.push_back(i), ys.push_back(i);
    g.AddCurveWithData(u"points", Numbers(xs), 1, Numbers(ys), 2, nullptr, 0, {});
    g.SetRect(CRect4{0, 0, 624, 416}, false);
  }
  void RangeChanged(int pane, double low, double high) override { recalcs.push_back({pane, high}); }
};

template <class W>
struct Driven : W {
  void Move(plat::Point p) { this->OnMouseMove(p, 0); }
};

struct EditorFixture : ::testing::Test {
  plat::testing::UiHarness ui;
  plat::MainFrame frame;
  void SetUp() override { ASSERT_TRUE(frame.Create(u"editor")); }
  void TearDown() override { frame.DestroyWindow(); }

  // Drags the high end of pane 0 from 8 over 6 to 4 and answers what the
  // editor recalculated.
  std::vector<std::pair<int, double>> DragHighEnd(bool live) {
    Editor editor(&frame, {300, 200});
    auto win = std::make_shared<Driven<CReportGraphRangeWin>>();
    editor.SetGraphWin(0, live, win);
    editor.SetGraphRange(0, 2, 8);
    bool in = false;
    auto px = [&](double v) { return GraphValueToPixel(*win->FindXAxis(), v, in); };
    const int y = (win->GetPlotRect().top + win->GetPlotRect().bottom) / 2;
    win->Move({px(8), y});
    win->SimulateMouse(plat::MouseButton::Left, {px(8), y}, 0, true);
    win->Move({px(6), y});
    win->Move({px(4), y});
    win->SimulateMouse(plat::MouseButton::Left, {px(4), y}, 0, false);
    return editor.recalcs;
  }
};

TEST_F(EditorFixture, LiveDragRecalculatesOnEveryMoveOtherwiseOnlyOnRelease) {
  const auto live = DragHighEnd(true);
  ASSERT_EQ(live.size(), 3u);
  EXPECT_NEAR(live[0].second, 6, 0.05);
  EXPECT_NEAR(live[2].second, 4, 0.05);
  const auto onRelease = DragHighEnd(false);
  ASSERT_EQ(onRelease.size(), 1u);
  EXPECT_EQ(onRelease[0].first, 0);
  EXPECT_NEAR(onRelease[0].second, 4, 0.05);
}

TEST_F(EditorFixture, EditorGraphsAreInteractiveAndClaimEveryOtherCommand) {
  Editor editor(&frame, {300, 200});
  CReportGraphData* g = editor.CreateGraphRangeWin(1, true);
  ASSERT_NE(g, nullptr);
  EXPECT_TRUE(g->IsFocusable());
  ASSERT_NE(dynamic_cast<CReportGraphRangeWin*>(editor.GetGraphWin(1)), nullptr);
  EXPECT_TRUE(editor.GetGraphWin(1)->OnCommand(36000));
  EXPECT_EQ(editor.GetGraphWin(0), nullptr);
}

TEST(InteractiveLayout, SplitMinimumSizesAndShiftOfTheFormsControls) {
  struct Case {
    int kind;
    int width, height;
    int wantWidth, wantSplitX, wantSplitY, wantDx, wantDy;
  } cases[] = {
      {1, 1000, 600, 1000, 550, 300, 550, 0},  // 640 leaves 360 < 450 on the right
      {1, 2000, 600, 2000, 1280, 300, 1280, 0},
      {1, 200, 100, 300, -150, 100, -150, 0},  // narrower than the template
      {2, 2000, 800, 2000, 1280, 400, 0, 400},
      {5, 1000, 600, 700, 350, 300, 700, 0},  // template width off, halves
      {5, 500, 600, 600, 300, 300, 600, 0},   // at least twice the template
      {4, 1000, 600, 1000, 550, 300, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " W " << c.width);
    CInteractive editor(nullptr, {300, 200});
    editor.SetLayoutKind(c.kind);
    const CInteractive::SLayout l = editor.ComputeLayout(c.width, c.height);
    EXPECT_EQ(l.width, c.wantWidth);
    EXPECT_EQ(l.splitX, c.wantSplitX);
    EXPECT_EQ(l.splitY, c.wantSplitY);
    EXPECT_EQ(l.dx, c.wantDx);
    EXPECT_EQ(l.dy, c.wantDy);
    // A second layout of the same size moves nothing more.
    const CInteractive::SLayout again = editor.ComputeLayout(c.width, c.height);
    EXPECT_EQ(again.dx, 0);
    EXPECT_EQ(again.dy, 0);
  }
}

TEST(InteractiveLayout, PanesTileTheArea) {
  CInteractive editor(nullptr, {300, 200});
  EXPECT_EQ(editor.GetPaneRect(0, 1000, 600, 550, 300), (plat::Rect{0, 0, 550, 300}));
  EXPECT_EQ(editor.GetPaneRect(1, 1000, 600, 550, 300), (plat::Rect{550, 0, 1000, 300}));
  EXPECT_EQ(editor.GetPaneRect(2, 1000, 600, 550, 300), (plat::Rect{0, 300, 550, 600}));
  EXPECT_EQ(editor.GetPaneRect(3, 1000, 600, 550, 300), (plat::Rect{550, 300, 1000, 600}));
}

TEST(InteractiveLayout, OptionDialogOpensAtThePointerButStaysOnTheScreen) {
  const plat::Rect screen{0, 0, 1920, 1080};
  struct Case {
    plat::Point pointer;
    plat::Size dialog;
    plat::Point want;
  } cases[] = {
      {{100, 100}, {400, 300}, {100, 100}},
      {{1800, 1000}, {400, 300}, {1520, 780}},
      {{-50, -20}, {400, 300}, {0, 0}},
      {{500, 500}, {2500, 1500}, {0, 0}},
  };
  for (const Case& c : cases) {
    const plat::Point p = CInteractive::PlaceDialogAtPointer(c.pointer, c.dialog, screen);
    EXPECT_EQ(p.x, c.want.x) << c.pointer.x;
    EXPECT_EQ(p.y, c.want.y) << c.pointer.y;
  }
}

TEST(InteractiveMarks, PointsInRangeAndNotExcludedAreSelected) {
  CReportGraphCurve curve;
  curve.SetXData(Numbers({1, 2, 3, 4, 5}), 1);
  CInteractive editor(nullptr, {0, 0});
  editor.MarkPoints(curve, 2, 4, {0, 0, 1});
  const auto& sel = curve.GetSlot(4).data;
  ASSERT_TRUE(sel);
  EXPECT_EQ(sel->GetNumbers(), (std::vector<double>{0, 1, 0, 1, 0}));
  editor.MarkAllPoints(curve, {1});
  EXPECT_EQ(curve.GetSlot(4).data->GetNumbers(), (std::vector<double>{0, 1, 1, 1, 1}));
  // A curve without x values keeps what it has.
  CReportGraphCurve empty;
  editor.MarkPointsInRange(empty, 0, 10);
  EXPECT_FALSE(empty.GetSlot(4).data);
}

TEST(InteractiveSize, StoredSizesReadBackAndAZeroWidthIsIgnored) {
  const std::string path = testing::TempDir() + "interactive_size.ini";
  std::remove(path.c_str());
  CIniSettings ini(CFileSpec(CStr::FromUtf8(path)));
  struct Case {
    const char16_t* stored;
    plat::Size want;
  } cases[] = {{u"640 480", {640, 480}}, {u"0 480", {800, 600}}, {u"640", {800, 600}}, {u"x y", {800, 600}}};
  for (const Case& c : cases) {
    ini.WriteSectionString(1, u"EditorSize", c.stored);
    CInteractiveSize size(&ini, u"EditorSize", 800, 600);
    EXPECT_EQ(size.GetInitialSize(), c.want) << CStr(c.stored).ToUtf8();
  }
  {
    CInteractiveSize size(&ini, u"EditorSize", 800, 600);
    size.RecordSize(1024, 700);
  }
  EXPECT_EQ(ini.ReadSectionString(1, u"EditorSize", 512, CStr()), CStr(u"1024 700"));
  std::remove(path.c_str());
}

TEST(GraphPointWindow, MarkerCountAndColours) {
  CReportGraphPointWin w(3);
  w.SetMarker(1, 4.5, nullptr);
  w.SetMarkerCount(3);
  EXPECT_EQ(w.GetMarker(1), 4.5);
  w.SetMarkerCount(4);
  EXPECT_EQ(w.GetMarker(1), 0);
  EXPECT_EQ(CReportGraphPointWin::MarkerColour(0), CReportGraphPointWin::MarkerColour(3));
  EXPECT_EQ(CReportGraphPointWin::MarkerColour(0), CReportGraphPointWin::MarkerColour(6));
  EXPECT_NE(CReportGraphPointWin::MarkerColour(0), CReportGraphPointWin::MarkerColour(1));
}

TEST_F(EditorFixture, AMarkerIsDraggedAndReportsToItsListener) {
  struct Listener : CReportGraphPointWinNotify {
    std::vector<std::pair<bool, double>> got;
    void OnPointMoved(int, bool final, double x) override { got.push_back({final, x}); }
  } listener;
  Editor editor(&frame, {300, 200});
  auto win = std::make_shared<Driven<CReportGraphPointWin>>();
  win->SetMarkerCount(2);
  win->SetMarker(0, 3, nullptr);
  win->SetMarker(1, 7, &listener);
  editor.SetGraphWin(2, true, win);
  bool in = false;
  auto px = [&](double v) { return GraphValueToPixel(*win->FindXAxis(), v, in); };
  const int y = (win->GetPlotRect().top + win->GetPlotRect().bottom) / 2;
  win->Move({px(7) + 2, y});
  EXPECT_EQ(win->GetDragState(), 0);
  win->Move({px(7) + 1, y});
  ASSERT_EQ(win->GetDragState(), 1);
  win->SimulateMouse(plat::MouseButton::Left, {px(7), y}, 0, true);
  win->Move({px(5), y});
  win->SimulateMouse(plat::MouseButton::Left, {win->GetPlotRect().right + 30, y}, 0, false);
  ASSERT_EQ(listener.got.size(), 2u);
  EXPECT_FALSE(listener.got[0].first);
  EXPECT_TRUE(listener.got[1].first);
  EXPECT_NEAR(listener.got[1].second, 5, 0.05);
  EXPECT_EQ(win->GetMarker(0), 3);
}

}  // namespace

#include "platform/ui/ScreenGeometry.h"
#include "reports/output/InteractiveModalDialog.h"

namespace {
TEST_F(EditorFixture, AnOptionDialogOpensWhollyOnTheScreen) {
  CInteractiveModalDialog dlg(&frame, 1052);
  plat::Rect placed, screen;
  ui.OnNextModal([&](plat::Dialog& d) {
    placed = d.GetWindowRect();
    screen = plat::GetScreenAreaAt({placed.left, placed.top});
    d.EndDialog(plat::IDCANCEL);
  });
  dlg.RunModal();
  ASSERT_GT(screen.right, screen.left);
  EXPECT_GE(placed.left, screen.left);
  EXPECT_GE(placed.top, screen.top);
  EXPECT_LE(placed.right, screen.right);
  EXPECT_LE(placed.bottom, screen.bottom);
}
}  // namespace

#include "reports/framework/ReportTables.h"
#include "reports/output/ReportPageWin.h"

namespace {
TEST_F(EditorFixture, TheMainPageIsRefilledAndLaidOutInItsPane) {
  struct PageEditor : Editor {
    using Editor::Editor;
    int fills = 0;
    void FillMainPage(CReportOptionsTable& t) override {
      ++fills;
      t.AddTextRow(u"BET surface area", u"12.5 m\u00b2/g");
    }
  } editor(&frame, {300, 200});
  editor.CreateGraphRangeWin(0, true);
  editor.SetupPage(1, u"Results");
  ASSERT_NE(editor.GetMainPageWin(), nullptr);
  EXPECT_EQ(editor.GetPaneWindow(1), editor.GetMainPageWin());
  EXPECT_EQ(editor.GetPaneWindow(0), editor.GetGraphWin(0));
  editor.UpdateViews();
  editor.UpdateViews();
  EXPECT_EQ(editor.fills, 2);
  CReportTableData* table = editor.GetMainTable()->GetItem();
  ASSERT_NE(table, nullptr);
  editor.LayoutWindows(1000, 600);
  EXPECT_EQ(editor.GetMainPageWin()->GetWindowRect(), (plat::Rect{550, 0, 1000, 300}));
  EXPECT_EQ(editor.GetGraphWin(0)->GetWindowRect(), (plat::Rect{0, 0, 550, 300}));
}
}  // namespace

#include "platform/ui/DrawTargets.h"
#include "reports/output/BlankWin.h"

namespace {
// The row cells of a pane table: label and value of row `row`.
std::pair<CStr, CStr> Row(CReportOptionsTable& t, size_t row) {
  CReportTableData* item = t.GetItem();
  return {item->GetColumn(0)->GetCellText(row), item->GetColumn(1)->GetCellText(row)};
}

// The main page's label column takes the share the editor asks for; a
// pane's message table a fifth of its width.
TEST_F(EditorFixture, TheLabelColumnTakesTheRequestedShare) {
  struct PageEditor : Editor {
    using Editor::Editor;
    void FillMainPage(CReportOptionsTable& t) override { t.AddTextRow(u"Area", u"12.5"); }
  };
  for (double split : {0.2, 0.4, 0.63}) {
    PageEditor editor(&frame, {300, 200});
    editor.CreateGraphRangeWin(0, true);
    editor.SetupPage(1, u"Results", split);
    editor.UpdateViews();
    CReportTableData* table = editor.GetMainTable()->GetItem();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->GetColumnCount(), 2u);
    EXPECT_EQ(table->GetColumn(0)->width, static_cast<int>(450 * split)) << split;
    EXPECT_EQ(table->GetColumn(0)->width + table->GetColumn(1)->width, 450) << split;
    editor.ShowTable(u"Note", u"No points in the range", 0);
    CReportTableData* pane = editor.GetPaneTable(0)->GetItem();
    ASSERT_EQ(pane->GetColumnCount(), 2u);
    EXPECT_EQ(pane->GetColumn(0)->width, 90);
    EXPECT_EQ(pane->GetColumn(1)->width, 360);
  }
}

// A main page refilled with more rows shows them all: the table's view
// keeps its fitted height through the page's next layout.
TEST_F(EditorFixture, ARefilledMainPageGrowsWithItsRows) {
  struct PageEditor : Editor {
    using Editor::Editor;
    int rows = 1;
    void FillMainPage(CReportOptionsTable& t) override {
      for (int i = 0; i < rows; ++i) t.AddTextRow(u"Row", u"value");
    }
  } editor(&frame, {300, 200});
  editor.SetupPage(1, u"Results");
  auto height = [&] {
    editor.UpdateViews();
    editor.LayoutWindows(1000, 600);
    const auto& views = editor.GetMainPageWin()->GetItemViews();
    return views.empty() ? 0 : views.front()->GetScreenRect().Height();
  };
  const int one = height();
  editor.rows = 4;
  const int four = height();
  EXPECT_GT(one, 0);
  EXPECT_GE(four - one, 3 * 10) << one << " " << four;
}

TEST_F(EditorFixture, APaneTableCoversItsPaneUntilHidden) {
  Editor editor(&frame, {300, 200});
  ui.Show(frame);
  editor.CreateGraphRangeWin(0, true);
  CReportOptionsTable* table = editor.GetPaneTable(0);
  CReportPageWin* tableWin = editor.GetPaneTableWin(0);
  ASSERT_NE(table, nullptr);
  ASSERT_NE(tableWin, nullptr);
  editor.LayoutWindows(1000, 600);
  plat::Window* graph = editor.GetGraphWin(0);
  EXPECT_TRUE(graph->IsWindowVisible());
  EXPECT_FALSE(tableWin->IsWindowVisible());

  struct Case {
    const char16_t* title;
    const char16_t* text;
    const char16_t* wantTitle;
    const char16_t* wantLabel;
  } cases[] = {
      {u"BET", u"Too few points in range", u"BET", u"Note"},
      {u"BET", u"", u"", u""},  // an empty text: an empty title and one empty row
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(CStr(c.text).ToUtf8());
    editor.ShowTable(c.title, c.text, 0);
    EXPECT_TRUE(editor.IsTableShown(0));
    EXPECT_EQ(table->GetItem()->GetTitleText(), CStr(c.wantTitle));
    ASSERT_EQ(table->GetItem()->GetColumn(0)->GetData()->GetCount(), 1u) << "one row, not one per call";
    EXPECT_EQ(Row(*table, 0), std::make_pair(CStr(c.wantLabel), CStr(c.text)));
    EXPECT_TRUE(tableWin->IsWindowVisible());
    EXPECT_FALSE(graph->IsWindowVisible());
    // A layout while the table is shown keeps it over the pane.
    editor.LayoutWindows(1000, 600);
    EXPECT_TRUE(tableWin->IsWindowVisible());
    EXPECT_FALSE(graph->IsWindowVisible());
    EXPECT_EQ(tableWin->GetWindowRect(), (plat::Rect{0, 0, 550, 300}));
  }
  editor.HideTable(0);
  EXPECT_FALSE(editor.IsTableShown(0));
  EXPECT_FALSE(tableWin->IsWindowVisible());
  EXPECT_TRUE(graph->IsWindowVisible());
  // A pane without a graph has no table to show.
  editor.ShowTable(u"x", u"y", 3);
  EXPECT_FALSE(editor.IsTableShown(3));
}

// An editor with a multi-column second page: x and x times the unit
// factor, which a change of units alters.
struct TableEditor : Editor {
  using Editor::Editor;
  double factor = 1;
  int recalcs = 0;
  std::shared_ptr<CReportStdTable> CreateSecondPageTable(CReportPageData& page) override {
    return std::make_shared<CReportStdTable>(&page, CFormattedText(u"Points"), 2, 0, 450);
  }
  void FillSecondPage(CReportStdTable& t) override {
    for (int i = 1; i <= 3; ++i) {
      t.AddColumnNumber(0, i);
      t.AddColumnNumber(1, i * factor);
    }
  }
  void RecalcSecondPage(CReportStdTable&) override {
    ++recalcs;
    factor = 10;
  }
};

TEST_F(EditorFixture, TheSecondPageIsRefilledOnUpdateAndRecalculatedOnAUnitChange) {
  TableEditor editor(&frame, {300, 200});
  editor.CreateGraphRangeWin(0, true);
  editor.SetupTablePage(3, u"Points");
  ASSERT_NE(editor.GetSecondTable(), nullptr);
  ASSERT_NE(editor.GetSecondPageWin(), nullptr);
  EXPECT_EQ(editor.GetPaneWindow(3), editor.GetSecondPageWin());
  EXPECT_NE(editor.GetPaneTable(3), nullptr) << "the page's pane has its own small table";
  editor.UpdateViews();
  editor.UpdateViews();
  CReportTableData* item = editor.GetSecondTable()->GetItem();
  ASSERT_EQ(item->GetColumnCount(), 2u);
  EXPECT_EQ(item->GetColumn(1)->GetData()->GetNumbers(), (std::vector<double>{1, 2, 3})) << "emptied before refill";
  editor.OnUnitSelectionChange();
  EXPECT_EQ(editor.recalcs, 1);
  EXPECT_EQ(item->GetColumn(1)->GetData()->GetNumbers(), (std::vector<double>{10, 20, 30}));
  editor.LayoutWindows(1000, 600);
  EXPECT_EQ(editor.GetSecondPageWin()->GetWindowRect(), (plat::Rect{550, 300, 1000, 600}));
  // An editor without a second table shows nothing there.
  Editor plain(&frame, {300, 200});
  plain.SetupTablePage(3, u"Points");
  EXPECT_EQ(plain.GetSecondTable(), nullptr);
  EXPECT_EQ(plain.GetPaneWindow(3), nullptr);
}

TEST_F(EditorFixture, AReplacedGraphTakesThePaneAndTheOldWindowGoes) {
  Editor editor(&frame, {300, 200});
  ui.Show(frame);
  editor.CreateGraphRangeWin(0, true);
  editor.LayoutWindows(1000, 600);
  CReportGraphWin* before = editor.GetGraphWin(0);
  editor.ShowTable(u"t", u"message", 0);
  auto next = std::make_shared<CReportGraphWin>();
  CReportGraphData* g = editor.ReplaceGraph(0, false, next);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(editor.GetGraphWin(0), next.get());
  EXPECT_NE(editor.GetGraphWin(0), before);
  EXPECT_EQ(editor.GetGraphItem(0), g);
  EXPECT_FALSE(editor.GetLiveDrag(0));
  EXPECT_FALSE(editor.IsTableShown(0)) << "the new graph is not covered by the old pane's table";
  EXPECT_NE(editor.GetPaneTable(0), nullptr);
  ASSERT_TRUE(next->Exists());
  EXPECT_TRUE(next->IsWindowVisible());
  // The host's layout placed it in its pane at once.
  const plat::Rect client = frame.GetClientRect();
  const CInteractive::SLayout l = CInteractive(nullptr, {300, 200}).ComputeLayout(client.Width(), client.Height());
  EXPECT_EQ(next->GetWindowRect(), editor.GetPaneRect(0, l.width, l.height, l.splitX, l.splitY));
  // Only one graph window remains among the host's children.
  int graphs = 0;
  for (plat::Window* c : frame.GetChildren()) graphs += dynamic_cast<CReportGraphWin*>(c) != nullptr;
  EXPECT_EQ(graphs, 1);
}

TEST_F(EditorFixture, AFillerWindowTakesPrecedenceAndPaintsTheWindowColour) {
  Editor editor(&frame, {300, 200});
  editor.CreateGraphRangeWin(2, true);
  CBlankWin* blank = editor.CreateBlankWin(2);
  ASSERT_NE(blank, nullptr);
  ASSERT_TRUE(blank->Exists());
  EXPECT_EQ(blank->GetDlgCtrlID(), 7453);
  EXPECT_EQ(blank->GetWindowText(), u"Blank2");
  EXPECT_EQ(editor.GetPaneWindow(2), blank);
  editor.LayoutWindows(1000, 600);
  EXPECT_EQ(blank->GetWindowRect(), (plat::Rect{0, 300, 550, 600}));
  const plat::Size size = blank->GetClientSize();
  plat::ImageBuffer img(size.cx, size.cy);
  img.Fill(plat::Rgb(1, 2, 3));
  {
    auto dc = img.Begin();
    blank->PaintInto(*dc);
  }
  EXPECT_EQ(img.GetPixel(10, 10), plat::GetSysColor(plat::SysColor::Window));
  EXPECT_EQ(img.GetPixel(size.cx - 1, size.cy - 1), plat::GetSysColor(plat::SysColor::Window));
}
}  // namespace

#include "core/DataContainer.h"

namespace {
// The report's record that the option dialog edits.
struct Record : CDataContainer {
  double points = 5;
  void Serialize(SStreamRef& ref, uint8_t) override { ref.Value(points); }
};

// A form editor of the test's own that notes what its fields showed each
// time they were updated.
struct NotingEditor : CMessageFormDlg {
  explicit NotingEditor(Record& r) : CMessageFormDlg(nullptr, 1052), rec(r) {}
  Record& rec;
  std::vector<double> shown;
  void UpdateFields() override { shown.push_back(rec.points); }
};

TEST_F(EditorFixture, AnOptionDialogRefreshesItsEditorOnOkAndShowsTheRevertedRecordOnCancel) {
  struct Case {
    int button;
    double typed;
    double wantRecord;
    bool wantModified;
  } cases[] = {
      {plat::IDOK, 9, 9, true},
      {plat::IDCANCEL, 9, 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Record rec;
    NotingEditor editor(rec);
    CInteractiveModalDialog dlg(&frame, &editor, 1052, &rec);
    ui.OnNextModal([&](plat::Dialog& d) {
      rec.points = c.typed;  // as a field of the dialog would store it
      ui.Click(d, c.button);
      if (!d.IsEnded()) d.EndDialog(plat::IDCANCEL);
    });
    dlg.RunModal();
    EXPECT_EQ(rec.points, c.wantRecord);
    EXPECT_EQ(editor.IsModified(), c.wantModified);
    // The editor was refreshed once, and after the record was put back: it
    // never shows a value the user cancelled.
    EXPECT_EQ(editor.shown, (std::vector<double>{c.wantRecord}));
  }
}
}  // namespace

namespace {
TEST_F(EditorFixture, ACallersPaneWindowFillsOnlyAPaneWithoutItsOwn) {
  Editor editor(&frame, {300, 200});
  editor.CreateGraphRangeWin(0, true);
  CBlankWin mine0, mine1;
  ASSERT_TRUE(mine0.Create(frame, {5, 5, 20, 20}, u"mine0"));
  ASSERT_TRUE(mine1.Create(frame, {5, 5, 20, 20}, u"mine1"));
  editor.LayoutWindows(1000, 600, {&mine0, &mine1, nullptr, nullptr});
  EXPECT_EQ(editor.GetGraphWin(0)->GetWindowRect(), (plat::Rect{0, 0, 550, 300}));
  EXPECT_EQ(mine1.GetWindowRect(), (plat::Rect{550, 0, 1000, 300}));
  // Pane 0 has its graph, so the caller's window there is one of the
  // form's own controls and moves with them.
  EXPECT_EQ(mine0.GetWindowRect(), (plat::Rect{555, 5, 570, 20}));
  mine0.DestroyWindow();
  mine1.DestroyWindow();
}
}  // namespace
