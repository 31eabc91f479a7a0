#include "gasads/ui/CollPoAndTEditor.h"

#include <string>

#include "adsorptive/ui/AdsorptiveCombos.h"
#include "core/FormatText.h"
#include "core/Log.h"
#include "core/UnitTypes.h"
#include "documents/SubsetOptions.h"
#include "forms/ButtonField.h"
#include "forms/EventServer.h"
#include "forms/QdNumericEditField.h"
#include "forms/RadioField.h"
#include "forms/RedrawLock.h"
#include "forms/StaticField.h"
#include "forms/UnitText.h"
#include "gasads/GasAdsAdsorptiveData.h"
#include "gasads/GasAdsAnalysisCond.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/GasAdsSample.h"
#include "gasads/GasCollPressTable.h"
#include "documents/ui/DocumentContainer.h"
#include "gasads/ui/CondSubPages.h"
#include "models/PoAndT.h"
#include "platform/ui/DialogTemplate.h"

namespace {

bool TemplateHas(int templateId, int id) {
  auto t = plat::FindDialogTemplate(templateId);
  return t && t->FindControl(id);
}

CStr TitleText() {
  const std::wstring label = UT_GasPo().GetLabel().ToWide();
  return FormatTextWith(CStr(CGasCollPoAndTEditor::IDS_TITLE), label);
}

// The title of a Psat table page: the Psat gas chosen in the combo.
CStr PsatTableTitle(CLocalAdsorptiveCombo* combo) {
  if (combo && combo->Exists() && combo->GetCurSel() >= 0) return combo->GetText(combo->GetCurSel());
  return CStr();
}

// The quantities per-gram rows state stay whatever Po or temperature is
// set on the page: the doses, which stand for applied, are derived again
// for the values now on the record.
void KeepStatedQuantities(CGasAdsCollectedData* data, CGasCollPoAndT* record,
                          std::unique_ptr<CGasCollPoAndT>& applied) {
  if (!data || !record || record != &data->GetPoAndT()) return;
  if (!applied) {
    applied = std::make_unique<CGasCollPoAndT>(*record);
    return;
  }
  if (applied->SameValues(*record)) return;
  const CGasCollPoAndT now(*record);
  *record = *applied;
  // Through a state that cannot be reduced (a Po half typed) the doses
  // still stand for the last one that could.
  if (data->KeepStatedQuantitiesThrough([&] { *record = now; })) *applied = now;
}

}  // namespace

// ---------------------------------------------------------------- combined

