#include "adsorptive/ui/AdsorptiveDataEditor.h"

#include "adsorptive/AdsorptiveDataSubset.h"
#include "adsorptive/AdsorptiveFileCatalog.h"
#include "adsorptive/NISTRefProp.h"
#include "adsorptive/ui/AdsorptiveCombos.h"
#include "adsorptive/ui/BlendEditor.h"
#include "adsorptive/ui/InterchangeCommands.h"
#include "adsorptive/ui/MassSpectrumModalEditor.h"
#include "adsorptive/ui/PSatTableEditor.h"
#include "core/FormatText.h"
#include "core/UnitTypes.h"
#include "documents/FileManager.h"
#include "documents/HrxHub.h"
#include "documents/FileSelectorInfo.h"
#include "documents/FileSubsystem.h"
#include "documents/ui/DocumentContainer.h"
#include "documents/ui/FileSelectParams.h"
#include "documents/ui/FileSelector.h"
#include "forms/ButtonField.h"
#include "forms/CheckField.h"
#include "forms/Container.h"
#include "forms/EditField.h"
#include "forms/FieldData.h"
#include "forms/QdFormView.h"
#include "forms/QdMinMaxSubEditor.h"
#include "forms/QdNumericEditField.h"
#include "forms/RadioField.h"
#include "forms/StaticField.h"
#include "services/ProtectedFile.h"
#include "services/ui/SecurityDialogs.h"

namespace {

constexpr int kPsatTableTemplate = 1379;
constexpr int kMassSpectrumTemplate = 1392;
constexpr plat::Color kComponentErrorColor = plat::Rgb(255, 0, 0);

bool IsSampleFile(const CFileSpec& f) { return f.GetExtension().CollateNoCase(CStr(u".SMP")) == 0; }

}  // namespace

