// The probability scale against scipy's normal quantile at the table's
// nodes, the Rosin-Rammler scale on a true Rosin-Rammler distribution, and
// the phi size.
#include "particle/ParticleScales.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "models/PointTableFit.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"

namespace {

std::vector<double> AskQuantileOracle(const std::string& questions) {
  const std::string script = plat::JoinPath(plat::testing::SourceDir(), "tests/particle_oracle.py");
  plat::testing::TempDir dir;
  const std::string in = dir.File("q.txt");
  FILE* f = std::fopen(in.c_str(), "w");
  if (!f) return {};
  std::fputs(questions.c_str(), f);
  std::fclose(f);
  FILE* p = popen(("/usr/bin/python3 '" + script + "' < '" + in + "' 2>/dev/null").c_str(), "r");
  if (!p) return {};
  std::vector<double> answers;
  char line[256];
  while (std::fgets(line, sizeof line, p)) answers.push_back(std::strtod(line, nullptr));
  pclose(p);
  return answers;
}

TEST(ParticleScales, ProbabilityTableFollowsTheNormalQuantile) {
  // At the table's nodes (the normal distribution at z in percent to two
  // decimals) within 0.01 of the quantile; between them, where the tail
  // nodes lie far apart, within 0.05.
  const double nodes[] = {-2.88, -2.33, -1.88, -1.28, -0.84, -0.5, -0.03, 0.13, 0.67, 1.04, 1.56, 2.05, 2.88};
  std::vector<double> fractions;
  for (double z : nodes) fractions.push_back(std::round(0.5 * std::erfc(-z / std::sqrt(2.0)) * 10000) / 10000);
  const size_t nodeCount = fractions.size();
  for (double percent = 0.5; percent < 99.8; percent += 1.7) fractions.push_back(percent / 100);
  std::ostringstream q;
  q.precision(17);
  for (double f : fractions) q << "Z " << f << '\n';
  const std::vector<double> z = AskQuantileOracle(q.str());
  ASSERT_EQ(z.size(), fractions.size()) << "python3 with scipy did not answer";
  for (size_t i = 0; i < fractions.size(); ++i)
    EXPECT_NEAR(NPartlib::FractionToProbability(fractions[i]).GetValue(), z[i], i < nodeCount ? 0.01 : 0.05)
        << fractions[i];

  const struct {
    double fraction, z;
  } fixed[] = {{0.5, 0.0}, {0.1003, -1.28}, {0.002, -2.88}, {0.0005, -2.88}, {0.0, -2.88}, {0.9995, 2.88}, {1.0, 2.88}};
  for (const auto& c : fixed) EXPECT_NEAR(NPartlib::FractionToProbability(c.fraction).GetValue(), c.z, 1e-12) << c.fraction;
  EXPECT_DOUBLE_EQ(NPartlib::GetMinProbabilityFraction(), 0.002);
  EXPECT_DOUBLE_EQ(NPartlib::GetMaxProbabilityFraction(), 0.998);
}

TEST(ParticleScales, RosinRammlerDistributionIsAStraightLine) {
  // Coarser fraction exp(-(d/d')^n) with n = 1.5, d' = 40 µm.
  const double n = 1.5, dPrime = 40.0;
  std::vector<CQdPoint> points;
  for (double d = 5; d <= 120; d *= 1.2)
    points.emplace_back(std::log10(d), NPartlib::RosinRammlerValue(std::exp(-std::pow(d / dPrime, n))));
  CPointTableFit fit;
  ASSERT_TRUE(fit.FitPoints(points));
  EXPECT_NEAR(fit.GetSlope(), n, 1e-12);
  EXPECT_NEAR(fit.GetCorrelation(), 1.0, 1e-12);
  const double fitted = std::pow(10.0, (std::log10(std::log10(std::exp(1.0))) - fit.GetIntercept()) / fit.GetSlope());
  EXPECT_NEAR(fitted, dPrime, 1e-9);
  // The ends stay finite.
  EXPECT_DOUBLE_EQ(NPartlib::RosinRammlerValue(0.00005), std::log10(4.0));
  EXPECT_DOUBLE_EQ(NPartlib::RosinRammlerValue(1.0), std::log10(std::log10(1.000010000100001)));
}

TEST(ParticleScales, PhiSize) {
  const struct {
    double d, phi;
  } cases[] = {{1000, 0}, {250, 2}, {0, -20}, {-1, -20}, {2000, -1}, {62.5, 4}};
  for (const auto& c : cases) EXPECT_NEAR(NPartlib::PhiSize(c.d), c.phi, 1e-12) << c.d;
}

}  // namespace
