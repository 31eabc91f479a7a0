#include "models/StudentTQuantile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

struct SQuantileCase {
  double p;
  double nu;
  double expected;
  double tolerance;
};

TEST(StudentTQuantile, MatchesPublishedTables) {
  const SQuantileCase cases[] = {
      {0.025, 1, 12.706, 5e-4},  {0.025, 10, 2.22814, 5e-6}, {0.05, 10, 1.81246, 5e-6},
      {0.005, 4, 4.60410, 5e-6}, {0.025, 1000, 1.96234, 5e-6}, {0.025, 2, 4.30265, 5e-6},
      {0.05, 30, 1.69726, 5e-6},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(StudentTQuantile(c.p, c.nu), c.expected, c.tolerance) << "p " << c.p << " nu " << c.nu;
}

TEST(StudentTQuantile, CauchyCaseIsExact) {
  EXPECT_DOUBLE_EQ(StudentTQuantile(0.025, 1), std::tan(0.475 * std::numbers::pi));
}

TEST(StudentTQuantile, RepeatedCallGivesTheSameValue) {
  double first = StudentTQuantile(0.1, 7.5);
  EXPECT_EQ(StudentTQuantile(0.1, 7.5), first);
  // Another argument in between replaces the cached entry and still agrees.
  StudentTQuantile(0.2, 3);
  EXPECT_NEAR(StudentTQuantile(0.1, 7.5), first, 1e-12);
}

TEST(BetaContinuedFraction, GivesTheIncompleteBetaOfAUniformCase) {
  // I_x(1, 1) = x, so bt * cf / a with bt = x (1 - x) gives cf = 1 / (1 - x).
  EXPECT_NEAR(BetaContinuedFraction(1, 1, 0.25), 1.0 / 0.75, 1e-6);
}

}  // namespace