CAdsorptiveDataEditor::CAdsorptiveDataEditor(CContainer* frame, CAdsorptiveDataSubset& record, const CFileSpec& file,
                                             const CSubsetOptions& options, const SAdsEditorContext& context,
                                             const CStr& title)
    : CQdEditor(record.GetEditorTemplateId(), frame, &record, file), record_(record), file_(file), options_(options),
      context_(context) {
  SAdsorptiveData& d = record_.Data();
  context_.liveReference = context_.liveReference || record_.HasLiveReference();
  vaporFlag_ = d.dosingMode == kDosingVapor ? 1 : 0;
  title_ = title.IsEmpty() ? record_.GetName() : title;
  selectorText_ = title_;
  hidden_ = AdsorptiveEditorHiddenControls(options_, context_);
  auto shown = [&](int id) { return hidden_.count(id) == 0; };
  // The record says which sample states lock its fields (a breakthrough
  // gas's record none: it is bound to the gas after the run).
  const uint16_t defaultMask = record_.GetStatusMask();
  auto status = [&](CQdField* f, int mask = -1) {
    if (f) AddStatusField(f, mask < 0 ? defaultMask : static_cast<uint16_t>(mask));
    return f;
  };

  // The adsorptive file the record is taken from.
  if (Has(IDC_ADS_SELECTOR)) {
    selector_ = static_cast<CAdsorptiveFileCombo*>(AddField(new CAdsorptiveFileCombo(IDC_ADS_SELECTOR, &selectorText_)));
    if (selector_) {
      if (context_.hasParentContainer && !options_.IsOn(8196)) selector_->AddAttributeFilter(10, CStr(u"0"), true);
      // The editor, not the combo, marks the page modified: a refused file changes nothing.
      selector_->SetStoreOnSelection(false);
      selector_->setNotifySelChanged([this] { OnAdsorptiveFileSelected(); });
      status(selector_);
    }
  }

  if (auto* m = AddTextEditField(d.mnemonic, 6, 32, 114, 115)) {
    m->setNotifyChanged([this] { OnMnemonicChanged(); });
    status(m, defaultMask & ~4);
  }
  if (shown(119))
    if (auto* b = AddButtonField(119)) b->setNotifyClicked([this] { OnPsatTableButton(); });
  if (shown(116)) {
    auto* psat = static_cast<CQdCheckField*>(AddField(new CQdCheckField(116, MakeFieldData(&d.psatFromTable))));
    if (psat) {
      if (CQdField* b = FindField(119)) psat->EnableWhenChecked(b, false);
      psat->setNotifyClicked([this] { OnCorrectionChanged(); });
    }
  }
  if (shown(111)) {
    manifold_ = AddNumericEditField(111, d.maxManifoldPressure, 113, 112);
    if (manifold_) manifold_->setNotifyChanged([this] { OnMaxManifoldPressureChanged(); });
    status(manifold_, options_.IsOn(8206) ? 5 : defaultMask);
  }
  if (shown(122)) {
    auto* hs = new CQdNumericEditField<double>(122, d.hardSphereDiameter, 6, 3, 124, 123, UT_SmallLength());
    hs->SetRange(1.0, 10.0);
    if (AddField(hs)) hs->setNotifyChanged([this] { OnMolecularDataChanged(); });
  }
  if (auto* area = AddNumericEditField(102, d.crossSectionalArea, 104, 103)) {
    area->SetRange(0.001, 1.0);
    area->setNotifyChanged([this] { OnMolecularDataChanged(); });
  }
  if (auto* mw = AddNumericEditField(132, d.molecularWeight, 0, 133)) mw->setNotifyChanged([this] { OnMolecularDataChanged(); });
  if (shown(107)) {
    mfc_ = AddNumericEditField(107, d.mfcConstant, 108, 0);
    if (mfc_) mfc_->setNotifyChanged([this] { OnMolecularDataChanged(); });
  }
  if (shown(153)) conductivity_ = static_cast<CQdNumericEditField<double>*>(status(AddNumericEditField(153, d.thermalConductivity, 152, 0)));
  if (shown(150)) {
    correction_ = static_cast<CQdRadioField*>(AddField(new CQdRadioField(150, 151, MakeFieldData(&d.compressibilityCorrection))));
    if (correction_) correction_->setNotifyClicked([this] { OnCorrectionChanged(); });
    status(correction_);
  }
  if (shown(109)) {
    auto* fs = static_cast<CQdCheckField*>(
        AddField(new CQdCheckField(109, MakeFieldData(reinterpret_cast<uint16_t*>(&d.compressibility.CorrectFreeSpace)))));
    if (fs && correction_) correction_->EnableWhenSelected(fs, 150, false);
    status(fs);
  }
  if (shown(128) && Has(128)) {
    fluidStatic_ = AddStaticField(128, CStr());
    if (auto* b = AddButtonField(110)) {
      b->setNotifyClicked([this] { ImportInterchangeFile(); });
      status(b);
    }
    if (auto* b = AddButtonField(121)) b->setNotifyClicked([this] { ExportInterchangeFile(); });
  } else {
    for (int id : {109, 128, 110, 121}) hidden_.insert(id);
  }
  if (shown(117)) {
    nonIdeality_ = AddNumericEditField(117, d.nonIdeality, 118, 0);
    status(nonIdeality_);
    dcfShown_ = d.densityConversionFactor;
    ddcf_ = AddNumericEditField(105, dcfShown_, 106, 0);
    if (ddcf_)
      ddcf_->setNotifyChanged([this] {
        if (record_.Data().compressibilityCorrection == kCorrectionFromFactors)
          record_.Data().densityConversionFactor = dcfShown_;
      });
  }
  if (shown(140) && Has(140)) {
    const int last = LastDosingButton(options_, context_.offerFifthDosingMode);
    dosing_ = static_cast<CQdRadioField*>(AddField(new CQdRadioField(140, last, MakeFieldData(&d.dosingMode))));
    if (dosing_) {
      dosing_->setNotifyClicked([this] { OnDosingModeChanged(); });
      status(dosing_);
    }
    if (Has(100)) {
      status(AddField(new CQdCheckField(100, MakeFieldData(&d.chargeFromInlet))));
      status(AddField(new CQdCheckField(120, MakeFieldData(&d.purify))));
      AddStaticField(126, CStr(GetDlgItem(126) ? GetDlgItem(126)->GetWindowText() : std::u16string()));
      controlVaporTemp_ = static_cast<CQdCheckField*>(AddField(new CQdCheckField(101, MakeFieldData(&d.controlVaporTemp))));
      if (controlVaporTemp_) {
        controlVaporTemp_->setNotifyClicked([this] { OnControlVaporTempChanged(); });
        status(controlVaporTemp_);
      }
      vaporTemp_ = AddNumericEditField(125, d.vaporSourceTemp, 0, 127);
    }
  } else {
    hidden_.insert({135, 140, 141, 142, 143, 144, 100, 120, 126, 101, 125, 127});
  }
  if (!dosing_ && Has(169) && options_.IsOn(8202)) {
    vaporCheck_ = static_cast<CQdCheckField*>(AddField(new CQdCheckField(169, MakeFieldData(&vaporFlag_))));
    if (vaporCheck_) vaporCheck_->setNotifyClicked([this] { OnVaporChanged(); });
  } else {
    hidden_.insert(169);
  }
  if (shown(173) && Has(173)) {
    vaporRelation_ = static_cast<CQdRadioField*>(AddField(new CQdRadioField(172, 173, MakeFieldData(&d.vaporPressureRelation))));
    if (vaporRelation_) vaporRelation_->setNotifyClicked([this] { OnVaporRelationChanged(); });
    AddStaticField(175, CStr(GetDlgItem(175) ? GetDlgItem(175)->GetWindowText() : std::u16string()));
    AddNumericEditField(177, d.antoineA, 0, 176);
    AddNumericEditField(179, d.antoineB, 0, 178);
    AddNumericEditField(181, d.antoineC, 0, 180);
    auto* tmin = AddNumericEditField(183, d.antoineTMin, 184, 182);
    auto* tmax = AddNumericEditField(186, d.antoineTMax, 187, 185);
    if (tmin && tmax) AddSubEditor(new CQdMinMaxSubEditor<double>(this, tmin, tmax, 0.0));
  } else {
    hidden_.insert({170, 172, 173, 175, 176, 177, 178, 179, 180, 181, 182, 183, 184, 185, 186, 187, 10016, 10017, 10018});
  }
  AddStaticField(161, CStr(options_.IsOn(8193) ? IDS_ADS_BLEND_MFC_LABEL : IDS_ADS_BLEND_LABEL));
  if (shown(160)) {
    blendCheck_ = static_cast<CQdCheckField*>(AddField(new CQdCheckField(160, MakeFieldData(&d.isBlend))));
    auto* conc = AddNumericEditField(162, d.activeGasConcentration, 164, 163);
    status(blendCheck_);
    status(conc);
    const CFileSpec own = record_.GetFileSpec().IsEmpty() ? file_ : record_.GetFileSpec();
    balanceCombo_ = AddBlendComponentCombo(*this, IDC_ADS_BALANCE_GAS, d.balanceGas, own, [this] { OnBalanceGasSelected(); });
    auto* balanceLabel = AddStaticField(IDC_ADS_BALANCE_LABEL, CStr(GetDlgItem(166) ? GetDlgItem(166)->GetWindowText() : std::u16string()));
    activeCombo_ = AddBlendComponentCombo(*this, IDC_ADS_ACTIVE_GAS, d.activeGas, own, [this] { OnActiveGasSelected(); });
    auto* activeLabel = AddStaticField(IDC_ADS_ACTIVE_LABEL, CStr(GetDlgItem(168) ? GetDlgItem(168)->GetWindowText() : std::u16string()));
    for (CAdsBlendCombo* c : {balanceCombo_, activeCombo_})
      if (c) c->SetStoreOnSelection(false);
    auto* editor = AddButtonField(188);
    if (blendCheck_) {
      for (CQdField* f : std::initializer_list<CQdField*>{conc, balanceCombo_, balanceLabel, activeCombo_, activeLabel, editor})
        if (f) blendCheck_->EnableWhenChecked(f, false);
      blendCheck_->setNotifyClicked([this] { OnBlendChanged(); });
    }
    if (conc) conc->setNotifyChanged([this] { OnBlendChanged(); });
    if (editor) editor->setNotifyClicked([this] { OnBlendEditorButton(); });
    if (auto* ms = AddButtonField(213)) ms->setNotifyClicked([this] { OnMassSpectrumButton(); });
  }
  // The vapour source: any temperature while it is controlled, else not below -200.
  if (vaporTemp_)
    vaporTemp_->SetRange(d.controlVaporTemp ? VaporTemperatureFmt().minimum : -200.0, VaporTemperatureFmt().maximum);
  if (dosing_) UpdateDosingChoices();
  for (int id : hidden_) ShowField(id, false);
  InitFields();
  // The flow controller's own gas constant comes from the compressibility
  // table; without one the field has nothing to scale.
  if (mfc_ && !(d.compressibility.table.valueA_ > 0)) mfc_->Enable(false);
  if (!d.balanceGas.IsEmpty() && balanceCombo_) balanceGas_ = LoadFromCombo(balanceCombo_, true);
  if (!d.activeGas.IsEmpty() && activeCombo_) activeGas_ = LoadFromCombo(activeCombo_, true);
  if (d.isBlend) {
    if (activeCombo_ && activeGas_) SetComponentComboState(IDC_ADS_ACTIVE_GAS, IsPlainGas(activeGas_.get()));
    if (balanceCombo_ && balanceGas_) SetComponentComboState(IDC_ADS_BALANCE_GAS, IsPlainGas(balanceGas_.get()));
  }
  OnDosingModeChanged();
  UpdateBlendText();
  UpdateReferenceFluidText();
  if (ddcf_) ddcf_->Enable(d.compressibilityCorrection == kCorrectionFromFactors && d.psatFromTable == 0);
  if (context_.liveReference) {
    EnableField(116, false);
    EnableField(119, false);
  }
  RefreshSampleStatus(false);
}

