#include "gasads/ui/PressureOptionsEditor.h"

#include "core/UnitTypes.h"
#include "documents/DocumentShell.h"
#include "documents/HrxHub.h"
#include "documents/SubsetOptions.h"
#include "forms/CheckField.h"
#include "forms/EventServer.h"
#include "forms/QdNumericEditField.h"
#include "forms/StaticField.h"
#include "forms/UnitText.h"
#include "gasads/ui/RawNumericField.h"
#include "platform/ui/DialogTemplate.h"

CGasAdsPressureOptEditor::CGasAdsPressureOptEditor(int templateId, CGasAdsPressureOpt* options, CContainer* frame,
                                                   const CFileSpec& file, bool absolute)
    : CQdEditor(templateId, frame, options, file), options_(options), templateId_(templateId) {
  if (!options_) return;
  const CSubsetOptions& o = options_->GetSubsetOptions();
  const uint16_t mask = o.IsOn(8206) ? 5 : 7;
  const bool appFlag = GetDocAppFlag(1);
  auto check = [&](int id, uint16_t& member, bool status) {
    if (!Has(id)) return static_cast<CQdCheckField*>(nullptr);
    auto* f = AddShortCheckField(reinterpret_cast<short&>(member), id);
    if (f && status) AddStatusField(f, mask);
    return f;
  };
  auto numeric = [&](int id, double& member, int width, int decimals, int label, int unit, const CUnits& units,
                     double lo, double hi, bool status) {
    if (!Has(id)) return static_cast<CQdNumericEditField<double>*>(nullptr);
    auto* f = AddRawNumericField(*this, id, &member, width, decimals, label, unit, units);
    if (f) {
      f->SetRange(lo, hi);
      if (status) AddStatusField(f, mask);
    }
    return f;
  };
  if (CQdCheckField* lowOn = check(IDC_LOW_DOSE_ON, options_->LowPressureDoseOn, true)) {
    lowOn->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, &CGasAdsPressureOptEditor::OnLowPressureDoseClicked);
    if (auto* f = numeric(IDC_LOW_DOSE, options_->LowPressureDose, 7, 4, 0, IDC_LOW_DOSE_UNIT, UT_GasAmountAdsorbed(),
                          0.01, 50, false))
      lowOn->EnableWhenChecked(f, false);
  }
  if (CQdCheckField* volOn = check(IDC_VOLUME_ON, options_->VolumeIncrementOn, true))
    if (auto* f = numeric(IDC_VOLUME, options_->MaxVolumeIncrement, 9, 5, 0, IDC_VOLUME_UNIT, UT_GasAmountAdsorbed(),
                          0.001, 999, false))
      volOn->EnableWhenChecked(f, false);
  numeric(IDC_ABS_TOL, options_->AbsoluteTolerance, 8, 3, IDC_ABS_TOL_LABEL, IDC_ABS_TOL_UNIT, UT_GasPressure(), 0, 760,
          true);
  numeric(IDC_REL_TOL, options_->RelativeTolerance, 5, 1, IDC_REL_TOL_LABEL, IDC_REL_TOL_UNIT, NoUnits(), 0, 100, true);
  if (Has(IDC_DELAY)) {
    if (Has(IDC_DELAY_PRESSURE_UNIT))
      if (CQdField* t = AddField(new CUnitText(IDC_DELAY_PRESSURE_UNIT, UnitSelection_GasPressureSym(),
                                               {CUnitText::SChoiceText{38, IDS_DELAY_PO_UPPER},
                                                CUnitText::SChoiceText{39, IDS_DELAY_PO_LOWER},
                                                CUnitText::SChoiceText{}})))
        AddStatusField(t, mask);
    if (auto* f = AddNumericEditField(IDC_DELAY, options_->HighPressureDelay, 0, IDC_DELAY_UNIT)) AddStatusField(f, mask);
  }

  CQdCheckField* rangeOn = check(IDC_RANGE_ON, options_->LowPressureRangeOn, appFlag);
  // With option 8206 the range settings are those of the models without the
  // range: they apply while the range is off.
  auto rangeRule = [&](CQdField* f) {
    if (!f) return;
    if (rangeOn) {
      if (o.IsOn(8206)) rangeOn->DisableWhenChecked(f, false);
      else rangeOn->EnableWhenChecked(f, false);
    }
    AddStatusField(f, mask);
  };
  if (rangeOn) {
    rangeOn->GetClickedServer().AddHandler(kEventClicked, 0, 0, this,
                                           &CGasAdsPressureOptEditor::OnLowPressureRangeClicked);
    if (appFlag)
      rangeRule(numeric(IDC_RANGE_DOSE, options_->LowPressureRangeDose, 7, 4, IDC_RANGE_DOSE_LABEL, IDC_RANGE_DOSE_UNIT,
                        UT_GasAmountAdsorbed(), 0.01, 50, false));
    if (Has(IDC_DECANTS))
      if (auto* f = AddNumericEditField(IDC_DECANTS, options_->MaxDecants, IDC_DECANTS_LABEL, 0)) {
        rangeOn->EnableWhenChecked(f, true);
        AddStatusField(f, mask);
        if (!o.IsOn(1051)) f->Show(false);
      }
  }
  if (Has(IDC_RANGE_LOW) && appFlag) {
    rangeRule(AddStaticField(IDC_RANGE_TEXT, CStr()));
    auto* lo = numeric(IDC_RANGE_LOW, options_->RangeLowerBound, 6, 2, IDC_RANGE_LOW_LABEL, IDC_RANGE_LOW_UNIT,
                       NoUnits(), 0, 999, false);
    auto* hi = numeric(IDC_RANGE_HIGH, options_->RangeUpperBound, 6, 2, IDC_RANGE_HIGH_LABEL, IDC_RANGE_HIGH_UNIT,
                       NoUnits(), 0, 999, false);
    rangeRule(lo);
    rangeRule(hi);
    if (lo && hi) AddMinMaxSubEditor(this, lo, hi, 0);
  }
  // Without application flag 1 the range's dose and bounds are not
  // offered: their controls go.
  if (!appFlag)
    for (int id : {static_cast<int>(IDC_RANGE_DOSE), static_cast<int>(IDC_RANGE_DOSE_LABEL),
                   static_cast<int>(IDC_RANGE_DOSE_UNIT), static_cast<int>(IDC_RANGE_TEXT),
                   static_cast<int>(IDC_RANGE_LOW), static_cast<int>(IDC_RANGE_LOW_LABEL),
                   static_cast<int>(IDC_RANGE_LOW_UNIT), static_cast<int>(IDC_RANGE_HIGH),
                   static_cast<int>(IDC_RANGE_HIGH_LABEL), static_cast<int>(IDC_RANGE_HIGH_UNIT)})
      if (plat::Window* w = GetDlgItem(id)) w->ShowWindow(false);
  // The list and dose controls the shared forms carry belong to the dose editor.
  for (int id : {11651, 11652, 11653, 11654, 11655, 11657, 11658, 11659, 2163})
    if (plat::Window* w = GetDlgItem(id)) w->ShowWindow(false);
  ShowHighPressureDelay(absolute);
  InitFields();
  if (CHrxHub* hub = CHrxHub::Get(); hub && !GetKey().IsNull()) {
    const auto answer = hub->GetStatusRequest(this, GetKey());
    if (answer.response == HRX_ACCEPTED) {
      ApplySampleStatus(answer.status, true);
      if (o.IsOn(8206) && answer.status == 2)
        for (int id : {static_cast<int>(IDC_LOW_DOSE_ON), static_cast<int>(IDC_VOLUME_ON), static_cast<int>(IDC_RANGE_ON)})
          if (plat::Window* w = GetDlgItem(id)) w->EnableWindow(false);
    }
  }
}

