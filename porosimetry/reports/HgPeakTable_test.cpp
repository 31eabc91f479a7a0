// The peak-table options in versions 1 and 2, and the summary's peak table
// over a two-peak log-normal mixture: one peak at each mode, the shares of
// the two populations, and a table without rows for data without points.
#include "porosimetry/reports/HgPeakTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "porosimetry/reports/PorosimetrySummary.h"
#include "porosimetry/reports/testing/PoroSampleFixture.h"
#include "porosimetry/reports/testing/SummaryRecordBytes.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"

TEST(HgPeakTableRecord, VersionOneLeavesTheSecondListAndVersionTwoReadsIt) {
  CHgPeakTable t;
  t.secondRanges = {{1, 2}};
  t.poreRanges = {{3, 4}, {5, 6}};
  std::istringstream v1(hgsumbytes::PeakTable(1, 1, 1, 8));
  ASSERT_TRUE(t.Load(v1));
  EXPECT_EQ(t.mode, 1);
  EXPECT_EQ(t.xKind, 1);
  ASSERT_EQ(t.poreRanges.size(), 1u);
  EXPECT_EQ(t.poreRanges[0].second, 1000);
  ASSERT_EQ(t.secondRanges.size(), 1u) << "kept";
  EXPECT_EQ(t.valleyPercent.GetValue(), 8);
  EXPECT_EQ(t.minimumPeakPercent.GetValue(), 7.5);
  std::istringstream v2(hgsumbytes::PeakTable(2, 0, 0, 6));
  ASSERT_TRUE(t.Load(v2));
  ASSERT_EQ(t.secondRanges.size(), 2u);
  EXPECT_EQ(t.secondRanges[1].first, 10);
  std::ostringstream os;
  ASSERT_TRUE(t.Save(os));
  EXPECT_EQ(os.str(), hgsumbytes::PeakTable(2, 0, 0, 6));
  // A count far past the data fails at the data's end.
  std::string big = hgsumbytes::PeakTable(2, 0, 0, 6);
  big[5] = '\xff';
  big[6] = '\xff';
  std::istringstream bad(big);
  EXPECT_FALSE(t.Load(bad));
  EXPECT_TRUE(t.poreRanges.empty()) << "reset";
  EXPECT_EQ(t.valleyPercent.GetValue(), 5.0);
}

class HgPeakTableOnData : public zadtest::PoroSampleFixture {};

TEST_F(HgPeakTableOnData, TwoLogNormalPopulationsGiveTwoPeaksAtTheirDiameters) {
  sample->GetJaxtilSampleInfo()->GetMass().SetSampleMass(1.0);
  CJaxtilPreparedData probe(sample.get(), nullptr);
  const double K = probe.PressureToDiameter(true, 1.0);  // angstrom psia
  const double d1 = 20000, d2 = 200, s = 0.25, v1 = 0.3, v2 = 0.6;  // mL/g
  auto cdf = [](double z) { return 0.5 * std::erfc(-z / std::sqrt(2.0)); };
  std::vector<zadtest::SRawPoint> run;
  for (int i = 0; i <= 160; ++i) {
    const double p = 1.0 * std::pow(10.0, i * 0.025);
    const double d = K / p;
    const double v = v1 * (1 - cdf((std::log(d) - std::log(d1)) / s)) + v2 * (1 - cdf((std::log(d) - std::log(d2)) / s));
    run.push_back({p, v});
  }
  SetRuns({run});
  CJaxtilPreparedData data(sample.get(), nullptr);
  ASSERT_TRUE(data.Compute(false));
  CPorosimetrySummary summary;
  summary.ComputeResults(data, false);
  CReportPageData page(CStr(u"p"));
  summary.AddPeakTable(data, page, nullptr);
  CReportTableData* peaks = nullptr;
  for (size_t i = 0; i < page.GetItemCount(); ++i)
    if (auto* t = dynamic_cast<CReportTableData*>(page.GetItem(i)); t && t->GetColumnCount() == 7) peaks = t;
  ASSERT_NE(peaks, nullptr);
  ASSERT_EQ(peaks->GetColumn(5)->GetData()->GetCount(), 2u);
  const std::vector<double>& at = peaks->GetColumn(5)->GetData()->GetNumbers();
  const std::vector<double>& share = peaks->GetColumn(3)->GetData()->GetNumbers();
  // The larger pores fill first: the first peak is the wide population.
  EXPECT_NEAR(std::log(at[0]), std::log(d1), 0.05) << at[0];
  EXPECT_NEAR(std::log(at[1]), std::log(d2), 0.05) << at[1];
  // The two runs share the whole intrusion between them.
  EXPECT_NEAR(share[0] + share[1], 100, 0.5);
  // Each peak lies between its bounds, the column headed as the lower bound
  // holding the smaller diameter.
  const std::vector<double>& first = peaks->GetColumn(1)->GetData()->GetNumbers();
  const std::vector<double>& second = peaks->GetColumn(2)->GetData()->GetNumbers();
  for (size_t j = 0; j < 2; ++j) {
    EXPECT_LT(first[j], at[j]);
    EXPECT_GT(second[j], at[j]);
  }
  EXPECT_EQ(peaks->GetColumn(1)->GetTitleText(false).ToUtf8().rfind("Lower", 0), 0u)
      << peaks->GetColumn(1)->GetTitleText(false).ToUtf8();
  EXPECT_EQ(peaks->GetColumn(2)->GetTitleText(false).ToUtf8().rfind("Upper", 0), 0u)
      << peaks->GetColumn(2)->GetTitleText(false).ToUtf8();
  // The bounds and the diameters name their unit once, the one their values
  // are shown in.
  for (uint16_t c : {1, 2, 4, 5}) {
    const std::string title = peaks->GetColumn(c)->GetTitleText(true).ToUtf8();
    const std::string unit = "(" + peaks->GetColumn(c)->GetFormat().units.GetLabel().ToUtf8() + ")";
    ASSERT_GT(unit.size(), 2u) << title;
    EXPECT_NE(title.find(unit), std::string::npos) << title;
    EXPECT_EQ(title.find(unit), title.rfind(unit)) << title;
    EXPECT_EQ(title.find('('), title.rfind('(')) << title;
  }
}

