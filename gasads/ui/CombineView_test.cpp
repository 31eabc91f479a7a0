#include "gasads/ui/CombineView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/testing/TestSupport.h"

using namespace NCombine;

namespace {

// One Langmuir curve behind every synthetic file.
double F(double x) { return 100 * 20 * x / (1 + 20 * x); }
// The desorption branch of the reference: above adsorption inside the loop.
double FDes(double x) { return F(x) * (1 + 0.1 * std::sin(M_PI * x)); }

std::vector<double> Grid(double from, double to, double step) {
  std::vector<double> v;
  for (double x = from; x <= to + 1e-12; x += step) v.push_back(x);
  return v;
}

// A file whose quantities are those of the curve seen with factor c0 and a
// free-space error c1 x p, per gram of `mass`.
SBranch Seen(const std::vector<double>& xs, double mass, double c0, double c1, double (*f)(double) = F) {
  SBranch b;
  b.x = xs;
  for (double x : xs) b.y.push_back((c0 * f(x) + c1 * x) / mass);
  return b;
}

SDataSet File(double mass, SBranch ads, SBranch des = {}) {
  SDataSet d;
  d.mass = mass;
  d.series.push_back({std::move(ads), std::move(des)});
  return d;
}

PointList SortedAdsorption(const std::vector<SDataSet>& sets) {
  PointList all;
  for (uint32_t k = 0; k < sets.size(); ++k) {
    const auto p = MakePoints(k, sets[k].series[0][0].x, sets[k].series[0][0].y);
    all.insert(all.end(), p.begin(), p.end());
  }
  std::stable_sort(all.begin(), all.end(), [](const SPoint& a, const SPoint& b) { return a.x < b.x; });
  return all;
}

}  // namespace

TEST(CombineOverlapping, ThreeFilesGiveSegmentsInOrderAndTheFitRecoversScaleAndShift) {
  const std::vector<SDataSet> sets = {
      File(1.0, Seen(Grid(0.005, 0.1, 0.005), 1.0, 1.0, 0.0)),
      File(0.5, Seen(Grid(0.05, 0.5, 0.02), 0.5, 0.8, 2.0)),
      File(2.0, Seen(Grid(0.4, 1.0, 0.05), 2.0, 1.2, -3.0)),
  };
  const SResult r = Combine(sets, kOverlapping, true);
  ASSERT_EQ(r.error, 0u);
  ASSERT_EQ(r.adsorptionSegments.size(), 3u);
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(r.adsorptionSegments[i].dataSet, i);
  EXPECT_EQ(r.adsorptionSegments.front().start, 0.0);
  EXPECT_GT(r.adsorptionSegments.back().end, 1e300);
  EXPECT_LE(r.adsorptionSegments[0].end, r.adsorptionSegments[1].start);
  EXPECT_TRUE(r.desorptionSegments.empty());

  // Each file is brought onto its neighbour, itself already on the curve.
  EXPECT_NEAR(r.adjustments.at(1).c0, 0.8, 1e-3);
  EXPECT_NEAR(r.adjustments.at(1).c1, 2.0, 2e-2);
  EXPECT_NEAR(r.adjustments.at(2).c0, 1.2, 1e-3);
  EXPECT_NEAR(r.adjustments.at(2).c1, -3.0, 2e-2);
  EXPECT_DOUBLE_EQ(r.adjustments.at(0).c0, 1.0);

  // The combined branch runs up in pressure, each file only inside its
  // segment, all on one scale: the curve times the mean factor, less the
  // mean shift.
  ASSERT_GT(r.adsorption.x.size(), 30u);
  EXPECT_TRUE(std::is_sorted(r.adsorption.x.begin(), r.adsorption.x.end()));
  EXPECT_EQ(std::adjacent_find(r.adsorption.x.begin(), r.adsorption.x.end()), r.adsorption.x.end());
  const double ms = (1.0 / 1.0 + 0.8 / 0.5 + 1.2 / 2.0) / 3;
  EXPECT_NEAR(r.meanScale, ms, 1e-3);
  for (size_t i = 0; i < r.adsorption.x.size(); ++i) {
    const double x = r.adsorption.x[i];
    const auto& seg = r.adsorptionSegments;
    const uint32_t k = x <= seg[0].end ? 0 : x <= seg[1].end ? 1 : 2;
    const double c0 = r.adjustments.at(k).c0;
    EXPECT_NEAR(r.adsorption.y[i], ms * F(x) - ms * x * r.meanShift / c0, 0.05) << x;
  }
}

