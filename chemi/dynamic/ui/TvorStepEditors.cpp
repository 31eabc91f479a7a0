#include "chemi/dynamic/ui/TvorStepEditors.h"

#include <algorithm>
#include <cmath>

#include "adsorptive/ui/AdsorptiveCombos.h"
#include "chemi/dynamic/program/TvorAnalysisSteps.h"
#include "chemi/dynamic/program/TvorCalibrationSteps.h"
#include "chemi/dynamic/program/TvorExperimentStep.h"
#include "chemi/dynamic/program/TvorInstrumentSettingsStep.h"
#include "chemi/dynamic/program/TvorMarkerSteps.h"
#include "chemi/dynamic/program/TvorTrapRegenerationStep.h"
#include "chemi/dynamic/schematic/StepSchematics.h"
#include "chemi/dynamic/ui/StepStoichiometry.h"
#include "chemi/dynamic/ui/TrapRegenerationTableEditor.h"
#include "core/FormatText.h"
#include "forms/ButtonField.h"
#include "forms/CheckField.h"
#include "forms/QdComboField.h"
#include "forms/QdNumericEditField.h"
#include "forms/RadioField.h"
#include "forms/RedrawLock.h"
#include "forms/StaticField.h"
#include "platform/ui/Application.h"

namespace NFlowTvor {

namespace {

void Gas(CStepEditDialog& d, int id, GasDescription& gas, bool vapor = false) {
  AddGasDescriptionCombo(d, id, gas, vapor);
}

// A numeric field with its label and unit statics, when the template has it.
void Number(CStepEditDialog& d, int id, TFormattedNumeric<double>& q, int label = 0, int unit = 0) {
  d.AddNumericEditField(id, q, label, unit);
}

// The zone temperature exists only on the model with the zone; elsewhere
// the field and its statics are hidden, so nothing is typed that is not kept.
void ZoneField(CStepEditDialog& d, uint16_t model, TFormattedNumeric<double>& zone) {
  if (model == kTvor) Number(d, 189, zone, 190, 191);
  else d.HideZone();
}

void Count(CStepEditDialog& d, int id, TFormattedNumeric<unsigned short>& q, int label = 0) {
  d.AddField(new CQdNumericEditField<unsigned short>(id, q, label, 0));
}

// Word flags shown as check boxes, stored when the dialog is accepted.
class CFlagMirror {
 public:
  CFlagMirror(CStepEditDialog& d, int id, uint16_t& word) : word_(&word), value_(word != 0) {
    field_ = d.AddBoolCheckField(value_, id);
  }
  void Store() const {
    if (word_) *word_ = value_ ? 1 : 0;
  }
  bool& Value() { return value_; }
  CQdCheckField* Field() const { return field_; }
  // Runs the handler of the dialog after each click on the check box.
  template <class D>
  void OnClick(D* dialog, int (D::*handler)(zEvent*)) {
    if (field_) field_->GetClickedServer().AddHandler(kEventClicked, 0, 0, dialog, handler);
  }

