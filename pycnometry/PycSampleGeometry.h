// The two fixed structures the pycnometer sample information carries: the
// material properties (the reference densities of the result calculations)
// and the geometry of a foam specimen (entered volume and area, or a shape
// with its dimensions, pieces, faces left out of the cut surface and the
// cell size of the cut-cell correction). Both are declared to the
// data-context registry and stored as small versioned blocks.
#pragma once
#include <cstdint>
#include <iosfwd>

#include "core/Str.h"

namespace NPyc {

struct SMaterialProperties {
  enum EDensityType : uint16_t { Envelope = 0, Bulk = 1 };
  static constexpr uint8_t kBlockVersion = 3;

  EDensityType densityType = Envelope;
  double envelopeDensity = 1.0;  // g/cm³
  double bulkDensity = 1.0;
  double liquidDensity = 1.0;
  double solidsDensity = 1.0;

  // The density the calculations refer the measured one to.
  double ReferenceDensity() const { return densityType == Envelope ? envelopeDensity : bulkDensity; }
  bool ReadBlock(std::istream& is);
  bool WriteBlock(std::ostream& os) const;
  bool operator==(const SMaterialProperties&) const = default;
};

enum EComputeVolume : uint16_t { FromDimensions = 0, Entered = 1 };
enum EShape : uint16_t { Cube = 0, Cylinder = 1, Block = 2 };
enum EMeasureBy : uint16_t { ByCellSize = 0, ByCellSizeAlt = 1 };

struct SSampleGeometry {
  static constexpr uint8_t kBlockVersion = 1;
  static constexpr size_t kBlockSize = 99;

  EComputeVolume computeVolume = FromDimensions;
  double volume = 1.0;       // cm³
  double surfaceArea = 1.0;  // cm²
  EShape shape = Cube;
  double cubeSide = 1.0;  // cm
  double cylinderDiameter = 1.0;
  double cylinderLength = 1.0;
  double blockSide1 = 1.0;
  double blockSide2 = 1.0;
  double blockSide3 = 1.0;
  uint16_t pieceCount = 1;
  EMeasureBy measureBy = ByCellSize;
  double cellSize = 1.0;  // cm
  double cellSizeAlt = 1.0;
  uint16_t cubeFacesExcluded = 1;
  uint16_t cylinderEndsExcluded = 1;
  uint16_t blockFacesExcluded1 = 1;
  uint16_t blockFacesExcluded2 = 1;
  uint16_t blockFacesExcluded3 = 1;

  bool ReadBlock(std::istream& is);
  bool WriteBlock(std::ostream& os) const;
  bool operator==(const SSampleGeometry&) const = default;
};

CStr GetDensityTypeLabel(const SMaterialProperties::EDensityType& v);
CStr GetComputeVolumeLabel(const EComputeVolume& v);
CStr GetShapeLabel(const EShape& v);
CStr GetMeasureByLabel(const EMeasureBy& v);

// Declares both structures (once; the sample information calls it).
void RegisterPycSampleDataContexts();

}  // namespace NPyc
