#include "chemi/dynamic/ui/MSAnlCondEditor.h"

#include <algorithm>
#include <type_traits>
#include <vector>

#include "adsorptive/ui/AdsorptiveCombos.h"
#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/ExperimentList.h"
#include "chemi/dynamic/FlowChemSample.h"
#include "documents/SubsetOptions.h"
#include "forms/EditField.h"
#include "forms/EventServer.h"
#include "forms/QdComboField.h"
#include "forms/QdNumericEditField.h"
#include "forms/RadioField.h"
#include "platform/ui/DialogTemplate.h"

namespace NFlowChem {

namespace {

constexpr uint32_t kPulseStatus = 2;
constexpr int kTypeCount = 6;
constexpr unsigned kFirstTypeName = 21421;  // every other string names a type

template <class Field>
Field* Notify(Field* field, int code, CMSAnlCondEditor* editor, int (CMSAnlCondEditor::*handler)(zEvent*)) {
  if (!field) return nullptr;
  if constexpr (std::is_base_of_v<CQdFieldSelChangedMixin, Field>)
    field->GetSelChangedServer().AddHandler(code, 0, 0, editor, handler);
  else
    field->GetChangedServer().AddHandler(code, 0, 0, editor, handler);
  return field;
}

}  // namespace

bool CMSAnlCondEditor::AppliesTo(const CFlowChemSample& sample) {
  // A breakthrough sample's channels are set up by its log, not here.
  return !sample.IsSelective() && sample.HoldsMassSpecDataSet();
}

CMSAnlCondEditor::CMSAnlCondEditor(CContainer* frame, CFlowChemSample& sample)
    : CQdEditor(IDD_TEMPLATE, frame, sample.GetChemCollectedData(), sample.GetFileSpec()),
      list_(std::make_unique<CExperimentList>(false)),
      data_(sample.GetChemCollectedData()) {
  if (const auto form = plat::FindDialogTemplate(IDD_TEMPLATE)) SetTitle(CStr(form->caption));
  if (!data_ || data_->GetExperimentList().GetCount() == 0) return;
  first_ = data_->GetExperimentList().GetAt(0);
  // The experiments the settings apply to: those linked to the first one.
  const std::shared_ptr<CExperimentList> linked = data_->GetLinkedExperiments(first_);
  for (CExperiment* e : linked->Items()) list_->Append(e);
  CExperiment* k = list_->GetAt(0);

  name_ = first_->GetDescription();
  ambientTemperature_ = data_->GetAmbientTemperature();
  ambientPressure_ = data_->GetAmbientPressure();
  if (k) {
    gas1_ = k->GetGas1();
    gas2_ = k->GetGas2();
    flowRate_ = k->GetFlowRate();
    // The volume of the first pulse injection; the volume after the last
    // entry (the only or the default one) when none is a pulse.
    const std::vector<uint32_t> status = k->GetInjectionValues3(false);
    const size_t at = static_cast<size_t>(std::find(status.begin(), status.end(), kPulseStatus) - status.begin());
    injectionVolume_ = DPhysicalInjectionVol(k->GetInjectionVolume(at));
    // The field edits the loop temperature (channel 7): it shows that one.
    temperature_ = MakeLoopTemperature(k->GetStartMinutes(), k, *data_);
    injectType_ = status.empty() || status.front() != 1 ? kPulse : kLoop;
  }

  Notify(AddTextEditField(name_, 51, 32, IDC_NAME), kEventChanged, this, &CMSAnlCondEditor::OnNameChanged);
  Notify(AddNumericEditField(IDC_INJECTION_VOLUME, injectionVolume_, 105, 106), kEventChanged, this,
         &CMSAnlCondEditor::OnInjectionVolumeChanged);
  Notify(AddNumericEditField(IDC_TEMPERATURE, temperature_, 108, 109), kEventChanged, this,
         &CMSAnlCondEditor::OnTemperatureChanged);
  type_ = static_cast<CQdComboBoxField*>(AddField(new CQdComboBoxField(IDC_TYPE)));
  Notify(type_, kEventSelChanged, this, &CMSAnlCondEditor::OnTypeChanged);
  Notify(AddGasDescriptionCombo(*this, IDC_GAS1, gas1_, true), kEventSelChanged, this,
         &CMSAnlCondEditor::OnGas1Changed);
  Notify(AddGasDescriptionCombo(*this, IDC_GAS2, gas2_, true), kEventSelChanged, this,
         &CMSAnlCondEditor::OnGas2Changed);
  Notify(AddNumericEditField(IDC_FLOW_RATE, flowRate_, 113, 114), kEventChanged, this,
         &CMSAnlCondEditor::OnFlowRateChanged);
  Notify(AddNumericEditField(IDC_AMBIENT_TEMPERATURE, ambientTemperature_, 101, 0), kEventChanged, this,
         &CMSAnlCondEditor::OnAmbientTemperatureChanged);
  Notify(AddNumericEditField(IDC_AMBIENT_PRESSURE, ambientPressure_, 100, 0), kEventChanged, this,
         &CMSAnlCondEditor::OnAmbientPressureChanged);
  if (injectType_ < 0 || injectType_ > 1) injectType_ = kLoop;
  if (CQdRadioField* radio = AddRadioField(injectType_, IDC_INJECT_LOOP, IDC_INJECT_PULSE))
    radio->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, &CMSAnlCondEditor::OnInjectTypeChanged);
  InitFields();
  if (type_) {
    const unsigned current = k ? k->GetExperimentType() : 0u;
    for (unsigned t = 0; t < kTypeCount; ++t) type_->AddItem(CStr(kFirstTypeName + 2 * t), static_cast<int>(t), t == current);
  }
  UpdateFieldStates();
}

