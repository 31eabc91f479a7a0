#include "models/NumSmoothSG.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

TEST(SavitzkyGolayCoefficients, MatchTheClassicTables) {
  const struct {
    int nl, nr, m, d;
    std::vector<double> numerators;
    double denominator;
  } cases[] = {
      {2, 2, 2, 0, {-3, 12, 17, 12, -3}, 35},
      {2, 2, 1, 1, {-2, -1, 0, 1, 2}, 10},
      {2, 2, 2, 1, {-2, -1, 0, 1, 2}, 10},
      {3, 3, 2, 0, {-2, 3, 6, 7, 6, 3, -2}, 21},
      {4, 4, 2, 0, {-21, 14, 39, 54, 59, 54, 39, 14, -21}, 231},
      {3, 3, 4, 0, {5, -30, 75, 131, 75, -30, 5}, 231},
      {3, 3, 2, 1, {-3, -2, -1, 0, 1, 2, 3}, 28},
      {2, 2, 4, 0, {0, 0, 1, 0, 0}, 1},
  };
  for (const auto& c : cases) {
    const double* set = SavitzkyGolayCoefficients(c.nl, c.nr, c.m, c.d);
    for (size_t k = 0; k < c.numerators.size(); ++k)
      EXPECT_NEAR(set[k], c.numerators[k] / c.denominator, 1e-13)
          << c.nl << "," << c.nr << "," << c.m << "," << c.d << " k " << k;
  }
  EXPECT_EQ(SavitzkyGolayCoefficients(2, 2, 2, 0), SavitzkyGolayCoefficients(2, 2, 2, 0));
}

TEST(SavitzkyGolayCoefficients, OneSidedSetsReproduceAPolynomialAtTheTarget) {
  // Order 2 from 5 points before the target: exact for a quadratic.
  const double* s = SavitzkyGolayCoefficients(5, 0, 2, 0);
  const double* d = SavitzkyGolayCoefficients(5, 0, 2, 1);
  double v = 0, slope = 0;
  for (int k = -5; k <= 0; ++k) {
    const double y = 3 + 2 * k + 0.5 * k * k;
    v += s[k + 5] * y;
    slope += d[k + 5] * y;
  }
  EXPECT_NEAR(v, 3, 1e-12);
  EXPECT_NEAR(slope, 2, 1e-12);
}

TEST(NumSmoothSG, StreamsThroughItsWindow) {
  CNumSmoothSG sg(2, 2, 2);
  EXPECT_EQ(sg.Value(), 0.0);
  for (int i = 1; i <= 5; ++i) sg.Add(i);
  EXPECT_NEAR(sg.Value(), 3, 1e-14);
  // Beyond the window length the oldest values leave: 3, 4, 5, 6, 7.
  sg.Add(6);
  sg.Add(7);
  EXPECT_EQ(sg.Filled(), 5u);
  EXPECT_NEAR(sg.Value(), 5, 1e-14);

  const double start[] = {1, 4, 9, 16, 25};
  CNumSmoothSG full(2, 2, 2, start);
  EXPECT_NEAR(full.Value(), (-3 * 1 + 12 * 4 + 17 * 9 + 12 * 16 - 3 * 25) / 35.0, 1e-12);
}

TEST(NumSmoothSG, SymmetricOrderOneIsMovingAverageAndLeastSquaresSlope) {
  CNumSmoothSG sg(3, 3, 1);
  EXPECT_FALSE(sg.HasSmoothingSet());
  const double v[] = {2, 7, 1, 8, 2, 8, 1};
  for (double x : v) sg.Add(x);
  double mean = 0, num = 0, den = 0;
  for (int k = -3; k <= 3; ++k) {
    mean += v[k + 3] / 7;
    num += k * v[k + 3];
    den += k * k;
  }
  EXPECT_NEAR(sg.Value(), mean, 1e-14);
  EXPECT_NEAR(sg.Slope(), num / den, 1e-14);
}

