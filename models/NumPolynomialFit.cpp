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
      // The powers of x differ by many orders of magnitude (x up to 3e6
      // gives x^2 near 1e13): unscaled, the columns' lengths alone make the
      // matrix ill-conditioned and the small singular values lose their
      // digits. Each column is scaled to unit length before the
      // decomposition and the coefficients are unscaled after the solve:
      // the same least-squares problem, solved in a well-scaled basis.
      columnScale_.SetSize(cols);
      for (uint32_t j = 0; j < cols; ++j) {
        double sum = 0.0;
        for (uint32_t i = 0; i < rows; ++i) sum += a(i, j) * a(i, j);
        const double norm = std::sqrt(sum);
        columnScale_[j] = norm > 0 && std::isfinite(norm) ? norm : 1.0;
        for (uint32_t i = 0; i < rows; ++i) a(i, j) /= columnScale_[j];
      }
      design_ = a;
      svd_.SetMatrix(a);
      phase_ = 1;
      return true;
    }
    case 1:
      if (svd_.Advance()) phase_ = 2;
      return true;
    case 2: {
      svd_.ZeroSmallSingularValues(1e-16);
      CNumVector<double> coefficients;
      svd_.Solve(scaledY_, coefficients);
      // One refinement step: the least-squares correction of the residual,
      // computed in extended precision, recovers the digits that rounding in
      // the decomposition cost (the exact solution is c + argmin |A d - r|).
      if (coefficients.GetCount() == design_.GetColumns()) {
        const uint32_t rows = design_.GetRows(), cols = design_.GetColumns();
        CNumVector<double> residual(rows), correction;
        for (uint32_t i = 0; i < rows; ++i) {
          long double r = scaledY_[i];
          for (uint32_t j = 0; j < cols; ++j)
            r -= static_cast<long double>(design_(i, j)) * coefficients[j];
          residual[i] = static_cast<double>(r);
        }
        svd_.Solve(residual, correction);
        for (uint32_t j = 0; j < cols && j < correction.GetCount(); ++j)
          coefficients[j] += correction[j];
      }
      design_ = CNumMatrix<double>();
      for (uint32_t j = 0; j < coefficients.GetCount() && j < columnScale_.GetCount(); ++j)
        coefficients[j] /= columnScale_[j];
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
