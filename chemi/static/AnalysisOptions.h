// The analysis option records of static-chemisorption analysis conditions:
// free space, dosing, equilibration (up to ten target pressures) and
// termination, with the low-pressure dose settings that older records carried
// inside their analysis task. Each is linked to the conditions, through which
// it asks the instrument model's options.
//
// Bodies: free space v4 u16 mode, 4 x f64 value, f64 hours (v1-v3 older
// forms); dosing v1 f64 abs tol, f64 rel tol, u16 flag, f64 max increment,
// u16 low-pressure flag, f64 dose increment, f64 delay s, 2 x f64 delay h;
// equilibration v1 10 x (u16 interval, 6 bytes padding, f64 target), u16
// count; termination v1 u16 backfill flag, u16 second flag; low pressure
// (read only) v1-2 u16, f64 dose amount, u16.
#pragma once
#include <array>
#include <cstdint>

#include "chemi/static/EvacuationOptions.h"
#include "chemi/static/StatChemQuantities.h"
#include "core/AdsorptionQuantities.h"
#include "core/DataContainer.h"
#include "documents/CoordSubset.h"
#include "gasads/GasAdsQuantities.h"
#include "gasads/PressureOptions.h"

class CReportDataItemBase;
class CReportPageData;

namespace NChemStat {

class CFreeSpaceOptions : public CDataContainer, public CLinkSubsetOptions {
 public:
  explicit CFreeSpaceOptions(CCoordSubset* owner = nullptr) : CLinkSubsetOptions(owner) { Reset(); }
  void Reset() override;
  uint8_t GetVersion() const override { return 4; }
  bool CanReadVersion(uint8_t v) const override { return v >= 1 && v <= 4; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  void CopyValues(const CFreeSpaceOptions& o);
  CReportDataItemBase* AddReportTable(CReportPageData& page, bool showLabels, CReportDataItemBase* after) const;
  enum : unsigned {
    IDS_TITLE = 13475, IDS_MODE = 13476, IDS_MODE_0 = 13477, IDS_MODE_1 = 13478, IDS_VALUE_2 = 13479,
    IDS_VALUE_1 = 13480, IDS_VALUE_4 = 13481, IDS_VALUE_3 = 13482, IDS_TIME = 13483,
  };
  enum : int { kOptTime = 4112, kOptSecondValues = 4113 };

  uint16_t mode = 0;
  DManualFreespace value1, value2, value3, value4;
  DEvacuationTime time;
};

class LowPressure : public CDataContainer {
 public:
  LowPressure() { Reset(); }
  void Reset() override;
  uint8_t GetVersion() const override { return 2; }
  bool CanReadVersion(uint8_t v) const override { return v >= 1 && v <= 2; }
  bool Read(std::istream& is) override;
  // Only ever read from older records.
  bool Write(std::ostream&) override { return false; }

