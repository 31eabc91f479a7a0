// The sample information of a porosimetry sample, method or default sample:
// the common sample information plus the assembly mass, the user-defined
// parameters and the material properties (a record of their own). Reads the
// older layout that kept a material description in its own body.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <memory>

#include "documents/SampleInformation.h"
#include "documents/UserParameters.h"
#include "porosimetry/JaxtilMaterialProp.h"
#include "porosimetry/PoroQuantities.h"

class CJaxtilPenetrometerProp;
class CSampleLog;

// The material record of older sample files, read only to hand its values
// to the material properties.
class CMaterialDesc : public CDataContainer {
 public:
  CMaterialDesc() { Reset(); }
  void Reset() override;
  uint8_t GetVersion() const override { return 3; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  CStr Name;
  DBETSurfaceArea BetSurfaceArea;
  bool SurfaceAreaEntered = false;
  DJaxtilDensity FirstDensity;
  DJaxtilDensity SecondDensity;
  bool DensitiesEntered = false;
  DCondFormationFact FormationFactor;
  bool FormationFactorEntered = false;
  DJaxtilPressure Pressure;
};

// Read-only holder of one material description (version 1); never written.
class CMaterialParameters : public CDataContainer {
 public:
  void Reset() override { Description.Reset(); }
  bool Read(std::istream& is) override { return Description.Load(is); }
  bool Write(std::ostream& os) override;
  CMaterialDesc Description;
};

class CReportDataItemBase;
class CReportPageData;

class CJaxtilSampleInfo : public CSampleInformationBase {
 public:
  // The user-parameter form this program writes; 0 and 1 were followed by
  // a material description.
  static constexpr uint8_t kParameterForm = 2;

  explicit CJaxtilSampleInfo(CCoordSubset* sample);
  ~CJaxtilSampleInfo() override;

  EFMDataID GetTypeId() const override { return SUBSET_HGPORO_SAMPLE_INFO; }
  uint16_t ReadFromFile(CSubsetFile* file) override;
  int WriteToFile(CSubsetFile* file) override;
  void InitNew() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  // The information's table (method, user texts, data kind, files,
  // comments, masses), then the material's and the penetrometer's tables,
  // after anchor; the last item.
  CReportDataItemBase* AddExportTables(CReportPageData& page, bool labels, CReportDataItemBase* anchor) const;

  // The status choice (0 analysed, 1 entered by hand), for its radio pair.
  CollectedDataType& StatusChoiceMember() { return dataKind_; }

  CUserParameterList UserParameters;
  DAssemblyMass AssemblyMass;
  std::shared_ptr<CJaxtilMaterialProp> MaterialProp;
  std::shared_ptr<CJaxtilPenetrometerProp> PenetrometerProp;
  std::shared_ptr<CSampleLog> SampleLog;
};
