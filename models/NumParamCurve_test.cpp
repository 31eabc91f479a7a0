#include "models/NumParamCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <sstream>

#include "core/StreamUtil.h"
#include "models/CurveFitter.h"
#include "models/NumMarquardt.h"

namespace {

CNumParamCurve Curve(uint16_t type, double a, double c, double w, double shape) {
  CNumParamCurve k;
  k.SetCurveType(type, shape);
  k.Parameter(0) = a;
  k.Parameter(1) = c;
  k.Parameter(2) = w;
  return k;
}

TEST(NumParamCurve, ShapesHaveTheirDefiningValues) {
  CNumParamCurve def;
  EXPECT_DOUBLE_EQ(def.Evaluate(1), 1.0);
  EXPECT_DOUBLE_EQ(def.Evaluate(0), std::exp(-0.5));
  const struct {
    uint16_t type;
    double shape;
  } halfWidth[] = {{3, 0}, {4, 1}, {4, 2.5}, {4, 10}, {5, 0}, {5, 0.3}, {5, 1}};
  for (const auto& c : halfWidth) {
    CNumParamCurve k = Curve(c.type, 4, 10, 2, c.shape);
    EXPECT_NEAR(k.Evaluate(12), 2.0, 1e-12) << c.type << " " << c.shape;
    EXPECT_NEAR(k.Evaluate(8), 2.0, 1e-12) << c.type << " " << c.shape;
  }
  EXPECT_EQ(CNumParamCurve::ParameterCount(0), 3);
  EXPECT_EQ(CNumParamCurve::ParameterCount(4), 4);
}

TEST(NumParamCurve, DerivativesMatchFiniteDifferences) {
  const struct {
    uint16_t type;
    double p[4];
    double x;
  } cases[] = {
      {0, {2, 5, 1.5, 0}, 6.1},   {1, {2, 5, 1.5, 1.7}, 5.9}, {1, {2, 5, 1.5, 0.6}, 4.2},
      {2, {2, 5, 0.4, 0}, 6.3},   {3, {2, 5, 1.5, 0}, 3.7},   {4, {2, 5, 1.5, 2.2}, 6.6},
      {5, {2, 5, 1.5, 0.35}, 4.1},
  };
  for (const auto& c : cases) {
    CNumParamCurve k;
    k.SetCurveType(c.type, c.p[3]);
    double d[4] = {0, 0, 0, 0};
    k.Evaluate(c.x, c.p, d);
    for (int i = 0; i < k.ParameterCount(); ++i) {
      double hp[4], hm[4];
      std::copy(c.p, c.p + 4, hp);
      std::copy(c.p, c.p + 4, hm);
      const double h = 1e-6 * std::max(1.0, std::fabs(c.p[i]));
      hp[i] += h;
      hm[i] -= h;
      const double fd = (k.Evaluate(c.x, hp) - k.Evaluate(c.x, hm)) / (2 * h);
      EXPECT_NEAR(d[i], fd, 1e-6 * std::max(1.0, std::fabs(fd))) << "type " << c.type << " p" << i;
    }
  }
}

TEST(NumParamCurve, AsymmetricShapeAtRatioOneStepsAside) {
  CNumParamCurve k = Curve(1, 3, 5, 1, 1.0);
  double d[4];
  const double v = k.Evaluate(5.4, nullptr, d);
  EXPECT_TRUE(std::isfinite(v));
  const double nearby = Curve(1, 3, 5, 1, 1.00001).Evaluate(5.4);
  EXPECT_NEAR(v, nearby, 1e-4);
  EXPECT_TRUE(std::isfinite(d[3]));
  // Where the log argument is not positive the shape and its derivatives are 0.
  CNumParamCurve wide = Curve(1, 3, 5, 1, 2.0);
  double z[4] = {9, 9, 9, 9};
  EXPECT_EQ(wide.Evaluate(-10, nullptr, z), 0.0);
  EXPECT_EQ(z[0], 0.0);
  EXPECT_EQ(z[3], 0.0);
}

TEST(NumParamCurve, GaussianAreaIsHeightTimesWidthTimesRootTwoPi) {
  const struct {
    double a, c, w;
  } cases[] = {{1, 0, 1}, {3.5, 20, 0.7}, {120, 500, 35}};
  for (const auto& c : cases) {
    CNumParamCurve g = Curve(0, c.a, c.c, c.w, 0);
    // Simpson's rule over +-12 widths.
    const int n = 4000;
    const double lo = c.c - 12 * c.w, h = 24 * c.w / n;
    double s = g.Evaluate(lo) + g.Evaluate(lo + n * h);
    for (int i = 1; i < n; ++i) s += (i % 2 ? 4 : 2) * g.Evaluate(lo + i * h);
    EXPECT_NEAR(s * h / 3, c.a * c.w * std::sqrt(2 * std::numbers::pi), 1e-9 * c.a * c.w);
  }
}

TEST(NumParamCurve, RecordsRoundTripAndOldRecordsAreRead) {
  CNumParamCurve four = Curve(4, 1.5, 2.5, 3.5, 1.25);
  four.Fixed(2) = true;
  std::stringstream s;
  four.Write(s);
  EXPECT_EQ(s.str().size(), 39u);
  CNumParamCurve back;
  ASSERT_TRUE(back.Read(s));
  EXPECT_EQ(back.GetCurveType(), 4);
  EXPECT_EQ(back.Parameter(3), 1.25);
  EXPECT_TRUE(back.Fixed(2));
  EXPECT_FALSE(back.Fixed(1));

  std::stringstream g;
  Curve(0, 1, 2, 3, 0).Write(g);
  EXPECT_EQ(g.str().size(), 30u);

  std::stringstream v1;
  zad::WriteLE<uint16_t>(v1, 1);
  for (double p : {2.0, 3.0, 4.0, 1.5}) zad::WriteLE(v1, p);
  for (unsigned char f : {1, 0, 0, 1}) zad::WriteLE(v1, f);
  CNumParamCurve old;
  ASSERT_TRUE(old.Read(v1));
  EXPECT_EQ(old.GetCurveType(), 1);
  EXPECT_EQ(old.Parameter(3), 1.5);
  EXPECT_TRUE(old.Fixed(0));
  EXPECT_TRUE(old.Fixed(3));

  std::stringstream bad;
  bad.put(2);
  zad::WriteLE<uint16_t>(bad, 77);
  EXPECT_FALSE(CNumParamCurve().Read(bad));
  std::stringstream shortRecord(std::string("\x02\x00\x00\x01", 4));
  EXPECT_FALSE(CNumParamCurve().Read(shortRecord));
}

TEST(GaussJordanSolve, SolvesAndInvertsOrReportsSingular) {
  CNumMatrix<double> a(2, 2), b(2, 1);
  a(0, 0) = 2, a(0, 1) = 1, a(1, 0) = 1, a(1, 1) = 3;
  b(0, 0) = 3, b(1, 0) = 5;
  ASSERT_EQ(GaussJordanSolve(a, 2, b, 1), 0);
  EXPECT_NEAR(b(0, 0), 0.8, 1e-15);
  EXPECT_NEAR(b(1, 0), 1.4, 1e-15);
  EXPECT_NEAR(a(0, 0), 0.6, 1e-15);
  EXPECT_NEAR(a(0, 1), -0.2, 1e-15);
  EXPECT_NEAR(a(1, 1), 0.4, 1e-15);

  CNumMatrix<double> s(2, 2), sb(2, 1, 1.0);
  s(0, 0) = 1, s(0, 1) = 2, s(1, 0) = 2, s(1, 1) = 4;
  EXPECT_NE(GaussJordanSolve(s, 2, sb, 1), 0);
}

TEST(NumMarquardt, FitsTwoGaussiansAndExpandsTheCovariance) {
  CNumParamCurve curves[2] = {Curve(0, 1, 1, 1, 0), Curve(0, 1, 1, 1, 0)};
  std::vector<double> x, y, sig;
  for (int i = 0; i < 200; ++i) {
    x.push_back(i * 0.1);
    y.push_back(curves[0].Evaluate(x.back(), std::vector<double>{5, 6, 1.2}.data()) +
                curves[1].Evaluate(x.back(), std::vector<double>{3, 12, 2}.data()));
    sig.push_back(1);
  }
  double a[6] = {4, 5.5, 1, 2.5, 12.5, 1.5};
  int ia[6] = {1, 1, 1, 1, 0, 1};  // centre of the second peak held
  a[4] = 12;
  CNumMatrix<double> covar, alpha;
  double chisq = 0, lambda = -1;
  CNumMarquardt lm;
  for (int it = 0; it < 60 && lambda < 1e10; ++it)
    ASSERT_EQ(lm.Iterate(x.data(), y.data(), sig.data(), 200, a, ia, 6, covar, alpha, chisq,
                         curves, 2, lambda),
              0);
  lambda = 0;
  ASSERT_EQ(lm.Iterate(x.data(), y.data(), sig.data(), 200, a, ia, 6, covar, alpha, chisq, curves,
                       2, lambda),
            0);
  const double expected[6] = {5, 6, 1.2, 3, 12, 2};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(a[i], expected[i], 1e-6) << i;
  EXPECT_LT(chisq, 1e-12);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(covar(4, i), i == 4 ? covar(4, 4) : 0.0);
    EXPECT_EQ(covar(i, 4), i == 4 ? covar(4, 4) : 0.0);
  }
  EXPECT_FALSE(lm.IsActive());
}

