#include "gasads/GasCollPressTable.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <fstream>
#include <istream>
#include <limits>
#include <ostream>

#include "core/AdsorptionQuantities.h"
#include "core/Meta.h"
#include "core/StreamUtil.h"
#include "reports/framework/ReportListBase.h"
#include "reports/framework/ReportType.h"

using zad::ReadLE;
using zad::WriteLE;

namespace {

template <class T>
bool At(std::span<const uint8_t> record, size_t offset, T& out) {
  if (offset > record.size() || record.size() - offset < sizeof(T)) return false;
  std::memcpy(&out, record.data() + offset, sizeof(T));
  return true;
}

// The largest n for which entries 0..n-1 of a list of `size`-byte values at
// `offset` lie inside the record.
size_t FitCount(std::span<const uint8_t> record, size_t offset, size_t size) {
  return record.size() < offset ? 0 : (record.size() - offset) / size;
}

}  // namespace

CStr NGasCollPressTable::EnteredTypeText(uint16_t type) {
  return CStr(type == 0 ? 3543u : type == 1 ? 3544u : 10400u);
}

CGasCollPressTable::CGasCollPressTable(const CReportListBase* reports) : points_(reports) {
  points_.RemoveAll();
  points_.Reset();
}

void CGasCollPressTable::InitNew() {
  while (points_.GetCount() > 0) points_.RemoveAt(static_cast<uint16_t>(points_.GetCount() - 1));
  points_.Reset();
  adsorptionCount_ = 0;
  enteredType_ = 0;
}

bool CGasCollPressTable::Write(std::ostream& os) {
  if (!points_.Save(os)) return false;
  WriteLE(os, adsorptionCount_);
  WriteLE(os, enteredType_);
  return os.good();
}

bool CGasCollPressTable::Read(std::istream& is) {
  if (!points_.Load(is) || !is.good()) return false;
  if (!ReadLE(is, adsorptionCount_) || !ReadLE(is, enteredType_)) return false;
  if (GetStoredVersion() <= 2 && !ReadLE(is, rangeConversion_)) return false;
  return is.good();
}

uint16_t CGasCollPressTable::GetDesorptionStart() const {
  if (adsorptionCount_ == 0) return 0;
  return branchSplit_ ? adsorptionCount_ : static_cast<uint16_t>(adsorptionCount_ - 1);
}

void CGasCollPressTable::ResetToOneRow() {
  InitNew();
  points_.Add(CPressureData());
  adsorptionCount_ = 1;
}

int CGasCollPressTable::UpdateFrom(const CGasCollPressTable& other) {
  adsorptionCount_ = other.adsorptionCount_;
  branchSplit_ = other.branchSplit_;
  const uint16_t mine = points_.GetCount(), theirs = other.points_.GetCount();
  if (theirs < mine) return 0;
  for (uint16_t i = mine; i < theirs; ++i) points_.Add(other.points_.GetRow(i));
  if (points_.GetCount() != theirs) return 0;
  for (uint16_t i = 0; i < mine; ++i) {
    CPressureData& r = points_.GetRow(i);
    const CPressureData& o = other.points_.GetRow(i);
    r.ValueRef(0) = o.Value(0);
    r.ValueRef(3) = o.Value(3);
    r.ValueRef(2) = o.Value(2);
    r.minutes = o.minutes;
  }
  return 1;
}

void CGasCollPressTable::CopyFlagsFrom(const CGasCollPressTable& other) {
  // Bit 30 is not copied: it is the one position a flag word of older
  // programs did not carry.
  for (uint16_t i = 0; i < other.points_.GetCount(); ++i) {
    CPressureData& r = points_.GetRow(i);
    const CPressureData& o = other.points_.GetRow(i);
    for (uint32_t bit = 0; bit < 30; ++bit) r.SetFlag(bit, o.TestFlag(bit));
  }
}

void CGasCollPressTable::FillFromLists(std::vector<double> a, std::vector<double> b, std::vector<double> c,
                                       std::vector<double> d, uint16_t k) {
  points_.RemoveAll();
  const size_t n = a.size();
  if (b.size() == n && c.size() == n && d.size() == n && k < n && n <= 0xFFFF) {
    adsorptionCount_ = static_cast<uint16_t>(k + 1);
    for (size_t i = 0; i < n; ++i) points_.Add(CPressureData(a[i], b[i], c[i], d[i], 0));
  }
}

void CGasCollPressTable::FillFromPressureDoseLists(const std::vector<double>& x, const std::vector<double>& y,
                                                   uint16_t lastAdsorption) {
  adsorptionCount_ = static_cast<uint16_t>(lastAdsorption + 1);
  points_.SetEntered(1);
  enteredType_ = 1;
  const uint16_t n = static_cast<uint16_t>(std::min<size_t>(x.size(), 0xFFFF));
  points_.SetCount(n);
  for (uint16_t i = 0; i < n; ++i) points_.GetRow(i) = CPressureData(x[i], 0, 0, i < y.size() ? y[i] : 0, 0);
}

