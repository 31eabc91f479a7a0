#include "models/TPlotCalc.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "models/NumLinRegress.h"
#include "models/ThicknessFunction.h"

CTPlotCalc::CTPlotCalc(const SInput& in)
    : tMin_(in.thicknessMin),
      tMax_(in.thicknessMax),
      d_(in.densityConversion),
      f_(in.areaCorrection),
      refArea_(in.referenceArea),
      x_(in.relativePressures),
      n_(in.quantities) {
  Calculate(in);
}

CTPlotCalc::CTPlotCalc(SInput&& in)
    : tMin_(in.thicknessMin),
      tMax_(in.thicknessMax),
      d_(in.densityConversion),
      f_(in.areaCorrection),
      refArea_(in.referenceArea),
      x_(std::move(in.relativePressures)),
      n_(std::move(in.quantities)) {
  Calculate(in);
}

// Works on the points already held in x_ and n_; of the input it reads only
// the thickness curve.
void CTPlotCalc::Calculate(const SInput& in) {
  if (!in.thickness || !in.thickness->IsValid()) {
    status_ = kNoThicknessCurve;
    return;
  }
  const uint32_t count = std::min(x_.GetCount(), n_.GetCount());
  if (count < 2) {
    status_ = kTooFewPoints;
    return;
  }
  t_.SetSize(count);
  // Only points inside the pressure band can fall in the thickness range;
  // the others wait until someone asks for every thickness.
  double lo = 0, hi = 0;
  std::vector<std::pair<size_t, size_t>> runs;
  if (in.thickness->GetPressureBand(tMin_, tMax_, lo, hi)) {
    in.thickness->GetThicknessesInBand(x_.GetData(), t_.GetData(), count, lo, hi, runs);
    pending_ = std::make_shared<const CThicknessFunction>(*in.thickness);
  } else {
    in.thickness->GetThicknesses(x_.GetData(), t_.GetData(), count);
    runs.emplace_back(0, count);
  }
  CNumLinRegress reg(CNumLinRegress::kLine);
  const double* t = t_.GetData();
  const double* q = n_.GetData();
  auto used = [&](size_t i) { return t[i] >= tMin_ && t[i] <= tMax_ && q[i] >= 0; };
  // The points in range go to the line a stretch of neighbours at a time, in
  // order.
  for (const auto& [begin, end] : runs)
    for (size_t i = begin; i < end;) {
      if (!used(i)) {
        ++i;
        continue;
      }
      size_t last = i + 1;
      while (last < end && used(last)) ++last;
      reg.AddPoints(static_cast<int32_t>(last - i), t + i, q + i);
      i = last;
    }
  if (reg.GetCount() < 2) {
    status_ = kTooFewInRange;
    return;
  }
  slope_ = reg.Slope();
  intercept_ = reg.Intercept();
  r_ = reg.CorrelationCoefficient();
  reg.ScaleByResidualVariance();
  slopeError_ = std::sqrt(reg.SlopeErrorFactor());
  interceptError_ = std::sqrt(reg.InterceptErrorFactor());
  // slope in cm3 STP/g per Å -> liquid cm3/g per m (x 1e10), per m3 -> cm3 (1e6).
  if (f_ != 0) {
    externalArea_ = d_ * slope_ * 1e10 / (f_ * 1e6);
    externalAreaError_ = d_ * slopeError_ * 1e10 / (f_ * 1e6);
  }
  microVolume_ = d_ * intercept_;
  microVolumeError_ = d_ * interceptError_;
  microArea_ = refArea_ - externalArea_;
  status_ = refArea_ > 0 ? kDone : kNoReferenceArea;
}

const CNumVector<double>& CTPlotCalc::GetThicknesses() const {
  if (pending_) {
    pending_->GetThicknesses(x_.GetData(), t_.GetData(), t_.GetCount());
    pending_.reset();
  }
  return t_;
}
