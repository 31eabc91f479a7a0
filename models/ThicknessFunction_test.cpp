#include "models/ThicknessFunction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "models/NumLinRegress.h"
#include "models/TPlotCalc.h"

using TF = CThicknessFunction;

TEST(ThicknessFunction, PublishedEquationsAtTenAndFiftyPercent) {
  struct Case {
    TF::EType type;
    double x, expected, tol;
  } cases[] = {
      // Harkins and Jura: (13.99 / (0.034 - log10 x))^0.5
      {TF::Harkins, 0.1, 3.678, 5e-4},
      {TF::Harkins, 0.5, 6.462, 5e-4},
      {TF::Harkins, 0.1, std::sqrt(13.99 / 1.034), 1e-12},
      // Halsey: 3.54 (5 / ln(1/x))^0.333
      {TF::Halsey, 0.1, 3.54 * std::pow(5 / std::log(10.0), 0.333), 1e-12},
      {TF::Halsey, 0.5, 3.54 * std::pow(5 / std::log(2.0), 0.333), 1e-12},
      // Carbon black STSA: 0.88 x^2 + 6.45 x + 2.98
      {TF::Carbon, 0.1, 0.0088 + 0.645 + 2.98, 1e-12},
      {TF::Carbon, 0.5, 0.22 + 3.225 + 2.98, 1e-12},
      {TF::Carbon, 0, 2.98, 0},
      // Kruk-Jaroniec-Sayari: (60.65 / (0.03071 - log10 x))^0.3968
      {TF::KrukJaroniecSayari, 0.1, std::pow(60.65 / 1.03071, 0.3968), 1e-12},
      {TF::KrukJaroniecSayari, 0.5, std::pow(60.65 / (0.03071 + std::log10(2.0)), 0.3968), 1e-12},
      // Guards below 1e-10.
      {TF::Harkins, 1e-11, 0, 0},
      {TF::Halsey, 0, 0, 0},
      // Harkins-Jura and Kruk-Jaroniec-Sayari hold up to the pole at
      // 10^B (p/p0 1.081 and 1.073): beyond it no thickness (-1, never NaN).
      {TF::Harkins, 1.0, std::sqrt(13.99 / 0.034), 1e-12},
      {TF::Harkins, 1.0001, std::sqrt(13.99 / (0.034 - std::log10(1.0001))), 1e-12},
      {TF::Harkins, 1.08, std::sqrt(13.99 / (0.034 - std::log10(1.08))), 1e-9},
      {TF::Harkins, std::pow(10.0, 0.034), -1, 0},
      {TF::Harkins, 1.0815, -1, 0},
      {TF::Harkins, 2.0, -1, 0},
      {TF::KrukJaroniecSayari, 1.05, std::pow(60.65 / (0.03071 - std::log10(1.05)), 0.3968), 1e-9},
      {TF::KrukJaroniecSayari, 1.08, -1, 0},
      {TF::Halsey, 1.0, -1, 0},
      {TF::Halsey, 1.5, -1, 0},
  };
  for (const auto& c : cases) {
    TF tf(c.type);
    EXPECT_NEAR(tf.GetThickness(c.x), c.expected, c.tol) << c.type << " at " << c.x;
  }
}

// The whole-array form gives each point exactly what GetThickness gives it,
// the guards included: below 1e-10, above saturation, a base whose
// denominator is not positive (a user's negative c1), a negative c0 and an
// exponent other than one half; curves without a staged form point by point.
TEST(ThicknessFunction, ArrayFormMatchesEachPoint) {
  std::vector<double> x = {0, 1e-12, 1e-10, 2e-10, 1e-6, 0.01, 0.1, 0.35, 0.5, 0.9, 0.999, 1.0, 1.0001, 1.08, 2.0, -0.5};
  for (int i = 0; i < 600; ++i) x.push_back(1e-7 + 1.2 * i / 599);  // more than one block of points
  struct Case {
    TF::EType type;
    double c0, c1, c2;  // NaN: the defaults
  } cases[] = {
      {TF::Harkins, NAN, NAN, NAN},
      {TF::KrukJaroniecSayari, NAN, NAN, NAN},
      {TF::Harkins, 13.99, -0.5, 0.5},  // d = -0.5 - log10 x: not positive above p/p0 0.316
      {TF::Harkins, -13.99, -0.5, 0.5},
      {TF::Harkins, 13.99, 0.034, 0.45},
      {TF::Harkins, -13.99, -0.5, 2.0},
      {TF::Halsey, NAN, NAN, NAN},
      {TF::Carbon, NAN, NAN, NAN},
      {TF::BroekhoffDeBoer, NAN, NAN, NAN},
  };
  for (const Case& c : cases) {
    TF tf(c.type);
    if (!std::isnan(c.c0)) {
      tf.SetCoefficient(TF::C0, c.c0);
      tf.SetCoefficient(TF::C1, c.c1);
      tf.SetCoefficient(TF::C2, c.c2);
    }
    std::vector<double> t(x.size(), 123.0);
    tf.GetThicknesses(x.data(), t.data(), x.size());
    for (size_t i = 0; i < x.size(); ++i) {
      const double one = tf.GetThickness(x[i]);
      EXPECT_TRUE(std::memcmp(&one, &t[i], sizeof one) == 0)
          << c.type << " c = " << c.c0 << ", " << c.c1 << ", " << c.c2 << " at " << x[i] << ": " << t[i] << " vs "
          << one;
    }
  }
}