CAdsorptiveDataEditor::~CAdsorptiveDataEditor() = default;

void CAdsorptiveDataEditor::UpdateFields() {
  CQdEditor::UpdateFields();
  const SAdsorptiveData& d = record_.Data();
  if (d.isBlend) {
    if (!d.activeGas.IsEmpty() && activeCombo_) activeGas_ = LoadFromCombo(activeCombo_, true);
    if (!d.balanceGas.IsEmpty() && balanceCombo_) balanceGas_ = LoadFromCombo(balanceCombo_, true);
  }
  OnMaxManifoldPressureChanged();
  OnDosingModeChanged();
  UpdateReferenceFluidText();
}

void CAdsorptiveDataEditor::SetModified(bool modified) {
  CQdEditor::SetModified(modified);
  if (CContainer* c = GetDocumentFrame(); modified && c) c->SetModified(true);
}

void CAdsorptiveDataEditor::OnEditDisableNotify(const CHrxKey& key, SampleStatus status) {
  CQdEditor::OnEditDisableNotify(key, status);
  if (!GetKey().IsNull() && key == GetKey()) OnMaxManifoldPressureChanged();
}

bool CAdsorptiveDataEditor::StatusAllowsCorrection() {
  if (!IsSampleFile(file_)) return true;
  CHrxHub* hub = CHrxHub::Get();
  if (!hub || GetKey().IsNull()) return true;
  const CHrxHub::SGetStatusRequest r = hub->GetStatusRequest(this, GetKey());
  if (r.response != HRX_ACCEPTED) return true;
  return r.status == 8 || r.status == 4;
}

