// The instrument settings of a sedimentation analysis that are not material
// data: stirring, probe time, number of tests, ending percentage, pump
// speeds, rinsing, bubble detection and four further switches. Nested in
// the analysis conditions, stored as a record of its own in the same file.
#pragma once
#include <cstdint>
#include <iosfwd>

#include "documents/CoordSubset.h"
#include "particle/ParticleQuantities.h"

inline constexpr EFMDataID SUBSET_VEDEZE_ANALYSIS_OPTIONS = SUBSET_PSIZE_ANALYSIS_OPTIONS;

class CReportDataItemBase;
class CReportPageData;

namespace NPartlib {

class CVedezeAnalysisOptions : public CCoordSubset {
 public:
  static constexpr uint8_t kVersion = 3;
  enum : unsigned {
    IDS_SECTION = 18347,
    IDS_BUBBLE_NAME0 = 18195,
    IDS_RINSE_NAME0 = 18201,
    IDS_STIR_NAME0 = 18205,
  };

  explicit CVedezeAnalysisOptions(CCoordSubset* parent);
  // In memory only.
  CVedezeAnalysisOptions();

  EFMDataID GetTypeId() const override { return SUBSET_VEDEZE_ANALYSIS_OPTIONS; }
  void Reset() override;
  uint8_t GetVersion() const override { return kVersion; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  // The section of the report header after the given table.
  CReportDataItemBase* AddReportSection(CReportPageData& page, CReportDataItemBase* after, bool labels);

  uint16_t RinseSwitch = 0;
  uint16_t RinseType = 0;
  uint16_t StirSpeed = 0;
  uint16_t StopAtMassPercent = 0;
  UNumTests NumberOfTests;
  uint16_t LeavePumpOn = 0;
  uint16_t WaitForTemperature = 0;
  uint16_t BubbleDetection = 0;
  UVedezeStirTime StirTime;
  UVedezeProbeTime ProbeTime;
  DVedezeEndingPercent EndingPercent;
  UVedezeRinseCycles RinseCycles;
  UVedezePumpSpeed PumpSpeed;
  UVedezePumpSpeed RinsePumpSpeed;
  uint16_t MixStirSpeed = 1;
};

}  // namespace NPartlib
