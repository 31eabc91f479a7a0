#include "porosimetry/JaxtilPressureTable.h"

#include <algorithm>
#include <istream>
#include <ostream>

#include "core/StreamUtil.h"
#include "porosimetry/EquilOptions.h"

namespace {

const double kDefaultPressures[] = {
    2,     3,     4,     5.5,   6,     7.5,   8.5,   10.5,  13,    16,    20,    25,    30,    40,
    50,    60,    75,    90,    115,   140,   175,   220,   270,   330,   420,   520,   640,   800,
    990,   1200,  1500,  1900,  2350,  2900,  3600,  4500,  5600,  6900,  8600,  10600, 13200, 16400,
    20000, 25000, 30000, 35000, 40000, 45000, 50000, 55000, 60000, 46100, 35500, 27300, 21000, 16000,
    12400, 9600,  7300,  5700,  4300,  3300,  2600,  2000,  1500,  1200,  900,   700,   500,   400,
    300,   240,   190,   145,   110,   85,    65,    50,    30,    15};
static_assert(sizeof(kDefaultPressures) / sizeof(double) == 80);

// The last pressure the low-pressure port measures in the built-in table.
constexpr double kLowPressureLimit = 30;

bool ReadScanEntry(std::istream& is, SScanEntry& e) {
  return zad::ReadLE(is, e.UpperPressure) && zad::ReadLE(is, e.Rate) && zad::ReadLE(is, e.PointsPerDecade);
}

double Clamp(double v, const CFmtNum& fmt) { return std::clamp(v, fmt.minimum, fmt.maximum); }

}  // namespace

void CPressureEntry::Reset() {
  PressureIncrement = DJaxtilPressureIncrement();
  PointsPerDecade = UPointsPerDecade();
  Pressure = DJaxtilPressure();
  SpecificIntrusionVolume = DSpecificIntVol();
  PressureScanRate = DPressScanRate();
  IntrusionScanRate = DIntrScanRate();
}

bool CPressureEntry::Read(std::istream& is) {
  SStreamRef ref(&is);
  ::Serialize(ref, PressureIncrement);
  ::Serialize(ref, PointsPerDecade);
  ::Serialize(ref, Pressure);
  ::Serialize(ref, SpecificIntrusionVolume);
  ::Serialize(ref, PressureScanRate);
  ::Serialize(ref, IntrusionScanRate);
  return ref.IsGood();
}

bool CPressureEntry::Write(std::ostream& os) {
  SStreamRef ref(&os);
  ::Serialize(ref, PressureIncrement);
  ::Serialize(ref, PointsPerDecade);
  ::Serialize(ref, Pressure);
  ::Serialize(ref, SpecificIntrusionVolume);
  ::Serialize(ref, PressureScanRate);
  ::Serialize(ref, IntrusionScanRate);
  return ref.IsGood();
}

void CScanTable::Reset() {
  Template = SScanEntry{};
  Rows.clear();
}

bool CScanTable::Read(std::istream& is) {
  uint16_t count = 0;
  if (!zad::ReadLE(is, count) || !ReadScanEntry(is, Template)) return false;
  int64_t left = zad::RemainingBytes(is);
  if (left >= 0 && static_cast<int64_t>(count) * 18 > left) {
    is.setstate(std::ios::failbit);
    return false;
  }
  std::vector<SScanEntry> rows(count);
  for (SScanEntry& e : rows)
    if (!ReadScanEntry(is, e)) return false;
  Rows = std::move(rows);
  return true;
}

bool CScanTable::Write(std::ostream& os) {
  os.setstate(std::ios::failbit);
  return false;
}

CJaxtilPressureTable::CJaxtilPressureTable() { Reset(); }

void CJaxtilPressureTable::Reset() {
  FillPressure = DFillPressure();
  FillPressure.SetValue(Clamp(FillPressure.GetValue(), FillPressure.GetFmt()));
  template_.Reset();
  rows_.clear();
  LastLowPressureIndex = 0;
  bool found = false;
  for (double p : kDefaultPressures) {
    if (!found && p > kLowPressureLimit) {
      LastLowPressureIndex = static_cast<uint16_t>(rows_.size());
      found = true;
    }
    rows_.emplace_back(p);
  }
}

bool CJaxtilPressureTable::InsertAt(size_t i, const CPressureEntry& row) {
  if (i > rows_.size()) return false;
  rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(i), row);
  return true;
}

