#include "chemi/static/ChemStatPressureTable.h"

#include <algorithm>
#include <istream>
#include <ostream>
#include <vector>

#include "chemi/static/ChemStatSmooth.h"
#include "core/QdPoint.h"
#include "core/StreamUtil.h"
#include "reports/framework/ReportListBase.h"

CChemStatPressureTable::CChemStatPressureTable(const CReportListBase* reports) : CPressureTableBase(reports) {}

void CChemStatPressureTable::Reset() {
  Clear();
  CPressureTableBase::Reset();
  pressureMode_ = 1;
  scalar_ = first_ = second_ = 0;
}

void CChemStatPressureTable::Clear() {
  RemoveAll();
  temperatures_.clear();
}

void CChemStatPressureTable::Assign(const CPressureTableBase& o) {
  CPressureTableBase::Assign(o);
  if (const auto* t = dynamic_cast<const CChemStatPressureTable*>(&o)) {
    temperatures_ = t->temperatures_;
    scalar_ = t->scalar_;
    first_ = t->first_;
    second_ = t->second_;
  }
}

void CChemStatPressureTable::AssignKeepingReports(const CChemStatPressureTable& o) {
  if (this == &o) return;
  std::unique_ptr<CReportListBase> mine = std::move(reports_);
  Assign(o);
  reports_ = std::move(mine);
}

bool CChemStatPressureTable::Write(std::ostream& os) {
  pressureMode_ = 1;
  if (!CPressureTableBase::Write(os)) return false;
  for (int which = 0; which < 2; ++which)
    for (uint16_t i = 0; i < kMaxPoints; ++i)
      zad::WriteLE(os, which == 0 ? GetFirstTemperature(i) : GetSecondTemperature(i));
  zad::WriteLE(os, scalar_);
  zad::WriteLE(os, first_);
  zad::WriteLE(os, second_);
  return os.good();
}

namespace {

// The per-point values of a stored table: n first values, then n second
// values; the pairs past the last one that holds a value are not kept.
bool ReadChemStatPointValues(std::istream& is, uint16_t n, std::vector<std::pair<double, double>>& out) {
  out.assign(n, {0.0, 0.0});
  for (int which = 0; which < 2; ++which)
    for (uint16_t i = 0; i < n; ++i) {
      double v = 0;
      if (!zad::ReadLE(is, v)) return false;
      // A stored -0 is the empty value 0: it is written back as such.
      (which == 0 ? out[i].first : out[i].second) = v == 0 ? 0.0 : v;
    }
  while (!out.empty() && out.back().first == 0 && out.back().second == 0) out.pop_back();
  return true;
}

bool SkipChemStatBytes(std::istream& is, size_t n) {
  char buf[32];
  while (n > 0) {
    const size_t k = std::min(n, sizeof buf);
    if (!is.read(buf, static_cast<std::streamsize>(k))) return false;
    n -= k;
  }
  return true;
}

}  // namespace

bool CChemStatPressureTable::Read(std::istream& is) {
  temperatures_.clear();
  const uint8_t v = GetStoredVersion();
  const bool rows = v == 2 ? ReadOlderLayout(is) : CPressureTableBase::Read(is);
  pressureMode_ = 1;
  if (!rows) return false;
  std::vector<std::pair<double, double>> got;
  double a = kDefaultA, b = kDefaultB, c = kDefaultC;
  if (v >= 7) {
    if (!ReadChemStatPointValues(is, kMaxPoints, got)) return false;
  } else if (v >= 3) {
    if (!ReadChemStatPointValues(is, kOldValueCount, got)) return false;
  }
  if (v >= 4) {
    if (!zad::ReadLE(is, a) || !zad::ReadLE(is, b) || !zad::ReadLE(is, c)) return false;
    // Version 4 kept b divided by c.
    if (v == 4) b *= c;
  }
  // Retired fields: a byte, two doubles and two words.
  if ((v == 6 || v == 7) && !SkipChemStatBytes(is, 1 + 2 * 8 + 2 * 2)) return false;
  if (!is.good()) return false;
  temperatures_ = std::move(got);
  scalar_ = a;
  first_ = b;
  second_ = c;
  return true;
}

void CChemStatPressureTable::AfterRead() { FixUpOldRows(); }

void CChemStatPressureTable::FixUpOldRows() {
  // The oldest tables numbered their rows' reports from zero; the flags are
  // taken from the ids after this.
  if (GetStoredVersion() <= 2)
    for (CPressureData& r : rows_) r.AddToAllItems(kOldReportIdOffset);
}

double CChemStatPressureTable::GetFirstTemperature(uint16_t i) const {
  return i < temperatures_.size() ? temperatures_[i].first : 0.0;
}

double CChemStatPressureTable::GetSecondTemperature(uint16_t i) const {
  return i < temperatures_.size() ? temperatures_[i].second : 0.0;
}

void CChemStatPressureTable::SetFirstTemperature(uint16_t i, double kelvin) {
  if (i >= kMaxPoints) return;
  if (i >= temperatures_.size()) temperatures_.resize(i + 1u, {0.0, 0.0});
  temperatures_[i].first = kelvin;
}

void CChemStatPressureTable::SetSecondTemperature(uint16_t i, double kelvin) {
  if (i >= kMaxPoints) return;
  if (i >= temperatures_.size()) temperatures_.resize(i + 1u, {0.0, 0.0});
  temperatures_[i].second = kelvin;
}

void CChemStatPressureTable::SetValues(double scalar, double first, double second) {
  scalar_ = scalar;
  first_ = first;
  second_ = second;
}

void CChemStatPressureTable::OffsetReportIds(uint16_t offset) {
  for (CPressureData& r : rows_) {
    r.AddToAllItems(offset);
    r.FlagsFromReportIds(GetReportList());
  }
}

namespace {

uint16_t FirstWithQuantity(const std::vector<CPressureData>& rows) {
  uint16_t i = 0;
  while (i < rows.size() && rows[i].Value(4) == 0) ++i;
  return i;
}

}  // namespace

bool CChemStatPressureTable::CanSmooth() const {
  return rows_.size() - FirstWithQuantity(rows_) >= CChemStatSmooth::kMinPoints;
}

uint16_t CChemStatPressureTable::Smooth() {
  const uint16_t first = FirstWithQuantity(rows_);
  std::vector<CQdPoint> points;
  for (size_t i = first; i < rows_.size(); ++i) points.emplace_back(rows_[i].Value(3), rows_[i].Value(4));
  CChemStatSmooth smooth;
  const uint16_t answer = smooth.SmoothPressures(points);
  if (answer != 0) return answer;
  for (size_t k = 0; k < points.size(); ++k) {
    rows_[first + k].ValueRef(3) = points[k].x;
    rows_[first + k].ValueRef(4) = points[k].y;
  }
  return 0;
}
