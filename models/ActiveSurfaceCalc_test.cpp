#include "models/ActiveSurfaceCalc.h"

#include <gtest/gtest.h>

#include <cmath>

#include "models/SinfeltCalc.h"

namespace {
// 1 % platinum, fully reduced, H/Pt = 2 atoms per H2, 0.08 nm2, 21.45 g/cm3.
SMetalData Platinum(double percent = 1, double reduced = 100) {
  return ComputeOxideData(u"Pt", 195.084, 1, 2, reduced, percent, 0.08, 2, false, 21.45);
}
}  // namespace

TEST(ActiveSurfaceCalc, SingleMetal) {
  CActiveSurfaceCalc c({Platinum()});
  const double x = 0.5;  // cm3 STP/g of H2
  EXPECT_DOUBLE_EQ(c.GetWeightFraction(), 0.01);
  EXPECT_DOUBLE_EQ(c.GetMetalAmount(), 0.01 / 195.084);
  EXPECT_DOUBLE_EQ(c.MetalSurfaceArea(x), x * 2 / 22414 * 6.02214129e23 * 0.08 / 1e18);
  EXPECT_DOUBLE_EQ(c.Dispersion(x), x * 2 / 22414 * 100 / (0.01 / 195.084));
  EXPECT_DOUBLE_EQ(c.CrystalliteSize6(x), 6 * c.CrystalliteSize1(x));
  EXPECT_FALSE(c.IsMultiMetal());
  // Unreduced: the fraction counts as 1.
  CActiveSurfaceCalc u({Platinum(2, 0)});
  EXPECT_DOUBLE_EQ(u.GetWeightFraction(), 0.02);
}

TEST(ActiveSurfaceCalc, MetalsThatDoNotCountAndMixtures) {
  CActiveSurfaceCalc none({Platinum(0)});
  EXPECT_TRUE(none.MetalNames().empty());
  EXPECT_EQ(none.Dispersion(1), 0);
  EXPECT_EQ(none.CrystalliteSize1(1), 0);
  SMetalData noDensity = Platinum();
  noDensity.density = 0;
  CActiveSurfaceCalc nd({noDensity});
  EXPECT_FALSE(nd.AllDensitiesKnown());
  EXPECT_EQ(nd.CrystalliteSize5(1), 0);
  SMetalData a = Platinum(1, 0), b = ComputeOxideData(u"Ni", 58.6934, 1, 1, 0, 5, 0.065, 1, true, 8.9);
  CActiveSurfaceCalc mix({a, b});
  EXPECT_TRUE(mix.IsMultiMetal());
  ASSERT_EQ(mix.DefaultedNames().size(), 1u);
  const double ma = 2 * 0.01 / a.oxideMolecularWeight, mb = 1 * 0.05 / b.oxideMolecularWeight;
  EXPECT_DOUBLE_EQ(mix.GetMetalAmount(), ma + mb);
  EXPECT_DOUBLE_EQ(mix.GetStoichiometry(), (ma * 2 + mb * 1) / (ma + mb));
}

TEST(IsostereCalc, ClausiusClapeyronRecoversTheHeat) {
  // Langmuir isotherms with K = K0 exp(q / RT), q = 20 kJ/mol.
  const double q = 20.0, r = 0.00831441;
  CIsostere iso(2.0);
  for (double t : {273.0, 298.0, 323.0}) {
    const double k = 1e-6 * std::exp(q / (r * t));
    CNumVector<double> p, n;
    for (int i = 1; i <= 40; ++i) {
      const double pi = i * 20.0;
      p.Append(pi);
      n.Append(5 * k * pi / (1 + k * pi));
    }
    iso.AddIsotherm(p, n, t);
  }
  CIsostereCalc calc(iso);
  ASSERT_TRUE(calc.HasPoints());
  EXPECT_NEAR(calc.IsostericHeat(), q, 0.05);
  CIsostere unreachable(100.0);
  unreachable.AddIsotherm(CNumVector<double>{1, 2, 3}, CNumVector<double>{1, 2, 3}, 300);
  EXPECT_EQ(unreachable.GetPressures().GetCount(), 0u);
  CIsostere one(1.5);
  one.AddIsotherm(CNumVector<double>{1, 2, 3}, CNumVector<double>{1, 2, 3}, 300);
  CIsostereCalc single(one);
  EXPECT_FALSE(single.HasPoints());
  EXPECT_EQ(single.IsostericHeat(), 0);
}

