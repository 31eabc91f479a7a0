#include "reports/output/ReportPageWin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/testing/TestSupport.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DrawTargets.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "reports/framework/ReportHeaderData.h"
#include "reports/framework/ReportImageData.h"
#include "reports/framework/ReportTableData.h"
#include "reports/framework/ReportTextExport.h"
#include "reports/output/ReportDataItemView.h"
#include "reports/output/ReportHeaderItemWin.h"
#include "reports/output/ReportTableItemWin.h"
#include "reports/output/ReportTextItemWin.h"

using plat::testing::UiHarness;

namespace {

// A measuring context that remembers every line of text drawn, where.
class TextLog : public plat::MeasureContext {
 public:
  TextLog(int dpi, plat::Size size) : plat::MeasureContext(dpi, dpi, size) {}
  struct SLine {
    int x, y;
    std::u16string text;
  };
  std::vector<SLine> lines;
  bool Has(const std::u16string& t) const {
    for (const SLine& l : lines)
      if (l.text == t) return true;
    return false;
  }
  const SLine* Find(const std::u16string& t) const {
    for (const SLine& l : lines)
      if (l.text == t) return &l;
    return nullptr;
  }

 protected:
  void DoText(int x, int y, int, int, const std::u16string& t) override { lines.push_back({x, y, t}); }
};

std::u16string Num(int i) {
  std::string s = std::to_string(i);
  return std::u16string(s.begin(), s.end());
}

// A report page as the report types build them: a header (with a logo), a
// text and a 120-row table placed below the text.
class ReportPageFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    SetStyleFilePath(CStr::FromUtf8(dir_.File("reportstyle.dta")));
    ResetReportStyleDataForTest();
    plat::ImageBuffer logo(200, 50);
    logo.Fill(plat::Rgb(30, 60, 200));
    ASSERT_TRUE(logo.SaveBmp(dir_.File("logo.bmp")));
    GetReportStyleData().header.logoFile = CStr::FromUtf8(dir_.File("logo.bmp"));
    GetReportStyleData().header.showLogo = true;
    GetReportStyleData().header.showBanner = false;

    page_ = model_.AddPage(u"Isotherm");
    header_ = page_->AddHeader();
    header_->SetProgramTitle(u"zadoravo 0.1");
    header_->SetInstrumentCells(u"Analyzer", u"S/N 17", u"", u"", u"");
    header_->SetPageNumber(1);
    header_->AddFileRow(u"/data/sample7.smp", CStr());
    header_->AddTextPair(u"Operator", u"Lab");
    text_ = page_->AddText();
    text_->SetText(CFormattedText(CStr(u"Isotherm tabular report of the adsorption branch.")));
    text_->SetRect(CRect4{75, 0, 775, 40}, false);
    table_ = page_->AddTable();
    table_->SetTitle(CFormattedText(CStr(u"Isotherm Tabular Report")));
    auto p = CDataSetColumn::Create();
    auto q = CDataSetColumn::Create();
    for (int i = 0; i < 120; ++i) {
      p->AddNumber(i);
      q->AddNumber(i * 0.25);
    }
    table_->AddColumn(u"Row", p)->SetFixedFormat(0);
    table_->AddColumn(u"Quantity", q)->SetFixedFormat(2);
    table_->SetRect(CRect4{75, 0, 775, 100}, false);
    table_->PlaceAfter(text_, 10);
    ASSERT_TRUE(frame_.Create(u"report"));
  }
  void TearDown() override {
    frame_.DestroyWindow();
    SetStyleFilePath(CStr(u"reportstyle.dta"));
    ResetReportStyleDataForTest();
  }

  plat::testing::TempDir dir_;
  UiHarness ui_;
  plat::MainFrame frame_;
  CReportModel model_{CStr(u"Report")};
  std::shared_ptr<CReportPageData> page_;
  CReportHeaderData* header_ = nullptr;
  CReportTextData* text_ = nullptr;
  CReportTableData* table_ = nullptr;
};

// A4 at 600 pixels per inch.
const plat::Size kA4{4961, 7016};

}  // namespace

