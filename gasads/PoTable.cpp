#include "gasads/PoTable.h"

#include <algorithm>
#include <cwchar>
#include <istream>
#include <ostream>

#include "adsorptive/AdsorptiveQuantities.h"
#include "core/AdsorptionQuantities.h"
#include "core/FormatText.h"
#include "core/Meta.h"
#include "core/StreamUtil.h"
#include "core/UnitTypes.h"
#include "reports/framework/ReportTableData.h"
#include "reports/framework/ReportTables.h"

using zad::ReadLE;
using zad::WriteLE;

namespace {

// An amount dosed, as the pressure-time table shows it.
const CFmtNum& DoseAmountFmt() {
  static const CFmtNum fmt(0, 1e6, 0, SNumFormatSpec{6, 3, 0}, SNumFormatSpec{6, 3, 0}, UT_GasAmountAdsorbed());
  return fmt;
}

CStr Number(const wchar_t* format, unsigned long v) {
  wchar_t buf[32];
  std::swprintf(buf, 32, format, v);
  return CStr(buf);
}

}  // namespace

// ---- Po table

void PoPoint::RegisterMeta() {
  NMeta::Register<PoPoint>({NMeta::MakeMemberMeta<PoPoint, double>(NMeta::SMemberLabel(IDS_META_VALUE), &PoPoint::po),
                            NMeta::MakeMemberMeta<PoPoint, uint16_t>(NMeta::SMemberLabel(IDS_META_KEY),
                                                                     &PoPoint::minutes)});
}

namespace {
[[maybe_unused]] const bool g_poPointMeta = (PoPoint::RegisterMeta(), true);
}  // namespace

bool PoPoint::Read(std::istream& is) { return ReadLE(is, po) && ReadLE(is, minutes); }

bool PoPoint::Write(std::ostream& os) {
  WriteLE(os, po);
  WriteLE(os, minutes);
  return os.good();
}

bool PoTable::Read(std::istream& is) {
  uint16_t count = 0, ignored = 0;
  if (!ReadLE(is, count) || !ReadLE(is, ignored)) return false;
  if (!prototype_.Load(is)) return false;
  // At most 65535 rows of 10 bytes: a damaged count ends at the first row the
  // stream does not hold.
  rows_.assign(count, prototype_);
  for (PoPoint& r : rows_)
    if (!r.Load(is)) return false;  // the failing row is reset by its Load
  return is.good();
}

bool PoTable::Write(std::ostream& os) {
  const size_t count = std::min<size_t>(rows_.size(), 0xFFFF);
  WriteLE(os, static_cast<uint16_t>(count));
  WriteLE<uint16_t>(os, 0);
  prototype_.Save(os);
  for (size_t i = 0; i < count; ++i)
    if (!rows_[i].Save(os)) return false;
  return os.good();
}

void PoTable::SetAt(size_t index, double value, uint16_t key) {
  if (index >= 0xFFFF) return;  // the count is 16 bits
  if (index >= rows_.size()) rows_.resize(index + 1, prototype_);
  rows_[index] = PoPoint(value, key);
}

bool PoTable::RemoveAt(size_t i) {
  if (i >= rows_.size()) return false;
  rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(i));
  return true;
}

size_t PoTable::SetCount(size_t n) {
  rows_.resize(std::min<size_t>(n, 0xFFFF), prototype_);
  return rows_.size();
}

CReportDataItemBase* PoTable::AddReportTable(CReportPageData* page, CReportDataItemBase* after, bool showTitle) const {
  auto t = CReportStdTable::CreateTitled(showTitle, page, CFormattedText(CStr(static_cast<unsigned>(IDS_TITLE))), 3, 75,
                                         775);
  t->SetColumnTitle(0, CFormattedText(CStr(u" ")));
  t->SetColumnTitle(1, CFormattedText(CStr(static_cast<unsigned>(IDS_KEY))));
  // The pressure column's format adds the unit in force.
  t->SetColumnTitle(2, CFormattedText(UnitColumnTitle(CStr(static_cast<unsigned>(IDS_VALUE)))));
  for (uint16_t c = 0; c < 3; ++c) t->RightAlignColumn(c);
  // Number cells, so that a spreadsheet export carries the row, the key and
  // the pressure as numbers; the pressure column shows the user's unit.
  t->GetColumn(0)->SetFixedFormat(0);
  t->GetColumn(1)->SetFixedFormat(0);
  t->SetColumnFormat(2, PoPressFmt());
  for (size_t i = 0; i < rows_.size(); ++i) {
    t->AddColumnNumber(0, static_cast<double>(i + 1));
    t->AddColumnNumber(1, static_cast<double>(rows_[i].minutes));
    t->AddColumnNumber(2, rows_[i].po);
  }
  return t->GetItem(after);
}

