#include "reports/output/PageLayout.h"

#include <gtest/gtest.h>

#include "platform/ui/PaintWindow.h"

using namespace NReportLayout;
using plat::Rect;

TEST(PageLayoutTest, PageUnitsToPixelsAndBackRoundAtTheHalf) {
  struct Case {
    int u, ppi, px;
  } cases[] = {{0, 96, 0}, {100, 96, 96}, {1, 96, 1}, {50, 96, 48}, {75, 600, 450}, {1, 49, 0}, {1, 50, 1},
               {775, 96, 744}, {-100, 96, -95}};
  for (const Case& c : cases) EXPECT_EQ(PageToPixels(c.u, c.ppi), c.px) << c.u << " at " << c.ppi;
  struct Back {
    int p, ppi, u;
  } back[] = {{96, 96, 100}, {48, 96, 50}, {600, 600, 100}, {1, 600, 0}, {3, 600, 0}, {4, 600, 0}, {5, 300, 1},
              {10, 0, 0}};
  for (const Back& b : back) EXPECT_EQ(PixelsToPage(b.p, b.ppi), b.u) << b.p << " at " << b.ppi;
}

namespace {
// A4 at 100 ppi: 827 x 1169 pixels; the header ends at 200.
const Rect kFull{0, 0, 827, 1169};
const Rect kArea{0, 200, 827, 1169};
}  // namespace

TEST(PageLayoutTest, WholeItemsStartOnTheirPageAndMoveOnWhenTheyReachTheBottom) {
  const int span = 1169 + 1 - 200;
  struct Case {
    Rect r;
    int page, top, bottom;
  } cases[] = {
      {{0, 300, 100, 399}, 0, 300, 399},                       // fits
      {{0, 100, 100, 149}, 0, 100, 149},                       // above the area: page 0 at its offset
      {{0, 1169 - 100, 100, 1169 - 1}, 1, 200, 299},           // exactly filling the rest moves on
      {{0, 1169 - 100, 100, 1169 - 2}, 0, 1069, 1167},         // one pixel less stays
      {{0, 300 + span, 100, 399 + span}, 1, 300, 399},         // second printed page
      {{0, 200, 100, 200 + 2000}, 0, 200, 1169},               // taller than the area: cut, no blank page
  };
  for (const Case& c : cases) {
    SPrintSlice s = PlaceItemSlice(c.r, kFull, kArea, nullptr, 0);
    EXPECT_EQ(s.page, c.page) << c.r.top;
    EXPECT_EQ(s.rect.top, c.top) << c.r.top;
    EXPECT_EQ(s.rect.bottom, c.bottom) << c.r.top;
  }
}

TEST(PageLayoutTest, AnItemBelowAnAnchorFollowsTheAnchorsLastSlice) {
  SPrintSlice anchor;
  anchor.page = 2;
  anchor.rect = Rect{0, 400, 800, 600};
  SPrintSlice s = PlaceItemSlice(Rect{0, 50, 800, 149}, kFull, kArea, &anchor, 10);
  EXPECT_EQ(s.page, 2);
  EXPECT_EQ(s.rect.top, 610);
  // An anchor that ends exactly at the area's bottom: the next page's top.
  anchor.rect.bottom = 1169;
  s = PlaceItemSlice(Rect{0, 50, 800, 149}, kFull, kArea, &anchor, 0);
  EXPECT_EQ(s.page, 3);
  EXPECT_EQ(s.rect.top, 200);
}

TEST(PageLayoutTest, FittingShrinksTheItemToTheAreaInsteadOfMovingIt) {
  int bottom = 0;
  SPrintSlice s = FitItemSlice(Rect{0, 300, 800, 300 + 1500}, kFull, kArea, nullptr, 0, &bottom);
  EXPECT_EQ(s.page, 0);
  EXPECT_EQ(bottom, 300 - 1 + (1169 - 300));
  EXPECT_EQ(s.rect.bottom, 1168);
  s = FitItemSlice(Rect{0, 300, 800, 500}, kFull, kArea, nullptr, 0, &bottom);
  EXPECT_EQ(bottom, 500);
}

TEST(PageLayoutTest, ALongTableContinuesOnTheNextPagesWithItsTitlesRepeated) {
  std::vector<int> rows(120, 20);
  const int titles = 60;
  std::vector<SPrintSlice> s = SliceTable(Rect{0, 300, 800, 400}, kFull, kArea, rows, titles, nullptr, 0);
  ASSERT_EQ(s.size(), 3u);
  // Page 0: 300 + 60 = 360, rows of 20 up to 1169: (1169 - 360) / 20 = 40 rows.
  EXPECT_EQ(s[0].page, 0);
  EXPECT_TRUE(s[0].first);
  EXPECT_EQ(s[0].firstRow, 0);
  EXPECT_EQ(s[0].endRow, 40);
  EXPECT_EQ(s[0].rect.top, 300);
  EXPECT_EQ(s[0].rect.bottom, 1160);
  // Following pages: 200 + 60 = 260, (1169 - 260) / 20 = 45 rows.
  EXPECT_EQ(s[1].page, 1);
  EXPECT_FALSE(s[1].first);
  EXPECT_EQ(s[1].firstRow, 40);
  EXPECT_EQ(s[1].endRow, 85);
  EXPECT_EQ(s[1].rect.top, 200);
  EXPECT_EQ(s[2].firstRow, 85);
  EXPECT_EQ(s[2].endRow, 120);
  EXPECT_EQ(s[2].page, 2);
}

