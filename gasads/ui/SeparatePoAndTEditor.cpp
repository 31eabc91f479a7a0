#include "gasads/ui/SeparatePoAndTEditor.h"

#include "adsorptive/ui/AdsorptiveCombos.h"
#include "core/FormatText.h"
#include "core/UnitTypes.h"
#include "documents/HrxHub.h"
#include "gasads/GasAdsAdsorptiveData.h"
#include "documents/SubsetOptions.h"
#include "forms/ButtonField.h"
#include "forms/EventServer.h"
#include "forms/RadioField.h"
#include "forms/RedrawLock.h"
#include "forms/StaticField.h"
#include "platform/ui/DialogTemplate.h"

CSeparatePoAndTEditor::CSeparatePoAndTEditor(int templateId, PoAndTDC* record, CContainer* frame,
                                             const CFileSpec& file, bool restricted)
    : CQdEditor(templateId, frame, record, file), record_(record), file_(file), templateId_(templateId),
      restricted_(restricted) {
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
  // Po measured during the analysis belongs to the models of option 1048.
  if (last != IDC_PO_LAST_1048)
    if (plat::Window* w = GetDlgItem(IDC_PO_LAST_1048)) w->ShowWindow(false);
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
          IDC_PO_FIRST + static_cast<int>(NPoSel::kOptMeasured));
  numeric(IDC_SECOND_PO, record_->Option4Po, IDC_SECOND_LABEL, IDC_SECOND_UNIT, m,
          IDC_PO_FIRST + static_cast<int>(NPoSel::kOptSingleValue));
  third_ = numeric(IDC_THIRD_PO, record_->DerivedTemperaturePo, IDC_THIRD_LABEL, IDC_THIRD_UNIT, m, 0);
  // The entered Po is a pressure: its unit beside it (the caption names Po).
  numeric(IDC_ENTERED_PO, record_->EnteredPo, IDC_PO_LABEL, IDC_PO_UNIT, m,
          IDC_PO_FIRST + static_cast<int>(NPoSel::kOptEntered));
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
        po_->EnableWhenSelected(s, IDC_PO_FIRST + static_cast<int>(NPoSel::kOptPsatGas), false);
  // Everything about the Psat gas is enabled while Po comes from it.
  auto whilePsat = [this](CQdField* f) {
    if (f && po_) po_->EnableWhenSelected(f, IDC_PO_FIRST + static_cast<int>(NPoSel::kOptPsatGas), false);
    return f;
  };
  const bool hasTable = Has(IDC_PSAT_TABLE);
  if (hasTable) backup_ = NCondPages::SPsatGasBackup::Of(*record_);
  if (Has(IDC_PSAT_GAS)) {
    if (hasTable) {
      psatName_ = record_->PsatGasName;
      psatCombo_ = static_cast<CAdsorptiveFileCombo*>(AddField(new CAdsorptiveFileCombo(IDC_PSAT_GAS, &psatName_)));
      if (psatCombo_) {
        psatCombo_->SetStoreOnSelection(false);
        psatCombo_->ShowBrowseEntry(false);
        AddStatusField(psatCombo_, 7);
        psatCombo_->setNotifySelChanged([this] { OnPsatGasChanged(); });
        whilePsat(psatCombo_);
      }
    } else if (CAdsorptiveDataSubset* psat = record_->GetPsatAdsorptive()) {
      localCombo_ = NCondPages::AddLocalAdsorptiveCombo(*this, IDC_PSAT_GAS, psat);
      if (localCombo_) {
        // Models without their own Psat gas list offer "0" as well.
        if (!o.IsOn(8196)) localCombo_->SetExtraEntry(CStr(u"0"));
        AddStatusField(localCombo_, m);
        whilePsat(localCombo_);
      }
    }
  }
  if (hasTable)
    if (CQdField* b = AddField(new CQdButtonField(IDC_PSAT_TABLE, [this] { OnPsatTable(); }))) {
      AddStatusField(b, 7);
      whilePsat(b);
    }
  for (int id : {static_cast<int>(IDC_PSAT_PRESSURES), static_cast<int>(IDC_PSAT_TEMPERATURES)})
    if (Has(id))
      if (CQdField* t = AddStaticField(id, CStr())) {
        AddStatusField(t, 7);
        whilePsat(t);
      }
  if (Has(IDC_EDIT_PSAT_GAS))
    if (CQdField* b = AddField(new CQdButtonField(IDC_EDIT_PSAT_GAS, [this] { OnEditPsatGas(); }))) {
      AddStatusField(b, m);
      whilePsat(b);
    }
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
  NCondPages::ShowPsatSpans(*this, record_->PsatVsT, IDC_PSAT_PRESSURES, IDC_PSAT_TEMPERATURES);
  OnUnitSelectionChange();
  if (restricted_ && record_->PoOption != kPoEntered && record_->PoOption != kPoFromTemperature) {
    record_->PoOption = kPoEntered;
    SetModified(true);
  }
  choice_ = NPoSel::PoToEPoOption(record_->PoOption);
  ApplyChoice();
}

