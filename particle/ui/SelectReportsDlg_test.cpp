#include "particle/ui/SelectReportsDlg.h"

#include <gtest/gtest.h>

#include "forms/QdListField.h"
#include "particle/ParticleReport.h"
#include "particle/ui/RptListSubEditor.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;

namespace {

std::shared_ptr<CParticleReport> Named(const char16_t* name) {
  auto r = std::make_shared<CParticleReport>();
  r->SetName(CStr(name));
  return r;
}

}  // namespace

// A list with an empty position and an unnamed report before the named
// ones: ticking a line changes the report shown on that line.
TEST(SelectReportsDlg, EachLineTicksItsOwnReport) {
  CParticleReportList list;
  list.Add(nullptr);
  list.Add(Named(u""));
  list.Add(Named(u"Size Table"));
  list.Add(Named(u"Cumulative Graph"));
  list.Reports()[3]->SetEnabled(0);
  UiHarness ui;
  CSelectReportsDlg dlg(nullptr, list);
  ui.OnNextModal([&](plat::Dialog& d) {
    plat::ListBox& box = *dlg.GetList();
    ASSERT_EQ(2, box.GetCount());
    EXPECT_EQ(1, plat::GetListCheck(box, 0));
    EXPECT_EQ(0, plat::GetListCheck(box, 1));
    // Each line is as high as its text in the list's font.
    EXPECT_GT(box.GetTextHeight(u"Size Table"), 0);
    EXPECT_EQ(box.GetItemHeight(0), box.GetTextHeight(u"Size Table"));
    EXPECT_EQ(box.GetItemHeight(1), box.GetTextHeight(u"Cumulative Graph"));
    plat::SimulateListClick(box, 1);
    plat::SimulateListCheckToggle(box, 1);
    plat::SimulateListClick(box, 0);
    plat::SimulateListCheckToggle(box, 0);
    EXPECT_TRUE(ui.Grab(d, UiHarness::OutputPath("particle-select-reports.png")));
    ui.Click(d, plat::IDOK);
  });
  EXPECT_TRUE(dlg.RunModal());
  EXPECT_EQ(list.Reports()[1]->GetEnabled(), 1);  // the unnamed report is untouched
  EXPECT_EQ(list.Reports()[2]->GetEnabled(), 0);
  EXPECT_EQ(list.Reports()[3]->GetEnabled(), 1);
}
