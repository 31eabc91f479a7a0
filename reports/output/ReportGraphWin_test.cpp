#include "reports/output/ReportGraphWin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "core/Log.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DrawTargets.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportTextExport.h"
#include "reports/output/AxisGraphView.h"

namespace {

CDataSetColumn::Ptr Numbers(const std::vector<double>& v) {
  auto c = CDataSetColumn::Create();
  c->SetNumbers(v);
  return c;
}

// Linear x, logarithmic y, symbols with a fitted line and a line curve, a
// legend right of the plot.
void BuildGraph(CReportGraphData& g) {
  g.AddAxis(0, 1, u"Relative Pressure");
  CReportGraphAxis* y = g.AddAxis(2, 2, u"Quantity Adsorbed");
  y->SetLinear(false);
  std::vector<double> x, q, q2;
  for (int i = 1; i <= 20; ++i) {
    const double p = 0.05 * i;
    x.push_back(p);
    q.push_back(2 + 100 * p * p);
    q2.push_back(1 + 40 * p);
  }
  CReportGraphCurve* c = g.AddCurveWithData(u"Adsorption", Numbers(x), 1, Numbers(q), 2, nullptr, 0, {});
  c->SetDrawMode(2);
  c->SetSymbol(5, false);
  c->SetLineColor(plat::Rgb(200, 0, 0));
  c->SetFitLine(80, 0)->colour = static_cast<int32_t>(plat::Rgb(0, 0, 200));
  CReportGraphCurve* d = g.AddCurveWithData(u"Desorption", Numbers(x), 1, Numbers(q2), 2, nullptr, 0, {});
  d->SetDrawMode(1);
  d->SetLineColor(plat::Rgb(0, 150, 0));
  g.SetTitle(CFormattedText(u"Isotherm Linear-Log Plot"));
  g.SetViewFlag(3);
}

// The window with its mouse handlers in reach of the tests.
struct DrivenGraphWin : CReportGraphWin {
  void Move(int x, int y, unsigned keys = 0) { OnMouseMove({x, y}, keys); }
  void Drag(plat::Point a, plat::Point b, unsigned keys = 0) {
    SimulateMouse(plat::MouseButton::Left, a, keys, true);
    Move(b.x, b.y, keys);
    SimulateMouse(plat::MouseButton::Left, b, keys, false);
  }
};

struct GraphFixture : ::testing::Test {
  plat::testing::UiHarness ui;
  plat::MainFrame frame;
  CReportGraphData graph;
  std::shared_ptr<DrivenGraphWin> win = std::make_shared<DrivenGraphWin>();

