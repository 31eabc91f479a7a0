#include "models/GasEOS.h"

#include <cmath>
#include <complex>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>

// The coefficient files of models/gasdata, built into the library.
extern const char* const kGasDataFiles[];
extern const unsigned kGasDataFilesCount;

namespace {

using Cx = std::complex<double>;

template <class N>
N PowI(N x, double d) {
  // Integer exponents (the density exponents) multiply exactly.
  const int k = static_cast<int>(d);
  if (static_cast<double>(k) == d && k >= 0) {
    N r = 1.0;
    for (int i = 0; i < k; ++i) r *= x;
    return r;
  }
  return std::pow(x, d);
}

}  // namespace

template <class N>
N CGasEOS::AlpharT(N delta, double tau) const {
  N a = 0.0;
  for (const auto& p : power_) {
    N term = p.n * std::pow(tau, p.t) * PowI(delta, p.d);
    if (p.l > 0) term *= std::exp(-PowI(delta, p.l));
    a += term;
  }
  for (const auto& g : gauss_) {
    const N dd = delta - g.eps;
    const double dt = tau - g.gamma;
    a += g.n * PowI(delta, g.d) * std::pow(tau, g.t) * std::exp(-g.eta * dd * dd - g.beta * dt * dt);
  }
  for (const auto& q : nonAnalytic_) {
    const N dm1 = delta - 1.0;
    const N sq = dm1 * dm1;
    const N theta = (1.0 - tau) + q.A * std::pow(sq, 1.0 / (2 * q.beta));
    const N big = theta * theta + q.B * std::pow(sq, q.a);
    const N psi = std::exp(-q.C * sq - q.D * (tau - 1) * (tau - 1));
    a += q.n * std::pow(big, q.b) * delta * psi;
  }
  return a;
}

double CGasEOS::Alphar(double rho, double t) const { return AlpharT<double>(rho / rhoRed_, tRed_ / t); }

double CGasEOS::DeltaAlpharDelta(double rho, double t) const {
  // Complex-step derivative: exact to rounding, no cancellation.
  const double delta = rho / rhoRed_;
  const double h = 1e-30 * std::max(1.0, delta);
  const Cx v = AlpharT<Cx>(Cx(delta, h), tRed_ / t);
  return delta * v.imag() / h;
}

double CGasEOS::Pressure(double rho, double t) const { return rho * r_ * t * Z(rho, t); }

double CGasEOS::DPressureDRho(double rho, double t) const {
  const double h = std::max(rho * 1e-6, 1e-9);
  return (Pressure(rho + h, t) - Pressure(rho - h, t)) / (2 * h);
}

double CGasEOS::Gibbs(double rho, double t) const {
  return r_ * t * (std::log(rho) + Alphar(rho, t) + DeltaAlpharDelta(rho, t));
}

double CGasEOS::SecondVirial(double t) const {
  // B = lim (Z - 1) / rho, taken at a density where the quadratic term is negligible.
  const double rho = 1e-3 * rhoRed_;
  const double z1 = DeltaAlpharDelta(rho, t), z2 = DeltaAlpharDelta(2 * rho, t);
  return (4 * z1 - z2) / (2 * rho);  // removes the C rho^2 term
}

bool CGasEOS::GasDensity(double p, double t, double& rho) const {
  if (!(p > 0) || !(t > 0)) return false;
  double x = p / (r_ * t);
  for (int i = 0; i < 100; ++i) {
    const double f = Pressure(x, t) - p;
    const double d = DPressureDRho(x, t);
    if (!(d > 0)) return false;  // past the vapour spinodal
    double step = f / d;
    if (step > 0.5 * x) step = 0.5 * x;
    if (step < -0.5 * x) step = -0.5 * x;
    x -= step;
    if (std::fabs(step) < 1e-13 * x) {
      // A root on a falling branch of the isotherm is no gas root.
      if (!(DPressureDRho(x, t) > 0)) return false;
      // Below Tc a gas root lies below the critical density.
      if (t < tc_ && x >= rhoc_) return false;
      rho = x;
      return true;
    }
  }
  return false;
}

