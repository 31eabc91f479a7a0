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

class CJaxtilCollectedData : public CollectedDataBase {
 public:
  static constexpr uint8_t kVersion = 4;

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
  // A fresh run: one point at 0.1 with no volume.
  void AddStartPoint();

  CStr LowPressureAnalyzerId;
  CStr HighPressureAnalyzerId;
  uint16_t LowPressurePort = 0;
  CReportDateTime LowPressureStart, LowPressureEnd;
  uint16_t HighPressurePort = 0;
  CReportDateTime HighPressureStart, HighPressureEnd;
  uint16_t MarkedPointNumber = 0;
  CIntrusionData IntrusionData;
  std::shared_ptr<CJaxtilPenetrometerProp> PenetrometerProp;
  uint32_t TemperatureKnown = 0;
  DHGTemperature Temperature;
};
