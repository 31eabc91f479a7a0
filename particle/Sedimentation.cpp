#include "particle/Sedimentation.h"

#include <cmath>
#include <string>

namespace NPartlib {

std::optional<double> StokesDiameter(double h, int64_t t, double rhoLiquid, double eta, double rhoSample) {
  const double denominator = (rhoSample - rhoLiquid) * 980.0 * static_cast<double>(t) / 100.0;
  const double numerator = 18.0 * eta * 0.01 * h;
  if (!std::isfinite(denominator) || !std::isfinite(numerator)) return std::nullopt;
  if (denominator == 0.0) return 0.0;
  const double quotient = numerator / denominator;
  if (quotient < 0.0 || !std::isfinite(quotient)) return std::nullopt;
  return 10000.0 * std::sqrt(quotient);
}

}  // namespace NPartlib

CStr SElapsedSeconds::Format() const {
  CStr pattern;
  pattern.LoadString(15013);
  const std::u16string minutes = CStr(std::to_wstring(seconds / 60).c_str()).GetString();
  const std::u16string rest = CStr(std::to_wstring(seconds % 60).c_str()).GetString();
  std::u16string text = pattern.GetString();
  // The pattern holds %1 for the minutes and %2 for the seconds.
  for (auto [key, value] : {std::pair{std::u16string(u"%1"), minutes}, std::pair{std::u16string(u"%2"), rest}}) {
    const size_t at = text.find(key);
    if (at != std::u16string::npos) text.replace(at, key.size(), value);
  }
  return CStr(text);
}
