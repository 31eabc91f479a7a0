#include "porosimetry/PressureTableRules.h"

#include <algorithm>
#include <cmath>

namespace NHgPressTable {

namespace {

CStr Shown(double p) {
  const CFmtNum& fmt = NHgPoro::JaxtilPressureFmt();
  return fmt.Format(p);
}

}  // namespace

double PressureAt(const CJaxtilPressureTable& t, size_t i) {
  if (t.GetCount() == 0) return t.GetAt(0).Pressure;
  return t.GetAt(std::min(i, t.GetCount() - 1)).Pressure;
}

bool AcceptsPressure(const CJaxtilPressureTable& t, size_t row, double p) {
  if (p < t.FillPressure.GetValue()) return false;
  if (row == 0 && p > kLowPressureLimit) return false;
  return true;
}

size_t LowRunEnd(const CJaxtilPressureTable& t) {
  size_t end = 0;
  for (size_t i = 0; i < t.GetCount() && t.GetAt(i).Pressure <= kLowPressureLimit; ++i) end = i;
  return end;
}

bool ProposePoint(const CJaxtilPressureTable& t, size_t a, double& p) {
  const size_t n = t.GetCount();
  if (n >= kMaxRows || a > n) return false;
  auto P = [&](size_t i) { return PressureAt(t, i); };
  if (n == 0) p = 20;
  else if (a == 0) p = n == 1 ? P(0) * 0.5 : 2 * P(0) - P(1);
  else if (a == n) p = n == 1 ? 2 * P(0) : 2 * P(n - 1) - P(n - 2);
  else p = (P(a - 1) + P(a)) * 0.5;
  p = std::min(p, NHgPoro::JaxtilPressureFmt().maximum);
  p = std::max(p, t.FillPressure.GetValue());
  const CStr text = Shown(p);
  if (a < n && text == Shown(P(a))) return false;
  if (a > 0 && a <= n && text == Shown(P(a - 1))) return false;
  return true;
}

namespace {

// The row of a point of pressure p inserted at index a: a reset row that
// carries on the set-up of the row before it (its stop volume and, on the
// high-pressure side, its scan rates), so an inserted point never stops or
// scans at 0 where its neighbours do not. The first high-pressure row has
// only a low-pressure row before it, whose rates are not high-pressure
// ones: it takes the rates of the high-pressure row it is put before.
CPressureEntry InsertedRow(const CJaxtilPressureTable& t, size_t a, double p) {
  CPressureEntry row;
  row.Reset();
  row.Pressure = DJaxtilPressure(p);
  if (a > 0 && a - 1 < t.GetCount()) {
    const CPressureEntry& before = t.GetAt(a - 1);
    row.SpecificIntrusionVolume = before.SpecificIntrusionVolume;
    const CPressureEntry* rates = nullptr;
    if (a - 1 > t.LastLowPressureIndex) rates = &before;
    else if (a - 1 == t.LastLowPressureIndex && a < t.GetCount()) rates = &t.GetAt(a);
    if (rates) {
      row.PressureScanRate = rates->PressureScanRate;
      row.IntrusionScanRate = rates->IntrusionScanRate;
    }
  }
  return row;
}

}  // namespace

bool InsertPoint(CJaxtilPressureTable& t, size_t a, double p) {
  if (t.GetCount() >= kMaxRows || a > t.GetCount()) return false;
  if (!t.InsertAt(a, InsertedRow(t, a, p))) return false;
  if (t.LastLowPressureIndex >= a && a + 1 < t.GetCount()) ++t.LastLowPressureIndex;
  AfterPressureChange(t);
  return true;
}

bool DeletePoint(CJaxtilPressureTable& t, size_t a) {
  if (t.GetCount() <= 1 || a >= t.GetCount()) return false;
  if (a == 0 && LowRunEnd(t) == 0) return false;
  if (!t.RemoveAt(a)) return false;
  if (t.LastLowPressureIndex >= a && t.LastLowPressureIndex > 0) --t.LastLowPressureIndex;
  AfterPressureChange(t);
  return true;
}

void ClearTable(CJaxtilPressureTable& t) {
  t.Clear();
  CPressureEntry row;
  row.Reset();
  row.Pressure = DJaxtilPressure(20);
  t.Append(row);
  t.LastLowPressureIndex = 0;
}

size_t InsertLogPoints(CJaxtilPressureTable& t, size_t r, double from, double to, size_t n) {
  if (n <= 1 || r >= t.GetCount() || from <= 0 || to <= 0) return 0;
  const double L = std::log(from);
  const double s = (std::log(to) - L) / static_cast<double>(n - 1);
  size_t o = 0;
  if (std::fabs(from - PressureAt(t, r)) < 0.001) {
    o = 1;
    --n;
  }
  if (r + 1 < t.GetCount() && std::fabs(to - PressureAt(t, r + 1)) < 0.001 && n > 0) --n;
  const bool beforeLast = r < t.LastLowPressureIndex;
  size_t inserted = 0;
  CStr previous = Shown(0);
  for (size_t k = 0; k < n && t.GetCount() < kMaxRows; ++k) {
    const double p = std::exp(static_cast<double>(k + o) * s + L);
    const CStr text = Shown(p);
    if (text == previous) continue;
    previous = text;
    // Each point goes in as a single inserted point would; before the last
    // low-pressure row that row moves down with every point, so the rows
    // between keep their low-pressure side.
    const size_t a = r + 1 + inserted;
    if (!t.InsertAt(a, InsertedRow(t, a, p))) break;
    ++inserted;
    if (beforeLast) ++t.LastLowPressureIndex;
  }
  AfterPressureChange(t);
  return inserted;
}

void AfterPressureChange(CJaxtilPressureTable& t) {
  const size_t end = LowRunEnd(t);
  if (t.LastLowPressureIndex > end) t.LastLowPressureIndex = static_cast<uint16_t>(end);
}

}  // namespace NHgPressTable
