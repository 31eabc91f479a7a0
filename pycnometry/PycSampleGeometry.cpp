#include "pycnometry/PycSampleGeometry.h"

#include <cstring>
#include <istream>
#include <mutex>
#include <ostream>

#include "core/StreamUtil.h"
#include "pycnometry/PycDataContext.h"
#include "pycnometry/PycQuantities.h"

namespace NPyc {

namespace {

CStr Label(unsigned first, unsigned count, unsigned v) {
  return v < count ? CStr(first + v) : CStr(10400u);
}

template <class T>
bool Get(std::istream& is, T& v) {
  return zad::ReadLE(is, v);
}

}  // namespace

CStr GetDensityTypeLabel(const SMaterialProperties::EDensityType& v) { return Label(23960, 2, v); }
CStr GetComputeVolumeLabel(const EComputeVolume& v) { return Label(23962, 2, v); }
CStr GetShapeLabel(const EShape& v) { return Label(23964, 3, v); }
CStr GetMeasureByLabel(const EMeasureBy& v) { return Label(23967, 2, v); }

bool SMaterialProperties::ReadBlock(std::istream& is) {
  uint8_t v = 0;
  if (!Get(is, v)) return false;
  // Reads into a copy first: a block cut short changes nothing.
  SMaterialProperties m = *this;
  bool ok = true;
  if (v <= 1) {
    ok = Get(is, m.bulkDensity) && Get(is, m.liquidDensity) && Get(is, m.solidsDensity);
  } else if (v == 2) {
    ok = Get(is, m.envelopeDensity) && Get(is, m.bulkDensity) && Get(is, m.liquidDensity) && Get(is, m.solidsDensity);
    // The density kind was not stored yet: an envelope density left at its
    // default beside a bulk density that is not says the bulk one was given.
    m.densityType = m.envelopeDensity == 1.0 && m.bulkDensity != 1.0 ? Bulk : Envelope;
  } else {
    uint16_t type = 0;
    ok = Get(is, type) && Get(is, m.envelopeDensity) && Get(is, m.bulkDensity) && Get(is, m.liquidDensity) &&
         Get(is, m.solidsDensity);
    m.densityType = static_cast<EDensityType>(type);
  }
  if (!ok) return false;
  *this = m;
  return true;
}

bool SMaterialProperties::WriteBlock(std::ostream& os) const {
  zad::WriteLE<uint8_t>(os, kBlockVersion);
  zad::WriteLE<uint16_t>(os, densityType);
  for (double d : {envelopeDensity, bulkDensity, liquidDensity, solidsDensity}) zad::WriteLE(os, d);
  return static_cast<bool>(os);
}

bool SSampleGeometry::ReadBlock(std::istream& is) {
  // The block has had one layout whatever its version byte says.
  char raw[kBlockSize];
  if (!is.read(raw, kBlockSize)) return false;
  const char* p = raw + 1;
  auto u16 = [&p] {
    uint16_t v;
    std::memcpy(&v, p, 2);
    p += 2;
    return v;
  };
  auto f64 = [&p] {
    double v;
    std::memcpy(&v, p, 8);
    p += 8;
    return v;
  };
  computeVolume = static_cast<EComputeVolume>(u16());
  volume = f64();
  surfaceArea = f64();
  shape = static_cast<EShape>(u16());
  cubeSide = f64();
  cylinderDiameter = f64();
  cylinderLength = f64();
  blockSide1 = f64();
  blockSide2 = f64();
  blockSide3 = f64();
  pieceCount = u16();
  measureBy = static_cast<EMeasureBy>(u16());
  cellSize = f64();
  cellSizeAlt = f64();
  cubeFacesExcluded = u16();
  cylinderEndsExcluded = u16();
  blockFacesExcluded1 = u16();
  blockFacesExcluded2 = u16();
  blockFacesExcluded3 = u16();
  return true;
}

bool SSampleGeometry::WriteBlock(std::ostream& os) const {
  zad::WriteLE<uint8_t>(os, kBlockVersion);
  zad::WriteLE<uint16_t>(os, computeVolume);
  zad::WriteLE(os, volume);
  zad::WriteLE(os, surfaceArea);
  zad::WriteLE<uint16_t>(os, shape);
  for (double d : {cubeSide, cylinderDiameter, cylinderLength, blockSide1, blockSide2, blockSide3}) zad::WriteLE(os, d);
  zad::WriteLE(os, pieceCount);
  zad::WriteLE<uint16_t>(os, measureBy);
  zad::WriteLE(os, cellSize);
  zad::WriteLE(os, cellSizeAlt);
  for (uint16_t n : {cubeFacesExcluded, cylinderEndsExcluded, blockFacesExcluded1, blockFacesExcluded2,
                     blockFacesExcluded3})
    zad::WriteLE(os, n);
  return static_cast<bool>(os);
}

void RegisterPycSampleDataContexts() {
  static std::once_flag once;
  std::call_once(once, [] {
    {
      using M = SMaterialProperties;
      Declare<M, M::EDensityType>(&M::densityType, 0, 23931, nullptr, GetDensityTypeLabel);
      Declare(&M::envelopeDensity, 23152, 23932, &DensityFmt());
      Declare(&M::bulkDensity, 23153, 23933, &DensityFmt());
      Declare(&M::liquidDensity, 23154, 23934, &DensityFmt());
      Declare(&M::solidsDensity, 23155, 23935, &DensityFmt());
      DefaultOf(&M::densityType, M::Envelope);
      for (double M::*d : {&M::envelopeDensity, &M::bulkDensity, &M::liquidDensity, &M::solidsDensity})
        DefaultOf(d, DensityFmt().defaultValue);
      RelevantIf<M, double>(&M::envelopeDensity, [](const M& m) { return m.densityType == M::Envelope; });
      RelevantIf<M, double>(&M::bulkDensity, [](const M& m) { return m.densityType == M::Bulk; });
      RegisterDeclaredMeta<M>(23930);
    }
    {
      using G = SSampleGeometry;
      Declare<G, EComputeVolume>(&G::computeVolume, 23157, 23937, nullptr, GetComputeVolumeLabel);
      Declare(&G::volume, 23160, 23938, &VolumeFmt());
      Declare(&G::surfaceArea, 23161, 23939, &AreaFmt());
      Declare<G, EShape>(&G::shape, 23162, 23940, nullptr, GetShapeLabel);
      Declare(&G::cubeSide, 23166, 23941, &LengthFmt());
      Declare(&G::cylinderDiameter, 23168, 23942, &LengthFmt());
      Declare(&G::cylinderLength, 23169, 23943, &LengthFmt());
      Declare(&G::blockSide1, 23170, 23944, &LengthFmt());
      Declare(&G::blockSide2, 23171, 23945, &LengthFmt());
      Declare(&G::blockSide3, 23172, 23946, &LengthFmt());
      Declare(&G::pieceCount, 23214, 23947, &PieceCountFmt());
      Declare<G, EMeasureBy>(&G::measureBy, 23215, 23948, nullptr, GetMeasureByLabel);
      Declare(&G::cellSize, 23176, 23949, &LengthFmt());
      Declare(&G::cellSizeAlt, 23177, 23950, &LengthFmt());
      Declare(&G::cubeFacesExcluded, 23167, 23951, &CubeFacesFmt());
      Declare(&G::cylinderEndsExcluded, 23167, 23952, &FacesFmt());
      Declare(&G::blockFacesExcluded1, 23173, 23953, &FacesFmt());
      Declare(&G::blockFacesExcluded2, 23174, 23954, &FacesFmt());
      Declare(&G::blockFacesExcluded3, 23175, 23955, &FacesFmt());

      DefaultOf(&G::computeVolume, FromDimensions);
      DefaultOf(&G::volume, VolumeFmt().defaultValue);
      DefaultOf(&G::surfaceArea, AreaFmt().defaultValue);
      DefaultOf(&G::shape, Cube);
      for (double G::*d : {&G::cubeSide, &G::cylinderDiameter, &G::cylinderLength, &G::blockSide1, &G::blockSide2,
                           &G::blockSide3, &G::cellSize, &G::cellSizeAlt})
        DefaultOf(d, LengthFmt().defaultValue);
      DefaultOf<G, uint16_t>(&G::pieceCount, static_cast<uint16_t>(PieceCountFmt().defaultValue));
      DefaultOf(&G::measureBy, ByCellSize);
      DefaultOf<G, uint16_t>(&G::cubeFacesExcluded, static_cast<uint16_t>(CubeFacesFmt().defaultValue));
      for (uint16_t G::*n : {&G::cylinderEndsExcluded, &G::blockFacesExcluded1, &G::blockFacesExcluded2,
                             &G::blockFacesExcluded3})
        DefaultOf(n, static_cast<uint16_t>(FacesFmt().defaultValue));

      auto entered = [](const G& g) { return g.computeVolume == Entered; };
      auto dims = [](const G& g) { return g.computeVolume != Entered; };
      RelevantIf<G, double>(&G::volume, entered);
      RelevantIf<G, double>(&G::surfaceArea, entered);
      RelevantIf<G, EShape>(&G::shape, dims);
      RelevantIf<G, uint16_t>(&G::pieceCount, dims);
      auto shapeIs = [dims](EShape s) { return [dims, s](const G& g) { return dims(g) && g.shape == s; }; };
      RelevantIf<G, double>(&G::cubeSide, shapeIs(Cube));
      RelevantIf<G, uint16_t>(&G::cubeFacesExcluded, shapeIs(Cube));
      RelevantIf<G, double>(&G::cylinderDiameter, shapeIs(Cylinder));
      RelevantIf<G, double>(&G::cylinderLength, shapeIs(Cylinder));
      RelevantIf<G, uint16_t>(&G::cylinderEndsExcluded, shapeIs(Cylinder));
      for (double G::*d : {&G::blockSide1, &G::blockSide2, &G::blockSide3}) RelevantIf<G, double>(d, shapeIs(Block));
      for (uint16_t G::*n : {&G::blockFacesExcluded1, &G::blockFacesExcluded2, &G::blockFacesExcluded3})
        RelevantIf<G, uint16_t>(n, shapeIs(Block));
      RelevantIf<G, double>(&G::cellSize, [](const G& g) { return g.measureBy != ByCellSizeAlt; });
      RelevantIf<G, double>(&G::cellSizeAlt, [](const G& g) { return g.measureBy == ByCellSizeAlt; });
      RegisterDeclaredMeta<G>(23936);
    }
  });
}

}  // namespace NPyc