CGasCollPoAndTEditor::CGasCollPoAndTEditor(int templateId, CGasCollPoAndT* record, CContainer* frame,
                                           const CFileSpec& file, bool enteredOnly, CGasAdsCollectedData* data)
    : CQdEditor(templateId, frame, record, file), record_(record), data_(data), file_(file),
      templateId_(templateId), enteredOnly_(enteredOnly) {
  if (!record_) return;
  KeepStatedQuantities(data_, record_, applied_);
  const CSubsetOptions& o = record_->GetSubsetOptions();
  const bool is5030 = templateId == IDD_COMBINED_1032;
  sel_ = PoSelFromOptions(static_cast<TempEnum>(record_->TempOption), static_cast<PoEnum>(record_->PoOption));
  if (enteredOnly_ && record_->PoOption != kPoEntered) {
    record_->PoOption = kPoEntered;
    record_->TempOption = kTempEntered;
    sel_ = 5;
  }
  // Without a button of its own, measuring during the analysis is shown as
  // measuring in the sample tube.
  if (sel_ == 4 && !o.IsOn(1048) && !is5030) sel_ = 8;

  const int first = is5030 ? IDC_1032_FIRST : IDC_CHOICE_FIRST;
  const int last = o.IsOn(1048) ? IDC_CHOICE_LAST_1048 : is5030 ? IDC_1032_LAST : IDC_CHOICE_LAST;
  if (Has(first)) {
    choice_ = NPoSel::AddChoiceRadioField(*this, sel_, first, last);
    if (choice_) {
      AddStatusField(choice_, 4);
      choice_->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, &CGasCollPoAndTEditor::OnPoSel);
    }
  }
  if (Has(IDC_PO_STATIC)) AddStaticField(IDC_PO_STATIC, CStr());
  if (Has(IDC_ENTERED_PO))
    if (auto* f = AddNumericEditField(IDC_ENTERED_PO, record_->EnteredPo, IDC_PO_LABEL, IDC_PO_UNIT)) {
      AddStatusField(f, 4);
      f->GetChangedServer().AddHandler(kEventChanged, 0, 0, this, &CGasCollPoAndTEditor::OnValue);
    }
  if (Has(IDC_BATH))
    if (auto* f = AddNumericEditField(IDC_BATH, record_->BathTemperature, IDC_BATH_LABEL, IDC_BATH_UNIT)) {
      AddStatusField(f, 4);
      f->GetChangedServer().AddHandler(kEventChanged, 0, 0, this, &CGasCollPoAndTEditor::OnValue);
    }
  if (Has(IDC_AMBIENT) && o.IsOn(1050))
    if (auto* f = AddNumericEditField(IDC_AMBIENT, record_->AmbientTemperature, IDC_AMBIENT_LABEL, IDC_AMBIENT_UNIT)) {
      AddStatusField(f, 4);
      f->GetChangedServer().AddHandler(kEventChanged, 0, 0, this, &CGasCollPoAndTEditor::OnValue);
    }
  if (Has(IDC_PSAT_TABLE))
    if (CQdField* b = AddField(new CQdButtonField(IDC_PSAT_TABLE, [this] { OnPsatTable(); }))) AddStatusField(b, 4);
  CCollPsatAdsorptiveData* psat = record_->GetPsatAdsorptive();
  if (Has(IDC_PSAT_GAS)) psatCombo_ = NCondPages::AddLocalAdsorptiveCombo(*this, IDC_PSAT_GAS, psat);
  if (Has(IDC_PSAT_STATIC)) AddStaticField(IDC_PSAT_STATIC, psat ? psat->GetMnemonic() : CStr());
  for (int id : {11748, 11749, 11750, 11755, 11756, 11757, 12617, 12618, 12619})
    if (plat::Window* w = GetDlgItem(id)) w->ShowWindow(false);
  if (!o.IsOn(1050))
    for (int id : {IDC_AMBIENT, IDC_AMBIENT_UNIT, IDC_AMBIENT_LABEL})
      if (plat::Window* w = GetDlgItem(id)) w->ShowWindow(false);
  InitFields();
  ApplyPoSel();
  UpdateCaptions();
}

CGasCollPoAndTEditor::~CGasCollPoAndTEditor() = default;

bool CGasCollPoAndTEditor::Has(int id) const { return TemplateHas(templateId_, id); }

void CGasCollPoAndTEditor::RevertData() {
  CQdEditor::RevertData();
  if (record_)
    sel_ = PoSelFromOptions(static_cast<TempEnum>(record_->TempOption), static_cast<PoEnum>(record_->PoOption));
  Notify();
}

int CGasCollPoAndTEditor::OnPsatTable() {
  if (!record_) return -1;
  return NCondPages::OpenPsatTablePage(*this, record_->PsatTable, PsatTableTitle(psatCombo_), file_);
}

void CGasCollPoAndTEditor::Notify() {
  KeepStatedQuantities(data_, record_, applied_);
  if (data_) data_->NotifyObservers();
}

int CGasCollPoAndTEditor::OnPoSel(zEvent*) {
  ApplyPoSel();
  return 1;
}

int CGasCollPoAndTEditor::OnValue(zEvent*) {
  Notify();
  return 1;
}

