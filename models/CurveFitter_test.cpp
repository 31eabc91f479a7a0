#include "models/CurveFitter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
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
}

// The same fit with the intercept kept positive: every step that would take
// it below the floor is rejected, and the fit converges (status 5) on the
// best line that keeps it there.
TEST(CurveFitter, AParameterKeptAboveTheFloorConverges) {
  const auto pts = ReadNist("Norris.csv");
  std::vector<SCurveFitParam> p = {{1, true, 0}, {1, true, 0}};
  CCurveFitter fit(pts, p, Line);
  EXPECT_EQ(fit.GetStatus(), CCurveFitter::Converged);
  EXPECT_TRUE(fit.IsConverged());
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

namespace {

// Two Gaussians on an exponential, eight parameters (the NIST Gauss2 form).
double TwoPeaks(double x, std::vector<SCurveFitParam>& b) {
  const double e = std::exp(-b[1].value * x);
  const double u = x - b[3].value, v = x - b[6].value;
  const double s1 = b[4].value * b[4].value, s2 = b[7].value * b[7].value;
  const double g1 = std::exp(-u * u / s1), g2 = std::exp(-v * v / s2);
  b[0].derivative = e;
  b[1].derivative = -b[0].value * x * e;
  b[2].derivative = g1;
  b[3].derivative = b[2].value * g1 * 2 * u / s1;
  b[4].derivative = b[2].value * g1 * 2 * u * u / (s1 * b[4].value);
  b[5].derivative = g2;
  b[6].derivative = b[5].value * g2 * 2 * v / s2;
  b[7].derivative = b[5].value * g2 * 2 * v * v / (s2 * b[7].value);
  return b[0].value * e + b[2].value * g1 + b[5].value * g2;
}

}  // namespace

// The curvature sums, however the fitter groups them, are bit for bit the
// sums of one point after another: with all eight parameters free and with
// one of them fixed.
TEST(CurveFitter, CurvatureSumsEqualThePointByPointSums) {
  std::vector<SCurveFitPoint> pts;
  for (int i = 0; i < 251; ++i) {
    SCurveFitPoint p;
    p.x = 1 + i;
    p.y = 100 * std::exp(-0.01 * p.x) + 90 * std::exp(-std::pow((p.x - 113) / 20, 2)) +
          70 * std::exp(-std::pow((p.x - 147) / 15, 2)) + std::sin(p.x);
    p.sigma = 1 + 0.01 * (i % 5);
    pts.push_back(p);
  }
  for (int fixed : {-1, 3}) {
    std::vector<SCurveFitParam> b = {{97, true, 0}, {0.009, true, 0}, {100, true, 0}, {110, true, 0},
                                     {21, true, 0}, {73, true, 0},    {149, true, 0}, {14, true, 0}};
    if (fixed >= 0) b[fixed].free = false;
    int mfit = 0;
    for (const auto& p : b) mfit += p.free ? 1 : 0;
    CNumMatrix<double> alpha(8, 8);
    alpha.Fill(0.0);
    std::vector<double> beta;
    double chisq = 0;
    CCurveFitter::ComputeCurvature(pts, b, alpha, beta, chisq, TwoPeaks);
    std::vector<double> a(static_cast<size_t>(mfit * mfit), 0.0), wantBeta(mfit, 0.0);
    double wantChisq = 0;
    for (const SCurveFitPoint& pt : pts) {
      const double ym = TwoPeaks(pt.x, b);
      const double w = 1.0 / (pt.sigma * pt.sigma), dy = pt.y - ym;
      std::vector<double> d;
      for (const auto& p : b)
        if (p.free) d.push_back(p.derivative);
      for (int j = 0; j < mfit; ++j) {
        const double wt = w * d[j];
        for (int k = 0; k <= j; ++k) a[j * mfit + k] += wt * d[k];
        wantBeta[j] += dy * wt;
      }
      wantChisq += w * dy * dy;
    }
    auto same = [](double x, double y) { return std::memcmp(&x, &y, sizeof x) == 0; };
    EXPECT_TRUE(same(chisq, wantChisq)) << fixed;
    ASSERT_EQ(beta.size(), static_cast<size_t>(mfit));
    for (int j = 0; j < mfit; ++j) {
      EXPECT_TRUE(same(beta[j], wantBeta[j])) << fixed << " beta " << j;
      for (int k = 0; k <= j; ++k) {
        EXPECT_TRUE(same(alpha(j, k), a[j * mfit + k])) << fixed << " " << j << "," << k;
        EXPECT_TRUE(same(alpha(k, j), a[j * mfit + k])) << fixed << " " << k << "," << j;
      }
    }
  }
}
