#include "chemi/static/EvacuationOptions.h"

#include <algorithm>
#include <istream>
#include <ostream>

#include "chemi/static/StatChemQuantities.h"
#include "core/FormatText.h"
#include "core/StreamUtil.h"
#include "documents/SubsetOptions.h"
#include "reports/framework/ReportTables.h"
#include "gasads/GasAdsQuantities.h"

CEvacuationOptions::CEvacuationOptions(CCoordSubset* owner, int16_t unit)
    : CLinkSubsetOptions(owner), time(DefaultTime(unit)), timeUnit(unit) {}

CEvacuationOptions::CEvacuationOptions(const CEvacuationOptions& o, CCoordSubset* owner)
    : CDataContainer(), CLinkSubsetOptions(owner), time(o.time), timeUnit(o.timeUnit), flag(o.flag) {
  rate = o.rate;
  pressure = o.pressure;
  vacuumLevel = o.vacuumLevel;
  SetSetPointFromLevel();
}

CEvacuationOptions& CEvacuationOptions::operator=(const CEvacuationOptions& o) {
  if (this == &o) return *this;
  rate = o.rate;
  pressure = o.pressure;
  vacuumLevel = o.vacuumLevel;
  SetSetPointFromLevel();
  time = o.time;
  timeUnit = o.timeUnit;
  flag = o.flag;
  return *this;
}

double CEvacuationOptions::DefaultTime(int16_t unit) {
  return unit == kHours ? DEvacuationTime().GetValue() : static_cast<double>(UEvacuationTime().GetValue());
}

void CEvacuationOptions::Reset() {
  rate = DEvacRate();
  pressure = DEvacPress();
  vacuumLevel = DVacuumLevel();
  vacuumSetPoint = DVacSet();
  time = DefaultTime(timeUnit);
  flag = 0;
}

void CEvacuationOptions::SetLevelFromSetPoint(double setPoint) {
  vacuumLevel = DVacuumLevel(setPoint * 0.001);
  SetSetPointFromLevel();
}

bool CEvacuationOptions::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  double r = 0, p = 0;
  if (!zad::ReadLE(is, r) || !zad::ReadLE(is, p)) return false;
  rate = DEvacRate(r);
  pressure = DEvacPress(p);
  if (v >= 4) {
    double level = 0, t = 0;
    int16_t unit = 0;
    uint16_t f = 0;
    if (!zad::ReadLE(is, level) || !zad::ReadLE(is, t) || !zad::ReadLE(is, unit) || !zad::ReadLE(is, f))
      return false;
    vacuumLevel = DVacuumLevel(level);
    SetSetPointFromLevel();
    time = t;
    timeUnit = unit;
    flag = f;
    return is.good();
  }
  double setPoint = 0;
  if (!zad::ReadLE(is, setPoint)) return false;
  SetLevelFromSetPoint(setPoint);
  if (v == 3) {
    double hours = 0;
    if (!zad::ReadLE(is, hours)) return false;
    time = hours;
    timeUnit = kHours;
  } else {
    uint16_t minutes = 0;
    if (!zad::ReadLE(is, minutes)) return false;
    time = minutes;
    timeUnit = kMinutes;
  }
  if (v >= 2) {
    uint16_t f = 0;
    if (!zad::ReadLE(is, f)) return false;
    flag = f;
  }
  return is.good();
}

bool CEvacuationOptions::Write(std::ostream& os) {
  zad::WriteLE(os, rate.GetValue());
  zad::WriteLE(os, pressure.GetValue());
  zad::WriteLE(os, vacuumLevel.GetValue());
  zad::WriteLE(os, time);
  zad::WriteLE(os, timeUnit);
  zad::WriteLE(os, flag);
  return os.good();
}

uint32_t CEvacuationOptions::GetTimeMs() const {
  double ms = 0;
  if (timeUnit == kMinutes) ms = time * 60000.0;
  else if (timeUnit == kHours) ms = time * 3600000.0;
  // A damaged record may hold any double: out of range counts as none.
  if (!(ms >= 0) || ms >= 4294967296.0) return 0;
  return static_cast<uint32_t>(ms);
}

void CEvacuationOptions::SetTimeUnit(int16_t unit) {
  if (unit == kMinutes && timeUnit == kHours) time *= 60.0;
  else if (unit == kHours && timeUnit == kMinutes) time /= 60.0;
  timeUnit = unit;
}

void CEvacuationOptions::AddReportRows(CReportOptionsTable& table) const {
  const CSubsetOptions& options = GetSubsetOptions();
  CStr timeText;
  if (timeUnit == kHours) {
    timeText = DEvacuationTime(time).GetTextWithUnit();
  } else {
    const UEvacuationTime minutes(static_cast<unsigned short>(std::min<uint32_t>(GetTimeMs() / 60000, 65535)));
    timeText = minutes.Format();
    timeText += u' ';
    timeText += minutes.GetUnits().GetLabel();
  }
  const CStr vacuum =
      options.IsOn(kOptVacuumAsSetPoint) ? vacuumSetPoint.GetTextWithUnit() : vacuumLevel.GetTextWithUnit();
  table.AddTextRow(CStr(FormatFromStringId(IDS_REPORT_TIME) % timeText.ToWide()),
                   CStr(FormatFromStringId(IDS_REPORT_VACUUM) % vacuum.ToWide()));
  const bool byRate = options.IsOn(kOptByRate);
  if (byRate) AddReportValueRowById(table, IDS_REPORT_RATE, rate, nullptr);
  else table.AddBoolRow(IDS_REPORT_FLAG, flag != 0);
  if (byRate || !flag) AddReportValueRowById(table, IDS_REPORT_PRESSURE, pressure, nullptr);
}
