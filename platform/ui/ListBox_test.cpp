// List boxes: tab stops in dialog units, tabbed items drawn at the stops,
// and the horizontal extent as the list's scroll range.
#include <gtest/gtest.h>

#include <QImage>
#include <QListWidget>
#include <QScrollBar>

#include "platform/Resources.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/detail/Bridge.h"
#include "platform/ui/testing/UiHarness.h"

using namespace plat;
using plat::testing::UiHarness;

namespace {

int Id(const char* name) { return static_cast<int>(Resources().Define(name, -9999)); }

struct TabIds {
  int dlg = Id("IDD_LISTS_TABS");
  int tabbed = Id("IDC_LTT_TABBED");
  int plain = Id("IDC_LTT_PLAIN");
};

QListWidget* Widget(ListBox& l) { return qobject_cast<QListWidget*>(detail::WidgetOf(&l)); }

// x of a dialog-unit distance in the dialog's units.
int X(const Dialog& d, int du) { return d.MapDialogRect({0, 0, du, 0}).right; }

// Starts of the runs of dark columns in a horizontal band of the picture;
// gaps narrower than `join` pixels do not end a run (they are inside a word).
std::vector<int> InkRuns(const QImage& img, int top, int bottom, int join) {
  std::vector<int> starts;
  int lastInk = -1000;
  for (int x = 0; x < img.width(); ++x) {
    bool ink = false;
    for (int y = top; y <= bottom && !ink; ++y) ink = qGray(img.pixel(x, y)) < 140;
    if (!ink) continue;
    if (x - lastInk > join) starts.push_back(x);
    lastInk = x;
  }
  return starts;
}

}  // namespace

TEST(ListBoxTest, TabStopsAreDialogUnitsOfTheDialog) {
  UiHarness ui;
  TabIds ids;
  Dialog dlg(ids.dlg);
  ASSERT_TRUE(dlg.Create());
  auto* list = dynamic_cast<ListBox*>(dlg.GetDlgItem(ids.tabbed));
  auto* plain = dynamic_cast<ListBox*>(dlg.GetDlgItem(ids.plain));
  ASSERT_TRUE(list && plain);
  const int b = list->GetTextExtent(u"B");
  const int wide = list->GetTextExtent(u"Nitrogen 77 K");
  ASSERT_GT(wide, X(dlg, 32)) << "the wide text must pass the first default stop";
  ASSERT_LT(wide, X(dlg, 64));

  struct Case {
    const char* what;
    std::vector<int> stops;
    bool set;
    std::u16string text;
    int expected;
  };
  const std::vector<Case> cases = {
      {"default: every 32 units", {}, false, u"\t", X(dlg, 32)},
      {"default, second tab", {}, false, u"\t\tB", X(dlg, 64) + b},
      {"default, text past the first stop", {}, false, u"Nitrogen 77 K\tB", X(dlg, 64) + b},
      {"no tab: the plain extent", {}, false, u"Nitrogen 77 K", wide},
      {"trailing tab ends at the stop", {}, false, u"B\t", X(dlg, 32)},
      {"one stop repeats", {40}, true, u"\t\t", X(dlg, 80)},
      {"one stop, text past it", {40}, true, u"Nitrogen 77 K\tB", (wide / X(dlg, 40) + 1) * X(dlg, 40) + b},
      {"stop 0 is left of any text", {0, 49, 99}, true, u"\tB", X(dlg, 49) + b},
      {"explicit stops", {0, 49, 99}, true, u"\t\tB", X(dlg, 99) + b},
      {"past the last stop: every 32 units", {0, 49, 99}, true, u"\t\t\t", (X(dlg, 99) / X(dlg, 32) + 1) * X(dlg, 32)},
      {"empty set: back to the default", {}, true, u"\t", X(dlg, 32)},
  };
  for (const Case& c : cases) {
    if (c.set) { ASSERT_TRUE(list->SetTabStops(c.stops)) << c.what; }
    EXPECT_EQ(list->GetTabbedTextExtent(c.text), c.expected) << c.what;
  }

  // The dialog's units, not those of a font the list was given.
  Font big;
  big.height = 200;
  list->SetFont(big);
  ASSERT_GT(list->GetTextExtent(u"B"), 2 * b);
  ASSERT_TRUE(list->SetTabStops({40}));
  EXPECT_EQ(list->GetTabbedTextExtent(u"\t"), X(dlg, 40));

  EXPECT_FALSE(plain->SetTabStops({40})) << "a list without LBS_USETABSTOPS has no tab stops";
  ListBox detached;
  EXPECT_FALSE(detached.SetTabStops({40}));
  EXPECT_EQ(detached.GetTabbedTextExtent(u"\tB"), 0);
}

