#include "gasads/ui/DoseOptionsEditor.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/FormatText.h"
#include "core/Log.h"
#include "core/UnitTypes.h"
#include "documents/HrxHub.h"
#include "documents/SubsetOptions.h"
#include "forms/ButtonField.h"
#include "forms/CheckField.h"
#include "forms/EventServer.h"
#include "forms/FieldData.h"
#include "forms/QdListField.h"
#include "forms/QdMinMaxSubEditor.h"
#include "forms/QdNumericEditField.h"
#include "forms/RadioField.h"
#include "forms/StaticField.h"
#include "gasads/PressureOptions.h"
#include "gasads/ui/RawNumericField.h"
#include "platform/ui/DialogTemplate.h"

namespace NDoseOrder {

bool SameText(double a, double b) { return DPressureRel(a).Format() == DPressureRel(b).Format(); }

bool FindInsertPosition(const CGasAdsDoseOpt& d, uint16_t sel, double p, uint16_t& pos) {
  const uint16_t n = d.GetCount();
  auto at = [&](uint16_t i) { return d.GetEntry(i)->EntryPressure.GetValue(); };
  pos = 0;
  if (n == 0) return true;
  // The ascending run the table starts with.
  uint16_t s = 1;
  while (s < n && at(s - 1) <= at(s)) ++s;
  if (sel < s) {
    uint16_t j = 0;
    for (; j < s; ++j) {
      if (at(j) > p) break;
      if (SameText(at(j), p)) {
        pos = j;
        return false;
      }
    }
    pos = j;
    return true;
  }
  uint16_t k = static_cast<uint16_t>(s - 1);
  for (; k < n; ++k) {
    if (p > at(k)) break;
    if (SameText(at(k), p)) {
      pos = k;
      return false;
    }
  }
  pos = std::max(k, s);
  return true;
}

bool IsValidOrder(const CGasAdsDoseOpt& d, uint16_t sel, double p) {
  const uint16_t n = d.GetCount();
  if (n < 2) return true;
  auto at = [&](uint16_t i) { return i == sel ? p : d.GetEntry(i)->EntryPressure.GetValue(); };
  double prev = at(0);
  uint16_t i = 1;
  for (; i < n; ++i) {
    const double cur = at(i);
    if (SameText(cur, prev) || cur < prev) break;
    prev = cur;
  }
  for (; i < n; ++i) {
    const double cur = at(i);
    if (SameText(cur, prev) || cur > prev) return false;
    prev = cur;
  }
  return true;
}

}  // namespace NDoseOrder

// ---------------------------------------------------------------- dialog

CGasAdsDoseOptEntryDlg::CGasAdsDoseOptEntryDlg(plat::Window* parent, CGasAdsDoseOptEntry* entry,
                                               CGasAdsDoseOptEditor* owner, bool first, bool absolute)
    : CMessageFormDlg(parent, IDD_ENTRY), entry_(entry), owner_(owner), first_(first), absolute_(absolute),
      absolutePressure_(entry ? entry->EntryPressure.GetValue() * 1000.0 : 0.0) {
  if (!entry_) return;
  if (absolute_)
    AddNumericEditField(IDC_PRESSURE, absolutePressure_, IDC_PRESSURE_LABEL, 0);
  else
    AddNumericEditField(IDC_PRESSURE, entry_->EntryPressure, IDC_PRESSURE_LABEL, 0);
  if (entry_->DoseType > 1) entry_->DoseType = 0;
  auto* type = static_cast<CQdRadioField*>(
      AddField(new CQdRadioField(IDC_TYPE_INCREMENT, IDC_TYPE_SECOND, MakeFieldData(&entry_->DoseType))));
  if (auto* inc = AddNumericEditField(IDC_INCREMENT, entry_->DoseIncrement, IDC_INCREMENT_LABEL, 0)) {
    inc->SetRange(0.0001, 999.0);
    if (type) type->EnableWhenSelected(inc, IDC_TYPE_INCREMENT, false);
  }
  if (auto* second = AddRawNumericField(*this, IDC_SECOND, &entry_->SecondParameter, 8, 4, IDC_SECOND_LABEL, 0,
                                        NoUnits())) {
    second->SetRange(1.0, 100.0);
    if (type) type->EnableWhenSelected(second, IDC_TYPE_SECOND, false);
  }
  SetAcceptCallback([this] { Accepted(); });
}

bool CGasAdsDoseOptEntryDlg::InitFields() {
  const bool ok = CMessageFormDlg::InitFields();
  // The first entry starts the table with a dose increment.
  if (first_)
    if (plat::Window* w = GetDlgItem(IDC_TYPE_SECOND)) w->EnableWindow(false);
  return ok;
}

