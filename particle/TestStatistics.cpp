#include "particle/TestStatistics.h"

#include <algorithm>
#include <cmath>

#include "particle/ParticleQuantities.h"
#include "particle/PeakFindingOptions.h"
#include "particle/PreparedData.h"

namespace NPartlib {

double ScaleForward(uint16_t scale, double x) {
  switch (scale) {
    case kScaleQuadratic:
      return x * x;
    case kScaleCubic:
      return x * x * x;
    case kScaleGeometric:
      return x > 0 ? std::log10(x) : 1e-32;
    case kScaleHarmonic:
      return x != 0 ? 1.0 / x : 0.0;
    default:
      return x;
  }
}

double ScaleInverse(uint16_t scale, double x) {
  switch (scale) {
    case kScaleQuadratic:
      return x > 0 ? std::sqrt(x) : 0.0;
    case kScaleCubic:
      return x > 0 ? std::pow(x, 1.0 / 3.0) : 0.0;
    case kScaleGeometric:
      return std::pow(10.0, x);
    case kScaleHarmonic:
      return x != 0 ? 1.0 / x : 0.0;
    default:
      return x;
  }
}

TFormattedNumeric<double> MakeStatisticQuantity(int kind, double value) {
  switch (kind) {
    case 5:
    case 6:
    case 7:
    case 11:
    case 12: {
      DStatistic q;
      q.SetValue(value);
      return q;
    }
    case 10: {
      DFrequencyValue q;
      q.SetValue(value);
      return q;
    }
    default: {
      DParticleSize q;
      q.SetValue(value);
      return q;
    }
  }
}

int StatKindOfPeakKind(int peakKind) {
  static constexpr int kMap[][2] = {{2, 10}, {3, 1}, {4, 3},  {5, 2},   {6, 4},   {7, 5},
                                    {8, 6},  {9, 7}, {10, 8}, {11, 9}, {12, 11}, {13, 12}};
  for (const auto& m : kMap)
    if (m[0] == peakKind) return m[1];
  return 0;
}

// --- one test ---

CTestPeak::CTestPeak(std::shared_ptr<CBasePreparedTestData> data, uint16_t basis, uint16_t scale)
    : data_(std::move(data)), scale_(scale), basis_(basis) {
  if (data_) data_->ComputeBasis(basis_);
}

unsigned CTestPeak::ClassCount() const {
  const unsigned n = data_ ? data_->GetCount() : 0;
  return n > 0 ? n - 1 : 0;
}

double CTestPeak::Cumulative(unsigned k) const { return data_ ? data_->GetCumulative(basis_, k) : 0.0; }

double CTestPeak::MidSize(unsigned k) const { return data_ ? data_->GetGeoMeanSize(k) : 0.0; }

void CTestPeak::Range(unsigned& first, unsigned& end) const {
  const unsigned classes = ClassCount();
  if (start_ == 0 && end_ == 0) {
    first = 0;
    end = classes;
  } else {
    first = std::min<unsigned>(start_, classes);
    end = std::min<unsigned>(end_, classes);
  }
}

void CTestPeak::SetRange(uint32_t start, uint32_t end) {
  start_ = start;
  end_ = end;
}

void CTestPeak::ComputeMoments() {
  weight_ = mean_ = sd_ = skewness_ = kurtosis_ = sigma_ = mu_ = 0;
  unsigned first = 0, end = 0;
  Range(first, end);
  unsigned p = first;
  double top = 0;
  for (unsigned k = first; k < end; ++k) {
    if (Cumulative(k) > top) {
      top = Cumulative(k);
      p = k;
    }
  }
  // A class whose amount is negative takes nothing, and the classes after it
  // first make up for it before they count again.
  double b = 0, s = 0, s1 = 0, s2 = 0, s3 = 0, s4 = 0;
  for (unsigned k = p; k < end; ++k) {
    b += Amount(k);
    const double w = b > s ? b - s : 0.0;
    const double g = ScaleForward(scale_, MidSize(k));
    s += w;
    s1 += w * g;
    s2 += w * g * g;
    s3 += w * g * g * g;
    s4 += w * g * g * g * g;
  }
  if (s <= 1e-9) return;
  weight_ = s;
  const double mu = s1 / s;
  const double v = (s2 - 2 * mu * s1 + mu * mu * s) / s;
  mu_ = mu;
  if (v > 1e-9) {
    sigma_ = std::sqrt(v);
    skewness_ = (s3 - 3 * mu * s2 + 3 * mu * mu * s1 - mu * mu * mu * s) / s / (sigma_ * v);
    kurtosis_ = (s4 - 4 * mu * s3 + 6 * mu * mu * s2 - 4 * mu * mu * mu * s1 + mu * mu * mu * mu * s) / s / (v * v) - 3;
    sd_ = ScaleInverse(scale_, sigma_);
  }
  mean_ = ScaleInverse(scale_, mu);
}

double CTestPeak::GetValue(int kind, double x) const {
  switch (kind) {
    case 1:
      return mean_;
    case 2: {
      if (!data_) return 0.0;
      if (start_ == 0 && end_ == 0) return data_->SizeAtCumulative(basis_, 0.5);
      return data_->SizeAtCumulative(basis_, 0.5 * (Cumulative(start_) + Cumulative(end_)));
    }
    case 3:
      return ModeSize();
    case 4:
      return sd_;
    case 5:
      return mean_ != 0 ? sd_ / mean_ : 0.0;
    case 6:
      return skewness_;
    case 7:
      return kurtosis_;
    case 8:
      return ScaleInverse(scale_, mu_ + x * sigma_);
    case 9:
      return ScaleInverse(scale_, mu_ - x * sigma_);
    case 10:
      return weight_;
    case 11:
      return sd_ * sd_;
    case 12:
      return sigma_;
    default:
      return 0.0;
  }
}

double CTestPeak::Density(unsigned k) const { return data_ ? data_->GetFrequency(basis_, k) : 0.0; }

// The mode is the peak of the density per decade of size, not the class
// holding the largest amount: a wide class holds more than a narrow one of
// the same density, so the amounts would put the mode wherever the classes
// happen to be widest. Between class mid-sizes the peak is taken at the top
// of the parabola through the densest class and its two neighbours (on the
// log size scale the graphs use), kept inside the densest class.
double CTestPeak::ModeSize() const {
  unsigned first = 0, end = 0;
  Range(first, end);
  if (first >= end || !data_) return 0.0;
  unsigned best = first;
  for (unsigned k = first + 1; k < end; ++k)
    if (Density(k) > Density(best)) best = k;
  const double mid = MidSize(best);
  if (best == first || best + 1 >= end) return mid;
  const double lo = data_->GetSize(best), hi = data_->GetSize(best + 1);
  const double m0 = MidSize(best - 1), m2 = MidSize(best + 1);
  if (!(lo > 0 && hi > lo && m0 > 0 && mid > m0 && m2 > mid)) return mid;
  const double x0 = std::log10(m0), x1 = std::log10(mid), x2 = std::log10(m2);
  const double y0 = Density(best - 1), y1 = Density(best), y2 = Density(best + 1);
  // Newton's form: y = y0 + d01 (x - x0) + a (x - x0)(x - x1).
  const double d01 = (y1 - y0) / (x1 - x0), d12 = (y2 - y1) / (x2 - x1);
  const double a = (d12 - d01) / (x2 - x0);
  if (!(a < 0) || !std::isfinite(a)) return mid;
  const double top = 0.5 * (x0 + x1) - d01 / (2 * a);
  const double peak = std::clamp(top, std::log10(lo), std::log10(hi));
  return std::isfinite(peak) ? std::pow(10.0, peak) : mid;
}

void CTestPeak::FindPeaks(const CPeakFindingOptions& options) {
  const unsigned classes = ClassCount();
  CNumVector<double> f, c, s;
  for (unsigned k = 0; k < classes; ++k) f.Append(data_->GetFrequency(basis_, k));
  if (options.IsAutomatic()) {
    for (unsigned k = 0; k <= classes; ++k) c.Append(Cumulative(k));
    found_ = FindMonotoneRuns(f, c, options.GetMinimumValleyPercent() / 100, options.GetMinimumPeakPercent() / 100);
    return;
  }
  for (unsigned k = 0; k <= classes; ++k) s.Append(data_->GetSize(k));
  CNumVector<double> lo, hi;
  for (unsigned i = 0; i < options.GetRangeCount(); ++i) {
    lo.Append(options.GetRangeStart(i));
    hi.Append(options.GetRangeEnd(i));
  }
  found_ = FindRangePeaks(f, s, lo, hi);
}

// --- over the tests ---

CTestStatistics::CTestStatistics(const CPreparedData& data, uint16_t basis, uint16_t scale, uint16_t selection)
    : selection_(data.ResolveSelector(selection)), scale_(scale) {
  for (unsigned i = 0; i < data.GetCount(); ++i) {
    std::shared_ptr<CBasePreparedTestData> test = data.GetTest(i);
    if (!test) {
      peaks_.push_back(nullptr);
      continue;
    }
    auto peak = std::make_unique<CTestPeak>(test, basis, scale);
    peak->ComputeMoments();
    peaks_.push_back(std::move(peak));
  }
}

void CTestStatistics::FindPeaks(const CPeakFindingOptions& options) {
  for (auto& p : peaks_)
    if (p) p->FindPeaks(options);
}

uint32_t CTestStatistics::CommonCount() const {
  uint32_t common = 0;
  for (const auto& p : peaks_) {
    if (!p) continue;
    const uint32_t n = p->GetFoundCount();
    if (common == 0) {
      common = n;
    } else if (n != common) {
      return 0;
    }
  }
  return common;
}

uint32_t CTestStatistics::GetPeakCount() const {
  if (selection_ == kSelectAverage) return CommonCount();
  const CTestPeak* p = GetPeak(selection_);
  return p ? p->GetFoundCount() : 0;
}

bool CTestStatistics::PeakCountsAgree() const {
  // The common-count rule: tests that found nothing before the first count
  // are passed over; any later count that differs, 0 included, disagrees.
  if (CommonCount() != 0) return true;
  for (const auto& p : peaks_)
    if (p && p->GetFoundCount() != 0) return false;
  return true;
}

void CTestStatistics::SelectPeak(uint32_t index) {
  const uint32_t count = GetPeakCount();
  if (count <= index) return;
  auto narrow = [index](CTestPeak& p) {
    if (p.GetFoundCount() <= index) return;
    p.SetRange(p.GetFound()->start[index], p.GetFound()->end[index]);
    p.ComputeMoments();
  };
  if (!PeakCountsAgree()) {
    if (selection_ != kSelectAverage)
      if (CTestPeak* p = GetPeak(selection_)) narrow(*p);
    return;
  }
  for (auto& p : peaks_)
    if (p) narrow(*p);
}

double CTestStatistics::GetValue(int kind, bool spread, double x) const {
  if (spread) {
    double sum = 0, squares = 0;
    unsigned n = 0;
    for (const auto& p : peaks_) {
      if (!p) continue;
      const double b = p->GetValue(kind, x);
      sum += b;
      squares += b * b;
      ++n;
    }
    if (n < 2) return 0.0;
    const double numerator = squares - sum * sum / n;
    return numerator > 0 ? std::sqrt(numerator / (n - 1)) : 0.0;
  }
  if (selection_ == kSelectAverage) {
    double sum = 0;
    unsigned n = 0;
    for (const auto& p : peaks_) {
      if (!p) continue;
      sum += p->GetValue(kind, x);
      ++n;
    }
    return n ? sum / n : 0.0;
  }
  const CTestPeak* p = GetPeak(selection_);
  return p ? p->GetValue(kind, x) : 0.0;
}

TFormattedNumeric<double> CTestStatistics::GetStatValue(int kind, bool spread, double x1, double x2) const {
  const double x = kind == 8 ? x1 : kind == 9 ? x2 : 0.0;
  // On the geometric scale the standard deviation is 10 to the power of
  // sigma: a factor of sizes, with no unit of its own.
  if (kind == 4 && scale_ == kScaleGeometric) return MakeStatisticQuantity(12, GetValue(kind, spread, x));
  return MakeStatisticQuantity(kind, GetValue(kind, spread, x));
}

TFormattedNumeric<double> CTestStatistics::GetPeakValue(int peakKind, bool spread, double x1, double x2) const {
  return GetStatValue(StatKindOfPeakKind(peakKind), spread, x1, x2);
}

}  // namespace NPartlib
