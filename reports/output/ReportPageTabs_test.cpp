#include "reports/output/ReportPageTabs.h"

#include <gtest/gtest.h>

#include <memory>

#include "reports/framework/ReportModel.h"

namespace {

class PageTabsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char16_t* name : {u"A", u"B", u"C", u"D"}) pages.push_back(model.AddPage(CStr(name)).get());
    for (auto* p : pages) tabs.Append(p);
  }
  std::u16string Names() const {
    std::u16string s;
    for (auto* p : tabs.GetTabs()) s += p->GetTitle().Std();
    return s;
  }
  // Every name 10 pixels wide per character.
  void Lay(int R = 600) {
    tabs.Layout(R, 24, [](const CStr& n, bool) { return 10 * n.GetLength(); });
  }
  CReportModel model{CStr(u"m")};
  std::vector<CReportPageData*> pages;
  CReportPageTabs tabs;
};

}  // namespace

TEST_F(PageTabsTest, CloseAndReopenRestoreTheOrder) {
  EXPECT_EQ(0, tabs.GetSelected());
  tabs.CloseTab(pages[2]);
  EXPECT_EQ(u"ABD", Names());
  tabs.CloseTab(pages[0]);
  EXPECT_EQ(u"BD", Names());
  EXPECT_EQ(pages[0], tabs.ReopenTab());
  EXPECT_EQ(u"ABD", Names());
  EXPECT_EQ(pages[2], tabs.ReopenTab());
  EXPECT_EQ(u"ABCD", Names());
  EXPECT_EQ(2, tabs.GetSelected());
  EXPECT_EQ(pages[2], tabs.GetSelectedPage());
  EXPECT_FALSE(tabs.CanReopen());
  EXPECT_EQ(nullptr, tabs.ReopenTab());
}

TEST_F(PageTabsTest, ClosingTheSelectedTabSelectsItsSuccessor) {
  struct Case {
    int selected, close;
    int wantSelected;
    const char16_t* wantPage;
  };
  // The tab that moves into its place, or the previous one at the end; a
  // tab before the selected one keeps the same page selected.
  for (Case c : {Case{1, 1, 1, u"C"}, Case{3, 3, 2, u"C"}, Case{2, 0, 1, u"C"}, Case{0, 2, 0, u"A"}}) {
    CReportPageTabs t;
    for (auto* p : pages) t.Append(p);
    t.Layout(600, 24, [](const CStr&, bool) { return 10; });
    CReportPageData* show = nullptr;
    // Select through a click on the tab.
    for (const auto& h : t.GetHits())
      if (h.kind == CReportPageTabs::kTab && h.index == c.selected) t.Click(h.rect.left + 1, 5, show);
    ASSERT_EQ(c.selected, t.GetSelected());
    CReportPageData* now = t.CloseTab(pages[static_cast<size_t>(c.close)]);
    EXPECT_EQ(c.wantSelected, t.GetSelected()) << c.selected << "/" << c.close;
    ASSERT_NE(nullptr, now);
    EXPECT_EQ(CStr(c.wantPage), now->GetTitle());
  }
}

TEST_F(PageTabsTest, StripGeometryAndClicks) {
  Lay();
  // Tabs from x 18: each 26 + its name wide; a close box on each.
  const auto& laid = tabs.GetLaidOutTabs();
  ASSERT_EQ(4u, laid.size());
  EXPECT_EQ(18, laid[0].left);
  EXPECT_EQ(18 + 36, laid[0].right);
  EXPECT_EQ(laid[0].right, laid[1].left);
  EXPECT_TRUE(laid[0].closeBox);
  EXPECT_EQ((plat::Rect{54 - 14, 0, 54 - 4, 24}), laid[0].close);
  EXPECT_TRUE(tabs.IsLastTabFullyVisible());

  CReportPageData* show = nullptr;
  // The right arrow does nothing while the last tab shows whole.
  EXPECT_EQ(CReportPageTabs::kNothing, tabs.Click(595, 5, show));
  EXPECT_EQ(CReportPageTabs::kNothing, tabs.Click(5, 5, show));
  // A click on a tab selects it; on the selected one nothing.
  EXPECT_EQ(CReportPageTabs::kSelected, tabs.Click(laid[1].left + 2, 5, show));
  EXPECT_EQ(pages[1], show);
  Lay();
  EXPECT_EQ(CReportPageTabs::kNothing, tabs.Click(tabs.GetLaidOutTabs()[1].left + 2, 5, show));
  // The close box closes that tab.
  EXPECT_EQ(CReportPageTabs::kClosed, tabs.Click(tabs.GetLaidOutTabs()[3].close.left + 1, 5, show));
  EXPECT_EQ(u"ABC", Names());
  EXPECT_EQ(pages[1], show);

  // One tab left: no close box, so the last page cannot be closed.
  tabs.CloseTab(pages[0]);
  tabs.CloseTab(pages[2]);
  Lay();
  ASSERT_EQ(1u, tabs.GetLaidOutTabs().size());
  EXPECT_FALSE(tabs.GetLaidOutTabs()[0].closeBox);
}

TEST_F(PageTabsTest, LongNamesAreCutAndScroll) {
  CReportModel m(CStr(u"m"));
  CReportPageTabs t;
  auto* longPage = m.AddPage(CStr(std::u16string(80, u'x'))).get();
  auto* second = m.AddPage(CStr(u"B")).get();
  t.Append(longPage);
  t.Append(second);
  t.Layout(400, 24, [](const CStr& n, bool) { return 10 * n.GetLength(); });
  ASSERT_EQ(1u, t.GetLaidOutTabs().size());
  // Cut at R - 63, without its close box.
  EXPECT_EQ(400 - 63, t.GetLaidOutTabs()[0].right);
  EXPECT_FALSE(t.GetLaidOutTabs()[0].closeBox);
  EXPECT_FALSE(t.IsLastTabFullyVisible());
  CReportPageData* show = nullptr;
  EXPECT_EQ(CReportPageTabs::kScrolled, t.Click(395, 5, show));
  EXPECT_EQ(1, t.GetFirstVisible());
  t.Layout(400, 24, [](const CStr& n, bool) { return 10 * n.GetLength(); });
  ASSERT_EQ(1u, t.GetLaidOutTabs().size());
  EXPECT_EQ(1, t.GetLaidOutTabs()[0].index);
  // The last tab is the first visible one: no further.
  EXPECT_EQ(CReportPageTabs::kNothing, t.Click(395, 5, show));
  EXPECT_EQ(CReportPageTabs::kScrolled, t.Click(5, 5, show));
  EXPECT_EQ(0, t.GetFirstVisible());
}
