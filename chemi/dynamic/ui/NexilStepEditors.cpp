#include "chemi/dynamic/ui/NexilStepEditors.h"

#include <functional>
#include <vector>

#include "adsorptive/ui/AdsorptiveCombos.h"
#include "chemi/dynamic/NewExperimentChoices.h"
#include "chemi/dynamic/program/NexilCalibrationSteps.h"
#include "chemi/dynamic/program/NexilExperimentStep.h"
#include "chemi/dynamic/program/NexilServiceTestStep.h"
#include "chemi/dynamic/ui/IntegrationOptionsDlg.h"
#include "chemi/dynamic/ui/StepStoichiometry.h"
#include "core/FormatText.h"
#include "forms/ButtonField.h"
#include "forms/CheckField.h"
#include "forms/QdComboField.h"
#include "forms/QdFormDialog.h"
#include "forms/QdNumericEditField.h"
#include "forms/RadioField.h"
#include "forms/StaticField.h"
#include "platform/ui/Application.h"

namespace NFlowNexil {

namespace {

class CNexilDialog : public CMessageFormDlg {
 public:
  CNexilDialog(int templateId, const SStepEditRequest& request)
      : CNexilDialog(templateId, request, !request.editable) {}
  CNexilDialog(int templateId, const SStepEditRequest& request, bool acceptStartsDisabled)
      : CMessageFormDlg(plat::GetMainWindow(), templateId, acceptStartsDisabled), editable_(request.editable) {}

