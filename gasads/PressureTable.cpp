#include "gasads/PressureTable.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <cstring>
#include <istream>
#include <ostream>

#include "core/FormatText.h"
#include "core/Meta.h"
#include "core/StreamUtil.h"
#include "adsorptive/MassSpecTable.h"
#include "reports/framework/ReportListBase.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"
#include "reports/framework/ReportTypeBase.h"

using zad::ReadLE;
using zad::WriteLE;

namespace {

// A number shown in its format that exports still write as a number.
CFormattedText NumberCell(const CFmtNum& fmt, double internal) {
  CFormattedText t(CStr(u"{%0-v%}"));
  t.AddValue(&fmt, internal);
  return t;
}

enum : unsigned {
  IDS_TARGET_TABLE_TITLE = 6293, IDS_START_PRESSURE = 8628, IDS_PRESSURE_INCREMENT = 8630,
  IDS_DOSE_INCREMENT = 6311, IDS_EQUILIBRATION_INTERVAL = 6312, IDS_TARGET_PRESSURE = 8629,
  IDS_POINTS_TITLE = 6296, IDS_ABS_PRESSURE = 6300, IDS_REL_PRESSURE = 6295, IDS_QTY_DOSED = 6309,
  IDS_QTY_ADSORBED = 6301, IDS_ELAPSED = 6294, IDS_MINUTES = 10279,
};

std::unique_ptr<CReportListBase> PointSelectionView(const CReportListBase* reports) {
  auto view = std::make_unique<CReportListBase>();
  if (!reports) return view;
  // Whether a type selects points is its class's: a type that waits to be
  // read is not read for that, and the view hands it out read; one not made
  // yet is not made for it either, and the view makes it when it hands it out.
  std::vector<uint16_t> from;
  view->Reserve(reports->GetCount());
  for (uint16_t i = 0; i < reports->GetCount(); ++i) {
    const CReportTypeBase* kind = reports->KindAt(i);
    if (!kind || !kind->UsesReportPressures()) continue;
    view->AddFrom(*reports, i);
    if (reports->IsLoadPending(i)) from.push_back(i);
  }
  if (!from.empty())
    view->DeferLoading([reports, from](CReportTypeBase& t) {
      for (uint16_t index : from)
        if (reports->PeekAt(index) == &t) reports->GetAt(index);
    });
  return view;
}

// A row without a start pressure of its own (0) starts where the row before
// it ended. Both table layouts apply this after a read, so that a table reads
// the same before and after it was saved in the current layout.
void FillStartPressures(std::vector<CPressureData>& rows) {
  for (size_t i = 1; i < rows.size(); ++i)
    if (rows[i].startPressure == 0) rows[i].startPressure = rows[i - 1].Value(1);
}

// Skips n bytes; false when the stream ends first.
bool Skip(std::istream& is, size_t n) {
  char buf[64];
  while (n > 0) {
    const size_t k = std::min(n, sizeof buf);
    if (!is.read(buf, static_cast<std::streamsize>(k))) return false;
    n -= k;
  }
  return true;
}

template <class T>
bool At(std::span<const uint8_t> record, size_t offset, T& out) {
  if (offset > record.size() || record.size() - offset < sizeof(T)) return false;
  std::memcpy(&out, record.data() + offset, sizeof(T));
  return true;
}

CStr Titled(unsigned id, const CUnits& units) { return FormatTextWith(CStr(id), units.GetLabel().ToWide()); }

}  // namespace

// ---- CPressureTableBase --------------------------------------------------

CPressureTableBase::CPressureTableBase(const CReportListBase* reports) : reports_(PointSelectionView(reports)) {}

CPressureTableBase::CPressureTableBase(const CPressureTableBase& o)
    : CDataContainer(), AssignmentTable(), reports_(std::make_unique<CReportListBase>()) {
  Assign(o);
}

CPressureTableBase::~CPressureTableBase() = default;

int CPressureTableBase::Add(const CPressureData& row) {
  if (rows_.size() >= 0xFFFF) return 0;  // counts are 16 bits
  rows_.emplace_back(row);
  return 1;
}

bool CPressureTableBase::RemoveAt(uint16_t index) {
  if (index >= rows_.size()) return false;
  rows_.erase(rows_.begin() + index);
  return true;
}

uint16_t CPressureTableBase::SetCount(uint16_t n) {
  if (n < rows_.size()) rows_.resize(n);
  while (rows_.size() < n) rows_.emplace_back(defaultRow_);
  return GetCount();
}

const AssignmentData& CPressureTableBase::GetAssignment(uint16_t index) const { return GetRow(index); }

