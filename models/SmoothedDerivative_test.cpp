#include "models/SmoothedDerivative.h"

#include <gtest/gtest.h>

#include <cmath>

#include "models/PoreDistribution.h"

TEST(SmoothedDerivative, LogCurveHasUnitLogDerivative) {
  CNumVector<double> x(100), y(100), xr(100), yr(100);
  for (int i = 0; i < 100; ++i) {
    x[i] = i + 1;
    y[i] = std::log10(i + 1.0);
    xr[99 - i] = x[i];
    yr[99 - i] = y[i];
  }
  CNumVector<double> at{3, 10, 30, 70}, up, down, lin;
  ASSERT_TRUE(SmoothedDerivative(x, y, at, up, true, true));
  for (double d : up) EXPECT_NEAR(d, 1, 0.02);
  // The same points falling, taken in reverse and negated.
  ASSERT_TRUE(SmoothedDerivative(xr, yr, at, down, false, true));
  for (uint32_t i = 0; i < at.GetCount(); ++i) EXPECT_NEAR(down[i], -up[i], 1e-12);
  // Per unit width: d log10 x / dx = 1 / (x ln 10).
  ASSERT_TRUE(SmoothedDerivative(x, y, at, lin, true, false));
  for (uint32_t i = 0; i < at.GetCount(); ++i)
    EXPECT_NEAR(lin[i] * at[i] * std::log(10.0), 1, 0.02);
  // Beyond the range: the end value of the derivative table.
  CNumVector<double> outside{1000}, last{100}, a, b;
  SmoothedDerivative(x, y, outside, a, true, true);
  SmoothedDerivative(x, y, last, b, true, true);
  EXPECT_DOUBLE_EQ(a[0], b[0]);
}

TEST(SmoothedDerivative, DegenerateCurvesReportFailure) {
  struct Case {
    const char* what;
    CNumVector<double> x, y;
  } cases[] = {
      {"equal end widths", {5, 7, 5}, {1, 2, 3}},
      {"one point", {5}, {1}},
      {"no points", {}, {}},
      {"y shorter", {1, 2, 3}, {1}},
  };
  for (const auto& c : cases) {
    CNumVector<double> at{4, 6}, out;
    EXPECT_FALSE(SmoothedDerivative(c.x, c.y, at, out, true, true)) << c.what;
    ASSERT_EQ(out.GetCount(), 2u) << c.what;
    for (double v : out) EXPECT_EQ(v, 0) << c.what;
  }
}

TEST(PoreDistribution, SeriesOrderAndEndValues) {
  struct Case {
    CNumVector<double> y;
    bool ok;
    CNumVector<double> increments;
    double start, end;
  } cases[] = {
      {{1, 2, 3, 2.9, 4}, true, {1, 1, -0.1, 1.1}, 1, 0},
      {{1, 2, 1}, false, {1, 2, 1}, -7, -7},
      {{1, 2, 1, 2}, true, {1, -1, 1}, 1, 0},
      {{5, 3, 2}, true, {2, 1}, 0, 2},
      {{2, 2, 2}, false, {2, 2, 2}, -7, -7},
  };
  for (const auto& c : cases) {
    CNumVector<double> x(c.y.GetCount()), y(c.y);
    double start = -7, end = -7;
    EXPECT_EQ(DetectSeriesOrder(x, y, start, end), c.ok);
    ASSERT_EQ(y.GetCount(), c.increments.GetCount());
    for (uint32_t i = 0; i < y.GetCount(); ++i) EXPECT_NEAR(y[i], c.increments[i], 1e-12);
    EXPECT_EQ(start, c.start);
    EXPECT_EQ(end, c.end);
  }
  CNumVector<double> x(2), y{1, 2, 3};
  double s, e;
  EXPECT_FALSE(DetectSeriesOrder(x, y, s, e));

  CNumVector<double> b{100, 50, 20, 10}, v{1, 2, 3};
  CNumVector<double> front(v), back(v), skip(v);
  AddEndValue(b, front, 0.5, 0);
  AddEndValue(b, back, 0, 4);
  AddEndValue(CNumVector<double>{1, 2}, skip, 1, 1);
  EXPECT_EQ(front.GetCount(), 4u);
  EXPECT_EQ(front[0], 0.5);
  EXPECT_EQ(back[3], 4);
  EXPECT_EQ(skip.GetCount(), 3u);
  CNumVector<double> c{1, 2, 3}, r{1, 2, 3}, empty;
  CumulativeSum(c, true);
  CumulativeSum(r, false);
  EXPECT_EQ(c[2], 6);
  EXPECT_EQ(r[0], 6);
  EXPECT_FALSE(CumulativeSum(empty, true));
}

TEST(PoreDistribution, CumulativeAndDensity) {
  CBJHPoreDistribution d(CNumVector<double>{100, 50, 20, 10}, CNumVector<double>{1, 2, 3});
  ASSERT_TRUE(d.IsValid());
  CNumVector<double> x, y, dens, logd;
  ASSERT_TRUE(d.GetCumulativeCurve(x, y, true));
  EXPECT_EQ(x[0], 50);
  EXPECT_EQ(y[2], 6);
  d.GetDensity(dens, false);
  EXPECT_DOUBLE_EQ(dens[1], 2.0 / 30);
  d.GetLogDensity(logd, false);
  EXPECT_DOUBLE_EQ(logd[0], 1 / std::log10(2.0));
  d.GetLogDensity(logd, true);
  EXPECT_EQ(logd.GetCount(), 3u);
  for (double v : logd) EXPECT_GT(v, 0);  // grows towards small widths

  CImportedPoreDistribution bad(CNumVector<double>{1, 2}, CNumVector<double>{1, 2}, 0, 0);
  EXPECT_FALSE(bad.IsValid());
  EXPECT_FALSE(bad.GetCumulativeCurve(x, y, true));
  EXPECT_EQ(x.GetCount(), 0u);
  CImportedPoreDistribution imp(CNumVector<double>{100, 50, 20}, CNumVector<double>{1, 2}, 0.5, 0);
  ASSERT_TRUE(imp.GetCumulativeCurve(x, y, true));
  EXPECT_EQ(x.GetCount(), 3u);
  EXPECT_EQ(y[0], 0.5);
  EXPECT_EQ(y[2], 3.5);
}