double CGasEOS::GasZ(double p, double t) const {
  double rho = 0;
  return GasDensity(p, t, rho) ? Z(rho, t) : 0.0;
}

bool CGasEOS::SolveSaturation(double t, double& rl, double& rv) const {
  for (int i = 0; i < 200; ++i) {
    const double pl = Pressure(rl, t), pv = Pressure(rv, t);
    const double gl = Gibbs(rl, t), gv = Gibbs(rv, t);
    const double dpl = DPressureDRho(rl, t), dpv = DPressureDRho(rv, t);
    const double f1 = pl - pv, f2 = gl - gv;
    // dg/drho = (dp/drho) / rho at constant T.
    const double j11 = dpl, j12 = -dpv, j21 = dpl / rl, j22 = -dpv / rv;
    const double det = j11 * j22 - j12 * j21;
    if (det == 0 || !std::isfinite(det)) return false;
    const double dl = (f1 * j22 - j12 * f2) / det;
    const double dv = (j11 * f2 - j21 * f1) / det;
    // Damped steps keep both densities on their own branch.
    const double sl = std::min(1.0, 0.2 * rl / std::max(std::fabs(dl), 1e-300));
    const double sv = std::min(1.0, 0.5 * rv / std::max(std::fabs(dv), 1e-300));
    const double s = std::min(sl, sv);
    rl -= s * dl;
    rv -= s * dv;
    if (!(rv > 0) || !(rl > rv)) return false;
    if (std::fabs(dl) < 1e-12 * rl && std::fabs(dv) < 1e-12 * rv) return true;
  }
  return false;
}

bool CGasEOS::Saturation(double t, double& p, double& rhoL, double& rhoV) const {
  if (!(t > 0) || t >= tc_) return false;
  double rl = 0, rv = 0;
  if (t >= tt_) {
    rl = AncillaryRhoL(t);
    rv = AncillaryRhoV(t);
    if (!(rl > rv) || !(rv > 0) || !SolveSaturation(t, rl, rv)) return false;
  } else {
    // Below the triple point (the supercooled liquid) the ancillary equations
    // do not hold: the solution is carried down from the triple point.
    rl = AncillaryRhoL(tt_);
    rv = AncillaryRhoV(tt_);
    if (!SolveSaturation(tt_, rl, rv)) return false;
    const int steps = static_cast<int>(std::ceil((tt_ - t) / 0.5));
    for (int k = 1; k <= steps; ++k) {
      const double tk = tt_ - (tt_ - t) * k / steps;
      if (!SolveSaturation(tk, rl, rv)) return false;
    }
  }
  p = Pressure(rv, t);
  rhoL = rl;
  rhoV = rv;
  return p > 0 && std::isfinite(p);
}

bool CGasEOS::SaturationTemperature(double p, double& t) const {
  if (!(p > 0) || p >= pc_) return false;
  // Secant steps on ln p against 1/T, started from the ancillary equation.
  double lo = 0.5 * tt_, hi = tc_ * (1 - 1e-6);
  double t0 = 0.5 * (tt_ + tc_);
  for (int i = 0; i < 60; ++i) {
    double ps, rl, rv;
    if (!Saturation(t0, ps, rl, rv)) ps = AncillaryPsat(t0);
    if (ps < p) lo = t0; else hi = t0;
    const double t1 = t0 * (1 + 1e-6);
    double ps1, rl1, rv1;
    if (!Saturation(t1, ps1, rl1, rv1)) ps1 = AncillaryPsat(t1);
    const double slope = (std::log(ps1) - std::log(ps)) / (1 / t1 - 1 / t0);
    double next = 1 / (1 / t0 + (std::log(p) - std::log(ps)) / slope);
    if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
    if (std::fabs(next - t0) < 1e-10 * t0) {
      t = next;
      return true;
    }
    t0 = next;
  }
  return false;
}