TEST(PageLayoutTest, ATableMovesWholeWhenItsTitlesAndTwoRowsDoNotFit) {
  std::vector<int> rows(10, 20);
  // 1169 - 60 - 40 = 1069: starting there reaches the bottom, so it moves.
  std::vector<SPrintSlice> s = SliceTable(Rect{0, 1069, 800, 1100}, kFull, kArea, rows, 60, nullptr, 0);
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].page, 1);
  EXPECT_EQ(s[0].rect.top, 200);
  s = SliceTable(Rect{0, 1068, 800, 1100}, kFull, kArea, rows, 60, nullptr, 0);
  EXPECT_EQ(s[0].page, 0);
  // Below a graph ending near the bottom: the next page.
  SPrintSlice graph;
  graph.page = 0;
  graph.rect = Rect{0, 300, 800, 1150};
  s = SliceTable(Rect{0, 0, 800, 100}, kFull, kArea, rows, 60, &graph, 10);
  EXPECT_EQ(s[0].page, 1);
  EXPECT_EQ(s[0].rect.top, 200);
}

TEST(PageLayoutTest, ARowTallerThanThePageIsClippedAndNoSliceIsEmpty) {
  // Rows: a normal one, one taller than the whole body, a normal one.
  std::vector<int> rows{20, 5000, 20};
  std::vector<SPrintSlice> s = SliceTable(Rect{0, 200, 800, 300}, kFull, kArea, rows, 60, nullptr, 0);
  ASSERT_EQ(s.size(), 3u);
  for (const SPrintSlice& x : s) {
    EXPECT_LE(x.rect.bottom, kArea.bottom);
    EXPECT_GT(x.endRow, x.firstRow) << "page " << x.page;
  }
  EXPECT_EQ(s[1].firstRow, 1);
  EXPECT_EQ(s[1].endRow, 2);
  EXPECT_EQ(s[1].rect.bottom, kArea.bottom);
  EXPECT_EQ(s[2].firstRow, 2);
  // A first row taller than the body at the top of a page stays there.
  s = SliceTable(Rect{0, 200, 800, 300}, kFull, kArea, std::vector<int>{5000}, 60, nullptr, 0);
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].page, 0);
  EXPECT_EQ(s[0].endRow, 1);
}

TEST(PageLayoutTest, LongNarrowTablesSpreadOverSideBySideBlocks) {
  struct Case {
    int W, C, R;
    bool several;
    int blocks, perBlock, gap, left;
  } cases[] = {
      {300, 100, 100, true, 3, 34, 0, 0},
      {330, 100, 100, true, 3, 34, 15, 0},
      {300, 100, 100, false, 1, 100, 0, 100},
      {300, 100, 2, true, 2, 1, 0, 50},
      {300, 100, 0, true, 1, 0, 0, 100},
      {50, 100, 10, true, 1, 10, 0, -25},
      {300, 0, 10, true, 1, 10, 0, 150},
  };
  for (const Case& c : cases) {
    SBlockLayout l = LayoutBlocks(c.W, c.C, c.R, c.several);
    EXPECT_EQ(l.blocks, c.blocks) << c.W << "/" << c.C << "/" << c.R;
    EXPECT_EQ(l.rowsPerBlock, c.perBlock) << c.W << "/" << c.C << "/" << c.R;
    EXPECT_EQ(l.gap, c.gap) << c.W << "/" << c.C << "/" << c.R;
    EXPECT_EQ(l.leftMargin, c.left) << c.W << "/" << c.C << "/" << c.R;
  }
  int f = 0, e = 0;
  BlockRows(0, 34, 2, 100, &f, &e);
  EXPECT_EQ(f, 68);
  EXPECT_EQ(e, 100);
}

TEST(PageLayoutTest, ScrollBarsAndRequests) {
  // Content 0..2000, page 500, at the top.
  SScrollRange r = SetUpScrollBar(0, 1999, 500, 0);
  EXPECT_EQ(r.min, 0);
  EXPECT_EQ(r.max, 1999);
  // Content that fits: no range.
  r = SetUpScrollBar(0, 400, 500, 0);
  EXPECT_EQ(r.max, r.min);
  // A position past the content keeps its range.
  r = SetUpScrollBar(0, 1999, 500, 1800);
  EXPECT_EQ(r.max, 2300);
  struct Case {
    int code, pos, track, expect;
  } cases[] = {
      {plat::SB_LINEDOWN, 0, 0, 62},      {plat::SB_LINEUP, 62, 0, 0},   {plat::SB_LINEUP, 10, 0, 0},
      {plat::SB_PAGEDOWN, 0, 0, 500},     {plat::SB_PAGEDOWN, 1400, 0, 1499}, {plat::SB_PAGEUP, 300, 0, 0},
      {plat::SB_TOP, 900, 0, 0},          {plat::SB_BOTTOM, 0, 0, 1499}, {plat::SB_THUMBTRACK, 0, 777, 777},
      {plat::SB_THUMBPOSITION, 0, 9999, 1499}, {plat::SB_ENDSCROLL, 321, 0, 321},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ScrollTarget(c.code, c.pos, c.track, 0, 1999, 500), c.expect) << "code " << c.code;
}
