#include "models/BJHCalc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "models/ThicknessFunction.h"

namespace {
constexpr double kK = 9.53;          // Å, nitrogen at 77 K
constexpr double kD = 0.0015468;     // cm3 liquid per cm3 STP, nitrogen
constexpr double kPi = 3.14159265358979;

// Desorption branch of cylindrical pores of one diameter (Å), 1 cm3/g of
// pore volume: full above the pressure at which the core empties, a film
// of thickness t(x) below it; plus a film on 20 m2/g of outer surface, so
// that the amount falls at every step, as measured amounts do.
void PoreIsotherm(double diameter, const CThicknessFunction& tf, int points,
                  CNumVector<double>& x, CNumVector<double>& n) {
  const double r = diameter / 2;
  x.SetSize(points);
  n.SetSize(points);
  for (int i = 0; i < points; ++i) {
    // From 0.99 down to 0.05, evenly in log(-log x) for an even spread of widths.
    const double a = std::log(-std::log(0.99)), b = std::log(-std::log(0.05));
    const double p = std::exp(-std::exp(a + (b - a) * i / (points - 1)));
    const double t = tf.GetThickness(p);
    const double empties = 2 * (-kK / std::log(p) + t);
    const double filled = empties >= diameter ? 1.0 : 1.0 - (r - t) * (r - t) / (r * r);
    x[i] = p;
    n[i] = (filled + 20 * t * 1e-4) / kD;
  }
}

CBJHCalc::SInput Input(const CNumVector<double>& x, const CNumVector<double>& n,
                       const CThicknessFunction& tf, uint8_t bjh, uint8_t ads, int correction) {
  CBJHCalc::SInput in;
  in.relativePressures = x;
  in.quantities = n;
  in.thickness = &tf;
  in.bjh = bjh;
  in.adsorption = ads;
  in.correction = correction;
  in.densityConversion = kD;
  in.kelvinConstant = kK;
  in.kelvinFactor = 0;
  in.largestDiameter = 3000;
  in.smallestDiameter = 17;
  return in;
}

CNumVector<double> Reversed(const CNumVector<double>& v) {
  CNumVector<double> r(v.GetCount());
  for (uint32_t i = 0; i < v.GetCount(); ++i) r[i] = v[v.GetCount() - 1 - i];
  return r;
}
}  // namespace

TEST(BJHCalc, OnePoreWidthPeaksAtThatWidth) {
  CThicknessFunction tf(CThicknessFunction::Harkins);
  struct Case {
    double diameter;
    int points;
    uint8_t bjh;
    int correction;
    bool adsorption;
  } cases[] = {
      {40, 50, 1, CBJHCalc::None, false},   {40, 50, 1, CBJHCalc::None, true},
      {80, 200, 1, CBJHCalc::None, false},  {60, 1000, 1, CBJHCalc::None, false},
      {40, 50, 0, CBJHCalc::None, false},   {80, 200, 0, CBJHCalc::None, true},
      {60, 100, 1, CBJHCalc::ThinningLimited, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "D " << c.diameter << " n " << c.points << " bjh "
                                      << int(c.bjh) << " corr " << c.correction << " ads "
                                      << c.adsorption);
    CNumVector<double> x, n;
    PoreIsotherm(c.diameter, tf, c.points, x, n);
    if (c.adsorption) {
      x = Reversed(x);
      n = Reversed(n);
    }
    CBJHCalc calc(Input(x, n, tf, c.bjh, c.adsorption, c.correction));
    ASSERT_EQ(calc.GetStatus(), CBJHCalc::kDone);
    CNumVector<double> vol, bounds, diam;
    calc.GetVolumeIncrements(vol);
    calc.GetBoundaryDiameters(bounds);
    calc.GetGroupDiameters(diam);
    ASSERT_EQ(bounds.GetCount(), vol.GetCount() + 1);
    uint32_t peak = 0;
    for (uint32_t k = 1; k < vol.GetCount(); ++k)
      if (vol[k] > vol[peak]) peak = k;
    // The peak bin holds the width, and most of the pore volume is in it.
    EXPECT_GE(bounds[peak] * 1.02, c.diameter);
    EXPECT_LE(bounds[peak + 1] / 1.02, c.diameter);
    EXPECT_NEAR(diam[peak], c.diameter, 0.1 * c.diameter);
    EXPECT_GT(vol[peak], 0.5 * calc.GetTotalVolume());
    EXPECT_NEAR(calc.GetTotalVolume(), 1.0, 0.2);
    for (uint32_t k = 0; k + 1 < bounds.GetCount(); ++k) EXPECT_GE(bounds[k], bounds[k + 1]);
  }
}

