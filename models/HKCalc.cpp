#include "models/HKCalc.h"

#include <cmath>

#include "models/NumLinRegress.h"
#include "models/SmoothedDerivative.h"

namespace {

// Saito-Foley series coefficients.
struct SSeries {
  double alpha[50], beta[50];
  SSeries() {
    alpha[0] = beta[0] = 1.0;
    for (int k = 1; k < 50; ++k) {
      const double a = (-4.5 - k) / k, b = (-1.5 - k) / k;
      alpha[k] = a * a * alpha[k - 1];
      beta[k] = b * b * beta[k - 1];
    }
  }
};
const SSeries& Series() {
  static const SSeries s;
  return s;
}

}  // namespace

double HKInteractionParameter(const SHKParameters& a, const SHKParameters& A) {
  return 4.9098e-6 * A.polarizability * a.polarizability /
             (a.polarizability / a.susceptibility + A.polarizability / A.susceptibility) *
             a.surfaceDensity +
         1.22745e-6 * A.susceptibility * A.polarizability * A.surfaceDensity;
}

CHKCalc::CHKCalc() = default;

CHKCalc::CHKCalc(const SInput& in)
    : smooth_(in.smoothDerivative),
      geometry_(in.geometry),
      adsorbate_(in.adsorbate),
      adsorbent_(in.adsorbent),
      D_(in.densityConversion),
      T_(in.temperature),
      entered_(in.enteredInteraction),
      computeInteraction_(in.computeInteraction),
      x_(in.relativePressures),
      n_(in.quantities),
      fitX_(in.fitPressures),
      fitN_(in.fitQuantities) {
  chengYangAsked_ = in.chengYang;
  notMonotonic_ = 0;
  status_ = Done;
  Compute();
}

double CHKCalc::Potential(double H) const {
  switch (geometry_) {
    case Slit: {
      const double a = H - d0_;
      return Ps_ / (H - d_) *
             (sigma4_ / (3 * a * a * a) - sigma10_ / (9 * std::pow(a, 9)) - sigma4_ / (3 * d03_) +
              sigma10_ / (9 * d09_));
    }
    case Cylinder: {
      const SSeries& s = Series();
      const double x = d0_ / (H / 2.0);
      const double x4 = std::pow(x, 4), x10 = std::pow(x, 10);
      const double q = (1 - x) * (1 - x);
      double sum = 0.0, qk = 1.0;
      for (int k = 0; k < 50; ++k, qk *= q) {
        const double term = qk * (s.alpha[k] * (21.0 / 32.0) * x10 - s.beta[k] * x4) / (k + 1);
        sum += term;
        if (std::fabs(term) < 1e-7 * std::fabs(sum)) break;
      }
      return Pc_ * sum;
    }
    case Sphere: {
      const double R = H, u = R - d0_;
      const double a = 1 + u / R, b = 1 - u / R;
      const double r6 = std::pow(d0_ / R, 6), r12 = r6 * r6;
      const double bracket =
          ((1 / std::pow(a, 8) - 1 / std::pow(b, 8)) / 80 + (1 / std::pow(b, 9) - 1 / std::pow(a, 9)) / 90) * r12 -
          ((1 / (a * a) - 1 / (b * b)) / 8 + (1 / (b * b * b) - 1 / (a * a * a)) / 12) * r6;
      return bracket * (u * u * 12.5663706 * KA2_ * eps22_ + R * R * 12.5663706 * Ka_ * eps12_) *
             3.6132847739999997e56 * R * R * R / (u * u * u * T_ * 8.31441e7);
    }
  }
  return 0.0;
}

void CHKCalc::ChengYangFit() {
  const uint32_t n = x_.GetCount();
  const double limit = std::max(0.2, x_[n - 1]);
  CNumLinRegress reg;
  for (uint32_t i = 0; i < std::min(fitX_.GetCount(), fitN_.GetCount()); ++i) {
    const double x = fitX_[i];
    if (x < 0.02 || x > limit) continue;
    reg.Add(x, fitN_[i] != 0.0 ? x / fitN_[i] : 0.0);
  }
  if (reg.GetCount() < 2) {
    status_ = TooFewFitPoints;
    return;
  }
  if (reg.CorrelationCoefficient() < 0.98) {
    status_ = PoorFit;
    return;
  }
  nm_ = 1.0 / reg.Slope();
  chengYangUsable_ = 1;
  if (n_[n - 1] > nm_) status_ = MonolayerReached;
}