void CAdsorptiveDataEditor::OnMaxManifoldPressureChanged() {
  if (!dosing_ || hidden_.count(143) || options_.IsOn(8207)) return;
  // No vapour dosing above the limit of the vapour manifold.
  if (!VaporDosingAllowed(record_.Data().maxManifoldPressure.GetValue())) dosing_->EnableChoice(143, false);
  else if (dosing_->IsEnabled()) dosing_->EnableChoice(143, true);
}

void CAdsorptiveDataEditor::OnDosingModeChanged() {
  SAdsorptiveData& d = record_.Data();
  const bool product = CFileManager::Get() && CFileManager::Get()->IsProductFileType(EFMDataID(0));
  manifoldMax_ = ManifoldPressureMaximum(options_, d.dosingMode, product);
  if (manifold_) manifold_->SetRange(ManifoldPressFmt().minimum, manifoldMax_);
  if (d.dosingMode == kDosingVapor) {
    d.chargeFromInlet = 0;
    d.purify = 0;
  } else if (d.controlVaporTemp) {
    d.controlVaporTemp = 0;
    OnControlVaporTempChanged();
  }
  if (dosing_) {
    // Charge and purify belong to dosing from Psat or from the sample port.
    const bool fromPsatOrPort = d.dosingMode == kDosingFromPsat || d.dosingMode == kDosingFromSamplePort;
    for (int id : {100, 120})
      if (CQdField* f = FindField(id)) f->Enable(fromPsatOrPort && dosing_->IsEnabled());
  }
  if (dosing_) vaporFlag_ = d.dosingMode == kDosingVapor ? 1 : 0;
  for (int id : {100, 120, 101, 169})
    if (CQdField* f = FindField(id)) f->Load();
  OnMaxManifoldPressureChanged();
  OnVaporChanged();
}

void CAdsorptiveDataEditor::OnControlVaporTempChanged() {
  const SAdsorptiveData& d = record_.Data();
  if (!vaporTemp_) return;
  vaporTemp_->SetRange(d.controlVaporTemp ? VaporTemperatureFmt().minimum : -200.0, VaporTemperatureFmt().maximum);
  vaporTemp_->Load();
}

void CAdsorptiveDataEditor::UpdateDosingChoices() {
  if (!dosing_) return;
  dosing_->ShowChoice(141, options_.IsOn(8200) || options_.IsOn(8201));
  if (dosing_->GetLastId() >= 142) dosing_->ShowChoice(142, options_.IsOn(8200) && options_.IsOn(8201));
  if (options_.IsOn(8201)) {
    const int button = options_.IsOn(8200) ? 142 : 141;
    const bool timed = options_.IsOn(8203) && options_.Values().count(8218);
    const CStr text = timed ? CStr(FormatFromStringId(IDS_ADS_PORT_DOSING_TIME) % options_.GetValue(8218))
                            : CStr(IDS_ADS_PORT_DOSING);
    if (button <= dosing_->GetLastId()) dosing_->SetChoiceText(button, text);
  }
}