TEST_F(HgPeakTableOnData, DataWithoutPointsGiveAnEmptyTable) {
  CJaxtilPreparedData data(sample.get(), nullptr);
  data.Compute(false);
  CPorosimetrySummary summary;
  CReportPageData page(CStr(u"p"));
  summary.AddPeakTable(data, page, nullptr);
  bool found = false;
  for (size_t i = 0; i < page.GetItemCount(); ++i)
    if (auto* t = dynamic_cast<CReportTableData*>(page.GetItem(i)); t && t->GetColumnCount() == 7) {
      found = true;
      EXPECT_EQ(t->GetColumn(0)->GetData()->GetCount(), 0u);
    }
  EXPECT_TRUE(found);
}

TEST(HgPeakTableRanges, ProposedRangesAndTheOrderOfBounds) {
  const CFmtNum& f = NHgPoro::HGPoreSizeFmt();
  auto same = [](SHgPeakRange r, double a, double b) { return std::fabs(r.first - a) < 1e-9 && std::fabs(r.second - b) < 1e-9; };
  std::vector<SHgPeakRange> one = {{10, 100}};
  EXPECT_TRUE(same(CHgPeakTable::SuggestRange(one, 1, f), 1, 10)) << "appended: adjacent below, same ratio";
  EXPECT_TRUE(same(CHgPeakTable::SuggestRange(one, 0, f), 100, 1000)) << "before: adjacent above";
  std::vector<SHgPeakRange> two = {{100, 1000}, {1, 10}};
  EXPECT_TRUE(same(CHgPeakTable::SuggestRange(two, 1, f), 32.5, 55)) << "the upper half of the gap";
  const SHgPeakRange none = CHgPeakTable::SuggestRange({}, 0, f);
  EXPECT_EQ(none.first, f.defaultValue);
  // Row 0's first bound not below row 1's second; the last row's second
  // bound not above the first bound before it; first below second.
  std::vector<SHgPeakRange> l = {{100, 1000}, {1, 10}};
  EXPECT_FALSE(CHgPeakTable::ValidateBound(l, 0, 0, 5, f));
  EXPECT_FALSE(CHgPeakTable::ValidateBound(l, 1, 1, 200, f));
  EXPECT_FALSE(CHgPeakTable::ValidateBound(l, 0, 0, 2000, f));
  EXPECT_TRUE(CHgPeakTable::ValidateBound(l, 0, 0, 50, f));
  EXPECT_EQ(l[0].first, 50) << "stored";
  EXPECT_TRUE(CHgPeakTable::ValidateBound(l, 1, 1, 40, f));
  EXPECT_EQ(l[1].second, 40);
}

TEST_F(HgPeakTableOnData, AUserRangeOverDataWithoutIntrusionShowsNoShareOfIt) {
  sample->GetJaxtilSampleInfo()->GetMass().SetSampleMass(1.0);
  SetRuns({{{10, 0.0}, {100, 0.0}, {1000, 0.0}, {10000, 0.0}}});
  CJaxtilPreparedData data(sample.get(), nullptr);
  ASSERT_TRUE(data.Compute(false));
  CPorosimetrySummary summary;
  summary.m_PeakTable.mode = 1;
  summary.m_PeakTable.poreRanges = {{100, 1e7}};
  CReportPageData page(CStr(u"p"));
  summary.AddPeakTable(data, page, nullptr);
  for (size_t i = 0; i < page.GetItemCount(); ++i)
    if (auto* t = dynamic_cast<CReportTableData*>(page.GetItem(i)); t && t->GetColumnCount() == 7) {
      ASSERT_EQ(t->GetColumn(3)->GetData()->GetCount(), 1u);
      EXPECT_EQ(t->GetColumn(3)->GetCellText(0), CStr(19656u)) << "no division by a zero total";
    }
}
