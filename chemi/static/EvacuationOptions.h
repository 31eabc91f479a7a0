// CEvacuationOptions: how a sample is evacuated — by rate and pressure, down
// to a vacuum level (entered as a set point on some models), for a time kept
// in minutes (tasks) or hours (preparation options). The set point is always
// the level times 1000 after a read or a copy.
//
// Body (version 4): f64 rate, f64 pressure, f64 vacuum level, f64 time,
// i16 time unit, u16 flag. Versions 1-3 hold the set point in place of the
// level: v1 u16 minutes and no flag, v2 u16 minutes and u16 flag, v3 f64
// hours and u16 flag.
#pragma once
#include <cstdint>

#include "core/DataContainer.h"
#include "documents/CoordSubset.h"
#include "gasads/GasAdsAnalysisPrep.h"

class CReportOptionsTable;

class CEvacuationOptions : public CDataContainer, public CLinkSubsetOptions {
 public:
  enum ETimeUnit : int16_t { kMinutes = 0, kHours = 1 };

  CEvacuationOptions(CCoordSubset* owner, int16_t timeUnit);
  CEvacuationOptions(const CEvacuationOptions& o, CCoordSubset* owner);
  CEvacuationOptions& operator=(const CEvacuationOptions& o);

  void Reset() override;
  uint8_t GetVersion() const override { return 4; }
  bool CanReadVersion(uint8_t v) const override { return v >= 1 && v <= 4; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  // The time in milliseconds, truncated; 0 for an unknown unit.
  uint32_t GetTimeMs() const;
  void SetTimeUnit(int16_t unit);
  static double DefaultTime(int16_t unit);
  // The evacuation rows of a settings table: time and vacuum, then the
  // rate (models that evacuate by rate) or the flag, then the pressure.
  void AddReportRows(CReportOptionsTable& table) const;

  DEvacRate rate;
  DEvacPress pressure;
  DVacuumLevel vacuumLevel;
  DVacSet vacuumSetPoint;
  double time = 60;
  int16_t timeUnit = kMinutes;
  uint16_t flag = 0;

  void SetLevelFromSetPoint(double setPoint);
  enum : unsigned {
    IDS_REPORT_RATE = 13164,
    IDS_REPORT_PRESSURE = 13165,
    IDS_REPORT_TIME = 13166,
    IDS_REPORT_VACUUM = 13167,
    IDS_REPORT_FLAG = 13175,
  };
  enum : int { kOptVacuumAsSetPoint = 1049, kOptByRate = 4097 };
  void SetSetPointFromLevel() { vacuumSetPoint = DVacSet(vacuumLevel.GetValue() * 1000.0); }
};