 protected:
  CQdRadioField* Radio(uint16_t& member, int firstId, int lastId) {
    if (member > static_cast<uint16_t>(lastId - firstId)) member = 0;
    return AddRadioField(reinterpret_cast<short&>(member), firstId, lastId);
  }
  CQdCheckField* Flag(uint16_t& member, int id) { return AddShortCheckField(reinterpret_cast<short&>(member), id); }
  CQdField* Word(int id, TFormattedNumeric<unsigned short>& q, int label = 0) {
    return AddUShortEditField(id, q, label, 0);
  }
  CQdField* Number(int id, TFormattedNumeric<double>& q, int label = 0, int unit = 0) {
    return AddNumericEditField(id, q, label, unit);
  }
  CQdField* Gas(int id, GasDescription& gas) { return AddGasDescriptionCombo(*this, id, gas, false); }
  // The calibrations' gas combos offer the browse entry as well.
  CQdField* BrowsingGas(int id, GasDescription& gas) { return AddGasDescriptionCombo(*this, id, gas, false, true); }
  // A button that opens an embedded step's own dialog, editable as this one
  // is; what it accepts is kept or undone with the step that holds it.
  CQdButtonField* EmbeddedButton(int id, CChemLibTaskBase& step) {
    CQdButtonField* b = AddButtonField(id);
    if (b) b->setNotifyClicked([this, &step] { step.Edit(SStepEditRequest{this, 0, editable_, false, nullptr, -1}); });
    return b;
  }
  // The preparation flow of a calibration: its first gas and rate.
  CQdButtonField* PrepFlowButton(int id, CFlow& flow);
  // A button that opens the step's baseline options (how the end of a peak
  // is found), editable as this dialog is.
  CQdButtonField* BaselineButton(int id, CBaselineOptions& options) {
    CQdButtonField* b = AddButtonField(id);
    if (b) b->setNotifyClicked([this, &options] { options.Edit(this, !editable_); });
    return b;
  }
  bool editable_;
};

class CPrepFlowEditor : public CNexilDialog {
 public:
  enum : int { IDD_TEMPLATE = 21068 };
  CPrepFlowEditor(CFlow& flow, const SStepEditRequest& r) : CNexilDialog(IDD_TEMPLATE, r) {
    Gas(100, flow.firstGas);
    Word(101, flow.firstRate);
  }
};

CQdButtonField* CNexilDialog::PrepFlowButton(int id, CFlow& flow) {
  CQdButtonField* b = AddButtonField(id);
  if (b)
    b->setNotifyClicked([this, &flow] {
      // The calibration's own snapshot undoes it with the calibration.
      CDataContainerSnapshot snapshot(flow);
      CPrepFlowEditor dialog(flow, SStepEditRequest{this, 0, editable_, false, nullptr, -1});
      if (!dialog.RunModal()) snapshot.Restore();
    });
  return b;
}


class CFlowEditor : public CNexilDialog {
 public:
  CFlowEditor(CFlow& s, const SStepEditRequest& r)
      : CNexilDialog(s.IsOptionOn(kOptionPressureChange) ? 21061 : 21060, r), s_(s) {
    const bool pressure = s.IsOptionOn(kOptionPressureChange);
    OnGas(Gas(100, s.firstGas));
    OnGas(Gas(102, s.secondGas));
    OnGas(Gas(105, s.thirdGas));
    first_ = Word(101, s.firstRate);
    second_ = Word(103, s.secondRate);
    third_ = Word(106, s.thirdRate);
    if (!pressure) {
      thirdSecondFlag_ = Flag(s.thirdSecondRateFlag, 107);
      thirdSecond_ = Word(122, s.thirdSecondRate, 123);
      if (thirdSecondFlag_ && thirdSecond_) thirdSecondFlag_->EnableWhenChecked(thirdSecond_, false);
      if (thirdSecondFlag_)
        thirdSecondFlag_->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, &CFlowEditor::OnGasChanged);
    }
    CQdCheckField* percent = Flag(s.percentFlag, 125);
    CQdField* p1 = Word(126, s.firstPercent, 127);
    CQdField* p2 = Word(129, s.secondPercent, 130);
    if (percent) {
      if (p1) percent->EnableWhenChecked(p1, false);
      if (p2) percent->EnableWhenChecked(p2, false);
      if (second_) percent->DisableWhenChecked(second_, false);
      percent->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, &CFlowEditor::OnGasChanged);
    }
    OnValue(p1, &CFlowEditor::OnFirstPercent);
    OnValue(p2, &CFlowEditor::OnSecondPercent);
    Radio(s.coldTrap, 108, 109);
    Radio(s.analysis, 110, 111);
    Radio(s.inject, 112, 113);
    if (pressure) {
      CQdRadioField* type = Radio(s.pressureChange.pressureType, 503, 504);
      CQdField* value = Number(500, s.pressureChange.pressure, 501, 502);
      CQdRadioField* valve = Radio(s.pressureChange.valvePosition, 505, 506);
      if (type && value) type->DisableWhenSelected(value, 503, false);
      if (type && valve) type->DisableWhenSelected(valve, 503, false);
    } else {
      Radio(s.blend, 116, 117);
      Radio(s.vapor, 114, 115);
    }
  }
  bool InitFields() override {
    const bool result = CNexilDialog::InitFields();
    // Only the models with a blend valve show its choice.
    if (!s_.IsOptionOn(kOptionPressureChange) && !s_.IsOptionOn(kOptionBlend))
      for (int id : {116, 117, 118}) ShowField(id, false);
    OnGasChanged(nullptr);
    return result;
  }