CGasCollPressTable::EImport CGasCollPressTable::ImportRecordKind1(std::span<const uint8_t> record) {
  int16_t stored = 0;
  float mass = 0;
  if (!At(record, 8600, stored) || stored < 0 || !At(record, 8520, mass)) {
    InitNew();
    return kImportRefused;
  }
  EImport result = kImportOk;
  size_t n = static_cast<size_t>(stored);
  const size_t fit = std::min({size_t{kMaxKind1Points}, FitCount(record, 8604, 4), FitCount(record, 12604, 4),
                               FitCount(record, 16604, 2)});
  if (n > fit) {
    n = fit;
    result = kImportDamaged;
  }
  if (!(mass > 0) || !std::isfinite(mass)) result = kImportDamaged;
  std::vector<float> p(n), q(n);
  std::vector<uint16_t> m(n);
  for (size_t i = 0; i < n; ++i) {
    At(record, 8604 + 4 * i, p[i]);
    At(record, 12604 + 4 * i, q[i]);
    At(record, 16604 + 2 * i, m[i]);
  }
  // The adsorption branch ends where pressure and amount both fall.
  size_t ads = n;
  for (size_t i = 1; n >= 2 && i < n; ++i)
    if (p[i] < p[i - 1] && q[i] < q[i - 1]) {
      ads = i;
      break;
    }
  adsorptionCount_ = static_cast<uint16_t>(ads);
  points_.SetCount(static_cast<uint16_t>(n));
  for (size_t i = 0; i < n; ++i) {
    CPressureData row(p[i], 0, mass > 0 && std::isfinite(mass) ? q[i] / mass : 0, 0, m[i]);
    points_.GetRow(static_cast<uint16_t>(i)) = row;
  }
  points_.FlagsFromRecordKind1(record);
  return result;
}

CGasCollPressTable::EImport CGasCollPressTable::ImportKind2To4(std::span<const uint8_t> record, int kind,
                                                               double saturationPressure) {
  const size_t countAt = kind == 4 ? 1739 : 1746, adsAt = kind == 4 ? 1739 : 1748;
  const size_t pressAt = kind == 4 ? 729 : 745, minutesAt = kind == 4 ? 2541 : 2550;
  const size_t amountAt = kind == 4 ? 1741 : 1750;
  int16_t stored = 0, storedAds = 0;
  float mass = 0;
  if (!At(record, countAt, stored) || stored < 0 || !At(record, adsAt, storedAds) || storedAds < 0 ||
      !At(record, 193, mass)) {
    InitNew();
    return kImportRefused;
  }
  EImport result = kImportOk;
  size_t n = static_cast<size_t>(stored);
  const size_t fit = std::min({size_t{kMaxKind2To4Points}, FitCount(record, pressAt, 4),
                               FitCount(record, amountAt, 4), FitCount(record, minutesAt, 2)});
  if (n > fit) {
    n = fit;
    result = kImportDamaged;
  }
  size_t ads = static_cast<size_t>(storedAds);
  if (ads > n) {
    ads = n;
    result = kImportDamaged;
  }
  if (!(mass > 0) || !std::isfinite(mass)) result = kImportDamaged;
  double scale = 1;
  if (kind != 3 && !record.empty() && record[0] == 4) {
    scale = saturationPressure;
    enteredType_ = 0;
  }
  adsorptionCount_ = static_cast<uint16_t>(ads);
  points_.SetCount(static_cast<uint16_t>(n));
  for (size_t i = 0; i < n; ++i) {
    float p = 0, q = 0;
    uint16_t m = 0;
    At(record, pressAt + 4 * i, p);
    At(record, amountAt + 4 * i, q);
    At(record, minutesAt + 2 * i, m);
    points_.GetRow(static_cast<uint16_t>(i)) =
        CPressureData(p * scale, 0, mass > 0 && std::isfinite(mass) ? q / mass : 0, 0, m);
  }
  if (kind == 4)
    points_.FlagsFromPointBitsAlt(record, 1529 - 827);
  else
    points_.FlagsFromPointBits(record, 1545 - 827);
  return result;
}

CGasCollPressTable::EImport CGasCollPressTable::ImportRecordKind2(std::span<const uint8_t> record, double po) {
  return ImportKind2To4(record, 2, po);
}
CGasCollPressTable::EImport CGasCollPressTable::ImportRecordKind3(std::span<const uint8_t> record) {
  return ImportKind2To4(record, 3, 1);
}
CGasCollPressTable::EImport CGasCollPressTable::ImportRecordKind4(std::span<const uint8_t> record, double po) {
  return ImportKind2To4(record, 4, po);
}

CGasCollPressTable::SinglePointSetter& CGasCollPressTable::DefaultSinglePointSetter() {
  static SinglePointSetter setter;
  return setter;
}

void CGasCollPressTable::SetDefaultSinglePointSetter(SinglePointSetter setter) {
  DefaultSinglePointSetter() = std::move(setter);
}

