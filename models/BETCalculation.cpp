#include "models/BETCalculation.h"

#include <cmath>

#include "models/NumLinRegress.h"

namespace {
constexpr double kAvogadro = 6.02214129e23;
// 22414 cm3/mol expressed per nm2 -> m2: Vm / 22414 * NA * sigma * 1e-18.
constexpr double kMolarVolumeTimes1e18 = 2.2414e22;
}  // namespace

double BETTransform(double x, double n) {
  double d = (1 - x) * n;
  if (std::fabs(d) < 1e-30) d = 1e-30;
  return x / d;
}

CNumBETCalculation::CNumBETCalculation() = default;

CNumBETCalculation::CNumBETCalculation(const CNumBETData& data)
    : crossSection_(data.crossSection),
      x_(data.relativePressures),
      n_(data.quantities),
      flags_(data.flags),
      status_(kComputed) {
  const uint32_t count = x_.GetCount();
  const uint32_t known = std::min(count, std::min(n_.GetCount(), flags_.GetCount()));
  // Sized once for every point and cut to what was kept: growing eight
  // vectors point by point cost more than the fit on long isotherms.
  CNumVector<double>* kept[] = {&fitX_, &fitN_, &fitY_, &fitRouq_,
                                &otherX_, &otherN_, &otherY_, &otherRouq_};
  for (CNumVector<double>* v : kept) v->SetSize(known);
  uint32_t nFit = 0, nOther = 0;
  for (uint32_t k = 0; k < known; ++k) {
    const double x = x_[k], n = n_[k];
    const short f = flags_[k];
    const bool usable = (f & CNumBETData::kUsable) != 0;
    const bool inRange = (f & CNumBETData::kInRange) != 0;
    if (!(x < 1)) {
      if (usable || inRange) {
        status_ = kPressureAtOrAboveOne;
        ++aboveOne_;
        warnings_ |= kWarnPressureAtOrAboveOne;
      }
      continue;
    }
    if (!usable) {
      // Marked in range but not usable: the caller's range holds a point it
      // excluded. Left out as before, but counted so a report can say so.
      if (inRange) {
        ++inRangeNotUsable_;
        warnings_ |= kWarnInRangeNotUsable;
      }
      continue;
    }
    // An amount of 0 (or below) has no BET transform: x / 1e-30 would pull
    // the line wherever that point lies. Such points are counted, not used.
    if (!(n > 0)) {
      ++nonPositive_;
      warnings_ |= kWarnNonPositiveAmount;
      continue;
    }
    if (inRange) {
      fitX_[nFit] = x;
      fitN_[nFit] = n;
      fitY_[nFit] = BETTransform(x, n);
      fitRouq_[nFit] = n * (1 - x);
      ++nFit;
    } else {
      otherX_[nOther] = x;
      otherN_[nOther] = n;
      otherY_[nOther] = BETTransform(x, n);
      otherRouq_[nOther] = n * (1 - x);
      ++nOther;
    }
  }
  for (int v = 0; v < 4; ++v) kept[v]->Resize(nFit);
  for (int v = 4; v < 8; ++v) kept[v]->Resize(nOther);

  isotherm_.Fill(count, 0.0);
  if (fitX_.GetCount() < 2) {
    status_ = kTooFewPoints;
    return;
  }
  CNumLinRegress reg(static_cast<int32_t>(fitX_.GetCount()), fitX_.GetData(), fitY_.GetData(),
                     CNumLinRegress::kLine);
  reg.ScaleByResidualVariance();
  slope_ = reg.Slope();
  slopeError_ = std::sqrt(reg.SlopeErrorFactor());
  intercept_ = reg.Intercept();
  interceptError_ = std::sqrt(reg.InterceptErrorFactor());
  r_ = reg.CorrelationCoefficient();
  if (intercept_ == 0) {
    status_ = kZeroIntercept;
    return;
  }
  const double s = slope_ + intercept_;
  if (s == 0) {
    status_ = kNoMonolayer;
    return;
  }
  c_ = s / intercept_;
  vm_ = 1 / s;
  const bool haveCrossSection = crossSection_ > 0 && std::isfinite(crossSection_);
  if (haveCrossSection) {
    area_ = crossSection_ * kAvogadro / (s * kMolarVolumeTimes1e18);
    areaError_ =
        std::sqrt(slopeError_ * slopeError_ + interceptError_ * interceptError_) * area_ / s;
  }
  // A fit that is no BET fit must not look like one: the most serious
  // condition decides the status; the warnings keep the rest.
  if (s < 0)
    status_ = kNegativeMonolayer;
  else if (c_ < 0)
    status_ = kNegativeC;
  else if (!haveCrossSection)
    status_ = kNoCrossSection;
  for (uint32_t k = 0; k < count; ++k) {
    const double x = x_[k];
    double d = ((c_ - 1) * x + 1) * (1 - x);
    if (std::fabs(d) < 1e-30) d = 1e-30;
    isotherm_[k] = c_ * vm_ * x / d;
  }
}
