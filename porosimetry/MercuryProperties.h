// The mercury an analysis uses: contact angles, surface tension, density
// (one fixed value or looked up by temperature in a density table) and the
// compressibility of mercury. Stored inside the analysis conditions.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <vector>

#include "core/DataContainer.h"
#include "porosimetry/PoroQuantities.h"

class CMercuryDensityEntry : public CDataContainer {
 public:
  CMercuryDensityEntry() = default;
  CMercuryDensityEntry(double t, double d) {
    Temperature.SetValue(t);
    Density.SetValue(d);
  }
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  DHGTemperature Temperature;
  DHgDensity Density;
};

// Mercury density by temperature; rows by rising temperature (the editor
// keeps them so).
class CMercuryDensityTable : public CDataContainer {
 public:
  CMercuryDensityTable() { Reset(); }
  // The built-in rows.
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  // Interpolates, or extrapolates through the two end rows. A result
  // outside the density's limits gives the default density and logs a
  // warning.
  DHgDensity GetDensityAt(double temperature) const;

  std::vector<CMercuryDensityEntry> Rows;
  CMercuryDensityEntry Prototype;
};

class CMercuryProperties : public CDataContainer {
 public:
  enum EDensityType : uint32_t { kFixedDensity = 0, kDensityTable = 1 };

  // densityTableModel: the owning file's instrument model may take the
  // density from the table; decided once, by the owner.
  explicit CMercuryProperties(bool densityTableModel = false);

  void Reset() override;
  uint8_t GetVersion() const override { return 3; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  uint32_t SetDensityType(uint32_t type) { return DensityType = type; }
  bool IsDensityTableModel() const { return DensityTableModel; }
  // The density the data reduction uses: from the table at the measured
  // mercury temperature (or, when asked, at the default temperature) when
  // the table applies, else the fixed density.
  DHgDensity GetDensity(std::optional<double> measuredTemperature, bool useDefaultTemperature) const;

  DContactAngle AdvancingContactAngle;
  DContactAngle RecedingContactAngle;
  DHgSurfaceTension SurfaceTension;
  uint32_t DensityType = 0;
  DHgDensity Density;
  CMercuryDensityTable DensityTable;
  DLinearCompressibility LinearCompressibility;
  DQuadraticCompressibility QuadraticCompressibility;

 private:
  bool DensityTableModel;
};
