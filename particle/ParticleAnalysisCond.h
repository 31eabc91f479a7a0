// How a sedimentation analysis is run and reduced: the size range, the
// analysis type, the instrument, a description, and three owned companions:
// the analysis options and the liquid (records of their own in the same
// file) and the sample material (inside this record's body). Nested in every
// particle sample, method and default sample, or the root record of a
// stand-alone conditions file.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <memory>

#include "documents/CoordSubset.h"
#include "particle/LiquidProperties.h"
#include "particle/ParticleAnalysisOptions.h"
#include "particle/ParticleQuantities.h"
#include "particle/SampleProperties.h"

inline constexpr EFMDataID SUBSET_VEDEZE_ANALYSIS_COND = SUBSET_PSIZE_ANALYSIS_CONDITIONS;

class CReportDataItemBase;
class CReportPageData;

namespace NPartlib {

class CVedezeCollectedData;

class CVedezeAnalysisCond : public CCoordSubset {
 public:
  static constexpr uint8_t kVersion = 3;
  enum : unsigned {
    IDS_DEFAULT_DESCRIPTION = 15011,
    IDS_ANALYSIS_TYPE0 = 18209,
    IDS_SECTION_DESCRIPTION = 18262,
    IDS_DESCRIPTION = 18263,
    IDS_START_DIAMETER = 18264,
    IDS_START_RADIUS = 18265,
    IDS_END_DIAMETER = 18266,
    IDS_END_RADIUS = 18267,
    IDS_ANALYSIS_TYPE = 18268,
    IDS_SECTION_MATERIALS = 18269,
    IDS_SECTION_ANALYSIS = 18270,
  };

  // A conditions file.
  CVedezeAnalysisCond(const CFileSpec& path, EHrxState mode);
  // Nested in a sample.
  explicit CVedezeAnalysisCond(CCoordSubset* parent);
  ~CVedezeAnalysisCond() override;

  EFMDataID GetTypeId() const override { return SUBSET_VEDEZE_ANALYSIS_COND; }
  const CStr& GetDescription() const override { return Description; }
  void SetDescription(const CStr& text) override { Description = text; }
  void Reset() override;
  uint8_t GetVersion() const override { return kVersion; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  // This record, then the options, then the liquid; false at the first
  // that fails.
  uint16_t ReadFromFile(CSubsetFile* file) override;
  int WriteToFile(CSubsetFile* file) override;
  // The three sections of the report header (description, materials, size
  // range and type), then the options' section; the last item added.
  CReportDataItemBase* AddHeaderTables(CReportPageData& page, CReportDataItemBase* after, bool labels);
  CReportItem* AddReportTable(CReportModel* model, CReportItem* anchor) override;

  // Every test reduced again with this record's material and liquid; stops
  // at the first test that fails (its message shown) and answers false.
  bool ReduceAllTests(CVedezeCollectedData& data) const;

  CVedezeAnalysisOptions& GetOptions() { return *options_; }
  const CVedezeAnalysisOptions& GetOptions() const { return *options_; }
  CLiquidProperties& GetLiquidProperties() { return *liquid_; }
  const CLiquidProperties& GetLiquidProperties() const { return *liquid_; }
  CSampleProperties& GetSampleProperties() { return sample_; }
  const CSampleProperties& GetSampleProperties() const { return sample_; }
  uint16_t GetAnalysisType() const { return AnalysisType; }
  const DVedezeStartSize& GetStartingSize() const { return StartingSize; }
  const DVedezeEndingSize& GetEndingSize() const { return EndingSize; }

  CStr Description;
  DVedezeStartSize StartingSize;
  DVedezeEndingSize EndingSize;
  uint16_t AnalysisType = 0;
  CStr InstrumentName;

 private:
  void Construct();

  std::unique_ptr<CVedezeAnalysisOptions> options_;
  CSampleProperties sample_;
  std::unique_ptr<CLiquidProperties> liquid_;
};

CCoordSubset* CreateVedezeAnalysisCond(const CFileSpec& path, EHrxState mode);

}  // namespace NPartlib
