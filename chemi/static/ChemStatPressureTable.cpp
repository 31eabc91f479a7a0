#include "chemi/static/ChemStatPressureTable.h"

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
  if (!CPressureTableBase::Write(os)) return false;
  zad::WriteLE(os, static_cast<uint16_t>(temperatures_.size()));
  for (const auto& [a, b] : temperatures_) {
    zad::WriteLE(os, a);
    zad::WriteLE(os, b);
  }
  zad::WriteLE(os, scalar_);
  zad::WriteLE(os, first_);
  zad::WriteLE(os, second_);
  return os.good();
}

bool CChemStatPressureTable::Read(std::istream& is) {
  temperatures_.clear();
  if (!CPressureTableBase::Read(is)) return false;
  uint16_t n = 0;
  if (!zad::ReadLE(is, n)) return false;
  if (n > kMaxPoints) {
    is.setstate(std::ios::failbit);
    return false;
  }
  std::vector<std::pair<double, double>> got;
  for (uint16_t i = 0; i < n; ++i) {
    double a = 0, b = 0;
    if (!zad::ReadLE(is, a) || !zad::ReadLE(is, b)) return false;
    got.emplace_back(a, b);
  }
  double s = 0, f = 0, g = 0;
  if (!zad::ReadLE(is, s) || !zad::ReadLE(is, f) || !zad::ReadLE(is, g)) return false;
  temperatures_ = std::move(got);
  scalar_ = s;
  first_ = f;
  second_ = g;
  return is.good();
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
    r.OffsetReportIds(offset);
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