 private:
  void OnGas(CQdField* combo) {
    if (auto* c = dynamic_cast<CQdComboBoxField*>(combo))
      c->GetSelChangedServer().AddHandler(kEventSelChanged, 0, 0, this, &CFlowEditor::OnGasChanged);
  }
  void OnValue(CQdField* field, int (CFlowEditor::*handler)(zEvent*)) {
    if (auto* e = dynamic_cast<CQdEditField*>(field)) e->GetChangedServer().AddHandler(kEventChanged, 0, 0, this, handler);
  }
  // A rate is typed only for a gas that flows; the second gas's rate not
  // while the flow is given as percentages.
  int OnGasChanged(zEvent*) {
    if (!editable_) return 1;
    const bool third = !s_.thirdGas.IsDefault();
    if (first_) first_->Enable(!s_.firstGas.IsDefault());
    if (third_) third_->Enable(third);
    if (thirdSecond_) thirdSecond_->Enable(third && s_.thirdSecondRateFlag != 0);
    if (second_) second_->Enable(!s_.secondGas.IsDefault() && s_.percentFlag == 0);
    return 1;
  }
  // The two percentages always make up the whole flow.
  int OnFirstPercent(zEvent*) { return Complete(s_.firstPercent, s_.secondPercent); }
  int OnSecondPercent(zEvent*) { return Complete(s_.secondPercent, s_.firstPercent); }
  int Complete(const UGasPercent& changed, UGasPercent& other) {
    const int c = changed.GetValue();
    if (c + other.GetValue() != 100 && c <= 100) {
      other = UGasPercent(static_cast<unsigned short>(100 - c));
      UpdateFields();
    }
    return 1;
  }
  CFlow& s_;
  CQdField* first_ = nullptr;
  CQdField* second_ = nullptr;
  CQdField* third_ = nullptr;
  CQdField* thirdSecond_ = nullptr;
  CQdCheckField* thirdSecondFlag_ = nullptr;
};

// Its OK never starts disabled, whatever the program's edit rights.
class CChangePressureStepEditor : public CNexilDialog {
 public:
  CChangePressureStepEditor(CChangePressureStep& s, const SStepEditRequest& r)
      : CNexilDialog(21057, r, false) {
    CQdRadioField* type = Radio(s.pressureType, 503, 504);
    CQdField* value = Number(500, s.pressure, 501, 502);
    CQdRadioField* valve = Radio(s.valvePosition, 505, 506);
    if (type && value) type->DisableWhenSelected(value, 503, false);
    if (type && valve) type->DisableWhenSelected(valve, 503, false);
    AddStaticField(kFlowingPressure, FormatTextWith(CStr(22362u), DMFCPressureFlowing(20.0).GetTextWithUnit()));
  }

 private:
  enum : int { kFlowingPressure = 507 };
};

class COutputEditor : public CNexilDialog {
 public:
  COutputEditor(COutput& s, const SStepEditRequest& r) : CNexilDialog(21058, r) {
    for (int i = 0; i < 4; ++i) Flag(s.outputs[static_cast<size_t>(i)], 104 + i);
    for (int i = 4; i < 8; ++i) Flag(s.outputs[static_cast<size_t>(i)], 100 + i - 4);
  }
};

class CValveEditor : public CNexilDialog {
 public:
  CValveEditor(CValve& s, const SStepEditRequest& r)
      : CNexilDialog(s.IsOptionOn(kOptionPressureChange) ? 21063 : 21062, r) {
    Radio(s.coldTrap, 108, 109);
    Radio(s.analysis, 110, 111);
    Radio(s.inject, 112, 113);
    if (!s.IsOptionOn(kOptionPressureChange)) Radio(s.vapor, 114, 115);
  }
};

class CTempRampEditor : public CNexilDialog {
 public:
  enum : int { kOptionRampControl = 6154, IDC_RAMP_CONTROL = 114 };
  CTempRampEditor(CTempRamp& s, const SStepEditRequest& r) : CNexilDialog(21059, r), s_(s) {
    CQdRadioField* type = Radio(s.rampType, 100, 103);
    CQdField* fields[] = {AddField(new CQdNumericEditField<short>(104, s.endTemperature, 105, 106)),
                          Number(107, s.rampRate, 108, 109), Number(110, s.holdTime, 111, 112)};
    if (type)
      for (CQdField* f : fields)
        if (f) type->DisableWhenSelected(f, 103, false);
    Flag(s.rampFlag, 113);
  }
  bool InitFields() override {
    const bool result = CNexilDialog::InitFields();
    if (!s_.IsOptionOn(kOptionRampControl)) ShowField(IDC_RAMP_CONTROL, false);
    return result;
  }

 private:
  CTempRamp& s_;
};