 private:
  CQdCheckField* field_ = nullptr;
  uint16_t* word_ = nullptr;
  bool value_;
};

// ---------------------------------------------------------------- dialogs

class CInstrumentSettingsStepEditor : public CStepEditDialog {
 public:
  CInstrumentSettingsStepEditor(CInstrumentSettingsStep& s, const SStepEditRequest& r)
      : CStepEditDialog(TemplateFor(s.GetModel()), s, r), s_(s),
        separate_(*this, 140, s.separateFlag), reflux_(*this, 182, s.refluxFlag), filament_(*this, 218, s.filamentFlag),
        schematics_(s, r.list, r.index) {
    const uint16_t m = s.GetModel();
    SetTitle(CStr(s.IsClosing() ? 22240u : 22809u));
    OnSelection(Gas(101, s.primaryGas), &CInstrumentSettingsStepEditor::OnPrimary);
    OnValue(primary_ = Value(102, s.primaryFlow, 103, 104), &CInstrumentSettingsStepEditor::OnPrimary);
    if (m == kRuvk) {
      flow2_ = Value(107, s.primaryFlow2, 106, 108);
      flow3_ = Value(110, s.primaryFlow3, 109, 111);
    }
    separateFlow_ = Value(120, s.separateFlow, 121, 122);
    separate_.OnClick(this, &CInstrumentSettingsStepEditor::OnSeparate);
    OnSelection(Gas(112, s.loopGas), &CInstrumentSettingsStepEditor::OnLoop);
    OnValue(loop_ = Value(113, s.loopFlow.ForModel(m), 114, 115), &CInstrumentSettingsStepEditor::OnLoop);
    // The fields of the general template (every model but Novk and Ruvk,
    // model words from 3 on too) are bound wherever that template is shown:
    // unbound, what is typed there would be dropped.
    if (HasGeneralTemplate(m)) {
      OnSelection(Gas(116, s.auxiliaryGas), &CInstrumentSettingsStepEditor::OnAuxiliary);
      auxiliary_ = Value(117, s.auxiliaryFlow, 118, 119);
      AddRadio(s.vaporValve, 131, 132);
      Value(161, s.refluxTemp, 162, 163);
      Value(164, s.flaskTemp, 165, 166);
      reflux_.OnClick(this, &CInstrumentSettingsStepEditor::OnReflux);
      Value(189, s.zoneTemp, 0, 191);
      Value(167, s.zoneTemp2, 0, 169);
    }
    if (CQdRadioField* blend = AddRadio(s.blendValve, 127, 130))
      blend->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, &CInstrumentSettingsStepEditor::OnBlend);
    AddRadio(s.loopValve, 125, 126);
    AddRadio(s.analysisValve, 133, 134);
    AddRadio(s.trapValve, 135, 136);
    // The sample temperature and its rate are set only while the
    // temperature is controlled (the first state).
    CQdRadioField* state = AddRadio(s.tempControlState, 170, 172);
    CQdField* sample = Value(173, s.sampleTemp, 0, 175);
    CQdField* rate = Value(176, s.heatingRate, 0, 178);
    if (state) {
      if (sample) state->EnableWhenSelected(sample, 170, false);
      if (rate) state->EnableWhenSelected(rate, 170, false);
    }
    Value(179, s.tcdZoneTemp, 180, 181);
    // The filament temperature is set only while the filament is on.
    CQdField* filamentTemp = Value(146, s.filamentTemp, 147, 144);
    if (filament_.Field() && filamentTemp) filament_.Field()->EnableWhenChecked(filamentTemp, false);
    s.filamentMode = kFilamentByTemperature;
    // The check boxes reach the step only when the dialog is accepted.
    schematics_.SetPendingValues([this](CInstrumentSettingsStep& shown) {
      shown.separateFlag = separate_.Value() ? 1 : 0;
      shown.refluxFlag = reflux_.Value() ? 1 : 0;
      shown.filamentFlag = filament_.Value() ? 1 : 0;
    });
  }
  bool InitFields() override {
    // The base answers false once it has put the focus on a field.
    const bool result = CStepEditDialog::InitFields();
    if (s_.GetModel() != kRuvk) {
      ShowField(129, false);
      ShowField(130, false);
    }
    OnSeparate(nullptr);
    OnPrimary(nullptr);
    OnLoop(nullptr);
    OnAuxiliary(nullptr);
    OnReflux(nullptr);
    OnBlend(nullptr);
    schematics_.Attach(*this);
    return result;
  }
  void SetModified(bool modified) override {
    CStepEditDialog::SetModified(modified);
    schematics_.RebindLater();
  }
  bool CanAccept() override {
    if (!CStepEditDialog::CanAccept()) return false;
    separate_.Store();
    reflux_.Store();
    filament_.Store();
    s_.loopFlow.MakeConsistent(s_.GetModel());
    return s_.GetModel() == kRuvk || (s_.blendValve != 2 && s_.blendValve != 3);
  }

