#include "gasads/ui/SeparatePoAndTEditor.h"

#include "core/FormatText.h"
#include "core/UnitTypes.h"
#include "documents/HrxHub.h"
#include "documents/SubsetOptions.h"
#include "forms/EventServer.h"
#include "forms/RadioField.h"
#include "forms/RedrawLock.h"
#include "forms/StaticField.h"
#include "platform/ui/DialogTemplate.h"

CSeparatePoAndTEditor::CSeparatePoAndTEditor(int templateId, PoAndTDC* record, CContainer* frame,
                                             const CFileSpec& file, bool restricted)
    : CQdEditor(templateId, frame, record, file), record_(record), templateId_(templateId), restricted_(restricted) {
  if (!record_) return;
  const CSubsetOptions& o = record_->GetSubsetOptions();
  const uint16_t m = o.IsOn(8206) ? 5 : 7;
  choice_ = NPoSel::PoToEPoOption(record_->PoOption);
  const int last = o.IsOn(1048) && Has(IDC_PO_LAST_1048) ? IDC_PO_LAST_1048 : IDC_PO_LAST;
  if (Has(IDC_PO_FIRST)) {
    po_ = NPoSel::AddChoiceRadioField(*this, choice_, IDC_PO_FIRST, last);
    if (po_) {
      AddStatusField(po_, 7);
      po_->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, &CSeparatePoAndTEditor::OnChoiceChanged);
    }
  }
  if (Has(IDC_TEMP_ENTERED)) {
    temp_ = NPoSel::AddChoiceRadioField(*this, record_->TempOption, IDC_TEMP_ENTERED, IDC_TEMP_FROM_PO);
    if (temp_) {
      AddStatusField(temp_, m);
      temp_->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, &CSeparatePoAndTEditor::OnChoiceChanged);
    }
  }
  auto numeric = [&](int id, TFormattedNumeric<double>& q, int label, int unit, uint16_t mask, int whenId) {
    if (!Has(id)) return static_cast<CQdNumericEditField<double>*>(nullptr);
    auto* f = AddNumericEditField(id, q, label, unit);
    if (!f) return f;
    AddStatusField(f, mask);
    if (whenId && po_ && whenId < IDC_TEMP_ENTERED) po_->EnableWhenSelected(f, whenId, false);
    if (whenId && temp_ && whenId >= IDC_TEMP_ENTERED) temp_->EnableWhenSelected(f, whenId, false);
    return f;
  };
  numeric(IDC_INTERVAL, record_->PoMeasurementInterval, IDC_INTERVAL_LABEL, IDC_INTERVAL_UNIT, 7,
          IDC_PO_FIRST + NPoSel::kOptMeasured);
  numeric(IDC_SECOND_PO, record_->Option4Po, IDC_SECOND_LABEL, IDC_SECOND_UNIT, m,
          IDC_PO_FIRST + NPoSel::kOptSingleValue);
  third_ = numeric(IDC_THIRD_PO, record_->DerivedTemperaturePo, IDC_THIRD_LABEL, IDC_THIRD_UNIT, m, 0);
  numeric(IDC_ENTERED_PO, record_->EnteredPo, IDC_PO_LABEL, IDC_PO_UNIT, m, IDC_PO_FIRST + NPoSel::kOptEntered);
  bath_ = numeric(IDC_BATH, record_->BathTemperature, IDC_BATH_LABEL, IDC_BATH_UNIT, m, 0);
  if (auto* f = numeric(IDC_AMBIENT, record_->AmbientTemperature, IDC_AMBIENT_LABEL, IDC_AMBIENT_UNIT, m, 0);
      f && !o.IsOn(1050)) {
    f->Show(false);
    for (int id : {static_cast<int>(IDC_AMBIENT_LABEL), static_cast<int>(IDC_AMBIENT_UNIT)})
      if (plat::Window* w = GetDlgItem(id)) w->ShowWindow(false);
  }
  for (int id : {static_cast<int>(IDC_PSAT_LABEL), static_cast<int>(IDC_PSAT_MNEMONIC)})
    if (Has(id))
      if (CQdField* s = AddStaticField(id, id == IDC_PSAT_MNEMONIC ? record_->PsatGasFormula : CStr());
          s && po_)
        po_->EnableWhenSelected(s, IDC_PO_FIRST + NPoSel::kOptPsatGas, false);
  if (o.IsOn(1053)) {
    // These models cannot measure Po in a separate series: a stored series
    // becomes the measured Po, and the page holds that change.
    if (plat::Window* w = GetDlgItem(IDC_PO_FIRST)) w->ShowWindow(false);
    if (record_->PoOption == kPoMeasuredSeries5) {
      record_->PoOption = kPoMeasured;
      if (CHrxHub* hub = CHrxHub::Get(); hub && !GetKey().IsNull()) hub->NewMassNotify(this, GetKey());
      SetModified(true);
    }
  }
  InitFields();
  SetTitle(FormatTextWith(CStr(6247u), UT_GasPo().GetLabel().ToWide()));
  if (restricted_ && record_->PoOption != kPoEntered && record_->PoOption != kPoFromTemperature) {
    record_->PoOption = kPoEntered;
    SetModified(true);
  }
  choice_ = NPoSel::PoToEPoOption(record_->PoOption);
  ApplyChoice();
}

CSeparatePoAndTEditor::~CSeparatePoAndTEditor() = default;

bool CSeparatePoAndTEditor::Has(int id) const {
  auto t = plat::FindDialogTemplate(templateId_);
  return t && t->FindControl(id);
}

void CSeparatePoAndTEditor::RevertData() {
  CQdEditor::RevertData();
  if (!record_) return;
  choice_ = NPoSel::PoToEPoOption(record_->PoOption);
  UpdateFields();
  ApplyChoice();
}

void CSeparatePoAndTEditor::SetRestricted(bool restricted) {
  restricted_ = restricted;
  if (!record_) return;
  if (restricted_ && record_->PoOption != kPoEntered && record_->PoOption != kPoFromTemperature) {
    record_->PoOption = kPoEntered;
    SetModified(true);
  }
  choice_ = NPoSel::PoToEPoOption(record_->PoOption);
  ApplyChoice();
}

int CSeparatePoAndTEditor::OnChoiceChanged(zEvent*) {
  ApplyChoice();
  return 1;
}

void CSeparatePoAndTEditor::ApplyChoice() {
  if (!record_) return;
  CRedrawLock lock(this);
  const uint16_t po = NPoSel::EPoOptionToPo(choice_);
  const uint16_t temp = choice_ == NPoSel::kOptFromTemperature ? kTempEntered : record_->TempOption;
  if (po != record_->PoOption || temp != record_->TempOption) {
    record_->PoOption = po;
    record_->TempOption = temp;
    SetModified(true);
  }
  UpdateFields();
  if (po_) {
    for (int id = IDC_PO_FIRST; id <= IDC_PO_LAST_1048; ++id) {
      if (!GetDlgItem(id)) continue;
      const int index = id - IDC_PO_FIRST;
      const bool always = index == NPoSel::kOptFromTemperature || index == NPoSel::kOptEntered;
      po_->EnableChoice(id, always || !restricted_);
    }
  }
  if (temp_) {
    temp_->EnableChoice(IDC_TEMP_ENTERED, true);
    temp_->EnableChoice(IDC_TEMP_FROM_PO, choice_ != NPoSel::kOptFromTemperature);
  }
  if (bath_) bath_->Enable(record_->TempOption == kTempEntered);
  if (third_) third_->Enable(record_->UsesDerivedTemperaturePo());
  RefreshSampleStatus(true);
}