bool CGasCollPressTable::ConvertSelectionsToRanges(const CReportListBase& options, bool force,
                                                   const SinglePointSetter& setSinglePoint) {
  if (!force && GetStoredVersion() >= 2) return false;
  const uint16_t n = points_.GetCount();
  const uint16_t g = GetDesorptionStart();
  const CReportListBase& list = points_.GetReportList();
  for (uint16_t i = 0; i < list.GetCount() && i < 31; ++i) {
    std::vector<uint16_t> marks(n, 0);
    const CReportTypeBase* entry = list.GetAt(i);
    if (!entry) continue;
    const ReportID id = entry->GetReportListId();
    const bool desorption = id == 107 || id == 121;
    const uint16_t b0 = desorption ? g : 0;
    const uint16_t b1 = desorption ? n : std::min(adsorptionCount_, n);
    CReportType* report = dynamic_cast<CReportType*>(options.FindById(id));
    if (!report) continue;
    CPressureRange& range = report->GetPressureRange();
    auto flagged = [&](uint16_t r) { return points_.GetRow(r).TestFlag(i); };
    if (rangeConversion_ == 0) {
      for (uint16_t r = 0; r < n; ++r) marks[r] = points_.GetRow(r).IsSelected() ? 1 : 0;
    } else {
      const bool relative = range.IsRelative() != 0;
      const uint16_t col = relative ? 1 : 0;
      const double defUpper = relative ? 1.0 : PressureAbsFmt().maximum;
      auto pressure = [&](uint16_t r) { return points_.GetRow(r).Value(col); };
      if (id == 100) {
        double before = -1, after = -1;
        for (uint16_t r = 0; r < n; ++r)
          if (flagged(r)) (r < g ? before : after) = points_.GetRow(r).Value(1);
        if (setSinglePoint) {
          setSinglePoint(*report, 0, before);
          setSinglePoint(*report, 1, after);
        } else if (DefaultSinglePointSetter()) {
          // The summary's single-point pore volumes were chosen by these
          // selections: without them the older file's pressures are lost.
          DefaultSinglePointSetter()(*report, 0, before);
          DefaultSinglePointSetter()(*report, 1, after);
        }
        range.Set(0, 1, range.IsRelative());
      } else if (id == 102) {
        range.Set(0, 1, range.IsRelative());
      } else {
        int w = -1, last = -1;
        for (uint16_t r = b0; r < b1; ++r)
          if (flagged(r)) {
            if (w < 0) w = r;
            last = r;
          }
        double lower, upper;
        if (w >= 0 && w != 0 && w != b0)
          lower = (pressure(static_cast<uint16_t>(w - 1)) + pressure(static_cast<uint16_t>(w))) / 2;
        else
          lower = desorption ? defUpper : 0;
        if (b1 > b0 && last >= 0 && last != b1 - 1)
          upper = (pressure(static_cast<uint16_t>(last)) + pressure(static_cast<uint16_t>(last + 1))) / 2;
        else
          upper = desorption ? 0 : defUpper;
        double lo = std::max(0.0, std::min(lower, upper));
        double hi = std::max(lower, upper);
        // No row chosen for the report: the file names no range, and the
        // report takes the whole branch (an empty range at the top would
        // leave it without a single point).
        if (w < 0) {
          lo = 0;
          hi = defUpper;
          for (uint16_t r = b0; r < b1; ++r) hi = std::max(hi, pressure(r));
        }
        if (lo == DBL_MAX || hi < 0) lo = hi = defUpper;
        range.Set(lo, hi, range.IsRelative());
        for (uint16_t r = b0; r < b1 && w >= 0; ++r)
          if (!flagged(r) && pressure(r) > lo && pressure(r) < hi) marks[r] = 1;
      }
    }
    for (uint16_t r = 0; r < n; ++r) points_.GetRow(r).SetFlag(i, marks[r] != 0);
  }
  return true;
}

void ReadOlderSampleRecord(std::vector<uint8_t>& buffer, const std::string& path) {
  buffer.assign(3072, 0);
  std::ifstream in(path, std::ios::binary);
  if (!in || !in.read(reinterpret_cast<char*>(buffer.data()), 3072)) buffer[0] = 127;
}

void CGasCollPressTable::RegisterMeta() {
  using namespace NMeta;
  enum : unsigned short { IDS_POINTS = 3524, IDS_ADSORPTION = 8765, IDS_ENTERED_TYPE = 3465 };
  Register<CGasCollPressTable>({
      MakeMemberMeta<CGasCollPressTable, CPressureTable>(SMemberLabel(), &CGasCollPressTable::points_),
      MakeMemberMeta<CGasCollPressTable, uint16_t>(ParenLabel(SMemberLabel(IDS_POINTS), SMemberLabel(IDS_ADSORPTION)),
                                                   &CGasCollPressTable::adsorptionCount_),
      MakeMemberMeta<CGasCollPressTable, uint16_t>(SMemberLabel(IDS_ENTERED_TYPE), &CGasCollPressTable::enteredType_,
                                                   [](const uint16_t& v) { return NGasCollPressTable::EnteredTypeText(v); }),
  });
}

[[maybe_unused]] const bool g_gasCollPressTableMeta = (CGasCollPressTable::RegisterMeta(), true);