 private:
  static int TemplateFor(uint16_t model) { return model == kNovk ? 21105 : model == kRuvk ? 21106 : 21107; }
  static bool HasGeneralTemplate(uint16_t model) { return TemplateFor(model) == 21107; }
  CQdNumericEditField<double>* Value(int id, TFormattedNumeric<double>& q, int label, int unit) {
    return AddNumericEditField(id, q, label, unit);
  }
  CQdField* Gas(int id, GasDescription& gas) { return AddGasDescriptionCombo(*this, id, gas, false); }
  void OnSelection(CQdField* combo, int (CInstrumentSettingsStepEditor::*handler)(zEvent*)) {
    if (auto* c = dynamic_cast<CQdComboBoxField*>(combo))
      c->GetSelChangedServer().AddHandler(kEventSelChanged, 0, 0, this, handler);
  }
  void OnValue(CQdField* field, int (CInstrumentSettingsStepEditor::*handler)(zEvent*)) {
    if (auto* e = dynamic_cast<CQdEditField*>(field))
      e->GetChangedServer().AddHandler(kEventChanged, 0, 0, this, handler);
  }
  bool Editable() const { return editable_; }
  // A flow is set only with its gas; the second, third and separate flows
  // of the primary gas also only while the separate flow is switched on.
  int OnPrimary(zEvent*) {
    if (!Editable()) return 1;
    const bool gas = !s_.primaryGas.IsDefault();
    if (primary_) primary_->Enable(gas);
    if (separate_.Field()) separate_.Field()->Enable(gas);
    for (CQdField* f : {flow2_, flow3_, separateFlow_})
      if (f) f->Enable(gas && separate_.Value());
    // A model without the second and third controllers runs them as the first.
    if (!flow2_) s_.primaryFlow2 = s_.primaryFlow;
    if (!flow3_) s_.primaryFlow3 = s_.primaryFlow;
    return 1;
  }
  int OnSeparate(zEvent* e) { return OnPrimary(e); }
  int OnLoop(zEvent*) {
    if (Editable() && loop_) loop_->Enable(!s_.loopGas.IsDefault());
    s_.loopFlow.MakeConsistent(s_.GetModel());
    return 1;
  }
  int OnAuxiliary(zEvent*) {
    if (Editable() && auxiliary_) auxiliary_->Enable(!s_.auxiliaryGas.IsDefault());
    return 1;
  }
  // The reflux and flask temperatures show only while the reflux is on.
  int OnReflux(zEvent*) {
    if (!HasGeneralTemplate(s_.GetModel())) return 1;
    for (int id : {161, 164}) ShowField(id, reflux_.Value());
    return 1;
  }
  // Blend positions 3 and 4 exist on model Ruvk only: elsewhere the dialog
  // holds nothing else to edit until another position is chosen, and
  // cannot be accepted (Cancel and the blend buttons stay).
  int OnBlend(zEvent*) {
    const bool wrong = s_.GetModel() != kRuvk && (s_.blendValve == 2 || s_.blendValve == 3);
    ShowStatusText(wrong ? CStr(22872u) : CStr());
    if (wrong) {
      for (CQdField* f : GetFields()) {
        const int id = f ? f->GetControlId() : 0;
        if (!f || id == 2 || (id >= 127 && id <= 130) || !f->IsEnabled()) continue;
        f->Enable(false);
        blocked_.push_back(f);
      }
      EnableField(1, false);
    } else if (!blocked_.empty()) {
      for (CQdField* f : blocked_) f->Enable(true);
      blocked_.clear();
      EnableField(1, true);
    }
    return 1;
  }
  std::vector<CQdField*> blocked_;
  CInstrumentSettingsStep& s_;
  CFlagMirror separate_, reflux_, filament_;
  CStepSchematics schematics_;
  CQdField* primary_ = nullptr;
  CQdField* flow2_ = nullptr;
  CQdField* flow3_ = nullptr;
  CQdField* separateFlow_ = nullptr;
  CQdField* loop_ = nullptr;
  CQdField* auxiliary_ = nullptr;
};

class CExperimentStepEditor : public CStepEditDialog {
 public:
  CExperimentStepEditor(CExperimentStep& s, const SStepEditRequest& r)
      : CStepEditDialog(21104, s, r, &s.name), s_(s) {
    if (CQdCheckField* vapor = AddByteCheckField(103, s.vaporFlag))
      vapor->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, &CExperimentStepEditor::OnVaporFlag);
    type_ = static_cast<CQdComboBoxField*>(AddField(new CQdComboBoxField(101)));
    if (type_) type_->GetSelChangedServer().AddHandler(kEventSelChanged, 0, 0, this, &CExperimentStepEditor::OnType);
    Gas(*this, 217, s.vaporGas, true);
    Number(*this, 117, s.bathTemperature, 118, 119);
    stoichiometry_ = AddButtonField(kStoichiometry);
    if (stoichiometry_)
      stoichiometry_->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, &CExperimentStepEditor::OnStoichiometry);
  }
  bool InitFields() override {
    // The base answers false once it has put the focus on a field.
    const bool result = CStepEditDialog::InitFields();
    if (type_) {
      const int n = s_.GetModel() == kRuvk ? 3 : 4;
      for (int i = 0; i < n; ++i) type_->AddItem(CStr(22086u + static_cast<unsigned>(i)), i, i == s_.type);
    }
    OnType(nullptr);
    ApplyNameOnlyRule();
    return result;
  }
  bool CanAccept() override {
    if (!type_ || type_->GetCurSel() < 0) {
      ShowStatusText(CStr(22871u));
      return false;
    }
    return CStepEditDialog::CanAccept();
  }

 private:
  int OnType(zEvent*) {
    if (type_ && type_->GetCurSel() >= 0) s_.type = static_cast<uint16_t>(type_->GetItemData(type_->GetCurSel()));
    const bool tvor = s_.GetModel() == kTvor;
    ShowField(103, s_.type != 3 && tvor);
    // The vapour gas is chosen only for an experiment that runs on a vapour.
    ShowField(217, s_.type != 3 && tvor && s_.vaporFlag != 0);
    ShowField(117, s_.type == 3);
    ShowField(118, s_.type == 3);
    ShowField(119, s_.type == 3);
    // Only the experiment that uses the sample's metals has a stoichiometry.
    if (stoichiometry_) stoichiometry_->Enable(s_.type == kMetalType);
    ShowStatusText(type_ && type_->GetCurSel() < 0 ? CStr(22871u) : CStr());
    return 1;
  }
  int OnVaporFlag(zEvent*) {
    ShowField(217, s_.type != 3 && s_.GetModel() == kTvor && s_.vaporFlag != 0);
    return 1;
  }
  int OnStoichiometry(zEvent*) {
    EditStepStoichiometry(this, s_.metals, s_.GetDefaultMetalTable(), editable_);
    return 1;
  }
  enum : int { kStoichiometry = 113 };
  enum : uint16_t { kMetalType = 1 };
  CQdButtonField* stoichiometry_ = nullptr;
  CExperimentStep& s_;
  CQdComboBoxField* type_ = nullptr;
};

class CStartRecordStepEditor : public CStepEditDialog {
 public:
  CStartRecordStepEditor(CStartRecordStep& s, const SStepEditRequest& r)
      : CStepEditDialog(21109, s, r), flag_(*this, 501, s.recordFlag) {
    Number(*this, 100, s.interval, 101, 102);
  }
  bool CanAccept() override {
    if (!CStepEditDialog::CanAccept()) return false;
    flag_.Store();
    return true;
  }

 private:
  CFlagMirror flag_;
};

