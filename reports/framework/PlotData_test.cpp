#include "reports/framework/PlotData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "core/Meta.h"
#include "core/Units.h"
#include "reports/framework/PointInterpolator.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "reports/framework/testing/ByteFixture.h"

using reporttest::SBytes;

TEST(PlotData, RecordDefaultsAndRoundTrip) {
  CPlotData p;
  EXPECT_EQ(1, p.GetFlag(kPlotAutoX));
  EXPECT_EQ(0, p.GetFlag(kPlotAllDataSets));
  EXPECT_EQ(1000.0, p.GetCorner(kPlotMaxCorner).y);
  p.SetFlag(kPlotAllDataSets, 1);
  p.Corner(kPlotMinCorner) = CQdPoint(0.05, 2);
  std::ostringstream os(std::ios::binary);
  ASSERT_TRUE(p.Save(os));
  ASSERT_EQ(47u, os.str().size());
  SBytes want;
  want.U8(1).U16(1).U16(1).U16(1).U16(1).U16(1).U16(2).F64(0.05).F64(2).U16(2).F64(1.0).F64(1000.0);
  EXPECT_EQ(want.s, os.str());
  CPlotData back;
  std::istringstream in(os.str());
  ASSERT_TRUE(back.Load(in));
  EXPECT_EQ(1, back.GetFlag(kPlotAllDataSets));
  EXPECT_EQ(0.05, back.GetCorner(kPlotMinCorner).x);
  // Another version is refused.
  std::string v2 = os.str();
  v2[0] = 2;
  std::istringstream in2(v2);
  EXPECT_FALSE(back.Load(in2));
  std::istringstream cut(os.str().substr(0, 30));
  EXPECT_FALSE(back.Load(cut));
}

TEST(PlotData, LegacySettingsAndAxisRanges) {
  struct Case {
    uint8_t branch;
    int first, second, mode;
  };
  for (Case c : {Case{0, 1, 1, 3}, Case{1, 0, 1, 2}, Case{2, 1, 0, 1}, Case{7, 0, 0, 3}}) {
    CPlotData p;
    p.FromLegacy({c.branch, 0, 0, 10, 500});
    EXPECT_EQ(c.first, p.GetFlag(kPlotFirstBranch));
    EXPECT_EQ(c.second, p.GetFlag(kPlotSecondBranch));
    EXPECT_EQ(c.mode, p.GetPlotMode());
    EXPECT_EQ(1, p.GetFlag(kPlotAutoX));
    EXPECT_EQ(0, p.GetFlag(kPlotAutoY));
    EXPECT_EQ(10.0, p.GetCorner(kPlotMinCorner).y);
    EXPECT_EQ(500.0, p.GetCorner(kPlotMaxCorner).y);
    EXPECT_EQ(1.0, p.GetCorner(kPlotMaxCorner).x);  // x automatic: limits kept
  }
  CPlotData p;
  p.SetFlag(kPlotFirstBranch, 0);
  p.SetAxisRanges(0.1f, 0.3f, 0, 0);
  EXPECT_EQ(0, p.GetFlag(kPlotFirstBranch));
  EXPECT_EQ(0, p.GetFlag(kPlotAutoX));
  EXPECT_FLOAT_EQ(0.3f, static_cast<float>(p.GetCorner(kPlotMaxCorner).x));
  EXPECT_EQ(1, p.GetFlag(kPlotAutoY));
  CPlotData q;
  q.Assign(p);
  EXPECT_EQ(p.GetCorner(kPlotMaxCorner).x, q.GetCorner(kPlotMaxCorner).x);
  EXPECT_EQ(CStr(10400u), CPlotData::FlagLabel(5));
  EXPECT_EQ(CStr(10400u), CPlotData::ScaleLabel(2));
  EXPECT_EQ(CStr(10400u), CPlotData::XAxisLabel(5));
}

