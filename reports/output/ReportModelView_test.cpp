#include "reports/output/ReportModelView.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/Log.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Printing.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "reports/framework/DataSetColumn.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportDest.h"
#include "reports/framework/ReportHeaderData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "reports/output/OutputReportModel.h"
#include "reports/output/ReportFrameRegistry.h"
#include "reports/output/ReportGraphWin.h"
#include "reports/output/ReportModelFrame.h"
#include "reports/output/ReportPageWin.h"
#include "reports/output/ReportTableItemWin.h"
#include "reports/output/ReportViewToolbar.h"

using plat::testing::UiHarness;

namespace {

// A page as a report type makes it: a header, a line of text and a table of
// `rows` rows below it.
void FillPage(CReportPageData& page, bool header, int rows) {
  CReportDataItemBase* above = nullptr;
  if (header) {
    CReportHeaderData* h = page.AddHeader();
    h->SetProgramTitle(CStr(u"zadoravo 0.1"));
    h->AddRow(CStr(u"Sample:"), CStr(u"S1 alumina"));
    h->SetPageNumber(1);
    above = h;
  }
  CReportTextData* text = page.AddText();
  text->SetText(CFormattedText(CStr(u"Isotherm of the first run")));
  text->SetRect({kPageLeft, header ? 180 : 20, kPageRight, header ? 210 : 50}, false);
  if (above) text->PlaceAfter(above, 10);
  if (rows > 0) {
    CReportTableData* table = page.AddTable();
    table->SetTitle(CFormattedText(CStr(u"Isotherm Tabular Report")));
    auto p = CDataSetColumn::Create();
    auto q = CDataSetColumn::Create();
    for (int i = 0; i < rows; ++i) {
      p->AddNumber(0.005 + i * 0.008);
      q->AddNumber(10.0 + i * 0.25);
    }
    table->AddColumn(CStr(u"Relative Pressure (P/Po)"), p);
    table->AddColumn(CStr(u"Quantity Adsorbed (cm\u00B3/g STP)"), q);
    table->SetRect({kPageLeft, 230, kPageRight, 400}, false);
    table->PlaceAfter(text, 10);
  }
  page.LayoutPage(false);
}

std::shared_ptr<CReportModel> MakeModel(const std::vector<const char16_t*>& names, int rows = 20) {
  auto model = std::make_shared<CReportModel>(CStr(u"Report of S1"));
  bool header = true;
  for (const char16_t* n : names) {
    FillPage(*model->AddPage(CStr(n)), header, rows);
    header = !header;  // every second page without a header
  }
  return model;
}

class ReportViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::EnsureGuiApplication();
    SetStyleFilePath(CStr(plat::StoredPath(dir.File("reportstyle.dta")).c_str()));
    ResetReportStyleDataForTest();
    // The graph windows as the program's start-up installs them.
    InstallReportGraphWindows();
    main.Create(u"zadoravo", {0, 0, 1000, 760});
    plat::SetMainWindow(&main);
    ui.Show(main);
  }
  void TearDown() override {
    CloseAllReportFrames();
    ui.Process();
    ui.Process();
    plat::SetMainWindow(nullptr);
    ResetReportStyleDataForTest();
    SetStyleFilePath(CStr());
  }
  // Each report shown comes from a file of its own (the same report of the
  // same file would replace its window).
  CReportModelFrame* Show(std::shared_ptr<CReportModel> model) {
    CReportDest dest;
    dest.kind = CReportDest::kScreen;
    const size_t before = GetReportFrames().size();
    OutputReportModel(201, std::move(model), dest,
                      CFileSpec::FromNative(dir.File("S" + std::to_string(++shown) + ".SMP")));
    ui.Process();
    return GetReportFrames().size() > before ? GetReportFrames().back() : nullptr;
  }
  int shown = 0;
  // Clicks the strip at the middle of tab i (or its close box).
  void ClickTab(CReportModelViewToolBar& bar, int i, bool closeBox) {
    bar.GetStrip()->UpdateNow();
    plat::PaintWindow& strip = *bar.GetStrip();
    strip.InvalidateWindow(false);
    ui.Process();
    for (const auto& h : bar.Tabs().GetHits()) {
      if (h.index == i && h.kind == (closeBox ? CReportPageTabs::kCloseBox : CReportPageTabs::kTab)) {
        plat::Point p{closeBox ? (h.rect.left + h.rect.right) / 2 : h.rect.left + 6, h.rect.bottom / 2};
        strip.SimulateMouse(plat::MouseButton::Left, p, plat::MK_LBUTTON, true);
        strip.SimulateMouse(plat::MouseButton::Left, p, 0, false);
        ui.Process();
        return;
      }
    }
    ADD_FAILURE() << "no hit for tab " << i;
  }
  std::u16string TabNames(CReportModelViewToolBar& bar) {
    std::u16string s;
    for (auto* p : bar.Tabs().GetTabs()) s += p->GetTitle().Std();
    return s;
  }
  bool Logged(unsigned id) {
    for (const SLogEntry& e : LogStartupQueue())
      if (e.text == TrimmedCopy(CStr(id))) return true;
    return false;
  }

  plat::testing::TempDir dir;
  UiHarness ui;
  plat::MainFrame main;
};

}  // namespace

