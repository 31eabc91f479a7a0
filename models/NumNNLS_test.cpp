#include "models/NumNNLS.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "models/DFTKernelTable.h"
#include "platform/testing/TestSupport.h"

namespace {

struct SProblem {
  CNumMatrix<double> a;
  CNumVector<double> b;
};

SProblem Make(uint32_t m, uint32_t n, const std::function<double(int, int)>& fa,
              const std::function<double(int)>& fb) {
  SProblem p{CNumMatrix<double>(m, n), CNumVector<double>(m)};
  for (uint32_t i = 0; i < m; ++i) {
    for (uint32_t j = 0; j < n; ++j) p.a(i, j) = fa(i, j);
    p.b[i] = fb(i);
  }
  return p;
}

// The three fixed problems and scipy.optimize.nnls's answers (scipy 1.10.1).
SProblem Problem(int k) {
  switch (k) {
    case 0:
      return Make(6, 4, [](int i, int j) { return 1.0 / (i + j + 1); },
                  [](int i) { return std::vector<double>{1, -1, 2, 0.5, -0.3, 0.7}[i]; });
    case 1:
      return Make(30, 12, [](int i, int j) { return std::exp(-std::pow(i * 0.1 - j * 0.25, 2)); },
                  [](int i) { return std::sin(i * 0.7) + 0.5; });
    default:
      return Make(10, 8,
                  [](int i, int j) { return std::cos(0.3 * i * j + 0.1 * i) + (i == j ? 1.5 : 0); },
                  [](int i) { return (i % 2 ? -1.0 : 1.0) * (i % 3) + 0.2 * i; });
  }
}
const std::vector<double> kScipy[] = {
    {0.028612582471794556, 0.0, 0.0, 2.693259479915079},
    {0.762139971443135, 0.0, 0.0, 0.0, 0.0, 0.0, 0.12187366138243877, 0.13711400246631486, 0.0,
     0.0, 0.0, 0.465364327500659},
    {0.43091693150869115, 0.0, 0.5809949858003537, 0.0, 0.0, 0.0, 0.0, 0.05252425138723832},
};

// Karush-Kuhn-Tucker conditions: x >= 0, the gradient A^T (b - A x) is 0
// where x > 0 and not positive where x = 0.
void ExpectOptimal(const SProblem& p, const CNumVector<double>& x, double tol) {
  const uint32_t m = p.a.GetRows(), n = p.a.GetColumns();
  std::vector<double> r(m);
  for (uint32_t i = 0; i < m; ++i) {
    r[i] = p.b[i];
    for (uint32_t j = 0; j < n; ++j) r[i] -= p.a(i, j) * x[j];
  }
  for (uint32_t j = 0; j < n; ++j) {
    double w = 0;
    for (uint32_t i = 0; i < m; ++i) w += p.a(i, j) * r[i];
    EXPECT_GE(x[j], 0.0) << j;
    if (x[j] > 0)
      EXPECT_NEAR(w, 0.0, tol) << j;
    else
      EXPECT_LE(w, tol) << j;
  }
}

TEST(NumNNLS, MeetsTheOptimalityConditionsAndMatchesScipy) {
  for (int k = 0; k < 3; ++k) {
    for (int allFree = 0; allFree < 2; ++allFree) {
      SProblem p = Problem(k);
      CNumNNLS nnls(p.a, p.b);
      nnls.SetStartAllFree(allFree);
      const CNumVector<double>& x = nnls.Solution();
      ASSERT_EQ(x.GetCount(), kScipy[k].size());
      ExpectOptimal(p, x, 1e-9);
      for (uint32_t j = 0; j < x.GetCount(); ++j)
        EXPECT_NEAR(x[j], kScipy[k][j], 1e-9) << "problem " << k << " free " << allFree << " x" << j;
    }
  }
}

TEST(NumNNLS, ReturnsAPositiveUnconstrainedSolutionInBothStartModes) {
  SProblem p = Make(5, 2, [](int i, int j) { return j == 0 ? 1.0 : i; },
                    [](int i) { return 2.0 + 3.0 * i; });
  for (int allFree = 0; allFree < 2; ++allFree) {
    CNumNNLS nnls(p.a, p.b);
    nnls.SetStartAllFree(allFree);
    const auto& x = nnls.Solution();
    EXPECT_NEAR(x[0], 2, 1e-12);
    EXPECT_NEAR(x[1], 3, 1e-12);
  }
}

TEST(NumNNLS, ZeroRightHandSideReleasesNothing) {
  SProblem p = Make(4, 3, [](int i, int j) { return 1.0 + i * j; }, [](int) { return 0.0; });
  CNumNNLS nnls(p.a, p.b);
  const auto& x = nnls.Solution();
  EXPECT_EQ(nnls.GetIterations(), 0);
  for (double v : x) EXPECT_EQ(v, 0.0);
}

TEST(NumNNLS, IterationLimitOfOneReleasesOneVariable) {
  SProblem p = Problem(1);
  CNumNNLS nnls(p.a, p.b);
  nnls.SetMaxIterations(1);
  const auto& x = nnls.Solution();
  int positive = 0;
  for (double v : x) positive += v > 0;
  EXPECT_EQ(positive, 1);
}

TEST(NumNNLS, EmptyProblemGivesAnEmptyOrZeroSolution) {
  CNumMatrix<double> a(0, 3);
  CNumVector<double> b;
  CNumNNLS nnls(a, b);
  const auto& x = nnls.Solution();
  ASSERT_EQ(x.GetCount(), 3u);
  for (double v : x) EXPECT_EQ(v, 0.0);
}

TEST(NumNNLS, SettersDiscardAnEarlierResult) {
  SProblem p = Problem(0);
  CNumNNLS nnls(p.a, p.b);
  nnls.Run();
  EXPECT_EQ(nnls.GetRunState(), CNumLongFunction::Finished);
  nnls.SetTolerance(1e-7);
  EXPECT_EQ(nnls.GetRunState(), CNumLongFunction::NotStarted);
  EXPECT_NEAR(nnls.Solution()[3], kScipy[0][3], 1e-9);
}

// Input that cannot give a solution ends the run at once with NaN throughout
// and says so: before, an infinite entry of A ran the iterations to their
// limit and returned zeros, and a short b was read past its end.
TEST(NumNNLS, InvalidInputGivesNaNAndSaysSo) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    const char* what;
    int row, col;  // entry of A to spoil (col -1: of b)
    double value;
    uint32_t bRows;
  } cases[] = {
      {"infinite entry of A", 3, 2, inf, 8},
      {"NaN entry of A", 0, 4, nan, 8},
      {"-inf in b", 5, -1, -inf, 8},
      {"NaN in b", 7, -1, nan, 8},
      {"b shorter than A's rows", 0, -1, 1.0, 5},
      {"b longer than A's rows", 0, -1, 1.0, 9},
  };
  for (const auto& c : cases) {
    for (int allFree = 0; allFree < 2; ++allFree) {
      SCOPED_TRACE(testing::Message() << c.what << ", all free " << allFree);
      SProblem p = Make(8, 5, [](int i, int j) { return std::exp(-0.3 * (i - j) * (i - j)); },
                        [](int i) { return 1.0 + 0.1 * i; });
      if (c.col >= 0)
        p.a(c.row, c.col) = c.value;
      else
        p.b[c.row] = c.value;
      CNumVector<double> b(c.bRows);
      for (uint32_t i = 0; i < c.bRows; ++i) b[i] = i < 8 ? p.b[i] : 1.0;
      CNumNNLS nnls(p.a, b);
      nnls.SetStartAllFree(allFree);
      const CNumVector<double>& x = nnls.Solution();
      EXPECT_FALSE(nnls.GetInputValid());
      EXPECT_EQ(nnls.GetIterations(), 0);
      ASSERT_EQ(x.GetCount(), 5u);
      for (double v : x) EXPECT_TRUE(std::isnan(v));
    }
  }
  SProblem p = Problem(0);
  CNumNNLS nnls(p.a, p.b);
  nnls.Run();
  EXPECT_TRUE(nnls.GetInputValid());
}

