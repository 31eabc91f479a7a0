#include "models/BETCalculation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/TestSupport.h"

namespace {
// The public reference data kept with the tests.
std::string SharedData(const std::string& rel) { return plat::testing::SharedDataDir() + "/" + rel; }
}  // namespace

namespace {
double BetIsotherm(double x, double vm, double c) {
  return vm * c * x / ((1 - x) * (1 + (c - 1) * x));
}

CNumBETData MakeData(const std::vector<double>& x, const std::vector<double>& n,
                     const std::vector<short>& f, double sigma) {
  CNumBETData d;
  d.relativePressures = CNumVector<double>(x.size(), x.data());
  d.quantities = CNumVector<double>(n.size(), n.data());
  d.flags = CNumVector<short>(f.size(), f.data());
  d.crossSection = sigma;
  return d;
}
constexpr short kFit = CNumBETData::kExists | CNumBETData::kUsable | CNumBETData::kInRange;
constexpr short kUse = CNumBETData::kExists | CNumBETData::kUsable;
}  // namespace

TEST(BETCalculation, RecoversVmAndCFromSyntheticIsotherms) {
  struct Case {
    double vm, c;
  } cases[] = {{100, 120}, {25.5, 40}, {1.2, 3000}, {500, 8}};
  for (const auto& c : cases) {
    std::vector<double> x, n;
    std::vector<short> f;
    for (double p = 0.05; p < 0.301; p += 0.025) {
      x.push_back(p);
      n.push_back(BetIsotherm(p, c.vm, c.c));
      f.push_back(kFit);
    }
    CNumBETCalculation bet(MakeData(x, n, f, 0.162));
    ASSERT_EQ(bet.GetStatus(), CNumBETCalculation::kComputed);
    EXPECT_NEAR(bet.GetVm() / c.vm, 1, 1e-12) << c.vm;
    EXPECT_NEAR(bet.GetC() / c.c, 1, 1e-9) << c.c;
    EXPECT_NEAR(bet.GetCorrelationCoefficient(), 1, 1e-12);
    EXPECT_NEAR(bet.GetSurfaceArea() / c.vm, 0.162 * 6.02214129e23 / 2.2414e22, 1e-12);
    EXPECT_NEAR(bet.GetSurfaceAreaError(), 0, 1e-9 * bet.GetSurfaceArea());
    ASSERT_EQ(bet.GetFittedIsotherm().GetCount(), x.size());
    for (size_t i = 0; i < x.size(); ++i)
      EXPECT_NEAR(bet.GetFittedIsotherm()[i] / n[i], 1, 1e-10);
  }
}

TEST(BETCalculation, NitrogenAreaPerMonolayerVolume) {
  // Vm of 1 cm3 STP/g of nitrogen at 0.162 nm2 covers 4.353 m2/g.
  std::vector<double> x{0.1, 0.2, 0.3}, n;
  for (double p : x) n.push_back(BetIsotherm(p, 1.0, 100));
  CNumBETCalculation bet(MakeData(x, n, {kFit, kFit, kFit}, 0.162));
  EXPECT_NEAR(bet.GetSurfaceArea(), 4.353, 5e-4);
  EXPECT_DOUBLE_EQ(bet.GetSurfaceArea(), 0.162 * 6.02214129e23 / (2.2414e22));
}

// Amounts whose BET transform x / ((1 - x) n) lies on the line y = a x + b.
std::vector<double> OnLine(const std::vector<double>& x, double a, double b) {
  std::vector<double> n;
  for (double p : x) n.push_back(p / ((1 - p) * (a * p + b)));
  return n;
}

