// Pure-component adsorption isotherm models fitted to measured (pressure,
// loading) points and evaluated for loading, pressure and reduced spreading
// pressure: Langmuir (linearised), dual-site Langmuir, Redlich-Peterson,
// Sips, Toth (Levenberg-Marquardt) and the virial expansion (linear least
// squares over several temperatures). Each model fits itself in its
// constructor and is read-only afterwards. Units are the caller's.
#pragma once
#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "models/CurveFitter.h"

namespace NIsothermModel {

struct SPoint {
  double p = 0.0;
  double n = 0.0;
};
using PointList = std::vector<SPoint>;

// ln u for u > 0, else the constant 1e-9 (in place of the logarithm).
double L(double u);

// Root search on a rising function f for f(x) = target, starting at x0: a
// bracket by factors of 10, then bisection until f lies within 1e-4 of the
// target (relative); -1 when the target is not positive, no bracket is found
// within 20 decades or the bracket cannot shrink further. With a target of
// 10000 or more (a tolerance of at least 1) only the start or the upper
// bracket end can be the root; any search that needs bisection gives 0.
double SolveMonotone(double target, double x0, const std::function<double(double)>& f);

class CModel {
 public:
  virtual ~CModel() = default;
  virtual bool IsValid() const = 0;
  virtual double LoadingAt(double p) const = 0;
  virtual double PressureAt(double n) const = 0;
  virtual double ReducedSpreadingPressure(double p) const = 0;
  virtual std::pair<double, double> SpreadingPressureRange(double pLow, double pHigh) const = 0;
  virtual bool HasTemperature() const = 0;
  virtual bool IsLoadingExplicit() const = 0;
  // The pure-component state whose reduced spreading pressure is target;
  // p (or n for the virial model) holds the starting guess. On success
  // writes both and returns true; otherwise leaves them.
  virtual bool SolveForSpreadingPressure(double target, double& p, double& n) const = 0;

  int32_t GetState() const { return state_; }

 protected:
  int32_t state_ = 0;
};

// The five models that are explicit in loading.
class CLoadingModel : public CModel {
 public:
  double PressureAt(double) const override { return 0.0; }
  std::pair<double, double> SpreadingPressureRange(double pLow, double pHigh) const override;
  bool HasTemperature() const override { return true; }
  bool IsLoadingExplicit() const override { return true; }
  bool SolveForSpreadingPressure(double target, double& p, double& n) const override;

 protected:
  // The integral of n(p')/p' from 0 to p by successive trapezoid refinement.
  double IntegrateSpreadingPressure(double p) const;
 public:
  // The curve fitter's status of the model's fit (0 before a fit ran).
  int32_t GetFitStatus() const { return fitStatus_; }
  // A fit ran on enough points and did not converge.
  bool FitDidNotConverge() const { return fitStatus_ > CCurveFitter::TooFewPoints && !IsValid(); }

 protected:
  // Runs the curve fitter; true (and params fitted) when it converged. One
  // whose start values were never improved on has not.
  bool Fit(const PointList& points, std::vector<SCurveFitParam>& params, const CurveFitModel& model);
  int32_t fitStatus_ = 0;
};

class CLangmuir : public CLoadingModel {
 public:
  explicit CLangmuir(const PointList& points);
  bool IsValid() const override { return state_ == 4; }
  double LoadingAt(double p) const override;
  double ReducedSpreadingPressure(double p) const override { return Q * L(1.0 + b * p); }
  double b = 0.0, Q = 0.0, relativeErrorQ = 0.0;
};

class CDualSiteLangmuir : public CLoadingModel {
 public:
  explicit CDualSiteLangmuir(const PointList& points);
  bool IsValid() const override { return state_ == 2; }
  double LoadingAt(double p) const override;
  double ReducedSpreadingPressure(double p) const override {
    return Q1 * L(1.0 + b1 * p) + Q2 * L(1.0 + b2 * p);
  }
  static double Function(double x, std::vector<SCurveFitParam>& p);
  double b1 = 0.0, Q1 = 0.0, b2 = 0.0, Q2 = 0.0;
};

class CRedlichPeterson : public CLoadingModel {
 public:
  explicit CRedlichPeterson(const PointList& points);
  bool IsValid() const override { return state_ == 2; }
  double LoadingAt(double p) const override;
  double ReducedSpreadingPressure(double p) const override { return IntegrateSpreadingPressure(p); }
  static double Function(double x, std::vector<SCurveFitParam>& p);
  double a = 0.0, b = 0.0, beta = 0.0;
};

class CSips : public CLoadingModel {
 public:
  explicit CSips(const PointList& points);
  bool IsValid() const override { return state_ == 2; }
  double LoadingAt(double p) const override;
  double ReducedSpreadingPressure(double p) const override {
    return m == 0.0 ? 0.0 : (Q / m) * L(1.0 + std::pow(b * p, m));
  }
  static double Function(double x, std::vector<SCurveFitParam>& p);
  double m = 0.0, b = 0.0, Q = 0.0;
};

class CToth : public CLoadingModel {
 public:
  explicit CToth(const PointList& points);
  bool IsValid() const override { return state_ == 2; }
  double LoadingAt(double p) const override;
  double ReducedSpreadingPressure(double p) const override { return IntegrateSpreadingPressure(p); }
  static double Function(double x, std::vector<SCurveFitParam>& p);
  double t = 0.0, b = 0.0, Q = 0.0;
};

class CVirialExpansion : public CModel {
 public:
  struct SIsotherm {
    std::vector<double> pressures;
    std::vector<double> loadings;
    double temperature = 0.0;
  };
  struct SCoefficients {
    std::vector<double> a;
    std::vector<double> b;
    double temperature = 0.0;
  };

  CVirialExpansion(const std::vector<SIsotherm>& isotherms, int16_t m, int16_t k);
  explicit CVirialExpansion(const SCoefficients& c);

  bool IsValid() const override { return state_ == 5 && !a_.empty() && !b_.empty(); }
  double LoadingAt(double) const override { return 0.0; }
  double PressureAt(double n) const override;
  double ReducedSpreadingPressure(double) const override { return 1e-6; }
  std::pair<double, double> SpreadingPressureRange(double pLow, double pHigh) const override;
  bool HasTemperature() const override { return hasTemperature_; }
  bool IsLoadingExplicit() const override { return false; }
  bool SolveForSpreadingPressure(double target, double& p, double& n) const override;

  SCoefficients GetCoefficients() const;
  double SumA(double n) const;
  double SumB(double n) const;
  // kJ/mol.
  double IsostericHeat(double n) const { return -0.00831441 * SumA(n); }
  double HenryConstant(double T) const;
  double ReducedSpreadingPressureAtLoading(double n) const;

 private:
  std::vector<double> a_, b_;
  double T_ = 0.0;
  bool hasTemperature_ = false;
};

}  // namespace NIsothermModel
