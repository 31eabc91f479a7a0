#include "models/SinfeltCalc.h"

#include <cmath>

CSinfeltCalc::CSinfeltCalc() = default;

const CNumLinRegress& CSinfeltCalc::GetRegression(int kind) const {
  if (kind == kRepeat) return reg_[1];
  if (kind == kDifference || kind == kInterceptDifference) return reg_[2];
  return reg_[0];
}

CSinfeltCalc::CSinfeltCalc(const SInput& in) : surface_(in.metals) {
  for (int i = 0; i < 9; ++i) points_[i] = in.points[i];
  const Points& first = points_[0];
  const Points& sel0 = points_[1];
  const Points& sel1 = points_[4];
  const Points& sel2 = points_[7];
  if (first.empty()) {
    status_ = kNoFirstPoints;
    return;
  }
  if (sel0.empty()) {
    status_ = kNoFirstSelected;
    return;
  }
  auto take = [&](int kind, const std::pair<double, double>& p) {
    pressure_[kind] = p.first;
    uptake_[kind] = p.second;
    valid_[kind] = true;
  };
  auto extrapolate = [&](int kind, const Points& sel) {
    for (const auto& p : sel) reg_[kind].Add(p.first, p.second);
    uptake_[kind] = reg_[kind].Intercept();
    valid_[kind] = true;
  };
  if (sel0.size() == 1) {
    singlePoint_ = 1;
    take(kFirst, sel0[0]);
    if (!sel1.empty()) take(kRepeat, sel1[0]);
    if (!sel2.empty()) {
      take(kDifference, sel2[0]);
      take(kInterceptDifference, sel2[0]);
    }
  } else {
    extrapolate(kFirst, sel0);
    if (sel1.size() >= 2) extrapolate(kRepeat, sel1);
    if (sel2.size() >= 2)
      extrapolate(kDifference, sel2);
    else if (sel2.size() == 1)
      take(kDifference, sel2[0]);
    if (valid_[kFirst] && valid_[kRepeat]) {
      uptake_[kInterceptDifference] = uptake_[kFirst] - uptake_[kRepeat];
      CNumLinRegress r0 = reg_[0], r1 = reg_[1];
      r0.ScaleByResidualVariance();
      r1.ScaleByResidualVariance();
      const double e0 = std::sqrt(r0.InterceptErrorFactor());
      const double e1 = std::sqrt(r1.InterceptErrorFactor());
      kind3Error_ = std::sqrt(e0 * e0 + e1 * e1);
      valid_[kInterceptDifference] = true;
    }
  }
  if (surface_.GetMetalAmount() == 0)
    status_ = kNoMetalAmount;
  else if (surface_.GetWeightFraction() == 0)
    status_ = kNoMetalFraction;
  else
    status_ = kDone;
}
