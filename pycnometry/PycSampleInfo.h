// The sample information of a pycnometer sample, method or default sample:
// the common sample information plus the user parameters, the sample cup
// (inside this record's body and as a record of its own in the same file),
// the material properties and the foam specimen's geometry.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <memory>

#include "documents/SampleInformation.h"
#include "documents/UserParameters.h"
#include "pycnometry/CupProperties.h"
#include "pycnometry/PycSampleGeometry.h"

namespace NPyc {

class CSampleInfoZiri : public CSampleInformationBase {
 public:
  // The form of the part after the common body this program writes; 0 and
  // 1 had no cup in it.
  static constexpr uint8_t kExtensionVersion = 2;
  static constexpr int kOptionGeometry = 7168;

  // Nested in the sample: registered and read from its file.
  explicit CSampleInfoZiri(CCoordSubset* sample);
  ~CSampleInfoZiri() override;

  EFMDataID GetTypeId() const override { return SUBSET_PYC_SAMPLE_INFO; }
  void InitNew() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  uint16_t ReadFromFile(CSubsetFile* file) override;
  int WriteToFile(CSubsetFile* file) override;

  // The sample-information table of the reports: the full form (labels on)
  // with the user parameters, the mass, the material properties and, on
  // instruments that measure foams, the geometry; the short form with the
  // user texts, the mass and the data kind. Added below the anchor (or at
  // the top of the page).
  CReportItem* AddReportTable(CReportItem* parent, bool full, CReportItem* anchor);

  CCupProperties& GetCupProperties() { return *cup_; }
  const CCupProperties& GetCupProperties() const { return *cup_; }
  void SetSampleMass(double grams);

  CUserParameterList UserParameters;
  SMaterialProperties Material;
  SSampleGeometry Geometry;

 private:
  std::unique_ptr<CCupProperties> cup_;
};

}  // namespace NPyc
