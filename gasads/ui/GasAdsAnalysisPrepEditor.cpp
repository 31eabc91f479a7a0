#include "gasads/ui/GasAdsAnalysisPrepEditor.h"

#include "adsorptive/ui/AdsorptiveCombos.h"
#include "core/UnitTypes.h"
#include "documents/HrxHub.h"
#include "documents/SubsetOptions.h"
#include "forms/CheckField.h"
#include "forms/Container.h"
#include "forms/EventServer.h"
#include "forms/QdNumericEditField.h"
#include "forms/RadioField.h"
#include "forms/StaticField.h"
#include "gasads/ui/DegasStepGrid.h"
#include "gasads/ui/ErrorDoubleField.h"
#include "gasads/ui/RawNumericField.h"
#include "platform/ui/DialogTemplate.h"

int CGasAdsAnalysisPrepEditor::TemplateFor(const CSubsetOptions& options) {
  if (options.IsOn(1029)) return IDD_PREP_1029;
  if (options.IsOn(1041)) return IDD_PREP_1041;
  return IDD_PREP;
}

CGasAdsAnalysisPrepEditor::CGasAdsAnalysisPrepEditor(int templateId, CGasAdsAnalysisPrep* options, CContainer* frame,
                                                     const CFileSpec& file)
    : CQdEditor(templateId, frame, options, file), options_(options), templateId_(templateId) {
  if (!options_) return;
  const CSubsetOptions& o = options_->GetSubsetOptions();
  const bool o1030 = o.IsOn(1030), o1041 = o.IsOn(1041);
  mask_ = o.IsOn(8206) ? 5 : 7;

  CQdCheckField* unrestricted = nullptr;
  if (Has(IDC_UNRESTRICTED)) {
    unrestricted = AddShortCheckField(options_->UnrestrictedEvacuation, IDC_UNRESTRICTED);
    if (unrestricted) AddStatusField(unrestricted, 7);
  }
  auto raw = [&](int id, double& value, int width, int decimals, int label, int unit, const CUnits& units, double lo,
                 double hi) -> CQdNumericEditField<double>* {
    if (!Has(id)) return nullptr;
    auto* f = AddRawNumericField(*this, id, &value, width, decimals, label, unit, units);
    if (!f) return nullptr;
    f->SetRange(lo, hi);
    AddStatusField(f, mask_);
    return f;
  };
  CQdNumericEditField<double>* rate =
      o1030 ? raw(IDC_RATE, options_->EvacuationRatePerMinute, 6, 1, IDC_RATE_LABEL, IDC_RATE_UNIT,
                  UT_GasPressureRateMin(), 1.0, 1000.0)
            : raw(IDC_RATE, options_->EvacuationRate, 5, 1, IDC_RATE_LABEL, IDC_RATE_UNIT, UT_GasPressureRate(), 1.0,
                  50.0);
  if (rate && unrestricted) unrestricted->DisableWhenChecked(rate, false);
  raw(IDC_EVAC_TIME, options_->EvacuationTime, 6, 2, IDC_EVAC_TIME_LABEL, IDC_EVAC_TIME_UNIT, NoUnits(), 0.0, 999.0);
  CQdNumericEditField<double>* from = raw(IDC_FROM_PRESSURE, options_->UnrestrictedFromPressure, 4, 1,
                                          IDC_FROM_PRESSURE_LABEL, IDC_FROM_PRESSURE_UNIT, UT_GasPressure(), 0.5, 30.0);
  if (from && unrestricted) unrestricted->DisableWhenChecked(from, false);

  if (!o1030) {
    if (Has(IDC_VACUUM)) {
      if (o.IsOn(1049))
        vacuum_ = AddNumericEditField(IDC_VACUUM, options_->VacuumSetpoint, IDC_VACUUM_LABEL, IDC_VACUUM_UNIT);
      else
        vacuum_ = AddField(new CErrorDoubleField(IDC_VACUUM, options_->VacuumLevel, IDC_VACUUM_LABEL, IDC_VACUUM_UNIT));
      if (vacuum_) AddStatusField(vacuum_, mask_);
    }
    if (Has(IDC_EXTEND)) {
      if (CQdCheckField* extend = AddShortCheckField(options_->ExtendVacuumRange, IDC_EXTEND)) {
        AddStatusField(extend, mask_);
        extend->GetChangedServer().AddHandler(kEventChanged, 0, 0, this, &CGasAdsAnalysisPrepEditor::OnExtendRange);
        if (vacuum_) ApplyVacuumRange();
      }
    }
    CQdCheckField* timed = nullptr;
    if (Has(IDC_TIMED_TEST)) {
      timed = AddShortCheckField(options_->TimedTest, IDC_TIMED_TEST);
      if (timed) AddStatusField(timed, mask_);
    }
    if (Has(IDC_DURATION)) {
      auto* d = new CQdNumericEditField<short>(IDC_DURATION, options_->TimedTestDuration, 7, 0, IDC_DURATION_LABEL,
                                               IDC_DURATION_UNIT, NoUnits());
      if (auto* f = static_cast<CQdNumericEditField<short>*>(AddField(d))) {
        f->SetRange(1, 10000);
        AddStatusField(f, mask_);
        if (timed) timed->EnableWhenChecked(f, false);
      }
    }
    if (Has(IDC_AUXILIARY))
      if (CQdCheckField* aux = AddShortCheckField(options_->AuxiliaryFlag, IDC_AUXILIARY)) AddStatusField(aux, mask_);
  }

  if (o1041) {
    if (Has(IDC_GAS_LABEL))
      if (CQdField* f = AddStaticField(IDC_GAS_LABEL, CStr())) AddStatusField(f, 7);
    if (Has(IDC_GAS) && options_->GetBackfillAdsorptive()) {
      gas_ = static_cast<CLocalAdsorptiveCombo*>(
          AddField(new CLocalAdsorptiveCombo(IDC_GAS, options_->GetBackfillAdsorptive())));
      if (gas_) {
        gas_->SetResetCompressibility(true);
        AddStatusField(gas_, 7);
        // Models without their own backfill gas list offer "0" as well.
        if (!o.IsOn(8196)) gas_->SetExtraEntry(CStr(u"0"));
      }
    }
    if (Has(IDC_HEAT)) {
      if (CQdCheckField* heat = AddShortCheckField(options_->HeatDuringEvacuation, IDC_HEAT)) {
        AddStatusField(heat, 7);
        heat->GetChangedServer().AddHandler(kEventChanged, 0, 0, this, &CGasAdsAnalysisPrepEditor::OnHeat);
      }
    }
    if (Has(IDC_GRID)) {
      steps_ = new CDegasTableEditor(this, IDC_GRID, &options_->DegasSteps);
      AddSubEditor(steps_);
      steps_->SetRowButtons(IDC_INSERT, IDC_DELETE, IDC_CLEAR, IDC_APPEND);
      // The steps are evacuation settings like the others: the status that
      // greys the page greys the grid and its row commands as well.
      if (CQdField* grid = steps_->GetGrid()) AddStatusField(grid, mask_);
      for (int id : {IDC_INSERT, IDC_DELETE, IDC_CLEAR, IDC_APPEND})
        if (CQdField* button = FindField(id)) AddStatusField(button, mask_);
    }
    const struct {
      int id, label, unit;
      TFormattedNumeric<double>* q;
    } heating[] = {{IDC_TARGET, IDC_TARGET_LABEL, IDC_TARGET_UNIT, &options_->TempTarget},
                   {IDC_RAMP, IDC_RAMP_LABEL, IDC_RAMP_UNIT, &options_->RampRate},
                   {IDC_HOLD, IDC_HOLD_LABEL, IDC_HOLD_UNIT, &options_->HoldPressure}};
    for (int i = 0; i < 3; ++i) {
      if (!Has(heating[i].id)) continue;
      heatFields_[i] = AddNumericEditField(heating[i].id, *heating[i].q, heating[i].label, heating[i].unit);
      if (heatFields_[i]) AddStatusField(heatFields_[i], mask_);
    }
    if (Has(IDC_HEAT_NOTE))
      if (CQdField* f = AddStaticField(IDC_HEAT_NOTE, CStr())) AddStatusField(f, mask_);
    if (Has(IDC_ELEVATOR_FIRST)) {
      // Three buttons: a stored value past them shows (and becomes) the first.
      if (options_->ElevatorOperation < 0 || options_->ElevatorOperation > 2) options_->ElevatorOperation = 0;
      if (CQdRadioField* r = AddRadioField(options_->ElevatorOperation, IDC_ELEVATOR_FIRST, IDC_ELEVATOR_LAST))
        AddStatusField(r, mask_);
    }
  }

  InitFields();
  if (!o.IsOn(1040))
    for (int id : {IDC_RATE, IDC_RATE_LABEL, IDC_RATE_UNIT}) ShowField(id, false);
  if (!o.IsOn(1039))
    for (int id : {IDC_VACUUM, IDC_VACUUM_LABEL, IDC_VACUUM_UNIT}) ShowField(id, false);
  if (o1041) ApplyHeatingState();

  if (CHrxHub* hub = CHrxHub::Get(); hub && !GetKey().IsNull()) {
    const auto answer = hub->GetStatusRequest(this, GetKey());
    if (answer.response == HRX_ACCEPTED) {
      status_ = answer.status;
      ApplySampleStatus(answer.status, true);
      if (o1041) ApplyHeatingState();
    }
  }
}