class CWaitEditor : public CNexilDialog {
 public:
  CWaitEditor(CWait& s, const SStepEditRequest& r) : CNexilDialog(21065, r) {
    CQdRadioField* type = Radio(s.waitType, 100, 106);
    CQdField* message = AddTextEditField(s.message, 80, 0, 110);
    CQdField* first = Number(107, s.firstTime);
    CQdField* second = Number(108, s.secondTime);
    CQdField* third = Number(109, s.thirdTime);
    CQdField* input = Word(111, s.inputNumber);
    // The baseline options matter only where the wait ends on the signal.
    CQdButtonField* baseline = BaselineButton(112, s.baseline);
    if (type && baseline)
      for (int id = 102; id <= 106; ++id) type->EnableWhenSelected(baseline, id, false);
    if (type) {
      if (message) type->EnableWhenSelected(message, 101, false);
      if (first) type->EnableWhenSelected(first, 100, false);
      if (second) type->EnableWhenSelected(second, 103, false);
      if (third) type->EnableWhenSelected(third, 105, false);
      if (input) type->EnableWhenSelected(input, 105, false);
      // The seventh kind is kept for the programs that hold it, never chosen anew.
      if (s.waitType != 6) type->ShowChoice(106, false);
    }
  }
};

class CDoseEditor : public CNexilDialog {
 public:
  CDoseEditor(CDose& s, const SStepEditRequest& r) : CNexilDialog(21064, r) {
    CQdRadioField* injection = Radio(s.injectionType, 100, 102);
    CQdRadioField* wait = Radio(s.waitType, 103, 105);
    BaselineButton(115, s.baseline);
    for (int i = 0; i < 3; ++i) {
      CQdField* f = Number(106 + i, s.times[static_cast<size_t>(i)], 0, 109 + i);
      if (wait && f) wait->EnableWhenSelected(f, 103 + i, false);
    }
    CQdField* volume = Number(112, s.injectionVolume, 113, 114);
    if (injection) {
      if (volume) injection->EnableWhenSelected(volume, 101, false);
      if (wait) injection->DisableWhenSelected(wait, 102, false);
      // A vapour injection waits as its program says: the times' units go grey too.
      unitsRule_ = [this, injection] {
        for (int id : {109, 110, 111})
          if (plat::Window* w = GetDlgItem(id)) w->EnableWindow(injection->GetValue() != 2);
      };
      injection->GetClickedServer().AddHandler(SEventRegistration{0, 0, [this](zEvent*) {
        unitsRule_();
        return 1;
      }, kEventClicked, this});
    }
  }
  bool InitFields() override {
    const bool result = CNexilDialog::InitFields();
    if (unitsRule_) unitsRule_();
    return result;
  }

 private:
  std::function<void()> unitsRule_;
};

class CZoneTempsEditor : public CNexilDialog {
 public:
  CZoneTempsEditor(CZoneTemps& s, const SStepEditRequest& r)
      : CNexilDialog(s.IsOptionOn(kOptionPressureChange) ? 21056 : 21055, r) {
    // The first zone is held to the zone limits whatever the value stored.
    if (auto* first = dynamic_cast<CQdNumericEditField<unsigned short>*>(Word(101, s.zones[0]))) {
      const CFmtNum& f = UZoneTemp().GetFmt();
      first->SetRange(static_cast<unsigned short>(f.minimum), static_cast<unsigned short>(f.maximum));
    }
    Word(102, s.filament);
    Word(103, s.zones[1]);
    Word(104, s.zones[2]);
    Word(105, s.zones[3]);
    if (s.IsOptionOn(kOptionPressureChange)) {
      Word(106, s.zones[4]);
    } else {
      Word(100, s.zones[5]);
      Word(107, s.vaporGenerator);
      Word(108, s.flask);
    }
  }
};

class CStartRecEditor : public CNexilDialog {
 public:
  CStartRecEditor(CStartRec& s, const SStepEditRequest& r) : CNexilDialog(21067, r) { Number(100, s.interval); }
};