TEST(NumSmoothSG, BuiltInKeysChooseTheirSets) {
  CNumSmoothSG withDerivative(5, 0, 2);
  EXPECT_TRUE(withDerivative.HasDerivativeSet());
  CNumSmoothSG smoothingOnly(6, 4, 2);
  EXPECT_TRUE(smoothingOnly.HasSmoothingSet());
  EXPECT_FALSE(smoothingOnly.HasDerivativeSet());
  CNumSmoothSG computed(4, 1, 3);
  EXPECT_TRUE(computed.HasSmoothingSet());
  EXPECT_TRUE(computed.HasDerivativeSet());
}

TEST(NumSGFilter, UsesShiftedWindowsAtTheEnds) {
  // A quadratic passes through any order-2 filter unchanged, ends included.
  std::vector<double> in(20), out(20);
  for (int i = 0; i < 20; ++i) in[i] = 1 + 0.3 * i - 0.05 * i * i;
  CNumSGFilter(3, 2, 2).Apply(20, in.data(), out.data());
  for (int i = 0; i < 20; ++i) EXPECT_NEAR(out[i], in[i], 1e-12) << i;

  // Fewer points than the window: copied.
  std::vector<double> few{1, 5, 2}, copy(3);
  CNumSGFilter(2, 2, 2).Apply(3, few.data(), copy.data());
  EXPECT_EQ(copy, few);

  // Exactly one window: every output uses a shifted set.
  std::vector<double> five{0, 1, 0, 1, 0}, r(5);
  CNumSGFilter(2, 2, 2).Apply(5, five.data(), r.data());
  EXPECT_NEAR(r[2], (12 + 12) / 35.0, 1e-14);
  const double* s0 = SavitzkyGolayCoefficients(0, 4, 2, 0);
  EXPECT_NEAR(r[0], s0[1] + s0[3], 1e-14);
}

TEST(NumSGFilter, InteriorEqualsOneDotProductPerPointBitForBit) {
  // The interior is computed several outputs at a time; every output must
  // still be exactly the window's dot product taken in order, for every
  // length that leaves a different remainder after the blocks.
  const struct { int nl, nr, m; } windows[] = {{2, 2, 2}, {10, 10, 3}, {50, 50, 4}, {3, 1, 2}};
  for (const auto& w : windows) {
    const uint32_t L = w.nl + w.nr + 1;
    const double* mid = SavitzkyGolayCoefficients(w.nl, w.nr, w.m, 0);
    for (uint32_t n = L; n <= L + 19; ++n) {
      std::vector<double> in(n), out(n);
      for (uint32_t i = 0; i < n; ++i) in[i] = std::sin(0.37 * i) + 1e-3 * i * i;
      CNumSGFilter(w.nl, w.nr, w.m).Apply(n, in.data(), out.data());
      for (uint32_t i = w.nl; i + w.nr < n; ++i) {
        double s = 0.0;
        for (uint32_t k = 0; k < L; ++k) s += mid[k] * in[i - w.nl + k];
        ASSERT_EQ(out[i], s) << "window " << w.nl << "/" << w.nr << " n " << n << " i " << i;
      }
    }
  }
}

// Longer interiors take blocks of sixteen outputs (on processors with
// four-wide registers), then of eight, then single ones: every output is
// still the window's dot product taken in order, bit for bit.
TEST(NumSGFilter, LongInteriorsEqualOneDotProductPerPointBitForBit) {
  const struct { int nl, nr, m; } windows[] = {{2, 2, 2}, {50, 50, 4}, {4, 0, 2}};
  for (const auto& w : windows) {
    const uint32_t L = w.nl + w.nr + 1;
    const double* mid = SavitzkyGolayCoefficients(w.nl, w.nr, w.m, 0);
    for (uint32_t n = L + 20; n <= L + 60; ++n) {
      std::vector<double> in(n), out(n);
      for (uint32_t i = 0; i < n; ++i) in[i] = std::cos(0.29 * i) * (1 + 1e-2 * i);
      CNumSGFilter(w.nl, w.nr, w.m).Apply(n, in.data(), out.data());
      for (uint32_t i = w.nl; i + w.nr < n; ++i) {
        double s = 0.0;
        for (uint32_t k = 0; k < L; ++k) s += mid[k] * in[i - w.nl + k];
        ASSERT_EQ(out[i], s) << "window " << w.nl << "/" << w.nr << " n " << n << " i " << i;
      }
    }
  }
}

}  // namespace
