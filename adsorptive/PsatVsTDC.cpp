#include "adsorptive/PsatVsTDC.h"

#include <istream>
#include <ostream>

#include <boost/format.hpp>

#include "adsorptive/AdsorptiveQuantities.h"
#include "core/QdPoint.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"
#include "core/StreamUtil.h"

namespace {

// A number shown in its format that exports still write as a number.
CFormattedText NumberCell(const CFmtNum& fmt, double internal) {
  CFormattedText t(CStr(u"{%0-v%}"));
  t.AddValue(&fmt, internal);
  return t;
}
constexpr NPsatVsT::SElement kDefaultRows[] = {
    {600.193, 75.4},  {634.512, 75.85}, {674.383, 76.35}, {720.42, 76.9},   {742.119, 77.15},
    {759.833, 77.35}, {777.867, 77.55}, {805.525, 77.85}, {853.268, 78.35}, {903.122, 78.85},
};
}  // namespace

void CPsatVsTDC::Reset() {
  Clear();
  for (const auto& r : kDefaultRows) Add(r.pressure, r.temperature);
}

bool operator==(const CPsatVsTDC& a, const CPsatVsTDC& b) {
  if (a.PsatTableSize() != b.PsatTableSize()) return false;
  for (size_t i = 0; i < a.PsatTableSize(); ++i)
    if (a.PsatTablePressure(i) != b.PsatTablePressure(i) || a.PsatTableTemperature(i) != b.PsatTableTemperature(i))
      return false;
  return true;
}

bool CPsatVsTDC::Write(std::ostream& os) {
  zad::WriteLE<uint32_t>(os, static_cast<uint32_t>(PsatTableSize()));
  for (const auto& e : GetElements()) {
    zad::WriteLE(os, e.pressure);
    zad::WriteLE(os, e.temperature);
  }
  return os.good();
}

bool CPsatVsTDC::Read(std::istream& is) {
  if (GetStoredVersion() < 2) return ReadPointTable(is);
  uint32_t n = 0;
  if (!zad::ReadLE(is, n)) return false;
  // The count comes from the file: one that the bytes left cannot hold fails
  // before any row is taken. Rows past the tenth are read and dropped.
  const int64_t left = zad::RemainingBytes(is);
  if (left >= 0 && static_cast<uint64_t>(left) < n * kRowBytes) {
    is.setstate(std::ios::failbit);
    return false;
  }
  Clear();
  for (uint32_t i = 0; i < n && is.good(); ++i) {
    double p = 0, t = 0;
    if (!zad::ReadLE(is, p) || !zad::ReadLE(is, t)) break;
    Add(p, t);
  }
  return is.good();
}

bool CPsatVsTDC::ReadPointTable(std::istream& is) {
  Clear();
  uint16_t count = 0, reserved = 0;
  if (!zad::ReadLE(is, count) || !zad::ReadLE(is, reserved)) return false;
  const int64_t left = zad::RemainingBytes(is);
  if (left >= 0 && static_cast<uint64_t>(left) < (uint64_t{count} + 1) * kPointBytes) {
    is.setstate(std::ios::failbit);
    return false;
  }
  CQdPoint dflt;
  if (!dflt.Load(is)) return false;
  std::vector<CQdPoint> points(count);
  for (auto& pt : points)
    if (!pt.Load(is)) return false;  // a point table read only in part gives no rows
  for (const auto& pt : points) Add(pt.x, pt.y);
  return is.good();
}

CReportItem* CPsatVsTDC::AddReportTable(CReportPageData* page, CReportItem* after, bool showTitle) const {
  auto* anchor = dynamic_cast<CReportDataItemBase*>(after);
  if (!page && anchor) page = anchor->GetPage();
  if (!page) return after;
  auto table = CReportStdTable::CreateTitled(showTitle, page, CFormattedText(CStr(3232u)), 3, 75, 775);
  CReportTableData* item = table->GetItem(anchor);
  auto titled = [](unsigned id, const CFmtNum& fmt) {
    try {
      return CStr(boost::wformat(CStr(id).ToWide()) % fmt.units.GetLabel().ToWide());
    } catch (const boost::io::format_error&) {
      return CStr(id);
    }
  };
  table->SetColumnTitle(0, CFormattedText(CStr()));
  table->SetColumnTitle(1, CFormattedText(titled(3233, PoPressFmt())));
  table->SetColumnTitle(2, CFormattedText(titled(3234, PsatTemperatureFmt())));
  for (uint16_t c = 0; c < 3; ++c) table->RightAlignColumn(c);
  for (size_t i = 0; i < PsatTableSize(); ++i) {
    table->AddColumnFormattedText(0, NumberCell(GetPlainNumberFormat(0), static_cast<double>(i + 1)));
    table->AddColumnFormattedText(1, NumberCell(PoPressFmt(), PsatTablePressure(i)));
    table->AddColumnFormattedText(2, NumberCell(PsatTemperatureFmt(), PsatTableTemperature(i)));
  }
  return item;
}

void NPsatVsT::RegisterMeta() {
  using namespace NMeta;
  Register<SElement>({
      MakeMemberMeta<SElement, double>(SMemberLabel(uint16_t{3479}), &SElement::pressure),
      MakeMemberMeta<SElement, double>(SMemberLabel(uint16_t{3509}), &SElement::temperature),
  });
}

namespace {
const bool registered = (NPsatVsT::RegisterMeta(), true);
}
