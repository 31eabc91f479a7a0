#include "reports/framework/ReportModel.h"

#include <gtest/gtest.h>

#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportHeaderData.h"
#include "reports/framework/ReportTableData.h"

namespace {

class CRecorder : public TUpdateViewBase<CReportDataItemBase> {
 public:
  void OnUpdate(int code) override { codes.push_back(code); }
  std::vector<int> codes;
};

class CPageRecorder : public TUpdateViewBase<CReportPageData> {
 public:
  void OnUpdate(int code) override { codes.push_back(code); }
  std::vector<int> codes;
};

TEST(ReportModel, ChangesNotifyOnlyWhenSomethingChanged) {
  CReportTextData item;
  CRecorder r;
  r.Attach(&item);
  item.SetRect(CRect4{75, 0, 174, 49}, true);
  item.SetRect(CRect4{75, 0, 174, 49}, true);  // same rectangle
  item.MoveTo(75, 0, true);                      // same corner
  item.SetSize(100, 50, true);                   // same size
  EXPECT_EQ((std::vector<int>{kUpdateRectSet}), r.codes);
  item.MoveTo(80, 10, true);
  EXPECT_EQ((CRect4{80, 10, 179, 59}), item.GetRect());
  item.SetSize(20, 30, false);
  EXPECT_EQ((CRect4{80, 10, 99, 39}), item.GetRect());
  item.SetRect(CRect4{75, 0, 75, 0}, false);
  item.SetSize(200, 40, true);
  EXPECT_EQ(274, item.GetRect().right);
  EXPECT_EQ(39, item.GetRect().bottom);
  EXPECT_EQ((std::vector<int>{kUpdateRectSet, kUpdateMoved, kUpdateResized}), r.codes);
}

TEST(ReportModel, DestroyingAnItemDetachesItsObservers) {
  CRecorder r;
  {
    CReportTextData item;
    r.Attach(&item);
    EXPECT_EQ(&item, r.GetObserved());
    EXPECT_EQ(1u, item.GetObserverCount());
  }
  EXPECT_EQ(nullptr, r.GetObserved());
  CReportTextData a, b;
  r.Attach(&a);
  r.Attach(&b);  // moves over
  EXPECT_EQ(0u, a.GetObserverCount());
  EXPECT_EQ(1u, b.GetObserverCount());
}

TEST(ReportModel, PlacementRefusesEveryCycle) {
  CReportTextData a, b, c;
  EXPECT_EQ(0, a.PlaceAfter(nullptr, 5));
  EXPECT_EQ(0, a.PlaceAfter(&a, 5));
  EXPECT_EQ(1, a.PlaceAfter(&b, 5));
  EXPECT_EQ(0, b.PlaceAfter(&a, 5));  // one step back
  EXPECT_EQ(1, b.PlaceAfter(&c, 5));
  EXPECT_EQ(0, c.PlaceAfter(&a, 5));  // a below b below c: c below a closes a cycle
  EXPECT_EQ(CReportDataItemBase::kFree, c.GetVertMode());
  EXPECT_EQ(0, c.PlaceRightOf(&c, 1));
  EXPECT_EQ(1, a.PlaceRightOf(&b, 1));
  EXPECT_EQ(1, b.PlaceRightOf(&c, 1));
  EXPECT_EQ(0, c.PlaceRightOf(&a, 1));
  EXPECT_EQ(0, c.PlaceRightOf(&b, 1));
}

TEST(ReportModel, FirstDependantIsTheFirstPlaced) {
  CReportTextData anchor, first, second;
  CRecorder r;
  r.Attach(&first);
  first.PlaceAfter(&anchor, 12);
  second.PlaceAfter(&anchor, 12);
  EXPECT_EQ(&first, anchor.GetFirstBelow());
  EXPECT_EQ(&anchor, second.GetAnchor());
  EXPECT_EQ((std::vector<int>{kUpdatePlacement}), r.codes);
  EXPECT_FALSE(anchor.IsFreeStanding());
  first.ClearAnchor();
  EXPECT_TRUE(first.IsFreeStanding());
  EXPECT_EQ(&first, anchor.GetFirstBelow());  // the former anchor keeps its pointer
}

TEST(ReportModel, SortItemsPutsHeadersFirstThenByTop) {
  CReportPageData page(CStr(u"p"));
  CReportTableData* table = page.AddTable();
  table->SetRect(CRect4{75, 100, 775, 150}, false);
  CReportHeaderData* header = page.AddHeader();
  header->SetRect(CRect4{75, 300, 775, 350}, false);
  CReportTextData* text = page.AddText();
  text->SetRect(CRect4{75, 100, 775, 120}, false);
  page.SortItems();
  ASSERT_EQ(3u, page.GetItemCount());
  EXPECT_EQ(header, page.GetItem(0));
  EXPECT_EQ(table, page.GetItem(1));
  EXPECT_EQ(text, page.GetItem(2));
  EXPECT_EQ(header, page.GetHeader());
}

TEST(ReportModel, PagesAndGraphs) {
  CReportModel model(CStr(u"Report"));
  EXPECT_TRUE(model.IsEmpty());
  auto first = model.AddPage(CStr(u"BET"));
  auto second = model.AddPage(CStr(u"BET"));
  EXPECT_EQ(first, model.FindPage(CStr(u"BET")));
  EXPECT_EQ(nullptr, model.FindPage(CStr(u"bet")));
  EXPECT_FALSE(model.HasMarkedPage());
  second->MarkForExport();
  EXPECT_TRUE(model.HasMarkedPage());

  CPageRecorder pr;
  pr.Attach(first.get());
  CReportGraphData* g = first->AddGraph(nullptr, 75, 775);
  EXPECT_EQ((CRect4{75, 0, 775, 650}), g->GetRect());
  EXPECT_TRUE(g->IsFreeStanding());
  CReportGraphData* g2 = first->AddGraph(g, 75, 775);
  EXPECT_EQ(g, g2->GetAnchor());
  EXPECT_EQ(6, g2->GetVertGap());
  EXPECT_EQ((std::vector<int>{0, 0}), pr.codes);
  first->ClearItems();
  EXPECT_EQ(0u, first->GetItemCount());
  EXPECT_EQ(nullptr, first->GetHeader());
}

TEST(ReportModel, LayoutFollowsTheAnchorChains) {
  CReportPageData page(CStr(u"p"));
  CReportTextData* a = page.AddText();
  a->SetRect(CRect4{75, 10, 374, 109}, false);
  CReportTextData* right = page.AddText();  // beside a, taller
  right->SetRect(CRect4{0, 10, 99, 209}, false);
  right->PlaceRightOf(a, 25);
  CReportTextData* below = page.AddText();
  below->SetRect(CRect4{75, 0, 775, 49}, false);
  CReportTextData* third = page.AddText();
  third->SetRect(CRect4{75, 0, 775, 19}, false);
  // Placed before its anchor in the item list: anchors are laid out first.
  third->PlaceAfter(below, 6);
  below->PlaceAfter(a, 12);
  CRecorder r;
  r.Attach(below);
  page.LayoutPage();
  EXPECT_EQ(399, right->GetRect().left);  // 374 + 25
  EXPECT_EQ(10, right->GetRect().top);
  EXPECT_EQ(209 + 1 + 12, below->GetRect().top);  // the row's lowest bottom
  EXPECT_EQ(75, below->GetRect().left);
  EXPECT_EQ(below->GetRect().bottom + 1 + 6, third->GetRect().top);
  EXPECT_EQ((std::vector<int>{kUpdateMoved}), r.codes);
  page.LayoutPage();  // a second layout moves nothing
  EXPECT_EQ((std::vector<int>{kUpdateMoved}), r.codes);
}

}  // namespace