class CStartRepeatStepEditor : public CStepEditDialog {
 public:
  CStartRepeatStepEditor(CStartRepeatStep& s, const SStepEditRequest& r) : CStepEditDialog(21083, s, r) {
    CQdRadioField* type = AddRadio(s.repeatType, 100, 103);
    // Only the count of the chosen repeat type is used: the others cannot be typed into.
    for (int i = 0; i < 4; ++i) {
      auto* f = new CQdNumericEditField<unsigned short>(104 + 2 * i, s.counts[static_cast<size_t>(i)], 105 + 2 * i, 0);
      AddField(f);
      if (type) type->EnableWhenSelected(f, 100 + i, false);
    }
  }
};

class CDoseStepEditor : public CStepEditDialog {
 public:
  CDoseStepEditor(CDoseStep& s, const SStepEditRequest& r) : CStepEditDialog(s.experimentType == 3 ? 21112 : 21111, s, r) {
    if (s.experimentType != 3) {
      CQdRadioField* injection = AddRadio(s.injectionType, 123, 124);
      CQdStaticField* note = AddStaticField(122, CStr());
      if (injection && note) injection->EnableWhenSelected(note, 123 + kInjectPulse, false);
    }
    // Only the hold time of the chosen wait is typed.
    CQdRadioField* wait = AddRadio(s.waitAfterInject, 116, 118);
    CQdField* holds[] = {AddNumericEditField(119, s.hold1, 0, 128), AddNumericEditField(120, s.hold2, 0, 127),
                         AddNumericEditField(121, s.hold3, 0, 126)};
    for (int i = 0; i < 3; ++i)
      if (wait && holds[i]) wait->EnableWhenSelected(holds[i], 116 + i, false);
  }
};

class CTempRampStepEditor : public CStepEditDialog {
 public:
  CTempRampStepEditor(CTempRampStep& s, const SStepEditRequest& r) : CStepEditDialog(21084, s, r), s_(s) {
    if (CQdRadioField* f = AddRadio(s.rampType, 100, 102))
      f->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, &CTempRampStepEditor::OnRamp);
    Number(*this, 103, s.target, 104, 105);
    Number(*this, 106, s.rate, 107, 108);
    Number(*this, 109, s.hold, 110, 111);
  }
  bool InitFields() override {
    // The base answers false once it has put the focus on a field.
    const bool result = CStepEditDialog::InitFields();
    OnRamp(nullptr);
    return result;
  }

 private:
  int OnRamp(zEvent*) {
    if (editable_)
      for (int id : {103, 106, 109}) EnableField(id, s_.rampType != 2);
    return 1;
  }
  CTempRampStep& s_;
};

class CWaitStepEditor : public CStepEditDialog {
 public:
  CWaitStepEditor(CWaitStep& s, const SStepEditRequest& r) : CStepEditDialog(21110, s, r) {
    CQdRadioField* type = AddRadio(s.waitType, 115, 119);
    CQdField* first = AddNumericEditField(122, s.hold1, 0, 113);
    CQdField* text = AddTextEditField(s.text, 200, 0, 120);
    CQdField* second = AddNumericEditField(123, s.hold2, 0, 114);
    // Each value belongs to one kind of wait.
    if (type) {
      if (first) type->EnableWhenSelected(first, 115, false);
      if (text) type->EnableWhenSelected(text, 116, false);
      if (second) type->EnableWhenSelected(second, 118, false);
    }
  }
};

// A range that follows the gases: the value shown is checked against it at
// once, so OK stays closed while it lies outside.
void ApplyRange(CQdNumericEditField<double>* field, double lower, double upper) {
  if (!field) return;
  field->SetRange(lower, upper);
  if (!field->GetWnd()) return;
  double typed = 0;
  if (field->ParseText(typed) == 2) field->SetError(false, 2);
  else if (field->GetErrorCode() == 2) field->SetError(true);
  field->SetErrorText(field->GetErrorCode());
}

void SetComboError(CQdField* combo, bool error) {
  if (!combo) return;
  if (error) combo->SetError(false, 4);
  else combo->SetError(true);
}

template <class D>
void WatchGas(CQdField* combo, D* dialog, int (D::*handler)(zEvent*)) {
  if (auto* c = dynamic_cast<CQdComboBoxField*>(combo))
    c->GetSelChangedServer().AddHandler(kEventSelChanged, 0, 0, dialog, handler);
}

template <class D>
void WatchValue(CQdField* field, D* dialog, int (D::*handler)(zEvent*)) {
  if (auto* e = dynamic_cast<CQdEditField*>(field)) e->GetChangedServer().AddHandler(kEventChanged, 0, 0, dialog, handler);
}

