// Weighted nonlinear least squares by Levenberg-Marquardt over a parameter
// list in which each parameter may be held fixed. The model is a function
// object that returns y at x and writes each parameter's partial derivative.
//
// Bounds: a parameter with `bounded` set (the default) must stay at or above
// kFloor (1e-16). The isotherm models fitted here have only positive
// parameters (capacities, affinity constants, exponents), and their formulas
// are undefined or meaningless below zero, so a trial step that would take
// any bounded parameter, free or fixed, below the floor is rejected and the
// damping raised. A parameter that may be negative (a signed peak amplitude
// of a set with curves of both signs) clears `bounded` and moves freely:
// held at the floor it could never leave its start value.
#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "models/NumMatrix.h"

struct SCurveFitPoint {
  double x = 0.0;
  double y = 0.0;
  double sigma = 1.0;  // weight 1 / sigma^2
};

struct SCurveFitParam {
  double value = 0.0;
  bool free = true;
  double derivative = 0.0;  // written by the model: dy/dvalue at the current x
  bool bounded = true;      // kept at or above CCurveFitter::kFloor (see above)
};

using CurveFitModel = std::function<double(double, std::vector<SCurveFitParam>&)>;
// The model over all points at once: adds y at each point into ym (zeroed
// by the caller) and writes every parameter's derivative at each point into
// d, params.size() values per point. It must give what the per-point model
// gives, bit for bit; it only saves the calls.
using CurveFitBatchModel = std::function<void(const std::vector<SCurveFitPoint>&,
                                              const std::vector<SCurveFitParam>&, double* ym, double* d)>;

class CCurveFitter {
 public:
  enum EStatus {
    TooFewPoints = 1,
    NoParameters = 2,
    Singular = 3,
    NotConverged = 4,
    Converged = 5,
    // The fit ended without a single accepted step from an imperfect start:
    // the start values were never improved on.
    NoStepAccepted = 6,
  };
  static constexpr int kMaxSteps = 100;
  static constexpr double kFloor = 1e-16;

  // Runs the whole fit; the fitted values are written back into params.
  CCurveFitter(const std::vector<SCurveFitPoint>& points, std::vector<SCurveFitParam>& params,
               const CurveFitModel& model);

  bool IsConverged() const { return status_ == Converged; }
  int32_t GetStatus() const { return status_; }
  double GetChiSquare() const { return acceptedChisq_; }
  int GetSteps() const { return steps_; }
  // Covariance and curvature over all parameters after a converged fit.
  const CNumMatrix<double>& Covariance() const { return covariance_; }
  const CNumMatrix<double>& Curvature() const { return alpha_; }

  // Used instead of the per-point model by the steps that follow.
  void SetBatchModel(CurveFitBatchModel batch) { batch_ = std::move(batch); }

  int32_t MarquardtStep(const std::vector<SCurveFitPoint>& points,
                        std::vector<SCurveFitParam>& params, CNumMatrix<double>& alpha,
                        CNumMatrix<double>& covariance, double& chisq, const CurveFitModel& model,
                        double& lambda);
  static void ComputeCurvature(const std::vector<SCurveFitPoint>& points,
                               std::vector<SCurveFitParam>& params, CNumMatrix<double>& alpha,
                               std::vector<double>& beta, double& chisq,
                               const CurveFitModel& model, const CurveFitBatchModel& batch = {});
  static void ExpandCovariance(CNumMatrix<double>& m, const std::vector<SCurveFitParam>& params);

 private:
  int32_t mfit_ = 0;
  double acceptedChisq_ = 0.0;
  std::vector<SCurveFitParam> trial_;
  std::vector<double> beta_;
  std::vector<double> delta_;
  CNumMatrix<double> column_;
  int32_t status_ = 0;
  int steps_ = 0;
  int accepted_ = 0;
  CNumMatrix<double> alpha_;
  CNumMatrix<double> covariance_;
  CurveFitBatchModel batch_;
};
