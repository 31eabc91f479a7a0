#include "gasads/GasAdsAnalysisPrep.h"

#include <istream>
#include <ostream>

#include "core/StreamUtil.h"
#include "core/UnitTypes.h"
#include "documents/SubsetOptions.h"
#include "reports/framework/ReportTables.h"

using zad::ReadLE;
using zad::WriteLE;

namespace {
enum : unsigned {
  IDS_TITLE = 6665,
  IDS_GAS = 6714,
  IDS_UNRESTRICTED = 6666,
  IDS_RATE = 6667,
  IDS_FROM_PRESSURE = 6670,
  IDS_VACUUM_LEVEL = 6717,
  IDS_VACUUM_SETPOINT = 6716,
  IDS_EVACUATION_TIME = 6671,
  IDS_UNIT_MINUTES = 10279,
  IDS_UNIT_HOURS = 10277,
  IDS_UNIT_SECONDS = 10278,
  IDS_EXTEND = 8830,
  IDS_HEAT = 8254,
  IDS_TARGET = 8339,
  IDS_RAMP = 8338,
  IDS_HOLD = 8347,
  IDS_TIMED_TEST = 6680,
  IDS_DURATION = 6681,
  IDS_AUXILIARY = 6718,
  IDS_ELEVATOR = 8255,
};

const CFmtNum& VacuumLevelFor(const CSubsetOptions& o) { return o.IsOn(1058) ? AltVacuumLevelFmt() : VacuumLevelFmt(); }
}  // namespace

const CFmtNum& EvacPressFmt() {
  static const CFmtNum fmt(0.5, 30, 5, SNumFormatSpec{4, 1, 0}, SNumFormatSpec{0, 1, 0}, UT_GasPressure());
  return fmt;
}
const CFmtNum& EvacRateFmt() {
  static const CFmtNum fmt(1, 50, 5, SNumFormatSpec{5, 1, 0}, SNumFormatSpec{0, 1, 0}, UT_GasPressureRate());
  return fmt;
}
const CFmtNum& EvacRateMinFmt() {
  static const CFmtNum fmt(1, 50, 5, SNumFormatSpec{5, 1, 0}, SNumFormatSpec{0, 1, 0}, UT_GasPressureRateMin());
  return fmt;
}
const CFmtNum& VacuumLevelFmt() {
  static const CFmtNum fmt(0.00000001, 1, 0.05, SNumFormatSpec{8, 1, 1}, SNumFormatSpec{0, 1, 1}, UT_GasPressure());
  return fmt;
}
const CFmtNum& VacSetFmt() {
  static const CFmtNum fmt(1, 500, 10, SNumFormatSpec{3, 0, 0}, SNumFormatSpec{0, 0, 0}, UT_GasVacLevel());
  return fmt;
}

CGasAdsAnalysisPrep::CGasAdsAnalysisPrep(CCoordSubset* link, CPrepBackfillAdsorptiveData* backfill)
    : CLinkSubsetOptions(link), VacuumLevel(&VacuumLevelFor(GetSubsetOptions())), backfill_(backfill) {
  Reset();
}

CGasAdsAnalysisPrep& CGasAdsAnalysisPrep::operator=(const CGasAdsAnalysisPrep& o) {
  if (this == &o) return *this;
  CDataContainer::operator=(o);
  UnrestrictedEvacuation = o.UnrestrictedEvacuation;
  EvacuationRate = o.EvacuationRate;
  UnrestrictedFromPressure = o.UnrestrictedFromPressure;
  EvacuationTime = o.EvacuationTime;
  ExtendVacuumRange = o.ExtendVacuumRange;
  TimedTest = o.TimedTest;
  TimedTestDuration = o.TimedTestDuration;
  VacuumSetpoint = o.VacuumSetpoint;
  VacuumLevel = o.VacuumLevel;  // the value only: the format chosen at construction stays
  AuxiliaryFlag = o.AuxiliaryFlag;
  EvacuationRatePerMinute = o.EvacuationRatePerMinute;
  HeatDuringEvacuation = o.HeatDuringEvacuation;
  TempTarget = o.TempTarget;
  RampRate = o.RampRate;
  HoldPressure = o.HoldPressure;
  DegasSteps = o.DegasSteps;
  ElevatorOperation = o.ElevatorOperation;
  return *this;
}