void CPressureTableBase::SetCurrentIndex(uint16_t n) {
  currentIndex_ = n;
  for (auto& r : rows_) r.currentReportIndex = static_cast<uint8_t>(n & 0xFF);
}

void CPressureTableBase::SetAssignmentSwitch(uint8_t b) {
  assignmentSwitch_ = b;
  for (auto& r : rows_) r.assignmentSwitch = b;
}

void CPressureTableBase::Reset() {
  for (auto& r : rows_) r = CPressureData();
  pressureMode_ = 1;
}

bool CPressureTableBase::Write(std::ostream& os) {
  // Stored as a read gives it: a table filled in the program (an import)
  // saves, reads back and saves again to the same bytes.
  FillStartPressures(rows_);
  for (auto& r : rows_) r.ReportIdsFromFlags(*reports_);
  WriteLE<uint16_t>(os, GetCount());
  WriteLE<uint16_t>(os, 0);
  defaultRow_.Save(os);
  for (auto& r : rows_)
    if (!r.Save(os)) break;
  WriteLE(os, pressureMode_);
  return os.good();
}

void CPressureTableBase::ReserveRows(uint16_t count) {
  // A row has no move: each growth of the table copied every row before
  // it. The room is bounded, so a damaged count takes no more than a table
  // of that many rows would.
  constexpr uint16_t kMostReserved = 1024;
  rows_.reserve(std::min(count, kMostReserved));
}

bool CPressureTableBase::Read(std::istream& is) {
  uint16_t n = 0, ignored = 0;
  if (ReadLE(is, n) && ReadLE(is, ignored)) {
    defaultRow_.Load(is);
    if (is.good()) {
      // The rows are created only as their records arrive, so a damaged
      // count cannot make a large table of rows that are not there.
      rows_.clear();
      ReserveRows(n);
      for (uint16_t i = 0; i < n; ++i) {
        CPressureData row(defaultRow_);
        if (!row.Load(is)) break;
        rows_.push_back(row);
      }
    }
  }
  ReadLE(is, pressureMode_);
  AfterRead();
  if (!is.good()) {
    // Nothing half-read stays behind: the reset that follows keeps no rows.
    rows_.clear();
    return false;
  }
  FillStartPressures(rows_);
  for (auto& r : rows_) r.FlagsFromReportIds(*reports_);
  return true;
}

bool CPressureTableBase::ReadOlderLayout(std::istream& is) {
  uint16_t n = 0, ignored = 0;
  uint8_t skip = 0;
  bool ok = ReadLE(is, n) && ReadLE(is, ignored);
  if (ok) {
    defaultRow_.Load(is);
    ok = is.good() && ReadLE(is, skip);
  }
  rows_.clear();
  if (ok) ReserveRows(n);
  for (uint16_t i = 0; ok && i < n; ++i) {
    CPressureData row(defaultRow_);
    if (!row.ReadWithSelection(is)) {
      ok = false;
      break;
    }
    rows_.push_back(row);
  }
  if (ok) ok = ReadLE(is, pressureMode_) && is.good();
  AfterRead();
  if (!ok) {
    rows_.clear();
    is.setstate(std::ios::failbit);
    return false;
  }
  FillStartPressures(rows_);
  for (auto& r : rows_) r.FlagsFromReportIds(*reports_);
  return true;
}

uint16_t CPressureTableBase::SetPressureModeIfEmpty(uint16_t m) {
  if (rows_.empty()) pressureMode_ = m;
  return pressureMode_;
}

void CPressureTableBase::Assign(const CPressureTableBase& o) {
  if (this == &o) return;
  CDataContainer::operator=(o);
  rows_.clear();
  rows_.reserve(o.rows_.size());
  for (const auto& r : o.rows_) rows_.emplace_back(r);
  currentIndex_ = o.currentIndex_;
  assignmentSwitch_ = o.assignmentSwitch_;
  pressureMode_ = o.pressureMode_;
  reports_ = CReportListBase::MakeView(*o.reports_);
  channels_ = o.channels_;
}

const std::array<int32_t, 10>& CPressureTableBase::FixedList1() {
  static const std::array<int32_t, 10> list{8, 4, 0, 0, 0, 0, 0, 0, 0, 0};
  return list;
}

const std::array<int32_t, 10>& CPressureTableBase::FixedList2() {
  static const std::array<int32_t, 10> list{11, 9, 0, 0, 0, 0, 0, 0, 0, 0};
  return list;
}

void CPressureTableBase::GetPoints(std::vector<CQdPoint>& points, uint16_t column) const {
  points.clear();
  for (const auto& r : rows_) points.emplace_back(r.Value(column), r.Value(4));
}

