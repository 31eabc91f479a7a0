#include "models/IsothermModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "models/IASTCalculation.h"

using namespace NIsothermModel;

namespace {

PointList Sample(const std::function<double(double)>& n, int count = 15, double pMax = 50) {
  PointList pts;
  for (int i = 1; i <= count; ++i) {
    const double p = pMax * i / count;
    pts.push_back({p, n(p)});
  }
  return pts;
}

TEST(IsothermModel, LangmuirRecoversItsParameters) {
  CLangmuir m(Sample([](double p) { return 5 * 0.2 * p / (1 + 0.2 * p); }));
  ASSERT_TRUE(m.IsValid());
  EXPECT_NEAR(m.Q, 5, 1e-10);
  EXPECT_NEAR(m.b, 0.2, 1e-10);
  EXPECT_NEAR(m.ReducedSpreadingPressure(10), 5 * std::log(3.0), 1e-9);
  EXPECT_EQ(CLangmuir({{1, 0}, {2, 0}}).GetState(), 2);
  EXPECT_EQ(CLangmuir({{1, 1}}).GetState(), 1);
}

TEST(IsothermModel, NonlinearModelsFitTheirOwnCurves) {
  const double Q = 4, b = 0.3;
  struct SCase {
    const char* name;
    std::function<double(double)> truth;
    std::function<std::shared_ptr<CModel>(const PointList&)> make;
  };
  const SCase cases[] = {
      {"dual-site",
       [](double p) { return 3 * 0.5 * p / (1 + 0.5 * p) + 1.5 * 0.02 * p / (1 + 0.02 * p); },
       [](const PointList& pts) { return std::make_shared<CDualSiteLangmuir>(pts); }},
      {"Redlich-Peterson", [](double p) { return 2 * p / (1 + 0.6 * std::pow(p, 0.9)); },
       [](const PointList& pts) { return std::make_shared<CRedlichPeterson>(pts); }},
      {"Sips",
       [=](double p) {
         const double u = std::pow(b * p, 0.8);
         return Q * u / (1 + u);
       },
       [](const PointList& pts) { return std::make_shared<CSips>(pts); }},
      {"Toth", [=](double p) { return Q * b * p / std::pow(1 + std::pow(b * p, 0.7), 1 / 0.7); },
       [](const PointList& pts) { return std::make_shared<CToth>(pts); }},
  };
  for (const auto& c : cases) {
    const PointList pts = Sample(c.truth, 25);
    auto m = c.make(pts);
    ASSERT_TRUE(m->IsValid()) << c.name;
    for (double p : {0.5, 5.0, 20.0, 50.0})
      EXPECT_NEAR(m->LoadingAt(p), c.truth(p), 2e-3 * c.truth(p)) << c.name << " p " << p;
    EXPECT_TRUE(m->IsLoadingExplicit());
    // The numerical and closed-form spreading pressures agree with a
    // direct integration of the fitted model.
    const double p = 10;
    double integral = 0;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
      const double t = (i + 0.5) * p / n;
      integral += m->LoadingAt(t) / t * p / n;
    }
    EXPECT_NEAR(m->ReducedSpreadingPressure(p), integral, 2e-3 * integral) << c.name;
  }
}

TEST(IsothermModel, NonlinearFitsRunOnceFromTheirStartValues) {
  // Methane on a MOF of the IRMOF-1 kind, two sites (22 mmol/g at 0.025/bar
  // and 11.5 mmol/g at 0.35/bar), 30 points to 40 bar with a 0.2 % ripple.
  // scipy's curve_fit on the same points in bar: 22.00341968, 0.0250609,
  // 11.48224733, 0.35071046.
  const auto points = [](double perBar) {
    PointList pts;
    for (int i = 1; i <= 30; ++i) {
      const double p = 40.0 * i / 30.0;
      const double n = (22 * 0.025 * p / (1 + 0.025 * p) + 11.5 * 0.35 * p / (1 + 0.35 * p)) *
                       (1 + 0.002 * std::sin(i * 1.7));
      pts.push_back({p * perBar, n});
    }
    return pts;
  };
  CDualSiteLangmuir dual(points(1.0));
  ASSERT_TRUE(dual.IsValid());
  // The sites may come out in either order.
  const bool first = dual.b1 < dual.b2;
  EXPECT_NEAR(first ? dual.Q1 : dual.Q2, 22.00341968, 1e-5 * 22);
  EXPECT_NEAR(first ? dual.b1 : dual.b2, 0.0250609, 1e-5 * 0.025);
  EXPECT_NEAR(first ? dual.Q2 : dual.Q1, 11.48224733, 1e-5 * 11.5);
  EXPECT_NEAR(first ? dual.b2 : dual.b1, 0.35071046, 1e-5 * 0.35);
  EXPECT_TRUE(CSips(points(1.0)).IsValid());
  EXPECT_TRUE(CToth(points(1.0)).IsValid());
  EXPECT_TRUE(CRedlichPeterson(points(1.0)).IsValid());
  // The start values are numbers without a unit, and the fit runs once from
  // them: in mmHg an affinity of 0.5 lies far from this gas's, the fit does
  // not converge and the model says so.
  CDualSiteLangmuir inMmHg(points(750.061683));
  EXPECT_FALSE(inMmHg.IsValid());
  EXPECT_TRUE(inMmHg.FitDidNotConverge());
}

