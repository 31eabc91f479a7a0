#include "gasads/DoseOptions.h"

#include <cstdio>
#include <istream>
#include <ostream>

#include "core/FormatText.h"
#include "core/StreamUtil.h"
#include "core/UserNumber.h"
#include "documents/SubsetOptions.h"
#include "gasads/GasAdsQuantities.h"
#include "reports/framework/ReportTables.h"

using zad::ReadLE;
using zad::WriteLE;

namespace {
enum : unsigned {
  IDS_TITLE = 6787,
  IDS_COL_PRESSURE = 6783,
  IDS_COL_DOSE = 6790,
  IDS_COL_SECOND = 6791,
  IDS_RANGE_ON = 6661,
  IDS_RANGE_DOSE = 6662,
  IDS_LOWER = 6663,
  IDS_UPPER = 6664,
  IDS_BOUND_SUFFIX = 10277,
};

// The shown pressure of an entry: in absolute mode the stored value times
// 1000 in the absolute-pressure unit.
CStr PressureText(const CGasAdsDoseOptEntry& e, bool absolute, bool field) {
  if (absolute) {
    DPressureAbs p(e.EntryPressure.GetValue() * 1000.0);
    return field ? p.FormatField() : p.Format();
  }
  return field ? e.EntryPressure.FormatField() : e.EntryPressure.Format();
}
}  // namespace

// ---------------------------------------------------------------------------

void CGasAdsDoseOptEntry::Reset() {
  EntryPressure = DPressureRel(0.1);
  DoseIncrement = DDoseIncrement();
  SecondParameter = 10.0;
  DoseType = kDoseIncrement;
}

unsigned CGasAdsDoseOptEntry::DoseTypeLabel(uint16_t type) {
  switch (type) {
    case 0: return 8707;
    case 1: return 8749;
    default: return 10400;
  }
}

bool CGasAdsDoseOptEntry::Read(std::istream& is) {
  double p = 0, dose = 0;
  if (!ReadLE(is, p) || !ReadLE(is, DoseType) || !ReadLE(is, dose) || !ReadLE(is, SecondParameter)) return false;
  // Version 1 entries come back in the standard formats too.
  EntryPressure = DPressureRel(p);
  DoseIncrement = DDoseIncrement(dose);
  return is.good();
}

bool CGasAdsDoseOptEntry::Write(std::ostream& os) {
  WriteLE(os, EntryPressure.GetValue());
  WriteLE(os, DoseType);
  WriteLE(os, DoseIncrement.GetValue());
  WriteLE(os, SecondParameter);
  return os.good();
}

CStr CGasAdsDoseOptEntry::GetListText(bool absolute) const {
  if (DoseType != kDoseIncrement)
    return CStr::FromUtf8(EntryPressure.FormatField().ToUtf8() + "\t    \t") + UserPrintf("%7.3f", SecondParameter);
  return CStr::FromUtf8(PressureText(*this, absolute, true).ToUtf8() + " " + DoseIncrement.FormatField().ToUtf8());
}

// ---------------------------------------------------------------------------

CGasAdsDoseOpt::CGasAdsDoseOpt(CCoordSubset* link) : CLinkSubsetOptions(link) { Reset(); }

CGasAdsDoseOpt::CGasAdsDoseOpt(const CGasAdsDoseOpt& o) : CDataContainer(o), CLinkSubsetOptions(o) { *this = o; }

CGasAdsDoseOpt& CGasAdsDoseOpt::operator=(const CGasAdsDoseOpt& o) {
  if (this == &o) return *this;
  CDataContainer::operator=(o);
  ClearEntries();
  for (uint16_t i = 0; i < o.Count; ++i) Entries[i] = std::make_unique<CGasAdsDoseOptEntry>(*o.Entries[i]);
  Count = o.Count;
  LowPressureRangeOn = o.LowPressureRangeOn;
  LowPressureRangeDose = o.LowPressureRangeDose;
  RangeLowerBound = o.RangeLowerBound;
  RangeUpperBound = o.RangeUpperBound;
  EditLowPressureDoseOn = o.EditLowPressureDoseOn;
  EditVolumeIncrementOn = o.EditVolumeIncrementOn;
  EditLowPressureDose = o.EditLowPressureDose;
  EditMaxVolumeIncrement = o.EditMaxVolumeIncrement;
  EditAbsoluteTolerance = o.EditAbsoluteTolerance;
  EditRelativeTolerance = o.EditRelativeTolerance;
  return *this;
}

void CGasAdsDoseOpt::ResetRange() {
  LowPressureRangeOn = 0;
  LowPressureRangeDose = 0.01;
  RangeLowerBound = 0.0;
  RangeUpperBound = 999.0;
}