void CGasAdsAnalysisPrep::Reset() {
  UnrestrictedEvacuation = 0;
  EvacuationRate = 5.0;
  UnrestrictedFromPressure = 5.0;
  EvacuationTime = 0.1;
  ExtendVacuumRange = 0;
  TimedTest = 0;
  TimedTestDuration = 120;
  VacuumSetpoint = DVacSet();
  VacuumLevel = TFormattedNumeric<double>(&VacuumLevel.GetFmt(), VacuumLevel.GetFmt().defaultValue);
  AuxiliaryFlag = 0;
  EvacuationRatePerMinute = 300.0;
  HeatDuringEvacuation = 0;
  TempTarget = DOvkTempTarget();
  RampRate = DHeatingMantleRampRate();
  HoldPressure = DOvkHoldPress();
  DegasSteps.RemoveAll();
  DegasSteps.SetUnitType(DegasUnitHeatingMantle);
  ElevatorOperation = kElevator0;
}

bool CGasAdsAnalysisPrep::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  if (!ReadLE(is, UnrestrictedEvacuation) || !ReadLE(is, EvacuationRate) || !ReadLE(is, UnrestrictedFromPressure) ||
      !ReadLE(is, EvacuationTime))
    return false;
  if (v >= 7 && !ReadLE(is, ExtendVacuumRange)) return false;
  if (!ReadLE(is, TimedTest) || !ReadLE(is, TimedTestDuration)) return false;
  if (v >= 3) {
    if (!ReadLE(is, AuxiliaryFlag)) return false;
  } else {
    AuxiliaryFlag = 0;
  }
  double value = 0;
  if (v >= 2) {
    if (!ReadLE(is, value)) return false;
    VacuumSetpoint = DVacSet(value);
  } else {
    VacuumSetpoint = DVacSet();
  }
  if (v >= 6) {
    if (!ReadLE(is, value)) return false;
    VacuumLevel = TFormattedNumeric<double>(&VacuumLevel.GetFmt(), value);
  } else {
    VacuumLevel = TFormattedNumeric<double>(&VacuumLevel.GetFmt(), VacuumLevel.GetFmt().defaultValue);
  }
  if (v >= 4 && !ReadLE(is, EvacuationRatePerMinute)) return false;
  if (v >= 5 && v <= 7) {
    uint16_t discarded = 0;
    if (!ReadLE(is, discarded)) return false;
  }
  if (v >= 5) {
    if (!ReadLE(is, HeatDuringEvacuation)) return false;
    if (!ReadLE(is, value)) return false;
    TempTarget = DOvkTempTarget(value);
    if (!ReadLE(is, value)) return false;
    RampRate = DHeatingMantleRampRate(value);
    if (!ReadLE(is, value)) return false;
    HoldPressure = DOvkHoldPress(value);
    if (!DegasSteps.Load(is)) return false;
    if (!ReadLE(is, ElevatorOperation)) return false;
  } else {
    HeatDuringEvacuation = 0;
    TempTarget = DOvkTempTarget();
    RampRate = DHeatingMantleRampRate();
    HoldPressure = DOvkHoldPress();
    DegasSteps.RemoveAll();
    ElevatorOperation = kElevator0;
  }
  // The step table's unit type is not stored: these steps are the mantle's.
  DegasSteps.SetUnitType(DegasUnitHeatingMantle);
  return is.good();
}

bool CGasAdsAnalysisPrep::Write(std::ostream& os) {
  WriteLE(os, UnrestrictedEvacuation);
  WriteLE(os, EvacuationRate);
  WriteLE(os, UnrestrictedFromPressure);
  WriteLE(os, EvacuationTime);
  WriteLE(os, ExtendVacuumRange);
  WriteLE(os, TimedTest);
  WriteLE(os, TimedTestDuration);
  WriteLE(os, AuxiliaryFlag);
  WriteLE(os, VacuumSetpoint.GetValue());
  WriteLE(os, VacuumLevel.GetValue());
  WriteLE(os, EvacuationRatePerMinute);
  WriteLE(os, HeatDuringEvacuation);
  WriteLE(os, TempTarget.GetValue());
  WriteLE(os, RampRate.GetValue());
  WriteLE(os, HoldPressure.GetValue());
  DegasSteps.Save(os);
  WriteLE(os, ElevatorOperation);
  return os.good();
}