class CStartRptEditor : public CNexilDialog {
 public:
  CStartRptEditor(CStartRpt& s, const SStepEditRequest& r) : CNexilDialog(21066, r) {
    CQdRadioField* type = Radio(s.repeatType, 100, 103);
    CQdField* fields[] = {Word(104, s.limits[0]), Word(105, s.limits[1]), Word(106, s.repeatNumber),
                          Word(107, s.limits[2])};
    if (type)
      for (int i = 0; i < 4; ++i)
        if (fields[i]) type->EnableWhenSelected(fields[i], 100 + i, false);
  }
};

class CDoneEditor : public CNexilDialog {
 public:
  CDoneEditor(CDone& s, const SStepEditRequest& r) : CNexilDialog(21049, r) {
    CQdCheckField* a = Flag(s.flagA, 100);
    CQdCheckField* b = Flag(s.flagB, 101);
    if (a && b) a->EnableWhenChecked(b, false);
    CQdCheckField* c = Flag(s.flagC, 102);
    CQdStaticField* note = AddStaticField(103, CStr());
    if (c && note) c->EnableWhenChecked(note, false);
    // The settings the instrument takes when the program ends; what their
    // dialogs accept is kept or undone with the closing step.
    EmbeddedButton(104, s.zones);
    EmbeddedButton(105, s.flow);
    EmbeddedButton(106, s.output);
  }
};

class CNewExperimentEditor : public CNexilDialog {
 public:
  enum : int {
    IDC_ZONES = 106,
    IDC_FLOW = 107,
    IDC_OUTPUT = 108,
    IDC_INTEGRATION = 109,
    IDC_STOICHIOMETRY = 113,
    IDC_FIRST_ON = 102,
    IDC_FIRST = 103,
    IDC_SECOND_ON = 104,
    IDC_SECOND = 105,
  };
  CNewExperimentEditor(CNewExperiment& s, const SStepEditRequest& r)
      : CNexilDialog(s.IsOptionOn(kOptionPressureChange) ? 21051 : 21050, r), s_(s) {
    AddTextEditField(s.name, 51, 0, 100);
    type_ = static_cast<CQdComboBoxField*>(AddField(new CQdComboBoxField(101)));
    if (type_) type_->GetSelChangedServer().AddHandler(kEventSelChanged, 0, 0, this, &CNewExperimentEditor::OnType);
    // The settings in force when the experiment starts, each in its own step's dialog.
    EmbeddedButton(IDC_ZONES, s.zones);
    EmbeddedButton(IDC_FLOW, s.flow);
    EmbeddedButton(IDC_OUTPUT, s.output);
    Button(IDC_INTEGRATION, &CNewExperimentEditor::OnIntegration);
    stoichiometry_ = Button(IDC_STOICHIOMETRY, &CNewExperimentEditor::OnStoichiometry);
    if (!s.IsOptionOn(kOptionPressureChange)) {
      first_ = Selection(IDC_FIRST, &CNewExperimentEditor::OnFirst);
      CQdCheckField* on = Flag(s.firstSelectionOn, IDC_FIRST_ON);
      if (on && first_) on->EnableWhenChecked(first_, false);
    }
    second_ = Selection(IDC_SECOND, &CNewExperimentEditor::OnSecond);
    CQdCheckField* on = Flag(s.secondSelectionOn, IDC_SECOND_ON);
    if (on && second_) on->EnableWhenChecked(second_, false);
    Flag(s.experimentFlag1, 110);
    Flag(s.experimentFlag2, 111);
  }
  bool InitFields() override {
    const bool result = CNexilDialog::InitFields();
    if (type_)
      for (unsigned t = 0; t <= 5; ++t)
        type_->AddItem(CStr(21421u + 2 * t), static_cast<int>(t), t == s_.experimentType);
    SNewExperimentChoices choices(s_.GetOwner());
    for (int i = 1; i <= SNewExperimentChoices::kCount; ++i) {
      if (!choices.IsOffered(i)) continue;
      const CStr text = choices.GetText(i);
      if (first_) first_->AddItem(text, i, i == s_.firstSelection);
      if (second_) second_->AddItem(text, i, i == s_.secondSelection);
    }
    if (stoichiometry_) stoichiometry_->Enable(s_.experimentType == CNewExperiment::kMetalType);
    return result;
  }

