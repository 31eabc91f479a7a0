#include "gasads/DegasStep.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <ostream>
#include <string>

#include "core/FormatText.h"
#include "core/Meta.h"
#include "core/StreamUtil.h"
#include "core/UnitTypes.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

const CFmtNum& PrepRampRateFmt() {
  static const CFmtNum fmt(0.1, 20.0, 10.0, SNumFormatSpec{4, 1, 0}, SNumFormatSpec{0, 1, 0}, UT_AbsTempRate());
  return fmt;
}

const CFmtNum& DraveltRampRateFmt() {
  static const CFmtNum fmt(5.0, 20.0, 10.0, SNumFormatSpec{2, 0, 0}, SNumFormatSpec{2, 0, 0}, UT_AbsTempRate());
  return fmt;
}

const CFmtNum& RampRate16Fmt() {
  static const CFmtNum fmt(5.0, 20.0, 10.0, SNumFormatSpec{2, 0, 0}, SNumFormatSpec{2, 0, 0}, UT_AbsTempRate());
  return fmt;
}

namespace {

// A whole number of stored units, as the older records kept it: truncated in
// the stored unit itself, never in the user's display unit, so that the same
// file reads the same for every user.
double WholeStoredUnits(double v) {
  if (!(v > 0)) return 0;
  return std::min(std::trunc(v), 65535.0);
}

// Clamped into the descriptor's limits when the value passes its range test
// at display precision; otherwise kept as it stands.
void ClampWhenInRange(TFormattedNumeric<double>& q) {
  const CFmtNum& f = q.GetFmt();
  if (f.IsInRange(q.GetValue())) q = TFormattedNumeric<double>(&f, std::clamp(q.GetValue(), f.minimum, f.maximum));
}

}  // namespace

bool IsInStoredRange(const CFmtNum& f, double v) {
  const double scale = std::pow(10.0, std::clamp(f.displaySpec.decimals, 0, 12));
  auto round = [scale](double x) { return std::round(x * scale) / scale; };
  return round(f.minimum) <= round(v) && round(v) <= round(f.maximum);
}

double ClampSoakTemp(double celsius) {
  const CFmtNum& f = SoakTempFmt();
  return IsInStoredRange(f, celsius) ? celsius : std::clamp(celsius, f.minimum, f.maximum);
}

// ---------------------------------------------------------------------------
// One step

void CDegasTableEntry::Reset() {
  SoakTemp = DSoakTemp();
  DraveltRampRate = DDraveltRampRate();
  OvkRampRate = DOvkRampRate();
  HeatingMantleRampRate = DHeatingMantleRampRate();
  PrepRampRate = DPrepRampRate();
  SoakTime = UISoakTime();
}

TFormattedNumeric<double>& CDegasTableEntry::RampRateFor(uint16_t type) {
  switch (type) {
    case DegasUnitDravelt: return DraveltRampRate;
    case DegasUnitHeatingMantle: return HeatingMantleRampRate;
    case DegasUnitPrep: return PrepRampRate;
    default: return OvkRampRate;
  }
}

const TFormattedNumeric<double>& CDegasTableEntry::RampRateFor(uint16_t type) const {
  return const_cast<CDegasTableEntry*>(this)->RampRateFor(type);
}

bool CDegasTableEntry::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  double d = 0;
  if (v == 1) {
    uint16_t temp = 0, rate = 0, time = 0;
    if (!zad::ReadLE(is, temp) || !zad::ReadLE(is, rate) || !zad::ReadLE(is, time)) return false;
    // Brought into the limits as the later versions are, so the step reads
    // the same once it is saved again.
    SoakTemp = DSoakTemp(ClampSoakTemp(temp));
    DraveltRampRate = DDraveltRampRate(rate);
    SoakTime = UISoakTime(time);
    HeatingMantleRampRate = DHeatingMantleRampRate(DraveltRampRate.GetValue());
    ClampWhenInRange(HeatingMantleRampRate);
    PrepRampRate = DPrepRampRate(DraveltRampRate.GetValue());
    return static_cast<bool>(is);
  }
  if (!zad::ReadLE(is, d)) return false;
  // A soak temperature outside the limits (older units allowed more) is
  // brought into them.
  SoakTemp = DSoakTemp(std::isnan(d) ? SoakTempFmt().defaultValue : ClampSoakTemp(d));
  if (v == 2) {
    uint16_t rate = 0;
    if (!zad::ReadLE(is, rate)) return false;
    DraveltRampRate = DDraveltRampRate(WholeStoredUnits(rate));
  } else {
    if (!zad::ReadLE(is, d)) return false;
    DraveltRampRate = DDraveltRampRate(d);
    if (!zad::ReadLE(is, d)) return false;
    OvkRampRate = DOvkRampRate(d);
  }
  if (v < 4) {
    HeatingMantleRampRate = DHeatingMantleRampRate(DraveltRampRate.GetValue());
    ClampWhenInRange(HeatingMantleRampRate);
  } else {
    if (!zad::ReadLE(is, d)) return false;
    HeatingMantleRampRate = DHeatingMantleRampRate(d);
  }
  if (v < 5) {
    PrepRampRate = DPrepRampRate(DraveltRampRate.GetValue());
  } else {
    if (!zad::ReadLE(is, d)) return false;
    PrepRampRate = DPrepRampRate(d);
  }
  uint16_t time = 0;
  if (!zad::ReadLE(is, time)) return false;
  SoakTime = UISoakTime(time);
  return static_cast<bool>(is);
}

