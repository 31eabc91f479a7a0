#include "porosimetry/reports/CurveFits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/testing/TestSupport.h"

namespace {

double Digits(double estimate, double certified) {
  if (estimate == certified) return 15;
  return -std::log10(std::fabs(estimate - certified) / std::fabs(certified));
}

}  // namespace

TEST(QuadraticFit, SevenPointsOnAParabolaGiveItsCoefficients) {
  std::vector<double> x, y;
  for (int i = 0; i < 7; ++i) {
    x.push_back(i - 2.0);
    y.push_back(-(1 + 2 * x.back() + 3 * x.back() * x.back()));
  }
  CQuadraticFit fit;
  EXPECT_EQ(fit.Fit(x, y), CQuadraticFit::kFitted);
  EXPECT_NEAR(fit.a, 1, 1e-12);
  EXPECT_NEAR(fit.b, 2, 1e-12);
  EXPECT_NEAR(fit.c, 3, 1e-12);
  EXPECT_NEAR(fit.Evaluate(10), -321, 1e-9);
}

TEST(QuadraticFit, TooFewOrUnequalOrDegeneratePointsKeepTheCoefficients) {
  struct SCase {
    std::vector<double> x, y;
    uint16_t status;
  };
  const std::vector<SCase> cases = {
      {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}, CQuadraticFit::kTooFewPoints},
      {{1, 2, 3, 4, 5, 6, 7}, {1, 2, 3, 4, 5, 6}, CQuadraticFit::kTooFewPoints},
      {{5, 5, 5, 5, 5, 5, 5}, {1, 2, 3, 4, 5, 6, 7}, CQuadraticFit::kSingular},
      // Two distinct pressures cannot fix a parabola.
      {{100, 60000, 100, 60000, 100, 60000, 100}, {1, 2, 1, 2, 1, 2, 1}, CQuadraticFit::kSingular},
  };
  for (const SCase& c : cases) {
    CQuadraticFit fit;
    fit.a = 7;
    fit.b = 8;
    fit.c = 9;
    EXPECT_EQ(fit.Fit(c.x, c.y), c.status);
    EXPECT_EQ(fit.status, c.status);
    EXPECT_EQ(fit.a, 7);
    EXPECT_EQ(fit.b, 8);
    EXPECT_EQ(fit.c, 9);
  }
}

// Compressibility tails reach 61000 psia: the small coefficients of a
// realistic tail come back to many digits.
TEST(QuadraticFit, HighPressureCompressibilityTail) {
  const double a = 0.0123, b = 2.74e-7, c = -2.85e-13;
  std::vector<double> x, y;
  for (double p = 10000; p <= 61000; p += 2500) {
    x.push_back(p);
    y.push_back(-(a + b * p + c * p * p));
  }
  CQuadraticFit fit;
  ASSERT_EQ(fit.Fit(x, y), CQuadraticFit::kFitted);
  EXPECT_GT(Digits(fit.a, a), 9);
  EXPECT_GT(Digits(fit.b, b), 9);
  EXPECT_GT(Digits(fit.c, c), 9);
}

TEST(QuadraticFit, CertifiedPontiusCoefficients) {
  std::ifstream in(plat::testing::SharedDataDir() + "/nist/Pontius.csv");
  ASSERT_TRUE(in);
  std::string line;
  std::getline(in, line);
  std::vector<double> x, y;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    double yi, xi;
    char comma;
    if (s >> yi >> comma >> xi) {
      x.push_back(xi);
      y.push_back(-yi);
    }
  }
  ASSERT_EQ(x.size(), 40u);
  CQuadraticFit fit;
  ASSERT_EQ(fit.Fit(x, y), CQuadraticFit::kFitted);
  EXPECT_GE(Digits(fit.a, 0.673565789473684E-03), 7) << fit.a;
  EXPECT_GE(Digits(fit.b, 0.732059160401003E-06), 7) << fit.b;
  EXPECT_GE(Digits(fit.c, -0.316081871345029E-14), 7) << fit.c;
}

TEST(PowerLawFit, RecoversTheExponentAndSkipsPointsOutsideItsDomain) {
  const double x0 = 2, k = 3.5, s = -1.75;
  std::vector<double> x = {1, 2, 2.5, 3, 5, 10, 40, 7};
  std::vector<double> y;
  for (double v : x) y.push_back(v > x0 ? k * std::pow(v - x0, s) : 5);
  y.back() = -1;  // a y of its own sign is skipped
  CPowerLawFit fit;
  fit.Fit(x, y, x0);
  EXPECT_EQ(fit.GetRegression().GetCount(), 5);
  EXPECT_NEAR(fit.GetRegression().Slope(), s, 1e-12);
  EXPECT_NEAR(std::exp(fit.GetRegression().Intercept()), k, 1e-12);
  EXPECT_EQ(fit.Evaluate(x0), 0);
  EXPECT_NEAR(fit.Evaluate(12), k * std::pow(10.0, s), 1e-12);
}