class CGasCalStepEditor : public CStepEditDialog {
 public:
  CGasCalStepEditor(CGasCalStep& s, const SStepEditRequest& r)
      : CStepEditDialog(21113, s, r, &s.c.name), s_(s) {
    AddByteCheckField(183, s.recordFlag);
    first_ = AddGasDescriptionCombo(*this, 101, s.c.primaryGas, false, true);
    WatchGas(first_, this, &CGasCalStepEditor::OnGasOrFlowChanged);
    primary_ = AddNumericEditField(102, s.c.primaryFlow, 103, 104);
    WatchValue(primary_, this, &CGasCalStepEditor::OnGasOrFlowChanged);
    loop_ = AddGasDescriptionCombo(*this, 112, s.c.loopGas, false, true);
    WatchGas(loop_, this, &CGasCalStepEditor::OnGasOrFlowChanged);
    target_ = AddNumericEditField(192, s.target, 193, 194);
    WatchValue(target_, this, &CGasCalStepEditor::OnGasOrFlowChanged);
    ZoneField(*this, s.GetModel(), s.c.zoneTemp);
    Number(*this, 137, s.c.tcdZoneTemp, 138, 139);
    Number(*this, 146, s.c.filamentTemp, 147, 144);
    s.c.filamentMode = kFilamentByTemperature;
  }
  bool InitFields() override {
    // The base answers false once it has put the focus on a field.
    const bool result = CStepEditDialog::InitFields();
    OnGasOrFlowChanged(nullptr);
    ApplyNameOnlyRule();
    return result;
  }
  bool CanAccept() override {
    if (s_.c.primaryGas.IsDefault() || s_.c.loopGas.IsDefault()) {
      ShowStatusText(CStr(22714u));
      return false;
    }
    return CStepEditDialog::CanAccept();
  }

 private:
  // The mixture of the primary and the loop gas: one of them brings the
  // active gas, the other dilutes it; the target concentration cannot pass
  // what the richer source and the flows allow.
  int OnGasOrFlowChanged(zEvent*) {
    CRedrawLock lock(GetWnd());
    GasDescription& primary = s_.c.primaryGas;
    GasDescription& loop = s_.c.loopGas;
    ApplyRange(primary_, s_.c.primaryFlow.GetFmt().minimum, DFlowRate100().GetFmt().maximum);
    const double tMin = s_.target.GetFmt().minimum;
    if (loop.GetActiveGasConcentration().GetValue() < tMin)
      loop.SetBlend(DActiveGasPctConc(100.0), loop.GetName(), CStr());
    const bool g1 = !primary.IsDefault(), g2 = !loop.IsDefault();
    if (editable_) {
      if (primary_) primary_->Enable(g1);
      if (target_) target_->Enable(g2);
    }
    const bool same = primary.GetMnemonic().CollateNoCase(loop.GetMnemonic()) == 0;
    const bool blends = primary.IsValidBlend() && loop.IsValidBlend();
    if (!(!g1 && !g2) && !same && !blends) {
      if (primary.IsValidBlend() || !g2) {
        loop.SetBlend(DActiveGasPctConc(0.0), CStr(), loop.GetName());
      } else {
        primary.SetBlend(DActiveGasPctConc(0.0), CStr(), primary.GetName());
        if (!loop.IsValidBlend() && g1) loop.SetBlend(DActiveGasPctConc(100.0), loop.GetName(), CStr());
      }
    }
    const double c1 = primary.GetActiveGasConcentration().GetValue();
    const double c2 = loop.GetActiveGasConcentration().GetValue();
    double upper = 0;
    if (g1 && g2) {
      if (c1 > 0 && c1 < 100) {
        upper = c1;
      } else {
        const uint16_t model = s_.GetModel();
        const double m = model == kNovk ? DFlowRate20().GetFmt().maximum : DFlowRate100().GetFmt().maximum;
        const double active = m * c2 / 100.0;
        const double total = (1.0 - c2 / 100.0) * m + active + (model == kNovk ? s_.c.primaryFlow.GetValue() : 0.0);
        upper = std::fabs(total) <= 2.220446049250313e-16 ? 100.0 : active * 100.0 / total;
      }
    } else {
      upper = g1 ? c1 : c2;
    }
    if (upper == 0) upper = 100.0;
    ApplyRange(target_, tMin, std::max(upper, 2.0 * tMin));
    UpdateFields();
    const double t = s_.target.GetValue();
    const bool ok = !same && !blends && g1 && g2 && target_ && target_->RangeCheck(t);
    SetComboError(first_, !ok);
    SetComboError(loop_, !ok);
    EnableField(1, editable_ && ok);
    unsigned status = 0;
    if (blends) status = 22715;
    if (same) status = 22716;
    if (!g1 || !g2) status = 22714;
    if (status) ShowStatusText(CStr(status));
    return 1;
  }
  CGasCalStep& s_;
  CQdField* first_ = nullptr;
  CQdField* loop_ = nullptr;
  CQdNumericEditField<double>* primary_ = nullptr;
  CQdNumericEditField<double>* target_ = nullptr;
};

// The loop and vapour calibrations share their loop-flow start and OK rule.
// A model Novk program keeps the loop flow it was stored with through the
// base's start, which would put the other range's value in the field.
template <class Step>
bool InitKeepingLoopFlow(CStepEditDialog& dialog, Step& s, CQdNumericEditField<double>* loopFlow) {
  const CLoopFlow kept = s.loopFlow;
  // The base answers false once it has put the focus on a field.
  const bool result = dialog.CStepEditDialog::InitFields();
  if (s.GetModel() == kNovk) {
    s.loopFlow = kept;
    if (loopFlow) loopFlow->Load();
  }
  return result;
}