  void SetUp() override {
    ASSERT_TRUE(frame.Create(u"graph"));
    BuildGraph(graph);
    graph.SetFocusable(true);
    graph.SetRect(CRect4{0, 0, 624, 416}, false);  // 600 x 400 pixels
    ASSERT_TRUE(win->CreateItemWindow(&graph, frame));
    win->Relayout();
  }
  void TearDown() override {
    plat::PaintWindow::SetPopupMenuScript(nullptr);
    win->DestroyWindow();
    frame.DestroyWindow();
  }
  plat::Point Centre() const {
    const plat::Rect r = win->GetPlotRect();
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
};

TEST_F(GraphFixture, DragsOfFourPixelsPlaceACrosshairFromFiveTheyZoom) {
  struct Case {
    int dx, dy;
    bool zooms;
  } cases[] = {{4, 40, false}, {40, 4, false}, {4, 4, false}, {5, 5, true}, {60, 30, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << " x " << c.dy);
    win->Autoscale();
    const plat::Point a = Centre();
    const plat::Point b{a.x + c.dx, a.y + c.dy};
    win->Drag(a, b);
    EXPECT_EQ(win->IsZoomed(), c.zooms);
    EXPECT_EQ(win->IsCrosshairShown(0), !c.zooms);
    EXPECT_FALSE(win->IsRubberBand());
    CReportGraphAxis* x = graph.GetAxis(1);
    EXPECT_EQ(x->IsAutoMin(), !c.zooms);
    if (c.zooms) {
      // The new x range is the dragged span, in order.
      EXPECT_LT(x->GetRangeMin(), x->GetRangeMax());
      EXPECT_EQ(win->FindXAxis()->GetViewMin(), x->GetRangeMin());
    } else {
      EXPECT_EQ(win->GetCrosshairPosition(0).x, b.x);
    }
  }
}

TEST_F(GraphFixture, ZoomThenAutoscaleAndRestore) {
  graph.SaveAxisScales();
  const double lo = win->FindXAxis()->GetViewMin(), hi = win->FindXAxis()->GetViewMax();
  const plat::Point a = Centre();
  win->Drag(a, {a.x + 50, a.y + 50});
  ASSERT_TRUE(win->IsZoomed());
  EXPECT_GT(win->FindXAxis()->GetViewMin(), lo);
  EXPECT_TRUE(win->OnCommand(ID_GRAPH_RESTORE));
  EXPECT_FALSE(win->IsZoomed());
  EXPECT_DOUBLE_EQ(win->FindXAxis()->GetViewMin(), lo);
  win->Drag(a, {a.x + 50, a.y + 50});
  win->OnCommand(ID_GRAPH_AUTOSCALE);
  EXPECT_FALSE(win->IsZoomed());
  EXPECT_TRUE(graph.GetAxis(1)->IsAutoMin() && graph.GetAxis(2)->IsAutoMax());
  EXPECT_DOUBLE_EQ(win->FindXAxis()->GetViewMax(), hi);
}

TEST_F(GraphFixture, ShiftClickAddsTheSecondCrosshairAndAClickOutsideHidesBoth) {
  const plat::Point a = Centre();
  win->Drag(a, a);
  ASSERT_TRUE(win->IsCrosshairShown(0));
  win->Drag({a.x + 20, a.y + 20}, {a.x + 20, a.y + 20}, plat::MK_SHIFT);
  EXPECT_TRUE(win->IsCrosshairShown(0));
  EXPECT_TRUE(win->IsCrosshairShown(1));
  // The axes show the values of the crosshairs.
  EXPECT_TRUE(win->FindXAxis()->GetReadout(1).pending || win->FindXAxis()->GetReadout(1).drawn);
  win->Drag({2, 2}, {2, 2});
  EXPECT_FALSE(win->IsCrosshairShown(0));
  EXPECT_FALSE(win->IsCrosshairShown(1));
}

TEST_F(GraphFixture, LegendCommandHidesAndShowsItAbove) {
  ASSERT_EQ(graph.GetViewFlag(), 3);
  EXPECT_TRUE(win->OnCommand(ID_GRAPH_LEGEND));
  EXPECT_EQ(graph.GetViewFlag(), 0);
  EXPECT_TRUE(win->OnCommand(ID_GRAPH_LEGEND));
  EXPECT_EQ(graph.GetViewFlag(), 1);
}

TEST_F(GraphFixture, CurveEntriesCountShownCurvesOnly) {
  // With the first curve hidden, entry 0 of the hide and option lists is
  // the second curve, and the first comes back through show entry 0.
  ASSERT_TRUE(win->OnCommand(ID_GRAPH_HIDE_CURVE + 0));
  EXPECT_FALSE(graph.GetCurve(0)->IsVisible());
  std::vector<plat::MenuItemInfo> menu = win->BuildContextMenu();
  ASSERT_GE(menu.size(), 6u);
  const auto& curves = menu[4].children;
  ASSERT_EQ(curves.size(), 2u);
  EXPECT_EQ(curves[0].id, ID_GRAPH_SHOW_CURVE);
  EXPECT_EQ(curves[0].text, u"Adsorption");
  EXPECT_EQ(curves[1].id, ID_GRAPH_HIDE_CURVE);
  EXPECT_EQ(curves[1].text, u"Desorption");
  EXPECT_TRUE(curves[1].checked);
  ASSERT_EQ(menu[5].children.size(), 1u);
  EXPECT_EQ(menu[5].children[0].id, ID_GRAPH_CURVE_DIALOG);
  win->OnCommand(ID_GRAPH_HIDE_CURVE + 0);
  EXPECT_FALSE(graph.GetCurve(1)->IsVisible());
  win->OnCommand(ID_GRAPH_SHOW_CURVE + 1);
  EXPECT_TRUE(graph.GetCurve(1)->IsVisible());
  EXPECT_FALSE(graph.GetCurve(0)->IsVisible());
}

TEST_F(GraphFixture, ContextMenuRunsTheChosenCommandAndExtensionsComeFirst) {
  struct Ext : CContext {
    int seen = 0;
    int AddContextItems(std::vector<plat::MenuItemInfo>& menu, int pos) override {
      plat::MenuItemInfo e;
      e.id = 35000;
      e.text = u"Owner";
      menu.insert(menu.begin() + pos, e);
      return pos + 1;
    }
    bool OnContextCommand(int id, long) override { return id == 35000 ? (++seen, true) : false; }
  } ext;
  win->AddContext(&ext);
  std::vector<int> ids;
  plat::PaintWindow::SetPopupMenuScript([&](const std::vector<plat::MenuItemInfo>& items) {
    for (const auto& i : items) ids.push_back(i.id);
    return 35000;
  });
  win->SimulateMouse(plat::MouseButton::Right, Centre(), 0, false);
  ASSERT_FALSE(ids.empty());
  EXPECT_EQ(ids[0], 35000);
  EXPECT_EQ(ids[1], ID_GRAPH_LEGEND);
  EXPECT_EQ(ext.seen, 1);
}

TEST_F(GraphFixture, AGraphThatIsNotInteractiveIgnoresMenuAndCommands) {
  graph.SetFocusable(false);
  bool asked = false;
  plat::PaintWindow::SetPopupMenuScript([&](const std::vector<plat::MenuItemInfo>&) {
    asked = true;
    return 0;
  });
  win->SimulateMouse(plat::MouseButton::Right, Centre(), 0, false);
  EXPECT_FALSE(asked);
  EXPECT_FALSE(win->OnCommand(ID_GRAPH_LEGEND));
  EXPECT_EQ(graph.GetViewFlag(), 3);
  win->Drag(Centre(), {Centre().x + 50, Centre().y + 50});
  EXPECT_FALSE(win->IsZoomed());
}

TEST_F(GraphFixture, CopiedTextIsTheGraphTextOfTheTextExport) {
  plat::SetClipboardText(u"");
  ASSERT_TRUE(win->OnCommand(ID_GRAPH_COPY_TEXT));
  const std::u16string text = plat::GetClipboardText();
  EXPECT_FALSE(text.empty());
  EXPECT_EQ(text, ReportGraphText(graph));
}

TEST_F(GraphFixture, CopiedPictureIsWellFormedSvg) {
  const std::string svg = win->RenderSvg();
  ASSERT_NE(svg.find("<svg"), std::string::npos);
  EXPECT_NE(svg.find("Isotherm"), std::string::npos);
  const std::string path = testing::TempDir() + "graph_copy.svg";
  {
    std::ofstream out(path, std::ios::binary);
    out << svg;
  }
  const std::string cmd = "xmllint --noout '" + path + "' 2>/dev/null";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << path;
  EXPECT_TRUE(win->CopyAsPicture());
  std::remove(path.c_str());
}

// Ctrl+C, which the context menu shows beside "As Picture", copies the
// picture from the focused graph: the clipboard no longer holds the text.
TEST_F(GraphFixture, CtrlCCopiesThePictureAsTheMenuSays) {
  ui.Show(frame);
  plat::SetClipboardText(u"before");
  win->TakeFocus();
  ui.Process();
  ASSERT_TRUE(win->HasKeyboardFocus());
  ui.SendKeys('C', true);
  EXPECT_NE(plat::GetClipboardText(), u"before");
}

TEST_F(GraphFixture, CrosshairsAreAnOverlayOverTheBackBuffer) {
  const plat::Size s = win->GetClientSize();
  win->Drag({2, 2}, {2, 2});  // the focus frame, in both pictures
  plat::ImageBuffer before(s.cx, s.cy), after(s.cx, s.cy);
  {
    auto dc = before.Begin();
    win->PaintInto(*dc);
  }
  // The graph is drawn: the fitted line's blue and the curve's red are there.
  long blue = 0, red = 0;
  for (int y = 0; y < s.cy; ++y)
    for (int x = 0; x < s.cx; ++x) {
      blue += before.GetPixel(x, y) == plat::Rgb(0, 0, 200);
      red += before.GetPixel(x, y) == plat::Rgb(200, 0, 0);
    }
  EXPECT_GT(blue, 20);
  EXPECT_GT(red, 20);
  const plat::Point c = Centre();
  win->Drag(c, c);
  {
    auto dc = after.Begin();
    win->PaintInto(*dc);
  }
  EXPECT_NE(after.GetPixel(c.x, win->GetPlotRect().top + 3), before.GetPixel(c.x, win->GetPlotRect().top + 3));
  if (const char* dir = std::getenv("ZAD_GRAPH_PNG_DIR")) after.SavePng(std::string(dir) + "/graph_window.png");
  win->HideCrosshairs();
  plat::ImageBuffer hidden(s.cx, s.cy);
  {
    auto dc = hidden.Begin();
    win->PaintInto(*dc);
  }
  EXPECT_EQ(hidden.CountDifferences(before), 0);
}

TEST_F(GraphFixture, AUnitChangeRebuildsAndHidesTheCrosshairs) {
  win->Drag(Centre(), Centre());
  ASSERT_TRUE(win->IsCrosshairShown(0));
  NotifyUnitSelectionChange();
  EXPECT_FALSE(win->IsCrosshairShown(0));
}

TEST_F(GraphFixture, StackedHeightAndFactoryInstall) {
  EXPECT_EQ(win->GetStackedHeight(), 2 * 95 + 50);
  InstallReportGraphWindows();
  auto view = CreateItemView(&graph);
  EXPECT_NE(dynamic_cast<CReportGraphWin*>(view.get()), nullptr);
  SetGraphViewFactory(nullptr);
}

}  // namespace

namespace {
TEST_F(GraphFixture, AxisDialogSetsAFixedRangeAndRefusesAnInvertedOne) {
  int runs = 0;
  auto setRange = [&](const std::u16string& mx, const std::u16string& mn) {
    ui.OnNextModal([&, mx, mn](plat::Dialog& d) {
      ++runs;
      // The second y column has no axis here and is hidden.
      ASSERT_NE(d.GetDlgItem(1642), nullptr);
      EXPECT_FALSE(d.GetDlgItem(1642)->IsWindowVisible());
      dynamic_cast<plat::Button*>(d.GetDlgItem(1640))->SetCheck(0);
      dynamic_cast<plat::Button*>(d.GetDlgItem(1660))->SetCheck(0);
      d.GetDlgItem(1650)->SetWindowText(mx);
      d.GetDlgItem(1670)->SetWindowText(mn);
      ui.Click(d, plat::IDOK);
      if (!d.IsEnded()) d.EndDialog(plat::IDCANCEL);
    });
    return win->OnCommand(ID_GRAPH_AXIS_DIALOG);
  };
  EXPECT_TRUE(setRange(u"0.5", u"0.9"));  // maximum below minimum: stays open
  EXPECT_TRUE(graph.GetAxis(1)->IsAutoMin());
  EXPECT_TRUE(setRange(u"0.9", u"0.2"));
  EXPECT_EQ(runs, 2);
  EXPECT_FALSE(graph.GetAxis(1)->IsAutoMin());
  EXPECT_DOUBLE_EQ(win->FindXAxis()->GetViewMin(), 0.2);
  EXPECT_DOUBLE_EQ(win->FindXAxis()->GetViewMax(), 0.9);
}
}  // namespace

namespace {
TEST(GraphWindowStacked, PanelsOfEightyPixelsAndAZoomOfOnePanel) {
  plat::testing::UiHarness ui;
  plat::MainFrame frame;
  ASSERT_TRUE(frame.Create(u"stacked"));
  CReportGraphData g;
  g.AddAxis(0, 1, u"t");
  g.AddAxis(2, 2, u"signal");
  for (int c = 0; c < 5; ++c) {
    std::vector<double> x, y;
    for (int i = 0; i <= 20; ++i) x.push_back(i), y.push_back((c + 1) * i);
    g.AddCurveWithData(u"curve", Numbers(x), 1, Numbers(y), 2, nullptr, 0, {});
  }
  g.SetFocusable(true);
  auto win = std::make_shared<DrivenGraphWin>();
  win->SetStacked(true);
  // 5 x 95 + 50 pixels high, plus the two-pixel border.
  g.SetRect(CRect4{0, 0, 624, (5 * 95 + 50 + 2) * 100 / 96}, false);
  ASSERT_TRUE(win->CreateItemWindow(&g, frame));
  ASSERT_EQ(win->GetStackedHeight(), 5 * 95 + 50);
  win->Relayout();
  const auto& panels = win->GetDrawing()->GetPanels();
  ASSERT_EQ(panels.size(), 5u);
  for (const auto& p : panels) EXPECT_NEAR(p.rect.bottom - p.rect.top, 80, 1);
  // A click in the third panel: the crosshair lies there.
  const plat::Rect r = panels[2].rect;
  const plat::Point c{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  win->Drag(c, c);
  EXPECT_TRUE(win->IsCrosshairShown(0));
  // Shift-click does nothing special when stacked.
  win->Drag({c.x + 10, c.y}, {c.x + 10, c.y}, plat::MK_SHIFT);
  EXPECT_FALSE(win->IsCrosshairShown(1));
  // A zoom in the third panel fixes its axes to the dragged span.
  const double before = panels[2].y->GetViewMax();
  win->Drag({c.x - 20, c.y - 20}, {c.x + 20, c.y + 20});
  EXPECT_TRUE(win->IsZoomed());
  EXPECT_FALSE(g.GetAxis(2)->IsAutoMax());
  EXPECT_LT(win->GetDrawing()->GetPanels()[2].y->GetViewMax(), before);
  win->DestroyWindow();
  frame.DestroyWindow();
}
}  // namespace

namespace {

// A parent that notes the numbered messages posted to it.
struct NotedFrame : plat::MainFrame {
  std::vector<unsigned> messages;
  void OnMessage(unsigned message, int64_t, int64_t) override { messages.push_back(message); }
};

struct PeakLikeGraphWin : DrivenGraphWin {
  bool AddsHeadroom() const override { return true; }
};

}  // namespace

TEST(GraphWindowStacked, AButtonDownTellsTheParentAndAClickPlacesTheStackedCrosshair) {
  plat::testing::UiHarness ui;
  NotedFrame frame;
  ASSERT_TRUE(frame.Create(u"stacked"));
  CReportGraphData g;
  g.AddAxis(0, 1, u"t");
  g.AddAxis(2, 2, u"signal");
  for (int c = 0; c < 3; ++c) g.AddCurveWithData(u"curve", Numbers({0, 10, 20}), 1, Numbers({0, 5.0 * (c + 1), 1}), 2, nullptr, 0, {});
  g.SetFocusable(true);
  auto win = std::make_shared<DrivenGraphWin>();
  win->SetStacked(true);
  g.SetRect(CRect4{0, 0, 624, (3 * 95 + 50 + 2) * 100 / 96}, false);
  ASSERT_TRUE(win->CreateItemWindow(&g, frame));
  win->Relayout();
  const auto& panels = win->GetDrawing()->GetPanels();
  ASSERT_EQ(panels.size(), 3u);
  const plat::Rect r = panels[1].rect;
  const plat::Point c{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  win->Drag(c, c);
  ui.Process();
  EXPECT_EQ(std::count(frame.messages.begin(), frame.messages.end(), WM_GRAPH_STACKED_BUTTON_DOWN), 1);
  EXPECT_TRUE(win->IsCrosshairShown(0));
  EXPECT_EQ(win->GetCrosshairPosition(0).x, c.x);
  // The middle panel's y axis shows the y readout, every x axis the x one.
  auto shown = [](const CAxisGraphView* a) { return a->GetReadout(0).pending || a->GetReadout(0).drawn; };
  EXPECT_TRUE(shown(panels[1].y));
  EXPECT_FALSE(shown(panels[0].y));
  for (const auto& p : panels) EXPECT_TRUE(shown(p.x));
  // Outside the active panel the stacked crosshair hides.
  win->SetStackedCrosshair(0, true, c.x, panels[2].rect.top + 5);
  EXPECT_FALSE(win->IsCrosshairShown(0));
  // A button down between the panels still tells the parent; no band starts.
  win->Drag({c.x, r.bottom + 7}, {c.x, r.bottom + 7});
  ui.Process();
  EXPECT_EQ(std::count(frame.messages.begin(), frame.messages.end(), WM_GRAPH_STACKED_BUTTON_DOWN), 2);
  EXPECT_FALSE(win->IsCrosshairShown(0));
  win->DestroyWindow();
  frame.DestroyWindow();
}

TEST(GraphWindowStacked, AnItemThatTakesNoFocusStillZoomsItsPanelsButNotItsSinglePlot) {
  plat::testing::UiHarness ui;
  NotedFrame frame;
  ASSERT_TRUE(frame.Create(u"stacked"));
  auto build = [](CReportGraphData& g) {
    g.AddAxis(0, 1, u"t");
    g.AddAxis(2, 2, u"signal");
    for (int c = 0; c < 3; ++c)
      g.AddCurveWithData(u"curve", Numbers({0, 10, 20}), 1, Numbers({0, 5.0 * (c + 1), 1}), 2, nullptr, 0, {});
    g.SetFocusable(false);
    g.SetRect(CRect4{0, 0, 624, (3 * 95 + 50 + 2) * 100 / 96}, false);
  };
  CReportGraphData stackedGraph, singleGraph;
  build(stackedGraph);
  build(singleGraph);
  auto stacked = std::make_shared<DrivenGraphWin>();
  stacked->SetStacked(true);
  ASSERT_TRUE(stacked->CreateItemWindow(&stackedGraph, frame));
  stacked->Relayout();
  ASSERT_FALSE(stacked->CanTakeFocus());
  const plat::Rect r = stacked->GetDrawing()->GetPanels()[1].rect;
  const plat::Point c{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  stacked->Drag({c.x - 20, c.y - 20}, {c.x + 20, c.y + 20});
  ui.Process();
  EXPECT_TRUE(stacked->IsZoomed());
  EXPECT_FALSE(stacked->HasCapture());
  EXPECT_EQ(std::count(frame.messages.begin(), frame.messages.end(), WM_GRAPH_STACKED_BUTTON_DOWN), 1);

  auto single = std::make_shared<DrivenGraphWin>();
  ASSERT_TRUE(single->CreateItemWindow(&singleGraph, frame));
  single->Relayout();
  const plat::Rect plot = single->GetPlotRect();
  const plat::Point m{(plot.left + plot.right) / 2, (plot.top + plot.bottom) / 2};
  single->Drag({m.x - 20, m.y - 20}, {m.x + 20, m.y + 20});
  EXPECT_FALSE(single->IsZoomed());
  EXPECT_FALSE(single->IsCrosshairShown(0));
  single->DestroyWindow();
  stacked->DestroyWindow();
  frame.DestroyWindow();
}

TEST(GraphWindowHeadroom, AWindowThatAddsHeadroomRaisesItsYRange) {
  plat::testing::UiHarness ui;
  plat::MainFrame frame;
  ASSERT_TRUE(frame.Create(u"peaks"));
  CReportGraphData g;
  g.AddAxis(0, 1, u"t");
  CReportGraphAxis* y = g.AddAxis(2, 2, u"signal");
  g.AddCurveWithData(u"peak", Numbers({0, 1, 2}), 1, Numbers({0, 50, 0}), 2, nullptr, 0, {});
  g.SetFocusable(true);
  g.SetRect(CRect4{0, 0, 624, 416}, false);
  auto win = std::make_shared<PeakLikeGraphWin>();
  ASSERT_TRUE(win->CreateItemWindow(&g, frame));
  EXPECT_DOUBLE_EQ(y->GetAutoMax(), 54);
  EXPECT_DOUBLE_EQ(y->GetAutoMin(), 0);
  win->DestroyWindow();
  frame.DestroyWindow();
}

// OK in the axis dialog with a range end that is no number, or a fixed range
// that does not run upward, says why and keeps the dialog open.
TEST_F(GraphFixture, TheAxisDialogSaysWhyItRefusesARange) {
  for (const auto& range : {std::pair<std::u16string, std::u16string>{u"lots", u"0.1"}, {u"0.05", u"0.1"}}) {
    const std::u16string mx = range.first, mn = range.second;
    SCOPED_TRACE(CStr(mx).ToUtf8());
    const size_t before = LogStartupQueue().size();
    bool open = false;
    ui.OnNextModal([&, mx, mn](plat::Dialog& d) {
      dynamic_cast<plat::Button*>(d.GetDlgItem(1640))->SetCheck(0);
      dynamic_cast<plat::Button*>(d.GetDlgItem(1660))->SetCheck(0);
      d.GetDlgItem(1650)->SetWindowText(mx);
      d.GetDlgItem(1670)->SetWindowText(mn);
      ui.Click(d, plat::IDOK);
      open = !d.IsEnded();
      if (!d.IsEnded()) d.EndDialog(plat::IDCANCEL);
    });
    win->OnCommand(ID_GRAPH_AXIS_DIALOG);
    EXPECT_TRUE(open);
    // Without the event log up the message waits in its start-up queue.
    ASSERT_EQ(LogStartupQueue().size(), before + 1);
    EXPECT_FALSE(LogStartupQueue().back().text.IsEmpty());
    EXPECT_TRUE(graph.GetAxis(1)->IsAutoMin());
  }
}
