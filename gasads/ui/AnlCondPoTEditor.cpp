#include "gasads/ui/AnlCondPoTEditor.h"

#include "adsorptive/AdsorptiveDataSubset.h"
#include "adsorptive/AdsorptiveFileCatalog.h"
#include "adsorptive/ui/AdsorptiveCombos.h"
#include "core/FormatText.h"
#include "core/UnitTypes.h"
#include "documents/HrxHub.h"
#include "documents/SubsetOptions.h"
#include "forms/ButtonField.h"
#include "forms/EventServer.h"
#include "forms/QdNumericEditField.h"
#include "forms/RadioField.h"
#include "forms/StaticField.h"
#include "gasads/ui/CondSubPages.h"
#include "gasads/ui/PoSelRadios.h"
#include "platform/ui/DialogTemplate.h"

CCombinedPoAndTEditor::CCombinedPoAndTEditor(int templateId, PoAndTDC* record, CContainer* frame,
                                             const CFileSpec& file, bool restricted)
    : CQdEditor(templateId, frame, record, file), record_(record), file_(file), templateId_(templateId),
      restricted_(restricted) {
  if (!record_) return;
  const CSubsetOptions& o = record_->GetSubsetOptions();
  if (restricted_) {
    record_->PoOption = kPoEntered;
    record_->TempOption = kTempEntered;
    choice_ = 5;
  } else {
    choice_ = PoSelFromOptions(static_cast<TempEnum>(record_->TempOption), static_cast<PoEnum>(record_->PoOption));
  }
  if (CHrxHub* hub = CHrxHub::Get(); hub && !GetKey().IsNull()) {
    const auto answer = hub->GetStatusRequest(this, GetKey());
    if (answer.response == HRX_REFUSED) return;
    if (answer.response == HRX_ACCEPTED) status_ = answer.status;
  }
  hasFields_ = true;
  const uint16_t mask = !o.IsOn(1032) && o.IsOn(8206) ? 5 : 7;
  const bool is1032 = o.IsOn(1032) && Has(IDC_1032_FIRST);
  const int first = is1032 ? IDC_1032_FIRST : IDC_CHOICE_FIRST;
  const int last = is1032 ? IDC_1032_LAST : Has(IDC_CHOICE_LAST) ? IDC_CHOICE_LAST : IDC_CHOICE_LAST_1048;
  if (Has(first)) {
    // Index 10 (Po from the Psat gas with an entered temperature) has no
    // button: the group shows no choice for it.
    group_ = NPoSel::AddChoiceRadioField(*this, choice_, first, last);
    if (group_) {
      AddStatusField(group_, mask);
      group_->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, &CCombinedPoAndTEditor::OnChoiceChanged);
    }
  }
  auto numeric = [&](int id, TFormattedNumeric<double>& q, int label, int unit) {
    if (!Has(id)) return static_cast<CQdNumericEditField<double>*>(nullptr);
    auto* f = AddNumericEditField(id, q, label, unit);
    if (f) AddStatusField(f, mask);
    return f;
  };
  // The entered Po is a pressure: its unit beside it (the caption names Po).
  if (auto* f = numeric(IDC_ENTERED_PO, record_->EnteredPo, IDC_PO_LABEL, IDC_PO_UNIT); f && group_ && is1032)
    group_->EnableWhenSelected(f, IDC_1032_ENTERED, false);
  numeric(IDC_THIRD_PO, record_->DerivedTemperaturePo, IDC_THIRD_LABEL, IDC_THIRD_UNIT);
  if (Has(IDC_PO_STATIC)) AddStaticField(IDC_PO_STATIC, CStr());
  numeric(IDC_INTERVAL, record_->PoMeasurementInterval, IDC_INTERVAL_LABEL, IDC_INTERVAL_UNIT);
  numeric(IDC_BATH, record_->BathTemperature, IDC_BATH_LABEL, IDC_BATH_UNIT);
  if (auto* f = numeric(IDC_AMBIENT, record_->AmbientTemperature, IDC_AMBIENT_LABEL, IDC_AMBIENT_UNIT);
      f && !o.IsOn(1050)) {
    f->Show(false);
    for (int id : {static_cast<int>(IDC_AMBIENT_LABEL), static_cast<int>(IDC_AMBIENT_UNIT)})
      if (plat::Window* w = GetDlgItem(id)) w->ShowWindow(false);
  }
  backup_ = NCondPages::SPsatGasBackup::Of(*record_);
  psatName_ = record_->PsatGasName;
  if (Has(IDC_PSAT_GAS)) {
    psatCombo_ = static_cast<CAdsorptiveFileCombo*>(AddField(new CAdsorptiveFileCombo(IDC_PSAT_GAS, &psatName_)));
    if (psatCombo_) {
      // The record, not the combo's text, holds the choice: a file that
      // cannot be read must change nothing.
      psatCombo_->SetStoreOnSelection(false);
      psatCombo_->ShowBrowseEntry(false);
      AddStatusField(psatCombo_, mask);
      psatCombo_->setNotifySelChanged([this] { OnPsatGasChanged(); });
    }
  }
  if (Has(IDC_PSAT_MNEMONIC)) AddStaticField(IDC_PSAT_MNEMONIC, CStr());
  if (Has(IDC_PSAT_TABLE))
    if (auto* b = AddField(new CQdButtonField(IDC_PSAT_TABLE, [this] { OnPsatTable(); }))) AddStatusField(b, mask);
  InitFields();
  ShowPsatRanges();
  ApplyChoice();
  if (status_ != 8) ApplySampleStatus(status_, true);
  if (status_ == 1 || status_ == 2 || status_ == 4) {
    if (psatCombo_) psatCombo_->Enable(false);
    if (plat::Window* w = GetDlgItem(IDC_PSAT_MNEMONIC)) w->EnableWindow(false);
  }
  UpdateTexts();
}

