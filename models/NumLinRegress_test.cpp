#include "models/NumLinRegress.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "models/NumStats.h"
#include "platform/testing/TestSupport.h"

namespace {
// The public reference data kept with the tests.
std::string SharedData(const std::string& rel) { return plat::testing::SharedDataDir() + "/" + rel; }
}  // namespace

TEST(NumStats, KnownSeries) {
  struct Case {
    std::vector<double> v;
    double mean, sd, rsd, min, max;
  } cases[] = {
      {{2, 4, 4, 4, 5, 5, 7, 9}, 5, 2, 0.4, 2, 9},
      {{-1, -3}, -2, 1, 0, -3, -1},  // mean not positive: no relative sd
      {{3.5}, 3.5, 0, 0, 3.5, 3.5},
      {{}, 0, 0, 0, std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest()},
  };
  for (const auto& c : cases) {
    CNumStats s;
    for (double v : c.v) s.Add(v);
    EXPECT_DOUBLE_EQ(s.Mean(), c.mean);
    EXPECT_DOUBLE_EQ(s.StdDev(), c.sd);
    EXPECT_DOUBLE_EQ(s.RelativeStdDev(), c.rsd);
    EXPECT_EQ(s.minimum, c.min);
    EXPECT_EQ(s.maximum, c.max);
  }
}

TEST(NumLinRegress, SmallCases) {
  struct Case {
    std::vector<double> x, y;
    int mode;
    double slope, intercept, r, rms, slopeErr, interceptErr;  // factors after scaling
  } cases[] = {
      {{1, 2, 3}, {3, 5, 7}, 0, 2, 1, 1, 0, 0, 0},  // exact fit: no standard error
      {{1, 2}, {2, 4}, 1, 2, 0, 1, 0, 1.0 / 5, 0},
      {{1, 2}, {3, 5}, 0, 2, 1, 1, 0, 0, 0},            // two points: no error factors
      {{2, 2, 2}, {1, 2, 3}, 0, 0, 0, 0, std::sqrt(14.0 / 3), 0, 0},  // vertical
      {{}, {}, 0, 0, 0, 0, 0, 0, 0},
      {{1, 2, 3}, {3, 5, 8}, 5, 2.5, 1.0 / 3, 5 / std::sqrt(76.0 / 3), 0.2357022603955158,
       1.0 / 12, 14.0 / 36},  // mode 5 is mode 0
  };
  for (const auto& c : cases) {
    CNumLinRegress r(static_cast<int32_t>(c.x.size()), c.x.data(), c.y.data(), c.mode);
    EXPECT_NEAR(r.Slope(), c.slope, 1e-14);
    EXPECT_NEAR(r.Intercept(), c.intercept, 1e-14);
    EXPECT_NEAR(r.CorrelationCoefficient(), c.r, 1e-14);
    EXPECT_NEAR(r.RmsResidual(), c.rms, 1e-14);
    const double sumsBefore = r.GetWeightSum();
    r.ScaleByResidualVariance();
    if (c.rms == 0) {
      EXPECT_EQ(r.GetWeightSum(), sumsBefore);  // nothing to scale by
    }
    EXPECT_NEAR(r.Slope(), c.slope, 1e-14);
    EXPECT_NEAR(r.SlopeErrorFactor(), c.slopeErr, 1e-14);
    EXPECT_NEAR(r.InterceptErrorFactor(), c.interceptErr, 1e-14);
  }
}

TEST(NumLinRegress, NistNorrisCertifiedValues) {
  std::ifstream in(SharedData("nist/Norris.csv"));
  ASSERT_TRUE(in) << "Norris.csv not found";
  std::string line;
  std::getline(in, line);  // header y,x
  CNumLinRegress r(0);
  int n = 0;
  while (std::getline(in, line)) {
    const auto comma = line.find(',');
    if (comma == std::string::npos) continue;
    r.Add(std::stod(line.substr(comma + 1)), std::stod(line.substr(0, comma)));
    ++n;
  }
  ASSERT_EQ(n, 36);
  auto rel = [](double got, double want) { return std::fabs(got - want) / std::fabs(want); };
  EXPECT_LT(rel(r.Slope(), 1.00211681802045), 1e-13);
  EXPECT_LT(rel(r.Intercept(), -0.262323073774029), 1e-11);
  const double rr = r.CorrelationCoefficient();
  EXPECT_LT(rel(rr * rr, 0.999993745883712), 1e-13);
  const double residualSd = r.RmsResidual() * std::sqrt(36.0 / 34.0);
  // The residual comes from sums alone (R^2 near 1 costs five digits), so
  // ten significant digits is what sums can certify here.
  EXPECT_LT(rel(residualSd, 0.884796396144373), 1e-10);
  r.ScaleByResidualVariance();
  EXPECT_LT(rel(std::sqrt(r.SlopeErrorFactor()), 0.429796848199937E-03), 1e-10);
  EXPECT_LT(rel(std::sqrt(r.InterceptErrorFactor()), 0.232818234301152), 1e-10);
}

