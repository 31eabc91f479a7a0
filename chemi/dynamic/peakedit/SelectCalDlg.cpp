#include "chemi/dynamic/peakedit/SelectCalDlg.h"

#include <algorithm>

#include "adsorptive/ui/AdsorptiveCombos.h"
#include "chemi/dynamic/CalibrationMatch.h"
#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/FlowChemSample.h"
#include "chemi/dynamic/program/ChemLibAnalysisConditions.h"
#include "chemi/dynamic/PreparedData.h"
#include "chemi/dynamic/calibration/CalibrationDirectory.h"
#include "core/Log.h"
#include "documents/SubsetOptions.h"
#include "forms/ButtonField.h"
#include "forms/EventServer.h"
#include "forms/QdComboField.h"
#include "forms/QdNumericEditField.h"
#include "forms/EditField.h"

namespace {

CStr TypeText(uint16_t t) { return CStr(static_cast<unsigned>(CSelectCalDlg::IDS_TYPE_FIRST + 2 * t)); }

// The entry without calibration has no name.
bool IsNoCalibration(const CNexilCalibrationData& c) { return c.GetName().IsEmpty(); }

CStr EntryText(const CNexilCalibrationData& c) {
  return IsNoCalibration(c) ? CStr(static_cast<unsigned>(CSelectCalDlg::IDS_NO_CALIBRATION)) : c.GetDisplayName();
}

}  // namespace

std::vector<uint16_t> CSelectCalDlg::TypeList(uint16_t edited, bool option6157) {
  if (IsCalibrationType(edited)) return {edited};
  std::vector<uint16_t> out{0};
  if (option6157) out.push_back(3);
  out.push_back(4);
  out.push_back(5);
  // A desorption or oxidation run (or a type this list does not offer)
  // keeps its own entry: without it the box would show nothing for it.
  // Type 3 is the exception: without option 6157 it is never offered.
  if (edited != 3 && std::find(out.begin(), out.end(), edited) == out.end())
    out.insert(std::upper_bound(out.begin(), out.end(), edited), edited);
  return out;
}

CStr CSelectCalDlg::TypeEntryText(uint16_t type) {
  return type == 0 ? CStr(static_cast<unsigned>(IDS_TYPE_ZERO_ENTRY)) : TypeText(type);
}

CSelectCalDlg::SFieldRules CSelectCalDlg::RulesFor(uint16_t t, bool vapour, int gasSelection, bool model2,
                                                   bool doses) {
  SFieldRules r;
  const bool injection = !vapour && t == 4;
  r.injectionVolume = (t == 7 || injection) && !model2;
  r.ambientTemperature = t == 8 || injection;
  r.ambientPressure = t == 4 || t == 7 || t == 8 || t == 11 || vapour;
  r.concentration = !vapour && (t <= 4 || t == 6) && (gasSelection == 0 || gasSelection == 1 || gasSelection == 5);
  if (doses && !vapour && t <= 5 && gasSelection == 3) r.concentration = true;
  r.saturationAndCrossSection = t == 3;
  return r;
}

int CSelectCalDlg::UptakeGasSlot(int gasSelection) {
  switch (gasSelection) {
    case 0: case 4: return 1;
    case 1: return 2;
    default: return 0;
  }
}

bool CSelectCalDlg::OffersUptakeGas(uint16_t t, bool vapour, int gasSelection) {
  return !vapour && !IsCalibrationType(t) && t <= 5 && UptakeGasSlot(gasSelection) != 0;
}

bool CSelectCalDlg::OffersAnalysisGas(uint16_t t, bool vapour, uint16_t gasMode, bool option6145) {
  if (!vapour || (gasMode != 2 && !option6145)) return false;
  return t <= 2 || t == 4 || t == 5 || t == 7 || t == 11;
}

bool CSelectCalDlg::IsModelTwoSample(const CChemLibCollectedData* collected) {
  const CCoordSubset* root = collected ? collected->GetRootRecord() : nullptr;
  return root && dynamic_cast<const CFlowChemSample*>(root) && GetModelCode(*root) == 2;
}

