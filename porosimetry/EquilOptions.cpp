#include "porosimetry/EquilOptions.h"

#include <istream>
#include <ostream>

#include "reports/framework/ReportTables.h"

void CEquilOptions::Reset() {
  equilMode = 0;
  interval = UEquilInterval();
  rate = DEquilRate(0.0);
  specialMode = kHighPressureSteps;
  specialModeVariant = kScanPacedByPressure;
}

bool CEquilOptions::Read(std::istream& is) {
  SStreamRef ref(&is);
  if (GetStoredVersion() >= 3) {
    ref.Value(equilMode);
    ::Serialize(ref, interval);
    ::Serialize(ref, rate);
    ref.Value(specialMode);
    ref.Value(specialModeVariant);
    return ref.IsGood();
  }
  // Older records kept one combined code in place of the mode and flags.
  uint16_t code = 0;
  ref.Value(code);
  equilMode = code == 1 ? 1 : 0;
  specialMode = code == 2 || code == 3 ? kHighPressureScanning : kHighPressureSteps;
  specialModeVariant = code == 3 ? kScanPacedByIntrusion : kScanPacedByPressure;
  ::Serialize(ref, interval);
  ::Serialize(ref, rate);
  return ref.IsGood();
}

bool CEquilOptions::Write(std::ostream& os) {
  SStreamRef ref(&os);
  ref.Value(equilMode);
  ::Serialize(ref, interval);
  ::Serialize(ref, rate);
  ref.Value(specialMode);
  ref.Value(specialModeVariant);
  return ref.IsGood();
}

void CEquilOptions::AddOptionsRows(CReportOptionsTable& table) const {
  enum : unsigned { kScanning = 19110, kTime = 19111, kRate = 19112, kByPressure = 20141, kByIntrusion = 20142 };
  if (specialMode == kHighPressureScanning) {
    table.AddIdIdRow(kScanning, specialModeVariant == kScanPacedByIntrusion ? kByIntrusion : kByPressure);
  } else if (equilMode == 0) {
    table.AddIdRow(kTime, interval.GetFmt().Format(interval.GetValue()));
  } else if (equilMode == 1) {
    AddReportValueRowById(table, kRate, rate, nullptr);
  }
}