double CGasEOS::SublimationPressure(double t) const {
  if (!(t > 0) || t > tt_) return 0;
  if (!sublimation_.empty()) {
    const double th = 1 - t / tt_;
    double s = 0;
    for (const auto& a : sublimation_) s += a.n * std::pow(th, a.t);
    return pt_ * std::exp(tt_ / t * s);
  }
  if (sublimationEnthalpy_ > 0) return pt_ * std::exp(-sublimationEnthalpy_ / r_ * (1 / t - 1 / tt_));
  return 0;
}

double CGasEOS::SurfaceTension(double t) const {
  if (!(t > 0) || t >= tc_) return 0;
  double s = 0;
  for (const auto& a : surface_) s += a.n * std::pow(1 - t / tc_, a.t);
  return 1000 * s;
}

double CGasEOS::AncillaryPsat(double t) const {
  const double th = 1 - t / tc_;
  double s = 0;
  for (const auto& a : psatAnc_) s += a.n * std::pow(std::fabs(th), a.t);
  return pc_ * std::exp(tc_ / t * s);
}

double CGasEOS::AncillaryRhoL(double t) const {
  const double th = 1 - t / tc_;
  double s = 0;
  for (const auto& a : rhoLAnc_) s += a.n * std::pow(std::fabs(th), a.t);
  return rhoc_ * (1 + s);
}

double CGasEOS::AncillaryRhoV(double t) const {
  const double th = 1 - t / tc_;
  double s = 0;
  for (const auto& a : rhoVAnc_) s += a.n * std::pow(std::fabs(th), a.t);
  return rhoc_ * std::exp(tc_ / t * s);
}

bool CGasEOS::Parse(std::string_view text, std::string& error) {
  std::istringstream in{std::string(text)};
  std::string line;
  int lineNo = 0;
  auto fail = [&](const std::string& what) {
    error = "line " + std::to_string(lineNo) + ": " + what;
    return false;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream ls(line);
    ls.imbue(std::locale::classic());
    std::string key;
    ls >> key;
    if (key.empty()) continue;
    auto numbers = [&](size_t n, std::vector<double>& v) {
      v.assign(n, 0);
      for (auto& x : v)
        if (!(ls >> x)) return false;
      std::string rest;
      return !(ls >> rest);
    };
    auto rest = [&]() {
      std::string r;
      std::getline(ls >> std::ws, r);
      return r;
    };
    std::vector<double> v;
    if (key == "name") name_ = rest();
    else if (key == "mnemonic") mnemonic_ = rest();
    else if (key == "source") source_ = rest();
    else {
      static const std::map<std::string, size_t> arity = {
          {"molar_mass", 1}, {"gas_constant", 1}, {"atoms", 1}, {"T_reducing", 1}, {"rho_reducing", 1},
          {"Tc", 1}, {"pc", 1}, {"rhoc", 1}, {"Tt", 1}, {"pt", 1}, {"power", 4}, {"gauss", 7},
          {"nonanalytic", 8}, {"psat_ancillary", 2}, {"rhol_ancillary", 2}, {"rhov_ancillary", 2},
          {"sublimation", 2}, {"sublimation_enthalpy", 1}, {"surface_tension", 2}};
      auto it = arity.find(key);
      if (it == arity.end()) return fail("unknown key " + key);
      if (!numbers(it->second, v)) return fail("expected " + std::to_string(it->second) + " numbers after " + key);
      if (key == "molar_mass") molarMass_ = v[0];
      else if (key == "gas_constant") r_ = v[0];
      else if (key == "atoms") atoms_ = static_cast<int>(v[0]);
      else if (key == "T_reducing") tRed_ = v[0];
      else if (key == "rho_reducing") rhoRed_ = v[0];
      else if (key == "Tc") tc_ = v[0];
      else if (key == "pc") pc_ = v[0];
      else if (key == "rhoc") rhoc_ = v[0];
      else if (key == "Tt") tt_ = v[0];
      else if (key == "pt") pt_ = v[0];
      else if (key == "power") power_.push_back({v[0], v[1], v[2], v[3]});
      else if (key == "gauss") gauss_.push_back({v[0], v[1], v[2], v[3], v[4], v[5], v[6]});
      else if (key == "nonanalytic") nonAnalytic_.push_back({v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]});
      else if (key == "psat_ancillary") psatAnc_.push_back({v[0], v[1]});
      else if (key == "rhol_ancillary") rhoLAnc_.push_back({v[0], v[1]});
      else if (key == "rhov_ancillary") rhoVAnc_.push_back({v[0], v[1]});
      else if (key == "sublimation") sublimation_.push_back({v[0], v[1]});
      else if (key == "sublimation_enthalpy") sublimationEnthalpy_ = v[0];
      else if (key == "surface_tension") surface_.push_back({v[0], v[1]});
    }
  }
  if (mnemonic_.empty() || !(molarMass_ > 0) || !(tRed_ > 0) || !(rhoRed_ > 0) || !(tc_ > 0) || !(pc_ > 0) ||
      !(rhoc_ > 0) || power_.empty())
    return fail("incomplete equation (mnemonic, molar mass, reducing and critical values, terms)");
  return true;
}