CSeparatePoAndTEditor::~CSeparatePoAndTEditor() {
  // The gas page may outlive this page: it must not call back into it.
  if (psatEditor_) psatEditor_->SetClosingCallback(nullptr);
}

void CSeparatePoAndTEditor::OnPsatGasChanged() {
  if (!psatCombo_ || !record_) return;
  if (!NCondPages::ApplyPsatGasChoice(*record_, *psatCombo_, backup_, psatName_)) return;
  SetModified(true);
  if (plat::Window* w = GetDlgItem(IDC_PSAT_MNEMONIC)) w->SetWindowText(record_->PsatGasFormula.Std());
  NCondPages::ShowPsatSpans(*this, record_->PsatVsT, IDC_PSAT_PRESSURES, IDC_PSAT_TEMPERATURES);
}

int CSeparatePoAndTEditor::OnPsatTable() {
  if (!record_ || !GetDlgItem(IDC_PSAT_MNEMONIC)) return -1;
  CStr title;
  if (psatCombo_ && psatCombo_->Exists() && psatCombo_->GetCurSel() >= 0)
    title = psatCombo_->GetText(psatCombo_->GetCurSel());
  return NCondPages::OpenPsatTablePage(*this, record_->PsatVsT, title, file_);
}

int CSeparatePoAndTEditor::OnEditPsatGas() {
  CPsatAdsorptiveData* psat = record_ ? record_->GetPsatAdsorptive() : nullptr;
  if (!psat) return -1;
  const int index = NCondPages::OpenAdsorptivePage(
      *this, *psat, record_->GetSubsetOptions(), CStr(NCondPages::IDS_PSAT_GAS_TITLE), file_, psatEditor_, [this] {
        if (!localCombo_) return;
        localCombo_->FillList();
        localCombo_->Enable(true);
      });
  if (psatEditor_ && localCombo_) localCombo_->Enable(false);
  return index;
}

void CSeparatePoAndTEditor::OnUnitSelectionChange() {
  NCondPages::FollowPoSymbol(*this, templateId_);
  // The Psat spans follow the units.
  if (record_) NCondPages::ShowPsatSpans(*this, record_->PsatVsT, IDC_PSAT_PRESSURES, IDC_PSAT_TEMPERATURES);
}

bool CSeparatePoAndTEditor::Has(int id) const {
  auto t = plat::FindDialogTemplate(templateId_);
  return t && t->FindControl(id);
}

void CSeparatePoAndTEditor::RevertData() {
  CQdEditor::RevertData();
  if (!record_) return;
  choice_ = NPoSel::PoToEPoOption(record_->PoOption);
  UpdateFields();
  if (localCombo_) localCombo_->Load();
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
  const uint16_t temp = choice_ == NPoSel::kOptFromTemperature ? static_cast<uint16_t>(kTempEntered)
                                                                : record_->TempOption;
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
  if (localCombo_ && psatEditor_) localCombo_->Enable(false);
  RefreshSampleStatus(true);
}
