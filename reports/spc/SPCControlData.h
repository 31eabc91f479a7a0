// SPC control data and the statistics of the SPC graphs.
//
// CSPCControlData says how one control chart draws its centre line and its
// control limits. The statistics below are what the control charts and the
// regression graphs print and draw from: they are formed from deviations
// about the mean (two passes), never as a difference of large sums, so a
// series of 1000 +- 0.001 keeps its true spread; a value that is not finite
// never enters a sum.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "core/DataContainer.h"
#include "core/FormattedNumeric.h"

namespace NSPC {
// Record order and x coordinate of the SPC graphs (and the tabular report's
// order, 0 and 1 only).
enum ESort : uint16_t {
  kSortTime = 0,      // time order, x = position
  kSortFile = 1,      // file order, x = position
  kSortYear = 2,      // time order, x = decimal year
  kSortMinutes = 3,   // time order, x = minutes since the first record + 1
  kSortDays = 4,      // time order, x = days since the first record + 1
};
constexpr uint16_t kSortCount = 5;
}  // namespace NSPC

// Numbers without a quantity of their own: centre value and limits
// (-10000 to 10000, 4 decimals), and the n-sigma multiple (0 to 9, 1 decimal).
const CFmtNum& SPCGenericFmt();
const CFmtNum& SPCNSigmaFmt();

class CSPCControlData : public CDataContainer {
 public:
  enum ECenter : uint16_t { kCenterNone = 0, kCenterMean = 1, kCenterValue = 2 };
  enum ELimit : uint16_t { kLimitNone = 0, kLimitSigma = 1, kLimitValues = 2 };
  static constexpr size_t kBodySize = 36;

  CSPCControlData();
  CSPCControlData(const CSPCControlData& o);
  CSPCControlData& operator=(const CSPCControlData& o);
  ~CSPCControlData() override = default;

  void Reset() override;
  uint8_t GetVersion() const override { return 1; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  ELimit GetLimitKind() const { return static_cast<ELimit>(limitKind_); }
  ECenter GetCenterKind() const { return static_cast<ECenter>(centerKind_); }
  double GetCenterValue() const { return center_.GetValue(); }
  double GetSigmaMultiple() const { return sigma_.GetValue(); }
  double GetLimit1() const { return limit1_.GetValue(); }
  double GetLimit2() const { return limit2_.GetValue(); }

  void SetLimitKind(uint16_t k) { limitKind_ = k; }
  void SetCenterKind(uint16_t k) { centerKind_ = k; }
  void SetCenterValue(double v) { center_.SetValue(v); }
  void SetSigmaMultiple(double v) { sigma_.SetValue(v); }
  void SetLimit1(double v) { limit1_.SetValue(v); }
  void SetLimit2(double v) { limit2_.SetValue(v); }

  // Fields bound by the control-data dialog.
  uint16_t& LimitKindRef() { return limitKind_; }
  uint16_t& CenterKindRef() { return centerKind_; }
  TFormattedNumeric<double>& CenterValueRef() { return center_; }
  TFormattedNumeric<double>& SigmaMultipleRef() { return sigma_; }
  TFormattedNumeric<double>& Limit1Ref() { return limit1_; }
  TFormattedNumeric<double>& Limit2Ref() { return limit2_; }

  friend bool operator==(const CSPCControlData& a, const CSPCControlData& b);

 private:
  uint16_t limitKind_ = kLimitNone;
  uint16_t centerKind_ = kCenterNone;
  TFormattedNumeric<double> center_;
  TFormattedNumeric<double> sigma_;
  TFormattedNumeric<double> limit1_;
  TFormattedNumeric<double> limit2_;
};

// Mean, sample standard deviation (n - 1 in the divisor) and coefficient of
// variation of the plotted values of one control chart.
struct SSPCControlStats {
  uint32_t n = 0;
  double mean = 0;
  double sigma = 0;
  double cv = 0;
};

// Least-squares line of y on x with the population deviations (divisor N)
// and the correlation coefficient of one regression graph.
struct SSPCRegressionStats {
  int32_t n = 0;
  double meanX = 0, meanY = 0;
  double slope = 0, intercept = 0;
  double sx = 0, sy = 0;
  double covariance = 0;
  double r = 0;
};

// Non-finite values are left out; fewer than two values give sigma 0.
SSPCControlStats ComputeControlStats(const std::vector<double>& values);
// Pairs of which either value is not finite are left out; the shorter
// length counts when the two differ.
SSPCRegressionStats ComputeRegression(const std::vector<double>& x, const std::vector<double>& y);

// The horizontal lines of one control chart: the centre line (none, at the
// mean, or at the entered value) and the two limits (none, mean +- k sigma,
// or the two entered values; always about the mean for k sigma).
struct SSPCControlLines {
  std::optional<double> centre;
  std::optional<double> limit1, limit2;
};
SSPCControlLines ComputeControlLines(const CSPCControlData& control, const SSPCControlStats& stats);
