#include "models/ActiveSurfaceCalc.h"

#include <cmath>

#include "models/NumInterpTable.h"
#include "models/NumLinRegress.h"

namespace {
constexpr double kAvogadro = 6.02214129e23;
constexpr double kMolarVolume = 22414;
}  // namespace

SMetalData ComputeOxideData(const CStr& name, double atomicWeight, int metalAtoms, int oxygenAtoms,
                            double percentReduced, double percentOfSample, double crossSection,
                            double stoichiometry, bool defaulted, double density) {
  SMetalData m;
  m.oxideMolecularWeight = metalAtoms * atomicWeight + oxygenAtoms * 15.9994;
  m.atomicWeight = atomicWeight;
  m.reducedFraction = percentReduced / 100;
  m.metalAtoms = metalAtoms;
  m.oxygenAtoms = oxygenAtoms;
  m.percentOfSample = percentOfSample;
  m.name = name;
  m.crossSection = crossSection;
  m.stoichiometry = stoichiometry;
  m.stoichiometryDefaulted = defaulted;
  m.density = density;
  return m;
}

CActiveSurfaceCalc::CActiveSurfaceCalc(const std::vector<SMetalData>& metals) {
  std::vector<const SMetalData*> counting;
  for (const auto& m : metals)
    if (m.oxideMolecularWeight > 0 && m.percentOfSample > 0) counting.push_back(&m);
  for (const auto* m : counting) {
    names_.push_back(m->name);
    if (m->stoichiometryDefaulted) defaulted_.push_back(m->name);
    if (m->density == 0) allDensities_ = false;
  }
  if (counting.size() == 1) {
    const auto& m = *counting[0];
    s_ = m.stoichiometry;
    a_ = m.crossSection;
    rho_ = m.density;
    const double f = m.reducedFraction == 0 || m.metalAtoms == 0 ? 1 : m.reducedFraction;
    w_ = f * m.percentOfSample / 100;
    m_ = m.atomicWeight > 0 ? w_ / m.atomicWeight : 0;
  } else if (counting.size() > 1) {
    double ss = 0, sa = 0, sr = 0;
    for (const auto* m : counting) {
      double b = m->reducedFraction, c = m->metalAtoms;
      if (b == 0) {
        b = 1;
        c = m->oxygenAtoms;
      }
      const double a = m->percentOfSample * 0.01 * b;
      w_ += a;
      const double mol = c * a / m->oxideMolecularWeight;
      m_ += mol;
      ss += mol * m->stoichiometry;
      sa += mol * m->crossSection;
      sr += mol * m->density;
    }
    if (m_ > 1e-30) {
      s_ = ss / m_;
      a_ = sa / m_;
      rho_ = sr / m_;
    }
  }
}

double CActiveSurfaceCalc::MetalSurfaceArea(double x) const {
  return x * s_ / kMolarVolume * kAvogadro * a_ / 1e18;
}

double CActiveSurfaceCalc::MetalSurfaceAreaPerMetal(double x) const {
  return w_ < 1e-30 ? 0 : MetalSurfaceArea(x) / w_;
}

double CActiveSurfaceCalc::Dispersion(double x) const {
  return m_ < 1e-30 ? 0 : x * s_ / kMolarVolume * 100 / m_;
}

double CActiveSurfaceCalc::CrystalliteSize(double x, double k) const {
  const double area = MetalSurfaceAreaPerMetal(x);
  if (w_ < 1e-30 || area == 0 || rho_ == 0) return 0;
  return k * 1e10 / (rho_ * 1e6 * area);
}

void CIsostere::AddIsotherm(const CNumVector<double>& pressures, const CNumVector<double>& loadings,
                            double temperature) {
  CNumInterpTable table(CNumInterpTable::kAkima);
  table.SetData(pressures, loadings);
  const uint32_t n = table.GetCount();
  if (n == 0) return;
  const auto& p = table.GetX();
  const auto& q = table.GetY();
  const double lo = std::min(q[0], q[n - 1]), hi = std::max(q[0], q[n - 1]);
  if (loading_ < lo || loading_ > hi) return;
  uint32_t i = 0;
  while (i < n && q[i] < loading_) ++i;
  if (i >= n) return;
  double mid;
  if (i == 0) {
    mid = p[0];
  } else {
    double a = p[i - 1], b = p[i];
    if (b - a < 1e-9) return;
    mid = (a + b) / 2;
    // Bounded: the bracket halves each step, 200 steps take any width below 1e-9.
    for (int step = 0; step < 200 && b - a >= 1e-9; ++step) {
      mid = (a + b) / 2;
      const double d = loading_ - table.Evaluate(mid);
      if (std::fabs(d) <= 1e-6) break;
      if (d > 0)
        a = mid;
      else
        b = mid;
    }
  }
  if (mid > 0) {
    pressures_.Append(mid);
    temperatures_.Append(temperature);
  }
}

CIsostereCalc::CIsostereCalc(const CIsostere& iso) : loading_(iso.GetLoading()) {
  const auto& p = iso.GetPressures();
  const auto& t = iso.GetTemperatures();
  for (uint32_t i = 0; i < std::min(p.GetCount(), t.GetCount()); ++i) {
    if (t[i] == 0) continue;  // no 1/T
    points_.emplace_back(1 / t[i], p[i] > 0 ? std::log(p[i]) : 1e-9);
  }
  if (points_.size() < 2) return;
  CNumLinRegress reg(CNumLinRegress::kLine);
  for (const auto& pt : points_) reg.Add(pt.first, pt.second);
  reg.ScaleByResidualVariance();
  slope_ = reg.Slope();
  intercept_ = reg.Intercept();
  slopeError_ = std::sqrt(reg.SlopeErrorFactor());
}

CDynamicHeatCalc::CDynamicHeatCalc(const std::vector<std::pair<double, double>>& peaks) {
  for (const auto& [tm, beta] : peaks) {
    if (tm == 0 || !(beta > 0)) continue;
    x_.Append(1 / tm);
    y_.Append(std::log(tm * tm / beta));
  }
  if (x_.GetCount() < 2) return;
  CNumLinRegress reg(static_cast<int32_t>(x_.GetCount()), x_.GetData(), y_.GetData(),
                     CNumLinRegress::kLine);
  reg.ScaleByResidualVariance();
  slope_ = reg.Slope();
  slopeError_ = std::sqrt(reg.SlopeErrorFactor());
  intercept_ = reg.Intercept();
  interceptError_ = std::sqrt(reg.InterceptErrorFactor());
  r_ = reg.CorrelationCoefficient();
  heat_ = slope_ * 1e-10 * 8.31441e7;
  heatError_ = slopeError_ * 1e-10 * 8.31441e7;
}