TEST(NumMarquardt, AStepBelowTheFloorIsRejected) {
  CNumParamCurve curve = Curve(0, 1, 1, 1, 0);
  std::vector<double> x{0, 1, 2, 3}, y{0, 0, 0, 0}, sig{1, 1, 1, 1};
  double a[3] = {1e-15, 1, 1};  // a height that any step drives to 0 or below
  int ia[3] = {1, 0, 0};
  CNumMatrix<double> covar, alpha;
  double chisq = 0, lambda = -1;
  CNumMarquardt lm;
  ASSERT_EQ(lm.Iterate(x.data(), y.data(), sig.data(), 4, a, ia, 3, covar, alpha, chisq, &curve, 1,
                       lambda),
            0);
  EXPECT_DOUBLE_EQ(lambda, 0.01);
  EXPECT_EQ(a[0], 1e-15);
  EXPECT_TRUE(lm.IsHeldAtFloor(0));
  EXPECT_FALSE(lm.IsHeldAtFloor(1));
  lambda = 0;
  ASSERT_EQ(lm.Iterate(x.data(), y.data(), sig.data(), 4, a, ia, 3, covar, alpha, chisq, &curve, 1,
                       lambda),
            0);
  EXPECT_TRUE(lm.IsHeldAtFloor(0));  // still known after the final call
  EXPECT_FALSE(lm.IsHeldAtFloor(7));
}

}  // namespace

