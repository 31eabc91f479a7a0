#include "models/NumLinRegress.h"

#include <algorithm>
#include <cmath>

CNumLinRegress::CNumLinRegress(int32_t count, const double* x, const double* y, int mode) {
  Reset(mode);
  AddPoints(count, x, y);
}

void CNumLinRegress::AddPoints(int32_t count, const double* x, const double* y) {
  if (count <= 0) return;
  // Add of each point with the unit weight, the sums kept in locals over the
  // loop (the same operations in the same order, so the same sums).
  if (mode_ == kLine && count_ == 0) {
    x0_ = x[0];
    y0_ = y[0];
  }
  const double x0 = x0_, y0 = y0_;
  double W = W_, Sx = Sx_, Sxx = Sxx_, Sy = Sy_, Syy = Syy_, Sxy = Sxy_;
  for (int32_t i = 0; i < count; ++i) {
    const double dx = x[i] - x0, dy = y[i] - y0;
    W += 1.0;
    Sx += 1.0 * dx;
    Sxx += 1.0 * dx * dx;
    Sy += 1.0 * dy;
    Syy += 1.0 * dy * dy;
    Sxy += 1.0 * dx * dy;
  }
  count_ += count;
  W_ = W;
  Sx_ = Sx;
  Sxx_ = Sxx;
  Sy_ = Sy;
  Syy_ = Syy;
  Sxy_ = Sxy;
}

void CNumLinRegress::Reset(int mode) {
  mode_ = mode == kThroughOrigin ? kThroughOrigin : kLine;
  count_ = 0;
  exactFit_ = false;
  W_ = x0_ = y0_ = Sx_ = Sxx_ = Sy_ = Syy_ = Sxy_ = 0;
}

// W * (centred second moments); shift-invariant, so equal to the formulas of
// the raw sums.
double CNumLinRegress::D() const { return W_ * Sxx_ - Sx_ * Sx_; }
double CNumLinRegress::Cxx() const { return W_ == 0 ? 0 : Sxx_ - Sx_ * Sx_ / W_; }
double CNumLinRegress::Cyy() const { return W_ == 0 ? 0 : Syy_ - Sy_ * Sy_ / W_; }
double CNumLinRegress::Cxy() const { return W_ == 0 ? 0 : Sxy_ - Sx_ * Sy_ / W_; }
double CNumLinRegress::MeanX() const { return W_ == 0 ? 0 : x0_ + Sx_ / W_; }
double CNumLinRegress::MeanY() const { return W_ == 0 ? 0 : y0_ + Sy_ / W_; }

double CNumLinRegress::Slope() const {
  if (mode_ == kThroughOrigin) return Sxx_ == 0 ? 0 : Sxy_ / Sxx_;
  const double d = D();
  return d == 0 ? 0 : (W_ * Sxy_ - Sx_ * Sy_) / d;
}

double CNumLinRegress::Intercept() const {
  if (mode_ != kLine || D() == 0) return 0;
  // (Sxx Sy - Sx Sxy) / D of the raw sums, written about the shift.
  const double b = Slope();
  return (Sy_ - b * Sx_) / W_ + y0_ - b * x0_;
}

double CNumLinRegress::CorrelationCoefficient() const {
  if (W_ == 0) return 0;
  double vx, vy, cov;
  if (mode_ == kLine) {
    vx = Cxx() / W_;
    vy = Cyy() / W_;
    cov = Cxy() / W_;
  } else {
    vx = Sxx_ / W_ - (Sx_ / W_) * (Sx_ / W_);
    vy = Syy_ / W_ - (Sy_ / W_) * (Sy_ / W_);
    cov = Sxy_ / W_ - (Sy_ / W_) * (Sx_ / W_);
  }
  vx = std::max(0.0, vx);
  vy = std::max(0.0, vy);
  const double p = vx * vy;
  return p > 0 ? cov / std::sqrt(p) : 0;
}

double CNumLinRegress::RmsResidual() const {
  if (W_ == 0) return 0;
  double ssr;
  if (mode_ == kThroughOrigin) {
    if (Sxx_ == 0) return 0;
    ssr = Syy_ - Sxy_ * Sxy_ / Sxx_;
  } else if (D() == 0) {
    // No line: a = b = 0, the residuals are the raw y values.
    ssr = Syy_ + 2 * y0_ * Sy_ + y0_ * y0_ * W_;
  } else {
    const double b = Slope();
    ssr = Cyy() - 2 * b * Cxy() + b * b * Cxx();
  }
  return std::sqrt(std::max(0.0, ssr / W_));
}

void CNumLinRegress::ScaleByResidualVariance() {
  const double rms = RmsResidual();
  if (count_ <= 2) return;
  // An exact fit has no residual variance: its standard errors are 0, not
  // the unscaled factors W / D and Sxx / D.
  exactFit_ = !(rms > 0);
  if (exactFit_) return;
  const double c = rms * rms * W_ / (count_ - 2);
  W_ /= c;
  Sx_ /= c;
  Sxx_ /= c;
  Sy_ /= c;
  Syy_ /= c;
  Sxy_ /= c;
}

double CNumLinRegress::SlopeErrorFactor() const {
  if (exactFit_) return 0;
  if (mode_ == kThroughOrigin) return Sxx_ > 0 ? 1 / Sxx_ : 0;
  if (count_ == 2 && W_ == 2) return 0;
  const double d = D();
  if (d == 0) return 0;
  const double f = W_ / d;
  return f > 0 ? f : 0;
}

double CNumLinRegress::InterceptErrorFactor() const {
  if (mode_ != kLine || exactFit_) return 0;
  if (count_ == 2 && W_ == 2) return 0;
  const double d = D();
  if (d == 0) return 0;
  const double sxxRaw = Sxx_ + 2 * x0_ * Sx_ + x0_ * x0_ * W_;
  const double f = sxxRaw / d;
  return f > 0 ? f : 0;
}
