// The collected data of a porosimetry sample: who measured the low- and
// high-pressure parts, when and on which port, the measured points, the
// mercury temperature, and the penetrometer used (stored as its own record
// in the same sample file).
#pragma once
#include <cstdint>
#include <iosfwd>
#include <memory>

#include "core/Str.h"
#include "documents/CollectedDataBase.h"
#include "porosimetry/IntrusionData.h"
#include "porosimetry/JaxtilPenetrometerProp.h"
#include "porosimetry/PoroQuantities.h"
#include "reports/framework/ReportDateTime.h"

class CReportDataItemBase;
class CReportPageData;

class CJaxtilCollectedData : public CollectedDataBase {
 public:
  static constexpr uint8_t kVersion = 4;
  enum : unsigned {
    IDS_DATA_ENTERED = 19536, IDS_ANALYSIS = 19537, IDS_LOW_ANALYZER = 19538, IDS_LOW_PORT = 19539,
    IDS_LOW_START = 19540, IDS_LOW_END = 19541, IDS_HIGH_ANALYZER = 19542, IDS_HIGH_PORT = 19543,
    IDS_HIGH_START = 19544, IDS_HIGH_END = 19545, IDS_PRESSURE = 19546, IDS_VOLUME = 19547, IDS_MARKED = 19548,
    IDS_NEGATIVE = 19549, IDS_MINUTES = 19550, IDS_RAW_VOLUME = 19551, IDS_RAW_PRESSURE = 19552,
    IDS_RAW_VOLUME_UNIT = 19601,
  };

  explicit CJaxtilCollectedData(CCoordSubset* sample);
  ~CJaxtilCollectedData() override;

  EFMDataID GetTypeId() const override { return SUBSET_HGPORO_COLLECTED_DATA; }
  void OnCDWriteAllNotify(const CHrxKey& key, EHrxState state) override;
  // The penetrometer first, then this record; true only when both succeed.
  uint16_t ReadFromFile(CSubsetFile* file) override;
  int WriteToFile(CSubsetFile* file) override;
  int WriteOwnPart(CSubsetFile* file) override;

  void Reset() override;
  uint8_t GetVersion() const override { return kVersion; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  CIntrusionData& GetIntrusionData() { return IntrusionData; }
  std::shared_ptr<CJaxtilPenetrometerProp> GetPenetrometerProp() const { return PenetrometerProp; }
  bool HasTemperature() const { return TemperatureKnown != 0; }
  DHGTemperature GetTemperature() const { return Temperature; }
  // The points of a per-gram import hold the volumes of the sample at the
  // mass it had then (GetPerGramImportMass): the factor that makes them the
  // volumes of a sample of sampleMass with the same volumes per gram. 1 for
  // measured points and where either mass is not positive.
  double WholeSampleVolumeScale(double sampleMass) const;
  // A fresh run: one point at 0.1 with no volume.
  void AddStartPoint();
  // The record's part of a sample's data export after anchor; flags are the
  // export flags, flag k in bit k (0 labels, 3 reduced and 4 raw columns).
  // Pressures and volumes stand in the units their headings name. Nothing
  // for a sample without points or with status 8; the last item.
  CReportDataItemBase* AddExportTables(CReportPageData& page, unsigned flags, CReportDataItemBase* anchor) const;

  CStr LowPressureAnalyzerId;
  CStr HighPressureAnalyzerId;
  uint16_t LowPressurePort = 0;
  CReportDateTime LowPressureStart, LowPressureEnd;
  uint16_t HighPressurePort = 0;
  CReportDateTime HighPressureStart, HighPressureEnd;
  uint16_t MarkedPointNumber = 0;
  uint16_t GetMarkedPointNumber() const { return MarkedPointNumber; }
  CIntrusionData IntrusionData;
  std::shared_ptr<CJaxtilPenetrometerProp> PenetrometerProp;
  uint32_t TemperatureKnown = 0;
  DHGTemperature Temperature;
};