void CGasAdsDoseOptEntryDlg::Accepted() {
  if (absolute_) entry_->EntryPressure = DPressureRel(absolutePressure_.GetValue() / 1000.0);
  if (owner_) owner_->SetModified(true);
}

// ---------------------------------------------------------------- editor

CGasAdsDoseOptEditor::CGasAdsDoseOptEditor(int templateId, CGasAdsDoseOpt* dose, CGasAdsPressureOpt* pressure,
                                           CContainer* frame, const CFileSpec& file, bool absolute)
    : CQdEditor(templateId, frame, dose, file), dose_(dose), pressure_(pressure), templateId_(templateId),
      absolute_(absolute) {
  if (!dose_) return;
  constexpr uint16_t kMask = 5;
  const CSubsetOptions& o = dose_->GetSubsetOptions();
  if (o.IsOn(1040)) {
    auto button = [this](int id, int (CGasAdsDoseOptEditor::*handler)(zEvent*)) {
      auto* b = static_cast<CQdButtonField*>(AddField(new CQdButtonField(id)));
      if (b) b->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, handler);
      return b;
    };
    insert_ = button(IDC_INSERT, &CGasAdsDoseOptEditor::OnInsert);
    edit_ = button(IDC_EDIT, &CGasAdsDoseOptEditor::OnEdit);
    clear_ = button(IDC_CLEAR, &CGasAdsDoseOptEditor::OnClearAll);
    delete_ = button(IDC_DELETE, &CGasAdsDoseOptEditor::OnDelete);
    list_ = static_cast<CQdListBoxField*>(AddField(new CQdListBoxField(IDC_LIST)));
    if (list_) {
      list_->GetSelChangedServer().AddHandler(kEventSelChanged, 0, 0, this, &CGasAdsDoseOptEditor::OnListSelChange);
      list_->GetClickedServer().AddHandler(kEventDoubleClick, 0, 0, this, &CGasAdsDoseOptEditor::OnListDoubleClick);
    }
  } else if (Has(IDC_LOW_DOSE_ON)) {
    // The dose record has no place for these settings; the pressure options
    // keep the same ones (same meaning and defaults), so they are edited there.
    if (pressure_) TrackData(*pressure_);
    // Without that record the values are only shown, from a copy.
    CGasAdsPressureOpt* p = pressure_ ? pressure_ : &shownOnly_;
    auto check = [&](int id, uint16_t& member) {
      auto* f = AddShortCheckField(reinterpret_cast<short&>(member), id);
      if (f) {
        AddStatusField(f, kMask);
        block_.push_back(f);
      }
      return f;
    };
    auto numeric = [&](int id, double& member, int width, int decimals, int label, int unit, const CUnits& units,
                       double lo, double hi) {
      auto* f = AddRawNumericField(*this, id, &member, width, decimals, label, unit, units);
      if (f) {
        f->SetRange(lo, hi);
        AddStatusField(f, kMask);
        block_.push_back(f);
      }
      return f;
    };
    CQdCheckField* lowOn = check(IDC_LOW_DOSE_ON, p->LowPressureDoseOn);
    auto* low = numeric(IDC_LOW_DOSE, p->LowPressureDose, 7, 5, 0, IDC_LOW_DOSE_UNIT, UT_GasAmountAdsorbed(), 0.00045,
                        2.23074);
    if (lowOn && low) lowOn->EnableWhenChecked(low, false);
    CQdCheckField* volOn = check(IDC_VOLUME_ON, p->VolumeIncrementOn);
    auto* vol = numeric(IDC_VOLUME, p->MaxVolumeIncrement, 2, 6, 0, IDC_VOLUME_UNIT, UT_GasAmountAdsorbed(), 0.000045,
                        44.570159);
    if (volOn && vol) volOn->EnableWhenChecked(vol, false);
    numeric(IDC_ABS_TOL, p->AbsoluteTolerance, 7, 4, IDC_ABS_TOL_LABEL, IDC_ABS_TOL_UNIT, UT_GasPressure(), 0, 760);
    numeric(IDC_REL_TOL, p->RelativeTolerance, 3, 1, IDC_REL_TOL_LABEL, IDC_REL_TOL_UNIT, NoUnits(), 0, 100);
  }
  // The controls of the other layout are not used.
  for (int id : list_ ? std::vector<int>{IDC_LOW_DOSE_ON, IDC_LOW_DOSE, IDC_LOW_DOSE_UNIT, IDC_VOLUME_ON, IDC_VOLUME,
                                         IDC_VOLUME_UNIT, IDC_ABS_TOL, IDC_ABS_TOL_LABEL, IDC_ABS_TOL_UNIT, IDC_REL_TOL,
                                         IDC_REL_TOL_LABEL, IDC_REL_TOL_UNIT}
                      : std::vector<int>{IDC_LIST, IDC_INSERT, IDC_EDIT, IDC_DELETE, IDC_CLEAR, IDC_PRESSURE_HEADER,
                                         IDC_DOSE_HEADER, IDC_PRESSURE_CAPTION, IDC_DOSE_CAPTION})
    if (plat::Window* w = GetDlgItem(id)) w->ShowWindow(false);
  if (Has(IDC_RANGE_ON)) {
    auto* on = AddShortCheckField(reinterpret_cast<short&>(dose_->LowPressureRangeOn), IDC_RANGE_ON);
    if (on) AddStatusField(on, kMask);
    auto dep = [&](CQdField* f) {
      if (!f) return;
      if (on) on->EnableWhenChecked(f, false);
      AddStatusField(f, kMask);
    };
    auto* rd = AddRawNumericField(*this, IDC_RANGE_DOSE, &dose_->LowPressureRangeDose, 7, 4, IDC_RANGE_DOSE_LABEL,
                                  IDC_RANGE_DOSE_UNIT, UT_GasAmountAdsorbed());
    if (rd) rd->SetRange(0.01, 50);
    dep(rd);
    dep(AddStaticField(IDC_RANGE_TEXT, CStr()));
    auto* lo = AddRawNumericField(*this, IDC_RANGE_LOW, &dose_->RangeLowerBound, 6, 2, IDC_RANGE_LOW_LABEL,
                                  IDC_RANGE_LOW_UNIT, NoUnits());
    auto* hi = AddRawNumericField(*this, IDC_RANGE_HIGH, &dose_->RangeUpperBound, 6, 2, IDC_RANGE_HIGH_LABEL,
                                  IDC_RANGE_HIGH_UNIT, NoUnits());
    if (lo) lo->SetRange(0, 999);
    if (hi) hi->SetRange(0, 999);
    dep(lo);
    dep(hi);
    if (lo && hi) AddMinMaxSubEditor(this, lo, hi, 0);
  }
  InitFields();
  // The rows' pressure, dose and interval stand in columns.
  if (list_ && list_->Exists()) list_->SetTabStops({0, 49, 99});
  if (CHrxHub* hub = CHrxHub::Get(); hub && !GetKey().IsNull()) {
    const auto answer = hub->GetStatusRequest(this, GetKey());
    if (answer.response == HRX_ACCEPTED &&
        (answer.status == 1 || (answer.status == 2 && !o.IsOn(8206)))) {
      ApplySampleStatus(5, true);
      locked_ = true;
    }
  }
  if (!pressure_)
    for (CQdField* f : block_) f->Enable(false);
  OnUnitsChanged();
}

