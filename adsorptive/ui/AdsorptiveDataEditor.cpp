#include "adsorptive/ui/AdsorptiveDataEditor.h"

#include "adsorptive/AdsorptiveDataSubset.h"
#include "adsorptive/ui/BlendEditor.h"
#include "adsorptive/ui/MassSpectrumModalEditor.h"
#include "adsorptive/ui/InterchangeCommands.h"
#include "core/UnitTypes.h"
#include "platform/ui/FileDialog.h"
#include "services/ProtectedFile.h"
#include "services/ui/SecurityDialogs.h"
#include "forms/ButtonField.h"
#include "forms/CheckField.h"
#include "forms/EditField.h"
#include "forms/FieldData.h"
#include "forms/QdNumericEditField.h"
#include "forms/RadioField.h"

CAdsorptiveDataEditor::CAdsorptiveDataEditor(CContainer* frame, CAdsorptiveDataSubset& record, const CFileSpec& file,
                                             const CSubsetOptions& options, const SAdsEditorContext& context)
    : CQdEditor(IDD_ADSORPTIVE_EDITOR, frame, &record, file), record_(record), options_(options), context_(context) {
  SAdsorptiveData& d = record_.Data();
  hidden_ = AdsorptiveEditorHiddenControls(options_, context_);
  auto shown = [&](int id) { return hidden_.count(id) == 0; };

  if (auto* m = AddTextEditField(d.mnemonic, 6, 32, 114, 115)) m->setNotifyChanged([this] { OnMnemonicChanged(); });
  AddNumericEditField(102, d.crossSectionalArea, 104, 103);
  AddNumericEditField(132, d.molecularWeight, 0, 133);
  if (shown(111)) {
    manifold_ = AddNumericEditField(111, d.maxManifoldPressure, 113, 112);
    if (manifold_) manifold_->setNotifyChanged([this] { OnMaxManifoldPressureChanged(); });
  }
  if (shown(122)) {
    auto* hs = new CQdNumericEditField<double>(122, d.hardSphereDiameter, 6, 3, 124, 123, UT_SmallLength());
    hs->SetRange(1.0, 10.0);
    AddField(hs);
  }
  if (shown(107)) AddNumericEditField(107, d.mfcConstant, 108, 0);
  if (shown(153)) AddNumericEditField(153, d.thermalConductivity, 152, 0);
  if (shown(117)) {
    AddNumericEditField(117, d.nonIdeality, 118, 0);
    AddNumericEditField(105, d.densityConversionFactor, 106, 0);
  }
  if (shown(140)) {
    const int last = LastDosingButton(options_, context_.offerFifthDosingMode);
    dosing_ = static_cast<CQdRadioField*>(
        AddField(new CQdRadioField(140, last, MakeFieldData(reinterpret_cast<uint16_t*>(&d.dosingMode)))));
    if (dosing_) dosing_->setNotifyChanged([this] { OnDosingModeChanged(); });
    if (shown(100)) {
      AddField(new CQdCheckField(100, MakeFieldData(&d.chargeFromInlet)));
      AddField(new CQdCheckField(120, MakeFieldData(&d.purify)));
    }
  }
  if (shown(160)) {
    auto* blend = static_cast<CQdCheckField*>(AddField(new CQdCheckField(160, MakeFieldData(&d.isBlend))));
    auto* conc = AddNumericEditField(162, d.activeGasConcentration, 164, 163);
    auto* editor = AddButtonField(188);
    if (blend) {
      if (conc) blend->EnableWhenChecked(conc, false);
      if (editor) blend->EnableWhenChecked(editor, false);
      blend->setNotifyClicked([this] { OnBlendChanged(); });
    }
    if (editor) editor->setNotifyClicked([this] { OnBlendEditorButton(); });
    if (auto* ms = AddButtonField(213)) ms->setNotifyClicked([this] { OnMassSpectrumButton(); });
  }
  if (shown(110)) {
    if (auto* b = AddButtonField(110)) b->setNotifyClicked([this] { ImportInterchangeFile(); });
    if (auto* b = AddButtonField(121)) b->setNotifyClicked([this] { ExportInterchangeFile(); });
  }
  for (int id : hidden_) ShowField(id, false);
  InitFields();
  OnDosingModeChanged();
  RefreshSampleStatus(false);
}

void CAdsorptiveDataEditor::OnMaxManifoldPressureChanged() {
  if (!dosing_ || hidden_.count(143) || options_.IsOn(8207)) return;
  // No vapour dosing above the limit of the vapour manifold.
  EnableField(143, VaporDosingAllowed(record_.Data().maxManifoldPressure.GetValue()));
}

void CAdsorptiveDataEditor::OnDosingModeChanged() {
  SAdsorptiveData& d = record_.Data();
  manifoldMax_ = ManifoldPressureMaximum(options_, d.dosingMode, false);
  if (manifold_) manifold_->SetRange(ManifoldPressFmt().minimum, manifoldMax_);
  if (d.dosingMode == kDosingVapor) {
    d.chargeFromInlet = 0;
    d.purify = 0;
  } else {
    d.controlVaporTemp = 0;
  }
  UpdateFields();
  OnMaxManifoldPressureChanged();
}

void CAdsorptiveDataEditor::OnMnemonicChanged() {
  ShowStatusText(record_.GetMnemonic().IsEmpty() ? CStr(IDS_ADS_MNEMONIC_EMPTY) : CStr());
}

void CAdsorptiveDataEditor::OnBlendChanged() {
  SAdsorptiveData& d = record_.Data();
  if (!d.isBlend) {
    d.activeGasConcentration.SetValue(0);
    UpdateFields();
  }
}

int CAdsorptiveDataEditor::OnBlendEditorButton() {
  if (RunBlendEditor(GetWnd(), record_)) {
    UpdateFields();
    SetModified(true);
  }
  return 1;
}

int CAdsorptiveDataEditor::OnMassSpectrumButton() {
  if (ShowMassSpectrum(GetWnd(), record_)) {
    UpdateFields();
    SetModified(true);
  }
  return 1;
}

int CAdsorptiveDataEditor::ImportInterchangeFile() {
  plat::FileDialogRequest r;
  r.title = CStr(IDS_FPI_IMPORT_TITLE).GetString();
  r.filters = {u"Adsorptive interchange files (*.FPI)"};
  const std::vector<std::string> chosen = plat::RunFileDialog(GetWnd(), r);
  if (chosen.empty()) return 1;
  const std::string salt = GetProtectedFileSalt(NSecurityUi::InstallationSettings());
  if (::ImportInterchange(GetWnd(), record_, CFileSpec::FromNative(chosen.front()), salt, true)) {
    SetModified(true);
    UpdateFields();
  }
  return 1;
}

int CAdsorptiveDataEditor::ExportInterchangeFile() {
  if (record_.Data().compressibility.table.IsEmpty()) return 1;
  plat::FileDialogRequest r;
  r.save = true;
  r.title = CStr(IDS_FPI_EXPORT_TITLE).GetString();
  r.filters = {u"Adsorptive interchange files (*.FPI)"};
  const std::vector<std::string> chosen = plat::RunFileDialog(GetWnd(), r);
  if (!chosen.empty()) ::ExportInterchange(GetWnd(), record_, CFileSpec::FromNative(chosen.front()));
  return 1;
}