CSelectCalDlg::CSelectCalDlg(plat::Window* parent, CQdEditorBase* editor, CNexilCalibrationDirectory* directory,
                             NFlowChem::CPreparedData& prepared, std::vector<SInjectionEntry> injections,
                             CExperiment* experiment, CChemLibCollectedData* collected, unsigned index,
                             const CSubsetOptions& options, NFlowChem::EModel gasMode)
    : CMessageFormDlg(parent, IDD),
      prepared_(prepared),
      index_(index),
      working_(prepared.GetCalibration()),
      accepted_(prepared.GetCalibration()),
      type_(prepared.GetExperimentType()),
      name_(prepared.GetName()),
      experiment_(experiment),
      editor_(editor),
      injectionVolume_(prepared.GetInjectionVolume()),
      collected_(collected),
      model2_(IsModelTwoSample(collected)),
      gasMode_(gasMode),
      option6145_(options.IsOn(6145)),
      startName_(prepared.GetName()),
      startType_(prepared.GetExperimentType()) {
  if (experiment_) {
    // The values the experiment was measured under: an entered value, else
    // the recorded channel at the start, else the sample's. Shown as
    // anything else, a confirmed dialog would write it over the record.
    if (collected_) {
      const double start = experiment_->GetStartMinutes();
      ambientTemperature_ = MakeAmbientTemperature(start, experiment_, *collected_);
      ambientPressure_ = MakeAmbientPressure(start, experiment_, *collected_);
      saturationPressure_ = MakeAmbientSaturationPressure(experiment_, *collected_);
    } else {
      ambientTemperature_ = experiment_->GetAmbientTemperature();
      ambientPressure_ = experiment_->GetAmbientPressure();
      saturationPressure_ = experiment_->GetSaturationPressure();
    }
    startPressure_ = ambientPressure_.GetValue();
    crossSection_ = experiment_->GetAdsorbateCrossSection();
    concentration_ = DActiveGasPctConc(ConcentrationOf(experiment_->GetGasSelection()));
    // A vapour experiment names its vapour; any other the gas whose
    // uptake it counts, which the metals' stoichiometry is looked up by.
    vapourGas_ = experiment_->IsVaporExperiment();
    gasSlot_ = vapourGas_ ? 3 : UptakeGasSlot(experiment_->GetGasSelection());
    gas_ = gasSlot_ == 1 ? experiment_->GetGas1() : gasSlot_ == 2 ? experiment_->GetGas2() : experiment_->GetGas3();
  }
  // The calibrations of the instrument that measured the experiment (of
  // the mass spectrometer for its channels), then the entry without one.
  const bool massSpec = experiment_ && experiment_->IsMassSpecData();
  if (directory) {
    directory->Refresh();
    for (const CNexilCalibrationData& r : directory->GetRecords())
      if (r.GetMassSpecFlag() == massSpec) entries_.push_back(r);
  }
  // The experiment's own calibration stays on offer when its file is gone
  // or lies elsewhere: opening the dialog and confirming it changes nothing.
  if (!IsNoCalibration(working_) &&
      std::none_of(entries_.begin(), entries_.end(),
                   [&](const CNexilCalibrationData& r) { return r.GetName() == working_.GetName(); }))
    entries_.insert(entries_.begin(), working_);
  entries_.push_back(CNexilCalibrationData());
  calibrationCombo_ = static_cast<CQdComboBoxField*>(AddField(new CQdComboBoxField(IDC_CALIBRATION)));
  if (calibrationCombo_)
    calibrationCombo_->GetSelChangedServer().AddHandler(kEventSelChanged, 0, 0, this, &CSelectCalDlg::OnCalibrationChosen);
  AddTextEditField(name_, 51, 32, IDC_NAME);
  types_ = TypeList(type_, options.IsOn(6157));
  typeCombo_ = static_cast<CQdComboBoxField*>(AddField(new CQdComboBoxField(IDC_TYPE)));
  if (typeCombo_) typeCombo_->GetSelChangedServer().AddHandler(kEventSelChanged, 0, 0, this, &CSelectCalDlg::OnTypeChosen);
  gasCombo_ = AddGasDescriptionCombo(*this, IDC_GAS, gas_, !experiment_ || vapourGas_);
  if (gasCombo_) gasCombo_->GetSelChangedServer().AddHandler(kEventSelChanged, 0, 0, this, &CSelectCalDlg::OnGasChosen);
  // The loop has one volume: a volume typed here is every injection's,
  // and the grid shows it at once; a row retyped after it keeps its own.
  if (CQdNumericEditField<double>* f = AddNumericEditField(IDC_INJECTION_VOLUME, injectionVolume_, 135, 136))
    f->GetChangedServer().AddHandler(
        SEventRegistration{0, 0, [this, f](zEvent*) { return OnInjectionVolumeChanged(*f); }, kEventChanged, this});
  struct STracked {
    int id;
    TFormattedNumeric<double>* value;
    int label, unit;
  } const tracked[] = {{IDC_TEMPERATURE, &ambientTemperature_, 130, 132},
                       {IDC_PRESSURE, &ambientPressure_, 127, 129},
                       {IDC_CONCENTRATION, &concentration_, 120, 122},
                       {IDC_SATURATION, &saturationPressure_, 123, 125},
                       {IDC_CROSS_SECTION, &crossSection_, 137, 139}};
  for (const STracked& t : tracked)
    if (CQdNumericEditField<double>* f = AddNumericEditField(t.id, *t.value, t.label, t.unit)) {
      const int id = t.id;
      f->GetChangedServer().AddHandler(
          SEventRegistration{0, 0, [this, id](zEvent*) { return OnFieldChanged(id); }, kEventChanged, this});
    }
  injections_ = injections;
  injectionGrid_ = new CInjectionGrid(this, std::move(injections));
  AddSubEditor(injectionGrid_);
  if (CQdButtonField* b = AddButtonField(IDC_CALIBRATE)) {
    b->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, &CSelectCalDlg::OnCalibrate);
    b->Enable(experiment_ && experiment_->GetPeakCount() > 0);
  }
}

