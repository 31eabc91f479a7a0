// The free-space value objects of the data reduction built from the
// collected free space, and the quantity adsorbed of the quasi-equilibrium
// method.
#include <cmath>

#include "gasads/FreeSpaceFormulas.h"
#include "gasads/GasCollFreespace.h"
#include "models/FreeSpace.h"
#include "models/PoAndT.h"

namespace {

constexpr double K = CGasCollFreespace::kT0;
constexpr double kRef = CGasCollFreespace::kWarmReference;

bool UsableTemperature(double t) { return t > 0 && std::isfinite(t); }

// The temperature part of a source as a source without Po, for the
// calculated free space that is built on one.
class CTemperaturesOnly : public CPoAndT {
 public:
  explicit CTemperaturesOnly(const CTemperatureInfo& t)
      : ambient_(t.GetAmbientTemperature()), analysis_(t.GetAnalysisTemperature()) {}
  double GetPoAt(const uint32_t&) const override { return 0; }
  double GetAveragePo() const override { return 0; }
  double GetAmbientTemperature() const override { return ambient_; }
  double GetAnalysisTemperature() const override { return analysis_; }

 private:
  double ambient_, analysis_;
};

}  // namespace

double FreeSpaceGasAmount(double warm, double cold, double p, double t, double alpha, double e, double c) {
  double d = cold;
  if (std::fabs(t - kRef) >= 1e-6) d = std::min(cold, (cold - warm) / (1 - t / kRef));
  if (d < 0) d = 0;
  if (t > 170) e = c = 0;
  return ((d * p * alpha) * (1 - e) + (cold - d * c)) * (p / K) * K / 760;
}

void CGasCollFreespace::BuildCalculatedFreeSpace(std::shared_ptr<CFreeSpace>& out, double m, double rho, double c,
                                                 const CTemperatureInfo& temps, bool tubeFlag) const {
  const double ta = temps.GetAnalysisTemperature();
  const double port = portVolume.GetValue();
  if (tubeFlag && useOwnTubeData != 0) {
    const double vw = tubeData.GetWarmZoneVolume(), vc = tubeData.GetColdZoneVolume();
    double warm = 0, cold = 0;
    // Without an analysis temperature there is no cold zone to speak of: both
    // stay 0 rather than a division by zero.
    if (UsableTemperature(ta)) CalcFreeSpaceFromVolumes(vw, vc, ta, warm, cold);
    out = std::make_shared<CFreeSpace>(warm, cold, c, port);
    return;
  }
  if (method == kFreeSpaceCalculatedCorrection) {
    double warm = 0, cold = 0;
    CalcColdFreeSpaceCorrection(m, rho, ta, correction.GetValue(), warm, cold);
    out = std::make_shared<CFreeSpace>(warm, cold, c, port);
    return;
  }
  if (!tubeLink_) {
    out = std::make_shared<CEnteredFreeSpace>(enteredWarm.GetValue(), enteredCold.GetValue(), c, port);
    return;
  }
  if (tubeLink_->GetFreeSpaceSource() == 0) {
    const double v = rho > 0 ? m / rho : m;
    const double vw = tubeLink_->GetWarmZoneVolume(), vc = tubeLink_->GetColdZoneVolume();
    double warm = 0, cold = 0;
    if (UsableTemperature(ta)) CalcFreeSpaceFromVolumeDifference(vw, vc, v, ta, warm, cold);
    out = std::make_shared<CFreeSpace>(warm, cold, c, port);
    return;
  }
  out = std::make_shared<CCalculatedFreeSpace>(CTemperaturesOnly(temps), tubeLink_->WarmFreeSpace.GetValue(),
                                               tubeLink_->ColdFreeSpace.GetValue(), m, rho, c, port);
}