CGasAdsDoseOptEditor::~CGasAdsDoseOptEditor() = default;

bool CGasAdsDoseOptEditor::Has(int id) const {
  auto t = plat::FindDialogTemplate(templateId_);
  return t && t->FindControl(id);
}

void CGasAdsDoseOptEditor::SetAbsoluteMode(bool absolute) {
  absolute_ = absolute;
  OnUnitsChanged();
}

void CGasAdsDoseOptEditor::OnUnitsChanged() {
  const std::wstring pressure = (absolute_ ? DPressureAbs().GetUnits() : DPressureRel().GetUnits()).GetLabel().ToWide();
  if (plat::Window* w = GetDlgItem(IDC_PRESSURE_HEADER)) w->SetWindowText(FormatTextWith(CStr(u"(%s)"), pressure).Std());
  if (plat::Window* w = GetDlgItem(IDC_DOSE_HEADER))
    w->SetWindowText(FormatTextWith(CStr(u"(%s)"), DDoseIncrement().GetUnits().GetLabel().ToWide()).Std());
  if (!list_) return;
  if (dose_->GetCount() == 0) dose_->InsertEntry(std::make_unique<CGasAdsDoseOptEntry>(), 0);
  sel_ = dose_->GetCount();
  FillList();
}

void CGasAdsDoseOptEditor::FillList() {
  if (!list_) return;
  list_->ResetContent();
  for (uint16_t i = 0; i < dose_->GetCount(); ++i) list_->AddString(dose_->GetEntry(i)->GetListText(absolute_));
  list_->AddString(CStr(u" "));
  Select(sel_);
}

