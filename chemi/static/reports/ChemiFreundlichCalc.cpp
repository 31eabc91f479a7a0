#include "chemi/static/reports/ChemiFreundlichCalc.h"

#include <cmath>
#include <deque>
#include <functional>
#include <limits>
#include <memory>

#include "chemi/static/reports/ChemStatReportQuantities.h"

void CChemiFreundlichCalc::Transform(const std::vector<CQdPoint>& src, std::vector<CQdPoint>& dst) {
  dst.clear();
  for (const CQdPoint& p : src)
    if (p.x > 0 && p.y > 0) dst.push_back(CQdPoint{std::log10(p.x), std::log10(p.y)});
}

namespace {

// The formats of the constants shown: report pages keep pointers to them
// for as long as they are open, so they live as long as the program.
const CFmtNum* KeepFormat(std::unique_ptr<CFmtNum> fmt) {
  static std::deque<std::unique_ptr<CFmtNum>> kept;
  kept.push_back(std::move(fmt));
  return kept.back().get();
}

// A unit following the pressure's selection whose factor for each choice
// of it is factorOf(log10 of that choice's factor): the pressure's part of
// a unit such as uptake per pressure^(1/n). Without a single selectable
// pressure factor, nothing.
bool PressurePowerUnits(const std::function<double(double)>& factorOf, CUnits& out) {
  const CUnits& pressure = DPressureAbs().GetUnits();
  if (pressure.Factors().size() != 1 || !pressure.Factors()[0] || !pressure.Factors()[0]->selection) return false;
  const NBaseUnit::SSimpleUnit& p = *pressure.Factors()[0];
  std::vector<NBaseUnit::SUnitChoice> choices;
  for (const NBaseUnit::SUnitChoice& c : p.choices) {
    if (!(c.factor > 0) || c.offset != 0) return false;
    choices.push_back({c.id, c.label, factorOf(std::log10(c.factor)), 0.0});
  }
  out = CUnits("UT_FreundlichPressurePower", p.selection, std::move(choices), false);
  return true;
}

}  // namespace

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
  const bool relative = capacity.Format() != capacity.GetFmt().Format(0);
  if (relative) {
    const double c = capacity.ToDisplay();
    k_ /= c;
    kError_ /= c;
  }
  // The same constants for whatever units are chosen later: in internal
  // units K is 10^b; a pressure choice of factor 10^u moves the line's
  // intercept by -s u and gives it the intercept error of the line fitted
  // with its points moved along x by u.
  auto interceptErrorAt = [this](double u) {
    std::vector<CQdPoint> moved;
    for (const CQdPoint& q : fitTransformed_) moved.push_back(CQdPoint{q.x + u, q.y});
    CPointTableFit at;
    return at.FitPoints(moved) ? at.GetInterceptError() : line_.GetInterceptError();
  };
  // The error's factors are taken relative to the units shown now, so that
  // it is written to as many places as K.
  const double errorNow = interceptErrorAt(uP);
  CUnits kPart, errorPart;
  auto errorRatio = [errorNow, &interceptErrorAt](double u) { return errorNow > 0 ? interceptErrorAt(u) / errorNow : 1.0; };
  if (PressurePowerUnits([s](double u) { return std::pow(10.0, -s * u); }, kPart) &&
      PressurePowerUnits([s, &errorRatio](double u) { return std::pow(10.0, -s * u) * errorRatio(u); }, errorPart)) {
    const CFmtNum& volume = DVolumeAds().GetFmt();
    const SNumFormatSpec shown = relative ? SNumFormatSpec{0, 4, 0} : volume.displaySpec;
    const CUnits kUnits = relative ? kPart : volume.units.Combine(kPart);
    const CUnits errorUnits = relative ? errorPart : volume.units.Combine(errorPart);
    const double inside = std::pow(10.0, b) / (relative ? capacity.GetValue() : 1.0);
    kFmt_ = KeepFormat(std::make_unique<CFmtNum>(kUnits, shown, shown));
    kErrorFmt_ = KeepFormat(std::make_unique<CFmtNum>(errorUnits, shown, shown));
    kInside_ = inside;
    kErrorInside_ = std::log(10.0) * inside * errorNow;
  }
  for (const CQdPoint& p : all_)
    model_.push_back(p.x > 0 ? std::pow(10.0, s * std::log10(p.x) + b) : std::numeric_limits<double>::quiet_NaN());
}
