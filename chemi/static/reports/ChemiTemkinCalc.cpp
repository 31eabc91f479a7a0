#include "chemi/static/reports/ChemiTemkinCalc.h"

#include <cmath>
#include <limits>

#include "chemi/static/reports/ChemStatReportGen.h"
#include "chemi/static/reports/ChemStatReportQuantities.h"
#include "core/AdsorptionQuantities.h"

void CChemiTemkinCalc::Transform(const std::vector<CQdPoint>& src, std::vector<CQdPoint>& dst) {
  dst.clear();
  for (const CQdPoint& p : src)
    if (p.x > 0 && p.y > 0) dst.push_back(CQdPoint{std::log(p.x), p.y});
}

CChemiTemkinCalc::CChemiTemkinCalc(const CChemStatDataSet& set, int kind, const TFormattedNumeric<double>& uptake,
                                   const TFormattedNumeric<double>& heat, const CPressureRange& first,
                                   const CPressureRange& second) {
  SelectPoints(set, kListId, kind, first, second);
  const double t = set.GetAnalysisTemperatureK();
  Transform(fit_, fitTransformed_);
  Transform(excluded_, excludedTransformed_);
  if (!line_.FitPoints(fitTransformed_) || !line_.IsValid()) return;
  const CUnits& vu = DVolumeAds().GetUnits();
  const double s = vu.ToDisplay(line_.GetSlope()), ds = vu.ToDisplay(line_.GetSlopeError());
  const double rt = t * kGasConstant;
  h_ = rt / s;
  hError_ = rt * ds / (s * s);
  constexpr double kNone = 2.220446049250313e-16;
  if (std::fabs(uptake.GetValue()) > kNone) {
    h_ *= uptake.ToDisplay();
    hError_ *= uptake.ToDisplay();
  }
  if (std::fabs(heat.GetValue()) > kNone) {
    h_ /= heat.ToDisplay();
    hError_ /= heat.ToDisplay();
  }
  // ln p in the user's unit differs from the stored one by a constant.
  const double a0 = DLnPressureAbs(0).ToDisplay();
  const double g = vu.ToDisplay(line_.GetIntercept()) - s * a0;
  // The intercept's error belongs to the line in the user's units: moving
  // the points along x changes it, so the line is fitted there once more.
  std::vector<CQdPoint> shown;
  for (const CQdPoint& q : fitTransformed_) shown.push_back(CQdPoint{q.x + a0, vu.ToDisplay(q.y)});
  CPointTableFit shownLine;
  const double di = shownLine.FitPoints(shown) ? shownLine.GetInterceptError() : vu.ToDisplay(line_.GetInterceptError());
  k_ = std::exp(g / s);
  kError_ = std::hypot(g * k_ / (s * s) * ds, k_ * di / s);
  for (const CQdPoint& p : all_)
    model_.push_back(p.x > 0 ? line_.GetSlope() * std::log(p.x) + line_.GetIntercept()
                             : std::numeric_limits<double>::quiet_NaN());
}
