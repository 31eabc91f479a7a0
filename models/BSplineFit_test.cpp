#include "models/BSplineFit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(BSplineFit, MakesClampedUniformKnots) {
  const auto t = CBSplineFit::MakeKnots(0, 1, 4);
  const double expected[] = {0, 0, 0, 0, 0.25, 0.5, 0.75, 1, 1, 1, 1};
  ASSERT_EQ(t.GetCount(), 11u);
  for (int i = 0; i < 11; ++i) EXPECT_DOUBLE_EQ(t[i], expected[i]);
}

TEST(BSplineFit, ReproducesACubicAndClampsOutsideTheSpan) {
  CNumVector<double> x, y;
  for (int i = 0; i < 10; ++i) {
    x.Append(i / 9.0 * 2 - 0.5);
    y.Append(std::pow(x.Last(), 3) - x.Last());
  }
  CBSplineFit fit(x, y, 2);
  ASSERT_TRUE(fit.IsValid());
  EXPECT_EQ(fit.Coefficients().GetCount(), 5u);
  const auto v = fit.Evaluate(x);
  for (int i = 0; i < 10; ++i) EXPECT_NEAR(v[i], y[i], 1e-12);
  const auto ends = fit.Evaluate(CNumVector<double>{-3, 10});
  EXPECT_NEAR(ends[0], y[0], 1e-12);
  EXPECT_NEAR(ends[1], y[9], 1e-12);
}

TEST(BSplineFit, BasisValuesSumToOne) {
  const auto t = CBSplineFit::MakeKnots(0, 1, 4);
  double h[4];
  for (double x : {0.0, 0.1, 0.3, 0.5, 0.99}) {
    int l = 3;
    while (l < 6 && t[l + 1] <= x) ++l;
    CBSplineFit::BasisValues(t, 3, x, l, h);
    EXPECT_NEAR(h[0] + h[1] + h[2] + h[3], 1, 1e-14) << x;
  }
}

TEST(BSplineFit, RejectsUnusableInput) {
  CNumVector<double> x{0, 1, 1, 2, 3, 4, 5}, y{0, 1, 2, 3, 4, 5, 6};
  EXPECT_EQ(CBSplineFit(x, y, 2).GetStatus(), 4);
  EXPECT_EQ(CBSplineFit(CNumVector<double>{1}, CNumVector<double>{1}, 3).GetStatus(), 2);
  EXPECT_EQ(CBSplineFit(CNumVector<double>{1, 2}, CNumVector<double>{1}, 3).GetStatus(), 2);
  EXPECT_EQ(CBSplineFit(CNumVector<double>{1, 2, 3, 4, 5}, CNumVector<double>{1, 2, 3, 4, 5}, 1)
                .GetStatus(),
            2);
  // Too many intervals for the data: no point inside some basis function.
  CNumVector<double> few{0, 0.1, 0.2, 0.3, 0.4, 0.5, 1.0}, fy(7, 1.0);
  EXPECT_NE(CBSplineFit(few, fy, 5).GetStatus(), 0);
  CBSplineFit built(CNumVector<double>(7, 0.0), CNumVector<double>(3, 1.0));
  EXPECT_EQ(built.GetStatus(), 1);
  EXPECT_TRUE(built.Evaluate(CNumVector<double>{0.5}).IsEmpty());
}

// Many series over one set of x share one decomposition and give exactly
// the coefficients of separate fits; the checks on x are the same.
TEST(BSplineFit, SeriesFitEqualsSeparateFits) {
  CNumVector<double> x;
  for (int i = 0; i < 40; ++i) x.Append(std::log10(3.5 + i * i * 0.2));
  for (int n : {4, 9, 13}) {
    CBSplineSeriesFit series(x, n);
    ASSERT_TRUE(series.IsValid()) << n;
    for (int k = 0; k < 5; ++k) {
      CNumVector<double> y(x.GetCount());
      for (uint32_t i = 0; i < x.GetCount(); ++i) y[i] = std::sin(x[i] * (k + 1)) + 0.1 * k * x[i];
      CBSplineFit single(x, y, n);
      CNumVector<double> c;
      ASSERT_TRUE(series.Fit(y, c));
      ASSERT_EQ(c.GetCount(), single.Coefficients().GetCount());
      for (uint32_t j = 0; j < c.GetCount(); ++j) EXPECT_EQ(c[j], single.Coefficients()[j]);
    }
    CNumVector<double> shortY(3, 1.0), c;
    EXPECT_FALSE(series.Fit(shortY, c));
  }
  CNumVector<double> few{0, 0.1, 0.2, 0.3, 0.4, 0.5, 1.0};
  EXPECT_EQ(CBSplineSeriesFit(few, 5).GetStatus(),
            CBSplineFit(few, CNumVector<double>(7, 1.0), 5).GetStatus());
  EXPECT_EQ(CBSplineSeriesFit(CNumVector<double>{1}, 3).GetStatus(), CBSplineFit::UnusableInput);
}

}  // namespace