CGasAdsAnalysisPrepEditor::~CGasAdsAnalysisPrepEditor() = default;

bool CGasAdsAnalysisPrepEditor::Has(int id) const {
  auto t = plat::FindDialogTemplate(templateId_);
  if (t) return t->FindControl(id) != nullptr;
  plat::Window* w = const_cast<CGasAdsAnalysisPrepEditor*>(this)->GetWnd();
  return w && w->GetDlgItem(id);
}

void CGasAdsAnalysisPrepEditor::ApplyVacuumRange() {
  if (!vacuum_ || !options_) return;
  double lo = 0, hi = 0;
  options_->GetVacuumRange(lo, hi);
  if (auto* f = dynamic_cast<CQdNumericEditField<double>*>(vacuum_)) f->SetRange(lo, hi);
}

void CGasAdsAnalysisPrepEditor::ApplyHeatingState() {
  const bool heat = options_ && options_->HeatDuringEvacuation != 0;
  // Steps are edited while the sample is heated and its status leaves the
  // evacuation settings open (status 1 always locks them).
  const bool locked = status_ == 1 || (status_ & mask_) != 0;
  if (steps_) steps_->SetReadOnly(!heat || locked);
  for (CQdField* f : heatFields_)
    if (f) f->Enable(heat);
  // Neither rule may free what the status greys.
  ReapplySampleStatus();
}

void CGasAdsAnalysisPrepEditor::OnEditDisableNotify(const CHrxKey& key, SampleStatus status) {
  if (!GetKey().IsNull() && key == GetKey()) status_ = status;
  CQdEditor::OnEditDisableNotify(key, status);
}

int CGasAdsAnalysisPrepEditor::OnExtendRange(zEvent*) {
  if (vacuum_) {
    ApplyVacuumRange();
    SetModified(true);
    ShowStatusText(vacuum_->HasError() ? CStr(IDS_VACUUM_RANGE_ERROR) : CStr());
  }
  return 1;
}

int CGasAdsAnalysisPrepEditor::OnHeat(zEvent*) {
  ApplyHeatingState();
  return 0;
}

void CGasAdsAnalysisPrepEditor::RevertData() {
  CQdEditor::RevertData();
  if (gas_) gas_->RestoreSnapshot();
}
