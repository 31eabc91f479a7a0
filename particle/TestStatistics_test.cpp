// Moments, peaks and spreads of prepared distributions; the moments of a
// log-normal mass distribution over the standard classes checked against
// numpy in tests/particle_oracle.py.
#include "particle/TestStatistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "particle/CumulativeVsSize.h"
#include "particle/ParticleQuantities.h"
#include "particle/ParticleSizeList.h"
#include "particle/PeakFindingOptions.h"
#include "particle/PreparedData.h"
#include "particle/StatVariableTable.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"

namespace {

using NPartlib::CBasePreparedTestData;
using NPartlib::CPreparedData;
using NPartlib::CTestStatistics;

std::vector<std::vector<double>> AskStatisticsOracle(const std::string& questions) {
  const std::string script = plat::JoinPath(plat::testing::SourceDir(), "tests/particle_oracle.py");
  plat::testing::TempDir dir;
  const std::string in = dir.File("q.txt");
  FILE* f = std::fopen(in.c_str(), "w");
  if (!f) return {};
  std::fputs(questions.c_str(), f);
  std::fclose(f);
  FILE* p = popen(("/usr/bin/python3 '" + script + "' < '" + in + "' 2>/dev/null").c_str(), "r");
  if (!p) return {};
  std::vector<std::vector<double>> rows;
  char line[4096];
  while (std::fgets(line, sizeof line, p)) {
    std::istringstream ls(line);
    std::vector<double> row;
    double v = 0;
    while (ls >> v) row.push_back(v);
    rows.push_back(row);
  }
  pclose(p);
  return rows;
}

std::shared_ptr<CBasePreparedTestData> Table(const std::vector<double>& sizes, const std::vector<double>& values) {
  CCumulativeVsSize table(3);
  table.Assign(3, values, sizes);
  return CBasePreparedTestData::CreateFromTable(table, 1.0);
}

// Mass coarser than each standard class size for log-normal modes of
// geometric means dg and spread sg, weighted by share.
std::shared_ptr<CBasePreparedTestData> LogNormal(const std::vector<std::pair<double, double>>& modes, double sg) {
  const std::vector<double>& sizes = CStdClasses40PerDecade::Shared().Values();
  std::vector<double> coarser;
  for (double s : sizes) {
    double v = 0;
    for (const auto& [dg, share] : modes)
      v += share * 0.5 * std::erfc(std::log(s / dg) / (std::sqrt(2.0) * std::log(sg)));
    coarser.push_back(v);
  }
  return Table(sizes, coarser);
}

TEST(TestStatistics, MomentsOfALogNormalOnEveryScaleMatchNumpy) {
  std::ostringstream q;
  for (int scale = 0; scale < 5; ++scale) q << "M 20 2 " << scale << '\n';
  const auto rows = AskStatisticsOracle(q.str());
  ASSERT_EQ(rows.size(), 5u) << "python3 with numpy did not answer";
  CPreparedData data;
  data.AddTest(LogNormal({{20.0, 1.0}}, 2.0));
  for (uint16_t scale = 0; scale < 5; ++scale) {
    SCOPED_TRACE(scale);
    ASSERT_EQ(rows[scale].size(), 5u);
    const CTestStatistics stats(data, 3, scale, 0);
    const auto* p = stats.GetPeak(0);
    ASSERT_NE(p, nullptr);
    EXPECT_NEAR(p->GetWeightTotal(), rows[scale][0], 1e-9);
    EXPECT_NEAR(p->GetMean(), rows[scale][1], 1e-7 * rows[scale][1]);
    EXPECT_NEAR(p->GetStandardDeviation(), rows[scale][2], 1e-7 * rows[scale][2]);
    EXPECT_NEAR(p->GetSkewness(), rows[scale][3], 1e-6 * std::max(1.0, std::fabs(rows[scale][3])));
    EXPECT_NEAR(p->GetKurtosis(), rows[scale][4], 1e-6 * std::max(1.0, std::fabs(rows[scale][4])));
  }
  // On the geometric scale the mean is the median (20 µm) and the standard
  // deviation the geometric spread.
  const CTestStatistics geometric(data, 3, NPartlib::kScaleGeometric, 0);
  EXPECT_NEAR(geometric.GetValue(1, false, 0), 20.0, 0.01);
  EXPECT_NEAR(geometric.GetValue(2, false, 0), 20.0, 0.2);
  EXPECT_NEAR(geometric.GetValue(4, false, 0), 2.0, 0.01);
  EXPECT_NEAR(geometric.GetValue(8, false, 1.0), 40.0, 0.2);  // 10^(μ + σ)
  EXPECT_NEAR(geometric.GetValue(9, false, 1.0), 10.0, 0.05);
}

TEST(TestStatistics, OneClassAndEmptyRanges) {
  CPreparedData data;
  data.AddTest(Table({1, 2, 4, 8}, {1.0, 1.0, 0.4, 0.4}));
  const CTestStatistics stats(data, 3, 0, 0);
  const auto* p = stats.GetPeak(0);
  EXPECT_DOUBLE_EQ(p->GetWeightTotal(), 0.6);
  EXPECT_DOUBLE_EQ(p->GetMean(), std::sqrt(8.0));
  EXPECT_EQ(p->GetSigma(), 0.0);
  EXPECT_EQ(p->GetStandardDeviation(), 0.0);
  EXPECT_EQ(p->GetSkewness(), 0.0);
  EXPECT_EQ(p->GetKurtosis(), 0.0);
  EXPECT_DOUBLE_EQ(stats.GetValue(3, false, 0), std::sqrt(8.0));  // the mode
  EXPECT_EQ(NPartlib::ScaleForward(NPartlib::kScaleGeometric, 0.0), 1e-32);
  // A flat distribution has no weight: every moment 0.
  CPreparedData flat;
  flat.AddTest(Table({1, 2, 4}, {0.5, 0.5, 0.5}));
  const CTestStatistics none(flat, 3, 0, 0);
  EXPECT_EQ(none.GetValue(1, false, 0), 0.0);
  EXPECT_EQ(none.GetValue(10, false, 0), 0.0);
}

// A log-normal mass distribution (median 12 µm, σ = ln 2) given in classes of
// unequal width: its density per decade peaks at the median. The class
// holding the most mass is the wide 15-20 µm one (mid-size 17.32 µm).
TEST(TestStatistics, TheModeIsThePeakOfTheDensityWhateverTheClassWidths) {
  const std::vector<double> bounds = {2, 3, 5, 7, 9, 10.5, 11.5, 14, 15, 20, 30, 50, 100};
  std::vector<double> coarser;
  for (double s : bounds) coarser.push_back(0.5 * std::erfc(std::log(s / 12.0) / (std::sqrt(2.0) * std::log(2.0))));
  CPreparedData data;
  data.AddTest(Table(bounds, coarser));
  const CTestStatistics stats(data, 3, NPartlib::kScaleGeometric, 0);
  EXPECT_NEAR(stats.GetValue(3, false, 0), 12.0, 0.15);
  // The densest class at an end of the distribution: its mid-size.
  CPreparedData edge;
  edge.AddTest(Table({1, 2, 4, 8}, {1.0, 0.2, 0.1, 0.0}));
  EXPECT_DOUBLE_EQ(CTestStatistics(edge, 3, 0, 0).GetValue(3, false, 0), std::sqrt(2.0));
}

TEST(TestStatistics, AverageAndSpreadOverTheTests) {
  // Shares 0.1, 0.2 and 0.6 of the distribution: mean 0.3, spread √0.07.
  CPreparedData data;
  for (double v : {0.1, 0.2, 0.6}) data.AddTest(Table({1, 2, 4}, {v, 0.0, 0.0}));
  const CTestStatistics average(data, 3, 0, NPartlib::kSelectAverage);
  EXPECT_NEAR(average.GetValue(10, false, 0), 0.3, 1e-15);
  EXPECT_NEAR(average.GetValue(10, true, 0), std::sqrt(0.07), 1e-15);
  const CTestStatistics second(data, 3, 0, 1);
  EXPECT_DOUBLE_EQ(second.GetValue(10, false, 0), 0.2);
  CPreparedData one;
  one.AddTest(Table({1, 2, 4}, {0.5, 0.0, 0.0}));
  EXPECT_EQ(CTestStatistics(one, 3, 0, 10).GetValue(10, true, 0), 0.0);
  // The n-sigma multipliers: peak kind 10 takes x1, 11 takes x2, others none.
  EXPECT_EQ(NPartlib::StatKindOfPeakKind(10), 8);
  EXPECT_EQ(NPartlib::StatKindOfPeakKind(11), 9);
  EXPECT_EQ(NPartlib::StatKindOfPeakKind(2), 10);
  EXPECT_EQ(NPartlib::StatKindOfPeakKind(1), 0);
}

TEST(TestStatistics, PeaksFoundCountedAndSelected) {
  CPreparedData data;
  for (int i = 0; i < 3; ++i) data.AddTest(LogNormal({{2.0, 0.5}, {60.0, 0.5}}, 1.4));
  CTestStatistics stats(data, 3, NPartlib::kScaleGeometric, NPartlib::kSelectAverage);
  const NPartlib::CPeakFindingOptions automatic;
  stats.FindPeaks(automatic);
  ASSERT_EQ(stats.GetPeakCount(), 2u);
  EXPECT_TRUE(stats.PeakCountsAgree());
  // Selecting a peak narrows every test to it: half of the mass, around its
  // own mean.
  stats.SelectPeak(2);  // no third peak: nothing changes
  EXPECT_NEAR(stats.GetValue(10, false, 0), 1.0, 1e-6);
  stats.SelectPeak(1);
  EXPECT_NEAR(stats.GetValue(10, false, 0), 0.5, 0.02);
  EXPECT_NEAR(stats.GetValue(1, false, 0), 60.0, 3.0);

  // One peak per user size range.
  NPartlib::CPeakFindingOptions ranges;
  ranges.SetUseSizeRanges(true);
  ranges.SetRange(0, 0.5, 8.0);
  ranges.SetRange(1, 15.0, 250.0);
  ranges.SetRangeCount(2);
  CTestStatistics byRange(data, 3, 0, 0);
  byRange.FindPeaks(ranges);
  EXPECT_EQ(byRange.GetPeakCount(), 2u);

  // The common count: the first non-zero count, unless a later one differs.
  const struct {
    uint32_t counts[3];
    uint32_t common;
  } cases[] = {{{0, 3, 3}, 3}, {{3, 0, 3}, 0}, {{3, 3, 3}, 3}, {{2, 3, 3}, 0}};
  for (const auto& c : cases) {
    CTestStatistics s(data, 3, 0, NPartlib::kSelectAverage);
    for (unsigned t = 0; t < 3; ++t) {
      SDistributionPeaks found;
      for (uint32_t k = 0; k < c.counts[t]; ++k) found.Append(10 * k + 5, 10 * k, 10 * k + 10);
      s.GetPeak(t)->SetFoundPeaks(found);
    }
    EXPECT_EQ(s.GetPeakCount(), c.common) << c.counts[0] << c.counts[1] << c.counts[2];
    // The tests agree by the same rule; with 0, 3, 3 the average narrows to
    // the peak of the two tests that found it.
    EXPECT_EQ(s.PeakCountsAgree(), c.common != 0) << c.counts[0] << c.counts[1] << c.counts[2];
    const double whole = s.GetValue(10, false, 0);
    s.SelectPeak(0);
    if (c.counts[0] == 0 && c.common != 0) {
      EXPECT_NE(s.GetValue(10, false, 0), whole) << "the peak's values, not the whole distribution's";
    }
  }
}

// On the geometric scale the standard deviation is a factor (10 to the
// power of sigma): it has no size unit; on the others it is a size.
TEST(TestStatistics, TheGeometricStandardDeviationHasNoUnit) {
  CPreparedData data;
  data.AddTest(LogNormal({{20.0, 0.3}}, 1.4));
  const CTestStatistics geometric(data, 3, NPartlib::kScaleGeometric, 0);
  const auto gsd = geometric.GetStatValue(4, false, 0, 0);
  EXPECT_GT(gsd.GetValue(), 1.0);
  EXPECT_EQ(gsd.GetUnits().GetLabel(), DStatistic().GetUnits().GetLabel());
  const CTestStatistics arithmetic(data, 3, 0, 0);
  EXPECT_EQ(arithmetic.GetStatValue(4, false, 0, 0).GetUnits().GetLabel(),
            DParticleSize().GetUnits().GetLabel());
  EXPECT_NE(DStatistic().GetUnits().GetLabel(), DParticleSize().GetUnits().GetLabel());
}

TEST(TestStatistics, ConfidenceIntervalsOfTheMeanMatchScipy) {
  const struct {
    double level;
    unsigned n;
    double s;
  } cases[] = {{95, 5, 1.0}, {95, 2, 0.3}, {99, 8, 2.5}, {50, 3, 1.0}, {99.9, 30, 0.01}};
  std::ostringstream q;
  for (const auto& c : cases) q << "T " << c.level << ' ' << c.n << ' ' << c.s << '\n';
  const auto rows = AskStatisticsOracle(q.str());
  ASSERT_EQ(rows.size(), 5u) << "python3 with scipy did not answer";
  for (size_t i = 0; i < 5; ++i)
    EXPECT_NEAR(NPartlib::ConfidenceHalfWidth(cases[i].level, cases[i].n, cases[i].s), rows[i][0],
                1e-6 * rows[i][0])
        << i;
  // t = 2.776 for 95 % and five tests.
  EXPECT_NEAR(NPartlib::ConfidenceHalfWidth(95, 5, std::sqrt(5.0)), 2.776, 5e-4);
  EXPECT_EQ(NPartlib::ConfidenceHalfWidth(95, 1, 1.0), 0.0);
}

}  // namespace