TEST(CombineOverlapping, FitMatchesNumpyLeastSquares) {
  const std::vector<SDataSet> sets = {
      File(1.0, Seen(Grid(0.005, 0.1, 0.005), 1.0, 1.0, 0.0)),
      File(0.5, Seen(Grid(0.05, 0.5, 0.02), 0.5, 0.8, 2.0)),
  };
  const SResult r = Combine(sets, kOverlapping, true);
  ASSERT_EQ(r.error, 0u);
  const PointList list0 = SortedAdsorption(sets);
  const SPairs pairs = CollectPairs(0, 1, list0, {}, 0.5, true, true);
  ASSERT_GE(pairs.x.size(), 2u);

  const char* python = "/usr/bin/python3";
  if (std::system((std::string(python) + " -c 'import numpy' 2>/dev/null").c_str()) != 0)
    GTEST_SKIP() << "no numpy";
  plat::testing::TempDir dir;
  const std::string in = dir.File("pairs.txt"), out = dir.File("lstsq.txt");
  {
    std::ofstream f(in);
    f.precision(17);
    for (size_t i = 0; i < pairs.x.size(); ++i) f << pairs.interpolated[i] << ' ' << pairs.x[i] << ' ' << pairs.target[i] << '\n';
  }
  const std::string cmd = std::string(python) + " -c \"import numpy as n; d=n.loadtxt('" + in +
                          "', ndmin=2); c=n.linalg.lstsq(d[:,:2], d[:,2], rcond=None)[0]; open('" + out +
                          "','w').write('%.17g %.17g' % (c[0], c[1]))\"";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::ifstream f(out);
  double c0 = 0, c1 = 0;
  ASSERT_TRUE(f >> c0 >> c1);
  EXPECT_NEAR(r.adjustments.at(1).c0, c0, 1e-9);
  EXPECT_NEAR(r.adjustments.at(1).c1, c1, 1e-7);
}

TEST(CombineFit, ScaleAndShiftEdgeCases) {
  struct SCase {
    std::vector<double> x, interpolated, target;
    bool ok;
    double c0, c1;
  } cases[] = {
      {{}, {}, {}, false, 7, 7},                          // no pair: nothing changes
      {{0.3}, {2}, {3}, true, 1.5, 0},                    // one pair: a factor alone
      {{0.3}, {0}, {3}, true, 1, 0},                      // nothing to divide by
      {{0.3}, {2}, {-3}, true, 1, 0},                     // a factor below zero is no mass
      {{0.1, 0.2, 0.4}, {1, 3, 4}, {2.2, 6.4, 8.8}, true, 2, 2},  // exact: 2 y + 2 x
  };
  for (const auto& c : cases) {
    SAdjustment a{1, 7, 7};
    EXPECT_EQ(SolveScaleAndShift(c.x, c.interpolated, c.target, a), c.ok);
    EXPECT_NEAR(a.c0, c.c0, 1e-12);
    EXPECT_NEAR(a.c1, c.c1, 1e-12);
  }
  // Two files whose overlap gives one pair: only the factor is fitted.
  const std::vector<SDataSet> sets = {
      File(1.0, Seen(Grid(0.01, 0.1, 0.01), 1.0, 1.0, 0.0)),
      File(1.0, Seen({0.095, 0.3, 0.6}, 1.0, 1.5, 0.0)),
  };
  const SResult r = Combine(sets, kOverlapping, false);
  ASSERT_EQ(r.error, 0u);
  EXPECT_EQ(r.adjustments.at(1).c1, 0.0);
  EXPECT_NEAR(r.adjustments.at(1).c0, 1.5, 1e-3);
}