void CAdsorptiveDataEditor::OnVaporChanged() {
  SAdsorptiveData& d = record_.Data();
  const bool vapor = vaporFlag_ != 0;
  if (vaporRelation_) vaporRelation_->Enable(vapor);
  UpdateCompressibilityButtons();
  EnableField(170, vapor);
  const bool antoine = vapor && d.vaporPressureRelation == kVaporPressureAntoine;
  for (int id : {175, 177, 179, 181, 183, 186}) EnableField(id, antoine);
  if (vapor && d.isBlend) {
    d.isBlend = 0;
    if (blendCheck_) blendCheck_->Load();
  }
  if (blendCheck_) {
    blendCheck_->Enable(!vapor);
    blendCheck_->ApplyRules();
  }
  if (!dosing_) d.dosingMode = vapor ? kDosingVapor : kDosingNormal;
  // With options for the port (8215), the vapour source belongs to vapour dosing.
  if (dosing_ && options_.IsOn(8215)) {
    for (int id : {126, 101, 125}) EnableField(id, d.dosingMode == kDosingVapor && dosing_->IsEnabled());
  } else if (dosing_) {
    if (controlVaporTemp_) controlVaporTemp_->Load();
    for (int id : {126, 101, 125}) EnableField(id, false);
  }
  UpdateBlendText();
}

void CAdsorptiveDataEditor::OnVaporRelationChanged() {
  OnVaporChanged();
}

void CAdsorptiveDataEditor::UpdateCompressibilityButtons() {
  const SAdsorptiveData& d = record_.Data();
  const bool tableEmpty = d.compressibility.table.IsEmpty();
  const bool fixed = d.compressibilityCorrection == kCorrectionFromFactors;
  if (vaporRelation_ && vaporRelation_->IsEnabled()) {
    const bool fromData = d.vaporPressureRelation == kVaporPressureFromData || dosing_;
    EnableField(128, fromData);
    EnableField(110, fromData);
    EnableField(121, fromData && !tableEmpty);
    return;
  }
  if (correction_) EnableField(128, !fixed);
  else if (vaporCheck_) EnableField(128, true);
  if (StatusAllowsCorrection()) EnableField(110, !fixed);
  EnableField(121, !fixed && !tableEmpty && !context_.liveReference);
}

void CAdsorptiveDataEditor::ApplyCorrectionRules() {
  const SAdsorptiveData& d = record_.Data();
  if (ddcf_) ddcf_->Enable(d.compressibilityCorrection == kCorrectionFromFactors && d.psatFromTable == 0);
  if (nonIdeality_ && correction_ && StatusAllowsCorrection())
    nonIdeality_->Enable(d.compressibilityCorrection == kCorrectionFromFactors);
}

void CAdsorptiveDataEditor::ShowDensityFactorInUse() {
  const SAdsorptiveData& d = record_.Data();
  const double fromData = d.compressibilityCorrection != kCorrectionFromFactors && context_.densityFactorInUse
                              ? context_.densityFactorInUse()
                              : 0.0;
  dcfShown_ = fromData > 0 ? DDCF(fromData) : d.densityConversionFactor;
}

bool CAdsorptiveDataEditor::InitFields() {
  ShowDensityFactorInUse();
  return CQdEditor::InitFields();
}

void CAdsorptiveDataEditor::OnCorrectionChanged() {
  ShowDensityFactorInUse();
  if (ddcf_) ddcf_->Load();
  UpdateReferenceFluidText();
  ApplyCorrectionRules();
  UpdateCompressibilityButtons();
}

void CAdsorptiveDataEditor::OnMnemonicChanged() {
  if (CQdField* m = FindField(114)) {
    if (record_.GetMnemonic().IsEmpty()) m->SetError(false, 1);
    else m->SetError(true);
  }
  ShowStatusText(record_.GetMnemonic().IsEmpty() ? CStr(IDS_ADS_MNEMONIC_EMPTY) : CStr());
}

bool CAdsorptiveDataEditor::IsPlainGas(const CAdsorptiveDataSubset* gas) {
  return gas && !gas->Data().isBlend && gas->Data().dosingMode == kDosingNormal;
}

void CAdsorptiveDataEditor::TakeComboName(CAdsBlendCombo* combo, CStr& name) {
  if (!combo || combo->GetCurSel() < 0) return;
  const CStr text = combo->GetText(combo->GetCurSel());
  if (!combo->IsBrowseText(text)) name = text;
}