// OK needs both gases and both flows; then the base's checks, and the loop
// flow is made the same in both ranges.
template <class Step>
bool AcceptGasesAndFlows(CStepEditDialog& dialog, Step& s) {
  const CFmtNum& f = s.c.primaryFlow.GetFmt();
  const auto& loop = s.loopFlow.ForModel(s.GetModel());
  if (s.c.primaryGas.IsDefault() || s.c.loopGas.IsDefault() || s.c.primaryFlow.Format() == f.Format(0) ||
      loop.Format() == loop.GetFmt().Format(0)) {
    dialog.ShowStatusText(CStr(22714u));
    return false;
  }
  if (!dialog.CStepEditDialog::CanAccept()) return false;
  s.loopFlow.MakeConsistent(s.GetModel());
  return true;
}

class CLoopCalStepEditor : public CStepEditDialog {
 public:
  CLoopCalStepEditor(CLoopCalStep& s, const SStepEditRequest& r) : CStepEditDialog(21103, s, r, &s.c.name), s_(s) {
    first_ = AddGasDescriptionCombo(*this, 101, s.c.primaryGas, false, true);
    WatchGas(first_, this, &CLoopCalStepEditor::OnGasOrFlowChanged);
    primary_ = AddNumericEditField(102, s.c.primaryFlow, 103, 104);
    WatchValue(primary_, this, &CLoopCalStepEditor::OnGasOrFlowChanged);
    loop_ = AddGasDescriptionCombo(*this, 112, s.c.loopGas, false, true);
    WatchGas(loop_, this, &CLoopCalStepEditor::OnGasOrFlowChanged);
    loopFlow_ = AddNumericEditField(113, s.loopFlow.ForModel(s.GetModel()), 114, 115);
    WatchValue(loopFlow_, this, &CLoopCalStepEditor::OnGasOrFlowChanged);
    Count(*this, 196, s.injections, 198);
    ZoneField(*this, s.GetModel(), s.c.zoneTemp);
    Number(*this, 137, s.c.tcdZoneTemp, 138, 139);
    Number(*this, 146, s.c.filamentTemp, 147, 144);
    s.c.filamentMode = kFilamentByTemperature;
  }
  bool InitFields() override {
    const bool result = InitKeepingLoopFlow(*this, s_, loopFlow_);
    OnGasOrFlowChanged(nullptr);
    ApplyNameOnlyRule();
    return result;
  }
  bool CanAccept() override { return AcceptGasesAndFlows(*this, s_); }

 private:
  int OnGasOrFlowChanged(zEvent*) {
    CRedrawLock lock(GetWnd());
    const uint16_t model = s_.GetModel();
    s_.loopFlow.MakeConsistent(model);
    ApplyRange(primary_, s_.c.primaryFlow.GetFmt().minimum, DFlowRate100().GetFmt().maximum);
    const auto& loop = s_.loopFlow.ForModel(model);
    ApplyRange(loopFlow_, loop.GetFmt().minimum, loop.GetFmt().maximum);
    const bool g1 = !s_.c.primaryGas.IsDefault(), g2 = !s_.c.loopGas.IsDefault();
    if (editable_) {
      if (primary_) primary_->Enable(g1);
      if (loopFlow_) loopFlow_->Enable(g2);
    }
    SetComboError(first_, !g1);
    SetComboError(loop_, !g2);
    EnableField(1, editable_ && g1 && g2);
    UpdateFields();
    if (!g1 || !g2) ShowStatusText(CStr(22714u));
    return 1;
  }
  CLoopCalStep& s_;
  CQdField* first_ = nullptr;
  CQdField* loop_ = nullptr;
  CQdNumericEditField<double>* primary_ = nullptr;
  CQdNumericEditField<double>* loopFlow_ = nullptr;
};

class CVaporCalStepEditor : public CStepEditDialog {
 public:
  CVaporCalStepEditor(CVaporCalStep& s, const SStepEditRequest& r)
      : CStepEditDialog(21108, s, r, &s.c.name), s_(s) {
    AddByteCheckField(183, s.recordFlag);
    SetTitle(s.GetNameId());
    first_ = AddGasDescriptionCombo(*this, 101, s.c.primaryGas, false, true);
    WatchGas(first_, this, &CVaporCalStepEditor::OnGasOrFlowChanged);
    primary_ = AddNumericEditField(102, s.c.primaryFlow, 103, 104);
    WatchValue(primary_, this, &CVaporCalStepEditor::OnGasOrFlowChanged);
    loop_ = AddGasDescriptionCombo(*this, 112, s.c.loopGas, false, true);
    WatchGas(loop_, this, &CVaporCalStepEditor::OnGasOrFlowChanged);
    loopFlow_ = AddNumericEditField(113, s.loopFlow.ForModel(s.GetModel()), 114, 115);
    WatchValue(loopFlow_, this, &CVaporCalStepEditor::OnGasOrFlowChanged);
    vapor_ = AddGasDescriptionCombo(*this, 217, s.vaporGas, true, true);
    WatchGas(vapor_, this, &CVaporCalStepEditor::OnGasOrFlowChanged);
    // The end of each temperature range may not lie below its start.
    auto* refluxStart = AddNumericEditField(149, s.refluxStart, 150, 151);
    auto* refluxEnd = AddNumericEditField(152, s.refluxEnd, 153, 154);
    if (refluxStart && refluxEnd) AddMinMaxSubEditor(this, refluxStart, refluxEnd);
    auto* flaskStart = AddNumericEditField(155, s.flaskStart, 156, 157);
    auto* flaskEnd = AddNumericEditField(158, s.flaskEnd, 159, 160);
    if (flaskStart && flaskEnd) AddMinMaxSubEditor(this, flaskStart, flaskEnd);
    Count(*this, 201, s.vaporSteps, 202);
    ZoneField(*this, s.GetModel(), s.c.zoneTemp);
    Number(*this, 137, s.c.tcdZoneTemp, 138, 139);
    Number(*this, 146, s.c.filamentTemp, 147, 144);
    s.c.filamentMode = kFilamentByTemperature;
  }
  bool InitFields() override {
    const bool result = InitKeepingLoopFlow(*this, s_, loopFlow_);
    OnGasOrFlowChanged(nullptr);
    ApplyNameOnlyRule();
    return result;
  }
  bool CanAccept() override { return AcceptGasesAndFlows(*this, s_); }

