#include "models/CurveFitter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/testing/TestSupport.h"

namespace {

double Misra(double x, std::vector<SCurveFitParam>& p) {
  const double e = std::exp(-p[1].value * x);
  p[0].derivative = 1 - e;
  p[1].derivative = p[0].value * x * e;
  return p[0].value * (1 - e);
}

std::vector<SCurveFitPoint> ReadNist(const char* name) {
  std::ifstream in(plat::testing::SharedDataDir() + "/nist/" + name);
  std::vector<SCurveFitPoint> pts;
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::istringstream s(line);
    SCurveFitPoint p;
    char comma;
    if (s >> p.y >> comma >> p.x) pts.push_back(p);
  }
  return pts;
}

std::vector<SCurveFitPoint> ReadMisra() { return ReadNist("Misra1a.csv"); }

double Line(double x, std::vector<SCurveFitParam>& q) {
  q[0].derivative = 1;
  q[1].derivative = x;
  return q[0].value + q[1].value * x;
}

TEST(CurveFitter, FitsNistMisra1aFromBothStarts) {
  const auto pts = ReadMisra();
  ASSERT_EQ(pts.size(), 14u);
  const double starts[2][2] = {{500, 1e-4}, {250, 5e-4}};
  for (const auto& s : starts) {
    std::vector<SCurveFitParam> p = {{s[0], true, 0}, {s[1], true, 0}};
    CCurveFitter fit(pts, p, Misra);
    EXPECT_TRUE(fit.IsConverged()) << s[0];
    EXPECT_NEAR(p[0].value, 2.3894212918E+02, 2.3894212918E+02 * 1e-5) << s[0];
    EXPECT_NEAR(p[1].value, 5.5015643181E-04, 5.5015643181E-04 * 1e-5) << s[0];
    EXPECT_NEAR(fit.GetChiSquare(), 1.2455138894E-01, 1e-7) << s[0];
    // Standard errors from the covariance scaled by the residual variance.
    const double s2 = fit.GetChiSquare() / (14 - 2);
    EXPECT_NEAR(std::sqrt(fit.Covariance()(0, 0) * s2), 2.7070075241E+00, 1e-3);
    EXPECT_NEAR(std::sqrt(fit.Covariance()(1, 1) * s2), 7.2668688436E-06, 1e-8);
  }
}

TEST(CurveFitter, ReportsItsInputErrors) {
  std::vector<SCurveFitParam> p = {{1, true, 0}, {1, true, 0}};
  EXPECT_EQ(CCurveFitter({{1, 1, 1}}, p, Misra).GetStatus(), CCurveFitter::TooFewPoints);
  std::vector<SCurveFitParam> none;
  EXPECT_EQ(CCurveFitter({{1, 1, 1}, {2, 2, 1}}, none, Misra).GetStatus(),
            CCurveFitter::NoParameters);
}

TEST(CurveFitter, ExactModelConvergesAndAFixedZeroDoesNot) {
  std::vector<SCurveFitPoint> pts;
  for (int i = 1; i <= 10; ++i) pts.push_back({i * 100.0, 200 * (1 - std::exp(-0.001 * i * 100)), 1});
  std::vector<SCurveFitParam> p = {{150, true, 0}, {0.002, true, 0}};
  CCurveFitter exact(pts, p, Misra);
  EXPECT_TRUE(exact.IsConverged());
  EXPECT_NEAR(p[0].value, 200, 1e-4);
  EXPECT_NEAR(p[1].value, 0.001, 1e-9);

  // A fixed parameter at 0 makes every trial fall below the floor: no step
  // is ever accepted, and that is not convergence.
  auto line = [](double x, std::vector<SCurveFitParam>& q) {
    q[0].derivative = 1;
    q[1].derivative = x;
    return q[0].value + q[1].value * x;
  };
  std::vector<SCurveFitParam> stuck = {{150, true, 0}, {0, false, 0}};
  CCurveFitter never(pts, stuck, line);
  EXPECT_FALSE(never.IsConverged());
  EXPECT_EQ(never.GetStatus(), CCurveFitter::NoStepAccepted);
  EXPECT_EQ(stuck[0].value, 150);
}

TEST(CurveFitter, FixedParametersKeepTheirValues) {
  const auto pts = ReadMisra();
  std::vector<SCurveFitParam> p = {{250, true, 0}, {5.5015643181E-04, false, 0}};
  CCurveFitter fit(pts, p, Misra);
  EXPECT_TRUE(fit.IsConverged());
  EXPECT_EQ(p[1].value, 5.5015643181E-04);
  EXPECT_NEAR(p[0].value, 2.3894212918E+02, 1e-2);
  EXPECT_EQ(fit.Covariance()(1, 1), 0.0);
}

// NIST Norris: a straight line whose certified intercept is negative.
TEST(CurveFitter, AParameterFreeOfTheFloorGoesNegative) {
  const auto pts = ReadNist("Norris.csv");
  ASSERT_EQ(pts.size(), 36u);
  std::vector<SCurveFitParam> p = {{1, true, 0, false}, {1, true, 0}};
  CCurveFitter fit(pts, p, Line);
  EXPECT_EQ(fit.GetStatus(), CCurveFitter::Converged);
  EXPECT_NEAR(p[0].value, -0.262323073774029, 1e-9);
  EXPECT_NEAR(p[1].value, 1.00211681802045, 1e-12);
  EXPECT_NEAR(fit.GetChiSquare(), 0.884796396144373 * 0.884796396144373 * 34, 1e-8);
  EXPECT_FALSE(p[0].atBound);
  EXPECT_FALSE(p[1].atBound);
}

// The same fit with the intercept kept positive ends at the floor, and both
// the status and the parameter say so instead of claiming convergence.
TEST(CurveFitter, AParameterHeldAtTheFloorIsReported) {
  const auto pts = ReadNist("Norris.csv");
  std::vector<SCurveFitParam> p = {{1, true, 0}, {1, true, 0}};
  CCurveFitter fit(pts, p, Line);
  EXPECT_EQ(fit.GetStatus(), CCurveFitter::AtBound);
  EXPECT_FALSE(fit.IsConverged());
  EXPECT_TRUE(p[0].atBound);
  EXPECT_FALSE(p[1].atBound);
  EXPECT_GE(p[0].value, CCurveFitter::kFloor);
  EXPECT_LT(p[0].value, 1e-3);
  // The best line through the floor is worse than the free one.
  EXPECT_GT(fit.GetChiSquare(), 0.884796396144373 * 0.884796396144373 * 34);

  // A fixed parameter at 0 but free of the floor does not block the steps.
  std::vector<SCurveFitParam> zero = {{0, false, 0, false}, {2, true, 0}};
  CCurveFitter through(pts, zero, Line);
  EXPECT_EQ(through.GetStatus(), CCurveFitter::Converged);
  EXPECT_NEAR(zero[1].value, 1.0, 0.01);
}

}  // namespace
