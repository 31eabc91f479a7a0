#include "particle/AnlCondEstimates.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/FmtNum.h"
#include "particle/ParticleQuantities.h"

namespace NPartlib {

namespace {

// Analysis time in hundredths of a second, as the instrument plans its run.
// The heights, the settling factor and the two high-speed times are single
// precision, as the instrument computes them.
long long PlannedHundredths(const SAnlCondInputs& in) {
  const float a = static_cast<float>(in.startSize);
  const float b = static_cast<float>(in.endSize);
  const float rhoL = static_cast<float>(in.liquidDensity);
  const float rhoS = static_cast<float>(in.sampleDensity);
  const float eta = static_cast<float>(in.viscosity);
  float h = 0.0f;
  switch (in.analysisType) {
    case 0: h = 0.0079375f; break;
    case 1: h = 0.0206375f; break;
    case 2: h = 0.0508f; break;
    default: h = 0.0f; break;
  }
  const float v = std::sqrt(18.0f * 0.01f * eta / ((rhoS - rhoL) * 980.0f));
  const double V = 10000.0 * static_cast<double>(v);
  const auto sq = [](double x) { return x * x; };
  const auto whole = [](double x) { return static_cast<long long>(std::trunc(x)); };
  if (in.analysisType != 0 || !in.adjustHighSpeed || b <= 0.18f)
    return std::max<long long>(whole(sq(V / b) * 100.0 * h), 18000);
  float tA = 2.54f;
  if (whole(sq(V / a) * 253.99999618530273) > 3000) tA = static_cast<float>(sq(a / V) * 30.0);
  if (whole(sq(V / 0.18000000715255737) * 100.0 * h) < 18000) h = static_cast<float>(sq(0.18 / V) * 180.0);
  const double w = std::log10(static_cast<double>(a));
  const double q = std::log10(a / 0.18);
  const double A = std::pow(10.0, w - 0.03614457831325301 * q);
  const double C = std::pow(10.0, w - 0.963855421686747 * q);
  const long long K = whole(sq(V / A) * 100.0 * tA);
  if (b >= A) return whole(sq(V / b) * 100.0 * tA);
  if (b <= C) return whole(sq(V / b) * 100.0 * h);
  const long long G = whole(sq(V / C) * 100.0 * h);
  const double r = std::log10(b / C) / std::log10(A / C);
  const double g = static_cast<double>(G);
  return whole(std::pow(10.0, std::log10(g) - r * std::log10(g / static_cast<double>(K))) + 0.5) + K;
}

}  // namespace

double CAnlCondEstimates::Limit(double value, const CFmtNum& fmt, double low, double high) {
  if (!fmt.IsInRange(value)) return value;
  return std::clamp(value, low, high);
}

std::optional<double> CAnlCondEstimates::LargestSize(const SAnlCondInputs& in) {
  const double difference = in.sampleDensity - in.liquidDensity;
  if (!(difference > 0) || !(in.liquidDensity > 0)) return std::nullopt;
  const double eta = 0.01 * in.viscosity;
  const double d = std::cbrt(18.0 * in.reynolds * 1e12 * eta * eta / (difference * in.liquidDensity * 980.0));
  if (!std::isfinite(d)) return std::nullopt;
  return Limit(d, VedezeStartSizeFmt(), 10.0, 300.0);
}

double CAnlCondEstimates::ReynoldsAtStart(const SAnlCondInputs& in) {
  const double s = in.startSize / 10000.0;
  const double eta = 0.01 * in.viscosity;
  const double re = s * s * s * in.liquidDensity * (in.sampleDensity - in.liquidDensity) * 980.0 / (18.0 * eta * eta);
  if (!std::isfinite(re)) return 0.0;
  return Limit(re, VedezeReynoldsNumberFmt(), 0.01, 10.0);
}

std::optional<long long> CAnlCondEstimates::AnalysisMinutes(const SAnlCondInputs& in) {
  if (!(in.sampleDensity > in.liquidDensity) || !(in.endSize > 0) || !(in.startSize > 0) || !(in.viscosity > 0))
    return std::nullopt;
  return PlannedHundredths(in) / 6000;
}

CStr CAnlCondEstimates::LargestSizeText(const SAnlCondInputs& in) {
  const std::optional<double> d = LargestSize(in);
  return d ? VedezeStartSizeFmt().Format(*d) : CStr(u"XXX");
}

CStr CAnlCondEstimates::ReynoldsText(const SAnlCondInputs& in) {
  return VedezeReynoldsNumberFmt().Format(ReynoldsAtStart(in));
}

CStr CAnlCondEstimates::AnalysisTimeText(const SAnlCondInputs& in) {
  const std::optional<long long> m = AnalysisMinutes(in);
  if (!m) return CStr(u"X:XX");
  std::u16string text = CStr(static_cast<unsigned>(IDS_HOURS_MINUTES)).GetString();
  const std::u16string hours = CStr(std::to_wstring(*m / 60).c_str()).GetString();
  const std::u16string minutes = CStr(std::to_wstring(*m % 60).c_str()).GetString();
  for (const auto& [key, value] : {std::pair{std::u16string(u"%1"), hours}, std::pair{std::u16string(u"%2"), minutes}}) {
    const size_t at = text.find(key);
    if (at != std::u16string::npos) text.replace(at, key.size(), value);
  }
  return CStr(text);
}

}  // namespace NPartlib