// The array evaluation a fit uses must give the point-by-point bits, or a
// fit would end elsewhere than it did before.
TEST(NumParamCurve, ArrayEvaluationGivesThePointByPointBits) {
  struct SCase {
    uint16_t type;
    double shape;
  } cases[] = {{0, 0}, {1, 1.4}, {1, 1.0}, {2, 0}, {3, 0}, {4, 1.8}, {5, 0.3}};
  std::vector<double> xs;
  for (int k = -20; k < 400; ++k) xs.push_back(k * 0.037);
  for (const SCase& c : cases) {
    const CNumParamCurve curve = Curve(c.type, 2.5, 6.1, 1.3, c.shape);
    const double p[4] = {2.5, 6.1, 1.3, c.shape};
    const size_t stride = 7;
    std::vector<double> values(xs.size(), 0.25), derivatives(xs.size() * stride, -1.0);
    curve.EvaluateMany(xs.data(), xs.size(), p, values.data(), derivatives.data(), stride);
    for (size_t k = 0; k < xs.size(); ++k) {
      double d[4] = {0, 0, 0, 0};
      const double v = 0.25 + curve.Evaluate(xs[k], p, d);
      ASSERT_EQ(std::memcmp(&v, &values[k], sizeof v), 0) << c.type << " at " << xs[k];
      for (int j = 0; j < curve.ParameterCount(); ++j)
        ASSERT_EQ(std::memcmp(&d[j], &derivatives[k * stride + j], sizeof(double)), 0) << c.type << " " << j;
      for (size_t j = curve.ParameterCount(); j < stride; ++j) ASSERT_EQ(derivatives[k * stride + j], -1.0);
    }
  }
}