TEST(BJHCalc, PreparationAndStatusCodes) {
  CThicknessFunction tf(CThicknessFunction::Harkins), user(CThicknessFunction::UserDefined);
  const CNumVector<double> x{0.9, 0.7, 0.5, 0.3}, n{300, 200, 150, 100};
  struct Case {
    const char* what;
    CBJHCalc::SInput in;
    int status;
  } cases[] = {
      {"no curve", Input(x, n, tf, 1, 0, 0), CBJHCalc::kNoThicknessCurve},
      {"user curve without points", Input(x, n, user, 1, 0, 0), CBJHCalc::kNoThicknessCurve},
      {"K = 0", Input(x, n, tf, 1, 0, 0), CBJHCalc::kKelvinConstantNotPositive},
      {"D = 0", Input(x, n, tf, 1, 0, 0), CBJHCalc::kDensityConversionNotPositive},
      {"one point", Input({0.5}, {10}, tf, 1, 0, 0), CBJHCalc::kTooFewInputPoints},
      {"amount rises as pressure falls", Input({0.5, 0.3}, {10, 20}, tf, 1, 0, 0),
       CBJHCalc::kTooFewPreparedPoints},
      {"last amount 0: one interval", Input({0.5, 0.3}, {10, 0}, tf, 1, 0, 0), CBJHCalc::kNoGroups},
      {"DH one interval", Input({0.5, 0.3}, {10, 0}, tf, 0, 0, 0), CBJHCalc::kNoGroups},
      {"range misses", Input(x, n, tf, 1, 0, 0), CBJHCalc::kNoGroupInRange},
      {"fine", Input(x, n, tf, 1, 0, 0), CBJHCalc::kDone},
  };
  cases[0].in.thickness = nullptr;
  cases[2].in.kelvinConstant = 0;
  cases[3].in.densityConversion = 0;
  cases[8].in.largestDiameter = 5;
  cases[8].in.smallestDiameter = 1;
  for (const auto& c : cases) {
    CBJHCalc calc(c.in);
    EXPECT_EQ(calc.GetStatus(), c.status) << c.what;
    if (c.status != CBJHCalc::kDone) {
      EXPECT_EQ(calc.GetTotalVolume(), -1) << c.what;
      CNumVector<double> v;
      calc.GetVolumeIncrements(v);
      EXPECT_EQ(v.GetCount(), 0u) << c.what;
    }
  }
  EXPECT_EQ(CBJHCalc().GetStatus(), CBJHCalc::kNotCalculated);
}

TEST(BJHCalc, WorkingSeries) {
  CThicknessFunction tf(CThicknessFunction::Harkins);
  // Desorption ending at (0.3, 100) gets the point (0, 0); pressures are
  // clamped into [1e-10, 0.9998]; a point not below its predecessor in both
  // pressure and amount is dropped.
  CBJHCalc des(Input({1.0, 0.8, 0.85, 0.5, 0.3}, {400, 300, 250, 200, 100}, tf, 1, 0, 0));
  const auto& p = des.GetWorkingPressures();
  const auto& v = des.GetWorkingQuantities();
  ASSERT_EQ(p.GetCount(), 5u);
  EXPECT_EQ(p[0], 0.9998);
  EXPECT_EQ(p[1], 0.8);
  EXPECT_EQ(v[2], 200);
  EXPECT_EQ(p[4], 0);
  EXPECT_EQ(v[4], 0);
  // The adsorption branch is read from its end.
  CBJHCalc ads(Input({0.0, 0.3, 0.5, 0.8}, {0, 100, 200, 300}, tf, 1, 1, 0));
  ASSERT_EQ(ads.GetWorkingPressures().GetCount(), 4u);
  EXPECT_EQ(ads.GetWorkingPressures()[0], 0.8);
  EXPECT_EQ(ads.GetWorkingPressures()[3], 1e-10);
  EXPECT_EQ(ads.GetWorkingQuantities()[3], 0);
}