TEST(IsothermModel, FitsThatEndAtTheParameterFloorAreKept) {
  // A Langmuir isotherm that falls off slowly at high pressure: the best
  // dual-site fit presses a parameter onto the fitter's floor. The fit is
  // kept, and it follows the points.
  const auto falling = [](double p) { return 3 * 0.5 * p / (1 + 0.5 * p) - 0.002 * p; };
  const PointList pts = Sample(falling, 25);
  CDualSiteLangmuir dual(pts);
  EXPECT_EQ(dual.GetFitStatus(), CCurveFitter::Converged);
  ASSERT_TRUE(dual.IsValid());
  EXPECT_FALSE(dual.FitDidNotConverge());
  for (const auto& pt : pts) EXPECT_NEAR(dual.LoadingAt(pt.p), pt.n, 0.03 * pt.n) << pt.p;
  // A curve that bends upward is beyond a Toth curve: the fit does not
  // converge, and the model says so. (A straight line is not: a Toth curve
  // with a steep exponent follows it up to its knee.)
  CToth line(Sample([](double p) { return 0.01 * p * p; }, 25));
  EXPECT_FALSE(line.IsValid());
  EXPECT_TRUE(line.FitDidNotConverge());
  // A fit that never ran is not a failed one; one point is too few to try.
  EXPECT_FALSE(CToth({{1, 1}}).FitDidNotConverge());
}

namespace {
// A loading model whose second parameter is held at 0: every trial step of
// the fitter falls below the floor, so none is ever accepted.
class CStuckLine : public CLoadingModel {
 public:
  explicit CStuckLine(const PointList& points) {
    std::vector<SCurveFitParam> p = {{150, true, 0}, {0, false, 0}};
    fitted_ = Fit(points, p, [](double x, std::vector<SCurveFitParam>& q) {
      q[0].derivative = 1;
      q[1].derivative = x;
      return q[0].value + q[1].value * x;
    });
  }
  bool IsValid() const override { return fitted_; }
  double LoadingAt(double) const override { return 0.0; }
  double ReducedSpreadingPressure(double) const override { return 0.0; }
  bool fitted_ = false;
};
}  // namespace

TEST(IsothermModel, AFitThatTookNoStepIsNoFit) {
  CStuckLine stuck(Sample([](double p) { return 0.5 * p + 1; }, 10));
  EXPECT_EQ(stuck.GetFitStatus(), CCurveFitter::NoStepAccepted);
  EXPECT_FALSE(stuck.IsValid());
  EXPECT_TRUE(stuck.FitDidNotConverge());
}

TEST(IsothermModel, OnePointLeavesEveryModelUnfitted) {
  const PointList one = {{1, 1}};
  EXPECT_EQ(CLangmuir(one).GetState(), 1);
  EXPECT_EQ(CDualSiteLangmuir(one).GetState(), 0);
  EXPECT_EQ(CRedlichPeterson(one).GetState(), 0);
  EXPECT_EQ(CSips(one).GetState(), 0);
  EXPECT_EQ(CToth(one).GetState(), 0);
  EXPECT_EQ(CToth(one).ReducedSpreadingPressure(0), 0.0);
  EXPECT_EQ(CRedlichPeterson(one).ReducedSpreadingPressure(3), 0.0);
}

TEST(IsothermModel, ModelFunctionsCheckTheirParameterCount) {
  std::vector<SCurveFitParam> three = {{1, true, 7}, {1, true, 7}, {1, true, 7}};
  EXPECT_EQ(CDualSiteLangmuir::Function(2, three), 0.0);
  EXPECT_EQ(three[0].derivative, 7);
  std::vector<SCurveFitParam> four(4, SCurveFitParam{1, true, 7});
  EXPECT_EQ(CSips::Function(2, four), 0.0);
  EXPECT_EQ(four[0].derivative, 7);
}

