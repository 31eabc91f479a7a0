#include "reports/output/ReportTableItemWin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/testing/ScopedProgramLocale.h"
#include "platform/ui/DrawContext.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "reports/framework/ReportTableData.h"
#include "reports/output/PageLayout.h"
#include "reports/output/ReportFonts.h"
#include "reports/output/ReportPageWin.h"

namespace {

class TextLog : public plat::MeasureContext {
 public:
  TextLog() : plat::MeasureContext(96, 96, plat::Size{2000, 4000}) {}
  struct SLine {
    int x, y;
    std::u16string text;
    int width;  // in the font it was drawn with
  };
  std::vector<SLine> lines;
  const SLine* Find(const std::u16string& t) const {
    for (const SLine& l : lines)
      if (l.text == t) return &l;
    return nullptr;
  }

 protected:
  void DoText(int x, int y, int, int, const std::u16string& t) override {
    lines.push_back({x, y, t, GetTextExtent(t).cx});
  }
};

// A table window on a page window of a hidden frame.
struct TableOnPage {
  plat::testing::UiHarness ui;
  plat::MainFrame frame;
  CReportModel model{CStr(u"m")};
  std::shared_ptr<CReportPageData> page = model.AddPage(u"p");
  CReportTableData* table = page->AddTable();
  CReportTextData* other = page->AddText();  // two items: the table keeps its place
  CReportPageWin win{CReportPageWin::kBody};
  TableOnPage() {
    other->SetRect(CRect4{75, 2000, 775, 2040}, false);
    EXPECT_TRUE(frame.Create(u"t"));
  }
  ~TableOnPage() { frame.DestroyWindow(); }
  CReportTableWin* Show() {
    EXPECT_TRUE(win.Create(u"page", plat::Rect{0, 0, 900, 700}, frame));
    win.AttachPage(page.get());
    return AsReportTableWin(win.FindChild(table));
  }
};

}  // namespace

TEST(ReportTableWinTest, ALongNarrowTableSpreadsOverThreeBlocksInColumnOrder) {
  TableOnPage t;
  auto c = CDataSetColumn::Create();
  for (int i = 0; i < 100; ++i) c->AddNumber(i);
  t.table->AddColumn(u"N", c)->SetFixedFormat(0);
  t.table->GetColumn(0)->width = 100;
  t.table->SetRect(CRect4{75, 0, 75 + 300 - 1, 100}, false);
  t.table->SetFoldRows(true);
  CReportTableWin* w = t.Show();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetBlockCount(), 3);
  EXPECT_EQ(w->GetRowsPerBlock(), 34);

  TextLog dc;
  w->Measure(&dc);
  ASSERT_EQ(w->GetBlockCount(), 3);
  w->SetVisiblePart(0, 0, 0, 0);  // all of it
  w->DrawTable(dc);
  const int blockWidth = w->GetBlockGap() + 96;
  const auto* r0 = dc.Find(u"0");
  const auto* r67 = dc.Find(u"67");
  const auto* r68 = dc.Find(u"68");
  const auto* r99 = dc.Find(u"99");
  ASSERT_TRUE(r0 && r67 && r68 && r99);
  // Block 2 begins with row 68, level with row 0, and ends with row 99.
  EXPECT_EQ(r68->x - r0->x, 2 * blockWidth);
  EXPECT_EQ(r68->y, r0->y);
  EXPECT_EQ(r67->x - r0->x, blockWidth);
  EXPECT_EQ(r99->x, r68->x);
  EXPECT_EQ(r99->y - r68->y, 31 * w->GetRowHeight());
  // The item's height holds one block's rows.
  w->FitHeight();
  EXPECT_LT(t.table->GetRect().Height(), 34 * 20 + 200);
}

