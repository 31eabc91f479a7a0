#include "models/NumNNLS.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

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

TEST(NumNNLS, RankDeficientColumnsGiveTheMinimumLengthSolution) {
  // Two identical columns: the least-squares solution splits the weight.
  SProblem p = Make(3, 2, [](int i, int) { return 1.0 + i; }, [](int i) { return 2.0 * (1 + i); });
  CNumNNLS nnls(p.a, p.b);
  nnls.SetStartAllFree(1);
  const auto& x = nnls.Solution();
  EXPECT_NEAR(x[0], 1, 1e-12);
  EXPECT_NEAR(x[1], 1, 1e-12);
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

}  // namespace