void CGasCollPoAndTEditor::ApplyPoSel() {
  if (!record_) return;
  const CSubsetOptions& o = record_->GetSubsetOptions();
  const NPoSel::SOptions opt = NPoSel::OptionsFromPoSel(sel_);
  bool changed = false;
  if (opt.po != record_->PoOption || opt.temp != record_->TempOption) {
    record_->PoOption = opt.po;
    record_->TempOption = opt.temp;
    SetModified(true);
    changed = true;
  }
  auto show = [this](int id, bool on) {
    if (plat::Window* w = GetDlgItem(id)) w->ShowWindow(on);
  };
  auto enable = [this](int id, bool on) {
    if (plat::Window* w = GetDlgItem(id)) w->EnableWindow(on);
  };
  for (int id : {IDC_BATH_UNIT, IDC_BATH_LABEL, IDC_BATH}) show(id, record_->TempOption == kTempEntered);
  for (int id = IDC_ENTERED_PO; id <= IDC_PO_STATIC; ++id) {
    if (o.IsOn(1032)) enable(id, record_->PoOption == kPoEntered);
    else show(id, record_->PoOption == kPoEntered);
  }
  const bool psat = sel_ == 0 || sel_ == 10;
  for (int id : {static_cast<int>(IDC_PSAT_TABLE), 11752, 11753, 11740, 11751}) show(id, psat);
  enable(11751, false);
  if (psatCombo_) psatCombo_->Enable(false);

  if (choice_) {
    if (o.IsOn(1032) && templateId_ == IDD_COMBINED_1032) {
      const bool s1 = record_->Series1.GetCount() && record_->Series1.GetRow(0).po > 0;
      const bool s5 = !record_->Series5.IsEmpty();
      choice_->EnableChoice(11766, !enteredOnly_ && (s1 || s5));
      choice_->EnableChoice(11770, !enteredOnly_ && s5);
      choice_->EnableChoice(11767, true);
      if (enteredOnly_) choice_->SetChoiceText(11767, CStr(IDS_ENTERED_ONLY_CAPTION));
    } else {
      auto choiceOn = [&](int n, bool on) {
        choice_->EnableChoice(IDC_CHOICE_FIRST + n, on);
        enable(IDC_CAPTION_FIRST + n, on);
      };
      const bool s1 = !record_->Series1.IsEmpty(), s3 = !record_->Series3.IsEmpty(),
                 s5 = !record_->Series5.IsEmpty();
      choiceOn(0, !record_->Series2.IsEmpty());
      for (int n : {2, 3, 5}) choiceOn(n, true);
      choiceOn(1, !enteredOnly_ && s1);
      choiceOn(4, !enteredOnly_ && s1);
      choiceOn(6, !enteredOnly_ && record_->AdjustmentFlag != 0);
      choiceOn(7, !enteredOnly_ && s3);
      choiceOn(8, !enteredOnly_ && s5);
      choiceOn(9, !enteredOnly_ && s5);
    }
  }
  RefreshSampleStatus(true);
  if (changed) Notify();
}

void CGasCollPoAndTEditor::UpdateCaptions() {
  const CStr title = TitleText();
  SetTitle(title);
  for (int n = 0; n <= 10; ++n) {
    const bool entered = n == 5 && enteredOnly_;
    const CStr text = entered ? CStr(IDS_ENTERED_ONLY_CAPTION) : GetPoSelLabel(static_cast<EPoSel>(n), false);
    if (plat::Window* w = GetDlgItem(IDC_CAPTION_FIRST + n)) w->SetWindowText(text.Std());
    // The buttons of the measured-Po form carry their own captions.
    if (n <= IDC_1032_LAST - IDC_1032_FIRST)
      if (plat::Window* w = GetDlgItem(IDC_1032_FIRST + n)) w->SetWindowText(text.Std());
  }
}

// ---------------------------------------------------------------- separate