void CPressureTableBase::SetAllFlags(bool on) {
  for (auto& r : rows_) r.SetAllFlags(on);
}

void CPressureTableBase::ScaleEnteredPressures() {
  for (auto& r : rows_) r.ValueRef(1) = r.Value(0) / 1000.0;
}

void CPressureTableBase::SyncChannels(const CMassSpecList& given) {
  std::vector<SMassSpecTableEntry> drop;
  for (const auto& e : channels_.Entries())
    if (given.IndexOf(e) < 0) drop.push_back(e);
  for (const auto& e : drop) channels_.Remove(e);
  // A gas the given list adds takes its pattern from the program's library
  // by name, and only a pattern with a signal: the adsorptive names its
  // gases, the library knows how the spectrometer sees them.
  const CMassSpecTable& library = GetMassSpecTable();
  for (const auto& e : given.Entries()) {
    if (channels_.IndexOf(e) >= 0) continue;
    const SMassSpecTableEntry& pattern = library.FindByName(e);
    if (&pattern == &NMassSpecList::EmptyEntry()) continue;
    if (pattern.intensities.GetCount() > 0 && pattern.intensities[0] > 0) channels_.AddOrReplace(pattern);
  }
}

CReportDataItemBase* CPressureTableBase::BuildTableText(CReportPageData* page, CReportDataItemBase* after,
                                                       bool absolute, bool showDosing, bool useTitle) const {
  if (!page) return after;
  const uint16_t cols = showDosing ? 5 : 3;
  auto table = CReportStdTable::CreateTitled(useTitle, page, CFormattedText(CStr(IDS_TARGET_TABLE_TITLE)), cols, 75, 775);
  const CUnits& pu = absolute ? PressureAbsFmt().units : PressureRelFmt().units;
  uint16_t c = 0;
  table->SetColumnTitle(c++, CFormattedText(Titled(IDS_START_PRESSURE, pu)));
  table->SetColumnTitle(c++, CFormattedText(Titled(IDS_PRESSURE_INCREMENT, pu)));
  if (showDosing) {
    table->SetColumnTitle(c++, CFormattedText(Titled(IDS_DOSE_INCREMENT, VolumeAdsFmt().units)));
    table->SetColumnTitle(c++, CFormattedText(CStr(IDS_EQUILIBRATION_INTERVAL)));
  }
  table->SetColumnTitle(c++, CFormattedText(Titled(IDS_TARGET_PRESSURE, pu)));
  for (uint16_t i = 0; i < cols; ++i) {
    table->RightAlignColumn(i);
    table->SetColumnWidth(i, 105);
  }
  auto pressure = [&](double rel) {
    return absolute ? NumberCell(PressureAbsFmt(), rel * 1000.0) : NumberCell(PressureRelFmt(), rel);
  };
  for (const auto& r : rows_) {
    c = 0;
    table->AddColumnFormattedText(c++, pressure(r.startPressure));
    const double inc = r.pressureIncrement.GetValue();
    CFormattedText incText;
    if (absolute ? inc * 1000.0 > 0 : inc > 0)
      incText = absolute ? NumberCell(PressureAbsFmt(), inc * 1000.0)
                         : NumberCell(r.pressureIncrement.GetFmt(), r.pressureIncrement.GetValue());
    table->AddColumnFormattedText(c++, incText);
    if (showDosing) {
      table->AddColumnFormattedText(c++, r.doseIncrement.GetValue() > 0
                                             ? NumberCell(r.doseIncrement.GetFmt(), r.doseIncrement.GetValue())
                                             : CFormattedText(CStr(u" ")));
      const unsigned s = r.equilibrationInterval.GetValue();
      table->AddColumnFormattedText(c++, s != 0 ? NumberCell(GetPlainNumberFormat(0), s) : CFormattedText());
    }
    table->AddColumnFormattedText(c++, pressure(r.Value(1)));
  }
  return table->GetItem(after);
}