bool CSelectCalDlg::InitFields() {
  initialising_ = true;
  CMessageFormDlg::InitFields();
  const bool massSpec = experiment_ && experiment_->IsMassSpecData();
  SetWindowText(CStr(static_cast<unsigned>(massSpec ? IDS_TITLE_MASS_SPEC : IDS_TITLE_DETECTOR)).View());
  if (calibrationCombo_) {
    calibrationCombo_->ResetContent();
    int current = static_cast<int>(entries_.size()) - 1;
    for (size_t i = 0; i < entries_.size(); ++i) {
      calibrationCombo_->AddString(EntryText(entries_[i]));
      if (!IsNoCalibration(working_) && entries_[i].GetName() == working_.GetName()) current = static_cast<int>(i);
    }
    calibrationCombo_->SetCurSel(current, true);
    acceptedEntry_ = current;
    working_ = entries_[static_cast<size_t>(current)];
    // One entry is no choice; a calibration run is its own calibration.
    const bool open = experiment_ && entries_.size() > 1 && !IsCalibrationType(type_);
    EnableField(IDC_CALIBRATION, open);
    EnableField(IDC_CALIBRATION_LABEL, open);
  }
  if (typeCombo_) {
    typeCombo_->ResetContent();
    // A kind the list does not offer (type 3 without option 6157) is left
    // unselected, so that accepting the dialog keeps it.
    int selected = -1;
    for (size_t i = 0; i < types_.size(); ++i) {
      typeCombo_->AddString(TypeEntryText(types_[i]));
      if (types_[i] == type_) selected = static_cast<int>(i);
    }
    typeCombo_->SetCurSel(selected, true);
    const bool open = !IsCalibrationType(type_);
    EnableField(IDC_TYPE, open);
    EnableField(IDC_TYPE_LABEL, open);
    if (massSpec) {
      ShowField(IDC_TYPE, false);
      ShowField(IDC_TYPE_LABEL, false);
    }
  }
  ApplyType(false);
  initialising_ = false;
  return true;
}

double CSelectCalDlg::ConcentrationOf(int gasSelection) {
  if (!experiment_) return 0.0;
  double first = 0.0, second = 0.0;
  experiment_->GetGasConcentrations(first, second);
  switch (gasSelection) {
    case 0: return first;
    case 1: return second;
    case 5: return experiment_->GetStoredActiveGasConcentration(nullptr).GetValue();
    case 3: {
      // One gas of no named share: the share entered for its doses, else
      // the pure gas they are counted as.
      if (experiment_->CountInjectionEvents() == 0) return 0.0;
      bool entered = false;
      const double c = experiment_->GetStoredActiveGasConcentration(&entered).GetValue();
      return entered && c > 0 ? c : 100.0;
    }
    default: return 0.0;
  }
}

int CSelectCalDlg::OnCalibrationChosen(zEvent*) {
  if (calibrationCombo_) ChooseCalibration(calibrationCombo_->GetCurSel());
  return 1;
}

