#include "models/NumInterpTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {
std::vector<double> Xs(const CNumInterpTable& t) {
  return std::vector<double>(t.GetX().begin(), t.GetX().end());
}
std::vector<double> Ys(const CNumInterpTable& t) {
  return std::vector<double>(t.GetY().begin(), t.GetY().end());
}
}  // namespace

TEST(NumInterpTable, SortingLoaderSortsAndAveragesEqualX) {
  const double x[] = {3, 1, 2, 2, 0};
  const double y[] = {30, 10, 20, 22, 0};
  CNumInterpTable t(5, x, y, CNumInterpTable::kLinear);
  EXPECT_EQ(Xs(t), (std::vector<double>{0, 1, 2, 3}));
  EXPECT_EQ(Ys(t), (std::vector<double>{0, 10, 21, 30}));
  EXPECT_DOUBLE_EQ(t.Evaluate(1.5), 15.5);
}

TEST(NumInterpTable, SortingLoaderDropsNaNAbscissae) {
  const double x[] = {1, NAN, 2};
  const double y[] = {1, 5, 2};
  CNumInterpTable t(3, x, y, CNumInterpTable::kAkima);
  EXPECT_EQ(Xs(t), (std::vector<double>{1, 2}));
}

TEST(NumInterpTable, RisingSubsequenceLoaders) {
  struct Case {
    std::vector<double> x;
    bool reversed;
    std::vector<double> kept;
  } cases[] = {
      {{1, 3, 2, 4}, false, {1, 3, 4}},
      {{5, 4, 4, 2}, true, {2, 4, 5}},
      {{2}, false, {2}},
      {{}, false, {}},
  };
  for (const auto& c : cases) {
    std::vector<double> y(c.x.size());
    for (size_t i = 0; i < y.size(); ++i) y[i] = 10 * i;
    CNumInterpTable t;
    if (c.reversed)
      t.SetPointsReversed(c.x.size(), c.x.data(), y.data());
    else
      t.SetPoints(c.x.size(), c.x.data(), y.data());
    EXPECT_EQ(Xs(t), c.kept);
  }
  // The reversed loader keeps the first 4 met from the end (y = 20).
  const double x[] = {5, 4, 4, 2}, y[] = {0, 10, 20, 30};
  CNumInterpTable t;
  t.SetPointsReversed(4, x, y);
  EXPECT_EQ(Ys(t), (std::vector<double>{30, 20, 0}));
}

TEST(NumInterpTable, DegenerateTables) {
  CNumInterpTable empty(CNumInterpTable::kAkima);
  EXPECT_EQ(empty.Evaluate(1), 0);
  EXPECT_EQ(empty.Derivative(1), 0);
  EXPECT_EQ(empty.FindTurningPoint(1), 0);
  const double x[] = {2}, y[] = {7};
  CNumInterpTable one(1, x, y, CNumInterpTable::kAkima);
  EXPECT_EQ(one.Evaluate(0), 7);
  EXPECT_EQ(one.Derivative(0), 0);
  EXPECT_EQ(one.FindTurningPoint(0), 2);
}

TEST(NumInterpTable, EndsByMode) {
  const double x[] = {0, 1}, y[] = {0, 1};
  CNumInterpTable lin(2, x, y, CNumInterpTable::kLinear);
  CNumInterpTable ak(2, x, y, CNumInterpTable::kAkima);
  struct Case {
    double x, linear, akima, dlinear, dakima;
  } cases[] = {
      {2, 2, 1, 1, 0}, {-1, -1, 0, 1, 0}, {0.25, 0.25, 0.25, 1, 1}, {0.5, 0.5, 0.5, 1, 1}};
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(lin.Evaluate(c.x), c.linear) << c.x;
    EXPECT_DOUBLE_EQ(ak.Evaluate(c.x), c.akima) << c.x;  // two points: the straight line
    EXPECT_DOUBLE_EQ(lin.Derivative(c.x), c.dlinear) << c.x;
    EXPECT_DOUBLE_EQ(ak.Derivative(c.x), c.dakima) << c.x;
  }
}

TEST(NumInterpTable, AkimaReproducesPolynomialsAndNeverOvershoots) {
  // Akima is exact on straight lines.
  std::vector<double> x, y, s;
  for (int i = 0; i < 12; ++i) {
    x.push_back(i * 0.7);
    y.push_back(3 - 2 * i * 0.7);
  }
  CNumInterpTable line(x.size(), x.data(), y.data(), CNumInterpTable::kAkima);
  for (double v = 0; v < 7.7; v += 0.13) {
    EXPECT_NEAR(line.Evaluate(v), 3 - 2 * v, 1e-12);
    EXPECT_NEAR(line.Derivative(v), -2, 1e-12);
  }
  // A step: the cubic would overshoot; the result stays within the bracket.
  const double sx[] = {0, 1, 2, 3, 4, 5}, sy[] = {0, 0, 0, 1, 1, 1};
  CNumInterpTable step(6, sx, sy, CNumInterpTable::kAkima);
  for (double v = 0; v <= 5; v += 0.01) {
    const double e = step.Evaluate(v);
    EXPECT_GE(e, 0);
    EXPECT_LE(e, 1);
  }
  // Sweeping down after sweeping up uses the cached interval correctly.
  std::vector<double> qx, qy;
  for (int i = 0; i < 40; ++i) {
    qx.push_back(i);
    qy.push_back(std::sqrt(i));
  }
  CNumInterpTable q(qx.size(), qx.data(), qy.data(), CNumInterpTable::kLinear);
  auto chord = [&](double v) {
    const int i = static_cast<int>(v);
    return qy[i] + (qy[i + 1] - qy[i]) * (v - i);
  };
  for (double v = 0; v < 39; v += 0.37) EXPECT_NEAR(q.Evaluate(v), chord(v), 1e-12) << v;
  for (double v = 39; v > 0; v -= 0.53) EXPECT_NEAR(q.Evaluate(v), chord(v), 1e-12) << v;
  for (double v : {30.5, 2.5, 17.2, 0.1, 38.9}) EXPECT_NEAR(q.Evaluate(v), chord(v), 1e-12) << v;
}

TEST(NumInterpTable, TurningPoint) {
  std::vector<double> x, y;
  for (int i = 0; i <= 20; ++i) {
    x.push_back(i * 0.25);
    y.push_back(-(i * 0.25 - 2.1) * (i * 0.25 - 2.1));  // maximum at 2.1
  }
  CNumInterpTable t(x.size(), x.data(), y.data(), CNumInterpTable::kAkima);
  EXPECT_NEAR(t.FindTurningPoint(0), 2.1, 0.02);
  EXPECT_EQ(t.FindTurningPoint(3), 5);  // none beyond 3: the last x
  CNumInterpTable mono(x.size(), x.data(), x.data(), CNumInterpTable::kAkima);
  EXPECT_EQ(mono.FindTurningPoint(0), 5);
  t.Reset(CNumInterpTable::kLinear);
  EXPECT_EQ(t.FindTurningPoint(0), 5);
}