TEST(ListBoxTest, TabbedItemsDrawTheirColumnsAtTheStop) {
  UiHarness ui;
  TabIds ids;
  Dialog dlg(ids.dlg);
  ASSERT_TRUE(dlg.Create());
  auto* list = dynamic_cast<ListBox*>(dlg.GetDlgItem(ids.tabbed));
  ASSERT_TRUE(list);
  ASSERT_TRUE(list->SetTabStops({60}));
  list->AddString(u"A\tB");
  list->AddString(u"Long text\tB");
  list->AddString(u"Long text B");  // no tab: B right after the text
  ui.Show(dlg);
  ASSERT_LT(list->GetTextExtent(u"Long text"), X(dlg, 60) - 10);

  const std::string png = UiHarness::OutputPath("listbox-tabbed.png");
  ASSERT_TRUE(ui.Grab(*list, png, false));
  QImage img(QString::fromStdString(png));
  ASSERT_FALSE(img.isNull());
  QListWidget* w = Widget(*list);
  std::vector<std::vector<int>> runs;
  for (int row = 0; row < 3; ++row) {
    QRect r = w->visualItemRect(w->item(row));
    QPoint tl = w->viewport()->mapTo(w, r.topLeft());
    runs.push_back(InkRuns(img, tl.y() + 1, tl.y() + r.height() - 2, 6));
  }
  ASSERT_EQ(runs[0].size(), 2u) << "A and B";
  ASSERT_EQ(runs[1].size(), 2u) << "Long text and B";
  EXPECT_EQ(runs[0][1], runs[1][1]) << "both B at the tab stop";
  EXPECT_NEAR(runs[0][1] - runs[0][0], X(dlg, 60), 3) << "the stop is 60 dialog units from the text start";
  EXPECT_LT(runs[2].back(), runs[1][1] - 10) << "without a tab B follows its text";
}

TEST(ListBoxTest, HorizontalExtentIsTheScrollRange) {
  UiHarness ui;
  TabIds ids;
  Dialog dlg(ids.dlg);
  ASSERT_TRUE(dlg.Create());
  auto* list = dynamic_cast<ListBox*>(dlg.GetDlgItem(ids.plain));
  ASSERT_TRUE(list);
  QListWidget* w = Widget(*list);
  ui.Show(dlg);
  EXPECT_EQ(list->GetHorizontalExtent(), 0);
  const int client = w->viewport()->width();

  // An item far wider than the list does not scroll while the extent is short.
  list->AddString(u"Helium 4.2 K, 99.9999 %, lot 2023-118, cylinder 14, regulator B, reference cell");
  ASSERT_GT(list->GetTextExtent(list->GetText(0)), client + 50);
  list->SetHorizontalExtent(client - 20);
  ui.Process();
  EXPECT_EQ(list->GetHorizontalExtent(), client - 20);
  EXPECT_FALSE(w->horizontalScrollBar()->isVisible());
  EXPECT_EQ(w->horizontalScrollBar()->maximum(), 0);

  list->SetHorizontalExtent(client);
  ui.Process();
  EXPECT_FALSE(w->horizontalScrollBar()->isVisible()) << "exactly the client width: nothing to scroll";

  list->SetHorizontalExtent(client + 120);
  ui.Process();
  EXPECT_TRUE(w->horizontalScrollBar()->isVisible());
  EXPECT_EQ(w->horizontalScrollBar()->maximum(), client + 120 - w->viewport()->width());

  // Back below the client width: the bar goes and the view scrolls back.
  w->horizontalScrollBar()->setValue(w->horizontalScrollBar()->maximum());
  list->SetHorizontalExtent(40);
  ui.Process();
  EXPECT_FALSE(w->horizontalScrollBar()->isVisible());
  EXPECT_EQ(w->horizontalScrollBar()->value(), 0);
  EXPECT_EQ(list->GetHorizontalExtent(), 40);
}

// Items of a check list carry their box from the start, whether they came
// before or after the list became one, and only once the box is there
// does the list count them unticked.
TEST(ListBoxTest, CheckListItemsShowTheirBoxFromTheStart) {
  UiHarness ui;
  TabIds ids;
  Dialog dlg(ids.dlg);
  ASSERT_TRUE(dlg.Create());
  auto* list = dynamic_cast<ListBox*>(dlg.GetDlgItem(ids.plain));
  ASSERT_NE(list, nullptr);
  list->ResetContent();
  list->AddString(u"before");
  ASSERT_TRUE(EnableCheckList(*list));
  list->AddString(u"after");
  QListWidget* w = Widget(*list);
  ASSERT_EQ(w->count(), 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(w->item(i)->data(Qt::CheckStateRole).isValid()) << i;
    EXPECT_EQ(GetListCheck(*list, i), 0) << i;
  }
  ASSERT_TRUE(SimulateListCheckToggle(*list, 1));
  EXPECT_EQ(GetListCheck(*list, 1), 1);
}
