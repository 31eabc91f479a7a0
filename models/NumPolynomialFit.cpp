#include "models/NumPolynomialFit.h"

#include <cmath>

CNumPolynomialFit::CNumPolynomialFit(int degree, int count, const double* x, const double* y,
                                     int throughOrigin) {
  const int first = throughOrigin == 1 ? 1 : 0;
  const int n = degree >= first ? degree - first + 1 : 0;
  powers_.SetSize(static_cast<uint32_t>(n));
  for (int i = 0; i < n; ++i) powers_[i] = static_cast<short>(first + i);
  const uint32_t c = count > 0 ? static_cast<uint32_t>(count) : 0;
  x_ = CNumVector<double>(c, x);
  y_ = CNumVector<double>(c, y);
  sigma_ = CNumVector<double>(c, 1.0);
}

void CNumPolynomialFit::Start() {
  phase_ = 0;
  svd_.Reset();
}

bool CNumPolynomialFit::Step() {
  switch (phase_) {
    case 0: {
      const uint32_t rows = x_.GetCount(), cols = powers_.GetCount();
      CNumMatrix<double> a(rows, cols);
      scaledY_.SetSize(rows);
      for (uint32_t i = 0; i < rows; ++i) {
        for (uint32_t j = 0; j < cols; ++j)
          a(i, j) = (powers_[j] == 0 ? 1.0 : std::pow(x_[i], powers_[j])) / sigma_[i];
        scaledY_[i] = y_[i] / sigma_[i];
      }
      svd_.SetMatrix(a);
      phase_ = 1;
      return true;
    }
    case 1:
      if (svd_.Advance()) phase_ = 2;
      return true;
    case 2: {
      svd_.DiscardSmallSingularValues(1e-16);
      CNumVector<double> coefficients;
      svd_.Solve(scaledY_, coefficients);
      result_ = CNumFitParams(powers_, coefficients);
      phase_ = 3;
      return false;
    }
    default:
      return false;
  }
}

double CNumPolynomialFit::Coefficient(short power) {
  Run();
  return result_.Coefficient(power);
}

double CNumPolynomialFit::RSquared() {
  const uint32_t n = x_.GetCount();
  if (n == 0) return 0.0;
  Run();
  double mean = 0.0;
  for (double v : y_) mean += v;
  mean /= n;
  double ssTot = 0.0, ssRes = 0.0;
  for (uint32_t i = 0; i < n; ++i) {
    ssTot += (y_[i] - mean) * (y_[i] - mean);
    double r = y_[i] - result_.Evaluate(x_[i]);
    ssRes += r * r;
  }
  if (ssTot < 2.220446049250313e-16) return 1.0;
  return 1.0 - ssRes / ssTot;
}
