// The scrolled area of form views and editor pages.
#include "forms/QdFormView.h"

#include <gtest/gtest.h>

#include "core/DataContainer.h"
#include "documents/HrxHub.h"
#include "forms/Container.h"
#include "forms/QdEditor.h"
#include "forms/QdViewFrame.h"
#include "platform/Resources.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;

namespace {

int Id(const char* name) { return static_cast<int>(plat::Resources().Define(name, -9999)); }

struct Desktop {
  CHrxHub hub;
  plat::MainFrame main;
  Desktop() {
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 900, 640});
    plat::SetMainWindow(&main);
  }
  ~Desktop() { plat::SetMainWindow(nullptr); }
};

// Where a control of the pane sits, in the pane's client coordinates.
plat::Point At(plat::Window& pane, int id) {
  plat::Window* c = pane.GetDlgItem(id);
  if (!c) return {-1, -1};
  plat::Rect r = c->GetWindowRect();
  plat::Rect p = pane.GetWindowRect();
  return {r.left - p.left, r.top - p.top};
}

struct Record : CDataContainer {
  void Serialize(SStreamRef&, uint8_t) override {}
};

}  // namespace

TEST(FormViewScrollTest, ATemplateScrollSizeIsKeptOnlyWhenAsked) {
  UiHarness ui;
  Desktop d;
  CQdViewFrame frame;
  ASSERT_TRUE(frame.Create(d.main, u"views"));
  ui.Show(d.main);
  const int tmpl = Id("IDD_FRAMES_VIEW");
  const plat::Size extent = GetDialogTemplateExtent(tmpl);
  ASSERT_GT(extent.cx, 200);
  ASSERT_GT(extent.cy, 150);
  CQdFormView plain(&frame, tmpl, {0, 0, 200, 150});
  ui.Process();
  EXPECT_EQ(plain.GetScrollTotal(), (plat::Size{10, 10}));
  EXPECT_FALSE(plain.HasScrollBar(true));
  EXPECT_FALSE(plain.HasScrollBar(false));

  CQdFormView kept(&frame, tmpl, {0, 0, 200, 150}, true);
  ui.Process();
  EXPECT_EQ(kept.GetScrollTotal(), extent) << "the template's own size";
  EXPECT_TRUE(kept.HasScrollBar(true));
  EXPECT_TRUE(kept.HasScrollBar(false));
  const int pressure = Id("IDC_FR_PRESSURE");
  plat::Point before = At(kept, pressure);
  kept.ScrollTo({30, 40});
  EXPECT_EQ(kept.GetScrollPosition().x, 30);
  EXPECT_EQ(kept.GetScrollPosition().y, 40);
  plat::Point after = At(kept, pressure);
  EXPECT_EQ(after.x, before.x - 30);
  EXPECT_EQ(after.y, before.y - 40);
  kept.ScrollTo({100000, 100000});
  EXPECT_LE(kept.GetScrollPosition().y, extent.cy) << "kept within the range";
}

TEST(FormViewScrollTest, AnEditorPageScrollsOverTheSizeItSets) {
  UiHarness ui;
  Desktop d;
  CContainer frame;
  ASSERT_TRUE(frame.CreateFrame({0, 0, 500, 400}, &d.main));
  Record rec;
  const int tmpl = Id("IDD_FRAMES_VIEW");
  auto* page = new CQdEditor(tmpl, &frame, &rec, CFileSpec(), {0, 0, 240, 160});
  frame.ShowPage(0);
  ui.Show(d.main);
  ui.Process();
  EXPECT_FALSE(page->HasScrollBar(true)) << "an editor does not keep its template's scroll size";
  const int op = Id("IDC_FR_OPERATOR");
  plat::Point home = At(*page, op);
  page->SetScrollSize({2000, 1500});
  ui.Process();
  EXPECT_TRUE(page->HasScrollBar(true));
  EXPECT_TRUE(page->HasScrollBar(false));
  page->ScrollTo({0, 120});
  EXPECT_EQ(At(*page, op).y, home.y - 120);
  page->SetScrollSize({10, 10});
  ui.Process();
  EXPECT_FALSE(page->HasScrollBar(true));
  EXPECT_EQ(At(*page, op).y, home.y) << "the controls are back in place";
}
