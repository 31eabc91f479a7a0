// Numbered program lines: the numbers right-aligned in one column whatever
// their width, the text after them starting at one place, an indent further
// in, a selected error line on its own colour.
#include <gtest/gtest.h>

#include <QImage>
#include <QListWidget>

#include "platform/Resources.h"
#include "platform/ui/ColoredList.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/detail/Bridge.h"
#include "platform/ui/testing/UiHarness.h"

using namespace plat;
using plat::testing::UiHarness;

namespace {

int Id(const char* name) { return static_cast<int>(Resources().Define(name, -9999)); }

// First and last dark column of each run of ink in a row's band; gaps
// narrower than join pixels belong to one run.
std::vector<std::pair<int, int>> InkRuns(const QImage& img, const QRect& band, int join) {
  std::vector<std::pair<int, int>> runs;
  int lastInk = -1000;
  for (int x = band.left(); x <= band.right(); ++x) {
    bool ink = false;
    for (int y = band.top(); y <= band.bottom() && !ink; ++y) ink = qGray(img.pixel(x, y)) < 140;
    if (!ink) continue;
    if (x - lastInk > join) runs.push_back({x, x});
    runs.back().second = x;
    lastInk = x;
  }
  return runs;
}

}  // namespace

TEST(ColoredListTest, NumberedLinesAlignTheirNumbersAndText) {
  UiHarness ui;
  Dialog dlg(Id("IDD_LISTS_TABS"));
  ASSERT_TRUE(dlg.Create());
  auto* list = dynamic_cast<ListBox*>(dlg.GetDlgItem(Id("IDC_LTT_PLAIN")));
  ASSERT_NE(list, nullptr);
  for (const char16_t* t : {u" 1.01  Alpha", u"10.01  Alpha", u" 1.02    Alpha", u"Alpha", u" 1.03  Alpha"})
    list->AddString(t);
  ASSERT_TRUE(SetNumberedListDrawing(*list, Rgb(255, 0, 0)));
  ASSERT_TRUE(SetListItemColor(*list, 4, Rgb(255, 0, 0)));
  list->SetCurSel(4);
  ui.Show(dlg);
  auto* w = qobject_cast<QListWidget*>(detail::WidgetOf(list));
  const QImage img = w->viewport()->grab().toImage();
  std::vector<std::vector<std::pair<int, int>>> rows;
  for (int i = 0; i < 4; ++i) {
    const QRect band = w->visualItemRect(w->item(i)).intersected(img.rect());
    rows.push_back(InkRuns(img, band, 4));
    ASSERT_GE(rows.back().size(), i == 3 ? 1u : 2u) << "row " << i;
  }
  // Number column: the same right edge for a one- and a two-digit experiment.
  EXPECT_NEAR(rows[0][0].second, rows[1][0].second, 1);
  EXPECT_GT(rows[0][0].first, rows[1][0].first);
  // The text starts at one place; an indented line further right; a line
  // without a number at the left edge.
  EXPECT_EQ(rows[0][1].first, rows[1][1].first);
  EXPECT_GT(rows[2][1].first, rows[0][1].first + 4);
  EXPECT_LT(rows[3][0].first, rows[0][0].first);
  // The selected line of the error colour is filled with it, text in white.
  const QRect sel = w->visualItemRect(w->item(4));
  const QRgb fill = img.pixel(sel.right() - 3, sel.center().y());
  EXPECT_EQ(qRed(fill), 255);
  EXPECT_LT(qGreen(fill), 20);
  EXPECT_TRUE(ui.Grab(dlg, UiHarness::OutputPath("numbered-list.png")));
}