// A fraction wider than the right half of its cell is drawn whole, inside
// the cell: the next cell's background would cover its last digits (on
// screen "0.266644" for 0.2666447). The cells of the column keep one line.
TEST(ReportTableWinTest, AFractionWiderThanHalfTheCellStaysInsideIt) {
  TableOnPage t;
  auto v = CDataSetColumn::Create();
  v->SetNumbers({0.666612, 0.2666447, 12.5});
  auto names = CDataSetColumn::Create();
  for (const char16_t* n : {u"a", u"b", u"c"}) names->AddText(CStr(n));
  auto info = t.table->AddColumn(u"Pressure", v);
  info->SetFixedFormat(7);
  info->alignment = 1;
  info->width = 75;  // room for "12.5000000", not for its fraction in one half
  t.table->AddColumn(u"Name", names)->width = 150;
  t.table->SetRect(CRect4{75, 0, 775, 100}, false);
  CReportTableWin* w = t.Show();
  ASSERT_NE(w, nullptr);
  TextLog dc;
  w->Measure(&dc);
  w->DrawTable(dc);
  const auto* a = dc.Find(u".6666120");
  const auto* b = dc.Find(u".2666447");
  const auto* c = dc.Find(u".5000000");
  const auto* next = dc.Find(u"a");
  ASSERT_TRUE(a && b && c && next);
  EXPECT_EQ(a->x, b->x);
  EXPECT_EQ(a->x, c->x);
  // The next column's cell begins where this one ends.
  EXPECT_LE(b->x + b->width, next->x);
  const auto* twelve = dc.Find(u"12");
  ASSERT_NE(twelve, nullptr);
  EXPECT_EQ(twelve->x + twelve->width, c->x);
}

// Under a German locale the cells carry a decimal comma and group with
// points: they align on the comma, a grouped value included.
TEST(ReportTableWinTest, CellsAlignOnTheLocalesDecimalMark) {
  if (!coretest::HasLocale("de_DE.UTF-8")) GTEST_SKIP() << "no de_DE.UTF-8 locale";
  coretest::ScopedProgramLocale german("de_DE.UTF-8");
  TableOnPage t;
  auto v = CDataSetColumn::Create();
  v->SetNumbers({1.5, 12.25, 1234.125});
  auto info = t.table->AddColumn(u"Value", v);
  info->SetFixedFormat(3);
  info->alignment = 1;
  info->width = 150;
  t.table->SetRect(CRect4{75, 0, 775, 100}, false);
  CReportTableWin* w = t.Show();
  ASSERT_NE(w, nullptr);
  TextLog dc;
  w->Measure(&dc);
  w->DrawTable(dc);
  const auto* a = dc.Find(u",500");
  const auto* b = dc.Find(u",250");
  const auto* c = dc.Find(u",125");
  ASSERT_TRUE(a && b && c) << "the cells split at the comma";
  EXPECT_EQ(a->x, b->x);
  EXPECT_EQ(a->x, c->x);
  const CStr grouped = t.table->GetColumn(0)->GetCellText(2);
  const std::u16string whole = grouped.Std().substr(0, grouped.Std().find(u','));
  const auto* w1234 = dc.Find(whole);
  ASSERT_NE(w1234, nullptr) << CStr(whole).ToUtf8();
  EXPECT_EQ(w1234->x + w1234->width, c->x);
}