void CSelectCalDlg::ChooseCalibration(int entry) {
  if (entry < 0 || entry >= static_cast<int>(entries_.size())) return;
  working_ = entries_[static_cast<size_t>(entry)];
  bool accept = true;
  if (!IsNoCalibration(working_) && experiment_) {
    // A calibration made with other gases or another flow is used only when
    // the user says so.
    SCalibrationMatch m;
    m.calibrationGas1 = working_.GetGasDescription1().GetMnemonic();
    m.experimentGas1 = experiment_->GetGas1().GetMnemonic();
    m.calibrationGas2 = working_.GetGasDescription2().GetMnemonic();
    m.experimentGas2 = experiment_->GetGas2().GetMnemonic();
    if (experiment_->IsVaporExperiment()) {
      m.calibrationVapor = working_.GetGasDescription3().GetMnemonic();
      m.experimentVapor = gas_.GetMnemonic();
    }
    m.calibrationFlow = working_.GetFlowRate();
    m.experimentFlow = experiment_->GetFlowRate().GetValue();
    accept = ConfirmCalibrationDifferences(m);
  }
  if (accept) {
    accepted_ = working_;
    acceptedEntry_ = entry;
    calibrationChanged_ = true;
    return;
  }
  working_ = accepted_;
  if (calibrationCombo_ && acceptedEntry_ >= 0) calibrationCombo_->SetCurSel(acceptedEntry_, true);
}

void CSelectCalDlg::DropCalibration() {
  const int last = static_cast<int>(entries_.size()) - 1;
  if (!IsNoCalibration(working_)) LogWarning(CStr(static_cast<unsigned>(IDS_CALIBRATION_DROPPED)), 3);
  if (calibrationCombo_) calibrationCombo_->SetCurSel(last, true);
  ChooseCalibration(last);
}

int CSelectCalDlg::OnGasChosen(zEvent*) {
  if (initialising_ || !gasCombo_ || gasCombo_->GetCurSel() < 0) return 1;
  conditionsChanged_ = true;
  gasChanged_ = true;
  DropCalibration();
  if (!vapourGas_ && !gas_.IsDefault() && !changed_.count(IDC_CONCENTRATION)) {
    // The shown concentration follows the gas until the user enters one;
    // a gas file without a blend is the pure gas.
    const double c = gas_.GetActiveGasConcentration().GetValue();
    concentration_ = DActiveGasPctConc(c > 0 ? c : 100.0);
    initialising_ = true;
    if (CQdField* f = FindField(IDC_CONCENTRATION)) f->Load();
    initialising_ = false;
  }
  // The default gas is no vapour: where the folder offers real ones the
  // user has to pick one of them.
  if (gas_.IsDefault() && gasCombo_->GetCount() > 1) {
    gasCombo_->SetError(false, 4);
    ShowStatusText(CStr(static_cast<unsigned>(IDS_CHOOSE_GAS)));
  } else {
    gasCombo_->SetError(true);
  }
  return 1;
}

int CSelectCalDlg::OnTypeChosen(zEvent*) {
  if (!initialising_) ApplyType(true);
  return 1;
}

void CSelectCalDlg::ApplyType(bool userChange) {
  const int s = typeCombo_ ? typeCombo_->GetCurSel() : -1;
  const bool listed = s >= 0 && s < static_cast<int>(types_.size());
  // Unlisted, the edited kind stays and its field rules still apply.
  if (!listed && userChange) return;
  const uint16_t t = listed ? types_[static_cast<size_t>(s)] : type_;
  if (userChange && t != type_) {
    conditionsChanged_ = true;
    DropCalibration();
  }
  const bool vapour = experiment_ && experiment_->IsVaporExperiment();
  int gas = 6;
  if (experiment_) {
    // The gas selection depends on the type: the concentration follows a
    // change of it.
    const uint16_t kept = experiment_->GetExperimentType();
    experiment_->SetExperimentType(type_);
    const int before = experiment_->GetGasSelection();
    experiment_->SetExperimentType(t);
    gas = experiment_->GetGasSelection();
    experiment_->SetExperimentType(kept);
    if (gas != before) {
      concentration_ = DActiveGasPctConc(ConcentrationOf(gas));
      if (CQdField* f = FindField(IDC_CONCENTRATION)) f->Load();
    }
  }
  type_ = t;
  // The gas of a pulse or plain experiment is offered too: without one the
  // uptake would be counted with the first stoichiometry of every metal.
  const bool uptakeGas = OffersUptakeGas(t, vapour, gas) && UptakeGasSlot(gas) == gasSlot_;
  const bool gasShown = OffersAnalysisGas(t, vapour, gasMode_, option6145_) || uptakeGas;
  ShowField(IDC_GAS, gasShown);
  ShowField(IDC_GAS_LABEL, gasShown);
  EnableField(IDC_GAS, gasShown && (uptakeGas || !model2_));
  EnableField(IDC_GAS_LABEL, gasShown && (uptakeGas || !model2_));
  const SFieldRules r = RulesFor(t, vapour, gas, model2_, experiment_ && experiment_->CountInjectionEvents() > 0);
  EnableField(IDC_INJECTION_VOLUME, r.injectionVolume);
  EnableField(IDC_TEMPERATURE, r.ambientTemperature);
  EnableField(IDC_PRESSURE, r.ambientPressure);
  EnableField(IDC_CONCENTRATION, r.concentration);
  for (int id : {static_cast<int>(IDC_SATURATION), 123, 125, static_cast<int>(IDC_CROSS_SECTION), 137, 139}) ShowField(id, r.saturationAndCrossSection);
}

