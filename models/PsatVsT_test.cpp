#include "models/PsatVsT.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
// Nitrogen-like vapour pressure, ln P = 16.0 - 700 / T - 0.2 ln T + 0.001 T (mmHg).
double Truth(double t) { return std::exp(16.0 - 700 / t - 0.2 * std::log(t) + 0.001 * t); }
}  // namespace

TEST(PsatVsT, FitInterpolatesItsPairs) {
  for (int n : {2, 3, 4, 5}) {
    CPsatVsT table;
    for (int i = 0; i < n; ++i) {
      const double t = 70 + 4.0 * i;
      table.Add(Truth(t), t);
    }
    for (int i = 0; i < n; ++i) {
      double p = 0;
      ASSERT_TRUE(table.PsatTablePressureAt(p, table.PsatTableTemperature(i)));
      EXPECT_NEAR(p / table.PsatTablePressure(i), 1, 1e-9) << n << " " << i;
    }
  }
  // Two pairs: exactly the Clausius-Clapeyron line through both.
  CPsatVsT two;
  two.Add(100, 70);
  two.Add(800, 80);
  const double b = std::log(8.0) / (1 / 80.0 - 1 / 70.0), a = std::log(100.0) - b / 70;
  double p = 0;
  ASSERT_TRUE(two.PsatTablePressureAt(p, 75));
  EXPECT_NEAR(p, std::exp(a + b / 75), 1e-9);
}

TEST(PsatVsT, RankDeficientTableGetsMinimumLengthSolution) {
  // Two equal pairs: the columns 1 and 1/T are dependent; the fit must still
  // reproduce the value instead of dividing by a zero pivot.
  CPsatVsT table;
  table.Add(500, 75);
  table.Add(500, 75);
  double p = 0;
  ASSERT_TRUE(table.PsatTablePressureAt(p, 75));
  EXPECT_NEAR(p, 500, 1e-9);
  // Direct check of the minimum-length solution: x + y = 2 -> (1, 1).
  double a[2] = {1, 1}, rhs[1] = {2}, x[2];
  EXPECT_EQ(SolveHFTI(1, 2, a, rhs, 1e-20, x), 1);
  EXPECT_NEAR(x[0], 1, 1e-15);
  EXPECT_NEAR(x[1], 1, 1e-15);
}

TEST(PsatVsT, LookupsOutsideAndEdges) {
  CPsatVsT table;
  double v = -1;
  EXPECT_FALSE(table.PsatTablePressureAt(v, 77));
  EXPECT_EQ(v, 0);
  EXPECT_EQ(table.PsatTableLastPressure(), 0);
  for (int i = 0; i < 11; ++i) table.Add(Truth(70 + i), 70 + i);
  EXPECT_EQ(table.PsatTableSize(), 10u);
  EXPECT_FALSE(table.PsatTablePressureAt(v, 69.99));
  EXPECT_EQ(v, Truth(70));
  EXPECT_FALSE(table.PsatTablePressureAt(v, 80));
  EXPECT_EQ(v, Truth(79));
  EXPECT_FALSE(table.PsatTableTemperatureAt(v, Truth(70) * 0.99));
  EXPECT_EQ(v, 70);
  table.InsertAt(3, 1, 1);  // full: ignored
  EXPECT_EQ(table.PsatTableSize(), 10u);
  table.RemoveAt(9);
  table.RemoveAt(42);
  EXPECT_EQ(table.PsatTableSize(), 9u);
  table.InsertAt(0, Truth(69), 69);
  EXPECT_EQ(table.PsatTableTemperature(0), 69);
  EXPECT_EQ(table.SetPressure(20, 5), 10u);
  EXPECT_EQ(table.PsatTablePressure(20), 0);
}

TEST(PsatVsT, SaturationTemperatureInversion) {
  CPsatVsT table;
  for (double t : {70.0, 74.0, 78.0, 82.0, 86.0, 90.0}) table.Add(Truth(t), t);
  for (double want : {70.5, 73.0, 77.35, 85.1, 89.9}) {
    double t = 0;
    ASSERT_TRUE(table.PsatTableTemperatureAt(t, Truth(want)));
    double fitted = 0;
    table.PsatTablePressureAt(fitted, t);
    EXPECT_LT(std::fabs(fitted / Truth(want) - 1), 1e-5);
    EXPECT_NEAR(t, want, 0.01);
  }
}

// Pressures that rise and fall: the fitted curve (four pairs, interpolated
// exactly) crosses 5500 twice, near 73 K and near 85 K. The walk starts at
// the first pair whose fitted pressure exceeds the request (85 K, 6000) and
// stays in the bracket [80, 85] K that holds its crossing.
TEST(PsatVsT, InversionStaysInTheBracketOfTheFirstHigherPair) {
  CPsatVsT table;
  table.Add(100, 70);
  table.Add(5000, 75);
  table.Add(200, 80);
  table.Add(6000, 85);
  double t = -1;
  ASSERT_TRUE(table.PsatTableTemperatureAt(t, 5500));
  EXPECT_GT(t, 80);
  EXPECT_LT(t, 85);
  EXPECT_NEAR(t, 84.9566, 1e-3);
  double p = 0;
  ASSERT_TRUE(table.PsatTablePressureAt(p, t));
  EXPECT_LT(std::fabs(p / 5500 - 1), 1e-5);
}

// A pair with a pressure of 0 makes the fit NaN: both look-ups fail with 0
// instead of reporting a number.
TEST(PsatVsT, ANonPositivePressureFailsBothLookups) {
  CPsatVsT table;
  table.Add(0, 70);
  table.Add(100, 75);
  table.Add(200, 80);
  double t = -1, p = -1;
  EXPECT_FALSE(table.PsatTableTemperatureAt(t, 50));
  EXPECT_EQ(t, 0);
  EXPECT_FALSE(table.PsatTablePressureAt(p, 77));
  EXPECT_EQ(p, 0);
}
