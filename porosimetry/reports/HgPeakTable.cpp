#include "porosimetry/reports/HgPeakTable.h"

#include <algorithm>
#include <istream>
#include <ostream>

#include "core/StreamUtil.h"

namespace {

// The count comes from the file: ranges are read one by one, so a damaged
// count fails at the end of the data instead of allocating its own size.
bool ReadRangeList(std::istream& is, std::vector<SHgPeakRange>& list) {
  uint32_t n = 0;
  if (!zad::ReadLE(is, n)) return false;
  list.clear();
  for (uint32_t i = 0; i < n; ++i) {
    SHgPeakRange r;
    if (!zad::ReadLE(is, r.first) || !zad::ReadLE(is, r.second)) return false;
    list.push_back(r);
  }
  return true;
}

void WriteRangeList(std::ostream& os, const std::vector<SHgPeakRange>& list) {
  zad::WriteLE<uint32_t>(os, static_cast<uint32_t>(list.size()));
  for (const SHgPeakRange& r : list) {
    zad::WriteLE(os, r.first);
    zad::WriteLE(os, r.second);
  }
}

}  // namespace

void CHgPeakTable::Reset() {
  mode = xKind = 0;
  poreRanges.clear();
  secondRanges.clear();
  minimumPeakPercent.SetValue(minimumPeakPercent.GetFmt().defaultValue);
  valleyPercent.SetValue(valleyPercent.GetFmt().defaultValue);
}

bool CHgPeakTable::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  if (!zad::ReadLE(is, mode) || !zad::ReadLE(is, xKind)) return false;
  poreRanges.clear();
  if (!ReadRangeList(is, poreRanges)) return false;
  if (v >= 2 && !ReadRangeList(is, secondRanges)) return false;
  double minPeak = 0, valley = 0;
  if (!zad::ReadLE(is, minPeak) || !zad::ReadLE(is, valley)) return false;
  minimumPeakPercent.SetValue(minPeak);
  valleyPercent.SetValue(valley);
  return true;
}

bool CHgPeakTable::Write(std::ostream& os) {
  zad::WriteLE(os, mode);
  zad::WriteLE(os, xKind);
  WriteRangeList(os, poreRanges);
  WriteRangeList(os, secondRanges);
  zad::WriteLE(os, minimumPeakPercent.GetValue());
  zad::WriteLE(os, valleyPercent.GetValue());
  return os.good();
}

void CHgPeakTable::GetRangeFirstBounds(std::vector<double>& out) const {
  out.clear();
  for (const SHgPeakRange& r : CurrentRanges()) out.push_back(r.first);
}

void CHgPeakTable::GetRangeSecondBounds(std::vector<double>& out) const {
  out.clear();
  for (const SHgPeakRange& r : CurrentRanges()) out.push_back(r.second);
}

namespace {

double ClampedIfInRange(const CFmtNum& f, double v) {
  return f.IsInRange(v) ? std::min(std::max(v, f.minimum), f.maximum) : v;
}

}  // namespace

SHgPeakRange CHgPeakTable::SuggestRange(const std::vector<SHgPeakRange>& list, size_t index, const CFmtNum& fmt) {
  SHgPeakRange r{fmt.defaultValue, fmt.defaultValue};
  const size_t n = list.size();
  if (n == 0) return r;
  if (index == 0) {
    r.first = ClampedIfInRange(fmt, list[0].second);
    r.second = ClampedIfInRange(fmt, list[0].first != 0 ? r.first * list[0].second / list[0].first : r.first);
  } else if (index >= n) {
    const SHgPeakRange& last = list[n - 1];
    r.second = ClampedIfInRange(fmt, last.first);
    r.first = ClampedIfInRange(fmt, last.second != 0 ? r.second * last.first / last.second : 0.0);
  } else {
    const double s = list[index].second;
    r.second = ClampedIfInRange(fmt, (list[index - 1].first - s) * 0.5 + s);
    r.first = ClampedIfInRange(fmt, (r.second - s) * 0.5 + s);
  }
  return r;
}

bool CHgPeakTable::ValidateBound(std::vector<SHgPeakRange>& list, size_t row, int column, double value,
                                 const CFmtNum& fmt) {
  if (row >= list.size()) return true;
  const double a = ClampedIfInRange(fmt, list[row].first), b = ClampedIfInRange(fmt, list[row].second);
  if (!fmt.IsInRange(value)) return false;
  if (column == 0 && (value > b || !(list[row].second > value))) return false;
  if (column != 0 && (a > value || !(value > list[row].first))) return false;
  if (list.size() > 1) {
    if (row > 0 && value > list[row - 1].first) return false;
    if (row + 1 < list.size() && value < list[row + 1].second) return false;
  }
  (column == 0 ? list[row].first : list[row].second) = value;
  return true;
}