void CHKCalc::Compute() {
  const uint32_t n = std::min(x_.GetCount(), n_.GetCount());
  if (n < 2) {
    status_ = TooFewPoints;
    notMonotonic_ = 1;
    return;
  }
  Ka_ = adsorbent_.surfaceDensity;
  KA2_ = adsorbate_.surfaceDensity;
  Aa_ = 4.9098e-6 * adsorbent_.polarizability * adsorbate_.polarizability /
        (adsorbate_.polarizability / adsorbate_.susceptibility +
         adsorbent_.polarizability / adsorbent_.susceptibility);
  AA_ = 1.22745e-6 * adsorbate_.polarizability * adsorbate_.susceptibility;
  KA_ = computeInteraction_ ? AA_ * KA2_ + Aa_ * Ka_ : entered_;
  KA_ *= 1e32;
  d_ = adsorbate_.diameter + adsorbent_.diameter;
  d0_ = d_ / 2;
  d03_ = std::pow(d0_, 3);
  d04_ = std::pow(d0_, 4);
  d06_ = std::pow(d0_, 6);
  d09_ = std::pow(d0_, 9);
  sigma_ = (adsorbate_.zeroDistance + adsorbent_.zeroDistance) / 2;
  sigma4_ = std::pow(sigma_, 4);
  sigma10_ = std::pow(sigma_, 10);
  if (T_ == 0.0) {
    status_ = ZeroTemperature;
    return;
  }
  Ps_ = KA_ * 6.02214129e23 / (T_ * 8.31441e7 * sigma4_);
  Pc_ = KA_ * 5.675734444177655e24 / (T_ * 3.325764e8 * d04_);
  eps12_ = Aa_ / (4 * d06_);
  eps22_ = AA_ / (4 * std::pow(adsorbate_.diameter, 6));
  if (chengYangAsked_) ChengYangFit();
  const bool correct = chengYangAsked_ && chengYangUsable_;

  widths_.Fill(n, 0.0);
  volumes_.Fill(n, 0.0);
  derivative_.Fill(n, 0.0);
  const double hMin = 1.001 * d_;
  const double xMin = std::exp(Potential(hMin));
  for (uint32_t j = 0; j < n; ++j) {
    const double xj = x_[j];
    if (xj < xMin || xj > 0.9999998807907104) continue;
    double H = (j > 0 && widths_[j - 1] != 0.0) ? widths_[j - 1] : 1.5 * d_;
    double C = 0.0;
    if (correct) {
      const double theta = n_[j] / nm_;
      if (theta >= 0.9999) {
        if (status_ == Done) status_ = MonolayerReached;
        for (uint32_t r = j; r < n && j > 0; ++r) widths_[r] = widths_[j - 1];
        break;
      }
      C = 1 - std::log(1 / (1 - theta)) / theta;
    }
    double L = 0.1 * H, tau = 1e-5 * H, P = 0.0;
    int steps = 0;
    do {
      if (++steps > kMaxSearchSteps) {
        // Keep what was solved, but say that this point was not.
        status_ = SearchAborted;
        widths_[j] = 0.0;
        return;
      }
      if ((P < xj && L < 0) || (P > xj && L > 0)) L = -0.1 * L;
      if (std::fabs(L) < tau) break;
      if (H + L < hMin) {
        L = 0.1 * std::fabs(L);
        H = hMin;
        if (L < tau) break;
      }
      H += L;
      P = std::exp(Potential(H) - C);
    } while (std::fabs(P / xj - 1) > 0.001);
    widths_[j] = H;
    if (j > 0 && H < widths_[j - 1]) notMonotonic_ = 1;
  }

  for (uint32_t j = 0; j < n; ++j)
    if (widths_[j] != 0.0) {
      widths_[j] -= adsorbent_.diameter;
      volumes_[j] = n_[j] * D_;
    }
  for (uint32_t j = 0; j < n; ++j) {
    if (widths_[j] == 0.0) continue;
    if (j == 0) {
      derivative_[j] = volumes_[0] / widths_[0];
      continue;
    }
    const double dw = widths_[j] - widths_[j - 1];
    derivative_[j] = std::fabs(dw) < 2.220446049250313e-12 ? 0.0 : (volumes_[j] - volumes_[j - 1]) / dw;
  }
  if (smooth_) SmoothedDerivative(widths_, volumes_, widths_, derivative_, true, false);

  largestVolume_ = volumes_[0];
  pressureOfLargest_ = x_[0];
  for (uint32_t j = 1; j < n; ++j)
    if (volumes_[j] > largestVolume_) {
      largestVolume_ = volumes_[j];
      pressureOfLargest_ = x_[j];
    }
  const double half = volumes_[n - 1] / 2;
  uint32_t i = 0;
  while (i < n && volumes_[i] < half) ++i;
  if (i == 0) {
    medianWidth_ = widths_[0];
  } else if (i < n && volumes_[i - 1] > 0 && volumes_[i] > 0 && widths_[i] != 0 &&
             widths_[i - 1] != 0 && volumes_[i - 1] != volumes_[i]) {
    medianWidth_ = std::exp((std::log(half) - std::log(volumes_[i - 1])) /
                                (std::log(volumes_[i]) - std::log(volumes_[i - 1])) *
                                (std::log(widths_[i]) - std::log(widths_[i - 1])) +
                            std::log(widths_[i - 1]));
  } else {
    medianWidth_ = 0.0;
  }
}