TEST_F(ReportViewTest, DestinationKindsAndCaptions) {
  // A null model: nothing is made, nothing said.
  CReportDest dest;
  dest.kind = CReportDest::kScreen;
  OutputReportModel(201, nullptr, dest, CFileSpec());
  ui.Process();
  EXPECT_TRUE(GetReportFrames().empty());
  EXPECT_TRUE(main.GetChildFrames().empty());

  // Kind 3: a hidden frame captioned 3067, closed once the loop runs.
  dest.kind = 3;
  OutputReportModel(201, MakeModel({u"A"}), dest, CFileSpec());
  ASSERT_EQ(1u, GetReportFrames().size());
  CReportModelFrame* hidden = GetReportFrames()[0];
  EXPECT_FALSE(hidden->IsFrameVisible());
  EXPECT_EQ(CStr(static_cast<unsigned>(IDS_REPORT_CAPTION_OFFSCREEN)).Std(), hidden->GetWindowText());
  EXPECT_TRUE(hidden->GetIcon(true).IsNull());
  ui.Process();
  ui.Process();
  EXPECT_TRUE(GetReportFrames().empty());

  // Printer and file: three copies are three jobs (on the print-to-file
  // target here), the file destination writes the file; the frames close.
  plat::SetPrintToFileFolder(dir.File("jobs"));
  dest.kind = CReportDest::kPrinter;
  dest.copies = 3;
  OutputReportModel(201, MakeModel({u"A"}), dest, CFileSpec());
  plat::SetPrintToFileFolder(std::string());
  EXPECT_TRUE(std::filesystem::exists(dir.File("jobs/print-0003.pdf")));
  EXPECT_FALSE(std::filesystem::exists(dir.File("jobs/print-0004.pdf")));
  dest.kind = CReportDest::kFile;
  dest.exportType = CReportDest::kPdf;
  dest.SetFileSpec(CFileSpec::FromNative(dir.File("*.PDF")));
  OutputReportModel(201, MakeModel({u"A"}), dest, CFileSpec::FromNative(dir.File("Sample 7.SMP")));
  ui.Process();
  ui.Process();
  EXPECT_TRUE(GetReportFrames().empty());
  EXPECT_TRUE(std::filesystem::exists(dir.File("Sample 7.PDF")));

  // On screen: shown, on top, with the model's title and the producer's icon.
  CReportModelFrame* frame = Show(MakeModel({u"A"}));
  ASSERT_NE(nullptr, frame);
  EXPECT_TRUE(frame->IsFrameVisible());
  EXPECT_EQ(frame, main.GetActiveChild());
  EXPECT_EQ(u"Report of S1", frame->GetWindowText());
  EXPECT_FALSE(frame->GetIcon(true).IsNull()) << "the producer's icon, 201";
  ASSERT_NE(nullptr, frame->GetView());
  EXPECT_EQ(frame->GetView()->GetDlgCtrlID() + 1, CReportModelFrame::PeekNextViewId());
  EXPECT_GT(frame->GetView()->GetDlgCtrlID(), 11000);

  // A document without pages shows its (empty) toolbar and no splitter.
  CReportModelFrame* empty = Show(std::make_shared<CReportModel>(CStr(u"Empty")));
  ASSERT_NE(nullptr, empty);
  EXPECT_EQ(nullptr, empty->GetView()->GetSplitter());
  EXPECT_TRUE(empty->GetView()->GetToolBar()->Tabs().GetTabs().empty());
  empty->PostClose();
  ui.Process();

  // Closing all report frames (command 1019), also when there are none.
  ui.Process();
  Show(MakeModel({u"B"}));
  EXPECT_EQ(2u, GetReportFrames().size());
  CloseAllReportFrames();
  ui.Process();
  ui.Process();
  EXPECT_TRUE(GetReportFrames().empty());
  CloseAllReportFrames();
  ui.Process();
}