CCombinedPoAndTEditor::~CCombinedPoAndTEditor() = default;

bool CCombinedPoAndTEditor::Has(int id) const {
  auto t = plat::FindDialogTemplate(templateId_);
  return t && t->FindControl(id);
}

int CCombinedPoAndTEditor::OnChoiceChanged(zEvent*) {
  ApplyChoice();
  return 1;
}

void CCombinedPoAndTEditor::ApplyChoice() {
  auto show = [this](std::initializer_list<int> ids, bool on) {
    for (int id : ids)
      if (plat::Window* w = GetDlgItem(id)) w->ShowWindow(on);
  };
  for (int id = 11740; id <= 11757; ++id) show({id}, false);
  show({IDC_THIRD_LABEL, IDC_THIRD_PO, IDC_THIRD_UNIT}, false);
  const bool locked = status_ == 1 || status_ == 2 || status_ == 4;
  if (group_) group_->Enable(!locked && !restricted_);
  if (choice_ >= 10) return;
  const NPoSel::SOptions opt = NPoSel::OptionsFromPoSel(choice_);
  if (opt.po != record_->PoOption || opt.temp != record_->TempOption) {
    record_->PoOption = opt.po;
    record_->TempOption = opt.temp;
    SetModified(true);
  }
  const bool o1029 = record_->GetSubsetOptions().IsOn(1029);
  const std::initializer_list<int> po = {IDC_PO_UNIT, IDC_PO_STATIC, IDC_ENTERED_PO, IDC_PO_LABEL};
  const std::initializer_list<int> bath = {IDC_BATH_UNIT, IDC_BATH, IDC_BATH_LABEL};
  const std::initializer_list<int> interval = {IDC_INTERVAL_LABEL, IDC_INTERVAL, IDC_INTERVAL_UNIT};
  switch (choice_) {
    case 0: show({11753, 11752, 11754, 11755, 11756, 11740, IDC_PSAT_GAS}, true); break;
    case 1: show(interval, true); break;
    case 2: show(po, true); show({11757}, true); break;
    case 3: show(bath, true); show({11757}, true); break;
    case 4: show(o1029 ? po : interval, true); show(bath, true); break;
    case 5:
    case 6: show(po, !restricted_ || choice_ == 6); show(bath, true); break;
    case 7:
    case 9: show(bath, true); break;
    case 8: show(bath, true); if (o1029) show({IDC_ENTERED_PO, IDC_PO_UNIT, IDC_PO_LABEL}, true); break;
    default: break;
  }
  if (choice_ <= 2) show({IDC_THIRD_LABEL, IDC_THIRD_PO, IDC_THIRD_UNIT}, record_->UsesDerivedTemperaturePo());
  if (restricted_) show(po, false);
}

void CCombinedPoAndTEditor::SetRestricted(bool restricted) {
  restricted_ = restricted;
  if (restricted_) {
    record_->PoOption = kPoEntered;
    record_->TempOption = kTempEntered;
    choice_ = 5;
  } else {
    choice_ = PoSelFromOptions(static_cast<TempEnum>(record_->TempOption), static_cast<PoEnum>(record_->PoOption));
  }
  UpdateFields();
  ApplyChoice();
  UpdateTexts();
}

void CCombinedPoAndTEditor::UpdateTexts() {
  // The title names the Po symbol of the unit in use.
  SetTitle(FormatTextWith(CStr(6247u), UT_GasPo().GetLabel().ToWide()));
  for (int i = 0; i <= 10; ++i) {
    const CStr text = i == 5 && restricted_ ? CStr(IDS_ENTERED_ONLY) : GetPoSelLabel(static_cast<EPoSel>(i), false);
    if (plat::Window* w = GetDlgItem(IDC_CAPTION_FIRST + i)) w->SetWindowText(text.Std());
    // The buttons of the measured-Po layout carry their own captions.
    if (i <= IDC_1032_LAST - IDC_1032_FIRST)
      if (plat::Window* w = GetDlgItem(IDC_1032_FIRST + i)) w->SetWindowText(text.Std());
  }
}

int CCombinedPoAndTEditor::OnPsatTable() {
  if (!record_ || !GetDlgItem(IDC_PSAT_MNEMONIC)) return -1;
  CStr title;
  if (psatCombo_ && psatCombo_->Exists() && psatCombo_->GetCurSel() >= 0)
    title = psatCombo_->GetText(psatCombo_->GetCurSel());
  return NCondPages::OpenPsatTablePage(*this, record_->PsatVsT, title, file_);
}

void CCombinedPoAndTEditor::OnPsatGasChanged() {
  if (!psatCombo_ || !record_) return;
  if (!NCondPages::ApplyPsatGasChoice(*record_, *psatCombo_, backup_, psatName_)) return;
  SetModified(true);
  ShowPsatRanges();
}

void CCombinedPoAndTEditor::ShowPsatRanges() {
  if (plat::Window* w = GetDlgItem(IDC_PSAT_MNEMONIC)) w->SetWindowText(record_->PsatGasFormula.Std());
  NCondPages::ShowPsatSpans(*this, record_->PsatVsT, IDC_PSAT_PRESSURES, IDC_PSAT_TEMPERATURES);
}