TEST(NumNNLS, RankDeficientColumnsGiveTheMinimumLengthSolution) {
  // Two identical columns: the least-squares solution splits the weight.
  SProblem p = Make(3, 2, [](int i, int) { return 1.0 + i; }, [](int i) { return 2.0 * (1 + i); });
  CNumNNLS nnls(p.a, p.b);
  nnls.SetStartAllFree(1);
  const auto& x = nnls.Solution();
  EXPECT_NEAR(x[0], 1, 1e-12);
  EXPECT_NEAR(x[1], 1, 1e-12);

  // The duplicate second of four columns: the factor leaves it out and the
  // columns after it still enter; the pivoted solve splits the weight.
  const double truth[4] = {1, 1, 2, 3};
  SProblem q = Make(
      10, 4, [](int i, int j) { return j < 2 ? 1.0 + i : std::cos(0.4 * i * j) + 0.1 * j; },
      [](int) { return 0.0; });
  for (uint32_t i = 0; i < 10; ++i)
    for (uint32_t j = 0; j < 4; ++j) q.b[i] += q.a(i, j) * truth[j];
  CNumNNLS split(q.a, q.b);
  split.SetStartAllFree(1);
  const auto& y = split.Solution();
  for (uint32_t j = 0; j < 4; ++j) EXPECT_NEAR(y[j], truth[j], 1e-12) << j;
}