  uint16_t firstWord = 10;
  DDoseAmount doseAmount;
  uint16_t secondWord = 10;
};

class CDosingOptions : public CDataContainer, public CLinkSubsetOptions {
 public:
  explicit CDosingOptions(CCoordSubset* owner = nullptr) : CLinkSubsetOptions(owner) { Reset(); }
  void Reset() override;
  uint8_t GetVersion() const override { return 1; }
  bool CanReadVersion(uint8_t v) const override { return v == 1; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  DDoseIncrement GetDoseIncrement() const { return doseIncrement; }
  bool IsLowPressureDosing() const { return lowPressureDosing != 0; }
  void SetFromLowPressure(const LowPressure& lp);
  CReportDataItemBase* AddReportTable(CReportPageData& page, bool showLabels, CReportDataItemBase* after) const;
  enum : unsigned {
    IDS_TITLE = 13494, IDS_ABS_TOLERANCE = 13495, IDS_REL_TOLERANCE = 13496, IDS_FIRST_DELAY = 13497,
    IDS_SECOND_DELAY = 13498, IDS_DELAYS = 13499, IDS_MAX_INCREMENT_ON = 13500, IDS_MAX_INCREMENT = 13501,
    IDS_LOW_PRESSURE = 13502, IDS_DOSE_INCREMENT = 13503, IDS_DOSE_DELAY = 13504,
  };
  enum : int { kOptMaxIncrement = 4098, kOptTableDosing = 1046, kOptDoseDelay = 4102, kOptDelays = 4103 };

  DAbsPressTolerance absoluteTolerance;
  DRelPressTolerance relativeTolerance;
  uint16_t maxVolumeIncrementFlag = 0;
  DMaxVolumeInc maxVolumeIncrement;
  uint16_t lowPressureDosing = 0;
  DDoseIncrement doseIncrement;
  DDoseDelay doseDelay;
  DEquilibrationDelay firstDelay, secondDelay;
};

struct SEquilibrationRow {
  uint16_t interval = 5;
  double targetPressure = 900.0;
};

class CEquilibrationOptions : public CDataContainer, public CLinkSubsetOptions {
 public:
  static constexpr uint16_t kMaxRows = 10;
  explicit CEquilibrationOptions(CCoordSubset* owner = nullptr) : CLinkSubsetOptions(owner) { Reset(); }
  void Reset() override;
  uint8_t GetVersion() const override { return 1; }
  bool CanReadVersion(uint8_t v) const override { return v == 1; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  void SetTable(size_t n, const SEquilibrationRow* rows);
  // One numbered row per row in use: target pressure, interval.
  CReportDataItemBase* AddReportTable(CReportPageData& page, bool showTitle, CReportDataItemBase* after) const;
  enum : unsigned { IDS_TITLE = 6702, IDS_PRESSURE_COLUMN = 6300, IDS_INTERVAL_COLUMN = 6312 };
  // The 160 bytes of rows and the count, shared with the older analysis task.
  static bool ReadRows(std::istream& is, std::array<SEquilibrationRow, kMaxRows>& rows, uint16_t& count);

  std::array<SEquilibrationRow, kMaxRows> rows{};
  uint16_t count = 1;
};

class CTerminationOptions : public CDataContainer, public CLinkSubsetOptions {
 public:
  explicit CTerminationOptions(CCoordSubset* owner = nullptr) : CLinkSubsetOptions(owner) { Reset(); }
  void Reset() override {
    backfill = 1;
    secondFlag = 0;
  }
  uint8_t GetVersion() const override { return 1; }
  bool CanReadVersion(uint8_t v) const override { return v == 1; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  // The backfill gas is a record of the conditions; its description is given.
  CReportDataItemBase* AddReportTable(CReportPageData& page, bool showLabels, CReportDataItemBase* after,
                                      const CStr& backfillGas) const;
  enum : unsigned { IDS_TITLE = 13490, IDS_BACKFILL = 13491, IDS_BACKFILL_GAS = 13492, IDS_SECOND_FLAG = 13493 };
  enum : int { kOptBackfillGas = 4116 };

  uint16_t backfill = 1;
  uint16_t secondFlag = 0;
};

// The analysis temperature: a first temperature reached at a heating rate
// (mode 0), or a second one (mode 1, only on models with option 4105).
class CTemperatureOptions : public CDataContainer, public CLinkSubsetOptions {
 public:
  static constexpr int kOptSecondTemperature = 4105;
  explicit CTemperatureOptions(CCoordSubset* owner = nullptr) : CLinkSubsetOptions(owner) { Reset(); }
  void Reset() override;
  uint8_t GetVersion() const override { return 1; }
  bool CanReadVersion(uint8_t v) const override { return v == 1; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  DTaskTemperature GetTemperature() const;
  void SetTemperature(const DTaskTemperature& t);
  // The settings table of the temperature after the given item.
  CReportDataItemBase* AddReportTable(CReportPageData& page, bool showLabels, CReportDataItemBase* after) const;
  enum : unsigned {
    IDS_TITLE = 13484,
    IDS_MODE = 13485,
    IDS_MODE_RAMP = 13486,
    IDS_MODE_SECOND = 13487,
    IDS_TEMPERATURE = 13488,
    IDS_HEATING_RATE = 13489,
  };

  uint16_t mode = 0;
  DTaskTemperature firstTemperature;
  DTaskHeatingRate heatingRate;
  DTaskTemperature secondTemperature;
};

}  // namespace NChemStat
