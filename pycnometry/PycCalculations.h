// The arithmetic of a pycnometer analysis: the sample volume from the two
// pressures of a run (the simple form over plain fill pressures, and the
// real-gas form over raw readings with the gas compressibility, the
// chambers' thermal expansion and the inserts), the densities, specific
// gravities, porosity, pore volume and solids concentration of a volume,
// the run statistics without excluded runs, and the foam specimen's volume,
// cut surface, cut-cell volume and open-cell contents. Plain value objects;
// a divisor that is zero or not positive gives the listed fixed result.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/Str.h"
#include "models/NumStats.h"

namespace NPyc {

struct SMaterialProperties;
struct SSampleGeometry;

class CDensityCalc {
 public:
  double sampleMass = 0;        // g
  double referenceDensity = 0;  // g/cm³: envelope or bulk density
  double solidsDensity = 0;
  double liquidDensity = 0;

  CDensityCalc() = default;
  CDensityCalc(double mass, const SMaterialProperties& material);

  double Density(double v) const;
  // c(T) takes a volume at T °C to 60 °F.
  static double Correction60F(double celsius);
  double VolumeAt60F(double v, double t) const { return Correction60F(t) * v; }
  double DensityAt60F(double v, double t) const;
  double SpecificGravity60F(double v, double t) const;
  double SpecificGravity(double v, double t) const;
  double Porosity(double v) const;
  double PoreVolume(double v) const;
  bool HasValidConcentration() const { return solidsDensity > liquidDensity; }
  double Concentration(double v) const;

  std::vector<double> Densities(const std::vector<double>& v) const;
  std::vector<double> Porosities(const std::vector<double>& v) const;
  std::vector<double> PoreVolumes(const std::vector<double>& v) const;
  std::vector<double> Concentrations(const std::vector<double>& v) const;
  std::vector<double> VolumesAt60F(const std::vector<double>& v, const std::vector<double>& t) const;
  std::vector<double> DensitiesAt60F(const std::vector<double>& v, const std::vector<double>& t) const;
  std::vector<double> SpecificGravities60F(const std::vector<double>& v, const std::vector<double>& t) const;
  std::vector<double> SpecificGravities(const std::vector<double>& v, const std::vector<double>& t) const;

  static CNumStats RunStatistics(const std::vector<double>& values);
  // Only the runs whose exclusion byte is 0.
  static CNumStats RunStatisticsIncluded(const std::vector<double>& values, const std::vector<uint8_t>& excluded);
  // A run whose sample volume is not positive has failed: no density or
  // result from it exists (1 per such run).
  static std::vector<uint8_t> FailedRuns(const std::vector<double>& volumes);
  // The runs statistics leave out: excluded by the user, or failed.
  static std::vector<uint8_t> LeftOutRuns(const std::vector<double>& volumes, const std::vector<uint8_t>& excluded);
  // The same over a byte array of count exclusion flags.
  static CNumStats RunStatisticsIncludedFlags(const std::vector<double>& values, const uint8_t* excluded, size_t count);
};

class CSimpleVolumeCalc {
 public:
  double cellVolume = 0;
  double expansionVolume = 0;
  uint8_t fillExpansionFirst = 0;  // non-zero: the expansion chamber is filled first
  double cupVolume = 0;

  double Volume(double p1, double p2) const;
};

// The compressibility factor of a gas named in free text ("Helium", "He",
// "N2", "Nitrogen", "Argon", "CO2" ...) at T (K) and p (Pa); infinite when
// the gas or state cannot be evaluated.
double GasCompressibility(const CStr& gas, double kelvin, double pascal);

struct SPycInsertVolume {
  double volume = 0;       // cm³
  double temperature = 0;  // °C
  double thermalExpansion = 0;
};

class CRealGasVolumeCalc {
 public:
  struct SCalibration {
    double cellVolume[2] = {0, 0};       // by fill mode
    double expansionVolume[2] = {0, 0};
    double temperature = 0;
    double thermalExpansion = 0;
  };
  using ZFunction = std::function<double(double kelvin, double pascal)>;

  CRealGasVolumeCalc(const CStr& gas, uint16_t fillMode, const SCalibration& calibration,
                     std::vector<SPycInsertVolume> inserts);
  // P0, P1, P2 in psi, T in °C; the volume in cm³, 0 when the pressures give none.
  double Volume(double p0, double p1, double p2, double t) const;
  // Pressures whose Z could not be evaluated and were used as for an ideal gas.
  int IdealFallbacks() const { return *fallbacks_; }
  // Replaces the gas's Z (a gas law of the caller's own).
  void SetZ(ZFunction z) { z_ = std::move(z); }

 private:
  double Corrected(double psi, double kelvin) const;

  CStr gas_;
  uint16_t fillMode_ = 0;
  SCalibration calibration_;
  std::vector<SPycInsertVolume> inserts_;
  ZFunction z_;
  std::shared_ptr<int> fallbacks_ = std::make_shared<int>(0);
};

class CFoamGeometryCalc {
 public:
  double geometricVolume = 0;
  double sampleMass = 0;
  double materialDensity = 0;
  int32_t pieceCount = 0;
  double cubeSide = 0, cylinderDiameter = 0, cylinderLength = 0;
  double blockSide1 = 0, blockSide2 = 0, blockSide3 = 0;
  double surfaceArea = 0;
  double cutCellVolume = 0;

