// CChemiFreundlichCalc: the Freundlich fit of one isotherm of one data set.
// A straight line through log10(V) against log10(p) over the fit points
// (points with p > 0 and V > 0) gives the exponent n = 1/slope and the
// constant K = 10^b', b' the intercept moved into the user's units, with
// their standard errors. Since K is 10 to the power of the intercept, its
// error is ln 10 K times the intercept's. With a monolayer capacity given,
// K and its error are relative to it.
#pragma once
#include "chemi/static/reports/ChemiModelCalc.h"
#include "core/FormattedNumeric.h"

class CChemiFreundlichCalc : public CChemiModelCalc {
 public:
  static constexpr ReportID kListId = 1005;

  // capacity: the monolayer capacity K is relative to; one that shows as 0
  // leaves K in the uptake's unit.
  CChemiFreundlichCalc(const CChemStatDataSet& set, const TFormattedNumeric<double>& capacity, int kind,
                       const CPressureRange& first, const CPressureRange& second);

  // (log10 x, log10 y) of every point with x > 0 and y > 0.
  static void Transform(const std::vector<CQdPoint>& src, std::vector<CQdPoint>& dst);

  double GetN() const { return n_; }
  double GetNError() const { return nError_; }
  double GetK() const { return k_; }
  double GetKError() const { return kError_; }
  // K and its error as quantities that follow the user's units wherever
  // they are shown later (an open report whose units change): K is an
  // uptake per pressure to the power 1/n, so each choice of the pressure
  // unit has a factor of its own, and the error, which belongs to the line
  // in the units shown, has its own factors too. Relative to the capacity
  // only the pressure's factors remain. False without a line or where the
  // pressure unit has no choices to follow.
  bool HasKQuantity() const { return kFmt_ && kErrorFmt_; }
  TFormattedNumeric<double> GetKQuantity() const { return TFormattedNumeric<double>(kFmt_, kInside_); }
  TFormattedNumeric<double> GetKErrorQuantity() const { return TFormattedNumeric<double>(kErrorFmt_, kErrorInside_); }

 private:
  double n_ = 0, nError_ = 0, k_ = 0, kError_ = 0;
  const CFmtNum* kFmt_ = nullptr;
  const CFmtNum* kErrorFmt_ = nullptr;
  double kInside_ = 0, kErrorInside_ = 0;
};