TEST(ReportTableWinTest, CellsAlignOnTheDecimalPointAndLeaveEmptyCellsEmpty) {
  TableOnPage t;
  auto v = CDataSetColumn::Create();
  v->SetNumbers({1.5, 12.25, std::numeric_limits<double>::quiet_NaN(), 100.125});
  auto names = CDataSetColumn::Create();
  names->AddText(CStr(u"first"));
  names->AddText(CStr(u"second"));
  auto info = t.table->AddColumn(u"Pore\bWidth", v);
  info->SetFixedFormat(3);
  info->alignment = 1;
  info->width = 150;
  t.table->AddColumn(u"Name", names)->width = 150;
  t.table->SetRect(CRect4{75, 0, 775, 100}, false);
  CReportTableWin* w = t.Show();
  ASSERT_NE(w, nullptr);
  TextLog dc;
  w->Measure(&dc);
  w->DrawTable(dc);
  // Two title lines from the line break mark.
  ASSERT_NE(dc.Find(u"Pore"), nullptr);
  ASSERT_NE(dc.Find(u"Width"), nullptr);
  EXPECT_GT(dc.Find(u"Width")->y, dc.Find(u"Pore")->y);
  // Every fraction starts on the same centre line; the integer parts end there.
  const auto* a = dc.Find(u".500");
  const auto* b = dc.Find(u".250");
  const auto* c = dc.Find(u".125");
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(a->x, b->x);
  EXPECT_EQ(a->x, c->x);
  ASSERT_NE(dc.Find(u"12"), nullptr);
  EXPECT_LT(dc.Find(u"12")->x, a->x);
  // The NaN cell and the rows past the shorter column draw nothing.
  EXPECT_EQ(dc.Find(u"nan"), nullptr);
  int nameCells = 0;
  for (const auto& l : dc.lines) nameCells += l.text == u"first" || l.text == u"second";
  EXPECT_EQ(nameCells, 2);
  // Text cells answer and take the header's page number; numbers do not.
  EXPECT_EQ(w->GetCellText(1, 1), CStr(u"second"));
  EXPECT_EQ(w->GetCellText(0, 0), CStr());
  w->SetCellText(0, 1, u"Page 3");
  EXPECT_EQ(w->GetCellText(0, 1), CStr(u"Page 3"));
  w->SetCellText(0, 0, u"x");
  EXPECT_EQ(t.table->GetColumn(0)->GetCellText(0), CStr(u"1.500"));
}

TEST(ReportTableWinTest, ATableWithoutRowsSaysSoWhenTheMessageFits) {
  TableOnPage t;
  t.table->AddColumn(u"Empty", CDataSetColumn::Create());
  t.table->SetRect(CRect4{75, 0, 775, 200}, false);
  CReportTableWin* w = t.Show();
  ASSERT_NE(w, nullptr);
  const std::u16string msg = CStr(static_cast<unsigned>(IDS_TABLE_WITHOUT_ROWS)).Std();
  ASSERT_FALSE(msg.empty());
  TextLog dc;
  w->Measure(&dc);
  t.table->SetRect(CRect4{75, 0, 775, 200}, false);
  w->DrawRows(dc, 0, 0, 0, 0, false);
  EXPECT_NE(dc.Find(msg), nullptr);
  // Too low an item: nothing.
  t.table->SetRect(CRect4{75, 0, 775, 2}, false);
  TextLog low;
  w->DrawRows(low, 0, 0, 0, 0, false);
  EXPECT_EQ(low.Find(msg), nullptr);
}

TEST(ReportTableWinTest, TheEmptyTableMessageStandsHalfwayBelowATitleAndAtTheTopWithout) {
  for (bool titled : {true, false}) {
    TableOnPage t;
    t.table->AddColumn(u"Empty", CDataSetColumn::Create());
    t.table->SetTitle(CFormattedText(CStr(u"Isotherm")));
    t.table->SetShowTitle(titled);
    t.table->SetShowColumnTitles(false);
    CReportTableWin* w = t.Show();
    ASSERT_NE(w, nullptr);
    t.table->SetRect(CRect4{75, 0, 775, 200}, false);
    const std::u16string msg = CStr(static_cast<unsigned>(IDS_TABLE_WITHOUT_ROWS)).Std();
    TextLog dc;
    w->Measure(&dc);
    w->SetVisiblePart(0, 0, 0, 0);
    w->DrawTable(dc);
    const auto* m = dc.Find(msg);
    ASSERT_NE(m, nullptr) << titled;
    const int titleH = w->GetTitleHeight();
    if (titled) {
      ASSERT_GT(titleH, 0);
      const int tableH = NReportLayout::PageToPixels(t.table->GetRect().Height(), 96);
      EXPECT_EQ(m->y, (tableH - titleH) / 2);
    } else {
      EXPECT_EQ(titleH, 0);
      EXPECT_EQ(m->y, 0);
    }
  }
}