TEST(PlotData, AxisDataTable) {
  CPlotData p;
  p.SetAxisRanges(0.05f, 0.3f, 0, 0);
  CReportPageData page(CStr(u"p"));
  CReportTableData* t = p.BuildAxisData(page, nullptr, NoUnits(), NoUnits(), CStr(u"BET"), true, true, true);
  ASSERT_EQ(2u, t->GetColumnCount());
  EXPECT_EQ(CStr(u"BET axis data"), t->GetTitleText());
  // Branches, all data sets, automatic x, x range, automatic y.
  ASSERT_EQ(6u, t->GetColumn(0)->GetData()->GetCount());
  EXPECT_EQ(CStr(1910u), t->GetColumn(0)->GetCellText(4));
  // "low to high unit"; without a unit the blank before it stays.
  EXPECT_EQ(CStr(u"0.050 to 0.300 "), t->GetColumn(1)->GetCellText(4));
  EXPECT_EQ(CStr(1908u), t->GetColumn(0)->GetCellText(5));
  EXPECT_EQ(CStr(3569u), NMeta::FindMetaData(typeid(CPlotData)).label());
  CReportTableData* u = p.BuildAxisData(page, t, NoUnits(), NoUnits(), CStr(u"X"), false, false, true);
  EXPECT_EQ(3u, u->GetColumn(0)->GetData()->GetCount());
  EXPECT_EQ(t, u->GetAnchor());
}

// Expected values: reference/akima_reference.py, an independent numpy
// evaluation of the same pieces, appended ends and clamp.
TEST(PointInterpolator, InteriorSegmentsMatchTheReference) {
  const std::vector<CQdPoint> pts = {{0.05, 100}, {0.10, 120}, {0.15, 128}, {0.20, 133},
                                     {0.25, 150}, {0.30, 152}, {0.40, 170}};
  const std::vector<std::pair<double, double>> expected = {
      {0.06, 105.0752}, {0.075, 111.95}, {0.12, 123.68959999999998}, {0.149, 127.86975280000001},
      {0.175, 130.4375}, {0.21, 135.42315789473682}, {0.24, 147.49263157894737}, {0.27, 150.92378947368422},
      {0.33, 157.40000000000001}, {0.39, 168.19999999999999},
  };
  CPointInterpolator up;
  ASSERT_TRUE(up.Build(pts, 7, 0, 0, false, false));
  EXPECT_EQ(9, up.GetCount());
  for (const auto& [x, y] : expected) EXPECT_NEAR(y, up.Interpolate(x), 1e-9) << x;
  // Backwards through the cached segment gives the same values.
  for (auto it = expected.rbegin(); it != expected.rend(); ++it) EXPECT_NEAR(it->second, up.Interpolate(it->first), 1e-9);
  // The same points listed with falling x, and with x in the second column.
  std::vector<CQdPoint> down(pts.rbegin(), pts.rend()), swapped;
  for (const auto& p : pts) swapped.push_back(CQdPoint(p.y, p.x));
  CPointInterpolator d, s;
  ASSERT_TRUE(d.Build(down, 7, 1, 0, false, false));
  ASSERT_TRUE(s.Build(swapped, 7, 0, 1, false, false));
  for (const auto& [x, y] : expected) {
    EXPECT_NEAR(y, d.Interpolate(x), 1e-9);
    EXPECT_NEAR(y, s.Interpolate(x), 1e-9);
  }
  // No extrapolation at either end.
  EXPECT_EQ(100.0, up.Interpolate(0.01));
  EXPECT_EQ(170.0, up.Interpolate(0.9));
  EXPECT_EQ(120.0, up.Interpolate(0.10));
}

TEST(PointInterpolator, NeverOvershootsItsSegment) {
  // A step: a plain cubic through it would overshoot.
  std::vector<CQdPoint> pts = {{0, 0}, {1, 0}, {2, 0}, {3, 10}, {4, 10}, {5, 10}};
  CPointInterpolator ip;
  ASSERT_TRUE(ip.Build(pts, 6, 0, 0, false, false));
  for (double x = 0; x <= 5; x += 0.01) {
    const double y = ip.Interpolate(x);
    EXPECT_GE(y, 0.0);
    EXPECT_LE(y, 10.0);
    if (x < 2) {
      EXPECT_EQ(0.0, y);
    }
  }
}