TEST_F(ReportPageFixture, OnAnA4PrinterALongTableContinuesWithItsTitlesAndTheHeaderNumbersThePages) {
  CReportPageWin win(CReportPageWin::kWholePage);
  ASSERT_TRUE(win.Create(u"page", plat::Rect{0, 0, 800, 600}, frame_));
  win.AttachPage(page_.get());
  ASSERT_EQ(win.GetItemViews().size(), 3u);
  ASSERT_NE(win.GetHeaderWindow(), nullptr);

  TextLog measure(600, kA4);
  win.LayoutForDevice(measure, plat::Rect{0, 0, kA4.cx, kA4.cy});
  EXPECT_GT(win.GetBodyPrintRect().top, 0);
  const int pages = win.CountPrintPages(measure);
  ASSERT_EQ(pages, 2);
  auto* table = AsReportTableWin(win.FindChild(table_));
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->GetSlices().size(), 2u);
  const SPrintSlice& second = table->GetSlices()[1];
  EXPECT_EQ(second.page, 1);
  EXPECT_FALSE(second.first);
  EXPECT_GT(second.firstRow, 30);
  EXPECT_EQ(second.endRow, 120);
  // The text above it prints on page 0 only.
  EXPECT_TRUE(win.FindChild(text_)->HasSliceOnPage(0));
  EXPECT_FALSE(win.FindChild(text_)->HasSliceOnPage(1));

  TextLog page2(600, kA4);
  win.PrintPage(page2, 1, 1, 2);
  EXPECT_TRUE(page2.Has(u"Isotherm Tabular Report"));
  EXPECT_TRUE(page2.Has(u"Quantity"));
  EXPECT_TRUE(page2.Has(u"Page 2 of 2"));
  EXPECT_TRUE(page2.Has(Num(second.firstRow)));
  EXPECT_TRUE(page2.Has(u"119"));
  EXPECT_FALSE(page2.Has(Num(second.firstRow - 1)));
  EXPECT_FALSE(page2.Has(u"Isotherm tabular report of the adsorption branch."));
  // Every line of page 2 lies on the paper.
  for (const auto& l : page2.lines) EXPECT_LT(l.y, kA4.cy) << std::string(l.text.begin(), l.text.end());
  // The title starts the body of page 2, below the printed header.
  EXPECT_GE(page2.Find(u"Isotherm Tabular Report")->y, win.GetBodyPrintRect().top);

  // After printing the header shows its own text again; without a total the
  // number stands alone.
  EXPECT_EQ(win.GetHeaderWindow()->GetPageNumberText(), CStr(u"Page 1"));
  TextLog alone(600, kA4);
  win.PrintPage(alone, 0, 4, 0);
  EXPECT_TRUE(alone.Has(u"Page 5"));
  EXPECT_TRUE(alone.Has(u"Isotherm tabular report of the adsorption branch."));
}

TEST_F(ReportPageFixture, ModesShowTheHeaderTheBodyOrBothAndOnlyTheWholePageShiftsTheBody) {
  CReportPageWin head(CReportPageWin::kHeaderOnly), body(CReportPageWin::kBody), whole(CReportPageWin::kWholePage);
  for (CReportPageWin* w : {&head, &body, &whole}) {
    ASSERT_TRUE(w->Create(u"page", plat::Rect{0, 0, 800, 600}, frame_));
    w->AttachPage(page_.get());
  }
  ASSERT_EQ(head.GetItemViews().size(), 1u);
  EXPECT_NE(head.GetHeaderWindow(), nullptr);
  ASSERT_EQ(body.GetItemViews().size(), 2u);
  EXPECT_EQ(body.GetHeaderWindow(), nullptr);
  EXPECT_EQ(body.FindChild(header_), nullptr);
  // The table hangs 10 units below the text in every mode.
  EXPECT_EQ(table_->GetRect().top, text_->GetRect().bottom + 1 + 10);
  const plat::Rect inBody = body.FindChild(table_)->GetScreenRect();
  const plat::Rect inWhole = whole.FindChild(table_)->GetScreenRect();
  EXPECT_EQ(inWhole.left, inBody.left);
  EXPECT_EQ(inWhole.top - inBody.top, NReportLayout::PageToPixels(header_->GetRect().bottom + 1, 96));
  // The header's height follows its parts: the logo at the top, centred.
  const CRect4 logo = header_->GetLogo()->GetRect();
  EXPECT_EQ(logo.top, header_->GetRect().top + kEdgeY);
  EXPECT_EQ(logo.left - header_->GetRect().left, header_->GetRect().right - logo.right);
  EXPECT_GT(header_->GetRect().bottom, logo.bottom);
  // The header pane scrolls far enough to show the header's last part,
  // although the lone header window sits at the corner.
  EXPECT_GE(head.GetChildExtent(true).second, NReportLayout::PageToPixels(header_->GetRect().bottom - 6 - kEdgeY, 96));
  // Laying the header out again gives the same rectangles.
  const CRect4 before = header_->GetTopLine()->GetRect();
  head.GetHeaderWindow()->FitHeight();
  EXPECT_EQ(header_->GetTopLine()->GetRect(), before);
}