TEST(IsothermModel, SolveForSpreadingPressureTargets) {
  CLangmuir m(Sample([](double p) { return 5e4 * 0.2 * p / (1 + 0.2 * p); }));
  ASSERT_TRUE(m.IsValid());
  double p = 1, n = 0;
  EXPECT_FALSE(m.SolveForSpreadingPressure(0, p, n));
  EXPECT_FALSE(m.SolveForSpreadingPressure(-3, p, n));
  EXPECT_EQ(p, 1);
  EXPECT_EQ(n, 0);
  // 5e4 ln(1 + 0.2 x 7.3) = 45008.1: a target of 10000 or more whose tolerance
  // (1e-4 of it) is at least 1. A search that has to narrow a bracket fails
  // and leaves p and n as they were.
  const double target = m.ReducedSpreadingPressure(7.3);
  ASSERT_NEAR(target, 45008.07, 0.01);
  EXPECT_FALSE(m.SolveForSpreadingPressure(target, p, n));
  EXPECT_EQ(p, 1);
  EXPECT_EQ(n, 0);
  // Started within that tolerance, it succeeds with the start itself.
  const double start = 7.3 * (1 + 1e-6);
  p = start;
  ASSERT_TRUE(m.SolveForSpreadingPressure(target, p, n));
  EXPECT_EQ(p, start);
  EXPECT_EQ(n, m.LoadingAt(start));
  // Just below 10000 any start works, bisected until the spreading pressure
  // lies within 1e-4 of the target: 5e4 ln(1 + 0.2 x 0.2) = 1961.0.
  p = 1e-3;
  const double near = m.ReducedSpreadingPressure(0.2);
  ASSERT_TRUE(m.SolveForSpreadingPressure(near, p, n));
  EXPECT_LE(std::fabs(m.ReducedSpreadingPressure(p) - near), 1e-4 * near);
  EXPECT_NEAR(p, 0.2, 2.1e-5);
  EXPECT_EQ(n, m.LoadingAt(p));
  // Small targets too, started far away.
  CLangmuir small(Sample([](double p) { return 2 * 0.1 * p / (1 + 0.1 * p); }));
  double ps = 500, ns = 0;
  const double tiny = small.ReducedSpreadingPressure(0.01);
  ASSERT_TRUE(small.SolveForSpreadingPressure(tiny, ps, ns));
  EXPECT_LE(std::fabs(small.ReducedSpreadingPressure(ps) - tiny), 1e-4 * tiny);
  EXPECT_NEAR(ps, 0.01, 1.1e-6);
}

