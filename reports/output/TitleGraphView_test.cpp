#include "reports/output/TitleGraphView.h"

#include <gtest/gtest.h>

#include "reports/framework/ReportTableData.h"
#include "reports/output/GraphDrawTestSupport.h"

TEST(TitleGraphView, SplitsAtThreeQuartersAndTwiceThat) {
  CReportTextData title;
  title.SetText(CFormattedText(u"Isotherm Linear Plot"));
  plat::MeasureContext mc;
  int clientWidth = 100000;  // one line: the title's own width
  CTitleGraphView v(&title, nullptr, clientWidth);
  v.Measure(mc);
  const int w = v.GetWidestWidth();
  ASSERT_GT(w, 0);
  const int exact = (4 * w + 2) / 3;  // trunc(0.75 x exact) == w
  ASSERT_EQ(w, static_cast<int>(0.75 * exact));
  struct {
    int width;
    int lines;
  } cases[] = {{exact + 2, 1}, {exact, 2}, {w, 2}, {(4 * w) / 6, 3}};
  for (const auto& c : cases) {
    clientWidth = c.width;
    bool heightChanged = false;
    v.Measure(mc, &heightChanged);
    EXPECT_EQ(c.lines, v.GetTitleLines()) << c.width;
  }
  clientWidth = exact;
  v.Measure(mc);
  ASSERT_EQ(2u, v.GetLines().size());
  EXPECT_EQ(u"Isotherm Linear", v.GetLines()[0]);
  EXPECT_EQ(u" Plot", v.GetLines()[1]);
}

TEST(TitleGraphView, DrawsAboveTheAreaWithTheSubtitleLines) {
  CReportTextData title, subtitle;
  title.SetText(CFormattedText(u"BET"));
  subtitle.SetText(CFormattedText(u"first\nsecond"));
  int clientWidth = 800;
  CTitleGraphView v(&title, &subtitle, clientWidth);
  CGraphLogContext dc;
  bool hc = false, wc = false;
  v.Measure(dc, &hc, &wc);
  EXPECT_TRUE(hc);
  EXPECT_TRUE(wc);
  v.Measure(dc, &hc, &wc);
  EXPECT_FALSE(hc);
  v.SetArea(100, 500, 700, 200);
  v.Draw(dc, 10);
  ASSERT_EQ(3u, dc.texts.size());
  EXPECT_EQ(200 - v.GetTotalHeight() - 10, dc.textAt[0].y);
  EXPECT_LT(dc.textAt[1].y, dc.textAt[2].y);
  EXPECT_LE(dc.textAt[2].y, 200);
}
