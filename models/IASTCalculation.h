// Binary-mixture adsorption predicted from two pure-component isotherm models
// by Ideal Adsorbed Solution Theory: along a grid of reduced spreading
// pressures, the pure-component states of equal spreading pressure give the
// adsorbed and gas-phase mole fractions and the total amount adsorbed at the
// total pressure P.
#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "models/IsothermModel.h"

class CIASTCalculation {
 public:
  enum EState {
    MissingModel = 1,
    RangeNotPositive = 2,
    NoStepAccepted = 3,
    FewStepsAccepted = 4,
    Computed = 5,
    // No step accepted, and at least one failed because both pure
    // components needed the same pressure: the mixture's composition is
    // undefined there (the two isotherms coincide).
    EqualPurePressures = 6,
  };

  // An empty calculation: state 0, no results.
  CIASTCalculation() = default;
  CIASTCalculation(std::shared_ptr<NIsothermModel::CModel> model1,
                   std::shared_ptr<NIsothermModel::CModel> model2, double pMin, double P,
                   int steps);

  bool IsValid() const { return state_ == FewStepsAccepted || state_ == Computed; }
  int32_t GetState() const { return state_; }
  double GetTotalPressure() const { return P_; }
  std::vector<double> Selectivity() const;
  // Steps skipped because the pure-component pressures were equal.
  int GetEqualPressureSteps() const { return equalPressureSteps_; }

  std::vector<double> psi, p1, p2, q1, q2, x1, x2, y1, y2, total;

  // (pressure, reduced spreading pressure) of measured (pressure, loading)
  // points by trapezoids in ln p.
  static std::vector<std::pair<double, double>> ExperimentalSpreadingPressure(
      const NIsothermModel::PointList& points);

 private:
  int32_t state_ = 0;
  double P_ = 0.0;
  int equalPressureSteps_ = 0;
};