std::unique_ptr<CAdsorptiveDataSubset> CAdsorptiveDataEditor::LoadFromCombo(CAdsBlendCombo* combo, bool reload) {
  if (!combo) return nullptr;
  if (reload) combo->Load();
  const CFileSpec file = combo->SelectedFile();
  if (file.IsEmpty()) return nullptr;
  auto gas = std::make_unique<CAdsorptiveDataSubset>();
  CStr error;
  if (!LoadChosenAdsorptive(file, *gas, error)) {
    // Said once, when the user chose it; a reload just goes without the gas.
    if (!reload) ReportAdsorptiveChoiceError(GetWnd(), error);
    return nullptr;
  }
  return gas;
}

void CAdsorptiveDataEditor::OnMolecularDataChanged() {
  SAdsorptiveData& d = record_.Data();
  if (!d.isBlend || !activeGas_) return;
  SAdsorptiveData& a = activeGas_->Data();
  a.hardSphereDiameter = d.hardSphereDiameter;
  a.crossSectionalArea = d.crossSectionalArea;
  a.molecularWeight = d.molecularWeight;
  a.mfcConstant = d.mfcConstant;
  if (balanceGas_) {
    ComputeBlendProperties(d, a, balanceGas_->Data());
    ReloadComponentFields();
  }
}

void CAdsorptiveDataEditor::OnBlendChanged() {
  SAdsorptiveData& d = record_.Data();
  if (!d.isBlend) {
    d.activeGasConcentration.SetValue(0);
    if (CQdField* f = FindField(162)) f->Load();
  }
  OnActiveGasSelected();
  OnBalanceGasSelected();
}

void CAdsorptiveDataEditor::ReloadComponentFields() {
  if (conductivity_) conductivity_->Load();
  if (mfc_) mfc_->Load();
}

void CAdsorptiveDataEditor::OnActiveGasSelected() {
  SAdsorptiveData& d = record_.Data();
  TakeComboName(activeCombo_, d.activeGas);
  activeGas_ = d.activeGas.IsEmpty() ? nullptr : LoadFromCombo(activeCombo_, false);
  const bool plain = IsPlainGas(activeGas_.get());
  if (d.isBlend && plain) {
    // The blend behaves as its active gas, under its own name and composition.
    SAdsorptiveData keep = d;
    d = activeGas_->Data();
    d.name = keep.name;
    d.mnemonic = keep.mnemonic;
    d.thermalConductivity = keep.thermalConductivity;
    d.massSpecChannels = keep.massSpecChannels;
    d.channelFactors = keep.channelFactors;
    d.massSpectrumIntensity = keep.massSpectrumIntensity;
    d.massSpectrumMZ = keep.massSpectrumMZ;
    d.isBlend = keep.isBlend;
    d.activeGasConcentration = keep.activeGasConcentration;
    d.balanceGas = keep.balanceGas;
    d.activeGas = keep.activeGas;
    d.extraComponentUsed = keep.extraComponentUsed;
    d.extraComponentName = keep.extraComponentName;
    d.extraComponentConcentration = keep.extraComponentConcentration;
  }
  if (d.isBlend && activeGas_ && balanceGas_ && IsPlainGas(balanceGas_.get()))
    ComputeBlendProperties(d, activeGas_->Data(), balanceGas_->Data());
  UpdateBlendText();
  ReloadComponentFields();
  SetComponentComboState(IDC_ADS_ACTIVE_GAS, !d.isBlend || !activeGas_ || plain);
  SetModified(true);
}

void CAdsorptiveDataEditor::OnBalanceGasSelected() {
  SAdsorptiveData& d = record_.Data();
  TakeComboName(balanceCombo_, d.balanceGas);
  balanceGas_ = d.balanceGas.IsEmpty() ? nullptr : LoadFromCombo(balanceCombo_, false);
  if (d.isBlend && activeGas_ && balanceGas_ && IsPlainGas(activeGas_.get()) && IsPlainGas(balanceGas_.get()))
    ComputeBlendProperties(d, activeGas_->Data(), balanceGas_->Data());
  ReloadComponentFields();
  SetComponentComboState(IDC_ADS_BALANCE_GAS, !d.isBlend || !balanceGas_ || IsPlainGas(balanceGas_.get()));
  SetModified(true);
}

bool CAdsorptiveDataEditor::IsComponentInError(int comboId) const {
  return comboId == IDC_ADS_ACTIVE_GAS ? activeError_ : comboId == IDC_ADS_BALANCE_GAS ? balanceError_ : false;
}

