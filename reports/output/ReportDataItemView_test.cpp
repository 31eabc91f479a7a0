#include "reports/output/ReportDataItemView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/DrawTargets.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportHeaderData.h"
#include "reports/framework/ReportTableData.h"
#include "reports/output/ReportPageWin.h"
#include "reports/output/ReportTableItemWin.h"
#include "reports/output/ReportTextItemWin.h"

using NReportLayout::PageToPixels;

namespace {

struct Member : CFocusItem {
  bool can = true;
  bool CanTakeFocus() const override { return can; }
};

// A text window that records the update codes it acts on.
class LoggingText : public CReportTextWin {
 public:
  std::vector<int> codes;
  void OnItemUpdate(int code) override {
    codes.push_back(code);
    CReportTextWin::OnItemUpdate(code);
  }
};

struct Frame {
  plat::testing::UiHarness ui;
  plat::MainFrame frame;
  Frame() { EXPECT_TRUE(frame.Create(u"f")); }
  ~Frame() { frame.DestroyWindow(); }
};

}  // namespace

TEST(FocusRingTest, TheFocusMovesToTheNextMemberThatCanTakeItAndWrapsAround) {
  Member a, b, c;
  b.can = false;
  b.JoinRingAfter(a);
  c.JoinRingAfter(b);
  a.TakeFocus();
  EXPECT_TRUE(a.HasFocusFlag());
  a.FocusNext();  // b cannot: c
  EXPECT_FALSE(a.HasFocusFlag());
  EXPECT_TRUE(c.HasFocusFlag());
  c.FocusNext();  // wraps to a
  EXPECT_TRUE(a.HasFocusFlag());
  EXPECT_FALSE(c.HasFocusFlag());
  a.FocusPrevious();  // back past b to c
  EXPECT_TRUE(c.HasFocusFlag());
  // A ring of one that cannot take the focus loses it.
  Member lone;
  lone.can = false;
  lone.FocusNext();
  EXPECT_FALSE(lone.HasFocusFlag());
  {
    Member d;
    d.JoinRingAfter(c);
  }  // d leaves the ring when it goes
  EXPECT_EQ(c.GetNext(), &a);
}

TEST(ReportItemViewTest, UpdatesDeferredDuringACommandReplayOnceInFirstQueuedOrder) {
  Frame f;
  CReportTextData text;
  text.SetRect(CRect4{75, 0, 775, 40}, false);
  LoggingText view;
  ASSERT_TRUE(view.CreateItemWindow(&text, f.frame));
  view.codes.clear();
  view.SetDeferUpdates(true);
  text.NotifyUpdate(2);
  text.NotifyUpdate(1);
  text.NotifyUpdate(2);
  EXPECT_TRUE(view.codes.empty());
  view.SetDeferUpdates(false);
  EXPECT_EQ(view.codes, (std::vector<int>{2, 1}));
}

TEST(ReportItemViewTest, RectanglesFollowTheItemOrAnOwnRectangleAndAreEmptyWithoutAnItem) {
  Frame f;
  CReportTextWin none;
  EXPECT_EQ(none.GetScreenRect(), plat::Rect{});
  plat::MeasureContext printer(600, 600);
  EXPECT_EQ(none.GetPrintRect(printer), plat::Rect{});
  EXPECT_EQ(none.PrintSlices(printer, plat::Rect{0, 0, 4961, 7016}, plat::Rect{0, 500, 4961, 7016}), 0);
  none.MoveTo(10, 10, true);  // ignored
  EXPECT_TRUE(none.GetSlices().empty());

  CReportTextData text;
  text.SetRect(CRect4{75, 10, 774, 109}, false);
  CReportTextWin view;
  ASSERT_TRUE(view.CreateItemWindow(&text, f.frame));
  view.SetVerticalOffset(51);
  const int ppi = view.GetScreenPpiY();
  EXPECT_EQ(view.GetScreenRect(), (plat::Rect{PageToPixels(75, ppi), PageToPixels(10, ppi) + PageToPixels(51, ppi),
                                              PageToPixels(774, ppi) + 1, PageToPixels(109, ppi) + 1 + PageToPixels(51, ppi)}));
  view.SetPageOrigin(0, 0);
  EXPECT_EQ(view.GetPrintRect(printer), (plat::Rect{450, 60 + 306, 4644, 654 + 306}));
  // An own rectangle takes the changes; the item keeps its own.
  view.StoreRect();
  view.SetSize(100, 100, true);
  EXPECT_EQ(text.GetRect(), (CRect4{75, 10, 774, 109}));
  EXPECT_EQ(view.GetScreenRect().Width(), PageToPixels(100, ppi));
  view.ReleaseRect();
  EXPECT_EQ(view.GetScreenRect().Width(), PageToPixels(774, ppi) + 1 - PageToPixels(75, ppi));
  // A pixel height goes back to page units on the item.
  view.SetPixelHeight(96, false);
  EXPECT_EQ(text.GetRect().Height(), (100 * 96 + 50) / ppi);
}