TEST(DynamicHeatCalc, HeatFromHeatingRates) {
  // ln(Tm^2 / beta) = E / (R Tm) + c with E = 100 kJ/mol.
  const double e = 100, r = 0.00831441;
  std::vector<std::pair<double, double>> peaks;
  for (double tm : {600.0, 620.0, 640.0, 660.0}) peaks.emplace_back(tm, tm * tm / std::exp(e / (r * tm) - 12));
  peaks.emplace_back(700, 0);  // a heating rate of 0 is ignored
  CDynamicHeatCalc calc(peaks);
  EXPECT_EQ(calc.GetX().GetCount(), 4u);
  EXPECT_NEAR(calc.GetHeat(), e, 1e-6);
  EXPECT_NEAR(calc.GetCorrelationCoefficient(), 1, 1e-12);
}

TEST(SinfeltCalc, UptakesByKind) {
  CSinfeltCalc::SInput in;
  in.metals = {Platinum()};
  // first: n = 2 + 0.01 p; repeat: n = 0.5 + 0.01 p; difference 1.5.
  for (double p : {50.0, 100.0}) {
    in.points[0].emplace_back(p, 2 + 0.01 * p);
    in.points[1].emplace_back(p, 2 + 0.01 * p);
    in.points[3].emplace_back(p, 0.5 + 0.01 * p);
    in.points[4].emplace_back(p, 0.5 + 0.01 * p);
  }
  CSinfeltCalc two(in);
  EXPECT_EQ(two.GetStatus(), CSinfeltCalc::kDone);
  EXPECT_NEAR(two.GetUptake(CSinfeltCalc::kFirst), 2, 1e-12);
  EXPECT_NEAR(two.GetUptake(CSinfeltCalc::kRepeat), 0.5, 1e-12);
  EXPECT_NEAR(two.GetUptake(CSinfeltCalc::kInterceptDifference), 1.5, 1e-12);
  EXPECT_EQ(two.GetInterceptDifferenceError(), 0);
  EXPECT_FALSE(two.IsValid(CSinfeltCalc::kDifference));
  EXPECT_FALSE(two.IsValid(7));
  EXPECT_EQ(two.GetUptake(7), 0);
  EXPECT_GT(two.GetDispersion(CSinfeltCalc::kFirst), 0);

  CSinfeltCalc::SInput single = in;
  single.points[1].resize(1);
  single.points[4].clear();
  CSinfeltCalc s(single);
  EXPECT_TRUE(s.IsSinglePoint());
  EXPECT_TRUE(s.IsValid(CSinfeltCalc::kFirst));
  EXPECT_FALSE(s.IsValid(CSinfeltCalc::kRepeat));
  EXPECT_FALSE(s.IsValid(CSinfeltCalc::kInterceptDifference));

  struct Case {
    const char* what;
    int status;
  } cases[] = {{"no points", CSinfeltCalc::kNoFirstPoints},
               {"none selected", CSinfeltCalc::kNoFirstSelected},
               {"no metal", CSinfeltCalc::kNoMetalAmount}};
  CSinfeltCalc::SInput none, unselected = in, noMetal = in;
  unselected.points[1].clear();
  noMetal.metals.clear();
  const CSinfeltCalc::SInput* inputs[] = {&none, &unselected, &noMetal};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(CSinfeltCalc(*inputs[i]).GetStatus(), cases[i].status) << cases[i].what;
  EXPECT_EQ(CSinfeltCalc().GetStatus(), CSinfeltCalc::kNotCalculated);
}
