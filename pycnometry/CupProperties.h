// The sample cup a pycnometer sample may be measured in: its title, mass and
// material density; its volume (mass over density) comes off the measured
// volume. Nested in every pycnometer sample information, or the root record
// of a cup file (*.CUP) from which a sample's cup is loaded. The cup takes
// part only while the application shows cup properties (flag 14).
#pragma once
#include <cstdint>

#include "core/Str.h"
#include "documents/CoordSubset.h"
#include "pycnometry/PycQuantities.h"

class CReportPageData;
class CReportDataItemBase;

class CCupProperties : public CCoordSubset {
 public:
  static constexpr uint8_t kVersion = 2;
  static constexpr int kShowCupFlag = 14;
  static constexpr double kDefaultDensity = 2.7;

  // Nested in a sample information.
  explicit CCupProperties(CCoordSubset* owner);
  // The root record of a cup file.
  CCupProperties(const CFileSpec& path, EHrxState mode);
  // In memory only (a cup read from a chosen file before it is taken over).
  CCupProperties();

  EFMDataID GetTypeId() const override { return SUBSET_PYC_CUP_PROPERTIES; }
  int WriteToFile(CSubsetFile* file) override;
  const CStr& GetDescription() const override { return title; }
  void SetDescription(const CStr& text) override { title = text; }
  CReportItem* AddReportTable(CReportModel* model, CReportItem* anchor) override;
  CReportDataItemBase* AddCupTable(CReportPageData& page, CReportDataItemBase* anchor, bool headings);

  void Reset() override;
  uint8_t GetVersion() const override { return kVersion; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  DPycDensity GetDensity() const { return cupDensity; }
  DPycSampleMass GetMass() const;
  double GetVolume() const;
  // Takes the cup of another file: read into a separate record first, so a
  // file that does not read leaves this cup as it was. False then.
  bool LoadFromCupFile(const CFileSpec& path);
  void CopyValues(const CCupProperties& other);

  CStr title;
  DPycSampleMass cupMass;
  DPycDensity cupDensity;

 private:
  void Construct();
};

CCoordSubset* CreateCupProperties(const CFileSpec& path, EHrxState mode);