TEST(ReportTableWinTest, OnScreenOnlyTheRowsThatFitWholeAreDrawn) {
  TableOnPage t;
  auto c = CDataSetColumn::Create();
  for (int i = 0; i < 20; ++i) c->AddNumber(100 + i);
  t.table->AddColumn(u"N", c)->SetFixedFormat(0);
  t.table->SetShowTitle(false);
  t.table->SetShowColumnTitles(false);
  t.table->SetRect(CRect4{75, 0, 775, 600}, false);
  CReportTableWin* w = t.Show();
  ASSERT_NE(w, nullptr);
  t.ui.Process();
  TextLog dc;
  w->Measure(&dc);
  const std::vector<int>& pos = w->GetRowPositions();
  ASSERT_EQ(pos.size(), 21u);
  // Room for three rows and half of the fourth.
  const int room = pos[3] + (pos[4] - pos[3]) / 2;
  w->SetVisiblePart(0, room, 0, 0);
  w->DrawTable(dc);
  EXPECT_NE(dc.Find(u"102"), nullptr);
  EXPECT_EQ(dc.Find(u"103"), nullptr) << "a row cut by the bottom edge was drawn";
  // Scrolled down by a row and a bit: the first row whose top lies below
  // the visible top is the first drawn.
  TextLog scrolled;
  w->SetVisiblePart(pos[1] + 1, room, 0, 0);
  w->DrawTable(scrolled);
  EXPECT_EQ(scrolled.Find(u"101"), nullptr);
  EXPECT_NE(scrolled.Find(u"102"), nullptr);
}

TEST(ReportTableWinTest, WrappingBreaksAtBlanksAndCutsWordsWiderThanTheCell) {
  plat::MeasureContext dc;  // 8 pixels a character at the default font
  const int cw = dc.GetTextExtent(u"a").cx;
  ASSERT_GT(cw, 0);
  EXPECT_EQ(WrapCellText(u"short", dc, 100 * cw), u"short");
  EXPECT_EQ(WrapCellText(u"two  words", dc, 6 * cw), u"two words ");
  // A 12-character word in a 5-character cell: k = (12 + 2) / 5 = 2, three pieces.
  EXPECT_EQ(WrapCellText(u"abcdefghijkl", dc, 5 * cw), u"abcd efgh ijkl ");
  EXPECT_EQ(WrapCellText(u"anything", dc, 0), u"anything");
  // A cell one pixel wide cuts a word into its characters, not into more
  // pieces than it has.
  EXPECT_EQ(WrapCellText(u"abc", dc, 1), u"a b c ");
}

TEST(ReportTableWinTest, EveryRowOfWrappedCellsIsDrawnOnceTheWindowIsLaidOut) {
  TableOnPage t;
  auto label = CDataSetColumn::Create();
  auto text = CDataSetColumn::Create();
  for (int i = 0; i < 3; ++i) {
    label->AddText(CStr(u"Row " + std::u16string(1, char16_t(u'1' + i))));
    text->AddText(CStr(u"a message long enough to need a second line in its narrow cell, number " +
                       std::u16string(1, char16_t(u'1' + i))));
  }
  t.table->AddColumn(u"Label", label)->width = 100;
  t.table->AddColumn(u"Text", text)->width = 300;
  t.table->SetRect(CRect4{75, 0, 475, 100}, false);
  CReportTableWin* w = t.Show();
  ASSERT_NE(w, nullptr);
  t.ui.Process();
  TextLog dc;
  w->DrawTable(dc);
  for (const char16_t* row : {u"Row 1", u"Row 2", u"Row 3"}) EXPECT_NE(dc.Find(row), nullptr) << "a row was not drawn";
}