TEST(NumParamCurve, AFitThroughTheArrayModelEndsOnTheSameBits) {
  const CNumParamCurve shapes[3] = {Curve(0, 1, 1, 1, 0), Curve(0, 1, 1, 1, 0), Curve(3, 1, 1, 1, 0)};
  std::vector<SCurveFitPoint> points;
  std::vector<double> xs;
  for (int k = 0; k < 600; ++k) {
    const double x = k * 0.02;
    const double truth[9] = {3, 4, 0.6, 2, 5.2, 0.5, 1, 8, 0.9};
    double y = 0.01 * std::sin(k * 12.9898);
    for (int i = 0; i < 3; ++i) y += shapes[i].Evaluate(x, truth + 3 * i);
    points.push_back({x, y, 1.0});
    xs.push_back(x);
  }
  const CurveFitModel model = [&](double x, std::vector<SCurveFitParam>& p) {
    double sum = 0;
    for (int i = 0; i < 3; ++i) {
      double v[4] = {p[3 * i].value, p[3 * i + 1].value, p[3 * i + 2].value, 0}, d[4] = {0, 0, 0, 0};
      sum += shapes[i].Evaluate(x, v, d);
      for (int j = 0; j < 3; ++j) p[3 * i + j].derivative = d[j];
    }
    return sum;
  };
  const CurveFitBatchModel batch = [&](const std::vector<SCurveFitPoint>&, const std::vector<SCurveFitParam>& p,
                                       double* ym, double* d) {
    for (int i = 0; i < 3; ++i) {
      const double v[4] = {p[3 * i].value, p[3 * i + 1].value, p[3 * i + 2].value, 0};
      shapes[i].EvaluateMany(xs.data(), xs.size(), v, ym, d + 3 * i, p.size());
    }
  };
  auto fit = [&](bool useBatch) {
    std::vector<SCurveFitParam> params(9);
    const double start[9] = {2.5, 3.8, 0.8, 2.2, 5.4, 0.4, 1.2, 8.0, 1.1};
    for (int j = 0; j < 9; ++j) params[j].value = start[j];
    params[7].free = false;  // one held, so the free ones are picked out
    std::vector<SCurveFitParam> unused;
    CCurveFitter stepper({}, unused, model);
    if (useBatch) stepper.SetBatchModel(batch);
    CNumMatrix<double> alpha, covariance;
    double chisq = 0, lambda = -1;
    for (int step = 0; step < 40 && lambda < 1e10; ++step)
      EXPECT_EQ(stepper.MarquardtStep(points, params, alpha, covariance, chisq, model, lambda), 0);
    std::vector<double> out;
    for (const SCurveFitParam& p : params) out.push_back(p.value);
    out.push_back(chisq);
    return out;
  };
  const std::vector<double> plain = fit(false), fast = fit(true);
  ASSERT_EQ(plain.size(), fast.size());
  EXPECT_EQ(std::memcmp(plain.data(), fast.data(), plain.size() * sizeof(double)), 0);
  EXPECT_NEAR(plain[1], 4.0, 1e-2);
}
