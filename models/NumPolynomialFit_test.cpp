#include "models/NumPolynomialFit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/TestSupport.h"

namespace {

// NIST StRD CSV files: a header line "y,x", then one point per line.
bool ReadNist(const std::string& name, std::vector<double>& x, std::vector<double>& y) {
  std::ifstream in(plat::testing::SharedDataDir() + "/nist/" + name);
  if (!in) return false;
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::istringstream s(line);
    double yi, xi;
    char comma;
    if (s >> yi >> comma >> xi) {
      y.push_back(yi);
      x.push_back(xi);
    }
  }
  return !x.empty();
}

// Correct significant digits of an estimate (the log relative error of the
// NIST StRD evaluations), capped at 15.
double Digits(double estimate, double certified) {
  if (estimate == certified) return 15;
  const double rel = std::fabs(estimate - certified) / std::fabs(certified);
  return std::min(15.0, -std::log10(rel));
}

// The certified values of the NIST StRD linear-regression sets and the digits
// each coefficient must keep. Measured here: Norris 14.3 / 14.3, Pontius
// 13.0 / 15 / 13.7, Wampler1 10.4 (B1) to 14.4 (B5); without the column
// scaling Pontius kept about 5. Printed
// so that a run shows what the fit achieves, not only that it passes.
TEST(NumPolynomialFit, KeepsTheDigitsOfTheCertifiedNistPolynomials) {
  const struct {
    const char* file;
    int degree;
    std::vector<double> certified;
    double minDigits;
    double r2;
  } cases[] = {
      {"Norris.csv", 1, {-0.262323073774029, 1.00211681802045}, 12, 0.999993745883712},
      {"Pontius.csv", 2, {0.673565789473684E-03, 0.732059160401003E-06, -0.316081871345029E-14},
       11, 0.999999900178537},
      {"Wampler1.csv", 5, {1, 1, 1, 1, 1, 1}, 10, 1.0},
  };
  for (const auto& c : cases) {
    std::vector<double> x, y;
    ASSERT_TRUE(ReadNist(c.file, x, y)) << c.file;
    CNumPolynomialFit fit(c.degree, static_cast<int>(x.size()), x.data(), y.data(), 0);
    std::string line = c.file;
    for (int p = 0; p <= c.degree; ++p) {
      const double d = Digits(fit.Coefficient(static_cast<short>(p)), c.certified[p]);
      EXPECT_GE(d, c.minDigits) << c.file << " B" << p;
      line += " B" + std::to_string(p) + " " + std::to_string(d).substr(0, 4);
    }
    std::cout << "[ digits   ] " << line << "\n";
    EXPECT_NEAR(fit.RSquared(), c.r2, 1e-12) << c.file;
  }
}

TEST(NumPolynomialFit, PontiusRSquaredMatchesTheCertifiedValue) {
  std::vector<double> x, y;
  ASSERT_TRUE(ReadNist("Pontius.csv", x, y));
  CNumPolynomialFit fit(2, static_cast<int>(x.size()), x.data(), y.data(), 0);
  EXPECT_NEAR(fit.RSquared(), 0.999999900178537, 1e-12);
}

TEST(NumPolynomialFit, LinesConstantsAndFitsThroughTheOrigin) {
  const double x[] = {0, 1, 2, 3}, line[] = {1, 3, 5, 7}, flat[] = {4, 4, 4, 4};
  CNumPolynomialFit fit(1, 4, x, line, 0);
  EXPECT_NEAR(fit.Coefficient(0), 1, 1e-12);
  EXPECT_NEAR(fit.Coefficient(1), 2, 1e-12);
  EXPECT_DOUBLE_EQ(fit.RSquared(), 1.0);

  CNumPolynomialFit constant(1, 4, x, flat, 0);
  EXPECT_EQ(constant.RSquared(), 1.0);

  const double through[] = {0, 2.5, 5, 7.5};
  CNumPolynomialFit origin(1, 4, x, through, 1);
  EXPECT_EQ(origin.Coefficient(0), 0.0);
  EXPECT_NEAR(origin.Coefficient(1), 2.5, 1e-12);
  EXPECT_EQ(origin.Result().GetCount(), 1u);

  CNumPolynomialFit none(2, 0, nullptr, nullptr, 0);
  EXPECT_EQ(none.RSquared(), 0.0);
}

TEST(NumPolynomialFit, AdvancesStepByStep) {
  const double x[] = {0, 1, 2}, y[] = {1, 2, 5};
  CNumPolynomialFit fit(2, 3, x, y, 0);
  int steps = 0;
  while (!fit.Advance()) ++steps;
  EXPECT_GT(steps, 3);
  EXPECT_NEAR(fit.Coefficient(2), 1, 1e-12);
  EXPECT_NEAR(fit.Coefficient(0), 1, 1e-12);
}

}  // namespace
