#include "gasads/IsothermSmooth.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A Langmuir-like isotherm: q rises quickly, then flattens; p in mmHg,
// Po 760 (relative pressure p / 760).
std::vector<CQdPoint> Langmuir(int lowPoints, int highPoints, double noise = 0) {
  std::vector<CQdPoint> t;
  for (int i = 0; i < lowPoints; ++i) {
    const double p = 0.5 + 75.0 * i / lowPoints;  // stays below 0.1 * 760
    const double wiggle = noise * ((i % 2) ? 1 : -1);
    t.emplace_back(p + wiggle, 100 * p / (40 + p));
  }
  for (int i = 0; i < highPoints; ++i) {
    const double p = 100 + 60.0 * i;
    t.emplace_back(p, 100 * p / (40 + p));
  }
  return t;
}

TEST(IsothermSmooth, TablesThatCannotBeSmoothedAreUnchanged) {
  struct Case {
    const char* what;
    std::vector<CQdPoint> table;
  } cases[] = {
      {"four points", {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},
      {"first point above 0.1", {{80, 1}, {90, 2}, {100, 3}, {110, 4}, {120, 5}, {130, 6}}},
      {"first quantity not positive", {{1, 0}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {500, 7}}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto before = c.table;
    CIsothermSmooth s;
    EXPECT_EQ(s.Smooth(760, c.table), 0);
    EXPECT_EQ(c.table, before);
  }
}

TEST(IsothermSmooth, ResamplingCountDecidesAndNegativePressuresAreShiftedEvenOnFailure) {
  // Five low points give N = 10 (< 11): not smoothed, but the shift of a
  // smallest pressure of -0.001 by 0.00105 is applied to every point.
  std::vector<CQdPoint> five = {{-0.001, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {300, 50}, {500, 60}};
  auto before = five;
  CIsothermSmooth s;
  EXPECT_EQ(s.Smooth(760, five), 0);
  for (size_t i = 0; i < five.size(); ++i) EXPECT_NEAR(five[i].x, before[i].x + 0.00105, 1e-15);

  // Six low points before the plateau (the seventh lies above 0.9 of the
  // region's last quantity) give N = 12 and a smoothed table.
  std::vector<CQdPoint> six = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 10}, {300, 50}, {500, 60}};
  EXPECT_EQ(s.Smooth(760, six), 1);
  EXPECT_EQ(six[6].x, 7);  // the plateau point and the points above the low region are kept
  EXPECT_EQ(six[7].x, 300);
  EXPECT_EQ(six[8].x, 500);
}

TEST(IsothermSmooth, SmoothingTakesOutNoiseAndKeepsTheHighRegion) {
  auto clean = Langmuir(40, 8);
  auto noisy = Langmuir(40, 8, 0.4);
  CIsothermSmooth s;
  ASSERT_EQ(s.Smooth(760, noisy), 1);
  double before = 0, after = 0;
  const auto original = Langmuir(40, 8, 0.4);
  for (size_t i = 5; i + 5 < 40; ++i) {  // the interior of the smoothed span
    before += std::fabs(original[i].x - clean[i].x);
    after += std::fabs(noisy[i].x - clean[i].x);
  }
  EXPECT_LT(after, before / 2);
  for (size_t i = 40; i < noisy.size(); ++i) EXPECT_EQ(noisy[i].x, clean[i].x);
  for (size_t i = 0; i < noisy.size(); ++i) EXPECT_EQ(noisy[i].y, original[i].y);  // quantities untouched
}

TEST(IsothermSmooth, ResamplingIsCappedAtAThousandPoints) {
  // 600 low points: N would be 1200; the grid holds 1000 and the result is
  // still a smoothing of all 600 points.
  std::vector<CQdPoint> t;
  for (int i = 0; i < 600; ++i) {
    const double p = 0.1 + 0.12 * i;
    t.emplace_back(p, 10 * std::sqrt(p));
  }
  t.emplace_back(700, 300);
  CIsothermSmooth s;
  EXPECT_EQ(s.Smooth(760, t), 1);
  for (int i = 20; i < 580; ++i) EXPECT_NEAR(t[i].x, 0.1 + 0.12 * i, 0.01) << i;
}

TEST(IsothermSmooth, FitLowRegionNeedsFivePointsAndACorrelation) {
  CIsothermSmooth s;
  // Fit region = quantities up to 0.2 x the last: four points there.
  std::vector<CQdPoint> four = {{0.1, 1}, {0.2, 2}, {0.3, 3}, {0.4, 4}, {5, 11}, {6, 30}, {7, 50}};
  auto before = four;
  EXPECT_EQ(s.FitLowRegion(four, 0.1), 0);
  EXPECT_EQ(four, before);

  // An exact power law p = 0.01 q^2 is found again (offset near 0).
  std::vector<CQdPoint> power;
  for (int i = 1; i <= 30; ++i) power.emplace_back(0.01 * i * i, i);
  auto expected = power;
  ASSERT_EQ(s.FitLowRegion(power, 0.01), 1);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(power[i].x, expected[i].x, 2e-4) << i;

  // Pressures that fall while the quantity rises have no candidate with a
  // positive slope: nothing changes.
  std::vector<CQdPoint> falling;
  for (int i = 1; i <= 30; ++i) falling.emplace_back(1.0 / i, i);
  before = falling;
  EXPECT_EQ(s.FitLowRegion(falling, 1), 0);
  EXPECT_EQ(falling, before);
}

TEST(IsothermSmooth, WeightedSmoothScalesAStraightLineByTheWeightSum) {
  double sum = 0;
  for (double w : CIsothermSmooth::kFilter) sum += w;
  EXPECT_NEAR(sum, 0.9999996, 1e-12);
  for (bool keepFirst : {false, true}) {
    SCOPED_TRACE(keepFirst);
    std::vector<CQdPoint> line;
    for (int i = 0; i < 20; ++i) line.emplace_back(3 + 0.5 * i, i);
    CIsothermSmooth s;
    s.WeightedSmooth(line, keepFirst);
    for (int i = 0; i < 20; ++i) {
      const double on = 3 + 0.5 * i;
      if (keepFirst && i < 5) { EXPECT_EQ(line[i].x, on); }
      else EXPECT_NEAR(line[i].x, on * sum, 1e-12) << i;
    }
  }
  // A spike is spread over its neighbours with the window's weights.
  std::vector<CQdPoint> spike(21, CQdPoint(0, 0));
  spike[10].x = 1;
  CIsothermSmooth s;
  s.WeightedSmooth(spike, false);
  for (int t = 0; t < 11; ++t) EXPECT_DOUBLE_EQ(spike[5 + t].x, CIsothermSmooth::kFilter[t]);
}

}  // namespace
