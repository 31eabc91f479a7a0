// CGasAdsAnalysisPrep: the evacuation options of the gas-adsorption analysis
// conditions — unrestricted or rate-limited evacuation, down to which
// pressure and for how long, an optional timed test, the vacuum required,
// heating while evacuating (target, ramp, hold pressure and a step table of
// the heating mantle), the elevator operation, and the preparation backfill
// gas (CPrepBackfillAdsorptiveData, type 334, owned by the conditions).
//
// Body (version 8): i16 unrestricted, f64 rate, f64 unrestricted-from
// pressure, f64 evacuation time, i16 extend vacuum range (v7+), i16 timed
// test, i16 duration, i16 auxiliary flag (v3+), f64 vacuum set point (v2+),
// f64 vacuum level (v6+), f64 rate per minute (v4+), [u16 discarded: v5-7],
// i16 heat, f64 target, f64 ramp, f64 hold pressure, step table, i32
// elevator operation (v5+).
#pragma once
#include <cstdint>

#include "core/DataContainer.h"
#include "core/FormattedNumeric.h"
#include "documents/CoordSubset.h"
#include "gasads/DegasStep.h"
#include "gasads/GasAdsAdsorptiveData.h"
#include "gasads/GasAdsQuantities.h"

class CReportDataItemBase;
class CReportPageData;

#define ZAD_PREP_QUANTITY(NAME, FMT)                                                \
  const CFmtNum& FMT();                                                             \
  class NAME : public TFormattedNumeric<double> {                                   \
   public:                                                                          \
    NAME() : TFormattedNumeric<double>(&FMT()) {}                                   \
    explicit NAME(double v) : TFormattedNumeric<double>(&FMT(), v) {}              \
  };
ZAD_PREP_QUANTITY(DEvacPress, EvacPressFmt)
ZAD_PREP_QUANTITY(DEvacRate, EvacRateFmt)
ZAD_PREP_QUANTITY(DEvacRateMin, EvacRateMinFmt)
ZAD_PREP_QUANTITY(DVacuumLevel, VacuumLevelFmt)
ZAD_PREP_QUANTITY(DVacSet, VacSetFmt)
#undef ZAD_PREP_QUANTITY

// The backfill gas of the preparation, as its own adsorptive record.
class CPrepBackfillAdsorptiveData : public CGasAdsAdsorptiveData {
 public:
  CPrepBackfillAdsorptiveData(CCoordSubset* parent, const CStr& defaultText = CStr(u"N2"))
      : CGasAdsAdsorptiveData(parent, SUBSET_PREP_BACKFILL_ADSORPTIVE, defaultText) {}
  CPrepBackfillAdsorptiveData& operator=(const CAdsorptiveDataSubset& o) {
    CopyDataFrom(o);
    return *this;
  }
};

class CGasAdsAnalysisPrep : public CDataContainer, public CLinkSubsetOptions {
 public:
  enum EElevatorOperation : int32_t { kElevator0 = 0, kElevator1 = 1, kElevator2 = 2 };
  static constexpr double kExtendedVacuumMaximum = 30.0;

  CGasAdsAnalysisPrep(CCoordSubset* link = nullptr, CPrepBackfillAdsorptiveData* backfill = nullptr);
  CGasAdsAnalysisPrep(const CGasAdsAnalysisPrep&) = default;
  CGasAdsAnalysisPrep& operator=(const CGasAdsAnalysisPrep& o);

  void Reset() override;
  uint8_t GetVersion() const override { return 8; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  CReportDataItemBase* AddReportRows(CReportPageData* page, CReportDataItemBase* after, bool showLabels) const;

  // Labels of the elevator operation (3454, 3456, 3457, else 10400) and its
  // report texts (8256-8258, else 0).
  static unsigned ElevatorLabel(int32_t op);
  static unsigned ElevatorReportText(int32_t op);
  // The vacuum level's range: its format's, the maximum raised to 30 while
  // the range is extended.
  void GetVacuumRange(double& minimum, double& maximum) const;

  CPrepBackfillAdsorptiveData* GetBackfillAdsorptive() const { return backfill_; }

  int16_t UnrestrictedEvacuation = 0;
  double EvacuationRate = 5.0;
  double UnrestrictedFromPressure = 5.0;
  double EvacuationTime = 0.1;
  int16_t ExtendVacuumRange = 0;
  int16_t TimedTest = 0;
  int16_t TimedTestDuration = 120;
  DVacSet VacuumSetpoint;
  TFormattedNumeric<double> VacuumLevel;
  int16_t AuxiliaryFlag = 0;
  double EvacuationRatePerMinute = 300.0;
  int16_t HeatDuringEvacuation = 0;
  DOvkTempTarget TempTarget;
  DHeatingMantleRampRate RampRate;
  DOvkHoldPress HoldPressure;
  CDegasTable DegasSteps{DegasUnitHeatingMantle};
  int32_t ElevatorOperation = kElevator0;

 private:
  CPrepBackfillAdsorptiveData* backfill_ = nullptr;
};
