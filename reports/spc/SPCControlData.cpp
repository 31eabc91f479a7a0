#include "reports/spc/SPCControlData.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <ostream>

#include "core/StreamUtil.h"
#include "core/Units.h"

const CFmtNum& SPCGenericFmt() {
  static const CFmtNum fmt(-10000.0, 10000.0, 0.0, SNumFormatSpec{11, 4, 0}, SNumFormatSpec{0, 4, 0}, NoUnits());
  return fmt;
}

const CFmtNum& SPCNSigmaFmt() {
  static const CFmtNum fmt(0.0, 9.0, 3.0, SNumFormatSpec{3, 1, 0}, SNumFormatSpec{0, 1, 0}, NoUnits());
  return fmt;
}

CSPCControlData::CSPCControlData()
    : center_(&SPCGenericFmt()), sigma_(&SPCNSigmaFmt()), limit1_(&SPCGenericFmt()), limit2_(&SPCGenericFmt()) {}

CSPCControlData::CSPCControlData(const CSPCControlData& o)
    : CDataContainer(o),
      limitKind_(o.limitKind_),
      centerKind_(o.centerKind_),
      center_(o.center_),
      sigma_(o.sigma_),
      limit1_(o.limit1_),
      limit2_(o.limit2_) {}

CSPCControlData& CSPCControlData::operator=(const CSPCControlData& o) {
  if (this == &o) return *this;
  CDataContainer::operator=(o);
  limitKind_ = o.limitKind_;
  centerKind_ = o.centerKind_;
  center_ = o.center_;
  sigma_ = o.sigma_;
  limit1_ = o.limit1_;
  limit2_ = o.limit2_;
  return *this;
}

void CSPCControlData::Reset() {
  limitKind_ = kLimitNone;
  centerKind_ = kCenterNone;
  center_ = TFormattedNumeric<double>(&SPCGenericFmt());
  sigma_ = TFormattedNumeric<double>(&SPCNSigmaFmt());
  limit1_ = TFormattedNumeric<double>(&SPCGenericFmt());
  limit2_ = TFormattedNumeric<double>(&SPCGenericFmt());
}

bool CSPCControlData::Write(std::ostream& os) {
  zad::WriteLE(os, limitKind_);
  zad::WriteLE(os, centerKind_);
  zad::WriteLE(os, center_.GetValue());
  zad::WriteLE(os, sigma_.GetValue());
  zad::WriteLE(os, limit1_.GetValue());
  zad::WriteLE(os, limit2_.GetValue());
  return os.good();
}

bool CSPCControlData::Read(std::istream& is) {
  uint16_t limit = 0, centre = 0;
  double c = 0, k = 0, l1 = 0, l2 = 0;
  if (!zad::ReadLE(is, limit) || !zad::ReadLE(is, centre) || !zad::ReadLE(is, c) || !zad::ReadLE(is, k) ||
      !zad::ReadLE(is, l1) || !zad::ReadLE(is, l2))
    return false;
  limitKind_ = limit;
  centerKind_ = centre;
  // Stored as read: the file's numbers are the user's, whatever they are.
  center_ = TFormattedNumeric<double>(&SPCGenericFmt(), c);
  sigma_ = TFormattedNumeric<double>(&SPCNSigmaFmt(), k);
  limit1_ = TFormattedNumeric<double>(&SPCGenericFmt(), l1);
  limit2_ = TFormattedNumeric<double>(&SPCGenericFmt(), l2);
  return true;
}

bool operator==(const CSPCControlData& a, const CSPCControlData& b) {
  return a.limitKind_ == b.limitKind_ && a.centerKind_ == b.centerKind_ &&
         a.center_.GetValue() == b.center_.GetValue() && a.sigma_.GetValue() == b.sigma_.GetValue() &&
         a.limit1_.GetValue() == b.limit1_.GetValue() && a.limit2_.GetValue() == b.limit2_.GetValue();
}

SSPCControlStats ComputeControlStats(const std::vector<double>& values) {
  SSPCControlStats s;
  double sum = 0;
  for (double v : values) {
    if (!std::isfinite(v)) continue;
    sum += v;
    ++s.n;
  }
  if (s.n == 0) return s;
  const double n = static_cast<double>(s.n);
  double mean = sum / n;
  // Second pass about the first mean; the sum of the deviations corrects
  // the rounding left in that mean (corrected two-pass algorithm).
  double dev = 0, dev2 = 0;
  for (double v : values) {
    if (!std::isfinite(v)) continue;
    const double d = v - mean;
    dev += d;
    dev2 += d * d;
  }
  mean += dev / n;
  s.mean = mean;
  if (s.n >= 2) {
    const double variance = (dev2 - dev * dev / n) / (n - 1);
    s.sigma = variance > 0 ? std::sqrt(variance) : 0;
  }
  s.cv = s.mean != 0 ? s.sigma / s.mean : 0;
  return s;
}

SSPCRegressionStats ComputeRegression(const std::vector<double>& x, const std::vector<double>& y) {
  SSPCRegressionStats s;
  const size_t count = std::min(x.size(), y.size());
  auto usable = [&](size_t i) { return std::isfinite(x[i]) && std::isfinite(y[i]); };
  double sx = 0, sy = 0;
  int64_t n = 0;
  for (size_t i = 0; i < count; ++i) {
    if (!usable(i)) continue;
    sx += x[i];
    sy += y[i];
    ++n;
  }
  s.n = static_cast<int32_t>(std::min<int64_t>(n, INT32_MAX));
  if (n == 0) return s;
  const double dn = static_cast<double>(n);
  double mx = sx / dn, my = sy / dn;
  double dx = 0, dy = 0;
  for (size_t i = 0; i < count; ++i) {
    if (!usable(i)) continue;
    dx += x[i] - mx;
    dy += y[i] - my;
  }
  mx += dx / dn;
  my += dy / dn;
  double qxx = 0, qyy = 0, qxy = 0;
  for (size_t i = 0; i < count; ++i) {
    if (!usable(i)) continue;
    const double a = x[i] - mx, b = y[i] - my;
    qxx += a * a;
    qyy += b * b;
    qxy += a * b;
  }
  s.meanX = mx;
  s.meanY = my;
  s.slope = qxx != 0 ? qxy / qxx : 0;
  s.intercept = my - s.slope * mx;
  s.sx = qxx > 0 ? std::sqrt(qxx / dn) : 0;
  s.sy = qyy > 0 ? std::sqrt(qyy / dn) : 0;
  s.covariance = qxy / dn;
  const double sxy = s.sx * s.sy;
  s.r = sxy != 0 ? s.covariance / sxy : 0;
  return s;
}

SSPCControlLines ComputeControlLines(const CSPCControlData& control, const SSPCControlStats& stats) {
  SSPCControlLines lines;
  switch (control.GetCenterKind()) {
    case CSPCControlData::kCenterMean:
      lines.centre = stats.mean;
      break;
    case CSPCControlData::kCenterValue:
      lines.centre = control.GetCenterValue();
      break;
    default:
      break;
  }
  switch (control.GetLimitKind()) {
    case CSPCControlData::kLimitSigma: {
      const double k = control.GetSigmaMultiple();
      lines.limit1 = stats.mean + k * stats.sigma;
      lines.limit2 = stats.mean - k * stats.sigma;
      break;
    }
    case CSPCControlData::kLimitValues:
      lines.limit1 = control.GetLimit1();
      lines.limit2 = control.GetLimit2();
      break;
    default:
      break;
  }
  return lines;
}