// ---- quasi-equilibrium table

bool CQuasiPavrunePoint::Read(std::istream& is) {
  return ReadLE(is, amount) && ReadLE(is, pressure) && ReadLE(is, minutes);
}

bool CQuasiPavrunePoint::Write(std::ostream& os) {
  WriteLE(os, amount);
  WriteLE(os, pressure);
  WriteLE(os, minutes);
  return os.good();
}

void CQuasiPavruneTable::Reset() {
  for (auto& p : points_) p.Reset();
}

bool CQuasiPavruneTable::Read(std::istream& is) {
  uint16_t count = 0, reserved = 0;
  if (!ReadLE(is, count) || !ReadLE(is, reserved) || !prototype_.Load(is)) return false;
  points_.assign(count, prototype_);
  for (auto& p : points_)
    if (!p.Load(is)) return false;
  return is.good();
}

bool CQuasiPavruneTable::Write(std::ostream& os) {
  const size_t count = std::min<size_t>(points_.size(), 0xFFFF);
  WriteLE(os, static_cast<uint16_t>(count));
  WriteLE<uint16_t>(os, 0);
  prototype_.Save(os);
  for (size_t i = 0; i < count; ++i)
    if (!points_[i].Save(os)) return false;
  return os.good();
}

bool CQuasiPavruneTable::RemoveAt(size_t i) {
  if (i >= points_.size()) return false;
  points_.erase(points_.begin() + static_cast<std::ptrdiff_t>(i));
  return true;
}

size_t CQuasiPavruneTable::SetSize(size_t n) {
  points_.resize(std::min<size_t>(n, 0xFFFF), prototype_);
  return points_.size();
}

const CQuasiPavrunePoint* CQuasiPavruneTable::PointAt(uint16_t minutes) const {
  if (points_.empty()) return nullptr;
  for (const auto& p : points_)
    if (p.minutes >= minutes) return &p;
  return &points_.back();
}

double CQuasiPavruneTable::GetPressureAt(uint16_t minutes) const {
  const CQuasiPavrunePoint* p = PointAt(minutes);
  return p ? p->pressure : 0;
}

double CQuasiPavruneTable::GetAmountAt(uint16_t minutes) const {
  const CQuasiPavrunePoint* p = PointAt(minutes);
  return p ? p->amount : 0;
}

CReportDataItemBase* CQuasiPavruneTable::AddReportTable(CReportPageData* page, CReportDataItemBase* after,
                                                        bool showTitle) const {
  if (points_.empty()) return after;
  auto t = CReportStdTable::CreateTitled(showTitle, page, CFormattedText(CStr(static_cast<unsigned>(IDS_TITLE))), 4, 75,
                                         775);
  t->SetColumnTitle(0, CFormattedText(CStr(u" ")));
  t->SetColumnTitle(1, CFormattedText(CStr(static_cast<unsigned>(IDS_KEY))));
  t->SetColumnTitle(2, CFormattedText(FormatTextWith(CStr(static_cast<unsigned>(IDS_PRESSURE)),
                                                     PressureAbsFmt().units.GetLabel().ToWide())));
  // The amount is shown in the user's amount unit, which its column's
  // format names after the title.
  t->SetColumnTitle(3, CFormattedText(UnitColumnTitle(CStr(static_cast<unsigned>(IDS_AMOUNT)))));
  t->SetColumnFormat(3, DoseAmountFmt());
  for (uint16_t c = 0; c < 4; ++c) t->RightAlignColumn(c);
  for (size_t i = 0; i < points_.size(); ++i) {
    t->AddColumnText(0, Number(L"%lu", static_cast<unsigned long>(i)));
    t->AddColumnText(1, Number(L"%lu", points_[i].minutes));
    t->AddColumnText(2, PressureAbsFmt().FormatField(points_[i].pressure));
    t->AddColumnNumber(3, points_[i].amount);
  }
  return t->GetItem(after);
}
