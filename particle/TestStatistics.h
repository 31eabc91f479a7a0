// Statistics of a size distribution for the summary tables, the peak
// columns and the SPC variables: mean, median, mode, spread and the higher
// moments on an arithmetic, quadratic, cubic, geometric or harmonic scale,
// for one test, the average over the tests or the spread between them,
// over the whole distribution or over one of its peaks.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/FormattedNumeric.h"
#include "models/DistributionPeaks.h"

namespace NPartlib {

class CBasePreparedTestData;
class CPeakFindingOptions;
class CPreparedData;

enum EStatScale : uint16_t { kScaleArithmetic = 0, kScaleQuadratic, kScaleCubic, kScaleGeometric, kScaleHarmonic };

double ScaleForward(uint16_t scale, double x);
double ScaleInverse(uint16_t scale, double x);

// Statistic kinds: 1 mean, 2 median, 3 mode, 4 standard deviation, 5 its
// ratio to the mean, 6 skewness, 7 excess kurtosis, 8 inverse(μ + xσ),
// 9 inverse(μ − xσ), 10 share of the distribution, 11 standard deviation
// squared, 12 σ on the scale.
// The quantity a statistic kind is shown in, holding the value.
TFormattedNumeric<double> MakeStatisticQuantity(int kind, double value);
// The statistic kind of a peak column kind; 0 for none.
int StatKindOfPeakKind(int peakKind);

class CTestPeak {
 public:
  CTestPeak(std::shared_ptr<CBasePreparedTestData> data, uint16_t basis, uint16_t scale);

  // [start, end) of the size classes; 0, 0 the whole distribution.
  void SetRange(uint32_t start, uint32_t end);
  void ComputeMoments();
  double GetValue(int kind, double x) const;
  void FindPeaks(const CPeakFindingOptions& options);
  void SetFoundPeaks(std::optional<SDistributionPeaks> peaks) { found_ = std::move(peaks); }
  uint32_t GetFoundCount() const { return found_ ? found_->GetCount() : 0; }
  const std::optional<SDistributionPeaks>& GetFound() const { return found_; }

  double GetWeightTotal() const { return weight_; }
  double GetMean() const { return mean_; }
  double GetStandardDeviation() const { return sd_; }
  double GetSkewness() const { return skewness_; }
  double GetKurtosis() const { return kurtosis_; }
  double GetSigma() const { return sigma_; }
  double GetMu() const { return mu_; }

 private:
  unsigned ClassCount() const;
  double Cumulative(unsigned k) const;
  double Amount(unsigned k) const { return Cumulative(k) - Cumulative(k + 1); }
  double MidSize(unsigned k) const;
  double Density(unsigned k) const;
  double ModeSize() const;
  void Range(unsigned& first, unsigned& end) const;

  uint32_t start_ = 0;
  uint32_t end_ = 0;
  std::shared_ptr<CBasePreparedTestData> data_;
  uint16_t scale_ = 0;
  uint16_t basis_ = 3;
  std::optional<SDistributionPeaks> found_;
  double weight_ = 0, mean_ = 0, sd_ = 0, skewness_ = 0, kurtosis_ = 0, sigma_ = 0, mu_ = 0;
};

class CTestStatistics {
 public:
  CTestStatistics(const CPreparedData& data, uint16_t basis, uint16_t scale, uint16_t selection);

  void FindPeaks(const CPeakFindingOptions& options);
  uint32_t GetPeakCount() const;
  bool PeakCountsAgree() const;
  void SelectPeak(uint32_t index);
  // The value of a statistic kind: the spread between the tests (sample
  // standard deviation), or for the selection one test or their mean.
  double GetValue(int kind, bool spread, double x) const;
  // x1 is the multiplier of kind 8, x2 that of kind 9.
  TFormattedNumeric<double> GetStatValue(int kind, bool spread, double x1, double x2) const;
  TFormattedNumeric<double> GetPeakValue(int peakKind, bool spread, double x1, double x2) const;

  unsigned GetSelection() const { return selection_; }
  unsigned GetSlotCount() const { return static_cast<unsigned>(peaks_.size()); }
  CTestPeak* GetPeak(unsigned slot) const { return slot < peaks_.size() ? peaks_[slot].get() : nullptr; }

 private:
  uint32_t CommonCount() const;

  unsigned selection_ = 10;
  uint16_t scale_ = 0;
  std::vector<std::unique_ptr<CTestPeak>> peaks_;
};

}  // namespace NPartlib
