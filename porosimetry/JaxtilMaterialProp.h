// What the user knows of a porosimetry sample's material: its name, BET
// surface area, densities, conductivity formation factor, threshold pressure
// and the compressibility of the solid. Nested in the sample information, or
// the root record of a material file (*.MTP).
#pragma once
#include <cstdint>
#include <iosfwd>

#include "core/Str.h"
#include "documents/CoordSubset.h"
#include "porosimetry/PoroQuantities.h"

class CReportDataItemBase;
class CReportPageData;

class CQdEditor;
class CSubEditor;

class CJaxtilMaterialProp : public CCoordSubset {
 public:
  // The material panel of a sample page (the combo comboId and its Edit
  // button) for this record, owned by the page; made by the window layer.
  CSubEditor* AddNoviceSubEditor(CQdEditor* parent, int comboId);
  static constexpr uint8_t kVersion = 3;

  CJaxtilMaterialProp(const CFileSpec& spec, EHrxState mode);
  explicit CJaxtilMaterialProp(CCoordSubset* parent);
  static CJaxtilMaterialProp* Create(const CFileSpec& spec, EHrxState mode) {
    return new CJaxtilMaterialProp(spec, mode);
  }

  EFMDataID GetTypeId() const override { return SUBSET_HGPORO_MATERIAL; }
  int WriteToFile(CSubsetFile* file) override;
  const CStr& GetDescription() const override { return Description; }
  void SetDescription(const CStr& text) override { Description = text; }

  void Reset() override;
  uint8_t GetVersion() const override { return kVersion; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  // The values older sample information kept in its own body; the particle
  // density takes the true density, the compressibility its defaults.
  void SetValues(const CStr& name, double betSurfaceArea, uint16_t hasDensities, double bulkDensity,
                 double trueDensity, uint16_t hasFactor, double conductivityFactor, uint16_t hasThreshold,
                 double thresholdPressure);

  // The material's options table after anchor; the table item.
  CReportDataItemBase* AddExportTable(CReportPageData& page, bool labels, CReportDataItemBase* anchor) const;

  CStr Description;
  DBETSurfaceArea BetSurfaceArea;
  bool HasDensities = false;
  DJaxtilDensity BulkDensity;
  DJaxtilDensity TrueDensity;
  DJaxtilDensity ParticleDensity;
  bool HasConductivityFactor = false;
  DCondFormationFact ConductivityFactor;
  bool HasThresholdPressure = false;
  DJaxtilPressure ThresholdPressure;
  DLinearCompressibility LinearCompressibility;
  DQuadraticCompressibility QuadraticCompressibility;

 private:
  void Construct();
};