TEST(IsothermModel, VirialFitAndItsStates) {
  // ln(p/n) = (1/T)(a0 + a1 n) + b0 + b1 n at two temperatures.
  const double a0 = -2000, a1 = 150, b0 = 8, b1 = -0.4;
  std::vector<CVirialExpansion::SIsotherm> isos;
  for (double T : {273.0, 298.0}) {
    CVirialExpansion::SIsotherm iso;
    iso.temperature = T;
    for (double n = 0.2; n < 3; n += 0.2) {
      iso.loadings.push_back(n);
      iso.pressures.push_back(n * std::exp((a0 + a1 * n) / T + b0 + b1 * n));
    }
    isos.push_back(iso);
  }
  CVirialExpansion fit(isos, 1, 1);
  ASSERT_TRUE(fit.IsValid());
  auto c = fit.GetCoefficients();
  EXPECT_EQ(c.temperature, 0.0);
  EXPECT_NEAR(c.a[0], a0, 1e-6);
  EXPECT_NEAR(c.a[1], a1, 1e-6);
  EXPECT_NEAR(c.b[0], b0, 1e-8);
  EXPECT_NEAR(c.b[1], b1, 1e-8);
  EXPECT_EQ(fit.PressureAt(1), 760.0);
  EXPECT_NEAR(fit.IsostericHeat(0), -0.00831441 * a0, 1e-9);
  EXPECT_NEAR(fit.HenryConstant(273), std::exp(-a0 / 273 - b0), 1e-12);

  c.temperature = 273;
  CVirialExpansion at273(c);
  ASSERT_TRUE(at273.IsValid());
  EXPECT_NEAR(at273.PressureAt(1.0), isos[0].pressures[4], 1e-9 * isos[0].pressures[4]);
  double p = 0, n = 0.5;
  const double target = at273.ReducedSpreadingPressureAtLoading(1.3);
  ASSERT_TRUE(at273.SolveForSpreadingPressure(target, p, n));
  EXPECT_NEAR(n, 1.3, 1e-3);

  EXPECT_EQ(CVirialExpansion({isos[0]}, 1, 1).GetState(), 2);
  CVirialExpansion::SIsotherm tiny = isos[0];
  tiny.loadings.resize(2);
  tiny.pressures.resize(2);
  CVirialExpansion::SIsotherm one = tiny;
  one.loadings.resize(1);
  one.pressures.resize(1);
  EXPECT_EQ(CVirialExpansion({tiny, one}, 1, 1).GetState(), 4);
  EXPECT_EQ(CVirialExpansion({isos[0], isos[1]}, -2, 1).GetState(), 3);
  // A loading grid that starts at 0 (and a point at p = 0): ln(p/n) has no
  // value there, so those points are left out and the fit keeps its numbers.
  std::vector<CVirialExpansion::SIsotherm> fromZero = isos;
  for (auto& iso : fromZero) {
    iso.loadings.insert(iso.loadings.begin(), 0.0);
    iso.pressures.insert(iso.pressures.begin(), 10.0);
  }
  fromZero[1].loadings.push_back(3.0);
  fromZero[1].pressures.push_back(0.0);
  CVirialExpansion zeroFit(fromZero, 1, 1);
  ASSERT_TRUE(zeroFit.IsValid());
  EXPECT_NEAR(zeroFit.GetCoefficients().a[0], a0, 1e-6);
  EXPECT_NEAR(zeroFit.GetCoefficients().b[1], b1, 1e-8);
  // Only unusable points beyond the two of each: too few to fit.
  for (auto& iso : {&tiny, &one}) {
    iso->loadings.insert(iso->loadings.begin(), {0.0, 0.0, 0.0});
    iso->pressures.insert(iso->pressures.begin(), {5.0, 6.0, 7.0});
  }
  EXPECT_EQ(CVirialExpansion({tiny, one}, 1, 1).GetState(), 4);
  CVirialExpansion zeroT(CVirialExpansion::SCoefficients{{1}, {1}, 0});
  EXPECT_EQ(zeroT.GetState(), 1);
  EXPECT_TRUE(zeroT.GetCoefficients().a.empty());
}

TEST(IAST, EqualCapacitiesGiveExtendedLangmuir) {
  const double Q = 5, b1 = 0.8, b2 = 0.1, P = 2.0;
  auto m1 = std::make_shared<CLangmuir>(Sample([&](double p) { return Q * b1 * p / (1 + b1 * p); }));
  auto m2 = std::make_shared<CLangmuir>(Sample([&](double p) { return Q * b2 * p / (1 + b2 * p); }));
  CIASTCalculation iast(m1, m2, 0.01, P, 100);
  ASSERT_TRUE(iast.IsValid()) << iast.GetState();
  ASSERT_GT(iast.x1.size(), 10u);
  for (size_t i = 0; i < iast.x1.size(); ++i) {
    const double y1 = iast.y1[i], y2 = iast.y2[i];
    EXPECT_NEAR(y1 + y2, 1, 1e-9);
    const double s = b1 * y1 + b2 * y2;
    EXPECT_NEAR(iast.x1[i], b1 * y1 / s, 2e-3) << i;
    EXPECT_NEAR(iast.total[i], Q * s * P / (1 + s * P), 2e-3 * Q) << i;
  }
  for (double sel : iast.Selectivity()) EXPECT_NEAR(sel, b1 / b2, 0.05 * b1 / b2);
}

TEST(IAST, StatesForMissingModelsRangesAndIdenticalComponents) {
  auto m = std::make_shared<CLangmuir>(Sample([](double p) { return 5 * 0.8 * p / (1 + 0.8 * p); }));
  EXPECT_EQ(CIASTCalculation(m, nullptr, 0.01, 1, 100).GetState(), CIASTCalculation::MissingModel);
  EXPECT_EQ(CIASTCalculation(m, m, 0.0, 1, 100).GetState(), CIASTCalculation::RangeNotPositive);
  // Two identical components need the same pure pressure at every step.
  CIASTCalculation same(m, m, 0.01, 1, 100);
  EXPECT_EQ(same.GetState(), CIASTCalculation::EqualPurePressures);
  EXPECT_FALSE(same.IsValid());
  EXPECT_TRUE(same.x1.empty());
  EXPECT_EQ(same.GetEqualPressureSteps(), 100);
  EXPECT_TRUE(same.Selectivity().empty());
}

