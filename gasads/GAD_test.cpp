#include "gasads/GAD.h"

#include <gtest/gtest.h>

#include "gasads/GasAdsTestSupport.h"
#include "gasads/GasCollPressTable.h"
#include "reports/framework/testing/ReportTypeFixtures.h"

namespace {

// The part of a sample a data set needs: report options over test report
// types (BET 103, t-plot 105, BJH desorption 107), a collected pressure table.
class CTestSample : public CGadSampleSource {
 public:
  CTestSample(const CReportListBase& prototypes, CStr file, CStr description)
      : options_(nullptr, prototypes), collected_(options_.GetReportList()), file_(std::move(file)),
        description_(std::move(description)) {}
  CFileSpec GetFileSpec() const override {
    CFileSpec s;
    s.Set(file_);
    return s;
  }
  CStr GetDescription() const override { return description_; }
  CReportOptionsBase* GetReportOptions() const override { return const_cast<reporttest::CTestOptions*>(&options_); }
  const CReportListBase* GetReportList() const override {
    return const_cast<reporttest::CTestOptions&>(options_).GetReportList();
  }
  CGasCollPressTable* GetCollectedPressTable() override { return &collected_; }

  reporttest::CTestOptions options_;
  CGasCollPressTable collected_;
  CStr file_, description_;
};

struct GadFixture : ::testing::Test {
  GadFixture() { gasadstest::FillList(prototypes, {103, 105, 107, -102}); }
  CReportListBase prototypes;
};

// a = 5 adsorption rows rising to 0.9, then d = 4 desorption rows falling;
// with `shared` the top point is stored once (8 rows), else twice (9 rows).
void Fill(GAD& g, bool shared) {
  const std::vector<double> rel = shared ? std::vector<double>{0.1, 0.3, 0.5, 0.7, 0.9, 0.6, 0.4, 0.2}
                                         : std::vector<double>{0.1, 0.3, 0.5, 0.7, 0.9, 0.9, 0.6, 0.4, 0.2};
  for (size_t i = 0; i < rel.size(); ++i)
    g.MainIsotherm().Add(CPressureData(rel[i] * 760, rel[i], 10 * rel[i] + (i >= 5 ? 1 : 0), 0, 0));
  g.adsorptionCount = 5;
  g.desorptionCount = 4;
}

TEST_F(GadFixture, Branches) {
  CTestSample s(prototypes, CStr(u"/data/a.smp"), CStr(u"one"));
  struct {
    bool shared;
    uint16_t desStart, both;
  } cases[] = {{true, 4, 8}, {false, 5, 9}};
  for (const auto& c : cases) {
    GAD g(s);
    Fill(g, c.shared);
    EXPECT_EQ(c.desStart, g.GetBranchStart(false));
    EXPECT_EQ(c.both, g.GetPointCount(false));
    EXPECT_EQ(5, g.GetPointCount(true));
    CQdPointTable pts;
    CPressureRange all(0, 1, 1);
    g.GetPoints(pts, 1, 107, all, GAD::kDesorption, true);
    ASSERT_EQ(4u, pts.size());
    EXPECT_EQ(g.MainIsotherm().GetRow(c.desStart).Value(1), pts[0].x);
    g.GetPoints(pts, 1, 107, all, GAD::kBoth, true);
    EXPECT_EQ(c.both, pts.size());
  }
}

TEST_F(GadFixture, ReportPointsApplyExclusionsAndTheSamplesRange) {
  CTestSample s(prototypes, CStr(u"/data/a.smp"), CStr(u"one"));
  GAD g(s);
  Fill(g, true);
  CQdPointTable pts;
  CReportType* bjh = g.FindReportType(107);
  CReportType* bet = g.FindReportType(103);
  ASSERT_TRUE(bjh && bet);
  EXPECT_EQ(nullptr, g.FindReportType(999));  // no report type of the options
  g.GetReportPoints(pts, 1, *bjh);
  EXPECT_EQ(8u, pts.size());
  g.GetReportPoints(pts, 1, *bet);
  EXPECT_EQ(5u, pts.size());

  bet->GetPressureRange().Set(0.2, 0.8, 1);
  g.MainIsotherm().GetRow(2).SetFlag(static_cast<uint32_t>(g.MainIsotherm().GetReportList().IndexOfId(103)), true);
  g.MainIsotherm().GetRow(1).ValueRef(4) = -1;
  g.GetReportPoints(pts, 3, *bet);
  ASSERT_EQ(1u, pts.size());  // 0.3 negative, 0.5 excluded, 0.1 and 0.9 outside
  EXPECT_NEAR(0.7 * 760, pts[0].x, 1e-9);

  std::vector<double> x, y;
  g.GetPointVectors(x, y, 1, 999, CPressureRange(0, 1, 1), GAD::kAdsorption);  // unknown id excludes nothing
  EXPECT_EQ(4u, x.size());
  // An absolute range compares column 3.
  g.GetPoints(pts, 1, 105, CPressureRange(0, 400, 0), GAD::kAdsorption, false);
  EXPECT_EQ(3u, pts.size());
}

TEST_F(GadFixture, Interpolation) {
  CTestSample s(prototypes, CStr(u"/data/a.smp"), CStr(u"one"));
  GAD g(s);
  Fill(g, true);
  const CPressureRange all(0, 1, 1);
  struct {
    const char* name;
    double p;
    bool interpolate;
    double wantP, wantQ;
    bool ok;
  } cases[] = {
      {"exact hit with interpolation", 0.5, true, 0.5, 5.0, true},
      {"beyond the last candidate", 0.95, true, 0.9, 9.0, true},
      {"before the first candidate", 0.05, true, 0.1, 1.0, true},
      {"nearest without interpolation", 0.32, false, 0.3, 3.0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    double p = c.p, q = -7;
    EXPECT_EQ(c.ok, g.InterpolateAt(p, q, 103, all, GAD::kAdsorption, c.interpolate));
    EXPECT_NEAR(c.wantP, p, 1e-12);
    EXPECT_NEAR(c.wantQ, q, 1e-9);
  }
  // Between candidates: the curve's value, inside its bracketing values.
  double p = 0.4, q = 0;
  ASSERT_TRUE(g.InterpolateAt(p, q, 103, all, GAD::kAdsorption, true));
  EXPECT_EQ(0.4, p);
  EXPECT_GT(q, 3.0);
  EXPECT_LT(q, 5.0);
  // Nothing in range: false, the quantity unchanged.
  p = 0.5, q = -3;
  EXPECT_FALSE(g.InterpolateAt(p, q, 103, CPressureRange(0.95, 0.99, 1), GAD::kAdsorption, true));
  EXPECT_EQ(-3, q);
}

TEST_F(GadFixture, LegendsExclusionsAndList) {
  CTestSample one(prototypes, CStr(u"/data/run.smp"), CStr(u"first"));
  CTestSample two(prototypes, CStr(u"/other/run.smp"), CStr(u"second"));
  GAD* a = new GAD(one);
  GAD* b = new GAD(two);
  EXPECT_NE(a->GetDescription(), b->GetDescription());
  EXPECT_NE(std::u16string::npos, a->GetDescription().Std().find(u"run"));

  Fill(*a, true);
  one.collected_.FillFromLists(std::vector<double>(8, 1), std::vector<double>(8, 0.5), std::vector<double>(8, 1),
                               std::vector<double>(8, 0), 4);
  a->SetPointExclusions(false, 107, {0, 1, 0, 1});
  std::vector<short> ex;
  a->GetPointExclusions(false, 107, ex);
  EXPECT_EQ((std::vector<short>{0, 1, 0, 1}), ex);
  const int32_t bit = one.collected_.Points().GetReportList().IndexOfId(107);
  EXPECT_TRUE(one.collected_.Points().GetRow(5).TestFlag(static_cast<uint32_t>(bit)));
  EXPECT_TRUE(one.collected_.Points().GetRow(7).TestFlag(static_cast<uint32_t>(bit)));
  EXPECT_FALSE(one.collected_.Points().GetRow(4).TestFlag(static_cast<uint32_t>(bit)));
  a->MainIsotherm().GetRow(0).SetFlag(static_cast<uint32_t>(bit), true);
  a->SyncExclusionsToSample(107);
  EXPECT_TRUE(one.collected_.Points().GetRow(0).TestFlag(static_cast<uint32_t>(bit)));

  NGasAds::GADList list;
  EXPECT_TRUE(list.InsertAt(a, 0));
  EXPECT_TRUE(list.InsertAt(b, 0));  // before
  GAD* c = new GAD(one);
  EXPECT_FALSE(list.InsertAt(c, 3));  // one beyond the count
  EXPECT_TRUE(list.InsertAt(c, 2));   // at the count: appended
  ASSERT_EQ(3, list.GetCount());
  EXPECT_EQ(b, list.GetAt(0));
  EXPECT_EQ(c, list.GetAt(2));
  EXPECT_EQ(3u, list.ReportData().size());
  EXPECT_TRUE(list.RemoveAt(2));
  EXPECT_FALSE(list.RemoveAt(2));
  EXPECT_NE(nullptr, GetGasLibUnitsContext());
  EXPECT_EQ(GetGasLibUnitsContext(), GetGasLibUnitsContext());
}

TEST_F(GadFixture, SeriesOfMultiSeriesData) {
  CTestSample s(prototypes, CStr(u"/data/a.smp"), CStr(u"one"));
  GAD g(s);
  // Main isotherm 0.1 0.5 0.9 0.4 (a = 3, d = 2, top shared), then a second
  // series rising to 0.8 and falling to 0.3.
  CPressureTable rows(s.GetReportList());
  for (double r : {0.1, 0.5, 0.9, 0.4, 0.2, 0.6, 0.8, 0.3})
    rows.Add(CPressureData(r * 760, r, r * 10, 0, 0));
  for (uint16_t i = 0; i < 4; ++i) g.MainIsotherm().Add(rows.GetRow(i));
  g.adsorptionCount = 3;
  g.desorptionCount = 2;
  EXPECT_EQ(1u, g.SeriesCount());
  g.BuildSeries(rows);
  ASSERT_TRUE(g.IsMultiSeries());
  ASSERT_EQ(2u, g.SeriesCount());
  EXPECT_EQ((std::vector<int32_t>{2, 6}), g.SeriesPeaks());
  EXPECT_EQ((std::vector<int32_t>{3, 7}), g.SeriesValleys());
  CQdPointTable rel, abs;
  g.GetSeriesPoints(rel, abs, 1, 0);
  ASSERT_EQ(4u, rel.size());  // rows 3 to 6
  EXPECT_EQ(0.4, rel[0].x);
  EXPECT_EQ(0.8 * 760, abs[3].x);
  g.GetSeriesPoints(rel, abs, 1, 1);
  EXPECT_EQ(2u, rel.size());
  g.GetSeriesPoints(rel, abs, 0, 0);
  EXPECT_TRUE(rel.empty());
  g.GetSeriesPoints(rel, abs, 2, 0);
  EXPECT_TRUE(rel.empty());
  g.GetAllSeriesPoints(rel, abs);
  EXPECT_EQ(8u, rel.size());
}

}  // namespace