CSeparateCollPoAndTEditor::CSeparateCollPoAndTEditor(int templateId, CGasCollPoAndT* record, PoAndTDC* conditions,
                                                     CContainer* frame, const CFileSpec& file, bool enteredOnly,
                                                     CGasAdsCollectedData* data)
    : CQdEditor(templateId, frame, record, file), record_(record), conditions_(conditions), data_(data),
      file_(file), templateId_(templateId), enteredOnly_(enteredOnly) {
  if (!record_) return;
  KeepStatedQuantities(data_, record_, applied_);
  const CSubsetOptions& o = record_->GetSubsetOptions();
  option_ = NPoSel::PoToEPoOption(record_->PoOption);
  const int last = o.IsOn(1048) ? IDC_PO_LAST_1048 : IDC_PO_LAST;
  if (Has(IDC_PO_FIRST)) {
    po_ = NPoSel::AddChoiceRadioField(*this, option_, IDC_PO_FIRST, last);
    if (po_) {
      AddStatusField(po_, 4);
      po_->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, &CSeparateCollPoAndTEditor::OnPo);
    }
  }
  // Po measured during the analysis belongs to the models of option 1048.
  if (last != IDC_PO_LAST_1048)
    if (plat::Window* w = GetDlgItem(IDC_PO_LAST_1048)) w->ShowWindow(false);
  if (Has(IDC_TEMP_ENTERED)) {
    temp_ = NPoSel::AddChoiceRadioField(*this, record_->TempOption, IDC_TEMP_ENTERED, IDC_TEMP_FROM_PO);
    if (temp_) {
      AddStatusField(temp_, 4);
      temp_->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, &CSeparateCollPoAndTEditor::OnPo);
    }
  }
  if (Has(IDC_ADJUST_PO)) {
    if (auto* f = AddNumericEditField(IDC_ADJUST_PO, record_->AdjustmentPo, IDC_ADJUST_LABEL, IDC_ADJUST_UNIT))
      f->Show(false);
    if (po_) po_->SetChoiceText(IDC_PO_FIRST + 1, CStr(IDS_SINGLE_VALUE));
  }
  for (int id : {12617, 12618, 12619})
    if (plat::Window* w = GetDlgItem(id)) w->ShowWindow(false);
  if (Has(IDC_PSAT_STATIC_LABEL))
    if (CQdField* s = AddStaticField(IDC_PSAT_STATIC_LABEL, CStr()); s && po_)
      po_->EnableWhenSelected(s, IDC_PO_FIRST + static_cast<int>(NPoSel::kOptPsatGas), false);
  // Everything about the Psat gas is enabled while Po comes from it.
  auto whilePsat = [this](CQdField* f) {
    if (f && po_) po_->EnableWhenSelected(f, IDC_PO_FIRST + static_cast<int>(NPoSel::kOptPsatGas), false);
    return f;
  };
  CCollPsatAdsorptiveData* psat = record_->GetPsatAdsorptive();
  if (Has(IDC_PSAT_GAS)) {
    psatCombo_ = NCondPages::AddLocalAdsorptiveCombo(*this, IDC_PSAT_GAS, psat);
    // Models without their own Psat gas list offer "0" as well.
    if (psatCombo_ && !o.IsOn(8196)) psatCombo_->SetExtraEntry(CStr(u"0"));
  }
  if (o.IsOn(8207)) {
    if (psatCombo_) {
      whilePsat(psatCombo_);
      psatCombo_->setNotifySelChanged([this] { Notify(); });
    }
    if (Has(IDC_EDIT_PSAT_GAS)) whilePsat(AddField(new CQdButtonField(IDC_EDIT_PSAT_GAS, [this] { OnEditPsatGas(); })));
  } else {
    if (psatCombo_) psatCombo_->Enable(false);
    if (Has(IDC_PSAT_STATIC)) whilePsat(AddStaticField(IDC_PSAT_STATIC, psat ? psat->GetMnemonic() : CStr()));
    if (Has(IDC_PSAT_TABLE)) whilePsat(AddField(new CQdButtonField(IDC_PSAT_TABLE, [this] { OnPsatTable(); })));
    // The gas's own editor belongs to the models that choose the gas here.
    if (plat::Window* w = GetDlgItem(IDC_EDIT_PSAT_GAS)) w->ShowWindow(false);
    for (int id : {11755, 11756})
      if (plat::Window* w = GetDlgItem(id)) w->ShowWindow(false);
  }
  if (Has(IDC_ENTERED_PO))
    if (auto* f = AddNumericEditField(IDC_ENTERED_PO, record_->EnteredPo, IDC_PO_LABEL, IDC_PO_UNIT)) {
      AddStatusField(f, 4);
      if (po_) po_->EnableWhenSelected(f, IDC_PO_FIRST + static_cast<int>(NPoSel::kOptEntered), false);
      f->GetChangedServer().AddHandler(kEventChanged, 0, 0, this, &CSeparateCollPoAndTEditor::OnValue);
    }
  if (Has(IDC_BATH)) {
    bath_ = AddNumericEditField(IDC_BATH, record_->BathTemperature, IDC_BATH_LABEL, IDC_BATH_UNIT);
    if (bath_) {
      AddStatusField(bath_, 4);
      bath_->GetChangedServer().AddHandler(kEventChanged, 0, 0, this, &CSeparateCollPoAndTEditor::OnValue);
    }
  }
  // The models that read the ambient temperature into Po keep it editable
  // here as on the combined page; the others do not show it.
  if (Has(IDC_AMBIENT) && o.IsOn(1050)) {
    if (auto* f = AddNumericEditField(IDC_AMBIENT, record_->AmbientTemperature, IDC_AMBIENT_LABEL, IDC_AMBIENT_UNIT)) {
      AddStatusField(f, 4);
      f->GetChangedServer().AddHandler(kEventChanged, 0, 0, this, &CSeparateCollPoAndTEditor::OnValue);
    }
  } else {
    for (int id : {IDC_AMBIENT, IDC_AMBIENT_UNIT, IDC_AMBIENT_LABEL})
      if (plat::Window* w = GetDlgItem(id)) w->ShowWindow(false);
  }
  InitFields();
  lastPressureLabel_ = CStr(IDS_PO_UPPER);
  OnUnitSelectionChange();
  if (enteredOnly_ && record_->PoOption != kPoEntered && record_->PoOption != kPoFromTemperature) {
    record_->PoOption = kPoEntered;
  }
  option_ = NPoSel::PoToEPoOption(record_->PoOption);
  ApplyPo();
}