TEST(ReportItemViewTest, ATextTakesTheHeightOfItsWrappedLinesWhateverItHadBefore) {
  Frame f;
  CReportTextData one, three;
  one.SetText(CFormattedText(CStr(u"one line")));
  three.SetText(CFormattedText(CStr(u"first\nsecond\nthird")));
  one.SetRect(CRect4{75, 0, 775, 500}, false);
  three.SetRect(CRect4{75, 0, 775, 1}, false);
  CReportTextWin a, b;
  ASSERT_TRUE(a.CreateItemWindow(&one, f.frame));
  ASSERT_TRUE(b.CreateItemWindow(&three, f.frame));
  a.FitHeight();
  b.FitHeight();
  const int h1 = one.GetRect().Height(), h3 = three.GetRect().Height();
  EXPECT_LT(h1, 50);
  const int line = h3 - h1;  // two more lines
  EXPECT_GT(line, 0);
  EXPECT_NEAR(h1 - line / 2, (100 * kFrameAllowance + 50) / a.GetScreenPpiY(), 2);
}

TEST(ReportItemViewTest, AnItemBelowARowStartsBelowItsTallestMemberAndALoneGraphFillsTheWindow) {
  Frame f;
  f.ui.Show(f.frame);
  CReportModel model(CStr(u"m"));
  auto page = model.AddPage(u"p");
  CReportTextData* a = page->AddText();
  CReportTextData* b = page->AddText();
  CReportTextData* c = page->AddText();
  a->SetRect(CRect4{75, 0, 300, 49}, false);
  b->SetRect(CRect4{400, 0, 600, 199}, false);
  c->SetRect(CRect4{75, 0, 300, 49}, false);
  b->PlaceRightOf(a, 20);
  c->PlaceAfter(a, 15);
  CReportPageWin win(CReportPageWin::kBody);
  ASSERT_TRUE(win.Create(u"p", plat::Rect{0, 0, 800, 600}, f.frame));
  win.AttachPage(page.get());
  EXPECT_EQ(b->GetRect().left, a->GetRect().right + 20);
  EXPECT_EQ(c->GetRect().top, b->GetRect().bottom + 1 + 15);

  // A page whose only item is a graph: the placeholder fills the client
  // area and follows a resize; paper uses the item's rectangle.
  auto gpage = model.AddPage(u"g");
  CReportGraphData* g = gpage->AddGraph(nullptr, 75, 775);
  CReportPageWin gw(CReportPageWin::kBody);
  ASSERT_TRUE(gw.Create(u"g", plat::Rect{0, 0, 700, 500}, f.frame));
  gw.AttachPage(gpage.get());
  ASSERT_EQ(gw.GetItemViews().size(), 1u);
  CReportDataItemViewBase* view = gw.FindChild(g);
  ASSERT_NE(view, nullptr);
  EXPECT_NE(dynamic_cast<CReportGraphPlaceholderWin*>(view), nullptr);
  EXPECT_EQ(view->GetWindowRect().Width(), gw.GetClientSize().cx);
  gw.MoveWindow(plat::Rect{0, 0, 760, 560});
  f.ui.Process();
  EXPECT_EQ(view->GetWindowRect().Height(), gw.GetClientSize().cy);
  plat::MeasureContext printer(600, 600, plat::Size{4961, 7016});
  gw.LayoutForDevice(printer, plat::Rect{0, 0, 4961, 7016});
  EXPECT_EQ(gw.CountPrintPages(printer), 1);
  EXPECT_EQ(view->GetSlices().front().rect.left, PageToPixels(75, 600));
}