bool CDegasTableEntry::Write(std::ostream& os) {
  zad::WriteLE(os, SoakTemp.GetValue());
  zad::WriteLE(os, DraveltRampRate.GetValue());
  zad::WriteLE(os, OvkRampRate.GetValue());
  zad::WriteLE(os, HeatingMantleRampRate.GetValue());
  zad::WriteLE(os, PrepRampRate.GetValue());
  zad::WriteLE(os, SoakTime.GetValue());
  return static_cast<bool>(os);
}

// ---------------------------------------------------------------------------
// The table

CDegasTable& CDegasTable::operator=(const CDegasTable& o) {
  if (this == &o) return *this;
  CDataContainer::operator=(o);
  Count = std::min(o.Count, kMaxSteps);
  for (uint16_t i = 0; i < Count; ++i) Entries[i] = o.Entries[i];
  UnitType = o.UnitType;
  return *this;
}

void CDegasTable::Reset() {
  Count = 0;
  CDegasTableEntry step;
  step.Reset();
  Insert(step, 0);
}

bool CDegasTable::Insert(const CDegasTableEntry& step, uint16_t n) {
  if (Count >= kMaxSteps) return false;
  if (n > Count) n = Count;
  for (uint16_t i = Count; i > n; --i) Entries[i] = Entries[i - 1];
  Entries[n] = step;
  ++Count;
  return true;
}

bool CDegasTable::RemoveAt(uint16_t n) {
  if (n >= Count) return false;
  for (uint16_t i = n; i + 1 < Count; ++i) Entries[i] = Entries[i + 1];
  --Count;
  return true;
}

bool CDegasTable::Read(std::istream& is) {
  uint16_t count = 0;
  if (!zad::ReadLE(is, count) || count > kMaxSteps) return false;
  Count = count;
  for (uint16_t i = 0; i < count; ++i)
    if (!Entries[i].Load(is)) return false;
  if (GetStoredVersion() == 2) {
    uint16_t skipped = 0;
    if (!zad::ReadLE(is, skipped)) return false;
  }
  return static_cast<bool>(is);
}

bool CDegasTable::Write(std::ostream& os) {
  zad::WriteLE(os, Count);
  for (uint16_t i = 0; i < Count && os; ++i) Entries[i].Save(os);
  return static_cast<bool>(os);
}

CReportDataItemBase* CDegasTable::AddReportTable(CReportPageData* page, CReportDataItemBase* after,
                                                 const CStr& title) const {
  if (!page) return after;
  CReportStdTable table(page, CFormattedText(title), 4, 75, 775);
  const CStr label = UT_AbsTempInternalC().GetLabel();
  table.SetColumnTitle(0, CFormattedText(CStr(IDS_DEGAS_STEP_COL_NUMBER)));
  table.SetColumnTitle(1, CFormattedText(FormatTextWith(CStr(IDS_DEGAS_STEP_COL_TEMP), label.ToWide())));
  table.SetColumnTitle(2, CFormattedText(FormatTextWith(CStr(IDS_DEGAS_STEP_COL_RATE), label.ToWide())));
  table.SetColumnTitle(3, CFormattedText(FormatTextWith(CStr(IDS_DEGAS_STEP_COL_TIME), SoakTimeFmt().units.GetLabel().ToWide())));
  for (uint16_t i = 0; i < Count; ++i) {
    const CDegasTableEntry& e = Entries[i];
    table.AddColumnText(0, CStr(std::to_string(i + 1).c_str()));
    table.AddColumnText(1, e.SoakTemp.Format());
    table.AddColumnText(2, UnitType > DegasUnitPrep ? CStr() : e.RampRateFor(UnitType).Format());
    table.AddColumnText(3, e.SoakTime.Format());
  }
  return table.GetItem(after);
}

// ---------------------------------------------------------------------------
// Reflection

void CDegasTable::RegisterMeta() {
  using E = CDegasTableEntry;
  using NMeta::SMemberLabel;
  NMeta::Register<E>({
      NMeta::MakeMemberMeta<E, DSoakTemp>(SMemberLabel(uint16_t{IDS_META_DEGAS_SOAK_TEMP}), &E::SoakTemp),
      NMeta::MakeMemberMeta<E, DDraveltRampRate>(SMemberLabel(uint16_t{IDS_META_DEGAS_RAMP}), &E::DraveltRampRate),
      NMeta::MakeMemberMeta<E, DOvkRampRate>(SMemberLabel(uint16_t{IDS_META_DEGAS_RAMP}), &E::OvkRampRate),
      NMeta::MakeMemberMeta<E, DHeatingMantleRampRate>(SMemberLabel(uint16_t{IDS_META_DEGAS_RAMP}),
                                                       &E::HeatingMantleRampRate),
      NMeta::MakeMemberMeta<E, DPrepRampRate>(SMemberLabel(uint16_t{IDS_META_DEGAS_RAMP}), &E::PrepRampRate),
      NMeta::MakeMemberMeta<E, UISoakTime>(SMemberLabel(uint16_t{IDS_META_DEGAS_SOAK_TIME}), &E::SoakTime),
  });
  using T = CDegasTable;
  NMeta::Register<T>({
      NMeta::MakeMemberMeta<T, uint16_t>(SMemberLabel(uint16_t{IDS_META_DEGAS_COUNT}), &T::Count),
      NMeta::MakeArrayMemberMeta<T, E, kMaxSteps>(SMemberLabel(uint16_t{IDS_META_DEGAS_STEPS}), &T::Entries,
                                                  [](int i) { return CStr(std::to_string(i + 1).c_str()); }),
  });
}

namespace {
[[maybe_unused]] const bool g_degasTableMeta = (CDegasTable::RegisterMeta(), true);
}  // namespace