TEST(PointInterpolator, SelectionEdgeCases) {
  // A repeated x keeps the first point of its run.
  std::vector<CQdPoint> rep = {{1, 1}, {2, 2}, {2, 9}, {3, 3}, {4, 4}};
  CPointInterpolator a;
  ASSERT_TRUE(a.Build(rep, 5, 0, 0, false, false));
  EXPECT_EQ(6, a.GetCount());
  EXPECT_EQ(2.0, a.GetKeptPoints()[2].y);
  EXPECT_NEAR(2.5, a.Interpolate(2.5), 1e-12);  // a straight run stays straight

  // A single point answers its y everywhere.
  CPointInterpolator one;
  ASSERT_TRUE(one.Build({{5, 42}}, 1, 0, 0, false, false));
  EXPECT_TRUE(one.IsValid());
  EXPECT_EQ(42.0, one.Interpolate(-100));
  EXPECT_EQ(42.0, one.Interpolate(100));
  std::vector<CQdPoint> same = {{1, 3}, {1, 4}, {1, 5}};
  ASSERT_TRUE(one.Build(same, 3, 0, 0, false, false));
  EXPECT_EQ(3.0, one.Interpolate(7));

  // Refused: too few points in the table, a maximum below 3, nothing.
  CPointInterpolator bad;
  EXPECT_FALSE(bad.Build(rep, 6, 0, 0, false, false));
  EXPECT_FALSE(bad.Build(rep, 5, 0, 0, false, false, 2));
  EXPECT_FALSE(bad.Build({}, 0, 0, 0, false, false));
  EXPECT_EQ(0.0, bad.Interpolate(1));

  // Log space: non-positive coordinates become -9.
  CPointInterpolator lg;
  CQdPoint out;
  ASSERT_TRUE(lg.Build({{100, 0}, {1000, 10}}, 2, 0, 0, true, true));
  lg.TransformPoint(CQdPoint(0, -1), out);
  EXPECT_EQ(-9.0, out.x);
  EXPECT_EQ(-9.0, out.y);
  EXPECT_EQ(2.0, lg.GetKeptPoints()[1].x);
  EXPECT_EQ(-9.0, lg.GetKeptPoints()[1].y);

  // Decimation: at most the maximum count, every step-th input point.
  std::vector<CQdPoint> many;
  for (int i = 0; i < 100; ++i) many.push_back(CQdPoint(i, std::sqrt(double(i))));
  CPointInterpolator dec;
  ASSERT_TRUE(dec.Build(many, 100, 0, 0, false, false, 10));
  EXPECT_EQ(9 + 2, dec.GetCount());
  EXPECT_EQ(1.0, dec.GetKeptPoints()[2].x);
  EXPECT_EQ(11.0, dec.GetKeptPoints()[3].x);
}

#include "core/Meta.h"
#include "reports/framework/BaseReport.h"
#include "reports/framework/OverlayList.h"

TEST(ReportRecordsMeta, RecordsDescribeTheirMembers) {
  CPlotData p;
  NMeta::SMeta m = NMeta::Walk(p);
  ASSERT_EQ(2u, m.members.size());
  EXPECT_EQ(CStr(3561u), m.members[0].label);
  ASSERT_EQ(5u, m.members[0].members.size());
  EXPECT_EQ(CStr(u"1"), m.members[0].members[0].value);
  EXPECT_EQ(CStr(3571u), m.members[1].label);

  CBaseReport b;
  NMeta::SMeta mb = NMeta::Walk(b);
  ASSERT_EQ(1u, mb.members.size());
  EXPECT_EQ(CStr(3635u), mb.members[0].label);
  EXPECT_EQ(CStr(u"1"), mb.members[0].value);

  OverlayList o;
  o.SetFile(1, CStr(u"C:\\b.smp"));
  NMeta::SMeta mo = NMeta::Walk(o);
  ASSERT_EQ(2u, mo.members.size());
  ASSERT_EQ(25u, mo.members[0].members.size());
  EXPECT_EQ(CStr(u"C:\\b.smp"), mo.members[0].members[1].value);
}