CSeparateCollPoAndTEditor::~CSeparateCollPoAndTEditor() {
  // The gas page may outlive this page: it must not call back into it.
  if (psatEditor_) psatEditor_->SetClosingCallback(nullptr);
}

void CSeparateCollPoAndTEditor::OnUnitSelectionChange() { NCondPages::FollowPoSymbol(*this, templateId_); }

int CSeparateCollPoAndTEditor::OnPsatTable() {
  if (!record_) return -1;
  return NCondPages::OpenPsatTablePage(*this, record_->PsatTable, PsatTableTitle(psatCombo_), file_);
}

int CSeparateCollPoAndTEditor::OnEditPsatGas() {
  CCollPsatAdsorptiveData* psat = record_ ? record_->GetPsatAdsorptive() : nullptr;
  if (!psat) return -1;
  const int index = NCondPages::OpenAdsorptivePage(
      *this, *psat, record_->GetSubsetOptions(), CStr(NCondPages::IDS_PSAT_GAS_TITLE), file_, psatEditor_, [this] {
        if (!psatCombo_) return;
        psatCombo_->FillList();
        psatCombo_->Enable(true);
        Notify();
      });
  if (psatEditor_ && psatCombo_) psatCombo_->Enable(false);
  return index;
}

bool CSeparateCollPoAndTEditor::Has(int id) const { return TemplateHas(templateId_, id); }