void CGasAdsDoseOptEditor::Select(uint16_t row) {
  sel_ = std::min<uint16_t>(row, dose_->GetCount());
  if (list_) list_->SetCurSel(sel_, true);
  UpdateButtons();
}

void CGasAdsDoseOptEditor::UpdateButtons() {
  if (!list_) return;
  const uint16_t n = dose_->GetCount();
  auto on = [](CQdField* f, bool enable) {
    if (f) f->Enable(enable);
  };
  if (locked_) {
    for (CQdField* f : {static_cast<CQdField*>(insert_), static_cast<CQdField*>(edit_), static_cast<CQdField*>(delete_),
                        static_cast<CQdField*>(clear_), static_cast<CQdField*>(list_)})
      on(f, false);
    return;
  }
  on(insert_, n != CGasAdsDoseOpt::kMaxEntries);
  on(edit_, sel_ < n);
  on(delete_, sel_ < n);
  on(clear_, n != 0);
}

bool CGasAdsDoseOptEditor::RunEntryDialog(CGasAdsDoseOptEntry& entry, unsigned titleId, bool first) {
  CGasAdsDoseOptEntryDlg dlg(this, &entry, this, first, absolute_);
  dlg.SetOpenCallback([&dlg, titleId] { dlg.SetWindowText(CStr(titleId).Std()); });
  return dlg.RunModal();
}

int CGasAdsDoseOptEditor::OnListSelChange(zEvent*) {
  if (list_ && list_->GetCurSel() >= 0) sel_ = static_cast<uint16_t>(list_->GetCurSel());
  UpdateButtons();
  return 1;
}

int CGasAdsDoseOptEditor::OnListDoubleClick(zEvent* e) {
  OnListSelChange(e);
  return sel_ < dose_->GetCount() ? OnEdit(e) : OnInsert(e);
}

int CGasAdsDoseOptEditor::OnInsert(zEvent*) {
  auto entry = std::make_unique<CGasAdsDoseOptEntry>();
  if (insert_ && insert_->IsEnabled() && RunEntryDialog(*entry, IDS_INSERT_TITLE, false)) {
    uint16_t pos = 0;
    const double p = entry->EntryPressure.GetValue();
    if (NDoseOrder::FindInsertPosition(*dose_, sel_, p, pos)) {
      dose_->InsertEntry(std::move(entry), pos);
      sel_ = static_cast<uint16_t>(pos + 1);
    } else {
      sel_ = pos;  // that pressure is listed already
    }
    FillList();
  }
  UpdateButtons();
  return 1;
}

int CGasAdsDoseOptEditor::OnEdit(zEvent*) {
  CDataContainerSnapshot before(*dose_);
  CGasAdsDoseOptEntry* entry = dose_->GetEntry(sel_);
  if (entry && edit_ && edit_->IsEnabled() && RunEntryDialog(*entry, IDS_EDIT_TITLE, sel_ == 0)) {
    if (NDoseOrder::IsValidOrder(*dose_, sel_, entry->EntryPressure.GetValue())) {
      FillList();
    } else {
      LogMessageBoxId(IDS_BAD_ORDER, this, 2);
      before.Restore();
    }
  } else {
    before.Restore();
  }
  UpdateButtons();
  return 1;
}

int CGasAdsDoseOptEditor::OnDelete(zEvent*) {
  if (dose_->GetCount() == 1) {
    LogMessageBoxId(IDS_LAST_ENTRY, this, 2);
    return 0;
  }
  if (sel_ >= dose_->GetCount()) return 1;
  const double prev = sel_ == 0 ? 0.0 : dose_->GetEntry(sel_ - 1)->EntryPressure.GetValue();
  // Removing a peak would leave two neighbours showing the same pressure:
  // the second of them goes with it.
  if (const CGasAdsDoseOptEntry* next = dose_->GetEntry(sel_ + 1);
      next && NDoseOrder::SameText(next->EntryPressure.GetValue(), prev))
    dose_->RemoveEntry(static_cast<uint16_t>(sel_ + 1));
  dose_->RemoveEntry(sel_);
  if (sel_ == dose_->GetCount() && sel_ != 0) --sel_;
  FillList();
  SetModified(true);
  return 1;
}

int CGasAdsDoseOptEditor::OnClearAll(zEvent*) {
  if (LogYesNoId(IDS_CLEAR_ALL, this, 2).IsYes()) {
    dose_->ClearEntries();
    dose_->InsertEntry(std::make_unique<CGasAdsDoseOptEntry>(), 0);
    sel_ = 1;
    FillList();
    SetModified(true);
  }
  UpdateButtons();
  return 1;
}