TEST(BETCalculation, StatusCodes) {
  using B = CNumBETCalculation;
  const std::vector<double> three{0.1, 0.2, 0.3};
  struct Case {
    const char* what;
    std::vector<double> x, n;
    std::vector<short> f;
    double sigma;
    int status;
    int warnings;
    bool areaZero;  // area and C stay 0
  } cases[] = {
      {"valid", three, OnLine(three, 0.01, 0.0001), {kFit, kFit, kFit}, 0.162, B::kComputed, 0,
       false},
      {"one point", {0.1, 0.2}, {10, 12}, {kFit, kUse}, 0.162, B::kTooFewPoints, 0, true},
      {"usable p/p0 = 1", {0.1, 0.2, 1.0}, {10, 12, 50}, {kFit, kFit, kUse}, 0.162,
       B::kPressureAtOrAboveOne, B::kWarnPressureAtOrAboveOne, false},
      {"unmarked p/p0 = 1", {0.1, 0.2, 1.0}, {10, 12, 50}, {kFit, kFit, 1}, 0.162, B::kComputed,
       0, false},
      {"in range, not usable", {0.1, 0.2, 0.3}, {10, 12, 14}, {kFit, 5, kFit}, 0.162,
       B::kComputed, B::kWarnInRangeNotUsable, false},
      // Two of three marked points not usable: too few points, and the
      // warning says why.
      {"in range, two not usable", {0.1, 0.2, 0.3}, {10, 12, 14}, {kFit, 5, 5}, 0.162,
       B::kTooFewPoints, B::kWarnInRangeNotUsable, true},
      {"zero amount left out", {0.1, 0.2, 0.3}, {10, 0, 14}, {kFit, kFit, kFit}, 0.162,
       B::kComputed, B::kWarnNonPositiveAmount, false},
      // y = x / ((1 - x) n) = x exactly at these amounts: a line through 0.
      {"zero intercept", {0.5, 0.75}, {2, 4}, {kFit, kFit}, 0.162, B::kZeroIntercept, 0, true},
      {"only p/p0 >= 1 in range", {1.0, 1.2}, {10, 12}, {kFit, kFit}, 0.162, B::kTooFewPoints,
       B::kWarnPressureAtOrAboveOne, true},
      {"no points", {}, {}, {}, 0.162, B::kTooFewPoints, 0, true},
      // A negative intercept: C = -99, which no BET isotherm has.
      {"negative C", three, OnLine(three, 0.01, -0.0001), {kFit, kFit, kFit}, 0.162,
       B::kNegativeC, 0, false},
      {"negative C beats p/p0 = 1", {0.1, 0.2, 0.3, 1.0},
       OnLine({0.1, 0.2, 0.3, 0.5}, 0.01, -0.0001), {kFit, kFit, kFit, kUse}, 0.162,
       B::kNegativeC, B::kWarnPressureAtOrAboveOne, false},
      // A falling line: slope + intercept < 0, a negative monolayer.
      {"negative monolayer", three, OnLine(three, -0.01, 0.005), {kFit, kFit, kFit}, 0.162,
       B::kNegativeMonolayer, 0, false},
      {"no cross-section", three, OnLine(three, 0.01, 0.0001), {kFit, kFit, kFit}, 0.0,
       B::kNoCrossSection, 0, false},
      {"negative cross-section", three, OnLine(three, 0.01, 0.0001), {kFit, kFit, kFit}, -0.162,
       B::kNoCrossSection, 0, false},
  };
  for (const auto& c : cases) {
    CNumBETCalculation bet(MakeData(c.x, c.n, c.f, c.sigma));
    EXPECT_EQ(bet.GetStatus(), c.status) << c.what;
    EXPECT_EQ(bet.GetWarnings(), c.warnings) << c.what;
    EXPECT_EQ(bet.GetFittedIsotherm().GetCount(), c.x.size()) << c.what;
    if (c.areaZero) {
      EXPECT_EQ(bet.GetSurfaceArea(), 0) << c.what;
      EXPECT_EQ(bet.GetC(), 0) << c.what;
    }
  }
  {
    CNumBETCalculation negative(MakeData(three, OnLine(three, 0.01, -0.0001), {kFit, kFit, kFit},
                                         0.162));
    EXPECT_NEAR(negative.GetC(), -99, 1e-9);
    EXPECT_GT(negative.GetSurfaceArea(), 0);  // shown beside the message
    CNumBETCalculation unset(MakeData(three, OnLine(three, 0.01, 0.0001), {kFit, kFit, kFit}, 0));
    EXPECT_EQ(unset.GetSurfaceArea(), 0);
    EXPECT_EQ(unset.GetSurfaceAreaError(), 0);
    EXPECT_NEAR(unset.GetC(), 101, 1e-9);
    EXPECT_NEAR(unset.GetVm(), 1 / 0.0101, 1e-9);
    CNumBETCalculation dropped(MakeData({0.1, 0.2, 0.3}, {10, 12, 14}, {kFit, 5, 5}, 0.162));
    EXPECT_EQ(dropped.GetInRangeNotUsableCount(), 2);
  }
  CNumBETCalculation empty;
  EXPECT_EQ(empty.GetStatus(), CNumBETCalculation::kTooFewPoints);
  EXPECT_EQ(empty.GetCrossSection(), 1.0);
  EXPECT_EQ(empty.GetWarnings(), 0);
  // The input record's default cross-section is unset, and says so.
  EXPECT_EQ(CNumBETData().crossSection, 0.0);
}

