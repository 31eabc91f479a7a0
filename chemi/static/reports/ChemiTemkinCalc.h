// CChemiTemkinCalc: the Temkin fit of one isotherm of one data set. A
// straight line V = slope ln p + intercept through the fit points with
// p > 0 and V > 0 gives the heat term H = RT/slope (R in kJ/(mol K), T the
// analysis temperature), times a given monolayer uptake and over a given
// heat of adsorption when those are given, and the constant
// K = exp(intercept/slope) in the user's pressure unit, each with its
// standard error; the model uptake at every used point.
#pragma once
#include "chemi/static/reports/ChemiModelCalc.h"
#include "core/FormattedNumeric.h"

class CChemiTemkinCalc : public CChemiModelCalc {
 public:
  static constexpr ReportID kListId = 1006;
  static constexpr double kGasConstant = 0.00831441;  // kJ/(mol K)

  // uptake and heat: given values whose magnitude is 2.22e-16 or less count
  // as not given.
  CChemiTemkinCalc(const CChemStatDataSet& set, int kind, const TFormattedNumeric<double>& uptake,
                   const TFormattedNumeric<double>& heat, const CPressureRange& first, const CPressureRange& second);

  // (ln x, y) of every point with x > 0 and y > 0.
  static void Transform(const std::vector<CQdPoint>& src, std::vector<CQdPoint>& dst);

  double GetHeatTerm() const { return h_; }
  double GetHeatTermError() const { return hError_; }
  double GetConstant() const { return k_; }
  double GetConstantError() const { return kError_; }

 private:
  double h_ = 0, hError_ = 0, k_ = 0, kError_ = 0;
};