 private:
  int OnGasOrFlowChanged(zEvent*) {
    CRedrawLock lock(GetWnd());
    const uint16_t model = s_.GetModel();
    s_.loopFlow.MakeConsistent(model);
    ApplyRange(primary_, s_.c.primaryFlow.GetFmt().minimum, DFlowRate100().GetFmt().maximum);
    const auto& loop = s_.loopFlow.ForModel(model);
    ApplyRange(loopFlow_, loop.GetFmt().minimum, loop.GetFmt().maximum);
    const bool g1 = !s_.c.primaryGas.IsDefault(), g2 = !s_.c.loopGas.IsDefault(), g3 = !s_.vaporGas.IsDefault();
    if (editable_) {
      if (primary_) primary_->Enable(g1);
      if (loopFlow_) loopFlow_->Enable(g2);
    }
    // Each gas still to be chosen is marked; OK itself stays as it is and
    // refuses at the click while a gas is missing.
    SetComboError(first_, !g1);
    SetComboError(loop_, !g2);
    SetComboError(vapor_, !g3);
    UpdateFields();
    if (!g1 || !g2 || !g3) ShowStatusText(CStr(22714u));
    return 1;
  }
  CVaporCalStep& s_;
  CQdField* first_ = nullptr;
  CQdField* loop_ = nullptr;
  CQdField* vapor_ = nullptr;
  CQdNumericEditField<double>* primary_ = nullptr;
  CQdNumericEditField<double>* loopFlow_ = nullptr;
};

class CZeroMFCStepEditor : public CStepEditDialog {
 public:
  CZeroMFCStepEditor(CZeroMFCStep& s, const SStepEditRequest& r) : CStepEditDialog(21124, s, r), s_(s) {
    for (int i = 0; i < 6; ++i) {
      values_[i] = s.flags[static_cast<size_t>(i)] != 0;
      if (CQdCheckField* c = AddBoolCheckField(values_[i], 100 + i))
        c->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, &CZeroMFCStepEditor::OnCheck);
    }
  }
  bool InitFields() override {
    // The base answers false once it has put the focus on a field.
    const bool result = CStepEditDialog::InitFields();
    for (int i = 0; i < 6; ++i) ShowField(100 + i, IsControllerAvailable(s_.GetModel(), i));
    // Model Ruvk has three primary controllers: the first is numbered.
    if (s_.GetModel() == kRuvk)
      if (plat::Window* first = GetDlgItem(100)) first->SetWindowText(FormatTextWith(CStr(21014u), 1).View());
    OnCheck(nullptr);
    return result;
  }
  bool CanAccept() override {
    if (!CStepEditDialog::CanAccept()) return false;
    StoreFlags();
    if (s_.IsOutsideModelLimits()) {
      ShowStatusText(CStr(22717u));
      return false;
    }
    return true;
  }

 private:
  void StoreFlags() {
    SaveFields();
    for (int i = 0; i < 6; ++i) s_.flags[static_cast<size_t>(i)] = values_[i] ? 1 : 0;
  }
  int OnCheck(zEvent*) {
    StoreFlags();
    ShowStatusText(s_.IsOutsideModelLimits() ? CStr(22717u) : CStr());
    return 1;
  }
  CZeroMFCStep& s_;
  bool values_[6] = {};
};

