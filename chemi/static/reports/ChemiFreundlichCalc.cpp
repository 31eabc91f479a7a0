#include "chemi/static/reports/ChemiFreundlichCalc.h"

#include <cmath>
#include <limits>

#include "chemi/static/reports/ChemStatReportQuantities.h"

void CChemiFreundlichCalc::Transform(const std::vector<CQdPoint>& src, std::vector<CQdPoint>& dst) {
  dst.clear();
  for (const CQdPoint& p : src)
    if (p.x > 0 && p.y > 0) dst.push_back(CQdPoint{std::log10(p.x), std::log10(p.y)});
}

CChemiFreundlichCalc::CChemiFreundlichCalc(const CChemStatDataSet& set, const TFormattedNumeric<double>& capacity,
                                           int kind, const CPressureRange& first, const CPressureRange& second) {
  SelectPoints(set, kListId, kind, first, second);
  Transform(fit_, fitTransformed_);
  Transform(excluded_, excludedTransformed_);
  if (!line_.FitPoints(fitTransformed_) || !line_.IsValid()) return;
  const double s = line_.GetSlope(), ds = line_.GetSlopeError();
  const double b = line_.GetIntercept(), db = line_.GetInterceptError();
  n_ = 1 / s;
  nError_ = ds / (s * s);
  // log10 of the uptake and of the pressure in the user's units differ from
  // the stored ones by a constant.
  const double uV = DLogVolumeAds(0).ToDisplay(), uP = DLogPressureAbs(0).ToDisplay();
  const double shifted = uV + b - s * uP;
  k_ = std::pow(10.0, shifted);
  // The intercept's error belongs to the line in the user's units: moving
  // the points along x changes it, so the line is fitted there once more.
  std::vector<CQdPoint> shown;
  for (const CQdPoint& q : fitTransformed_) shown.push_back(CQdPoint{q.x + uP, q.y + uV});
  CPointTableFit shownLine;
  const double dbShown = shownLine.FitPoints(shown) ? shownLine.GetInterceptError() : db;
  kError_ = std::log(10.0) * k_ * dbShown;
  if (capacity.Format() != capacity.GetFmt().Format(0)) {
    const double c = capacity.ToDisplay();
    k_ /= c;
    kError_ /= c;
  }
  for (const CQdPoint& p : all_)
    model_.push_back(p.x > 0 ? std::pow(10.0, s * std::log10(p.x) + b) : std::numeric_limits<double>::quiet_NaN());
}
