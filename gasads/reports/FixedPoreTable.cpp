#include "gasads/reports/FixedPoreTable.h"

#include <algorithm>
#include <cwchar>
#include <istream>
#include <ostream>
#include <string>

#include "core/FormatText.h"
#include "core/Meta.h"
#include "core/StreamUtil.h"
#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "core/UserNumber.h"
#include "gasads/reports/GasAdsReportQuantities.h"
#include "reports/framework/ReportTables.h"

using zad::ReadLE;
using zad::WriteLE;

namespace {

CStr Fixed2(double v) { return UserPrintf("%.2f", v); }

}  // namespace

void CFixedPoreData::RegisterMeta() {
  NMeta::Register<CFixedPoreData>({NMeta::MakeMemberMeta<CFixedPoreData, double>(
      NMeta::SMemberLabel(IDS_META_PORE_SIZE), &CFixedPoreData::poreSize)});
}

namespace {
[[maybe_unused]] const bool g_fixedPoreMeta = (CFixedPoreData::RegisterMeta(), true);
}  // namespace

bool CFixedPoreData::Read(std::istream& is) { return ReadLE(is, poreSize); }

bool CFixedPoreData::Write(std::ostream& os) {
  WriteLE(os, poreSize);
  return os.good();
}

void CFixedPoreTable::Reset() {
  if (keepAfterFailedRead_) {
    keepAfterFailedRead_ = false;
    return;
  }
  widths = {10.0, 5.0};
}

void CFixedPoreTable::Serialize(SStreamRef& ref, uint8_t version) {
  if (!ref.IsReading() || !ref.IsGood()) {
    CDataContainer::Serialize(ref, version);
    return;
  }
  if (!Read(ref.GetIStream())) {
    keepAfterFailedRead_ = true;
    ref.SetFail();
  }
}

bool CFixedPoreTable::Read(std::istream& is) {
  uint16_t count = 0, spare = 0;
  if (!ReadLE(is, count) || !ReadLE(is, spare)) return false;
  CFixedPoreData def;
  def.Load(is);  // a failed read leaves 0.0 and reading goes on (to fail below)
  defaultEntry = def.poreSize;
  if (count != widths.size()) SetSize(count);
  for (double& w : widths) {
    CFixedPoreData e;
    if (!e.Load(is)) {
      w = 0.0;
      return false;
    }
    w = e.poreSize;
  }
  return is.good();
}

bool CFixedPoreTable::Write(std::ostream& os) {
  const size_t n = std::min<size_t>(widths.size(), 0xFFFF);
  WriteLE(os, static_cast<uint16_t>(n));
  WriteLE<uint16_t>(os, 0);
  CFixedPoreData def(defaultEntry);
  def.Save(os);
  for (size_t i = 0; i < n; ++i) {
    CFixedPoreData e(widths[i]);
    if (!e.Save(os)) return false;
  }
  return os.good();
}

void CFixedPoreTable::AddOptionsRows(CReportOptionsTable& table) const {
  table.AddTextRow(CStr(static_cast<unsigned>(IDS_FIXED_TABLE)), CStr(u" "));
  const CStr lengthLabel = UT_SmallLength().GetLabel();
  table.AddTextRow(CStr(u" "), FormatTextWith(CStr(static_cast<unsigned>(IDS_FIXED_UNITS)),
                                              UnitSelection_BJHPoreDim()->GetChoiceLabel().ToWide(), lengthLabel.ToWide()));
  const CUnits& units = PoreSizeFmt().units;
  for (size_t i = 0; i < widths.size(); ++i)
    table.AddTextRow(CStr(std::to_wstring(i).c_str()),
                     Fixed2(units.ToDisplay(widths[i])) + CStr(u" ") + lengthLabel);
  table.AddBlankRow();
}

int CFixedPoreTable::RemoveAt(size_t i) {
  if (i >= widths.size()) return 0;
  widths.erase(widths.begin() + static_cast<std::ptrdiff_t>(i));
  return 1;
}

size_t CFixedPoreTable::SetSize(size_t n) {
  widths.resize(n, defaultEntry);
  return widths.size();
}

int CFixedPoreTable::InsertAt(size_t i, double size) {
  if (i > widths.size()) return 0;
  widths.insert(widths.begin() + static_cast<std::ptrdiff_t>(i), size);
  return 1;
}

bool CFixedPoreTable::FillUp() {
  if (widths.empty()) {
    widths = {10.0, 5.0};
    return true;
  }
  if (widths.size() == 1) {
    widths.push_back(widths[0] * 0.5);
    return true;
  }
  return false;
}

// The extrapolated append value of two or more entries falls below the
// smallest pore size for a table such as 10, 5 (2 x 5 - 10 = 0): it is raised
// to the minimum, and refused when even the minimum is not below the last
// entry, so no entry of 0 or out of order is ever stored.
bool CFixedPoreTable::NewAppendValue(double& out) const {
  const CFmtNum& f = PoreSizeFmt();
  const size_t n = widths.size();
  double v;
  if (n == 0) v = f.minimum;
  else if (n == 1) v = widths[0] * 0.5;
  else {
    v = 2 * widths[n - 1] - widths[n - 2];
    if (v > f.maximum) v = f.minimum;
  }
  if (v < f.minimum) v = f.minimum;
  if (n > 0 && !(v < widths[n - 1])) return false;
  out = v;
  return true;
}

// Before row 0 the extrapolated value may exceed the largest pore size: it
// is lowered to the maximum (not replaced by the minimum, which would put a
// small size above the largest one), and refused when that is not above the
// first entry.
bool CFixedPoreTable::NewInsertValue(size_t r, double& out) const {
  const CFmtNum& f = PoreSizeFmt();
  const size_t n = widths.size();
  if (r >= 0xFFFF) return false;
  double v;
  if (n == 0) v = f.minimum;
  else if (n == 1) v = widths[0] * 0.5;
  else if (r == 0) {
    v = 2 * widths[0] - widths[1];
    if (v > f.maximum) v = f.maximum;
    if (!(v > widths[0])) return false;
  } else {
    if (r >= n) return false;
    v = (widths[r - 1] + widths[r]) * 0.5;
  }
  out = v;
  return true;
}

bool CFixedPoreTable::AppendNew() {
  double v = 0;
  if (widths.size() >= kMaxEntries || !NewAppendValue(v)) return false;
  widths.push_back(v);
  return true;
}

bool CFixedPoreTable::InsertNew(size_t r) {
  double v = 0;
  if (widths.size() >= kMaxEntries || !NewInsertValue(r, v)) return false;
  // With fewer than two entries the new (smaller) value goes last, so the
  // order stays decreasing whatever row was asked for.
  if (widths.size() < 2) r = widths.size();
  return InsertAt(r, v) == 1;
}

bool CFixedPoreTable::FitsAt(size_t r, double value) const {
  const size_t n = widths.size();
  if (n <= 1 || r >= 0xFFFF) return true;
  if (r == 0) return value > widths[1];
  if (r >= n - 1) return widths[std::min(r, n) - 1] > value;
  return widths[r - 1] > value && value > widths[r + 1];
}