void CAdsorptiveDataEditor::SetComponentComboState(int comboId, bool ok) {
  (comboId == IDC_ADS_ACTIVE_GAS ? activeError_ : balanceError_) = !ok;
  CQdField* combo = FindField(comboId);
  if (!combo) return;
  combo->SetError(ok, ok ? 0 : 1, false);
  ShowStatusText(ok ? CStr() : CStr(IDS_ADS_COMPONENT_NOT_PLAIN));
  // The label of a component in error is red; the blend editor stays closed
  // while either component is.
  const int label = comboId == IDC_ADS_ACTIVE_GAS ? IDC_ADS_ACTIVE_LABEL : IDC_ADS_BALANCE_LABEL;
  if (plat::Window* w = GetDlgItem(label)) {
    if (ok) w->ResetTextColor();
    else w->SetTextColor(kComponentErrorColor);
    w->InvalidateWindow();
  }
  if (activeError_ || balanceError_) EnableField(188, false);
  else if (blendCheck_) blendCheck_->ApplyRules();
}

void CAdsorptiveDataEditor::UpdateBlendText() {
  const SAdsorptiveData& d = record_.Data();
  if (d.isBlend && activeGas_) {
    // The blend may have taken the active gas's properties: every field shows them.
    CQdEditor::UpdateFields();
    UpdateReferenceFluidText();
    hint_ = DisplaysEqual(activeGas_->Data().molecularWeight, d.molecularWeight.GetValue())
                ? CStr(FormatFromStringId(IDS_ADS_COMPONENT_HINT) % activeGas_->GetMnemonic())
                : CStr();
  } else {
    hint_.Empty();
  }
  for (int id : {10013, 10014, 10015})
    if (plat::Window* w = GetDlgItem(id)) w->SetWindowText(hint_.View());
  if (d.isBlend) vaporFlag_ = 0;
  if (vaporCheck_) {
    vaporCheck_->Load();
    vaporCheck_->Enable(!d.isBlend);
  }
}

void CAdsorptiveDataEditor::UpdateReferenceFluidText() {
  const SAdsorptiveData& d = record_.Data();
  CStr text;
  if (context_.liveReference) {
    const CStr fluid = FindRefPropFluid(d.mnemonic);
    if (!fluid.IsEmpty()) text = fluid + CStr(u".fld");
  } else if (!d.referenceFluid.IsEmpty()) {
    text = CFileSpec(d.referenceFluid).GetFileName();
  }
  if (d.compressibility.table.IsEmpty()) text.Empty();
  fluidText_ = text;
  if (fluidStatic_) fluidStatic_->SetText(CStr(FormatFromStringId(IDS_ADS_REFERENCE_FLUID) % text));
  ApplyCorrectionRules();
}

void CAdsorptiveDataEditor::OnAdsorptiveFileSelected() {
  CFileSpec file;
  if (selector_ && selector_->GetSelectedFile(file)) {
    CStr error;
    if (LoadChosenAdsorptive(file, record_, error)) {
      vaporFlag_ = record_.Data().dosingMode == kDosingVapor ? 1 : 0;
      if (CContainer* frame = GetDocumentFrame()) frame->RefreshAll();
      CQdEditor::UpdateFields();
      SetModified(true);
    } else {
      ReportAdsorptiveChoiceError(GetWnd(), error);
      selectorText_ = title_;
      selector_->Refill(true);
    }
  }
  SAdsorptiveData& d = record_.Data();
  if (d.isBlend) {
    OnBlendChanged();
  } else {
    if (vaporFlag_) OnVaporChanged();
    if (balanceCombo_) balanceCombo_->Load();
    if (activeCombo_) activeCombo_->Load();
    if (d.balanceGas.IsEmpty()) balanceGas_.reset();
    if (d.activeGas.IsEmpty()) activeGas_.reset();
    UpdateReferenceFluidText();
  }
}

int CAdsorptiveDataEditor::OnPsatTableButton() {
  CContainer* frame = GetDocumentFrame();
  if (!frame) return 0;
  const int existing = frame->FindChildWithPage(kPsatTableTemplate);
  if (existing >= 0) {
    frame->ShowChild(existing, true);
    frame->ActivateChild(existing);
    return 0;
  }
  auto* doc = dynamic_cast<CDocumentContainer*>(frame);
  if (!doc) return 0;
  const int index = doc->AddChild(this, nullptr);
  if (index < 0) return 0;
  CContainer* child = frame->GetChild(index);
  new PSatTableEditor(&record_.Data().psatVsT, child, record_.GetName(), file_);
  child->ShowPage(0);
  frame->ActivateChild(index);
  return 0;
}