void CSeparateCollPoAndTEditor::RevertData() {
  CQdEditor::RevertData();
  if (record_) option_ = NPoSel::PoToEPoOption(record_->PoOption);
  if (psatCombo_) psatCombo_->ParseEntries();
  UpdateFields();
  Notify();
}

void CSeparateCollPoAndTEditor::SetEnteredOnly(bool enteredOnly) {
  enteredOnly_ = enteredOnly;
  if (!record_) return;
  if (enteredOnly_ && record_->PoOption != kPoEntered && record_->PoOption != kPoFromTemperature)
    record_->PoOption = kPoEntered;
  option_ = NPoSel::PoToEPoOption(record_->PoOption);
  ApplyPo();
}

void CSeparateCollPoAndTEditor::Notify() {
  KeepStatedQuantities(data_, record_, applied_);
  if (data_) data_->NotifyObservers();
}

int CSeparateCollPoAndTEditor::OnPo(zEvent*) {
  ApplyPo();
  return 1;
}

void CSeparateCollPoAndTEditor::ApplyPo() {
  if (!record_) return;
  CRedrawLock lock(this);
  const uint16_t po = NPoSel::EPoOptionToPo(option_);
  const uint16_t temp = option_ == NPoSel::kOptFromTemperature ? static_cast<uint16_t>(kTempEntered)
                                                                : record_->TempOption;
  if (po != record_->PoOption || temp != record_->TempOption) {
    record_->PoOption = po;
    record_->TempOption = temp;
    SetModified(true);
  }
  CheckConsistency();
  UpdateFields();
  for (int id : {11748, 11749, 11750})
    if (plat::Window* w = GetDlgItem(id)) w->ShowWindow(false);
  EnableChoices();
  if (temp_) {
    temp_->EnableChoice(IDC_TEMP_ENTERED, true);
    temp_->EnableChoice(IDC_TEMP_FROM_PO, option_ != NPoSel::kOptFromTemperature);
  }
  if (bath_) bath_->Enable(record_->TempOption == kTempEntered);
  RefreshSampleStatus(true);
  Notify();
}

void CSeparateCollPoAndTEditor::EnableChoices() {
  if (!po_) return;
  // With entered points only the choices that need no measured series are
  // offered (the record was brought back to one of them on opening).
  const bool s5 = !record_->Series5.IsEmpty() && !enteredOnly_;
  auto on = [&](uint16_t index, bool enable) {
    if (GetDlgItem(IDC_PO_FIRST + index)) po_->EnableChoice(IDC_PO_FIRST + index, enable || option_ == index);
  };
  on(NPoSel::kOptMeasuredSeries5, s5);
  const bool measured = !enteredOnly_;
  on(NPoSel::kOptSingleValue, measured && record_->AdjustmentFlag != 0);
  on(NPoSel::kOptAdjusted, s5);
  on(NPoSel::kOptMeasuredSeries8, measured && !record_->Series8.IsEmpty());
  on(NPoSel::kOptPsatGas, measured && !record_->Series2.IsEmpty());
  on(NPoSel::kOptFromTemperature, true);
  on(NPoSel::kOptEntered, true);
  on(NPoSel::kOptMeasured, measured && !record_->Series1.IsEmpty());
}

int CSeparateCollPoAndTEditor::OnValue(zEvent*) {
  CheckConsistency();
  Notify();
  if (conditions_ && conditions_->GetSubsetOptions().IsOn(8206) && CHrxHub::Get() && !GetKey().IsNull()) {
    const auto answer = CHrxHub::Get()->GetStatusRequest(this, GetKey());
    if (answer.response == HRX_ACCEPTED && answer.status == 2) {
      if (option_ == NPoSel::kOptEntered) conditions_->EnteredPo = record_->EnteredPo;
      if (record_->TempOption == kTempEntered) conditions_->BathTemperature = record_->BathTemperature;
    }
  }
  return 1;
}