TEST(ReportItemViewTest, AHeaderAndASingleGraphPrintOnOnePageTheGraphShrunkToFit) {
  Frame f;
  CReportModel model(CStr(u"m"));
  auto page = model.AddPage(u"p");
  CReportHeaderData* h = page->AddHeader();
  h->SetProgramTitle(u"zadoravo");
  CReportGraphData* g = page->AddGraph(nullptr, 75, 775);
  g->SetRect(CRect4{75, 0, 775, 1400}, false);  // taller than the paper left under the header
  CReportPageWin win(CReportPageWin::kWholePage);
  ASSERT_TRUE(win.Create(u"p", plat::Rect{0, 0, 800, 600}, f.frame));
  win.AttachPage(page.get());
  ASSERT_EQ(win.GetItemViews().size(), 2u);
  plat::MeasureContext printer(600, 600, plat::Size{4961, 7016});
  win.LayoutForDevice(printer, plat::Rect{0, 0, 4961, 7016});
  EXPECT_EQ(win.CountPrintPages(printer), 1);
  CReportDataItemViewBase* view = win.FindChild(g);
  ASSERT_EQ(view->GetSlices().size(), 1u);
  EXPECT_EQ(view->GetSlices()[0].page, 0);
  EXPECT_LE(view->GetSlices()[0].rect.bottom, 7016);
  EXPECT_LT(g->GetRect().bottom, 1400);
}

TEST(ReportItemViewTest, AWindowWhoseItemWentAwayDrawsAndPrintsNothing) {
  Frame f;
  CReportModel model(CStr(u"m"));
  auto page = model.AddPage(u"p");
  CReportTableData* table = page->AddTable();
  auto c = CDataSetColumn::Create();
  c->AddNumber(1);
  table->AddColumn(u"A", c);
  table->SetRect(CRect4{75, 0, 775, 100}, false);
  page->AddText()->SetRect(CRect4{75, 200, 775, 240}, false);
  CReportPageWin win(CReportPageWin::kBody);
  ASSERT_TRUE(win.Create(u"p", plat::Rect{0, 0, 800, 600}, f.frame));
  win.AttachPage(page.get());
  std::shared_ptr<CReportDataItemViewBase> view;
  for (const auto& v : win.GetItemViews())
    if (v->GetItem() == table) view = v;
  ASSERT_TRUE(view);
  page->ClearItems();
  EXPECT_EQ(view->GetItem(), nullptr);
  auto* t = AsReportTableWin(view.get());
  EXPECT_EQ(t->GetTable(), nullptr);
  plat::MeasureContext dc;
  t->DrawTable(dc);
  t->Measure(&dc);
  EXPECT_EQ(t->PrintSlices(dc, plat::Rect{0, 0, 800, 1100}, plat::Rect{0, 100, 800, 1100}), 0);
  std::u16string text;
  t->WriteCellsText(text);
  EXPECT_TRUE(text.empty());
  // The page's next notification drops the orphans.
  page->NotifyUpdate(0);
  EXPECT_TRUE(win.GetItemViews().empty());
}

TEST(ReportItemViewTest, ATableBelowAGraphEndingNearThePaperBottomStartsOnTheNextPage) {
  Frame f;
  CReportModel model(CStr(u"m"));
  auto page = model.AddPage(u"p");
  CReportGraphData* g = page->AddGraph(nullptr, 75, 775);
  g->SetRect(CRect4{75, 0, 775, 1140}, false);
  CReportTableData* table = page->AddTable();
  auto c = CDataSetColumn::Create();
  for (int i = 0; i < 5; ++i) c->AddNumber(i);
  table->AddColumn(u"A", c);
  table->SetRect(CRect4{75, 0, 775, 100}, false);
  table->PlaceAfter(g, 10);
  CReportPageWin win(CReportPageWin::kWholePage);
  ASSERT_TRUE(win.Create(u"p", plat::Rect{0, 0, 800, 600}, f.frame));
  win.AttachPage(page.get());
  plat::MeasureContext printer(96, 96, plat::Size{794, 1123});
  win.LayoutForDevice(printer, plat::Rect{0, 0, 794, 1123});
  EXPECT_EQ(win.CountPrintPages(printer), 2);
  CReportDataItemViewBase* t = win.FindChild(table);
  ASSERT_EQ(t->GetSlices().size(), 1u);
  EXPECT_EQ(t->GetSlices()[0].page, 1);
  EXPECT_EQ(t->GetSlices()[0].rect.top, 0);
  EXPECT_EQ(t->GetSlices()[0].endRow, 5);
}