CMSAnlCondEditor::~CMSAnlCondEditor() = default;

size_t CMSAnlCondEditor::GetListedCount() const { return list_->GetCount(); }

int CMSAnlCondEditor::OnNameChanged(zEvent*) {
  if (first_) first_->SetDescription(name_);
  return 1;
}

int CMSAnlCondEditor::OnInjectionVolumeChanged(zEvent*) {
  for (CExperiment* e : list_->Items()) e->SetInjectionVolume(injectionVolume_.GetValue(), InjectStatus(), 0);
  return 1;
}

int CMSAnlCondEditor::OnTemperatureChanged(zEvent*) {
  for (CExperiment* e : list_->Items()) e->SetConstantLoopTemperature(temperature_.GetValue());
  return 1;
}

int CMSAnlCondEditor::OnTypeChanged(zEvent*) {
  const int sel = type_ ? type_->GetCurSel() : -1;
  if (sel >= 0)
    for (CExperiment* e : list_->Items()) e->SetExperimentType(static_cast<uint16_t>(sel));
  UpdateFieldStates();
  return 1;
}

int CMSAnlCondEditor::OnGas1Changed(zEvent*) {
  for (CExperiment* e : list_->Items()) e->SetGas1(gas1_);
  return 1;
}

int CMSAnlCondEditor::OnGas2Changed(zEvent*) {
  for (CExperiment* e : list_->Items()) e->SetGas2(gas2_);
  return 1;
}

int CMSAnlCondEditor::OnFlowRateChanged(zEvent*) {
  for (CExperiment* e : list_->Items()) e->SetFlowRate(flowRate_.GetValue());
  return 1;
}

int CMSAnlCondEditor::OnAmbientTemperatureChanged(zEvent*) {
  if (data_) data_->SetAmbientTemperature(ambientTemperature_.GetValue());
  return 1;
}

int CMSAnlCondEditor::OnAmbientPressureChanged(zEvent*) {
  if (data_) data_->SetAmbientPressure(ambientPressure_.GetValue());
  return 1;
}

int CMSAnlCondEditor::OnInjectTypeChanged(zEvent*) {
  const uint32_t status = InjectStatus();
  for (CExperiment* e : list_->Items()) {
    const std::vector<double> volumes = e->GetInjectionVolumes(true);
    for (size_t i = 0; i < volumes.size(); ++i) e->SetInjectionVolume(volumes[i], status, static_cast<uint32_t>(i));
  }
  return 1;
}

int CMSAnlCondEditor::UpdateFieldStates() {
  const bool enabled = type_ && type_->GetCurSel() == kPulseType;
  for (int id : {IDC_INJECTION_VOLUME, IDC_INJECT_LOOP, IDC_INJECT_PULSE, IDC_GAS2, IDC_TEMPERATURE,
                 IDC_AMBIENT_TEMPERATURE, IDC_AMBIENT_PRESSURE})
    EnableField(id, enabled);
  return 1;
}

}  // namespace NFlowChem
