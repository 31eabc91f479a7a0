#include "pycnometry/PycCalculations.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <string>

#include "core/FormatText.h"
#include "core/Log.h"
#include "models/GasEOS.h"
#include "pycnometry/PycQuantities.h"
#include "pycnometry/PycSampleGeometry.h"

namespace NPyc {

namespace {

constexpr double kQuarterPi = 0.7853981633974483;
constexpr double kPi = 3.141592653589793;
constexpr double kWaterAt60F = 0.999017;
constexpr double kPascalPerPsi = 6894.7572931783;
// 273.15 as the instruments' single-precision constant.
constexpr double kKelvinOffset = 273.1499938964844;
enum : unsigned { IDS_Z_NOT_EVALUABLE = 24139 };

template <class F>
std::vector<double> Each(const std::vector<double>& v, F f) {
  std::vector<double> out;
  out.reserve(v.size());
  for (double x : v) out.push_back(f(x));
  return out;
}

template <class F>
std::vector<double> EachWithT(const std::vector<double>& v, const std::vector<double>& t, F f) {
  const size_t n = std::min(v.size(), t.size());
  std::vector<double> out;
  out.reserve(n);
  for (size_t i = 0; i < n; ++i) out.push_back(f(v[i], t[i]));
  return out;
}

// The mnemonic of the reference equation for a gas named in free text.
std::string GasMnemonic(const CStr& gas) {
  std::string s = gas.ToUtf8();
  std::string key;
  for (char c : s)
    if (!std::isspace(static_cast<unsigned char>(c))) key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  struct SName {
    const char* text;
    const char* mnemonic;
  };
  static const SName kNames[] = {{"he", "He"},          {"helium", "He"},   {"n2", "N2"},
                                 {"nitrogen", "N2"},    {"ar", "Ar"},       {"argon", "Ar"},
                                 {"kr", "Kr"},          {"krypton", "Kr"},  {"co2", "CO2"},
                                 {"carbondioxide", "CO2"}};
  for (const SName& n : kNames)
    if (key == n.text) return n.mnemonic;
  return std::string();
}

}  // namespace

CDensityCalc::CDensityCalc(double mass, const SMaterialProperties& m)
    : sampleMass(mass),
      referenceDensity(m.ReferenceDensity()),
      solidsDensity(m.solidsDensity),
      liquidDensity(m.liquidDensity) {}

double CDensityCalc::Density(double v) const { return v > 0 ? sampleMass / v : 0.0; }

double CDensityCalc::Correction60F(double t) {
  const double f = t * 1.8 + 32;
  return 4.498813e-8 * f * f - 0.0003548988118 * f + 1.0211326242;
}

double CDensityCalc::DensityAt60F(double v, double t) const {
  const double v60 = VolumeAt60F(v, t);
  return v60 > 0 ? sampleMass / v60 : 0.0;
}

double CDensityCalc::SpecificGravity60F(double v, double t) const {
  return VolumeAt60F(v, t) > 0 ? DensityAt60F(v, t) / kWaterAt60F : 0.0;
}

double CDensityCalc::SpecificGravity(double v, double t) const { return Density(v) / WaterDensity(t); }

double CDensityCalc::Porosity(double v) const {
  const double rho = Density(v);
  if (!(v > 0) || !(rho > 0)) return 0.0;
  return (1 - referenceDensity / rho) * 100;
}

double CDensityCalc::PoreVolume(double v) const {
  const double rho = Density(v);
  const double d = referenceDensity * rho;
  return d > 0 ? (rho - referenceDensity) / d : 0.0;
}

double CDensityCalc::Concentration(double v) const {
  const double rho = Density(v);
  const double span = solidsDensity - liquidDensity;
  if (!HasValidConcentration() || !(span > 0) || !(rho > 0)) return 0.0;
  return (1 - liquidDensity / rho) * (solidsDensity / span) * 100;
}

std::vector<double> CDensityCalc::Densities(const std::vector<double>& v) const {
  return Each(v, [this](double x) { return Density(x); });
}
std::vector<double> CDensityCalc::Porosities(const std::vector<double>& v) const {
  return Each(v, [this](double x) { return Porosity(x); });
}
std::vector<double> CDensityCalc::PoreVolumes(const std::vector<double>& v) const {
  return Each(v, [this](double x) { return PoreVolume(x); });
}
std::vector<double> CDensityCalc::Concentrations(const std::vector<double>& v) const {
  if (!HasValidConcentration()) return std::vector<double>(v.size(), 0.0);
  return Each(v, [this](double x) { return Concentration(x); });
}
std::vector<double> CDensityCalc::VolumesAt60F(const std::vector<double>& v, const std::vector<double>& t) const {
  return EachWithT(v, t, [this](double x, double c) { return VolumeAt60F(x, c); });
}
std::vector<double> CDensityCalc::DensitiesAt60F(const std::vector<double>& v, const std::vector<double>& t) const {
  return EachWithT(v, t, [this](double x, double c) { return DensityAt60F(x, c); });
}
std::vector<double> CDensityCalc::SpecificGravities60F(const std::vector<double>& v,
                                                       const std::vector<double>& t) const {
  return EachWithT(v, t, [this](double x, double c) { return SpecificGravity60F(x, c); });
}
std::vector<double> CDensityCalc::SpecificGravities(const std::vector<double>& v, const std::vector<double>& t) const {
  return EachWithT(v, t, [this](double x, double c) { return SpecificGravity(x, c); });
}

CNumStats CDensityCalc::RunStatistics(const std::vector<double>& values) {
  CNumStats s;
  for (double x : values) s.Add(x);
  return s;
}

CNumStats CDensityCalc::RunStatisticsIncluded(const std::vector<double>& values, const std::vector<uint8_t>& excluded) {
  return RunStatisticsIncludedFlags(values, excluded.data(), excluded.size());
}

std::vector<uint8_t> CDensityCalc::FailedRuns(const std::vector<double>& volumes) {
  std::vector<uint8_t> failed(volumes.size(), 0);
  for (size_t r = 0; r < volumes.size(); ++r) failed[r] = volumes[r] > 0 && std::isfinite(volumes[r]) ? 0 : 1;
  return failed;
}

std::vector<uint8_t> CDensityCalc::LeftOutRuns(const std::vector<double>& volumes, const std::vector<uint8_t>& excluded) {
  std::vector<uint8_t> out = FailedRuns(volumes);
  for (size_t r = 0; r < out.size() && r < excluded.size(); ++r) out[r] = out[r] || excluded[r] != 0 ? 1 : 0;
  return out;
}

CNumStats CDensityCalc::RunStatisticsIncludedFlags(const std::vector<double>& values, const uint8_t* excluded,
                                                   size_t count) {
  CNumStats s;
  // A run without an exclusion byte counts as included.
  for (size_t i = 0; i < values.size(); ++i)
    if (!excluded || i >= count || excluded[i] == 0) s.Add(values[i]);
  return s;
}

double CSimpleVolumeCalc::Volume(double p1, double p2) const {
  if (p1 == p2) return 0.0;
  const double r = p1 / p2 - 1;
  if (fillExpansionFirst) return cellVolume - r * expansionVolume - cupVolume;
  return cellVolume - expansionVolume / r - cupVolume;
}

double GasCompressibility(const CStr& gas, double kelvin, double pascal) {
  const std::string mnemonic = GasMnemonic(gas);
  const CGasEOS* eos = mnemonic.empty() ? nullptr : CGasEOS::Find(mnemonic);
  if (!eos) return std::numeric_limits<double>::infinity();
  const double z = eos->GasZ(pascal, kelvin);
  return std::isfinite(z) && z > 0 ? z : std::numeric_limits<double>::infinity();
}

CRealGasVolumeCalc::CRealGasVolumeCalc(const CStr& gas, uint16_t fillMode, const SCalibration& calibration,
                                       std::vector<SPycInsertVolume> inserts)
    : gas_(gas), fillMode_(fillMode), calibration_(calibration), inserts_(std::move(inserts)) {
  z_ = [gas](double kelvin, double pascal) { return GasCompressibility(gas, kelvin, pascal); };
}

double CRealGasVolumeCalc::Corrected(double psi, double kelvin) const {
  const double z = z_(kelvin, psi * kPascalPerPsi);
  if (std::isfinite(z) && z != 0) return psi / z;
  // Used as for an ideal gas, said once per calculation.
  if ((*fallbacks_)++ == 0) LogWarning(CStr(FormatFromStringId(IDS_Z_NOT_EVALUABLE) % gas_.ToWide()));
  return psi;
}

double CRealGasVolumeCalc::Volume(double p0, double p1, double p2, double t) const {
  const double tk = t + kKelvinOffset;
  const double q0 = Corrected(p0, tk);
  const double q1 = Corrected(p1, tk);
  const double q2 = Corrected(p2, tk);
  if (std::fabs(q1 - q2) > std::fabs(q2 - q0) * 1000000) return 0.0;
  // Equal corrected fill and expansion pressures give no volume, as in the
  // simple form (the ratio below would divide by zero).
  if (q1 == q2) return 0.0;
  const double o = (q2 - q0) / (q1 - q2);
  if (o == 0) return 0.0;
  const double f = (t - calibration_.temperature) * (3 * calibration_.thermalExpansion) + 1;
  double v = 0;
  if (fillMode_ == 0) v = f * calibration_.cellVolume[0] - f * calibration_.expansionVolume[0] * o;
  else if (fillMode_ == 1) v = f * calibration_.cellVolume[1] - f * calibration_.expansionVolume[1] / o;
  else return 0.0;
  for (const SPycInsertVolume& i : inserts_) v -= ((t - i.temperature) * (3 * i.thermalExpansion) + 1) * i.volume;
  return v;
}

void CFoamGeometryCalc::SetCube(double side, int32_t pieces) {
  cubeSide = side;
  pieceCount = pieces;
  geometricVolume = side * side * side * pieces;
}

void CFoamGeometryCalc::SetCylinder(double d, double l, int32_t pieces) {
  cylinderDiameter = d;
  cylinderLength = l;
  pieceCount = pieces;
  geometricVolume = kQuarterPi * d * d * l * pieces;
}

void CFoamGeometryCalc::SetBlock(double a, double b, double c, int32_t pieces) {
  blockSide1 = a;
  blockSide2 = b;
  blockSide3 = c;
  pieceCount = pieces;
  geometricVolume = a * b * c * pieces;
}

void CFoamGeometryCalc::SetCubeSurface(int k) { surfaceArea = cubeSide * cubeSide * (6 - k) * pieceCount; }

void CFoamGeometryCalc::SetCylinderSurface(int k) {
  const double d = cylinderDiameter;
  surfaceArea = (kQuarterPi * d * d * (2 - k) + kPi * d * cylinderLength) * pieceCount;
}

void CFoamGeometryCalc::SetBlockSurface(int large, int small, int other) {
  const double a = blockSide1, b = blockSide2, c = blockSide3;
  surfaceArea = (c * a * (2 - large) + c * b * (2 - small) + b * a * (2 - other)) * pieceCount;
}

void CFoamGeometryCalc::Fill(const SSampleGeometry& g, bool full) {
  if (g.computeVolume == Entered) {
    geometricVolume = g.volume;
    if (full) surfaceArea = g.surfaceArea;
  } else {
    switch (g.shape) {
      case Cube:
        SetCube(g.cubeSide, g.pieceCount);
        if (full) SetCubeSurface(g.cubeFacesExcluded);
        break;
      case Cylinder:
        SetCylinder(g.cylinderDiameter, g.cylinderLength, g.pieceCount);
        if (full) SetCylinderSurface(g.cylinderEndsExcluded);
        break;
      case Block:
        SetBlock(g.blockSide1, g.blockSide2, g.blockSide3, g.pieceCount);
        if (full) SetBlockSurface(g.blockFacesExcluded1, g.blockFacesExcluded2, g.blockFacesExcluded3);
        break;
      default: break;
    }
  }
  if (!full) return;
  if (g.measureBy != ByCellSize) SetCutCellsFromDiameter(g.cellSizeAlt);
  else SetCutCellsFromChord(g.cellSize);
}

double CFoamGeometryCalc::OpenCellCorrected(double v) const {
  return Tiny() ? 0.0 : (geometricVolume - v - cutCellVolume) / geometricVolume * 100;
}
double CFoamGeometryCalc::ClosedCellCorrected(double v) const { return Tiny() ? 100.0 : 100 - OpenCellCorrected(v); }
double CFoamGeometryCalc::OpenCellUncorrected(double v) const {
  return Tiny() ? 0.0 : (geometricVolume - v) / geometricVolume * 100;
}
double CFoamGeometryCalc::ClosedCellUncorrected(double v) const {
  return Tiny() ? 100.0 : 100 - OpenCellUncorrected(v);
}
double CFoamGeometryCalc::OpenCellSectioned(double v1, double v2) const {
  return Tiny() ? 0.0 : OpenVolumeSectioned(v1, v2) / geometricVolume * 100;
}
double CFoamGeometryCalc::ClosedCellSectioned(double v1, double v2) const {
  return Tiny() ? 0.0 : SectionedVolume(v1, v2) / geometricVolume * 100;
}
double CFoamGeometryCalc::MaterialVolume() const { return materialDensity > 0 ? sampleMass / materialDensity : 0.0; }
double CFoamGeometryCalc::MaterialVolumePercent() const {
  if (!(geometricVolume > 0) || !(materialDensity > 0)) return 0.0;
  return MaterialVolume() / geometricVolume * 100;
}
double CFoamGeometryCalc::VolumePercent(double x) const { return Tiny() ? 0.0 : x / geometricVolume * 100; }
double CFoamGeometryCalc::DifferencePercent(double a, double b) const {
  return Tiny() ? 0.0 : (b - a) / geometricVolume * 100;
}

double CFoamGeometryCalc::AverageSlope(const std::vector<double>& y, const std::vector<double>& x,
                                       const std::vector<uint8_t>& excluded) {
  const size_t n = std::min({y.size(), x.size(), excluded.size()});
  size_t ref = 0;
  while (ref < n && excluded[ref] != 0) ++ref;
  double sum = 0;
  int k = 0;
  for (size_t i = ref + 1; i < n; ++i) {
    if (excluded[i] != 0 || x[ref] == x[i]) continue;
    sum += (y[ref] - y[i]) / (x[ref] - x[i]);
    ++k;
    ref = i;
  }
  return k >= 1 ? sum / k : 0.0;
}

double CFoamGeometryCalc::SlopePercent(const std::vector<double>& y, const std::vector<double>& x,
                                       const std::vector<uint8_t>& excluded) const {
  return Tiny() ? 0.0 : AverageSlope(y, x, excluded) / geometricVolume * 100;
}

}  // namespace NPyc