CReportDataItemBase* CPressureTableBase::AddPointsTable(CReportPageData* page, CReportDataItemBase* after,
                                                       uint16_t titleSelector, bool useTitle, bool isotherm,
                                                       bool dosing) const {
  if (!page) return after;
  struct SCol {
    int column;  // row column, or -1 for the elapsed minutes
    const CFmtNum* fmt;
    unsigned title;
  };
  std::vector<SCol> cols;
  if (dosing || (isotherm && !ShowsRelativePressures())) cols.push_back({3, &PressureAbsFmt(), IDS_ABS_PRESSURE});
  if (isotherm && ShowsRelativePressures()) cols.push_back({1, &PressureRelFmt(), IDS_REL_PRESSURE});
  if (dosing) cols.push_back({2, &QuantityDosedFmt(), IDS_QTY_DOSED});
  if (isotherm) cols.push_back({4, &VolumeAdsFmt(), IDS_QTY_ADSORBED});
  if (dosing) cols.push_back({-1, nullptr, IDS_ELAPSED});
  if (cols.empty()) return after;
  auto table = CReportStdTable::CreateTitled(useTitle, page, CFormattedText(CStr(IDS_POINTS_TITLE + titleSelector)),
                                             static_cast<uint16_t>(cols.size()), 75, 775);
  for (uint16_t i = 0; i < cols.size(); ++i) {
    const SCol& col = cols[i];
    table->RightAlignColumn(i);
    if (col.fmt) {
      table->SetColumnTitle(i, CFormattedText(Titled(col.title, col.fmt->units)));
      table->SetColumnWidth(i, 104);
    } else {
      table->SetColumnTitle(i, CFormattedText(FormatTextWith(CStr(u"%s (%s)"), CStr(IDS_ELAPSED).ToWide(),
                                                             CStr(IDS_MINUTES).ToWide())));
      table->SetColumnWidth(i, 88);
    }
  }
  for (const auto& r : rows_)
    for (uint16_t i = 0; i < cols.size(); ++i) {
      const SCol& col = cols[i];
      table->AddColumnFormattedText(i, col.fmt ? NumberCell(*col.fmt, r.Value(static_cast<uint16_t>(col.column)))
                                               : NumberCell(GetPlainNumberFormat(0), r.minutes));
    }
  return table->GetItem(after);
}

// ---- CPressureTable ------------------------------------------------------

void CPressureTable::Reset() {
  CPressureData seed;
  seed.ValueRef(3) = 1e-5;
  seed.ValueRef(1) = 1e-9;
  for (auto& r : rows_) r = seed;
  pressureMode_ = 1;
  entered_ = 0;
}

bool CPressureTable::Write(std::ostream& os) {
  if (!CPressureTableBase::Write(os)) return false;
  WriteLE(os, entered_);
  return os.good();
}

bool CPressureTable::Read(std::istream& is) {
  if (ReadVersioned(is)) return true;
  rows_.clear();  // a table that failed keeps none of its rows
  return false;
}

bool CPressureTable::ReadVersioned(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  const bool table = (v == 3 || v == 4) ? ReadOlderLayout(is) : CPressureTableBase::Read(is);
  if (!table) return false;
  // Retired fields of versions 2 to 6, read and dropped.
  if (v >= 2 && v <= 5 && !Skip(is, 2 + 8 + 8 + 2)) return false;
  if (v >= 3) {
    if (v <= 5 && !Skip(is, 2)) return false;
    if (v <= 6 && !Skip(is, 1 + 8 + 8 + 2 + 2 + 1 + 7 * 2)) return false;
  }
  if (v >= 4) {
    if (!ReadLE(is, entered_)) return false;
  } else {
    entered_ = 0;
  }
  return is.good();
}

void CPressureTable::Assign(const CPressureTableBase& o) {
  entered_ = 0;
  CPressureTableBase::Assign(o);
}

void CPressureTable::AssignAll(const CPressureTable& o) {
  entered_ = o.entered_;
  CPressureTableBase::Assign(o);
}

int CPressureTable::ClearModeForOldVersion() {
  if (GetStoredVersion() > 1) return 0;
  pressureMode_ = 0;
  return 1;
}