void CGasAdsDoseOpt::Reset() {
  ClearEntries();
  ResetRange();
  EditLowPressureDoseOn = 0;
  EditVolumeIncrementOn = 0;
  EditLowPressureDose = 0.01;
  EditMaxVolumeIncrement = 25.0;
  EditAbsoluteTolerance = 5.0;
  EditRelativeTolerance = 5.0;
}

void CGasAdsDoseOpt::ClearEntries() {
  for (auto& e : Entries) e.reset();
  Count = 0;
}

bool CGasAdsDoseOpt::InsertEntry(std::unique_ptr<CGasAdsDoseOptEntry> entry, uint16_t index) {
  if (!entry || Count >= kMaxEntries || index > Count) return false;
  for (uint16_t i = Count; i > index; --i) Entries[i] = std::move(Entries[i - 1]);
  Entries[index] = std::move(entry);
  ++Count;
  return true;
}

bool CGasAdsDoseOpt::RemoveEntry(uint16_t index) {
  if (index >= Count) return false;
  for (uint16_t i = index; i + 1 < Count; ++i) Entries[i] = std::move(Entries[i + 1]);
  Entries[Count - 1].reset();
  --Count;
  return true;
}

bool CGasAdsDoseOpt::Read(std::istream& is) {
  ClearEntries();
  uint16_t n = 0;
  if (!ReadLE(is, n)) return false;
  if (n > kMaxEntries) return false;
  bool ok = true;
  for (uint16_t i = 0; i < n; ++i) {
    Entries[i] = std::make_unique<CGasAdsDoseOptEntry>();
    Count = i + 1;
    if (ok) ok = Entries[i]->Load(is);
  }
  if (!ok) return false;
  if (GetStoredVersion() < 2) {
    ResetRange();
  } else if (!ReadLE(is, LowPressureRangeOn) || !ReadLE(is, LowPressureRangeDose) || !ReadLE(is, RangeLowerBound) ||
             !ReadLE(is, RangeUpperBound)) {
    return false;
  }
  return is.good();
}

bool CGasAdsDoseOpt::Write(std::ostream& os) {
  WriteLE(os, Count);
  for (uint16_t i = 0; i < Count; ++i) Entries[i]->Save(os);
  WriteLE(os, LowPressureRangeOn);
  WriteLE(os, LowPressureRangeDose);
  WriteLE(os, RangeLowerBound);
  WriteLE(os, RangeUpperBound);
  return os.good();
}

CReportDataItemBase* CGasAdsDoseOpt::AddReportTable(CReportPageData* page, CReportDataItemBase* after, bool absolute,
                                                    bool showLabels) const {
  const CStr title(IDS_TITLE);
  auto t = CReportStdTable::CreateTitled(showLabels, page, CFormattedText(title), 3, 75, 775);
  // Absolute-mode entries hold p/1000: they are reported as the absolute
  // pressures they stand for, in the user's pressure unit.
  const CStr unit = absolute ? DPressureAbs().GetUnits().GetLabel() : DPressureRel().GetUnits().GetLabel();
  t->SetColumnTitle(0, CFormattedText(FormatTextWith(CStr(IDS_COL_PRESSURE), unit.ToWide())));
  t->SetColumnTitle(1, CFormattedText(FormatTextWith(CStr(IDS_COL_DOSE), DDoseIncrement().GetUnits().GetLabel().ToWide())));
  t->SetColumnTitle(2, CFormattedText(CStr(IDS_COL_SECOND)));
  for (uint16_t i = 0; i < Count; ++i) {
    const CGasAdsDoseOptEntry& e = *Entries[i];
    t->AddColumnText(0, PressureText(e, absolute, false));
    t->AddColumnText(1, e.DoseType == CGasAdsDoseOptEntry::kDoseIncrement ? e.DoseIncrement.Format() : CStr(u" "));
    if (e.DoseType == CGasAdsDoseOptEntry::kSecondParameter) {
      t->AddColumnText(2, UserPrintf("%.2f", e.SecondParameter));
    } else {
      t->AddColumnText(2, CStr(u" "));
    }
  }
  CReportDataItemBase* last = t->GetItem(after);
  if (!GetSubsetOptions().IsOn(1034)) return last;
  auto o = CReportOptionsTable::CreateWithLabels(showLabels, page,
                                                 CFormattedText(FormatTextWith(CStr(u"%s options"), title.ToWide())), 75, 775);
  o->AddBoolRow(IDS_RANGE_ON, LowPressureRangeOn != 0);
  if (LowPressureRangeOn) AddReportValueRow(*o, CStr(IDS_RANGE_DOSE), DLowPressDose(LowPressureRangeDose), nullptr);
  const CStr suffix(IDS_BOUND_SUFFIX);
  o->AddNumberRow(IDS_LOWER, 2, RangeLowerBound, suffix.Std().c_str());
  o->AddNumberRow(IDS_UPPER, 2, RangeUpperBound, suffix.Std().c_str());
  return o->GetItem(last);
}