namespace {
struct SLibrary {
  std::vector<std::unique_ptr<CGasEOS>> eos;
  std::vector<std::string> mnemonics;
};
const SLibrary& Library() {
  static const SLibrary lib = [] {
    SLibrary l;
    for (unsigned i = 0; i < kGasDataFilesCount; ++i) {
      auto e = std::make_unique<CGasEOS>();
      std::string error;
      if (!e->Parse(kGasDataFiles[i], error)) continue;  // a build-time file: its test reports the line
      l.mnemonics.push_back(e->GetMnemonic());
      l.eos.push_back(std::move(e));
    }
    return l;
  }();
  return lib;
}
}  // namespace

const CGasEOS* CGasEOS::Find(std::string_view mnemonic) {
  for (const auto& e : Library().eos)
    if (e->GetMnemonic() == mnemonic) return e.get();
  return nullptr;
}

const std::vector<std::string>& CGasEOS::Mnemonics() { return Library().mnemonics; }

double CGasEOSCompressibility::LookupZ(double pressureMmHg, double temperature) {
  if (pressureMmHg <= 0) return 1.0;
  return eos_.GasZ(pressureMmHg * kPascalPerMmHg, temperature);
}

bool CGasEOSCompressibility::GetSaturationPressure(double& pressureMmHg, double temperature, bool sublimation) {
  if (sublimation) {
    const double p = eos_.SublimationPressure(temperature);
    if (!(p > 0)) return false;
    pressureMmHg = p / kPascalPerMmHg;
    return true;
  }
  double p, rl, rv;
  if (!eos_.Saturation(temperature, p, rl, rv)) return false;
  pressureMmHg = p / kPascalPerMmHg;
  return true;
}

bool CGasEOSCompressibility::GetSaturationTemperature(double& temperature, double pressureMmHg, bool sublimation) {
  const double p = pressureMmHg * kPascalPerMmHg;
  if (sublimation && eos_.HasSublimation() && p < eos_.GetPt()) {
    // The sublimation curve rises with T: bisection between 1 K and the triple point.
    double lo = 1, hi = eos_.GetTt();
    for (int i = 0; i < 200 && hi - lo > 1e-10 * hi; ++i) {
      const double mid = 0.5 * (lo + hi);
      (eos_.SublimationPressure(mid) < p ? lo : hi) = mid;
    }
    temperature = 0.5 * (lo + hi);
    return true;
  }
  return eos_.SaturationTemperature(p, temperature);
}

double CGasEOSCompressibility::GetLiquidMolarVolume(double temperature) {
  double p, rl, rv;
  if (!eos_.Saturation(temperature, p, rl, rv)) return 0;
  return 1e6 / rl;
}

double CGasEOSCompressibility::GetCriticalPressure() const { return eos_.GetPc() / kPascalPerMmHg; }