TEST_F(ReportViewTest, TabsPanesAndTheDivider) {
  CReportModelFrame* frame = Show(MakeModel({u"A", u"B", u"C", u"D"}));
  ASSERT_NE(nullptr, frame);
  CReportModelView& view = *frame->GetView();
  CReportModelViewToolBar& bar = *view.GetToolBar();
  EXPECT_EQ(u"ABCD", TabNames(bar));
  // Page A has a header: the header pane over the body pane.
  CReportModelSplitterWnd* split = view.GetSplitter();
  ASSERT_NE(nullptr, split);
  ASSERT_NE(nullptr, split->GetUpper());
  ASSERT_NE(nullptr, split->GetLower());
  EXPECT_EQ(CReportPageWin::kHeaderOnly, split->GetUpper()->GetMode());
  EXPECT_EQ(CReportPageWin::kBody, split->GetLower()->GetMode());
  EXPECT_LT(split->GetUpper()->GetWindowRect().bottom, split->GetLower()->GetWindowRect().top);
  EXPECT_FALSE(ui.IsVisible(bar, IDC_REPORT_REOPEN));
  EXPECT_TRUE(ui.IsEnabled(bar, IDC_REPORT_SAVE_PDF));
  frame->Maximize();
  ui.Process();
  EXPECT_TRUE(ui.Grab(main, UiHarness::OutputPath("report-frame.png")));

  // Page B has none: its body fills the splitter.
  ClickTab(bar, 1, false);
  split = view.GetSplitter();
  ASSERT_NE(nullptr, split);
  EXPECT_EQ(nullptr, split->GetUpper());
  EXPECT_EQ(CStr(u"B"), split->GetLower()->GetPage()->GetTitle());
  EXPECT_EQ(0, split->GetLower()->GetWindowRect().top);

  // Close C, then A; reopen twice: the order is back with C selected.
  ClickTab(bar, 2, true);
  ClickTab(bar, 0, true);
  EXPECT_EQ(u"BD", TabNames(bar));
  EXPECT_TRUE(ui.IsVisible(bar, IDC_REPORT_REOPEN));
  ui.Click(bar, IDC_REPORT_REOPEN);
  ui.Click(bar, IDC_REPORT_REOPEN);
  EXPECT_EQ(u"ABCD", TabNames(bar));
  EXPECT_EQ(2, bar.Tabs().GetSelected());
  EXPECT_EQ(CStr(u"C"), view.GetSplitter()->GetLower()->GetPage()->GetTitle());
  EXPECT_FALSE(ui.IsVisible(bar, IDC_REPORT_REOPEN));

  // The divider: 50 pixels down in a splitter 505 high moves it by 0.1,
  // is written to the style file and starts the next splitter there.
  split = view.GetSplitter();
  ASSERT_NE(nullptr, split->GetUpper());
  const plat::Rect r = split->GetWindowRect();
  split->MoveWindow({r.left, r.top, r.right, r.top + 505});
  ui.Process();
  const double before = split->GetFraction();
  const int y = split->GetSplit() + 2;
  // A press outside the band starts nothing.
  split->SimulateMouse(plat::MouseButton::Left, {20, y + 10}, plat::MK_LBUTTON, true);
  EXPECT_FALSE(split->IsDragging());
  split->SimulateMouse(plat::MouseButton::Left, {20, y + 10}, 0, false);
  split->SimulateMouse(plat::MouseButton::Left, {20, y}, plat::MK_LBUTTON, true);
  EXPECT_TRUE(split->IsDragging());
  split->SimulateMouse(plat::MouseButton::Left, {20, y + 50}, 0, false);
  EXPECT_NEAR(before + 0.1, split->GetFraction(), 1e-9);
  EXPECT_NEAR(before + 0.1, GetSplitterPosition(), 1e-9);
  EXPECT_TRUE(std::filesystem::exists(dir.File("reportstyle.dta")));
  CReportModelFrame* second = Show(MakeModel({u"E"}));
  ASSERT_NE(nullptr, second);
  EXPECT_NEAR(before + 0.1, second->GetView()->GetSplitter()->GetFraction(), 1e-9);
}