TEST_F(ReportPageFixture, ScrollRequestsMoveTheChildrenAndTheKeysOfAChildScrollItsPage) {
  ui_.Show(frame_);
  CReportPageWin win(CReportPageWin::kBody);
  ASSERT_TRUE(win.Create(u"page", plat::Rect{0, 0, 600, 300}, frame_));
  win.AttachPage(page_.get());
  ui_.Process();
  ASSERT_GT(win.GetScrollInfo(true).max, win.GetScrollInfo(true).page);
  CReportDataItemViewBase* table = win.FindChild(table_);
  const int top = table->GetWindowRect().top;
  // The bars have their place now: the page is the client height.
  const plat::ScrollInfo si = win.GetScrollInfo(true);
  EXPECT_EQ(si.page, win.GetClientSize().cy);
  win.Scroll(true, plat::SB_LINEDOWN);
  EXPECT_EQ(win.GetScrollY(), si.page / 8);
  EXPECT_EQ(table->GetWindowRect().top, top - si.page / 8);
  win.Scroll(true, plat::SB_BOTTOM);
  EXPECT_EQ(win.GetScrollY(), win.GetScrollInfo(true).max - win.GetScrollInfo(true).page);
  table->SimulateKey(plat::VK_HOME, plat::MK_CONTROL);
  EXPECT_EQ(win.GetScrollY(), 0);
  table->SimulateKey(plat::VK_NEXT, 0);
  EXPECT_EQ(win.GetScrollY(), si.page);
  // Ctrl+Tab is left to the frame.
  const int y = win.GetScrollY();
  table->SimulateKey(plat::VK_TAB, plat::MK_CONTROL);
  EXPECT_EQ(win.GetScrollY(), y);
  // The wheel scrolls lines of the platform's setting.
  win.Scroll(true, plat::SB_TOP);
  win.SimulateWheel(-120, plat::Point{5, 5}, 0);
  EXPECT_EQ(win.GetScrollY(), plat::PaintWindow::WheelScrollLines() * (si.page / 8));
  win.SetPassWheelToParent(true);
  win.SimulateWheel(-120, plat::Point{5, 5}, 0);
  EXPECT_EQ(win.GetScrollY(), plat::PaintWindow::WheelScrollLines() * (si.page / 8));
  win.SetPassWheelToParent(false);
  // The table is told which part of it shows.
  ui_.Process();
  // Real keys on the focused table: it takes the focus by click and Down
  // scrolls its page.
  win.Scroll(true, plat::SB_TOP);
  table->SimulateMouse(plat::MouseButton::Left, plat::Point{5, 5}, 0, true);
  ui_.Process();
  EXPECT_TRUE(table->HasFocusFlag());
  // Taking the focus scrolled the table's top into view.
  EXPECT_EQ(win.GetScrollY(), table->GetScreenRect().top);
  const int focused = win.GetScrollY();
  ui_.PressKey(win, table->GetDlgCtrlID(), plat::VK_DOWN);
  EXPECT_EQ(win.GetScrollY(), focused + si.page / 8);
  // All children fitting: a window scrolled down goes back to the top.
  win.MoveWindow(plat::Rect{0, 0, 600, 5000});
  ui_.Process();
  EXPECT_EQ(win.GetScrollY(), 0);
}

TEST_F(ReportPageFixture, APageRenderedOffscreenShowsTheHeaderTheTextAndTheTable) {
  ui_.Show(frame_);
  frame_.MoveWindow(plat::Rect{0, 0, 900, 1200});
  CReportPageWin win(CReportPageWin::kWholePage);
  ASSERT_TRUE(win.Create(u"page", plat::Rect{0, 0, 860, 1100}, frame_));
  win.AttachPage(page_.get());
  ui_.Process();
  const std::string png = UiHarness::OutputPath("report-page.png");
  ASSERT_TRUE(ui_.Grab(win, png, false));
  // Scrolled into the table, its column titles stay at the top of the view.
  win.Scroll(true, plat::SB_PAGEDOWN);
  ui_.Process();
  ASSERT_TRUE(ui_.Grab(win, UiHarness::OutputPath("report-page-scrolled.png"), false));
  win.Scroll(true, plat::SB_TOP);
  // The same page printed into a picture at the screen's resolution.
  plat::ImageBuffer paper(827, 1169, 100, 100);
  {
    auto dc = paper.Begin();
    win.LayoutForDevice(*dc, plat::Rect{0, 0, 827, 1169});
    ASSERT_GE(win.CountPrintPages(*dc), 2);
    win.PrintPage(*dc, 0, 0, 2);
  }
  ASSERT_TRUE(paper.SavePng(UiHarness::OutputPath("report-paper-1.png")));
  // The logo's blue is on paper, centred at the top.
  const CRect4 logo = header_->GetLogo()->GetRect();
  const int lx = NReportLayout::PageToPixels((logo.left + logo.right) / 2, 100);
  const int ly = NReportLayout::PageToPixels((logo.top + logo.bottom) / 2, 100);
  EXPECT_EQ(paper.GetPixel(lx, ly), plat::Rgb(30, 60, 200));
}