TEST(IAST, ExperimentalSpreadingPressureSkipsZeroPressures) {
  const auto r = CIASTCalculation::ExperimentalSpreadingPressure({{0, 0}, {1, 2}, {2, 4}, {4, 6}});
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].first, 2);
  EXPECT_NEAR(r[0].second, 3 * std::log(2.0), 1e-12);
  EXPECT_NEAR(r[1].second, 3 * std::log(2.0) + 5 * std::log(2.0), 1e-12);
  EXPECT_TRUE(CIASTCalculation::ExperimentalSpreadingPressure({{1, 1}}).empty());
}

// x1 of a two-Langmuir mixture at gas fraction y1 and total pressure P, by
// bisection on Q1 ln(1 + b1 P y1 / x1) = Q2 ln(1 + b2 P y2 / x2) in long
// double: the direct solve that the grid walk must agree with.
double DirectX1(const CLangmuir& a, const CLangmuir& b, double y1, double P) {
  using LD = long double;
  auto g = [&](LD x1) {
    return LD(a.Q) * std::log1p(LD(a.b) * P * y1 / x1) -
           LD(b.Q) * std::log1p(LD(b.b) * P * (1 - y1) / (1 - x1));
  };
  LD lo = 1e-300L, hi = 1 - 1e-18L;
  for (int i = 0; i < 200; ++i) {
    const LD mid = (lo + hi) / 2;
    (g(mid) > 0 ? lo : hi) = mid;
  }
  return static_cast<double>((lo + hi) / 2);
}

// Every accepted step agrees with a direct solve to the precision that the
// root search's tolerance of 1e-4 of the spreading pressure gives (x1 off by
// up to about 3e-4 on the IRMOF-like pair). The grid spans both components'
// ranges, so components of nearly equal affinity, whose mixtures lie in a
// sliver of it, get few accepted steps or none.
TEST(IAST, AcceptedStepsMatchADirectSolve) {
  const double P = 10.0;
  struct Case {
    const char* what;
    double Q1, b1, Q2, b2;
    int state;
    size_t minAccepted;
  } cases[] = {
      {"b ratio 1.0001", 5, 0.2 * 1.0001, 5, 0.2, CIASTCalculation::NoStepAccepted, 0},
      {"b ratio 1.01", 5, 0.2 * 1.01, 5, 0.2, CIASTCalculation::FewStepsAccepted, 5},
      {"b ratio 2", 5, 0.4, 5, 0.2, CIASTCalculation::Computed, 600},
      // Capacities and affinities of methane and ethane on a MOF of the
      // IRMOF-1 kind (mmol/g, 1/bar), in shape if not in every digit.
      {"IRMOF-1-like", 22.0, 0.025, 11.5, 0.35, CIASTCalculation::Computed, 1400},
  };
  for (const auto& c : cases) {
    auto m1 = std::make_shared<CLangmuir>(
        Sample([&](double p) { return c.Q1 * c.b1 * p / (1 + c.b1 * p); }));
    auto m2 = std::make_shared<CLangmuir>(
        Sample([&](double p) { return c.Q2 * c.b2 * p / (1 + c.b2 * p); }));
    ASSERT_TRUE(m1->IsValid() && m2->IsValid()) << c.what;
    CIASTCalculation iast(m1, m2, 0.01, P, 2000);
    EXPECT_EQ(iast.GetState(), c.state) << c.what;
    EXPECT_GE(iast.x1.size(), c.minAccepted) << c.what;
    double worst = 0;
    for (size_t i = 0; i < iast.x1.size(); ++i) {
      const double direct = DirectX1(*m1, *m2, iast.y1[i], P);
      if (direct > 1e-3 && direct < 1 - 1e-3)
        worst = std::max(worst, std::fabs(iast.x1[i] / direct - 1));
      EXPECT_NEAR(iast.x1[i] + iast.x2[i], 1, 1e-12) << c.what;
    }
    EXPECT_LT(worst, 5e-4) << c.what;
    // Equal capacities: IAST is the extended Langmuir isotherm.
    if (c.Q1 == c.Q2) {
      for (size_t i = 0; i < iast.x1.size(); i += 97) {
        const double s = m1->b * iast.y1[i] + m2->b * iast.y2[i];
        EXPECT_NEAR(iast.x1[i] / (m1->b * iast.y1[i] / s), 1, 1e-4) << c.what << " " << i;
        EXPECT_NEAR(iast.total[i] / (c.Q1 * s * P / (1 + s * P)), 1, 1e-4) << c.what << " " << i;
      }
    }
  }
}

}  // namespace