int CAdsorptiveDataEditor::OnBlendEditorButton() {
  if (activeError_ || balanceError_) return 1;
  if (!GetDialogTemplateSize(IDD_BLEND_EDITOR).created) return 0;
  if (RunBlendEditor(GetWnd(), record_)) {
    UpdateFields();
    SetModified(true);
  }
  return 1;
}

int CAdsorptiveDataEditor::OnMassSpectrumButton() {
  if (!GetDialogTemplateSize(kMassSpectrumTemplate).created) return 0;
  // A blend's spectrum is its active gas's, where that record is loaded.
  const CAdsorptiveDataSubset& shown = record_.Data().isBlend && activeGas_ ? *activeGas_ : record_;
  if (ShowMassSpectrum(GetWnd(), shown)) {
    UpdateFields();
    SetModified(true);
  }
  return 1;
}

namespace {

// The folder both interchange commands start in.
constexpr int kInterchangeDirectory = 7;

// The file chosen in the selector of that folder; empty when cancelled.
CFileSpec ChooseInterchangeFile(plat::Window* parent, bool save) {
  SFileSelectParams params = GetFileSelectParams(save ? 2 : 1);
  params.SetTitleId(save ? IDS_FPI_EXPORT_TITLE : IDS_FPI_IMPORT_TITLE);
  if (!save) {
    params.SetActionTextId(IDS_FPI_IMPORT_ACTION);
    params.SetMustExist(true);
  }
  params.SetFilter(CStr(u"*.FPI"));
  params.SetMultiSelect(false);
  CFileSelectorInfo* dir = g_pFileSubsystem ? &g_pFileSubsystem->GetDirectoryInfo(kInterchangeDirectory) : nullptr;
  CFileSpec initial;
  if (dir) initial.SetFolder(GetDirectoryInfoDisplay(*dir));
  initial.SetFileName(u"*.FPI");
  CFileSelector selector(params, initial.GetFullPath(), dir, 0, CStr(), parent);
  const std::vector<CFileSpec> chosen = selector.ChooseFiles();
  if (selector.IsCancelled() || chosen.empty()) return CFileSpec();
  return chosen.front();
}

}  // namespace

int CAdsorptiveDataEditor::ImportInterchangeFile() {
  const CFileSpec file = ChooseInterchangeFile(GetWnd(), false);
  if (file.IsEmpty()) return 1;
  // A blend is read only into a form that shows both of its components.
  const bool readBlends = balanceCombo_ && activeCombo_;
  const std::string salt = GetProtectedFileSalt(NSecurityUi::InstallationSettings());
  if (!::ImportInterchange(GetWnd(), record_, file, salt, readBlends)) {
    // The reader put the record back as it was; the form shows it again.
    UpdateFields();
    UpdateReferenceFluidText();
    return 1;
  }
  SAdsorptiveData& d = record_.Data();
  if (readBlends && d.isBlend) {
    // Each combo goes through the other component's name first, so that it
    // reports a change of selection and the blend is worked out from the
    // two components even when a combo already showed its name.
    const CStr active = d.activeGas, balance = d.balanceGas;
    balanceCombo_->SelectString(active, true);
    balanceCombo_->SelectString(balance, true);
    activeCombo_->SelectString(balance, true);
    activeCombo_->SelectString(active, true);
    // The combos tell a selection by text to nothing but themselves; the
    // form takes each component as a person's choice would, once its combo
    // shows it.
    auto shows = [](CAdsBlendCombo* c, const CStr& name) {
      return c->GetCurSel() >= 0 && c->GetText(c->GetCurSel()) == name;
    };
    if (shows(balanceCombo_, balance)) OnBalanceGasSelected();
    if (shows(activeCombo_, active)) OnActiveGasSelected();
    // A name a list does not offer leaves its combo as it was; the record
    // keeps the file's components all the same.
    d.activeGas = active;
    d.balanceGas = balance;
  }
  d.referenceFluid = file.GetFileName();
  if (!d.isBlend) d.activeGasConcentration.SetValue(0);
  SetModified(true);
  UpdateFields();
  UpdateReferenceFluidText();
  if (!d.isBlend) UpdateBlendText();
  return 1;
}

int CAdsorptiveDataEditor::ExportInterchangeFile() {
  if (record_.Data().compressibility.table.IsEmpty()) return 1;
  const CFileSpec file = ChooseInterchangeFile(GetWnd(), true);
  if (!file.IsEmpty()) ::ExportInterchange(GetWnd(), record_, file);
  return 1;
}