TEST(ThicknessFunction, BroekhoffDeBoerSolvesItsEquation) {
  TF tf(TF::BroekhoffDeBoer);
  for (double x : {0.1, 0.3, 0.5, 0.8}) {
    const double t = tf.GetThickness(x);
    ASSERT_GT(t, 0) << x;
    const double f = (std::log10(x) - 0.1682 * std::exp(-0.1137 * t)) * t * t + 16.11;
    EXPECT_LT(std::fabs(f), 1e-6) << x;
  }
  // Published values of the de Boer curve lie near 3.5 Å at 0.1 and 6 Å at 0.5.
  EXPECT_NEAR(tf.GetThickness(0.1), 3.7, 0.4);
  EXPECT_NEAR(tf.GetThickness(0.5), 6.0, 0.6);
  bool failed = true;
  const double t = tf.ThicknessFromPressure(5, std::log10(0.3), failed);
  EXPECT_FALSE(failed);
  EXPECT_NEAR(tf.GetThickness(0.3), t, 1e-12);
  // An equation that is negative at t = 0 has no root.
  tf.SetCoefficient(TF::C0, 1.0);
  EXPECT_EQ(tf.GetThickness(0.3), -1);
}

TEST(ThicknessFunction, UserTable) {
  TF tf(TF::UserDefined);
  EXPECT_FALSE(tf.IsValid());
  EXPECT_EQ(tf.GetThickness(0.2), -1);
  tf.SetTable(CNumVector<double>{0.1}, CNumVector<double>{3.0});
  EXPECT_FALSE(tf.IsValid());  // one point builds no table
  tf.SetTable(CNumVector<double>{0.1, 0.5}, CNumVector<double>{3.0, 6.0});
  EXPECT_TRUE(tf.IsValid());
  EXPECT_DOUBLE_EQ(tf.GetThickness(0.09999999), 3.0);
  EXPECT_EQ(tf.GetThickness(0.05), -1);
  EXPECT_EQ(tf.GetThickness(0.6), -1);
  EXPECT_NEAR(tf.GetThickness(0.3), 4.5, 1e-12);
  TF bad(static_cast<TF::EType>(9));
  EXPECT_FALSE(bad.IsValid());
  EXPECT_EQ(bad.GetThickness(0.3), 0);
}

TEST(TPlotCalc, RecoversSlopeAndIntercept) {
  struct Case {
    TF::EType type;
    double a, b;  // n = a + b t(x)
  } cases[] = {{TF::Harkins, 40, 12}, {TF::Halsey, 0, 30}, {TF::Carbon, 5.5, 3.25},
               {TF::KrukJaroniecSayari, 100, 0.5}};
  for (const auto& c : cases) {
    TF tf(c.type);
    CTPlotCalc::SInput in;
    for (double x = 0.05; x < 0.8; x += 0.05) {
      in.relativePressures.Append(x);
      in.quantities.Append(c.a + c.b * tf.GetThickness(x));
    }
    in.densityConversion = 0.0015468;
    in.thickness = &tf;
    in.thicknessMin = tf.GetThickness(0.1) - 1e-9;
    in.thicknessMax = tf.GetThickness(0.5) + 1e-9;
    in.referenceArea = 500;
    in.areaCorrection = 1.0;
    CTPlotCalc t(in);
    ASSERT_EQ(t.GetStatus(), CTPlotCalc::kDone) << c.type;
    EXPECT_NEAR(t.GetSlope(), c.b, 1e-10 * std::max(1.0, c.b));
    EXPECT_NEAR(t.GetIntercept(), c.a, 1e-9 * std::max(1.0, c.a));
    EXPECT_NEAR(t.GetCorrelationCoefficient(), 1, 1e-12);
    EXPECT_NEAR(t.GetExternalArea(), 0.0015468 * c.b * 1e4, 1e-8);
    EXPECT_NEAR(t.GetMicroporeVolume(), 0.0015468 * c.a, 1e-10);
    EXPECT_NEAR(t.GetMicroporeArea(), 500 - t.GetExternalArea(), 1e-9);
    EXPECT_EQ(t.GetThicknesses().GetCount(), in.relativePressures.GetCount());
  }
}