void CSeparateCollPoAndTEditor::CheckConsistency() {
  if (record_->PoOption != kPoFromPsatGas && record_->TempOption != kTempFromPo) return;
  const std::shared_ptr<CPoAndT> source = record_->GetTemperatureSource();
  if (!source) return;
  if (record_->PoOption == kPoFromPsatGas && data_) {
    const CPressureTable& rows = data_->GetPressTable().Points();
    for (uint16_t i = 0; i < rows.GetCount(); ++i) {
      const uint32_t ms = static_cast<uint32_t>(rows.GetRow(i).minutes) * 60000u;
      if (source->GetPoAt(ms) > 0) continue;
      option_ = NPoSel::kOptEntered;
      record_->PoOption = kPoEntered;
      SetModified(true);
      UpdateFields();
      const std::wstring label = UT_GasPo().GetLabel().ToWide();
      // The temperature the Psat gas's reading gives at that moment.
      const auto* fromPsat = dynamic_cast<const CPoFromPsat*>(source.get());
      const DBathTemp t(fromPsat ? fromPsat->GetAnalysisTemperatureAt(ms) : source->GetAnalysisTemperature());
      lastMessage_ = IDS_PO_NOT_FOUND;
      LogMessageBox(FormatTextWith(CStr(IDS_PO_NOT_FOUND), label,
                                   t.Format().ToWide() + L" " + t.GetUnits().GetLabel().ToWide()),
                    this, 2);
      return;
    }
  }
  if (record_->TempOption == kTempFromPo && source->GetAnalysisTemperature() <= 0) {
    record_->TempOption = kTempEntered;
    SetModified(true);
    UpdateFields();
    const std::wstring label = UT_GasPo().GetLabel().ToWide();
    lastMessage_ = IDS_TEMP_NOT_FOUND;
    const DPoPress po(source->GetAveragePo());
    LogMessageBox(FormatTextWith(CStr(IDS_TEMP_NOT_FOUND), po.Format().ToWide() + L" " + label), this, 2);
  }
}

bool OpenCollectedPoAndTPage(CDocumentContainer& doc, CQdEditor* owner, CGasAdsSample& sample,
                             CGasAdsCollectedData& collected) {
  CGasCollPoAndT& po = collected.GetPoAndT();
  const int templateId = po.GetEditorTemplateId();
  if (const int open = doc.FindChildWithPage(templateId); open >= 0) {
    doc.ShowChild(open, true);
    return true;
  }
  const int index = doc.AddChild(owner, nullptr);
  if (index < 0) return false;
  CContainer* child = doc.GetChild(index);
  if (!child || !GetDialogTemplateSize(templateId).created) return false;
  // Points typed in as pressures and doses have no measured Po beside
  // them: only the choices that need no measured series are offered.
  const bool enteredOnly = collected.GetPressTable().Points().IsEntered();
  // Models of option 1043 edit the collected Po and T on the separate
  // page, on whichever form the model names; the others on the combined one.
  if (po.GetSubsetOptions().IsOn(1043)) {
    auto* c = dynamic_cast<CGasAdsAnalysisCond*>(sample.GetAnalysisConditions());
    new CSeparateCollPoAndTEditor(templateId, &po, c ? &c->PoAndT : nullptr, child, sample.GetFileSpec(), enteredOnly,
                                  &collected);
  } else {
    new CGasCollPoAndTEditor(templateId, &po, child, sample.GetFileSpec(), enteredOnly, &collected);
  }
  if (!child->GetPages().empty()) child->ShowPage(static_cast<int>(child->GetPages().size()) - 1, true);
  doc.ActivateChild(index);
  return true;
}