TEST(BETCalculation, TwoPointsHaveNoErrorEstimate) {
  std::vector<double> x{0.1, 0.25}, n{BetIsotherm(0.1, 50, 80), BetIsotherm(0.25, 50, 80)};
  CNumBETCalculation bet(MakeData(x, n, {kFit, kFit}, 0.162));
  EXPECT_NEAR(bet.GetVm(), 50, 1e-10);
  EXPECT_EQ(bet.GetSlopeError(), 0);
  EXPECT_EQ(bet.GetInterceptError(), 0);
  EXPECT_EQ(bet.GetSurfaceAreaError(), 0);
}

TEST(BETCalculation, ZeroAmountDoesNotDominateTheFit) {
  std::vector<double> x, n;
  std::vector<short> f;
  for (double p : {0.05, 0.1, 0.15, 0.2, 0.25, 0.3}) {
    x.push_back(p);
    n.push_back(BetIsotherm(p, 80, 150));
    f.push_back(kFit);
  }
  x.push_back(0.12);  // a point whose amount was lost
  n.push_back(0);
  f.push_back(kFit);
  x.push_back(0.18);
  n.push_back(-0.5);
  f.push_back(kUse);
  CNumBETCalculation bet(MakeData(x, n, f, 0.162));
  EXPECT_EQ(bet.GetStatus(), CNumBETCalculation::kComputed);
  EXPECT_EQ(bet.GetNonPositiveAmountCount(), 2);
  EXPECT_EQ(bet.GetFitPressures().GetCount(), 6u);
  EXPECT_EQ(bet.GetOtherPressures().GetCount(), 0u);
  EXPECT_NEAR(bet.GetVm(), 80, 1e-9);
  // The free transform keeps its documented guard.
  EXPECT_DOUBLE_EQ(BETTransform(0.2, 0), 0.2 / 1e-30);
}

TEST(BETCalculation, SplitsAndSeriesInInputOrder) {
  std::vector<double> x{0.3, 0.05, 0.5, 0.1}, n{30, 10, 40, 15};
  CNumBETCalculation bet(MakeData(x, n, {kFit, kFit, kUse, kFit}, 0.162));
  ASSERT_EQ(bet.GetFitPressures().GetCount(), 3u);
  EXPECT_EQ(bet.GetFitPressures()[0], 0.3);
  EXPECT_EQ(bet.GetFitPressures()[2], 0.1);
  ASSERT_EQ(bet.GetOtherQuantities().GetCount(), 1u);
  EXPECT_EQ(bet.GetOtherQuantities()[0], 40);
  EXPECT_DOUBLE_EQ(bet.GetOtherTransform()[0], 0.5 / (0.5 * 40));
  EXPECT_DOUBLE_EQ(bet.GetFitRouquerol()[1], 10 * 0.95);
}

TEST(BETCalculation, MesoporousSilicaReferenceIsotherm) {
  std::ifstream in(SharedData("isotherms/MCM-41_N2_77.355.csv"));
  ASSERT_TRUE(in);
  std::string line;
  std::getline(in, line);
  std::vector<double> x, n;
  std::vector<short> f;
  while (std::getline(in, line)) {
    std::stringstream ss(line);
    std::string a, b, branch;
    std::getline(ss, a, ',');
    std::getline(ss, b, ',');
    std::getline(ss, branch, ',');
    if (branch.rfind("ads", 0) != 0) continue;
    const double p = std::stod(a);
    x.push_back(p);
    n.push_back(std::stod(b) * 22.414);
    f.push_back(p >= 0.05 && p <= 0.30 ? kFit : kUse);
  }
  CNumBETCalculation bet(MakeData(x, n, f, 0.162));
  ASSERT_EQ(bet.GetStatus(), CNumBETCalculation::kComputed);
  EXPECT_EQ(bet.GetFitPressures().GetCount(), 11u);
  EXPECT_NEAR(bet.GetSurfaceArea(), 359, 5);
  EXPECT_NEAR(bet.GetC(), 127, 10);
}