// The fit computes only the points of the pressure band that can fall in
// the thickness range: its line and every thickness are bit for bit those
// of the points one at a time, with range ends that fall exactly on a
// point's thickness, pressures outside the curve's domain and one that is
// not a number among them; the changed curve of the caller after the fit
// does not reach the thicknesses asked for later.
TEST(TPlotCalc, PressureBandGivesTheValuesOfEveryPoint) {
  for (TF::EType type : {TF::Harkins, TF::KrukJaroniecSayari}) {
    TF tf(type);
    std::vector<double> xs{0, 1e-12, 1e-10, 0.5e-3, -0.2, 1.0, 1.02, 1.2, NAN};
    for (int i = 1; i < 400; ++i) xs.push_back(0.0025 * i);
    const double exact[][2] = {{tf.GetThickness(0.1), tf.GetThickness(0.5)},
                               {3.5, 5.0},
                               {1e-3, 1e3},
                               {tf.GetThickness(0.0025 * 7), tf.GetThickness(0.0025 * 7)}};
    for (const auto& range : exact) {
      CTPlotCalc::SInput in;
      for (double x : xs) {
        in.relativePressures.Append(x);
        in.quantities.Append(std::isnan(x) ? 1.0 : 40 + 12 * std::sin(7 * x));
      }
      in.densityConversion = 0.0015468;
      in.thickness = &tf;
      in.thicknessMin = range[0];
      in.thicknessMax = range[1];
      in.referenceArea = 500;
      CNumLinRegress want(CNumLinRegress::kLine);
      std::vector<double> each;
      for (uint32_t i = 0; i < in.relativePressures.GetCount(); ++i) {
        const double t = tf.GetThickness(in.relativePressures[i]);
        each.push_back(t);
        if (t >= range[0] && t <= range[1] && in.quantities[i] >= 0) want.Add(t, in.quantities[i]);
      }
      TF changed = tf;
      CTPlotCalc calc([&] {
        CTPlotCalc::SInput copy = in;
        copy.thickness = &changed;
        return copy;
      }());
      changed.SetCoefficient(TF::C0, 99);
      if (want.GetCount() >= 2) {
        ASSERT_EQ(calc.GetStatus(), CTPlotCalc::kDone) << type << " " << range[0];
        EXPECT_EQ(calc.GetSlope(), want.Slope()) << type << " " << range[0];
        EXPECT_EQ(calc.GetIntercept(), want.Intercept()) << type << " " << range[0];
      } else {
        EXPECT_EQ(calc.GetStatus(), CTPlotCalc::kTooFewInRange) << type << " " << range[0];
      }
      const CNumVector<double>& t = calc.GetThicknesses();
      ASSERT_EQ(t.GetCount(), each.size());
      for (size_t i = 0; i < each.size(); ++i)
        EXPECT_TRUE(std::memcmp(&t[static_cast<uint32_t>(i)], &each[i], sizeof(double)) == 0)
            << type << " x " << xs[i] << ": " << t[static_cast<uint32_t>(i)] << " vs " << each[i];
    }
  }
}

TEST(TPlotCalc, StatusCodes) {
  TF harkins(TF::Harkins), user(TF::UserDefined);
  auto input = [&](const TF* tf, std::vector<double> x, std::vector<double> n, double ref) {
    CTPlotCalc::SInput in;
    in.relativePressures = CNumVector<double>(x.size(), x.data());
    in.quantities = CNumVector<double>(n.size(), n.data());
    in.densityConversion = 0.0015468;
    in.thickness = tf;
    in.thicknessMin = 3.5;
    in.thicknessMax = 5.0;
    in.referenceArea = ref;
    return in;
  };
  struct Case {
    const char* what;
    CTPlotCalc::SInput in;
    int status;
  } cases[] = {
      {"no curve", input(nullptr, {0.2, 0.3}, {1, 2}, 100), CTPlotCalc::kNoThicknessCurve},
      {"empty user curve", input(&user, {0.2, 0.3}, {1, 2}, 100), CTPlotCalc::kNoThicknessCurve},
      {"one point", input(&harkins, {0.2}, {1}, 100), CTPlotCalc::kTooFewPoints},
      {"out of range", input(&harkins, {0.01, 0.9}, {1, 2}, 100), CTPlotCalc::kTooFewInRange},
      {"negative amount", input(&harkins, {0.15, 0.2, 0.25}, {1, -2, 3}, 100), CTPlotCalc::kDone},
      {"no reference area", input(&harkins, {0.15, 0.25}, {10, 20}, 0),
       CTPlotCalc::kNoReferenceArea},
  };
  for (const auto& c : cases) {
    CTPlotCalc t(c.in);
    EXPECT_EQ(t.GetStatus(), c.status) << c.what;
  }
  CTPlotCalc two(cases[5].in);
  EXPECT_NEAR(two.GetCorrelationCoefficient(), 1, 1e-12);
  EXPECT_GT(two.GetExternalArea(), 0);
  EXPECT_EQ(CTPlotCalc().GetStatus(), CTPlotCalc::kNotCalculated);
}