TEST(BJHCalc, KelvinRadiusAndCorrections) {
  CThicknessFunction tf(CThicknessFunction::Harkins);
  CBJHCalc::SInput in = Input({0.9, 0.5}, {10, 5}, tf, 1, 0, CBJHCalc::KrukJaroniecSayari);
  in.kelvinFactor = 0.5;
  CBJHCalc kjs(in);
  EXPECT_NEAR(kjs.KelvinRadius(0.5), kK / std::log(2.0) / 1.5 + 3, 1e-12);
  EXPECT_EQ(kjs.KelvinRadius(0), 0);
  EXPECT_EQ(kjs.KelvinRadius(1.0), 0);
  in.bjh = 0;  // Dollimore-Heal: neither the factor nor the correction
  CBJHCalc dh(in);
  EXPECT_NEAR(dh.KelvinRadius(0.5), kK / std::log(2.0), 1e-12);
  EXPECT_NEAR(PoreDiameterAtPressure(0.5, kK, tf),
              2 * (kK / std::log(2.0) + tf.GetThickness(0.5)), 1e-12);
}

TEST(BJHCalc, DollimoreHealNeverGivesNegativeVolume) {
  CThicknessFunction tf(CThicknessFunction::Harkins);
  // Amounts that fall less than the film thinning would release.
  CBJHCalc dh(Input({0.95, 0.9, 0.8, 0.6, 0.4, 0.2}, {500, 499.9, 499.8, 499.7, 499.6, 499.5},
                    tf, 0, 0, 0));
  ASSERT_EQ(dh.GetStatus(), CBJHCalc::kDone);
  CNumVector<double> vol;
  dh.GetVolumeIncrements(vol);
  for (double v : vol) EXPECT_GE(v, 0);
}

// A branch in its measured order (desorption falling, adsorption rising)
// is calculated; one handed over in the opposite order keeps only its first
// point after the preparation and ends in status 2.
TEST(BJHCalc, ABranchInTheOppositeOrderHasTooFewPoints) {
  CThicknessFunction tf(CThicknessFunction::Harkins);
  CNumVector<double> x, n;
  PoreIsotherm(60, tf, 30, x, n);  // desorption, high to low pressure
  for (uint8_t bjh : {uint8_t(1), uint8_t(0)}) {
    CBJHCalc measured(Input(x, n, tf, bjh, 0, 0));
    CBJHCalc adsLowHigh(Input(Reversed(x), Reversed(n), tf, bjh, 1, 0));
    ASSERT_EQ(measured.GetStatus(), CBJHCalc::kDone);
    EXPECT_EQ(adsLowHigh.GetStatus(), CBJHCalc::kDone);
    EXPECT_EQ(adsLowHigh.GetTotalVolume(), measured.GetTotalVolume());
    EXPECT_EQ(adsLowHigh.GetGroupCount(), measured.GetGroupCount());
    CBJHCalc turned(Input(Reversed(x), Reversed(n), tf, bjh, 0, 0));
    CBJHCalc adsHighLow(Input(x, n, tf, bjh, 1, 0));
    for (const CBJHCalc* c : {&turned, &adsHighLow}) {
      EXPECT_EQ(c->GetStatus(), CBJHCalc::kTooFewPreparedPoints);
      EXPECT_EQ(c->GetDroppedPointCount(), x.GetCount() - 1);
      EXPECT_EQ(c->GetWorkingPressures().GetCount(), 1u);
    }
  }
  // Points dropped by the preparation are counted.
  CBJHCalc dropped(Input({0.9, 0.8, 0.85, 0.5, 0.6, 0.3}, {400, 300, 250, 200, 210, 100}, tf, 1,
                         0, 0));
  EXPECT_EQ(dropped.GetDroppedPointCount(), 2u);
  CBJHCalc none(Input({0.5, 0.3}, {10, 20}, tf, 1, 0, 0));
  EXPECT_EQ(none.GetStatus(), CBJHCalc::kTooFewPreparedPoints);
  EXPECT_EQ(none.GetDroppedPointCount(), 1u);
}