 private:
  using Handler = int (CNewExperimentEditor::*)(zEvent*);
  CQdButtonField* Button(int id, Handler handler) {
    CQdButtonField* b = AddButtonField(id);
    if (b) b->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, handler);
    return b;
  }
  CQdComboBoxField* Selection(int id, Handler handler) {
    auto* c = static_cast<CQdComboBoxField*>(AddField(new CQdComboBoxField(id)));
    if (c) c->GetSelChangedServer().AddHandler(kEventSelChanged, 0, 0, this, handler);
    return c;
  }
  // The chosen entry's number; the first entry's when none is chosen.
  static uint16_t Chosen(CQdComboBoxField& c) {
    const int sel = c.GetCurSel() >= 0 ? c.GetCurSel() : 0;
    return c.GetCount() > 0 ? static_cast<uint16_t>(c.GetItemData(sel)) : 1;
  }
  int OnType(zEvent*) {
    if (type_ && type_->GetCurSel() >= 0) s_.experimentType = static_cast<uint16_t>(type_->GetCurSel());
    if (stoichiometry_) stoichiometry_->Enable(s_.experimentType == CNewExperiment::kMetalType);
    return 1;
  }
  int OnFirst(zEvent*) {
    if (first_) s_.firstSelection = Chosen(*first_);
    return 1;
  }
  int OnSecond(zEvent*) {
    if (second_) s_.secondSelection = Chosen(*second_);
    return 1;
  }
  int OnIntegration(zEvent*) {
    EditIntegrationOptions(s_.integration, !editable_);
    return 1;
  }
  int OnStoichiometry(zEvent*) {
    EditStepStoichiometry(this, s_.metals, s_.GetMetalTableSource(), editable_);
    return 1;
  }
  CNewExperiment& s_;
  CQdComboBoxField* type_ = nullptr;
  CQdComboBoxField* first_ = nullptr;
  CQdComboBoxField* second_ = nullptr;
  CQdButtonField* stoichiometry_ = nullptr;
};

class CServiceTestEditor : public CNexilDialog {
 public:
  CServiceTestEditor(CServiceTest& s, const SStepEditRequest& r)
      : CNexilDialog(s.IsOptionOn(kOptionPressureChange) ? 21071 : 21070, r), s_(s) {
    const bool pressure = s.IsOptionOn(kOptionPressureChange);
    for (int g = 0; g < 3; ++g) Radio(s.selections[static_cast<size_t>(g)], 100 + 4 * g, 103 + 4 * g);
    for (int i = 0; i < 3; ++i) Flag(s.checks[static_cast<size_t>(i)], 112 + i);
    Word(125, s.rates[0]);
    if (!pressure) Word(127, s.rates[1]);
    Word(126, s.rates[2]);
    Word(128, s.rates[3]);
    Radio(s.coldTrap, 115, 116);
    Radio(s.analysis, 117, 118);
    Radio(s.inject, 119, 120);
    if (pressure) Radio(s.secondAnalysis, 123, 124);
    else Radio(s.vapor, 121, 122);
    Flag(s.checkD, 129);
    CQdCheckField* e = Flag(s.checkE, 130);
    // A unitless word of up to three digits.
    auto* n = AddPlainUShortEditField(131, s.number, 3, 0);
    if (n) n->SetRange(0, 999);
    if (e && n) e->EnableWhenChecked(n, false);
  }
  bool CanAccept() override {
    if (!CNexilDialog::CanAccept()) return false;
    // Each group's four flags follow its chosen button.
    for (int g = 0; g < 3; ++g) s_.Select(g, s_.selections[static_cast<size_t>(g)]);
    return true;
  }

 private:
  CServiceTest& s_;
};