namespace {

plat::FontSpec Face(const char16_t* face, int height, int weight = 400, bool italic = false) {
  plat::FontSpec f;
  f.face = face;
  f.height = height;
  f.weight = weight;
  f.italic = italic;
  return f;
}

// Whatever the state a use leaves in it, a kept context measures as a new
// one at its resolution.
void ExpectMeasuresAsNew(plat::DrawContext& kept, int dpi, const plat::FontSpec& font) {
  plat::ImageBuffer image(1, 1, dpi, dpi);
  std::unique_ptr<plat::DrawContext> fresh = image.Begin();
  EXPECT_EQ(kept.PixelsPerInchX(), dpi);
  EXPECT_EQ(kept.GetFont().face, fresh->GetFont().face);
  EXPECT_EQ(kept.GetFont().height, fresh->GetFont().height);
  EXPECT_EQ(kept.GetFont().escapement, 0);
  EXPECT_EQ(kept.GetClipBox(), fresh->GetClipBox());
  EXPECT_EQ(kept.GetTextColor(), fresh->GetTextColor());
  EXPECT_EQ(kept.GetCurrentPosition().x, 0);
  EXPECT_EQ(kept.SetTextAlign(plat::TA_LEFT), fresh->SetTextAlign(plat::TA_LEFT));
  EXPECT_EQ(kept.SetBkMode(plat::BkMode::Opaque), fresh->SetBkMode(plat::BkMode::Opaque));
  // Nothing saved: a restore changes nothing.
  kept.Restore();
  EXPECT_EQ(kept.GetFont().face, fresh->GetFont().face);
  const std::u16string texts[] = {u"Relative Pressure (P/Po)", u"Quantity Adsorbed (cm\u00b3/g STP)", u"W", u"",
                                  u"BET Surface Area: 1,234.5678 m\u00b2/g"};
  for (const plat::FontSpec& f : {plat::FontSpec{}, font}) {
    kept.SetFont(f);
    fresh->SetFont(f);
    for (const std::u16string& t : texts) EXPECT_EQ(kept.GetTextExtent(t), fresh->GetTextExtent(t)) << dpi;
    const plat::TextMetrics a = kept.GetTextMetrics(), b = fresh->GetTextMetrics();
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(a.ascent, b.ascent);
    EXPECT_EQ(a.aveCharWidth, b.aveCharWidth);
    plat::Rect ra{0, 0, 120, 0}, rb = ra;
    const unsigned flags = plat::DT_CALCRECT | plat::DT_WORDBREAK | plat::DT_EDITCONTROL | plat::DT_NOPREFIX;
    EXPECT_EQ(kept.DrawText(texts[4], ra, flags), fresh->DrawText(texts[4], rb, flags));
    EXPECT_EQ(ra, rb);
  }
}

}  // namespace

TEST(WindowMeasureDCTest, AKeptContextMeasuresAsANewOneAfterAnyUseAtAnyResolution) {
  const plat::FontSpec fonts[] = {Face(u"DejaVu Sans", 13, 700), Face(u"Liberation Serif", 40, 400, true),
                                  Face(u"Microsoft Sans Serif", 9)};
  const plat::DrawContext* first = nullptr;
  for (int round = 0; round < 2; ++round) {
    for (int dpi : {96, 300, 600}) {
      for (const plat::FontSpec& font : fonts) {
        {
          // A use that leaves a turned bold font, a clip, colours, an
          // alignment and unbalanced saves behind.
          CWindowMeasureDC dc(dpi, dpi);
          if (dpi == 96 && !first) first = &*dc;
          dc->Save();
          plat::FontSpec turned = Face(u"DejaVu Serif", 77, 700, true);
          turned.escapement = 900;
          dc->SetFont(turned);
          dc->SetClipRect(plat::Rect{0, 0, 1, 1});
          dc->SetTextColor(plat::Rgb(255, 0, 0));
          dc->SetTextAlign(plat::TA_RIGHT | plat::TA_BASELINE);
          dc->SetBkMode(plat::BkMode::Transparent);
          dc->Save();
          dc->MoveTo(5, 7);
          plat::Rect r{0, 0, 50, 50};
          dc->DrawText(u"turned text drawn", r, plat::DT_WORDBREAK);
        }
        CWindowMeasureDC dc(dpi, dpi);
        ExpectMeasuresAsNew(*dc, dpi, font);
      }
    }
  }
  // The context is lent again, not made anew.
  CWindowMeasureDC again(96, 96);
  EXPECT_EQ(&*again, first);
}

TEST(WindowMeasureDCTest, AMeasuringInsideAnotherGetsAContextOfItsOwn) {
  CWindowMeasureDC outer(96, 96);
  outer->SetFont(Face(u"DejaVu Sans", 30, 700));
  const plat::Size wide = outer->GetTextExtent(u"Isotherm");
  {
    CWindowMeasureDC inner(96, 96);
    EXPECT_NE(&*inner, &*outer);
    EXPECT_NE(inner->GetFont().height, 30);
    inner->SetFont(Face(u"DejaVu Sans", 8));
    EXPECT_LT(inner->GetTextExtent(u"Isotherm").cx, wide.cx);
  }
  EXPECT_EQ(outer->GetFont().height, 30);
  EXPECT_EQ(outer->GetTextExtent(u"Isotherm"), wide);
}