TEST_F(ReportViewTest, ADocumentThatForbidsOutputKeepsItsPagesAndStyle) {
  auto model = MakeModel({u"A", u"B"});
  model->SetSourceFlag();
  CReportModelFrame* frame = Show(model);
  ASSERT_NE(nullptr, frame);
  CReportModelViewToolBar& bar = *frame->GetView()->GetToolBar();
  for (int id : {IDC_REPORT_SAVE_PDF, IDC_REPORT_SAVE_XLS, IDC_REPORT_SAVE_TEXT, IDC_REPORT_PRINT})
    EXPECT_FALSE(ui.IsEnabled(bar, id)) << id;
  EXPECT_TRUE(ui.IsEnabled(bar, IDC_REPORT_STYLE));
  ClickTab(bar, 1, false);
  EXPECT_EQ(1, bar.Tabs().GetSelected());
}

// Which report windows a report shown on screen replaces: only those on
// screen of the same report of the same file. The new window takes the
// place of the last one it replaces, maximised when that one was.
TEST_F(ReportViewTest, AReportShownAgainReplacesItsWindow) {
  CReportDest screen;
  screen.kind = CReportDest::kScreen;
  const CFileSpec s1 = CFileSpec::FromNative(dir.File("R1.SMP")), s2 = CFileSpec::FromNative(dir.File("R2.SMP"));
  auto showFrom = [&](const CFileSpec& source, const char16_t* title) {
    OutputReportModel(201, std::make_shared<CReportModel>(CStr(title)), screen, source);
    ui.Process();
    ui.Process();
    return GetReportFrames().empty() ? nullptr : GetReportFrames().back();
  };
  auto titles = [] {
    std::vector<std::u16string> out;
    for (CReportModelFrame* f : GetReportFrames()) out.push_back(f->GetWindowText());
    return out;
  };
  CReportModelFrame* a = showFrom(s1, u"Report of R1");
  ASSERT_NE(nullptr, a);
  a->MoveFrame({40, 30, 440, 330});
  const plat::Rect placed = a->GetFrameRect();
  CReportModelFrame* b = showFrom(s1, u"Report of R1");
  ASSERT_NE(b, a);
  EXPECT_EQ(titles(), std::vector<std::u16string>{u"Report of R1"});
  EXPECT_EQ(b->GetFrameRect(), placed);
  // Another file's report of the same title stands beside it, told apart.
  showFrom(s2, u"Report of R1");
  EXPECT_EQ(titles(), (std::vector<std::u16string>{u"Report of R1", u"Report of R1 (2)"}));
  // Another report of the same file too.
  showFrom(s1, u"Summary of R1");
  EXPECT_EQ(titles().size(), 3u);
  // Printed or written to a file: no window on screen is touched.
  CReportDest file;
  file.kind = CReportDest::kFile;
  file.exportType = 3;
  file.SetFileSpec(CFileSpec::FromNative(dir.File("*.PDF")));
  OutputReportModel(201, std::make_shared<CReportModel>(CStr(u"Report of R1")), file, s1);
  ui.Process();
  ui.Process();
  EXPECT_EQ(titles().size(), 3u);
  // A maximised window is replaced by a maximised one.
  CReportModelFrame* c = showFrom(s1, u"Summary of R1");
  c->Maximize();
  ui.Process();
  CReportModelFrame* d = showFrom(s1, u"Summary of R1");
  ASSERT_NE(d, c);
  EXPECT_TRUE(d->IsMaximized());
  EXPECT_EQ(titles().size(), 3u);
  CloseAllReportFrames();
  ui.Process();
  ui.Process();
}