  void SetCube(double side, int32_t pieces);
  void SetCylinder(double diameter, double length, int32_t pieces);
  void SetBlock(double a, double b, double c, int32_t pieces);
  void SetCubeSurface(int excludedFaces);
  void SetCylinderSurface(int excludedEnds);
  void SetBlockSurface(int excluded1, int excluded2, int excluded3);
  void SetCutCellsFromChord(double chordLength) { cutCellVolume = chordLength * surfaceArea / 1.14; }
  void SetCutCellsFromDiameter(double cellDiameter) { cutCellVolume = cellDiameter * surfaceArea / 1.4515; }
  // From the sample geometry: the volume (and with full, the cut surface and
  // the cut-cell volume).
  void Fill(const SSampleGeometry& g, bool full);

  double OpenCellCorrected(double v) const;
  double ClosedCellCorrected(double v) const;
  double OpenCellUncorrected(double v) const;
  double ClosedCellUncorrected(double v) const;
  static double SectionedVolume(double v1, double v2) { return 2 * v1 - v2; }
  double OpenVolumeSectioned(double v1, double v2) const { return geometricVolume - SectionedVolume(v1, v2); }
  double OpenCellSectioned(double v1, double v2) const;
  double ClosedCellSectioned(double v1, double v2) const;
  double MaterialVolume() const;
  double MaterialVolumePercent() const;
  double VolumePercent(double x) const;
  static double Difference(double a, double b) { return b - a; }
  double DifferencePercent(double a, double b) const;
  // The mean slope of y over x joining each included run to the previous
  // included run with a different x.
  static double AverageSlope(const std::vector<double>& y, const std::vector<double>& x,
                             const std::vector<uint8_t>& excluded);
  double SlopePercent(const std::vector<double>& y, const std::vector<double>& x,
                      const std::vector<uint8_t>& excluded) const;

 private:
  bool Tiny() const { return geometricVolume < 1e-9; }
};

// The two states the SPC values of a sample are computed from, one of each
// per sample: the density state (mass, bulk density and the two component
// densities) over a run list of volumes, and the foam state.
struct SPycDensityCalc : CDensityCalc {
  SPycDensityCalc() = default;
  SPycDensityCalc(const CDensityCalc& calc) : CDensityCalc(calc) {}

  std::vector<double> GetDensities(const std::vector<double>& v) const { return Densities(v); }
  std::vector<double> GetSpecificGravities(const std::vector<double>& v, const std::vector<double>& t) const {
    return SpecificGravities(v, t);
  }
  std::vector<double> GetPoreVolumes(const std::vector<double>& v) const { return PoreVolumes(v); }
  std::vector<double> GetConcentrations(const std::vector<double>& v) const { return Concentrations(v); }
  std::vector<double> GetPorosities(const std::vector<double>& v) const { return Porosities(v); }
  // The first component denser than the second: concentrations exist.
  bool HasOrderedComponents() const { return HasValidConcentration(); }
};

// The mean slope of the volumes over the pressures (the included runs), and
// twice a volume less another.
inline double MeanVolumePressureSlope(const std::vector<double>& volumes, const std::vector<double>& pressures,
                                      const std::vector<uint8_t>& excluded) {
  return CFoamGeometryCalc::AverageSlope(volumes, pressures, excluded);
}
inline double TwiceDifference(double a, double b) { return CFoamGeometryCalc::SectionedVolume(a, b); }

struct SPycFoamCalc : CFoamGeometryCalc {
  SPycFoamCalc() = default;
  SPycFoamCalc(const CFoamGeometryCalc& calc) : CFoamGeometryCalc(calc) {}

  double GetResinVolume() const { return MaterialVolume(); }
  double GetResinPercent() const { return MaterialVolumePercent(); }
  double GetOpenCellPercent(double v) const { return OpenCellUncorrected(v); }
  double GetOpenCellPercentCorrected(double v) const { return OpenCellCorrected(v); }
  double GetClosedCellPercentCorrected(double v) const { return ClosedCellCorrected(v); }
  double GetTwiceDifferenceRest(double a, double b) const { return OpenVolumeSectioned(a, b); }
  double GetTwiceDifferenceRestPercent(double a, double b) const { return OpenCellSectioned(a, b); }
  double GetTwiceDifferencePercent(double a, double b) const { return ClosedCellSectioned(a, b); }
  double GetSlopePercent(const std::vector<double>& v, const std::vector<double>& p,
                         const std::vector<uint8_t>& excluded) const {
    return SlopePercent(v, p, excluded);
  }
  double GetDifferencePercent(double a, double b) const { return DifferencePercent(a, b); }
};

// The volume calculator of a networked instrument's result.
using CPycVolumeCalculator = CRealGasVolumeCalc;

}  // namespace NPyc