bool CJaxtilPressureTable::RemoveAt(size_t i) {
  if (i >= rows_.size()) return false;
  rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(i));
  return true;
}

bool CJaxtilPressureTable::ReadV1(std::istream& is) {
  uint16_t count = 0;
  uint32_t unused = 0;
  if (!zad::ReadLE(is, count) || !zad::ReadLE(is, unused)) return false;
  int64_t left = zad::RemainingBytes(is);
  if (left >= 0 && static_cast<int64_t>(count) * 4 > left) {
    is.setstate(std::ios::failbit);
    return false;
  }
  std::vector<CPressureEntry> rows;
  rows.reserve(count);
  for (uint16_t i = 0; i < count; ++i) {
    float p = 0;
    if (!zad::ReadLE(is, p)) return false;
    rows.emplace_back(static_cast<double>(p));
  }
  SStreamRef ref(&is);
  ::Serialize(ref, FillPressure);
  uint16_t last = 0;
  ref.Value(last);
  if (!ref.IsGood()) return false;
  // Older tables counted the last low-pressure row from 1.
  LastLowPressureIndex = last ? static_cast<uint16_t>(last - 1) : 0;
  rows_ = std::move(rows);
  return true;
}

bool CJaxtilPressureTable::Read(std::istream& is) {
  if (GetStoredVersion() == 1) return ReadV1(is);
  uint16_t count = 0, unused = 0;
  if (!zad::ReadLE(is, count) || !zad::ReadLE(is, unused)) return false;
  CPressureEntry templ;
  if (!templ.Load(is)) return false;
  int64_t left = zad::RemainingBytes(is);
  if (left >= 0 && static_cast<int64_t>(count) * 43 > left) {
    is.setstate(std::ios::failbit);
    return false;
  }
  std::vector<CPressureEntry> rows(count, templ);
  for (CPressureEntry& r : rows)
    if (!r.Load(is)) return false;
  SStreamRef ref(&is);
  ::Serialize(ref, FillPressure);
  uint16_t last = 0;
  ref.Value(last);
  if (!ref.IsGood()) return false;
  template_ = templ;
  rows_ = std::move(rows);
  LastLowPressureIndex = last;
  return true;
}

bool CJaxtilPressureTable::Write(std::ostream& os) {
  zad::WriteLE(os, static_cast<uint16_t>(rows_.size()));
  zad::WriteLE(os, static_cast<uint16_t>(0));
  if (!template_.Save(os)) return false;
  for (CPressureEntry& r : rows_)
    if (!r.Save(os)) return false;
  SStreamRef ref(&os);
  ::Serialize(ref, FillPressure);
  ref.Value(LastLowPressureIndex);
  return ref.IsGood();
}

void CJaxtilPressureTable::ConvertScanTables(const CScanTable& pressureScan, const CScanTable& intrusionScan,
                                             uint16_t scanningFlag, uint16_t scanMode) {
  size_t j = 0, k = 0;
  for (size_t i = static_cast<size_t>(LastLowPressureIndex) + 1; i < rows_.size(); ++i) {
    CPressureEntry& row = rows_[i];
    const double p = row.Pressure.GetValue();
    while (!pressureScan.Rows.empty() && j < pressureScan.Rows.size() - 1 && p > pressureScan.Rows[j].UpperPressure)
      ++j;
    const SScanEntry& ps = pressureScan.Rows.empty() ? pressureScan.Template : pressureScan.Rows[j];
    row.PressureScanRate.SetValue(Clamp(ps.Rate, row.PressureScanRate.GetFmt()));
    if (scanningFlag == kHighPressureScanning && scanMode == kScanPacedByPressure) row.PointsPerDecade.SetValue(ps.PointsPerDecade);
    while (!intrusionScan.Rows.empty() && k < intrusionScan.Rows.size() - 1 &&
           p > intrusionScan.Rows[k].UpperPressure)
      ++k;
    const SScanEntry& is = intrusionScan.Rows.empty() ? intrusionScan.Template : intrusionScan.Rows[k];
    row.IntrusionScanRate.SetValue(Clamp(is.Rate, row.IntrusionScanRate.GetFmt()));
    if (scanningFlag == kHighPressureScanning && scanMode == kScanPacedByIntrusion) row.PointsPerDecade.SetValue(is.PointsPerDecade);
  }
}