// Faujasite (NaY) is microporous: over 0.05-0.30 its BET line has a negative
// intercept, and the fit must not be reported as valid.
TEST(BETCalculation, MicroporousZeoliteOverTheUsualRangeIsNotValid) {
  std::ifstream in(SharedData("isotherms/NaY_N2_77.355.csv"));
  ASSERT_TRUE(in);
  std::string line;
  std::getline(in, line);
  std::vector<double> x, n;
  std::vector<short> f;
  const double p0 = 1.013;  // bar at 77.355 K
  while (std::getline(in, line)) {
    std::stringstream ss(line);
    std::string a, b, branch;
    std::getline(ss, a, ',');
    std::getline(ss, b, ',');
    std::getline(ss, branch, ',');
    if (branch.rfind("ads", 0) != 0) continue;
    const double p = std::stod(a) / p0;
    x.push_back(p);
    n.push_back(std::stod(b) * 22.414);
    f.push_back(p >= 0.05 && p <= 0.30 ? kFit : kUse);
  }
  CNumBETCalculation bet(MakeData(x, n, f, 0.162));
  EXPECT_EQ(bet.GetStatus(), CNumBETCalculation::kNegativeC);
  EXPECT_LT(bet.GetC(), 0);
  EXPECT_GT(bet.GetSurfaceArea(), 0);
}

// The transforms and the model isotherm of long point lists, taken several
// points at a time, are bit for bit the values of one point at a time,
// divisors held at 1e-30 included.
TEST(BETCalculation, LongListsGiveThePointByPointValues) {
  CNumBETData d;
  for (int i = 0; i < 103; ++i) {
    const double x = i == 51 ? 0.95 : 0.0021 + 0.0095 * i;
    const double n = i == 51 ? 1e-29 : i == 52 ? 1e-31 : BetIsotherm(x, 20, 150) * (1 + 0.001 * (i % 7));
    d.relativePressures.Append(x);
    d.quantities.Append(n);
    d.flags.Append(static_cast<short>(CNumBETData::kExists | CNumBETData::kUsable |
                                      (x >= 0.05 && x <= 0.3 ? CNumBETData::kInRange : 0)));
  }
  d.crossSection = 0.162;
  const CNumBETCalculation bet(d);
  ASSERT_TRUE(std::isfinite(bet.GetC()) && bet.GetVm() != 0);
  auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  const struct {
    const CNumVector<double>& x;
    const CNumVector<double>& n;
    const CNumVector<double>& y;
    const CNumVector<double>& r;
  } lists[] = {{bet.GetFitPressures(), bet.GetFitQuantities(), bet.GetFitTransform(), bet.GetFitRouquerol()},
               {bet.GetOtherPressures(), bet.GetOtherQuantities(), bet.GetOtherTransform(), bet.GetOtherRouquerol()}};
  for (const auto& l : lists) {
    ASSERT_GT(l.x.GetCount(), 8u);
    for (uint32_t k = 0; k < l.x.GetCount(); ++k) {
      EXPECT_TRUE(same(l.y[k], BETTransform(l.x[k], l.n[k]))) << k;
      EXPECT_TRUE(same(l.r[k], l.n[k] * (1 - l.x[k]))) << k;
    }
  }
  const double c = bet.GetC(), vm = bet.GetVm();
  for (uint32_t k = 0; k < d.relativePressures.GetCount(); ++k) {
    const double x = d.relativePressures[k];
    double den = ((c - 1) * x + 1) * (1 - x);
    if (std::fabs(den) < 1e-30) den = 1e-30;
    EXPECT_TRUE(same(bet.GetFittedIsotherm()[k], c * vm * x / den)) << k;
  }
}