TEST_F(ReportViewTest, TheWheelScrollsThePanesOfItsOwnFrame) {
  CReportModelFrame* first = Show(MakeModel({u"A"}, 120));
  CReportModelFrame* second = Show(MakeModel({u"A"}, 120));
  ASSERT_NE(nullptr, first);
  ASSERT_NE(nullptr, second);
  // The second frame is the topmost one; the wheel turns over the first.
  ASSERT_EQ(second, main.GetActiveChild());
  CReportPageWin* lower1 = first->GetView()->GetSplitter()->GetLower();
  CReportPageWin* lower2 = second->GetView()->GetSplitter()->GetLower();
  ASSERT_EQ(0, lower1->GetScrollY());
  const plat::Point at = MapToAncestor(*lower1, *first, {30, 30});
  first->ForwardMouseWheel(0, -120, at.x, at.y);
  ui.Process();
  const int afterLines = lower1->GetScrollY();
  EXPECT_GT(afterLines, 0);
  EXPECT_EQ(0, lower2->GetScrollY());
  // Two notches page down.
  first->ForwardMouseWheel(0, -240, at.x, at.y);
  ui.Process();
  EXPECT_GT(lower1->GetScrollY(), afterLines);
  EXPECT_EQ(0, lower2->GetScrollY());
  // Over the header pane the header scrolls, the body keeps its place.
  const int body = lower1->GetScrollY();
  const plat::Point head = MapToAncestor(*first->GetView()->GetSplitter()->GetUpper(), *first, {30, 5});
  first->ForwardMouseWheel(0, 120, head.x, head.y);
  EXPECT_EQ(body, lower1->GetScrollY());
}

namespace {

// A page of one interactive graph whose y range the report fixed.
std::shared_ptr<CReportModel> GraphModel(CReportGraphData*& g) {
  auto model = std::make_shared<CReportModel>(CStr(u"Report of S1"));
  CReportPageData& page = *model->AddPage(CStr(u"Plot"));
  g = page.AddGraph(nullptr, kPageLeft, kPageRight);
  g->AddAxis(0, 1, u"Relative Pressure");
  g->AddAxis(2, 2, u"Quantity Adsorbed")->SetScale(true, false, false, 0.0, 50.0);
  auto x = CDataSetColumn::Create();
  auto q = CDataSetColumn::Create();
  for (int i = 1; i <= 20; ++i) {
    x->AddNumber(0.05 * i);
    q->AddNumber(2.0 * i);
  }
  g->AddCurveWithData(u"Adsorption", x, 1, q, 2, nullptr, 0, {});
  g->SetFocusable(true);
  page.LayoutPage(false);
  return model;
}

CReportGraphWin* GraphWindow(CReportModelFrame& frame, CReportGraphData* g) {
  return dynamic_cast<CReportGraphWin*>(frame.GetView()->GetSplitter()->GetLower()->FindChild(g));
}

}  // namespace