TEST_F(ReportPageFixture, AnInteractiveTableCopiesItselfAsTextFromItsMenu) {
  ui_.Show(frame_);
  CReportPageWin win(CReportPageWin::kBody);
  ASSERT_TRUE(win.Create(u"page", plat::Rect{0, 0, 800, 600}, frame_));
  win.AttachPage(page_.get());
  auto* table = AsReportTableWin(win.FindChild(table_));
  ASSERT_NE(table, nullptr);
  int menus = 0;
  plat::PaintWindow::SetPopupMenuScript([&](const std::vector<plat::MenuItemInfo>& items) {
    ++menus;
    return items.empty() ? 0 : items.front().id;
  });
  plat::SetClipboardText(u"before");
  table->SimulateMouse(plat::MouseButton::Right, plat::Point{10, 10}, 0, false);
  EXPECT_EQ(menus, 1);
  EXPECT_EQ(plat::GetClipboardText(), ReportTableText(*table_));
  EXPECT_NE(plat::GetClipboardText().find(u"Quantity"), std::u16string::npos);
  // Shift+F9 opens the same menu; a table that is not interactive has none.
  table->SimulateKey(plat::VK_F9, plat::MK_SHIFT);
  EXPECT_EQ(menus, 2);
  table_->SetFocusable(false);
  table->SimulateKey(plat::VK_F9, plat::MK_SHIFT);
  table->SimulateMouse(plat::MouseButton::Right, plat::Point{10, 10}, 0, false);
  EXPECT_EQ(menus, 2);
  plat::PaintWindow::SetPopupMenuScript(nullptr);

  // The page stream: tab-separated rows, the header left out.
  CReportPageWin whole(CReportPageWin::kWholePage);
  ASSERT_TRUE(whole.Create(u"page", plat::Rect{0, 0, 800, 600}, frame_));
  whole.AttachPage(page_.get());
  std::u16string text;
  whole.WriteChildrenText(text);
  EXPECT_EQ(text.substr(0, 14), u"0\t0.00\n1\t0.25\n");
  EXPECT_EQ(std::count(text.begin(), text.end(), u'\n'), 120);
}

TEST_F(ReportPageFixture, HidingTheLogoInTheStyleMovesTheOtherHeaderPartsUp) {
  CReportPageWin win(CReportPageWin::kHeaderOnly);
  ASSERT_TRUE(win.Create(u"page", plat::Rect{0, 0, 800, 600}, frame_));
  win.AttachPage(page_.get());
  const CRect4 logo = header_->GetLogo()->GetRect();
  const int top = header_->GetTopLine()->GetRect().top;
  const int bottom = header_->GetRect().bottom;
  GetReportStyleData().header.showLogo = false;
  NotifyReportDefaultsChanged();
  EXPECT_EQ(header_->GetLogo()->GetRect().left, 32767);
  EXPECT_EQ(header_->GetTopLine()->GetRect().top, top - (logo.bottom - logo.top) - 6);
  EXPECT_EQ(header_->GetRect().bottom, bottom - (logo.bottom - logo.top) - 6);
  // The body below a header that shrank moves up with it.
  CReportPageWin whole(CReportPageWin::kWholePage);
  ASSERT_TRUE(whole.Create(u"page", plat::Rect{0, 0, 800, 600}, frame_));
  whole.AttachPage(page_.get());
  EXPECT_EQ(whole.FindChild(text_)->GetVerticalOffset(), header_->GetRect().bottom + 1);
}

TEST_F(ReportPageFixture, AFrozenHeaderKeepsItsPageNumberAndIgnoresNewStyleDefaults) {
  header_->Freeze();
  CReportPageWin win(CReportPageWin::kWholePage);
  ASSERT_TRUE(win.Create(u"page", plat::Rect{0, 0, 800, 600}, frame_));
  win.AttachPage(page_.get());
  ASSERT_NE(win.GetHeaderWindow(), nullptr);
  EXPECT_TRUE(win.GetHeaderWindow()->IsFrozen());
  TextLog measure(600, kA4);
  win.LayoutForDevice(measure, plat::Rect{0, 0, kA4.cx, kA4.cy});
  ASSERT_EQ(win.CountPrintPages(measure), 2);
  TextLog page2(600, kA4);
  win.PrintPage(page2, 1, 1, 2);
  EXPECT_TRUE(page2.Has(u"Page 1"));
  EXPECT_FALSE(page2.Has(u"Page 2 of 2"));
  // The logo stays shown when the style hides it.
  const CRect4 logo = header_->GetLogo()->GetRect();
  GetReportStyleData().header.showLogo = false;
  NotifyReportDefaultsChanged();
  EXPECT_TRUE(header_->IsLogoShown());
  EXPECT_EQ(header_->GetLogo()->GetRect().left, logo.left);
}