// A full standard BJH run, with and without the Kruk-Jaroniec-Sayari
// correction, on a branch with one interval whose film thinning releases
// more than was desorbed (0.7 -> 0.6), which is merged with the next. The
// expected values come from models/reference/bjh_reference.py, an
// independent evaluation of the published method.
TEST(BJHCalc, FullRunWithMergedIntervalMatchesTheReference) {
  CThicknessFunction tf(CThicknessFunction::Harkins);
  const CNumVector<double> x{0.95, 0.9, 0.8, 0.7, 0.6, 0.5, 0.4},
      n{400.0, 330.0, 250.0, 200.0, 199.9, 150.0, 120.0};
  struct Case {
    int correction;
    std::vector<double> diameters, lengths, bounds;
    double area, volume;
  } cases[] = {
      {CBJHCalc::None,
       {245.30318042347378, 124.92986981579699, 80.76172009135993, 46.93152561713959,
        35.214068583787046},
       {29158964317.577744, 141914100526.76425, 214165639718.92722, 620515598622.5651,
        756745661594.7727},
       {403.12228992498075, 207.39092391953162, 106.09119600735362, 70.64958747119988,
        40.42176919657363, 32.18348231070419},
       307.71372086430296, 0.6025200243522008},
      {CBJHCalc::KrukJaroniecSayari,
       {252.32791499718297, 132.03335868678, 87.32708987356568, 53.90661097836345,
        41.43176055833069},
       {27370576886.060013, 124536990893.03012, 177353059313.96765, 439353503637.16315,
        493333946516.9841},
       {409.12228992498075, 213.39092391953162, 112.09119600735362, 76.64958747119988,
        46.42176919657363, 38.18348231070419},
       260.62928043517843, 0.580391563832584},
  };
  for (const auto& c : cases) {
    CBJHCalc::SInput in = Input(x, n, tf, 1, 0, c.correction);
    in.largestDiameter = 1000;
    in.smallestDiameter = 10;
    CBJHCalc calc(in);
    ASSERT_EQ(calc.GetStatus(), CBJHCalc::kDone) << c.correction;
    // Seven points and the appended (0, 0) make seven intervals; the last
    // ends at the appended point and the merged one forms no group.
    ASSERT_EQ(calc.GetGroupCount(), c.diameters.size()) << c.correction;
    CNumVector<double> d, b;
    calc.GetGroupDiameters(d);
    calc.GetBoundaryDiameters(b);
    ASSERT_EQ(b.GetCount(), c.bounds.size());
    for (size_t k = 0; k < c.diameters.size(); ++k) {
      EXPECT_NEAR(d[k] / c.diameters[k], 1, 1e-12) << c.correction << " group " << k;
      EXPECT_NEAR(calc.GetAllGroupLengths()[k] / c.lengths[k], 1, 1e-11)
          << c.correction << " group " << k;
    }
    for (size_t k = 0; k < c.bounds.size(); ++k)
      EXPECT_NEAR(b[k] / c.bounds[k], 1, 1e-12) << c.correction << " bound " << k;
    // The merged interval: no boundary at 0.6.
    CNumVector<double> bp;
    calc.GetBoundaryPressures(bp);
    for (double p : bp) EXPECT_NE(p, 0.6);
    EXPECT_NEAR(calc.GetTotalArea() / c.area, 1, 1e-11) << c.correction;
    EXPECT_NEAR(calc.GetTotalVolume() / c.volume, 1, 1e-11) << c.correction;
  }
}