TEST(ReportTableWinTest, ANumberWiderThanItsColumnStaysOnOneLine) {
  for (int alignment : {0, 2}) {
    TableOnPage t;
    auto c = CDataSetColumn::Create();
    c->AddNumber(0.051321408);
    c->AddNumber(0.070479748);
    auto col = t.table->AddColumn(u"p/p0", c);
    col->SetFixedFormat(9);
    col->width = 40;  // narrower than the eleven characters of a value
    col->alignment = alignment;
    t.table->SetRect(CRect4{75, 0, 115, 100}, false);
    CReportTableWin* w = t.Show();
    ASSERT_NE(w, nullptr);
    TextLog dc;
    w->Measure(&dc);
    w->SetVisiblePart(0, 0, 0, 0);
    w->DrawTable(dc);
    const auto* first = dc.Find(u"0.051321408");
    const auto* second = dc.Find(u"0.070479748");
    ASSERT_NE(first, nullptr) << "alignment " << alignment << ": the number was broken";
    ASSERT_NE(second, nullptr) << "alignment " << alignment;
    const int narrowStep = second->y - first->y;
    // The same rows in a column wide enough: the same height a row.
    col->width = 400;
    t.table->SetRect(CRect4{75, 0, 475, 100}, false);
    TextLog wide;
    w->Measure(&wide);
    w->DrawTable(wide);
    ASSERT_NE(wide.Find(u"0.070479748"), nullptr);
    EXPECT_EQ(narrowStep, wide.Find(u"0.070479748")->y - wide.Find(u"0.051321408")->y) << "one line a row";
  }
}

// A title word wider than its narrow column is neither clipped at its first
// letter nor at its last: the title keeps to its column, with half the gap
// on either side, and every letter of it is drawn.
TEST(ReportTableWinTest, NarrowColumnTitlesKeepEveryLetter) {
  TableOnPage t;
  auto names = CDataSetColumn::Create();
  names->AddText(CStr(u"Platinum"));
  auto marks = CDataSetColumn::Create();
  marks->AddText(CStr(u"m"));
  t.table->AddColumn(u"Metal", names)->width = 100;
  auto narrow = t.table->AddColumn(u"Oxygen atoms Stoichiometry", marks);
  narrow->width = 50;
  narrow->alignment = 0;
  t.table->SetRect(CRect4{75, 0, 775, 100}, false);
  CReportTableWin* w = t.Show();
  ASSERT_NE(w, nullptr);
  TextLog dc;
  w->Measure(&dc);
  w->DrawTable(dc);
  const auto* cell = dc.Find(u"m");
  ASSERT_NE(cell, nullptr);
  const int left = cell->x, width = 50 * 96 / 100, textWidth = 44 * 96 / 100;
  const int half = (width - textWidth) / 2;
  std::u16string drawn;
  CSelectReportFont titleFont(3, dc);  // the column titles' style
  for (const auto& l : dc.lines) {
    if (l.y >= cell->y || l.text == u"Metal") continue;
    drawn += l.text;
    // The measuring context's letters are all equally wide.
    const int extent = dc.GetTextExtent(l.text).cx;
    EXPECT_GE(l.x, left - half) << std::string(l.text.begin(), l.text.end());
    EXPECT_LE(l.x + extent, left + textWidth + half) << std::string(l.text.begin(), l.text.end());
  }
  EXPECT_EQ(drawn, u"OxygenatomsStoichiometry");
}