TEST_F(ReportViewTest, RestoreAfterAZoomGoesBackToTheScalesTheReportMade) {
  CReportGraphData* g = nullptr;
  CReportModelFrame* frame = Show(GraphModel(g));
  ASSERT_NE(nullptr, frame);
  CReportGraphWin* win = GraphWindow(*frame, g);
  ASSERT_NE(nullptr, win);
  ui.Process();
  const double lo = win->FindXAxis()->GetViewMin();
  const plat::Rect r = win->GetPlotRect();
  const plat::Point a{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  win->SimulateMouse(plat::MouseButton::Left, a, plat::MK_LBUTTON, true);
  win->SimulateMouseMove({a.x + 60, a.y + 40}, plat::MK_LBUTTON);
  win->SimulateMouse(plat::MouseButton::Left, {a.x + 60, a.y + 40}, 0, false);
  ASSERT_TRUE(win->IsZoomed());
  ASSERT_GT(win->FindXAxis()->GetViewMin(), lo);
  EXPECT_TRUE(win->OnCommand(ID_GRAPH_RESTORE));
  EXPECT_FALSE(win->IsZoomed());
  EXPECT_DOUBLE_EQ(win->FindXAxis()->GetViewMin(), lo);
  EXPECT_TRUE(g->GetAxis(1)->IsAutoMin());
  EXPECT_FALSE(g->GetAxis(2)->IsAutoMin());
  EXPECT_DOUBLE_EQ(g->GetAxis(2)->GetRangeMax(), 50.0);
}

TEST_F(ReportViewTest, ClosingTheReportWhileAGraphDialogIsOpenEndsTheDialog) {
  // The curve dialog (from the context menu, as the user opens it) and the
  // axis dialog; the report frame is closed while each is open.
  for (const int command : {static_cast<int>(ID_GRAPH_CURVE_DIALOG), static_cast<int>(ID_GRAPH_AXIS_DIALOG)}) {
    SCOPED_TRACE(command);
    CReportGraphData* g = nullptr;
    CReportModelFrame* frame = Show(GraphModel(g));
    ASSERT_NE(nullptr, frame);
    CReportGraphWin* win = GraphWindow(*frame, g);
    ASSERT_NE(nullptr, win);
    bool ran = false, endedByOwner = false;
    plat::Window* owner = nullptr;
    ui.OnNextModal([&](plat::Dialog& d) {
      ran = true;
      owner = d.GetOwner();
      CloseAllReportFrames();
      ui.Process();
      ui.Process();
      endedByOwner = d.IsEnded();
    });
    plat::PaintWindow::SetPopupMenuScript([&](const std::vector<plat::MenuItemInfo>&) { return command; });
    const plat::Rect r = win->GetPlotRect();
    win->SimulateMouse(plat::MouseButton::Right, {(r.left + r.right) / 2, (r.top + r.bottom) / 2}, 0, false);
    plat::PaintWindow::SetPopupMenuScript(nullptr);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(endedByOwner);
    EXPECT_EQ(owner, &main);  // not the graph window, which may go first
    ui.Process();
    EXPECT_TRUE(GetReportFrames().empty());
  }
}

TEST_F(ReportViewTest, ToolbarButtonsShowTheirHoverPictureWhileTheMouseIsOverThem) {
  CReportModelFrame* frame = Show(MakeModel({u"A"}));
  ASSERT_NE(nullptr, frame);
  CReportModelViewToolBar& bar = *frame->GetView()->GetToolBar();
  for (int position = 1; position < 6; ++position) {
    SCOPED_TRACE(position);
    CBitmapButtonCustom* b = bar.GetButton(position);
    ASSERT_NE(nullptr, b);
    EXPECT_FALSE(b->GetImage().IsNull());
    EXPECT_FALSE(b->GetHoverImage().IsNull());
    EXPECT_FALSE(b->IsHovering());
    ui.Hover(bar, b->GetDlgCtrlID(), true);
    EXPECT_TRUE(b->IsHovering());
    ui.Hover(bar, b->GetDlgCtrlID(), false);
    EXPECT_FALSE(b->IsHovering());
  }
}