TEST(CombineReference, LoopCheckAtFourAndSixPercent) {
  PointList ref;
  for (double x : Grid(0.05, 0.95, 0.05)) ref.push_back({0, x, F(x), 0, 0});
  PointList refDes(ref.rbegin(), ref.rend());
  struct SCase {
    double off;
    bool ascending, within;
  } cases[] = {{-0.04, true, true}, {-0.06, true, false}, {0.04, false, true}, {0.06, false, false},
               {0.2, true, true}};  // above adsorption is inside the loop
  for (const auto& c : cases) {
    PointList scan;
    for (double x : Grid(0.3, 0.6, 0.1)) scan.push_back({1, x, F(x) * (1 + c.off), 0, 0});
    if (!c.ascending) std::reverse(scan.begin(), scan.end());
    EXPECT_EQ(IsWithinLoop({scan}, c.ascending ? ref : refDes, c.ascending), c.within) << c.off;
  }
}

TEST(CombineReference, ScansAreFittedCheckedAndInserted) {
  const auto full = Grid(0.05, 0.95, 0.05);
  std::vector<double> down(full.rbegin(), full.rend());
  SDataSet ref = File(1.0, Seen(full, 1.0, 1.0, 0.0), Seen(down, 1.0, 1.0, 0.0, FDes));
  SDataSet scan;
  scan.series.push_back({Seen(Grid(0.3, 0.6, 0.05), 1.0, 1.1, 0.5), Seen({0.6, 0.5, 0.4, 0.3}, 1.0, 1.1, 0.5, FDes)});
  scan.series.push_back({Seen(Grid(0.2, 0.5, 0.05), 1.0, 1.1, 0.5), SBranch{}});
  const SResult r = Combine({ref, scan}, kReference, true);
  ASSERT_EQ(r.error, 0u);
  EXPECT_NEAR(r.adjustments.at(1).c0, 1.1, 1e-3);
  EXPECT_NEAR(r.adjustments.at(1).c1, 0.5, 1e-2);
  // The reference's isotherm whole, then each scan
  // up and back: the rows read as the isotherm and one series per scan.
  const size_t total = full.size() * 2 + 7 + 4 + 7;
  ASSERT_EQ(r.adsorption.x.size(), total);
  EXPECT_NEAR(r.adsorption.x[0], 0.05, 1e-12);
  EXPECT_NEAR(r.adsorption.x[18], 0.95, 1e-12);
  EXPECT_NEAR(r.adsorption.x[20], 0.90, 1e-12);  // its desorption from 0.95
  EXPECT_NEAR(r.adsorption.x[2 * full.size()], 0.3, 1e-12);  // the first scan after the isotherm

  // A desorption scan well above the reference's desorption leaves the loop.
  SDataSet high = scan;
  for (double& y : high.series[0][1].y) y *= 1.2;
  EXPECT_EQ(Combine({ref, high}, kReference, true).error, static_cast<unsigned>(IDS_OUTSIDE_LOOP));

  // Longest adsorption in one file, longest desorption in another.
  SDataSet a = File(1.0, Seen(full, 1, 1, 0), Seen({0.5, 0.4}, 1, 1, 0));
  SDataSet b = File(1.0, Seen({0.4, 0.5}, 1, 1, 0), Seen(down, 1, 1, 0));
  EXPECT_EQ(Combine({a, b}, kReference, true).error, static_cast<unsigned>(IDS_NO_REFERENCE));
  SDataSet empty;
  EXPECT_EQ(Combine({ref, empty}, kReference, true).error, static_cast<unsigned>(IDS_NO_DATA));
}

TEST(CombineLoad, NoFilesAndMixedPressureKinds) {
  EXPECT_EQ(Combine({}, kOverlapping, true).error, static_cast<unsigned>(IDS_NO_DATA));
  EXPECT_EQ(Combine({File(1, SBranch{})}, kOverlapping, true).error, static_cast<unsigned>(IDS_NO_DATA));
  EXPECT_EQ(Combine({File(1, Seen(Grid(0.1, 0.5, 0.1), 1, 1, 0))}, 5, true).error, 0u);  // no such mode
  EXPECT_EQ(CheckPressureKinds({false, false}), 0u);
  EXPECT_EQ(CheckPressureKinds({true, true}), 0u);
  EXPECT_EQ(CheckPressureKinds({false, true, false}), static_cast<unsigned>(IDS_MIXED_PRESSURES));
}