class CTrapRegenerationStepEditor : public CStepEditDialog {
 public:
  CTrapRegenerationStepEditor(CTrapRegenerationStep& s, const SStepEditRequest& r)
      : CStepEditDialog(21114, s, r, &s.name), s_(s) {
    gas_ = AddGasDescriptionCombo(*this, 101, s.gas, false, true);
    WatchGas(gas_, this, &CTrapRegenerationStepEditor::OnGasOrFlowChanged);
    flow_ = AddNumericEditField(102, s.flow, 103, 104);
    WatchValue(flow_, this, &CTrapRegenerationStepEditor::OnGasOrFlowChanged);
    AddStaticField(105, CStr(s.GetModel() == kRuvk ? 22967u : 22968u));
    grid_ = new CTrapRegenerationTableEditor(this, s.table);
    AddSubEditor(grid_);
    if (CQdButtonField* reset = AddButtonField(CTrapRegenerationTableEditor::IDC_RESET))
      reset->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, &CTrapRegenerationStepEditor::OnReset);
  }
  bool InitFields() override {
    // The base answers false once it has put the focus on a field.
    const bool result = CStepEditDialog::InitFields();
    if (!editable_) {
      grid_->SetReadOnly(true);
      EnableField(CTrapRegenerationTableEditor::IDC_RESET, false);
    }
    OnGasOrFlowChanged(nullptr);
    ApplyNameOnlyRule();
    return result;
  }
  bool CanAccept() override {
    if (s_.gas.IsDefault()) {
      ShowStatusText(CStr(22714u));
      return false;
    }
    return CStepEditDialog::CanAccept();
  }

 private:
  int OnReset(zEvent*) {
    grid_->ResetProgram();
    return 1;
  }
  // The regeneration gas must be chosen before its flow is set.
  int OnGasOrFlowChanged(zEvent*) {
    CRedrawLock lock(GetWnd());
    ApplyRange(flow_, s_.flow.GetFmt().minimum, DFlowRate100().GetFmt().maximum);
    const bool gas = !s_.gas.IsDefault();
    if (editable_ && flow_) flow_->Enable(gas);
    SetComboError(gas_, !gas);
    if (editable_) EnableField(1, gas && !HasFieldErrors());
    UpdateFields();
    if (!gas) ShowStatusText(CStr(22714u));
    return 1;
  }
  CTrapRegenerationStep& s_;
  CQdField* gas_ = nullptr;
  CQdNumericEditField<double>* flow_ = nullptr;
  CTrapRegenerationTableEditor* grid_ = nullptr;
};

template <class Step, class Dialog>
void Install(uint16_t code) {
  CChemLibTaskBase::SetDialogRunner(code, [](CChemLibTaskBase& step, const SStepEditRequest& request) {
    auto* s = dynamic_cast<Step*>(&step);
    if (!s) return false;
    Dialog dialog(*s, request);
    return dialog.RunModal();
  });
}

}  // namespace

// ---------------------------------------------------------------- base

CStepEditDialog::CStepEditDialog(int templateId, CTvorTask& step, const SStepEditRequest& request, CStr* name)
    : CMessageFormDlg(plat::GetMainWindow(), templateId,
                      !request.editable && !(name && request.ownerTemplateId == kFlowChemEditorTemplate)),
      step_(step),
      editable_(request.editable),
      ownerTemplate_(request.ownerTemplateId),
      hasName_(name != nullptr) {
  if (name) AddTextEditField(*name, 51, 0, IDC_NAME);
}

bool CStepEditDialog::InitFields() {
  // The base answers false once it has put the focus on a field.
  const bool result = CMessageFormDlg::InitFields();
  for (int id : hidden_) ShowField(id, false);
  if (IsReadOnly()) {
    DisableAllFields();
    EnableField(2, true);
  }
  ApplyNameOnlyRule();
  return result;
}

bool CStepEditDialog::IsReadOnly() const {
  return !editable_ && !(hasName_ && ownerTemplate_ == kFlowChemEditorTemplate);
}

CQdCheckField* CStepEditDialog::AddByteCheckField(int controlId, uint8_t& member) {
  return static_cast<CQdCheckField*>(AddField(new CQdCheckField(controlId, MakeFieldData(&member))));
}

void CStepEditDialog::ApplyNameOnlyRule() {
  // Opened from the conditions editor for a step that may not be changed:
  // only the name can still be edited (and kept with OK).
  if (!editable_ && hasName_ && ownerTemplate_ == kFlowChemEditorTemplate) {
    DisableAllFields();
    EnableField(IDC_NAME, true);
    EnableField(2, true);
    EnableField(1, true);
  }
}

CQdRadioField* CStepEditDialog::AddRadio(uint16_t& member, int firstId, int lastId) {
  if (member > static_cast<uint16_t>(lastId - firstId)) member = 0;
  return AddRadioField(reinterpret_cast<short&>(member), firstId, lastId);
}

void InstallTvorStepEditors() {
  Install<CInstrumentSettingsStep, CInstrumentSettingsStepEditor>(kCodeSettings);
  Install<CInstrumentSettingsStep, CInstrumentSettingsStepEditor>(kCodeClosingSettings);
  Install<CExperimentStep, CExperimentStepEditor>(kCodeExperiment);
  Install<CStartRecordStep, CStartRecordStepEditor>(kCodeStartRecord);
  Install<CStartRepeatStep, CStartRepeatStepEditor>(kCodeStartRepeat);
  Install<CDoseStep, CDoseStepEditor>(kCodeDose);
  Install<CTempRampStep, CTempRampStepEditor>(kCodeTempRamp);
  Install<CWaitStep, CWaitStepEditor>(kCodeWait);
  Install<CGasCalStep, CGasCalStepEditor>(kCodeGasCal);
  Install<CLoopCalStep, CLoopCalStepEditor>(kCodeLoopCal);
  Install<CVaporCalStep, CVaporCalStepEditor>(kCodeVaporCal);
  Install<CVaporCalStep, CVaporCalStepEditor>(kCodeVaporCalFlow);
  Install<CZeroMFCStep, CZeroMFCStepEditor>(kCodeZeroMFC);
  Install<CTrapRegenerationStep, CTrapRegenerationStepEditor>(kCodeTrapRegeneration);
}

}  // namespace NFlowTvor
