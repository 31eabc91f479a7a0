// Polynomials as lists of terms (an integer power of x and its coefficient),
// and the same with straight-line continuations below and above two limits.
// They are the result of the polynomial fit and the lines report graphs draw.
#pragma once
#include <cstdint>

#include "models/NumVector.h"

class CNumFitParams {
 public:
  CNumFitParams() = default;
  CNumFitParams(double c0, double c1);              // c0 + c1 x
  CNumFitParams(double c0, double c1, double c2);   // c0 + c1 x + c2 x^2
  explicit CNumFitParams(const CNumVector<double>& coefficients);  // powers 0 .. n-1
  CNumFitParams(const CNumVector<short>& powers, const CNumVector<double>& coefficients);

  // Sum over all terms; powers need not be sorted or distinct.
  double Evaluate(double x) const;
  // The coefficient of the first term with that power, 0 when none.
  double Coefficient(short power) const;
  // The largest power, 0 for no terms.
  uint16_t Degree() const;

  const CNumVector<short>& Powers() const { return powers_; }
  const CNumVector<double>& Coefficients() const { return coefficients_; }
  uint32_t GetCount() const { return powers_.GetCount(); }

 private:
  CNumVector<short> powers_;
  CNumVector<double> coefficients_;
};

class CNumFitState {
 public:
  CNumFitState() = default;
  explicit CNumFitState(const CNumFitParams& terms) : terms_(terms) {}

  // The low line at and below the low limit, the high line at and above the
  // high limit (low first), the polynomial between.
  double Evaluate(double x) const;

  void SetLowEnd(bool on, double limit, double slope, double intercept) {
    lowEndOn_ = on ? 1 : 0;
    lowLimit_ = limit;
    lowLine_[0] = slope;
    lowLine_[1] = intercept;
  }
  void SetHighEnd(bool on, double limit, double slope, double intercept) {
    highEndOn_ = on ? 1 : 0;
    highLimit_ = limit;
    highLine_[0] = slope;
    highLine_[1] = intercept;
  }

  const CNumFitParams& Terms() const { return terms_; }
  CNumFitParams& Terms() { return terms_; }
  bool LowEndOn() const { return lowEndOn_ != 0; }
  bool HighEndOn() const { return highEndOn_ != 0; }
  double LowLimit() const { return lowLimit_; }
  double HighLimit() const { return highLimit_; }
  const double* LowLine() const { return lowLine_; }
  const double* HighLine() const { return highLine_; }

 private:
  CNumFitParams terms_;
  uint16_t lowEndOn_ = 0;
  double lowLimit_ = 0.0;
  uint16_t highEndOn_ = 0;
  double highLimit_ = 0.0;
  double lowLine_[2] = {0.0, 0.0};   // slope, intercept
  double highLine_[2] = {0.0, 0.0};  // slope, intercept
};
