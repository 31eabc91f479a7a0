// Levenberg-Marquardt iterations over a model that is the sum of peak-shape
// curves, and the Gauss-Jordan solver it (and the curve fitter) uses.
#pragma once
#include <cstdint>
#include <vector>

#include "models/NumMatrix.h"
#include "models/NumParamCurve.h"

// Solves a X = b in place for the m columns of b (a becomes its inverse) by
// Gauss-Jordan elimination with full pivoting. 0 on success, 1 when a pivot
// column is found twice, 2 on a zero pivot (a singular matrix).
int32_t GaussJordanSolve(CNumMatrix<double>& a, int n, CNumMatrix<double>& b, int m);

// Every parameter of a peak curve is kept at or above 1e-16: heights, widths
// and shape parameters are positive by their nature, and centres lie at
// positive times or temperatures. A trial step that takes any parameter
// (fitted or fixed) below that floor is rejected and lambda raised tenfold;
// IsHeldAtFloor tells the caller which parameters the rejected steps since
// the last accepted one pushed there, so that a fit that stalls at the floor
// is not mistaken for a converged one.
class CNumMarquardt {
 public:
  // One iteration. Call first with lambda < 0, then repeatedly, and finally
  // with lambda == 0, after which covar holds the covariance and alpha the
  // curvature matrix over all ma parameters. covar and alpha are sized ma x
  // ma here when smaller. Returns 0, or the code of GaussJordanSolve.
  int32_t Iterate(const double* x, const double* y, const double* sigma, int ndata, double* a,
                  const int* ia, int ma, CNumMatrix<double>& covar, CNumMatrix<double>& alpha,
                  double& chisq, const CNumParamCurve* curves, int curveCount, double& lambda);

  // Curvature matrix, gradient and chi-square of the summed model at a.
  static void ComputeCoefficients(const double* x, const double* y, const double* sigma,
                                  int ndata, const double* a, const int* ia, int ma,
                                  CNumMatrix<double>& alpha, double* beta, double& chisq,
                                  const CNumParamCurve* curves, int curveCount);
  // Spreads an mfit x mfit matrix over ma x ma, fixed parameters zero.
  static void ExpandCovariance(CNumMatrix<double>& m, int ma, const int* ia, int mfit);

  bool IsActive() const { return active_; }
  // True when a step rejected since the last accepted one (or the first
  // call) would have taken parameter l below the floor. Kept after the
  // final call until the next first call.
  bool IsHeldAtFloor(int l) const {
    return l >= 0 && static_cast<size_t>(l) < atFloor_.size() && atFloor_[l];
  }
  static constexpr double kFloor = 1e-16;

 private:
  void Release();

  double previousChisq_ = 0.0;
  std::vector<double> trial_;
  std::vector<double> beta_;
  std::vector<double> step_;
  CNumMatrix<double> column_;
  int32_t mfit_ = 0;
  bool active_ = false;
  std::vector<bool> atFloor_;
};