int CSelectCalDlg::OnFieldChanged(int id) {
  if (initialising_) return 1;
  changed_.insert(id);
  // The calibration holds for the pressure and concentration it was made
  // under.
  if (id == IDC_CONCENTRATION || id == IDC_PRESSURE) {
    conditionsChanged_ = true;
    DropCalibration();
  }
  return 1;
}

int CSelectCalDlg::OnInjectionVolumeChanged(CQdField& field) {
  if (initialising_ || !field.Save()) return 1;
  if (injectionGrid_) {
    injectionGrid_->SetAllVolumes(injectionVolume_.GetValue());
    injectionGrid_->Refresh();
  }
  return 1;
}

int CSelectCalDlg::OnCalibrate(zEvent*) {
  if (!experiment_) return 1;
  // Changes are saved (Yes) or dropped (No) first; the calibration starts
  // once the dialog is closed. Only a save that fails keeps the dialog open.
  if (HasChanges() && !CanCancel()) return 1;
  calibrateRequested_ = true;
  CloseWith(saveRequested_ ? 1 : 2);
  return 1;
}

int CSelectCalDlg::GetCalibrationMode() const {
  switch (type_) {
    case 6: return 0;
    case 7: return 1;
    case 11: return 3;
    default: return 2;
  }
}

bool CSelectCalDlg::HasChanges() const {
  return calibrationChanged_ || conditionsChanged_ || !changed_.empty() || name_ != startName_ || type_ != startType_ ||
         IsModified();
}

bool CSelectCalDlg::CanAccept() {
  SaveFields();
  for (CQdField* f : GetFields())
    if (f->HasError()) {
      LogMessageBoxId(IDS_FIELD_ERROR, this, 2);
      return false;
    }
  Write();
  return true;
}

bool CSelectCalDlg::CanCancel() {
  if (!HasChanges()) return true;
  CStr question(static_cast<unsigned>(IDS_SAVE_CHANGES));
  question.Replace(CStr(u"%s"), CStr(GetWindowText()));
  if (LogYesNo(question, this).IsYes()) {
    // Set only once the values are written: a save refused for a field in
    // error wrote nothing, and a Cancel answered No after it must not
    // hand the caller the dialog's values as saved.
    saveRequested_ = CanAccept();
    return saveRequested_;
  }
  saveRequested_ = false;
  SetModified(false);
  return true;
}

void CSelectCalDlg::Write() {
  prepared_.SetCalibration(working_);
  prepared_.SetName(name_, index_);
  prepared_.SetExperimentType(type_);
  prepared_.SetInjectionVolume(injectionVolume_.GetValue());
  if (injectionGrid_) injections_ = injectionGrid_->GetEntries();
  if (experiment_) {
    experiment_->SetExperimentType(type_);
    if (gasChanged_) {
      if (gasSlot_ == 1) experiment_->SetGas1(gas_);
      else if (gasSlot_ == 2) experiment_->SetGas2(gas_);
      else experiment_->SetGas3(gas_);
    }
    if (changed_.count(IDC_TEMPERATURE)) {
      experiment_->SetAmbientTemperature(ambientTemperature_.GetValue(), true);
      if (collected_) collected_->SetAmbientTemperature(ambientTemperature_.GetValue());
    }
    if (changed_.count(IDC_PRESSURE)) {
      experiment_->SetAmbientPressure(ambientPressure_.GetValue(), true);
      // The pulse doses are reckoned from the injections' own pressures,
      // which the file took from the ambient pressure it was measured at.
      experiment_->ShiftInjectionPressures(ambientPressure_.GetValue() - startPressure_);
      if (collected_) collected_->SetAmbientPressure(ambientPressure_.GetValue());
    }
    if (changed_.count(IDC_CONCENTRATION)) experiment_->SetActiveGasConcentration(concentration_.GetValue(), true);
    if (changed_.count(IDC_SATURATION)) {
      experiment_->SetSaturationPressure(saturationPressure_.GetValue(), true);
      if (collected_) collected_->SetAmbientSaturationPressure(saturationPressure_.GetValue());
    }
    if (changed_.count(IDC_CROSS_SECTION)) experiment_->SetAdsorbateCrossSection(crossSection_.GetValue());
  }
  if (editor_) editor_->SetModified(true);
  SetModified(false);
}
