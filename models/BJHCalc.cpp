#include "models/BJHCalc.h"

#include <algorithm>
#include <cmath>

#include "models/ThicknessFunction.h"

namespace {
constexpr double kPi = 3.14159265;
constexpr double kA2ToCm2 = 1e-16;

// Mean Kelvin diameter of two radii.
double MeanKelvinDiameter(double a, double b) {
  const double s = a * a + b * b;
  return s < 1e-30 ? 0 : 2 * a * b * (a + b) / s;
}
}  // namespace

double PoreDiameterAtPressure(double x, double k, const CThicknessFunction& curve) {
  return 2 * (-k / std::log(x) + curve.GetThickness(x));
}

double CBJHCalc::KelvinRadius(double x) const {
  // No Kelvin radius at or above saturation (ln x would be 0 or positive).
  if (x < 1e-30 || !(x < 1)) return 0;
  double r = -k_ / std::log(x);
  if (bjh_) {
    r /= 1 + f_;
    if (correction_ == KrukJaroniecSayari) r += 3;
  }
  return r;
}

double CBJHCalc::MeanPressure(double meanDiameter) const {
  const double d = correction_ == KrukJaroniecSayari ? meanDiameter - 6 : meanDiameter;
  if (d * (1 + f_) < 1e-30) return 0.9998;
  const double y = -2 * k_ / (d * (1 + f_));
  return y >= 11.51292 ? 99999 : std::exp(y);
}

CBJHCalc::CBJHCalc(const SInput& in)
    : correction_(in.correction),
      bjh_(in.bjh),
      adsorption_(in.adsorption),
      k_(in.kelvinConstant),
      d_(in.densityConversion),
      dMax_(in.largestDiameter),
      dMin_(in.smallestDiameter),
      f_(in.kelvinFactor) {
  if (!in.thickness || !in.thickness->IsValid()) {
    status_ = kNoThicknessCurve;
    return;
  }
  if (!(k_ > 0)) {
    status_ = kKelvinConstantNotPositive;
    return;
  }
  if (!(d_ > 0)) {
    status_ = kDensityConversionNotPositive;
    return;
  }
  const uint32_t count = std::min(in.relativePressures.GetCount(), in.quantities.GetCount());
  if (count < 2) {
    status_ = kTooFewInputPoints;
    return;
  }
  // The series always runs from high to low pressure: a desorption branch
  // as measured, an adsorption branch reversed.
  CNumVector<double> p(count), v(count);
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t k = adsorption_ ? count - 1 - i : i;
    p[i] = std::clamp(in.relativePressures[k], 1e-10, 0.9998);
    v[i] = in.quantities[k];
  }
  workP_.SetSize(count + 1);
  workV_.SetSize(count + 1);
  uint32_t n = 0;
  for (uint32_t i = 0; i < count; ++i) {
    if (i == 0 || (p[i] < p[i - 1] && v[i] < v[i - 1])) {
      workP_[n] = p[i];
      workV_[n] = v[i];
      ++n;
    }
  }
  droppedPoints_ = count - n;
  if (n < 2) {
    workP_.Resize(n);
    workV_.Resize(n);
    status_ = kTooFewPreparedPoints;
    return;
  }
  if (workP_[n - 1] != 0 && workV_[n - 1] != 0) {
    workP_[n] = 0;
    workV_[n] = 0;
    ++n;
  }
  workP_.Resize(n);
  workV_.Resize(n);

  if (!bjh_)
    DollimoreHeal(*in.thickness);
  else if (correction_ == ThinningLimited)
    ThinningLimitedBJH(*in.thickness);
  else
    StandardBJH(*in.thickness);
  Report();
}

void CBJHCalc::StandardBJH(const CThicknessFunction& tf) {
  const uint32_t n = workP_.GetCount();
  CNumVector<double> r(n), t(n);
  for (uint32_t i = 0; i < n; ++i) {
    r[i] = KelvinRadius(workP_[i]);
    t[i] = tf.GetThickness(workP_[i]);
  }
  boundaryDiam_.Append(2 * (r[0] + t[0]));
  boundaryP_.Append(workP_[0]);
  uint32_t s = 0;
  for (uint32_t j = s + 1; j + 2 <= n; ++j) {
    // Volume released by the thinning film in the pores emptied so far.
    double w = 0;
    for (uint32_t k = 0; k < groupCount_; ++k) {
      const double rk = groupDiam_[k] / 2;
      w += kPi * ((rk - t[j]) * (rk - t[j]) - (rk - t[s]) * (rk - t[s])) * kA2ToCm2 * groupLen_[k];
    }
    const double a = d_ * (workV_[s] - workV_[j]) - w;
    if (a < 0) continue;  // merged with the next interval
    boundaryDiam_.Append(2 * (t[j] + r[j]));
    boundaryP_.Append(workP_[j]);
    const double rm = MeanKelvinDiameter(r[j], r[s]) / 2;
    groupDiam_.Append(2 * (tf.GetThickness(MeanPressure(2 * rm)) + rm));
    groupLen_.Append(rm > 0 ? a / (kPi * rm * rm * kA2ToCm2) : 0);
    ++groupCount_;
    s = j;
  }
}