void CPressureTable::FlagsFromRecordKind1(std::span<const uint8_t> record) {
  const ReportID ids[6] = {103, 104, 105, 106, 107, 100};
  int32_t pos[6];
  for (int k = 0; k < 6; ++k) pos[k] = reports_->IndexOfId(ids[k]);
  SetAllFlags(false);
  float p0 = 0;
  At(record, 8524, p0);
  auto pressure = [&](size_t i, float& p) { return At(record, 8604 + 4 * i, p); };
  auto set = [&](size_t row, int k) {
    if (pos[k] >= 0 && row < rows_.size()) rows_[row].SetFlag(static_cast<uint32_t>(pos[k]), true);
  };
  bool desorption = false;
  double prev = 0;
  for (size_t i = 0; i < rows_.size(); ++i) {
    float pi = 0;
    if (!pressure(i, pi)) break;
    const double p = p0 != 0 ? pi / p0 : 0;
    if (i > 0 && p < prev) desorption = true;
    prev = p;
    uint8_t mark = 0;
    At(record, 18604 + i, mark);
    if ((mark & 1) && pos[0] >= 0 && pos[1] >= 0) {
      set(i, 0);
      set(i, 1);
    }
    if (mark & 2) set(i, 2);
    if (p < 1 && !desorption) set(i, 3);
    if (p < 1 && desorption) set(i, 4);
  }
  uint8_t mode = 0;
  At(record, 8334, mode);
  if (mode == 0) return;
  long k = -1;
  float best = 0;
  for (size_t i = 0; i < rows_.size(); ++i) {
    float pi = 0;
    if (!pressure(i, pi)) break;
    if (pi > best) {
      best = pi;
      k = static_cast<long>(i);
    }
  }
  long j = -1;
  if (mode == 1) {
    for (long i = k; i >= 0; --i) {
      float pi = 0;
      if (pressure(static_cast<size_t>(i), pi) && pi < p0) {
        j = i;
        break;
      }
    }
  } else if (mode == 2) {
    for (long i = k + 1; i >= 0 && static_cast<size_t>(i) < rows_.size(); ++i) {
      float pi = 0;
      if (pressure(static_cast<size_t>(i), pi) && pi < p0) {
        j = i;
        break;
      }
    }
  }
  if (j >= 0) set(static_cast<size_t>(j), 5);
  if (!desorption && mode == 1 && pos[5] >= 0) {
    if (prev < 1) {
      if (j >= 1 && static_cast<size_t>(j - 1) < rows_.size()) set(static_cast<size_t>(j - 1), 5);
    } else if (j >= 2 && static_cast<size_t>(j - 2) < rows_.size()) {
      set(static_cast<size_t>(j - 2), 5);
    }
  }
}

void CPressureTable::FlagsFromMarks(std::span<const uint8_t> record, size_t markStart, const ReportID (&ids)[6]) {
  int32_t pos[6];
  for (int k = 0; k < 6; ++k) pos[k] = reports_->IndexOfId(ids[k]);
  SetAllFlags(false);
  for (size_t i = 0; i < rows_.size(); ++i) {
    uint8_t m = 0;
    if (!At(record, markStart + 827 + i, m)) break;
    auto set = [&](int k) {
      if (pos[k] >= 0) rows_[i].SetFlag(static_cast<uint32_t>(pos[k]), true);
    };
    if ((m & 1) && pos[0] >= 0 && pos[1] >= 0) {
      set(0);
      set(1);
    }
    if (m & 2) set(2);
    if (m & 4) set(3);
    if (m & 8) set(4);
    if (m & 16) set(5);
  }
}

void CPressureTable::FlagsFromPointBits(std::span<const uint8_t> record, size_t markStart) {
  static const ReportID ids[6] = {103, 104, 105, 106, 107, 100};
  FlagsFromMarks(record, markStart, ids);
}

void CPressureTable::FlagsFromPointBitsAlt(std::span<const uint8_t> record, size_t markStart) {
  static const ReportID ids[6] = {103, 104, 105, 108, 109, 110};
  FlagsFromMarks(record, markStart, ids);
}

void CPressureTableBase::RegisterMeta() {
  using namespace NMeta;
  enum : unsigned short { IDS_ROOT = 8695, IDS_TABLE = 8681, IDS_MODE = 3466, IDS_ENTERED = 3438 };
  auto members = [](auto* type, bool entered) {
    using T = std::remove_pointer_t<decltype(type)>;
    std::vector<SMemberDesc> m{
        MakeValueVectorMemberMeta<T, CPressureData>(SMemberLabel(), &T::rows_,
                                                    [](int i) { return CStr::FromUtf8(std::to_string(i + 1) + " "); }),
        MakeMemberMeta<T, uint16_t>(ParenLabel(SMemberLabel(IDS_TABLE), SMemberLabel(IDS_MODE)), &T::pressureMode_),
    };
    if (entered)
      m.push_back(MakeMemberMeta<uint16_t>(ParenLabel(SMemberLabel(IDS_TABLE), SMemberLabel(IDS_ENTERED)),
                                           CPressureTable::EnteredOffset()));
    return m;
  };
  Register<CPressureTableBase>(members(static_cast<CPressureTableBase*>(nullptr), false), SMemberLabel(IDS_ROOT));
  Register<CPressureTable>(members(static_cast<CPressureTableBase*>(nullptr), true), SMemberLabel(IDS_ROOT));
}

int32_t CPressureTable::EnteredOffset() { return NMeta::MemberOffset(&CPressureTable::entered_); }

[[maybe_unused]] const bool g_pressureTableMeta = (CPressureTableBase::RegisterMeta(), true);
