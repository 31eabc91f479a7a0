#include "particle/ParticleDataReducer.h"

#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "core/Str.h"
#include "models/NumSmoothSG.h"
#include "models/PointTableFit.h"
#include "particle/CumulativeVsSize.h"
#include "particle/LiquidProperties.h"
#include "particle/ParticleSizeList.h"
#include "particle/SampleProperties.h"
#include "particle/TestData.h"
#include "reports/framework/PointInterpolator.h"

namespace NPartlib {

namespace {

// log10 of a positive value; the plain number 1e-9 otherwise.
double LogOrTiny(double v) { return v > 0 ? std::log10(v) : 1e-9; }

constexpr double kFilterWeights[34] = {
    4.23e-06,   2.865e-05,  4.91e-05,   6.126e-05,  6.207e-05,  5.093e-05,  3.103e-05,  1.062e-05,  4.06e-06,
    3.259e-05,  0.00012456, 0.0003151,  0.00064514, 0.00115975, 0.00190573, 0.00292881, 0.00427026, 0.00596343,
    0.00803025, 0.01047809, 0.01329712, 0.01645854, 0.01991383, 0.02359512, 0.02741686, 0.0312786,  0.03506898,
    0.03867056, 0.04196531, 0.04484041, 0.047194,   0.04894054, 0.05001536, 0.05037819};

constexpr int kHalfTaps = 33;

double Weight(int m) { return kFilterWeights[m <= kHalfTaps ? m : 2 * kHalfTaps - m]; }

}  // namespace

const double* ReducerFilterWeights() { return kFilterWeights; }

CParticleDataReducer::CParticleDataReducer(CVedezeTestData& test, const double* baselinePeriod,
                                           const CSampleProperties& sample, const CLiquidProperties& liquid,
                                           const CBaseline* baseline)
    : test_(test), baselinePeriod_(baselinePeriod), baseline_(baseline), updateTarget_(&test) {
  test.SetSampleDensity(sample.Density);
  test.SetLiquidFromProperties(liquid);
  sampleDensity_ = test.GetSampleDensity().GetValue();
  liquidDensity_ = test.GetLiquidDensity().GetValue();
  viscosity_ = test.GetViscosity().GetValue();
  Reduce();
}

CParticleDataReducer::CParticleDataReducer(const CVedezeTestData& test, const double* baselinePeriod,
                                           const CSampleProperties& sample, const CLiquidProperties& liquid,
                                           CCumulativeVsSize& output, const CBaseline* baseline)
    : test_(test), baselinePeriod_(baselinePeriod), baseline_(baseline), output_(&output) {
  const double t = test.GetCellTemperature().GetValue();
  sampleDensity_ = sample.Density.GetValue();
  liquidDensity_ = liquid.GetDensityAt(t).GetValue();
  viscosity_ = liquid.GetViscosityAt(t).GetValue();
  Reduce();
}

CParticleDataReducer::~CParticleDataReducer() {
  if (error_ != 0) LogMessageBox(CStr(error_), nullptr, 2);
}

void CParticleDataReducer::Fail(unsigned id) {
  if (error_ == 0) error_ = id;
}

double CParticleDataReducer::Diameter(size_t reading) const {
  const SRawPoint& p = test_.GetRawProfile().GetPoint(reading);
  const double denominator = (sampleDensity_ - liquidDensity_) * 980.0 * static_cast<double>(p.time) / 100.0;
  if (!(denominator > 0)) return 0;
  const double q = viscosity_ * 18.0 * 0.01 * static_cast<double>(p.height) / denominator;
  if (!(q > 0) || !std::isfinite(q)) return 0;
  return 10000.0 * std::sqrt(q);
}

void CParticleDataReducer::Reduce() {
  n_ = test_.GetRawProfile().GetCount();
  if (n_ > kMaxReadings) {
    Fail(IDS_REDUCE_TOO_MANY_READINGS);
    return;
  }
  PrepareArrays();
  if (!ComputeFractions() || !SmoothFractions() || !ResampleToLogDiameters()) return;
  filterPosition_ = 0;
  while (!FilterStep()) {
  }
  if (HasError()) return;
  if (output_) FillCumulativeVsSize();
  else StoreTestValues();
}

void CParticleDataReducer::PrepareArrays() {
  fractions_.assign(n_, 0.0);
  points_.assign(n_, CQdPoint());
  filterPosition_ = 0;
}

bool CParticleDataReducer::ComputeProfileFractions() {
  const CRawDensityProfile& raw = test_.GetRawProfile();
  const std::vector<SCurvePoint>& base = baseline_->GetCurve().Points();
  const std::vector<SCurvePoint>& full = test_.GetFullScale().Points();
  // Without a curve on either side there is no span to scale against;
  // the message names the side that is missing.
  if (base.empty() || full.empty()) {
    Fail(base.empty() ? IDS_REDUCE_NO_BASELINE_CURVE : IDS_REDUCE_NO_FULL_SCALE_CURVE);
    return false;
  }
  size_t b = 0, f = 0;
  bool failed = false;
  for (size_t e = 0; e < n_; ++e) {
    const double height = raw.GetPoint(e).height;
    while (b + 1 < base.size() && base[b + 1].height >= height) ++b;
    while (f + 1 < full.size() && full[f + 1].height >= height) ++f;
    const double lb = LogOrTiny(base[b].period), lf = LogOrTiny(full[f].period);
    if (std::fabs(lf - lb) > 1e-9) {
      fractions_[e] = (LogOrTiny(raw.GetPoint(e).period) - lb) / (lf - lb);
    } else {
      failed = true;
    }
  }
  if (failed) {
    Fail(IDS_REDUCE_BASELINE_EQUALS_FULL_SCALE);
    fractions_.assign(n_, 0.0);
    return false;
  }
  return true;
}

bool CParticleDataReducer::ComputeFractions() {
  if (baseline_) return ComputeProfileFractions();
  const CRawDensityProfile& raw = test_.GetRawProfile();
  const double basePeriod = baselinePeriod_ ? *baselinePeriod_ : 0.0;
  if (!(basePeriod >= 1e-9) || !(test_.GetFullScalePeriod() >= 1e-9)) {
    Fail(IDS_REDUCE_NO_BASELINE);
    return false;
  }
  const double lb = LogOrTiny(basePeriod), lf = LogOrTiny(test_.GetFullScalePeriod());
  if (!(std::fabs(lf - lb) > 1e-9)) {
    Fail(IDS_REDUCE_BASELINE_EQUALS_FULL_SCALE);
    return false;
  }
  for (size_t e = 0; e < n_; ++e) fractions_[e] = (LogOrTiny(raw.GetPoint(e).period) - lb) / (lf - lb);
  return true;
}

bool CParticleDataReducer::SmoothFractions() {
  if (n_ < 11) {
    Fail(IDS_REDUCE_TOO_FEW_TO_SMOOTH);
    fractions_.assign(n_, 0.0);
    return false;
  }
  const std::vector<double>& x = fractions_;
  std::vector<double> y(n_, 0.0);
  const double m = (x[0] + x[1] + x[2] + x[3] + x[4]) / 5.0;
  // The head: the centred window with its missing left values taken as the
  // mean of the first five.
  for (size_t i = 0; i < 5; ++i) {
    double sum = static_cast<double>(5 - i) * m;
    for (size_t k = 0; k <= i + 5; ++k) sum += x[k];
    y[i] = sum / 11.0;
  }
  for (size_t i = 5; i + 5 < n_; ++i) {
    double sum = 0;
    for (size_t k = i - 5; k <= i + 5; ++k) sum += x[k];
    y[i] = sum / 11.0;
  }
  // The tail: the quadratic through the last eleven values, read at each of
  // the last five positions.
  const double* window = x.data() + (n_ - 11);
  for (int j = 0; j < 5; ++j) {
    const int left = 6 + j, right = 4 - j;
    const double* c = SavitzkyGolayCoefficients(left, right, 2, 0);
    double sum = 0;
    for (int k = 0; k < 11; ++k) sum += c[k] * window[k];
    y[n_ - 5 + static_cast<size_t>(j)] = sum;
  }
  fractions_ = std::move(y);
  return true;
}

bool CParticleDataReducer::ResampleToLogDiameters() {
  const double d0 = Diameter(0), dl = Diameter(n_ - 1);
  if (d0 < 1e-9 || dl < 1e-9 || n_ == 1) {
    Fail(IDS_REDUCE_DIAMETERS_NOT_FALLING);
    return false;
  }
  const std::vector<double>& x = fractions_;
  const double step = LogOrTiny(dl / d0) / static_cast<double>(n_ - 1);
  const double start = LogOrTiny(d0);
  std::vector<double> r(n_, 0.0);
  size_t i = 0;
  double c = start, a = 0;
  for (size_t j = 0; j < n_; ++j) {
    // Computed from the start each time so that the grid does not drift.
    const double g = start + static_cast<double>(j) * step;
    while (c > g && i < n_ - 1) {
      const double d = Diameter(i + 1);
      if (d < 1e-9) {
        Fail(IDS_REDUCE_DIAMETERS_NOT_FALLING);
        return false;
      }
      const double next = LogOrTiny(d);
      if (c - next < 1e-9) {
        Fail(IDS_REDUCE_DIAMETERS_NOT_FALLING);
        return false;
      }
      a = (x[i + 1] - x[i]) / (next - c);
      ++i;
      c = next;
    }
    points_[j].x = g;
    r[j] = x[i] + (g - c) * a;
  }
  fractions_ = std::move(r);
  return true;
}

bool CParticleDataReducer::FilterStep() {
  const std::vector<double>& x = fractions_;
  if (n_ < 67) {
    for (size_t j = 0; j < n_; ++j) points_[j].y = x[j];
    Fail(IDS_REDUCE_TOO_FEW_TO_FILTER);
    return true;
  }
  if (filterPosition_ == 0) {
    // The series extended by 33 values at each end along a straight line
    // through its five end values, so the ends are not pulled towards zero.
    extended_.assign(n_ + 2 * kHalfTaps, 0.0);
    for (size_t k = 0; k < n_; ++k) extended_[k + kHalfTaps] = x[k];
    CPointTableFit head, tail;
    std::vector<CQdPoint> five(5);
    for (int j = 0; j < 5; ++j) five[j] = CQdPoint(j, x[static_cast<size_t>(j)]);
    head.FitPoints(five);
    for (int j = 0; j < 5; ++j) five[j] = CQdPoint(j - 4, x[n_ - 5 + static_cast<size_t>(j)]);
    tail.FitPoints(five);
    for (int k = 1; k <= kHalfTaps; ++k) {
      extended_[static_cast<size_t>(kHalfTaps - k)] = head.GetIntercept() + head.GetSlope() * -k;
      extended_[n_ - 1 + kHalfTaps + static_cast<size_t>(k)] = tail.GetIntercept() + tail.GetSlope() * k;
    }
  }
  // One stretch of points per call; the position carries over to the next.
  const size_t end = std::min(n_, filterPosition_ + kFilterStretch);
  for (size_t j = filterPosition_; j < end; ++j) {
    double sum = 0;
    for (int m = 0; m <= 2 * kHalfTaps; ++m) sum += Weight(m) * extended_[j + static_cast<size_t>(m)];
    points_[j].y = sum;
  }
  filterPosition_ = end;
  if (filterPosition_ < n_) return false;
  extended_.clear();
  return true;
}

bool CParticleDataReducer::ComputeClassValues(bool listForm) {
  CPointInterpolator curve;
  curve.Build(points_, static_cast<uint16_t>(n_), 1, 0, false, false, 2500);
  const std::vector<double>& sizes = CStdClasses40PerDecade::Shared().Values();
  const size_t count = sizes.size();
  const double dmax = Diameter(0), dmin = Diameter(n_ - 1);
  size_t i0 = 0;
  while (i0 < count && sizes[i0] < dmin) ++i0;
  std::vector<double> values(count, 0.0);
  double v = 1.0 - curve.Interpolate(LogOrTiny(i0 < count ? sizes[i0] : 0.0));
  for (size_t k = 0; k < i0; ++k) values[k] = v;
  // Above the largest diameter the stored test takes the curve's value once
  // more (its end value); the list made for a report repeats the value of
  // the last class at or below that diameter.
  for (size_t k = i0; k < count; ++k) {
    if (sizes[k] > dmax) {
      if (!listForm) v = 1.0 - curve.Interpolate(LogOrTiny(sizes[k]));
      for (size_t rest = k; rest < count; ++rest) values[rest] = v;
      break;
    }
    v = 1.0 - curve.Interpolate(LogOrTiny(sizes[k]));
    values[k] = v;
  }
  for (double value : values) {
    if (!std::isfinite(value)) {
      Fail(IDS_REDUCE_DIAMETERS_NOT_FALLING);
      return false;
    }
  }
  classValues_ = std::move(values);
  return true;
}

void CParticleDataReducer::StoreTestValues() {
  if (!updateTarget_ || !ComputeClassValues(false)) return;
  CReducedParticleData& reduced = updateTarget_->GetReduced();
  for (size_t k = 0; k < classValues_.size(); ++k)
    reduced.SetCumulativeAt(static_cast<unsigned>(k), DCumulativeValue(classValues_[k]));
  updateTarget_->SetReduced(true);
}

void CParticleDataReducer::FillCumulativeVsSize() {
  if (!output_ || !ComputeClassValues(true)) return;
  output_->Assign(3, classValues_, CStdClasses40PerDecade::Shared().Values());
}

}  // namespace NPartlib