class CGasLevelCalEditor : public CNexilDialog {
 public:
  CGasLevelCalEditor(CGasLevelCal& s, const SStepEditRequest& r) : CNexilDialog(21052, r) {
    AddTextEditField(s.name, 51, 0, 100);
    BrowsingGas(101, s.firstGas);
    BrowsingGas(102, s.secondGas);
    Word(103, s.firstRate);
    if (!s.IsOptionOn(kOptionPressureChange)) {
      CQdCheckField* flag = Flag(s.secondRateFlag, 104);
      CQdField* rate = Word(105, s.secondRate, 109);
      if (flag && rate) flag->EnableWhenChecked(rate, false);
    } else {
      // The pressure-change variant has no second rate: the controls go,
      // so nothing is typed into a field the step would not keep.
      hidden_ = {104, 105, 109, 110};
    }
    Flag(s.experimentFlag1, 115);
    Flag(s.experimentFlag2, 116);
    EmbeddedButton(106, s.zones);
    PrepFlowButton(107, s.flow);
    EmbeddedButton(108, s.output);
  }
  bool InitFields() override {
    // The base answers false once it has put the focus on a field.
    const bool result = CNexilDialog::InitFields();
    for (int id : hidden_) ShowField(id, false);
    return result;
  }

 private:
  std::vector<int> hidden_;
};

class CLoopCalEditor : public CNexilDialog {
 public:
  CLoopCalEditor(CLoopCal& s, const SStepEditRequest& r) : CNexilDialog(21054, r) {
    AddTextEditField(s.name, 51, 0, 100);
    BrowsingGas(101, s.firstGas);
    BrowsingGas(102, s.secondGas);
    Word(109, s.firstRate);
    Word(110, s.secondRate);
    Number(108, s.holdTime);
    Number(113, s.injectionVolume);
    Flag(s.experimentFlag1, 111);
    Flag(s.experimentFlag2, 112);
    EmbeddedButton(105, s.zones);
    PrepFlowButton(104, s.flow);
    EmbeddedButton(103, s.output);
  }
};

class CVaporCalEditor : public CNexilDialog {
 public:
  CVaporCalEditor(CVaporCal& s, const SStepEditRequest& r) : CNexilDialog(21053, r) {
    AddTextEditField(s.name, 51, 0, 100);
    BrowsingGas(102, s.firstGas);
    Word(104, s.firstRate);
    BrowsingGas(103, s.secondGas);
    Word(105, s.secondRate);
    Word(106, s.firstGenerator);
    Word(107, s.secondGenerator);
    Word(108, s.firstFlask);
    Word(109, s.secondFlask);
    Word(101, s.vaporSteps);
    Flag(s.experimentFlag1, 112);
    Flag(s.experimentFlag2, 113);
    EmbeddedButton(110, s.zones);
    EmbeddedButton(111, s.output);
  }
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

void InstallNexilStepEditors() {
  Install<CNewExperiment, CNewExperimentEditor>(kCodeNewExperiment);
  Install<CZoneTemps, CZoneTempsEditor>(kCodeZoneTemps);
  Install<COutput, COutputEditor>(kCodeOutput);
  Install<CFlow, CFlowEditor>(kCodeFlow);
  Install<CTempRamp, CTempRampEditor>(kCodeTempRamp);
  Install<CWait, CWaitEditor>(kCodeWait);
  Install<CDose, CDoseEditor>(kCodeDose);
  Install<CStartRec, CStartRecEditor>(kCodeStartRec);
  Install<CStartRpt, CStartRptEditor>(kCodeStartRpt);
  Install<CDone, CDoneEditor>(kCodeDone);
  Install<CValve, CValveEditor>(kCodeValve);
  Install<CChangePressureStep, CChangePressureStepEditor>(kCodeChangePressure);
  Install<CServiceTest, CServiceTestEditor>(kCodeServiceTest);
  Install<CGasLevelCal, CGasLevelCalEditor>(kCodeGasLevelCal);
  Install<CLoopCal, CLoopCalEditor>(kCodeLoopCal);
  Install<CVaporCal, CVaporCalEditor>(kCodeVaporCal);
}

}  // namespace NFlowNexil