TEST(NumLinRegress, FarFromOriginKeepsDigits) {
  // x around 1e8 with unit spacing: W Sxx - Sx^2 of raw sums would keep
  // about two digits.
  CNumLinRegress r(0);
  for (int i = 0; i < 50; ++i) r.Add(1e8 + i, 0.5 * i + 3);
  EXPECT_NEAR(r.Slope(), 0.5, 1e-12);
  EXPECT_NEAR(r.Intercept(), 3 - 0.5e8, 1e-6);
  EXPECT_NEAR(r.CorrelationCoefficient(), 1, 1e-12);
}

TEST(NumLinRegress, WeightedPointsCountAsRepeatedPoints) {
  // A weight of k is the point added k times; the centred sums and means
  // agree, and so does the line.
  const double x[] = {0.5, 1.5, 4.0, 7.25}, y[] = {2.0, 2.9, 6.1, 9.7};
  const int k[] = {3, 1, 2, 4};
  CNumLinRegress weighted(0), repeated(0);
  for (int i = 0; i < 4; ++i) {
    weighted.Add(x[i], y[i], k[i]);
    for (int j = 0; j < k[i]; ++j) repeated.Add(x[i], y[i]);
  }
  EXPECT_DOUBLE_EQ(weighted.GetWeightSum(), 10);
  EXPECT_NEAR(weighted.Cxx(), repeated.Cxx(), 1e-12);
  EXPECT_NEAR(weighted.Cyy(), repeated.Cyy(), 1e-12);
  EXPECT_NEAR(weighted.Cxy(), repeated.Cxy(), 1e-12);
  EXPECT_NEAR(weighted.MeanX(), repeated.MeanX(), 1e-14);
  EXPECT_NEAR(weighted.MeanY(), repeated.MeanY(), 1e-14);
  EXPECT_NEAR(weighted.Slope(), repeated.Slope(), 1e-13);
  EXPECT_NEAR(weighted.Intercept(), repeated.Intercept(), 1e-13);
  EXPECT_NEAR(weighted.CorrelationCoefficient(), repeated.CorrelationCoefficient(), 1e-14);

  // All x equal: the centred sum is exactly 0, whatever the offset.
  CNumLinRegress flat(0);
  for (double v : {1.0, 2.0, 3.0}) flat.Add(1e6 + 0.1, v, 0.7);
  EXPECT_EQ(flat.Cxx(), 0);
  EXPECT_EQ(flat.D(), 0);
  EXPECT_EQ(CNumLinRegress(0).MeanX(), 0) << "no points";
}

// The line of a whole array is bit for bit the line of its points added one
// at a time, through the origin as well.
TEST(NumLinRegress, ArrayGivesTheSumsOfPointByPointAdds) {
  std::vector<double> x, y;
  for (int i = 0; i < 237; ++i) {
    x.push_back(3.5 + 0.00731 * i * i / 100 + 1e-3 * std::sin(i));
    y.push_back(140 + 12.25 * x.back() + 0.3 * std::cos(3 * i));
  }
  auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  for (int mode : {CNumLinRegress::kLine, CNumLinRegress::kThroughOrigin}) {
    CNumLinRegress whole(static_cast<int32_t>(x.size()), x.data(), y.data(), mode), added(mode), parts(mode);
    for (size_t i = 0; i < x.size(); ++i) added.Add(x[i], y[i]);
    // In stretches, the first of one point.
    parts.AddPoints(1, x.data(), y.data());
    parts.AddPoints(100, x.data() + 1, y.data() + 1);
    parts.AddPoints(static_cast<int32_t>(x.size()) - 101, x.data() + 101, y.data() + 101);
    for (CNumLinRegress* r : {&whole, &added, &parts}) r->ScaleByResidualVariance();
    EXPECT_TRUE(same(parts.Slope(), added.Slope())) << mode;
    EXPECT_TRUE(same(parts.Intercept(), added.Intercept())) << mode;
    EXPECT_TRUE(same(parts.CorrelationCoefficient(), added.CorrelationCoefficient())) << mode;
    EXPECT_EQ(whole.GetCount(), added.GetCount());
    EXPECT_TRUE(same(whole.Slope(), added.Slope())) << mode;
    EXPECT_TRUE(same(whole.Intercept(), added.Intercept())) << mode;
    EXPECT_TRUE(same(whole.SlopeErrorFactor(), added.SlopeErrorFactor())) << mode;
    EXPECT_TRUE(same(whole.InterceptErrorFactor(), added.InterceptErrorFactor())) << mode;
    EXPECT_TRUE(same(whole.CorrelationCoefficient(), added.CorrelationCoefficient())) << mode;
    EXPECT_TRUE(same(whole.GetWeightSum(), added.GetWeightSum())) << mode;
  }
}