// A = B C of exact rank r, x0 = A^T y with positive entries: x0 lies in the
// row space of A, so it is the minimum-length least-squares solution of
// A x = A x0, and being positive it is what the all-free start must return
// unpruned. Wide (more columns than rows) and tall shapes; the pivoted solve
// stops at the rank and reduces the leading rows from the right.
TEST(NumNNLS, AllFreeStartGivesTheMinimumLengthSolutionBelowFullRank) {
  const struct {
    uint32_t m, n, r;
  } shapes[] = {{12, 30, 5}, {40, 20, 6}, {9, 9, 8}, {25, 60, 1}};
  for (const auto& s : shapes) {
    SCOPED_TRACE(testing::Message() << s.m << " x " << s.n << " rank " << s.r);
    CNumMatrix<double> a(s.m, s.n, 0.0);
    for (uint32_t i = 0; i < s.m; ++i)
      for (uint32_t j = 0; j < s.n; ++j)
        for (uint32_t q = 0; q < s.r; ++q)
          a(i, j) += (1.0 + std::sin(1.3 * i + 0.7 * q)) * (1.2 + std::cos(0.9 * j * (q + 1)));
    std::vector<double> x0(s.n, 0.0);
    for (uint32_t j = 0; j < s.n; ++j)
      for (uint32_t i = 0; i < s.m; ++i) x0[j] += a(i, j) * (1.0 + 0.1 * i);
    CNumVector<double> b(s.m, 0.0);
    for (uint32_t i = 0; i < s.m; ++i)
      for (uint32_t j = 0; j < s.n; ++j) b[i] += a(i, j) * x0[j];
    CNumNNLS nnls(a, b);
    nnls.SetStartAllFree(1);
    const CNumVector<double>& x = nnls.Solution();
    ASSERT_EQ(x.GetCount(), s.n);
    double largest = 0.0;
    for (double v : x0) largest = std::max(largest, v);
    for (uint32_t j = 0; j < s.n; ++j) EXPECT_NEAR(x[j], x0[j], 1e-9 * largest) << "x" << j;
  }
}

TEST(NumNNLS, CycleGuardAndSelectionRulesStillSolve) {
  SProblem p = Problem(2);
  for (int rule = 0; rule < 3; ++rule) {
    CNumNNLS nnls(p.a, p.b);
    std::vector<double> weights(8, 1.0);
    nnls.SetSelectionRule(rule, weights.data());
    const auto& x = nnls.Solution();
    SCOPED_TRACE(rule);
    ExpectOptimal(p, x, 1e-9);
  }
  CNumNNLS guarded(p.a, p.b);
  guarded.SetCycleGuardDepth(4);
  ExpectOptimal(p, guarded.Solution(), 1e-9);
}