std::shared_ptr<CFreeSpace> CGasCollFreespace::MakeFreeSpace(uint16_t m, double mass, double rho, double c,
                                                             const CTemperatureInfo& temps, uint16_t subMethod) const {
  if (m == kFreeSpaceQuasiEquilibrium) m = subMethod;
  const double port = portVolume.GetValue();
  switch (m) {
    case kFreeSpaceMeasured:
    case kFreeSpaceMeasuredEntered:
    case kFreeSpaceMeasuredAfter:
      return std::make_shared<CMeasuredFreeSpace>(measuredWarm.GetValue(), measuredCold.GetValue(), c, port);
    case kFreeSpaceEntered:
      return std::make_shared<CEnteredFreeSpace>(enteredWarm.GetValue(), enteredCold.GetValue(), c, port);
    case kFreeSpaceCalculated:
    case kFreeSpaceCalculatedCorrection: {
      std::shared_ptr<CFreeSpace> out;
      BuildCalculatedFreeSpace(out, mass, rho, c, temps, false);
      return out;
    }
    default:
      return std::make_shared<CFreeSpace>(0.0, 0.0, c, port);
  }
}

std::shared_ptr<CFreeSpace> CGasCollFreespace::MakeCurrentFreeSpace(double m, double rho, double c,
                                                                    const CTemperatureInfo& temps) const {
  return MakeFreeSpace(method, m, rho, c, temps, kFreeSpaceEntered);
}

std::shared_ptr<CFreeSpace> CGasCollFreespace::MakeFreeSpaceForMethod(uint16_t m, double mass, double rho, double c,
                                                                      const CTemperatureInfo& temps) const {
  return MakeFreeSpace(m, mass, rho, c, temps, kFreeSpaceEntered);
}

bool CGasCollFreespace::IsFreeSpaceUsable(const CFreeSpace& model, double m, double rho, double c,
                                          const CTemperatureInfo& temps) const {
  if (!model.IsValid()) return false;
  if (method != kFreeSpaceQuasiEquilibrium) return true;
  std::shared_ptr<CFreeSpace> fs0, fs1;
  BuildCalculatedFreeSpace(fs0, m, rho, c, temps, false);
  BuildCalculatedFreeSpace(fs1, m, rho, c, temps, true);
  return fs0 && fs1 && fs0->IsValid() && fs1->IsValid();
}

void CGasCollFreespace::ComputeQuasiEquilibriumUptake(std::vector<double>& out, const std::vector<double>& dosed,
                                                      const std::vector<double>& pressures,
                                                      const std::vector<uint32_t>& timesMs, double m, double rho,
                                                      double c, const CTemperatureInfo& temps, double alpha,
                                                      double e) const {
  out.clear();
  // Without a positive mass there is no quantity per gram: the caller gets
  // no values rather than infinities.
  if (method != kFreeSpaceQuasiEquilibrium || table.IsEmpty() || !(m > 0)) return;
  const double ta = temps.GetAnalysisTemperature();
  std::shared_ptr<CFreeSpace> fs0, fs1;
  BuildCalculatedFreeSpace(fs0, m, rho, c, temps, false);
  BuildCalculatedFreeSpace(fs1, m, rho, c, temps, true);
  if (!fs0->IsValid() || !fs1->IsValid()) return;
  out.resize(dosed.size());
  for (size_t i = 0; i < dosed.size(); ++i) {
    const double p = i < pressures.size() ? pressures[i] : 0;
    const uint32_t t = i < timesMs.size() ? timesMs[i] : 0;
    const double v = FreeSpaceGasAmount(fs0->GetWarm(true), fs0->GetCold(true), p, ta, alpha, e, fs0->GetFactor());
    const uint16_t k = static_cast<uint16_t>(std::min<uint32_t>(t / 60000, 0xFFFF));
    const double b = table.PressureAt(k);
    const double j = FreeSpaceGasAmount(fs1->GetWarm(true), fs1->GetCold(true), b, ta, alpha, e, fs1->GetFactor());
    const double den = (b * alpha + 1) * b;
    // A table pressure of 0 gives no ratio: the point is taken as it stands.
    const double ratio = den != 0 ? ((p * alpha + 1) * p) / den : 0;
    const double n = table.AmountAt(k);
    out[i] = (dosed[i] - ((n - j) * ratio + v)) / m;
  }
}

double CGasCollFreespace::GetNonIdealityFactor() const {
  if (method == kFreeSpaceCalculated && tubeLink_ && tubeLink_->GetFreeSpaceSource() == 1)
    return tubeLink_->NonIdeality.GetValue();
  return nonIdealityFactor.GetValue();
}