unsigned CGasAdsAnalysisPrep::ElevatorLabel(int32_t op) {
  switch (op) {
    case 0: return 3454;
    case 1: return 3456;
    case 2: return 3457;
    default: return 10400;
  }
}

unsigned CGasAdsAnalysisPrep::ElevatorReportText(int32_t op) { return op >= 0 && op <= 2 ? 8256u + op : 0u; }

void CGasAdsAnalysisPrep::GetVacuumRange(double& minimum, double& maximum) const {
  minimum = VacuumLevel.GetFmt().minimum;
  maximum = ExtendVacuumRange ? kExtendedVacuumMaximum : VacuumLevel.GetFmt().maximum;
}

CReportDataItemBase* CGasAdsAnalysisPrep::AddReportRows(CReportPageData* page, CReportDataItemBase* after,
                                                        bool showLabels) const {
  const CSubsetOptions& o = GetSubsetOptions();
  const bool o1030 = o.IsOn(1030), o1039 = o.IsOn(1039), o1041 = o.IsOn(1041);
  auto t = CReportOptionsTable::CreateWithLabels(showLabels, page, CFormattedText(CStr(IDS_TITLE)), 75, 775);
  bool rateRows = true;
  if (o1041) {
    t->AddIdRow(IDS_GAS, backfill_ ? backfill_->GetDescription() : CStr());
  } else if (!o1030) {
    t->AddBoolRow(IDS_UNRESTRICTED, UnrestrictedEvacuation != 0);
    if (UnrestrictedEvacuation) rateRows = false;
  }
  if (rateRows) {
    if (o1030)
      AddReportValueRowById(*t, IDS_RATE, DEvacRateMin(EvacuationRatePerMinute), nullptr);
    else if (o.IsOn(1036))
      AddReportValueRowById(*t, IDS_RATE, DEvacRate(EvacuationRate), nullptr);
    if (o1039) AddReportValueRowById(*t, IDS_FROM_PRESSURE, DEvacPress(UnrestrictedFromPressure), nullptr);
  }
  if (o1041)
    AddReportValueRowById(*t, IDS_VACUUM_LEVEL, VacuumLevel, nullptr);
  else if (o1039)
    AddReportValueRowById(*t, IDS_VACUUM_SETPOINT, VacuumSetpoint, nullptr);
  const CStr timeUnit(o1030 ? IDS_UNIT_MINUTES : IDS_UNIT_HOURS);
  t->AddNumberRow(IDS_EVACUATION_TIME, 2, EvacuationTime, timeUnit.Std().c_str());
  const bool steps = o1041 && HeatDuringEvacuation;
  if (o1041) {
    t->AddBoolRow(IDS_EXTEND, ExtendVacuumRange != 0);
    t->AddBoolRow(IDS_HEAT, HeatDuringEvacuation != 0);
    if (steps) {
      AddReportValueRowById(*t, IDS_TARGET, TempTarget, nullptr);
      AddReportValueRowById(*t, IDS_RAMP, RampRate, nullptr);
      AddReportValueRowById(*t, IDS_HOLD, HoldPressure, nullptr);
    }
  }
  CReportDataItemBase* last = t->GetItem(after);
  if (steps) last = DegasSteps.AddReportTable(page, last, CStr());
  auto t2 = CReportOptionsTable::CreateWithLabels(showLabels, page, CFormattedText(CStr()), 75, 775);
  if (o.IsOn(1033)) {
    t2->AddBoolRow(IDS_TIMED_TEST, TimedTest != 0);
    if (TimedTest) t2->AddNumberRow(IDS_DURATION, 0, TimedTestDuration, CStr(IDS_UNIT_SECONDS).Std().c_str());
  }
  if (o1041)
    t2->AddIdIdRow(IDS_ELEVATOR, ElevatorReportText(ElevatorOperation));
  else if (o.IsOn(1037))
    t2->AddBoolRow(IDS_AUXILIARY, AuxiliaryFlag != 0);
  return t2->GetItem(last);
}
