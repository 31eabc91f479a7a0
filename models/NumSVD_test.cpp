#include "models/NumSVD.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

CNumMatrix<double> MakeMatrix(const std::vector<std::vector<double>>& rows) {
  CNumMatrix<double> a(static_cast<uint32_t>(rows.size()), static_cast<uint32_t>(rows[0].size()));
  for (uint32_t i = 0; i < rows.size(); ++i)
    for (uint32_t j = 0; j < rows[i].size(); ++j) a(i, j) = rows[i][j];
  return a;
}

TEST(NumSVD, ReconstructsTheMatrixWithOrthonormalFactors) {
  const std::vector<std::vector<double>> rows = {
      {4, 1, -2, 0.5}, {1, 3, 0, 2}, {-2, 0, 5, 1}, {0.5, 2, 1, 6}, {1, 1, 1, 1}, {3, -1, 2, 0}};
  CNumSVD svd(MakeMatrix(rows));
  svd.Run();
  const auto& U = svd.U();
  const auto& W = svd.W();
  const auto& V = svd.V();
  for (uint32_t i = 0; i < 6; ++i)
    for (uint32_t j = 0; j < 4; ++j) {
      double s = 0;
      for (uint32_t k = 0; k < 4; ++k) s += U(i, k) * W[k] * V(j, k);
      EXPECT_NEAR(s, rows[i][j], 1e-12);
    }
  for (uint32_t a = 0; a < 4; ++a)
    for (uint32_t b = 0; b < 4; ++b) {
      double uu = 0, vv = 0;
      for (uint32_t i = 0; i < 6; ++i) uu += U(i, a) * U(i, b);
      for (uint32_t i = 0; i < 4; ++i) vv += V(i, a) * V(i, b);
      EXPECT_NEAR(uu, a == b ? 1 : 0, 1e-12);
      EXPECT_NEAR(vv, a == b ? 1 : 0, 1e-12);
    }
  for (uint32_t k = 0; k < 4; ++k) EXPECT_GE(W[k], 0.0);
}

TEST(NumSVD, LeavesSingularValuesInTheOrderOfTheDecomposition) {
  // A diagonal matrix decomposes without rotation: the values stay where
  // the columns put them, unsorted.
  CNumSVD svd(MakeMatrix({{1, 0, 0}, {0, 5, 0}, {0, 0, 3}}));
  svd.Run();
  EXPECT_NEAR(svd.W()[0], 1, 1e-14);
  EXPECT_NEAR(svd.W()[1], 5, 1e-14);
  EXPECT_NEAR(svd.W()[2], 3, 1e-14);
}

TEST(NumSVD, DiscardComparesWithTheLargestValueWhateverTheColumnOrder) {
  // The same rank-deficient problem with its columns in two orders: a
  // cut-off against the first singular value would keep the tiny one in
  // one order and drop it in the other.
  const double tiny = 1e-12;
  CNumVector<double> b{1, 2, 3};
  CNumSVD first(MakeMatrix({{tiny, 0, 0}, {0, 1, 0}, {0, 0, 2}}));
  CNumSVD last(MakeMatrix({{0, 0, tiny}, {1, 0, 0}, {0, 2, 0}}));
  first.ZeroSmallSingularValues(1e-9);
  last.ZeroSmallSingularValues(1e-9);
  CNumVector<double> x1, x2;
  first.Solve(b, x1);
  last.Solve(b, x2);
  EXPECT_EQ(x1[0], 0.0);
  EXPECT_NEAR(x1[1], 2, 1e-12);
  EXPECT_NEAR(x1[2], 1.5, 1e-12);
  EXPECT_NEAR(x2[0], 2, 1e-12);
  EXPECT_NEAR(x2[1], 1.5, 1e-12);
  EXPECT_EQ(x2[2], 0.0);
}

TEST(NumSVD, SolvesAnOverdeterminedSystemInTheLeastSquaresSense) {
  // y = 2 + 3 x at x = 0..4 with one disturbed point.
  CNumSVD svd(MakeMatrix({{1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}}));
  CNumVector<double> b{2, 5, 8, 11, 15}, x;
  svd.Solve(b, x);
  // Normal equations: intercept 1.8, slope 3.2.
  EXPECT_NEAR(x[0], 1.8, 1e-12);
  EXPECT_NEAR(x[1], 3.2, 1e-12);
}

}  // namespace
