#include "models/NumFitParams.h"

#include <algorithm>
#include <cmath>

CNumFitParams::CNumFitParams(double c0, double c1) : powers_{0, 1}, coefficients_{c0, c1} {}

CNumFitParams::CNumFitParams(double c0, double c1, double c2)
    : powers_{0, 1, 2}, coefficients_{c0, c1, c2} {}

CNumFitParams::CNumFitParams(const CNumVector<double>& coefficients)
    : powers_(coefficients.GetCount()), coefficients_(coefficients) {
  for (uint32_t i = 0; i < powers_.GetCount(); ++i) powers_[i] = static_cast<short>(i);
}

CNumFitParams::CNumFitParams(const CNumVector<short>& powers,
                             const CNumVector<double>& coefficients)
    : powers_(powers), coefficients_(coefficients) {}

double CNumFitParams::Evaluate(double x) const {
  double sum = 0.0;
  uint32_t n = std::min(powers_.GetCount(), coefficients_.GetCount());
  for (uint32_t i = 0; i < n; ++i) {
    if (powers_[i] == 0)
      sum += coefficients_[i];
    else
      sum += coefficients_[i] * std::pow(x, powers_[i]);
  }
  return sum;
}

double CNumFitParams::Coefficient(short power) const {
  uint32_t n = std::min(powers_.GetCount(), coefficients_.GetCount());
  for (uint32_t i = 0; i < n; ++i)
    if (powers_[i] == power) return coefficients_[i];
  return 0.0;
}

uint16_t CNumFitParams::Degree() const {
  short d = 0;
  for (short p : powers_) d = std::max(d, p);
  return static_cast<uint16_t>(d);
}

double CNumFitState::Evaluate(double x) const {
  if (lowEndOn_ && x <= lowLimit_) return lowLine_[0] * x + lowLine_[1];
  if (highEndOn_ && x >= highLimit_) return highLine_[0] * x + highLine_[1];
  return terms_.Evaluate(x);
}
