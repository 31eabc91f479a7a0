#include "reports/spc/SPCControlData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

namespace {

struct SStatsCase {
  const char* name;
  std::vector<double> values;
  uint32_t n;
  double mean, sigma, cv;
};

TEST(SPCStatistics, ControlChartStatisticsMatchTheSampleFormulas) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const SStatsCase cases[] = {
      {"three values", {10, 12, 14}, 3, 12, 2, 1.0 / 6},
      {"one value: no spread", {7}, 1, 7, 0, 0},
      {"none", {}, 0, 0, 0, 0},
      {"mean 0: cv 0", {-1, 1}, 2, 0, std::sqrt(2.0), 0},
      {"non-finite left out", {10, nan, 12, inf, 14, -inf}, 3, 12, 2, 1.0 / 6},
      {"all equal", {5, 5, 5, 5}, 4, 5, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SSPCControlStats s = ComputeControlStats(c.values);
    EXPECT_EQ(s.n, c.n);
    EXPECT_NEAR(s.mean, c.mean, 1e-12);
    EXPECT_NEAR(s.sigma, c.sigma, 1e-12);
    EXPECT_NEAR(s.cv, c.cv, 1e-12);
    EXPECT_TRUE(std::isfinite(s.mean) && std::isfinite(s.sigma) && std::isfinite(s.cv));
  }
}

TEST(SPCStatistics, LargeMeanWithSmallSpreadKeepsItsSigma) {
  // 1000 m2/g +- 0.001: a sum of squares minus N mean squared cancels to a
  // wrong sigma here (relative error about 5e-4); numpy (ddof=1) gives
  // mean 999.9999996 and sigma 0.0006329616737763822.
  std::vector<double> v;
  for (int i = 0; i < 1000; ++i) v.push_back(1000.0 + 0.001 * (((i * 37) % 11) - 5) / 5.0);
  const SSPCControlStats s = ComputeControlStats(v);
  EXPECT_EQ(s.n, 1000u);
  EXPECT_NEAR(s.mean, 999.9999996, 1e-10);
  EXPECT_NEAR(s.sigma, 0.0006329616737763822, 0.0006329616737763822 * 1e-9);
}

struct SRegressionCase {
  const char* name;
  std::vector<double> x, y;
  int32_t n;
  double slope, intercept, r;
};

TEST(SPCStatistics, RegressionLineAndCorrelation) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const SRegressionCase cases[] = {
      {"y = 2x + 1", {1, 2, 3}, {3, 5, 7}, 3, 2, 1, 1},
      {"x constant: slope 0, r 0", {2, 2, 2}, {1, 2, 3}, 3, 0, 2, 0},
      {"falling line", {0, 1, 2, 3}, {9, 7, 5, 3}, 4, -2, 9, -1},
      {"pair with NaN left out", {1, nan, 2, 3}, {3, 4, 5, 7}, 3, 2, 1, 1},
      {"no pair", {}, {}, 0, 0, 0, 0},
      {"one pair", {4}, {8}, 1, 0, 8, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SSPCRegressionStats s = ComputeRegression(c.x, c.y);
    EXPECT_EQ(s.n, c.n);
    EXPECT_NEAR(s.slope, c.slope, 1e-12);
    EXPECT_NEAR(s.intercept, c.intercept, 1e-12);
    EXPECT_NEAR(s.r, c.r, 1e-12);
  }
}

TEST(SPCStatistics, RegressionCountsPastSixteenBits) {
  std::vector<double> x, y;
  for (int i = 0; i < 40000; ++i) {
    x.push_back(i);
    y.push_back(3.0 * i - 2);
  }
  const SSPCRegressionStats s = ComputeRegression(x, y);
  EXPECT_EQ(s.n, 40000);
  EXPECT_NEAR(s.slope, 3, 1e-12);
  EXPECT_NEAR(s.intercept, -2, 1e-6);
  EXPECT_NEAR(s.r, 1, 1e-12);
}

TEST(SPCControlData, LinesFollowTheChosenKinds) {
  SSPCControlStats stats;
  stats.n = 3;
  stats.mean = 12;
  stats.sigma = 2;
  CSPCControlData c;
  EXPECT_FALSE(ComputeControlLines(c, stats).centre);
  EXPECT_FALSE(ComputeControlLines(c, stats).limit1);

  // Entered centre 50, 3 sigma: the limits stay about the mean.
  c.SetCenterKind(CSPCControlData::kCenterValue);
  c.SetCenterValue(50);
  c.SetLimitKind(CSPCControlData::kLimitSigma);
  c.SetSigmaMultiple(3);
  SSPCControlLines l = ComputeControlLines(c, stats);
  EXPECT_DOUBLE_EQ(*l.centre, 50);
  EXPECT_DOUBLE_EQ(*l.limit1, 18);
  EXPECT_DOUBLE_EQ(*l.limit2, 6);

  c.SetCenterKind(CSPCControlData::kCenterMean);
  c.SetLimitKind(CSPCControlData::kLimitValues);
  c.SetLimit1(4);
  c.SetLimit2(20);  // nothing orders the two
  l = ComputeControlLines(c, stats);
  EXPECT_DOUBLE_EQ(*l.centre, 12);
  EXPECT_DOUBLE_EQ(*l.limit1, 4);
  EXPECT_DOUBLE_EQ(*l.limit2, 20);

  // Fewer than two values: sigma limits coincide with the mean.
  const SSPCControlStats one = ComputeControlStats({9});
  c.SetLimitKind(CSPCControlData::kLimitSigma);
  l = ComputeControlLines(c, one);
  EXPECT_DOUBLE_EQ(*l.limit1, 9);
  EXPECT_DOUBLE_EQ(*l.limit2, 9);
}

TEST(SPCControlData, DefaultsAndReset) {
  CSPCControlData c;
  EXPECT_EQ(c.GetLimitKind(), CSPCControlData::kLimitNone);
  EXPECT_EQ(c.GetCenterKind(), CSPCControlData::kCenterNone);
  EXPECT_EQ(c.GetSigmaMultiple(), 3.0);
  EXPECT_EQ(c.GetCenterValue(), 0.0);
  c.SetLimitKind(2);
  c.SetCenterKind(1);
  c.SetSigmaMultiple(2.5);
  c.SetLimit1(7);
  c.Reset();
  EXPECT_TRUE(c == CSPCControlData());
}

TEST(SPCControlData, RecordIsVersionByteAndThirtySixBytes) {
  CSPCControlData c;
  c.SetLimitKind(2);
  c.SetCenterKind(1);
  c.SetCenterValue(-12.5);
  c.SetSigmaMultiple(2.5);
  c.SetLimit1(100.25);
  c.SetLimit2(-3);
  std::stringstream ss;
  ASSERT_TRUE(c.Save(ss));
  const std::string bytes = ss.str();
  ASSERT_EQ(bytes.size(), 1 + CSPCControlData::kBodySize);
  EXPECT_EQ(bytes[0], 1);
  EXPECT_EQ(static_cast<uint8_t>(bytes[1]), 2);  // limit kind first, little-endian
  EXPECT_EQ(static_cast<uint8_t>(bytes[3]), 1);
  CSPCControlData back;
  std::stringstream in(bytes);
  ASSERT_TRUE(back.Load(in));
  EXPECT_TRUE(back == c);
}

TEST(SPCControlData, RefusedVersionsAndShortBodiesFailTheRead) {
  CSPCControlData c;
  c.SetLimitKind(1);
  std::stringstream ss;
  c.Save(ss);
  const std::string good = ss.str();
  for (char version : {char(0), char(2)}) {
    std::string bytes = good;
    bytes[0] = version;
    std::stringstream in(bytes);
    CSPCControlData back;
    EXPECT_FALSE(back.Load(in)) << int(version);
  }
  std::stringstream shortIn(good.substr(0, 20));
  CSPCControlData back;
  back.SetCenterKind(2);
  EXPECT_FALSE(back.Load(shortIn));
  EXPECT_TRUE(back == CSPCControlData());  // a failed read leaves the defaults
}

}  // namespace