// The window keeps its last screen measure while nothing it measured
// changed; a changed text, column width or style font measures again.
TEST(ReportTableWinTest, ARepeatedMeasureFollowsTheTextsTheWidthsAndTheFonts) {
  TableOnPage t;
  auto text = CDataSetColumn::Create();
  const CStr longText(u"a message long enough to need a second line in its narrow cell");
  text->AddText(longText);
  text->AddText(CStr(u"short"));
  t.table->AddColumn(u"Text", text)->width = 150;
  t.table->SetRect(CRect4{75, 0, 475, 100}, false);
  CReportTableWin* w = t.Show();
  ASSERT_NE(w, nullptr);
  t.ui.Process();
  auto rowHeight = [&](size_t row) {
    w->Measure();
    const std::vector<int>& p = w->GetRowPositions();
    return p.size() > row + 1 ? p[row + 1] - p[row] : -1;
  };
  const int oneLine = rowHeight(1);
  const int wrapped = rowHeight(0);
  ASSERT_GT(oneLine, 0);
  ASSERT_GT(wrapped, oneLine);
  EXPECT_EQ(rowHeight(0), wrapped);  // measured again unchanged

  // A cell written in place (no update told to the window).
  t.table->GetColumn(0)->SetCellText(0, CStr(u"now short"));
  EXPECT_EQ(rowHeight(0), oneLine);
  t.table->GetColumn(0)->SetCellText(0, longText);
  EXPECT_EQ(rowHeight(0), wrapped);

  // A column wide enough for the text on one line.
  t.table->SetRect(CRect4{75, 0, 1275, 100}, false);
  t.table->GetColumn(0)->width = 1200;
  EXPECT_EQ(rowHeight(0), oneLine);
  t.table->GetColumn(0)->width = 150;
  EXPECT_EQ(rowHeight(0), wrapped);

  // The table style's font twice as large.
  NRSDefaults::SSingleFontData& style = GetReportStyleData().styles[t.table->GetStyle()];
  const int32_t size = style.size;
  style.size = size * 2;
  EXPECT_GT(rowHeight(1), oneLine);
  style.size = size;
  EXPECT_EQ(rowHeight(1), oneLine);
  EXPECT_EQ(rowHeight(0), wrapped);
}

// The same for a number column (a cell that gets a number or loses it, a row
// more) and for the titles (a column title that needs a second line).
TEST(ReportTableWinTest, ARepeatedMeasureFollowsTheEmptyNumberCellsTheRowsAndTheTitles) {
  TableOnPage t;
  auto numbers = CDataSetColumn::Create();
  numbers->SetNumbers(std::vector<double>{1.5, std::nan(""), 3.5});
  CTableColumnInfo* column = t.table->AddColumn(u"Value", numbers).get();
  column->width = 150;
  t.table->SetShowColumnTitles(true);
  t.table->SetRect(CRect4{75, 0, 475, 100}, false);
  CReportTableWin* w = t.Show();
  ASSERT_NE(w, nullptr);
  t.ui.Process();
  auto heights = [&] {
    w->Measure();
    std::vector<int> h;
    const std::vector<int>& p = w->GetRowPositions();
    for (size_t i = 0; i + 1 < p.size(); ++i) h.push_back(p[i + 1] - p[i]);
    return h;
  };
  const std::vector<int> first = heights();
  ASSERT_EQ(3u, first.size());
  const int line = first[0];
  ASSERT_GT(line, 0);
  EXPECT_EQ((std::vector<int>{line, 0, line}), first);
  EXPECT_EQ(first, heights());  // measured again unchanged

  numbers->SetNumbers(std::vector<double>{1.5, 2.5, 3.5});
  EXPECT_EQ((std::vector<int>{line, line, line}), heights());
  numbers->SetNumbers(std::vector<double>{std::nan(""), 2.5, 3.5});
  EXPECT_EQ((std::vector<int>{0, line, line}), heights());
  numbers->AddNumber(4.5);
  EXPECT_EQ((std::vector<int>{0, line, line, line}), heights());

  w->Measure();
  const int oneTitleLine = w->GetColumnTitleHeight();
  ASSERT_GT(oneTitleLine, 0);
  column->SetTitle(CFormattedText(CStr(u"a column title long enough to need a second line")));
  w->Measure();
  EXPECT_GT(w->GetColumnTitleHeight(), oneTitleLine);
  column->SetTitle(CFormattedText(CStr(u"Value")));
  w->Measure();
  EXPECT_EQ(oneTitleLine, w->GetColumnTitleHeight());
}