void CBJHCalc::ThinningLimitedBJH(const CThicknessFunction& tf) {
  const uint32_t n = workP_.GetCount();
  CNumVector<double> r(n), t(n);
  for (uint32_t i = 0; i < n; ++i) {
    r[i] = KelvinRadius(workP_[i]);
    t[i] = tf.GetThickness(workP_[i]);
  }
  boundaryDiam_.Append(2 * r[0]);
  boundaryP_.Append(workP_[0]);
  for (uint32_t i = 0; i + 1 < n; ++i) {
    const double dt = t[i] - t[i + 1];
    const double dv = d_ * (workV_[i] - workV_[i + 1]);
    const uint32_t g0 = groupCount_;
    double w = 0;
    for (uint32_t k = 0; k < g0; ++k) {
      const double rk = groupDiam_[k] / 2;
      w += kPi * ((rk + dt) * (rk + dt) - rk * rk) * kA2ToCm2 * groupLen_[k];
    }
    double l = dt;
    if (dv > w) {
      if (i + 2 < n) {
        boundaryDiam_.Append(2 * r[i + 1]);
        boundaryP_.Append(workP_[i + 1]);
        const double dm = MeanKelvinDiameter(r[i + 1], r[i]);
        const double e = tf.GetThickness(MeanPressure(dm)) - t[i + 1];
        const double rad = dm / 2 + e;
        groupLen_.Append(rad != 0 ? (dv - w) / (kPi * rad * rad * kA2ToCm2) : 0);
        groupDiam_.Append(dm + 2 * e);
        ++groupCount_;
      }
    } else if (g0 > 0) {
      double s = 0;  // wall area, m2/g
      for (uint32_t k = 0; k < g0; ++k) s += groupDiam_[k] * groupLen_[k] * 3.1415926500000005e-12;
      if (s != 0) l = dv * 1e-6 / (s * 1e-10);
    }
    for (uint32_t k = 0; k < g0; ++k) groupDiam_[k] += 2 * l;
    for (uint32_t k = 0; k <= g0; ++k) boundaryDiam_[k] += 2 * l;
    boundaryP_[g0] = workP_[g0];
  }
}

void CBJHCalc::DollimoreHeal(const CThicknessFunction& tf) {
  const uint32_t n = workP_.GetCount();
  if (n < 3) return;  // fewer than two intervals: no groups
  CNumVector<double> r(n), t(n);
  for (uint32_t i = 0; i < n; ++i) {
    r[i] = KelvinRadius(workP_[i]);
    t[i] = tf.GetThickness(workP_[i]);
  }
  boundaryDiam_.Append(2 * (r[0] + t[0]));
  boundaryP_.Append(workP_[0]);
  double sumA = 0, sumL = 0;  // cm2/g, cm/g
  // No group ends at the last point (the appended zero point, where no
  // Kelvin radius exists).
  for (uint32_t i = 0; i + 2 < n; ++i) {
    boundaryDiam_.Append(2 * (r[i + 1] + t[i + 1]));
    boundaryP_.Append(workP_[i + 1]);
    const double di = (boundaryDiam_[i] + boundaryDiam_[i + 1]) / 2;
    const double rp = di / 2, rk = (r[i] + r[i + 1]) / 2;
    const double tm = (rp - rk) * 1e-8;
    const double dt = t[i] - t[i + 1];
    const double dv = d_ * (workV_[i] - workV_[i + 1]);
    const double q = rk + dt;
    const double ratio = q != 0 ? (rp / q) * (rp / q) : 0;
    const double vp = std::max(0.0, ratio * (dv - (sumA - 6.2831853 * tm * sumL) * dt * 1e-8));
    const double ap = di > 0 ? 4 * vp / (di * 1e-8) : 0;
    const double li = di > 0 ? ap / (kPi * di * 1e-8) : 0;
    groupDiam_.Append(di);
    groupLen_.Append(li);
    ++groupCount_;
    sumL += li;
    sumA += ap;
  }
}

void CBJHCalc::Report() {
  if (groupCount_ == 0) {
    status_ = kNoGroups;
    return;
  }
  uint32_t first = 0;
  while (first < groupCount_ && groupDiam_[first] > dMax_) ++first;
  uint32_t end = groupCount_;
  while (end > first && groupDiam_[end - 1] < dMin_) --end;
  if (first >= end) {
    status_ = kNoGroupInRange;
    return;
  }
  firstReported_ = first;
  endReported_ = end;
  reportedCount_ = end - first;
  CNumVector<double> bounds(reportedCount_ + 1), areas(reportedCount_), volumes(reportedCount_);
  totalArea_ = totalVolume_ = 0;
  for (uint32_t k = first; k < end; ++k) {
    const double dk = groupDiam_[k], lk = groupLen_[k];
    areas[k - first] = kPi * lk * dk * 1e-12;
    volumes[k - first] = kPi * lk * (dk / 2) * (dk / 2) * 1e-16;
    totalArea_ += areas[k - first];
    totalVolume_ += volumes[k - first];
  }
  for (uint32_t k = 0; k <= reportedCount_; ++k) bounds[k] = boundaryDiam_[first + k];
  area_.Set(bounds, areas);
  volume_.Set(bounds, volumes);
  status_ = kDone;
}

void CBJHCalc::GetGroupDiameters(CNumVector<double>& out) const {
  out.SetSize(reportedCount_);
  for (uint32_t k = 0; k < reportedCount_; ++k) out[k] = groupDiam_[firstReported_ + k];
}

void CBJHCalc::GetBoundaryDiameters(CNumVector<double>& out) const {
  if (reportedCount_ == 0) {
    out.Clear();
    return;
  }
  out.SetSize(reportedCount_ + 1);
  for (uint32_t k = 0; k <= reportedCount_; ++k) out[k] = boundaryDiam_[firstReported_ + k];
}

void CBJHCalc::GetBoundaryPressures(CNumVector<double>& out) const {
  if (reportedCount_ == 0) {
    out.Clear();
    return;
  }
  out.SetSize(reportedCount_ + 1);
  for (uint32_t k = 0; k <= reportedCount_; ++k) out[k] = boundaryP_[firstReported_ + k];
}