// The reference nitrogen/carbon kernel's first 41 and 96 rows (77 pore
// widths) and an isotherm of a two-mode distribution with a 0.2 % ripple,
// as in bench/SolversBench.cpp: the solution stays within 1e-9 of
// scipy.optimize.nnls's (scipy 1.10.1, computed by bench/compare_scipy.py's
// reference_kernel), through every update of the factorisation.
TEST(NumNNLS, ReferenceKernelMatchesScipy) {
  SDFTKernelTable t;
  ASSERT_TRUE(ReadDFTKernelTable(
      plat::testing::SharedDataDir() + "/isotherms/kernel/dft - N2 - carbon.csv", 0, t));
  const struct {
    int rows;
    double residual;
    std::vector<double> x;
  } cases[] = {
      {41, 6.052994129521972,
       {
      0.0, 0.0, 0.0, 0.0, 0.0, 1.277353455917195, 1.6399891022626896, 0.0, 3.6465622245387626,
      10.15293597188744, 0.0, 22.039152774697328, 0.0, 69.15949141253978, 0.0, 0.0, 0.0,
      89.19449078697626, 0.0, 132.5084790935802, 24.55306345286242, 135.66239127051122,
      337.0090700261517, 0.0, 0.0, 0.0, 249.2092605959286, 527.8030791014185, 0.0, 0.0,
      519.1613960047006, 142.1782589089966, 0.0, 506.79167613974715, 227.87891741074796,
      386.6727178331569, 0.0, 587.0157201714869, 221.29759606127666, 460.9380245537139,
      100.80017589068859, 325.947506306216, 214.7959019308275, 204.69549375433985,
      177.8791043468155, 83.69856118868354, 73.27995199105176, 73.2596052940023,
      18.002296635634544, 209.6715488625995, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0,
      0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0,
      719.7204859353723, 0.0
       }},
      {96, 25.378068908239534,
       {
      1.2357165091054758, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 5.320214334290958, 0.8142395294103097,
      0.0, 11.28224010738057, 0.0, 21.229031729801342, 0.0, 0.0, 69.75134434289079,
      77.911426994251, 0.0, 117.80956788426195, 0.0, 173.7382788906019, 0.0, 47.098121421274925,
      0.0, 494.8911342266882, 0.0, 0.0, 509.3084145709668, 153.2544853473465, 0.0,
      439.4251932274797, 178.63379809819386, 0.0, 504.377291788584, 229.25129342299752,
      387.5297659433959, 0.0, 588.8218856695916, 224.81695528272934, 410.6362412617036,
      148.06178583696598, 326.7571372003206, 216.78842169402202, 206.79146251928836,
      180.5216678647059, 87.4310626780228, 78.99999032722793, 81.62327838986664,
      11.842200961468112, 29.054576338629587, 0.0, 20.76202970854993, 8.585387869447052,
      31.139766669027217, 53.21600619247171, 42.81562448290158, 73.03362007010394,
      87.8993449804761, 71.43288351875442, 71.1215657672454, 78.6096230930047, 69.38672468381841,
      46.78843749306909, 36.5220639638486, 32.995043603238905, 34.05267904991483,
      23.677994173420934, 9.89309581251078, 3.7814316461279445, 10.429426077345612,
      2.4246315719784564, 0.0, 0.0, 0.8327432135289622, 0.9092070788947803, 0.0, 0.0
       }},
  };
  const uint32_t m = t.widths.GetCount();
  for (const auto& c : cases) {
    CNumMatrix<double> a(c.rows, m);
    CNumVector<double> b(c.rows);
    for (int i = 0; i < c.rows; ++i) {
      double n = 0;
      for (uint32_t j = 0; j < m; ++j) {
        const double w = t.widths[j];
        const double area = 300 * std::exp(-std::pow(std::log(w / 12.0), 2) / (2 * 0.25 * 0.25)) +
                            80 * std::exp(-std::pow(std::log(w / 40.0), 2) / (2 * 0.2 * 0.2));
        a(i, j) = t.kernel(i, j);
        n += a(i, j) * area;
      }
      b[i] = n * (1 + 0.002 * std::sin(7.3 * i));
    }
    CNumNNLS nnls(a, b);
    const CNumVector<double>& x = nnls.Solution();
    ASSERT_EQ(x.GetCount(), m);
    double r2 = 0;
    for (int i = 0; i < c.rows; ++i) {
      double r = b[i];
      for (uint32_t j = 0; j < m; ++j) r -= a(i, j) * x[j];
      r2 += r * r;
    }
    EXPECT_NEAR(std::sqrt(r2), c.residual, 1e-9 * c.residual) << c.rows;
    for (uint32_t j = 0; j < m; ++j) EXPECT_NEAR(x[j], c.x[j], 1e-9) << c.rows << " x" << j;
  }
}

}  // namespace
