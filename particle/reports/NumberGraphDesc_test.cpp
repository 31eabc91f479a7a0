#include "particle/reports/NumberGraphDesc.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <vector>

#include "core/StreamUtil.h"
#include "particle/CumulativeVsSize.h"
#include "particle/PreparedData.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"

namespace {

using namespace NPartlib;

TEST(NumberGraphDesc, OlderRecordAndOneTestWithoutOverlay) {
  CPartReportOpt options;
  CSpecificNumber graph(options, nullptr);
  graph.xKind = 2;
  graph.overlay = 2;
  std::ostringstream v2;
  ASSERT_TRUE(graph.Save(v2));
  // Version 1: no x-axis kind and no phi or velocity axes.
  CSpecificNumber probe(options, nullptr);
  std::ostringstream axis;
  ASSERT_TRUE(probe.GetYAxisOptions().Save(axis));
  std::ostringstream v1;
  v1.put(1);
  zad::WriteLE<uint16_t>(v1, 1);
  zad::WriteLE<uint16_t>(v1, 1);
  zad::WriteLE<uint16_t>(v1, 2);
  v1 << axis.str() << axis.str();
  CSpecificNumber old(options, nullptr);
  old.xKind = 1;
  std::istringstream in1(v1.str());
  ASSERT_TRUE(old.Load(in1));
  EXPECT_EQ(old.xKind, 0);
  EXPECT_EQ(old.style, 1);
  EXPECT_EQ(old.overlay, 2);
  CSpecificNumber back(options, nullptr);
  std::istringstream in2(v2.str());
  ASSERT_TRUE(back.Load(in2));
  EXPECT_EQ(back.xKind, 2);
  std::istringstream cut(v2.str().substr(0, v2.str().size() - 2));
  EXPECT_FALSE(back.Load(cut));

  // One test: its curve only, titled by the test; no count below one.
  CCumulativeVsSize table(3);
  table.Assign(3, {1.0, 0.5, 0.0}, {1, 2, 4});
  CPreparedData data;
  data.AddTest(CBasePreparedTestData::CreateFromTable(table, 1.0));
  options.SetTestSelection(9);
  CNumberInInterval counts(options, nullptr);
  counts.overlay = 2;
  CReportPageData page(CStr(u"n"));
  auto* g = static_cast<CReportGraphData*>(counts.BuildDataPage(data, page, nullptr));
  ASSERT_EQ(g->GetCurves().size(), 1u);
  EXPECT_EQ(g->GetCurve(0)->GetTitle(), CStr(u"Test 1"));
  for (double y : g->GetCurve(0)->GetYData()->GetNumbers()) EXPECT_GE(y, 1.0);
}

}  // namespace

namespace {

// A stored style or overlay past the names the options table prints them
// by refuses the record.
TEST(NumberGraphDesc, ChoicesBeyondTheirNamesRefuseTheRecord) {
  NPartlib::CPartReportOpt options;
  NPartlib::CSpecificNumber graph(options, nullptr);
  graph.xKind = 2;
  graph.style = 1;
  graph.overlay = 3;
  std::ostringstream saved;
  ASSERT_TRUE(graph.Save(saved));
  const std::string good = saved.str();
  const std::string marker("\x02\x00\x01\x00\x03\x00", 6);
  const size_t at = good.find(marker);
  ASSERT_NE(at, std::string::npos);
  for (size_t field : {size_t{0}, size_t{2}, size_t{4}}) {
    SCOPED_TRACE(field);
    std::string bad = good;
    bad[at + field] = '\x09';
    NPartlib::CSpecificNumber back(options, nullptr);
    std::istringstream in(bad);
    EXPECT_FALSE(back.Load(in));
  }
  NPartlib::CSpecificNumber back(options, nullptr);
  std::istringstream in(good);
  ASSERT_TRUE(back.Load(in));
  EXPECT_EQ(back.overlay, 3);
}

}  // namespace