CGasAdsPressureOptEditor::~CGasAdsPressureOptEditor() = default;

bool CGasAdsPressureOptEditor::Has(int id) const {
  auto t = plat::FindDialogTemplate(templateId_);
  return t && t->FindControl(id);
}

void CGasAdsPressureOptEditor::ShowHighPressureDelay(bool absolute) {
  // The label goes with its field: no caption stands beside nothing.
  for (int id : {static_cast<int>(IDC_DELAY_LABEL), static_cast<int>(IDC_DELAY), static_cast<int>(IDC_DELAY_PRESSURE_UNIT),
                 static_cast<int>(IDC_DELAY_UNIT)})
    if (plat::Window* w = GetDlgItem(id)) w->ShowWindow(!absolute);
}

int CGasAdsPressureOptEditor::OnLowPressureDoseClicked(zEvent*) {
  if (options_->LowPressureDoseOn && options_->LowPressureRangeOn) {
    options_->LowPressureRangeOn = 0;
    UpdateFields();
  }
  return 0;
}

int CGasAdsPressureOptEditor::OnLowPressureRangeClicked(zEvent*) {
  if (options_->LowPressureDoseOn && options_->LowPressureRangeOn) {
    options_->LowPressureDoseOn = 0;
    UpdateFields();
  }
  return 0;
}
