#include "chemi/dynamic/ui/VostrikStepEditors.h"

#include "adsorptive/ui/AdsorptiveCombos.h"
#include "chemi/dynamic/program/VostrikSteps.h"
#include "chemi/dynamic/ui/StepStoichiometry.h"
#include "forms/ButtonField.h"
#include "forms/CheckField.h"
#include "forms/QdComboField.h"
#include "forms/QdFormDialog.h"
#include "forms/QdNumericEditField.h"
#include "forms/RadioField.h"
#include "platform/ui/Application.h"

namespace NFlowVostrik {

namespace {

enum : int { IDC_NAME = 100, kFlowChemEditorTemplate = 21089, IDS_GASES_MISSING = 22714 };

class CStepEditDialog : public CMessageFormDlg {
 public:
  CStepEditDialog(int templateId, const SStepEditRequest& request, CStr* name = nullptr)
      : CMessageFormDlg(plat::GetMainWindow(), templateId,
                        !request.editable && !(name && request.ownerTemplateId == kFlowChemEditorTemplate)),
        editable_(request.editable),
        ownerTemplate_(request.ownerTemplateId),
        hasName_(name != nullptr) {
    if (name) AddTextEditField(*name, 51, 0, IDC_NAME);
  }
  bool InitFields() override {
    // The base answers false once it has put the focus on a field.
    const bool result = CMessageFormDlg::InitFields();
    // Opened from a sample's conditions without edit rights: only the label.
    if (!editable_ && hasName_ && ownerTemplate_ == kFlowChemEditorTemplate) {
      DisableAllFields();
      EnableField(IDC_NAME, true);
      EnableField(2, true);
    }
    return result;
  }

 protected:
  // A stored choice beyond the group starts at (and is stored as) the first.
  CQdRadioField* Radio(uint16_t& member, int firstId, int lastId) {
    if (member > static_cast<uint16_t>(lastId - firstId)) member = 0;
    return AddRadioField(reinterpret_cast<short&>(member), firstId, lastId);
  }
  CQdCheckField* Flag(uint16_t& member, int id) { return AddShortCheckField(reinterpret_cast<short&>(member), id); }
  void Gas(int id, GasDescription& gas) { AddGasDescriptionCombo(*this, id, gas, false); }
  CQdField* Number(int id, TFormattedNumeric<double>& q, int label = 0, int unit = 0) {
    return AddNumericEditField(id, q, label, unit);
  }
  // Refuses while a gas is missing, with the status text that says so.
  bool GasesChosen(std::initializer_list<const GasDescription*> gases) {
    for (const GasDescription* g : gases)
      if (g->IsDefault()) {
        ShowStatusText(CStr(IDS_GASES_MISSING));
        return false;
      }
    return true;
  }
  bool editable_;
  int ownerTemplate_;
  bool hasName_;
};

class CGasCalEditor : public CStepEditDialog {
 public:
  CGasCalEditor(CGasCalStep& s, const SStepEditRequest& r) : CStepEditDialog(21074, r, &s.label), s_(s) {
    Gas(101, s.firstGas);
    Number(102, s.flowRate, 103, 104);
    Gas(112, s.secondGas);
    Number(192, s.concentration, 193, 194);
    Flag(s.trigger, 501);
    Number(146, s.filamentTemperature, 147, 144);
  }
  bool CanAccept() override {
    if (!GasesChosen({&s_.firstGas, &s_.secondGas})) return false;
    if (s_.firstGas.GetMnemonic().CollateNoCase(s_.secondGas.GetMnemonic()) == 0) {
      ShowStatusText(CStr(22716u));
      return false;
    }
    return CStepEditDialog::CanAccept();
  }

 private:
  CGasCalStep& s_;
};

class CLoopCalEditor : public CStepEditDialog {
 public:
  CLoopCalEditor(CLoopCalStep& s, const SStepEditRequest& r) : CStepEditDialog(21075, r, &s.label), s_(s) {
    Gas(101, s.firstGas);
    Number(102, s.firstFlowRate, 103, 104);
    Gas(112, s.secondGas);
    Flag(s.trigger, 501);
    Number(146, s.filamentTemperature, 147, 144);
    Number(195, s.holdTime, 199, 200);
    AddField(new CQdNumericEditField<unsigned short>(196, injections_, 198, 0));
  }
  bool CanAccept() override {
    if (!GasesChosen({&s_.firstGas, &s_.secondGas})) return false;
    if (s_.firstFlowRate.Format() == s_.firstFlowRate.GetFmt().Format(0)) {
      ShowStatusText(CStr(IDS_GASES_MISSING));
      return false;
    }
    if (!CStepEditDialog::CanAccept()) return false;
    s_.injectionCount = injections_.GetValue();
    return true;
  }

 private:
  CLoopCalStep& s_;
  UInjectionCount injections_{s_.injectionCount};
};

class CExperimentEditor : public CStepEditDialog {
 public:
  CExperimentEditor(CExperimentStep& s, const SStepEditRequest& r) : CStepEditDialog(21086, r, &s.label), s_(s) {
    type_ = static_cast<CQdComboBoxField*>(AddField(new CQdComboBoxField(101)));
    if (type_) type_->GetSelChangedServer().AddHandler(kEventSelChanged, 0, 0, this, &CExperimentEditor::OnType);
    CQdCheckField* detector = Flag(s.detectorOn, 218);
    CQdField* filament = Number(146, s.filamentTemperature, 147, 144);
    if (detector && filament) detector->EnableWhenChecked(filament, false);
    stoichiometry_ = AddButtonField(kStoichiometry);
    if (stoichiometry_)
      stoichiometry_->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, &CExperimentEditor::OnStoichiometry);
  }
  bool InitFields() override {
    const bool result = CStepEditDialog::InitFields();
    if (type_)
      for (int i = 0; i < 3; ++i) type_->AddItem(CStr(22086u + static_cast<unsigned>(i)), i, i == s_.experimentType);
    OnType(nullptr);
    return result;
  }

 private:
  int OnType(zEvent*) {
    if (type_ && type_->GetCurSel() >= 0) s_.experimentType = static_cast<uint16_t>(type_->GetCurSel());
    // Only the experiment that uses the sample's metals has a stoichiometry.
    if (stoichiometry_) stoichiometry_->Enable(s_.experimentType == kMetalType);
    return 1;
  }
  int OnStoichiometry(zEvent*) {
    EditStepStoichiometry(this, s_.metals, s_.GetMetalTableSource(), editable_);
    return 1;
  }
  enum : int { kStoichiometry = 113 };
  enum : uint16_t { kMetalType = 1 };
  CQdButtonField* stoichiometry_ = nullptr;
  CExperimentStep& s_;
  CQdComboBoxField* type_ = nullptr;
};

class CTerminationEditor : public CStepEditDialog {
 public:
  CTerminationEditor(CTerminationStep& s, const SStepEditRequest& r) : CStepEditDialog(21073, r), s_(s) {
    Flag(s.optionFlag, 502);
    Gas(101, s.firstGas);
    Number(102, s.firstFlowRate, 103, 104);
    Gas(112, s.secondGas);
    CQdCheckField* detector = Flag(s.detectorOn, 218);
    Flag(s.trigger, 501);
    CQdField* filament = Number(146, s.filamentTemperature, 147, 144);
    if (detector && filament) detector->EnableWhenChecked(filament, false);
  }
  bool CanAccept() override {
    if (!CStepEditDialog::CanAccept()) return false;
    // The detector stays on after the program only while a first gas flows.
    if (s_.firstGas.IsDefault() || s_.firstFlowRate.GetValue() <= 0) s_.detectorOn = 0;
    return true;
  }

 private:
  CTerminationStep& s_;
};

class CFlowRampEditor : public CStepEditDialog {
 public:
  CFlowRampEditor(CFlowRampStep& s, const SStepEditRequest& r) : CStepEditDialog(21076, r) {
    Gas(101, s.gas);
    Number(102, s.flowRate, 103, 104);
    Number(208, s.duration, 209, 210);
    Number(211, s.targetTemperature, 212, 213);
    Number(214, s.heatingRate, 215, 216);
    Flag(s.trigger, 501);
  }
};

class CGasFlowEditor : public CStepEditDialog {
 public:
  CGasFlowEditor(CGasFlowStep& s, const SStepEditRequest& r) : CStepEditDialog(21077, r), s_(s) {
    Gas(101, s.firstGas);
    Number(102, s.firstFlowRate, 103, 104);
    Gas(112, s.secondGas);
    Radio(s.coldTrap, 123, 124);
    Radio(s.loopValve, 125, 126);
  }
  bool InitFields() override {
    // A blend opens with the third valve open, the loop closed and the
    // second flow making up the mix percentage.
    s_.ApplyBlending();
    return CStepEditDialog::InitFields();
  }
  bool CanAccept() override {
    if (s_.blending && !GasesChosen({&s_.firstGas, &s_.secondGas})) return false;
    if (!CStepEditDialog::CanAccept()) return false;
    s_.ApplyBlending();
    return true;
  }

 private:
  CGasFlowStep& s_;
};

class CSetDetectorEditor : public CStepEditDialog {
 public:
  CSetDetectorEditor(CSetDetectorStep& s, const SStepEditRequest& r) : CStepEditDialog(21078, r) {
    CQdCheckField* detector = Flag(s.detectorOn, 218);
    CQdField* filament = Number(146, s.filamentTemperature, 147, 144);
    if (detector && filament) detector->EnableWhenChecked(filament, false);
  }
};

class CSetValvesEditor : public CStepEditDialog {
 public:
  CSetValvesEditor(CSetValvesStep& s, const SStepEditRequest& r) : CStepEditDialog(21079, r) {
    Radio(s.coldTrap, 123, 124);
    Radio(s.loopValve, 125, 126);
  }
};

class CSetTriggerEditor : public CStepEditDialog {
 public:
  CSetTriggerEditor(CSetTriggerStep& s, const SStepEditRequest& r) : CStepEditDialog(21081, r) { Flag(s.trigger, 501); }
};

class CTempRampEditor : public CStepEditDialog {
 public:
  CTempRampEditor(CTempRampStep& s, const SStepEditRequest& r) : CStepEditDialog(21084, r) {
    CQdRadioField* type = Radio(s.rampType, 100, 102);
    CQdField* fields[] = {Number(103, s.targetTemperature, 104, 105), Number(106, s.heatingRate, 107, 108),
                          Number(109, s.holdTime, 110, 111)};
    // The kind without values leaves the three values as they are, unused.
    if (type)
      for (CQdField* f : fields)
        if (f) type->DisableWhenSelected(f, 102, false);
  }
};

class CDoseEditor : public CStepEditDialog {
 public:
  CDoseEditor(CDoseStep& s, const SStepEditRequest& r) : CStepEditDialog(21082, r) {
    Radio(s.injectionType, 123, 124);
    CQdRadioField* wait = Radio(s.waitAfterInjection, 116, 118);
    for (int i = 0; i < 3; ++i) {
      CQdField* f = AddNumericEditField(119 + i, s.holdTimes[static_cast<size_t>(i)], 0, 0);
      if (wait && f) wait->EnableWhenSelected(f, 116 + i, false);
    }
  }
};

class CWaitEditor : public CStepEditDialog {
 public:
  CWaitEditor(CWaitStep& s, const SStepEditRequest& r) : CStepEditDialog(21085, r) {
    if (s.waitType > 4) s.waitType = 0;
    CQdRadioField* type = AddRadioField(reinterpret_cast<int&>(s.waitType), 115, 119);
    CQdField* first = AddNumericEditField(122, s.firstHoldTime, 0, 0);
    CQdField* message = AddTextEditField(s.message, 200, 0, 120);
    CQdField* second = AddNumericEditField(123, s.secondHoldTime, 0, 0);
    if (type) {
      if (first) type->EnableWhenSelected(first, 115, false);
      if (message) type->EnableWhenSelected(message, 116, false);
      if (second) type->EnableWhenSelected(second, 118, false);
    }
  }
};

class CStartRecordEditor : public CStepEditDialog {
 public:
  CStartRecordEditor(CStartRecordStep& s, const SStepEditRequest& r) : CStepEditDialog(21080, r) {
    Number(100, s.interval, 101, 102);
  }
};

class CStartRepeatEditor : public CStepEditDialog {
 public:
  CStartRepeatEditor(CStartRepeatStep& s, const SStepEditRequest& r) : CStepEditDialog(21083, r), s_(s) {
    CQdRadioField* type = Radio(s.repeatType, 100, 103);
    for (size_t i = 0; i < counts_.size(); ++i) {
      counts_[i] = URepeatMax(s.counts[i]);
      auto* f = new CQdNumericEditField<unsigned short>(104 + 2 * static_cast<int>(i), counts_[i],
                                                       105 + 2 * static_cast<int>(i), 0);
      AddField(f);
      if (type) type->EnableWhenSelected(f, 100 + static_cast<int>(i), false);
    }
  }
  bool CanAccept() override {
    if (!CStepEditDialog::CanAccept()) return false;
    for (size_t i = 0; i < counts_.size(); ++i) s_.counts[i] = counts_[i].GetValue();
    return true;
  }

 private:
  CStartRepeatStep& s_;
  std::array<URepeatMax, 4> counts_{};
};

// In front of the dialog of the other family that uses the same code.
template <class Step, class Dialog>
void Install(uint16_t code) {
  const CChemLibTaskBase::DialogRunner* found = CChemLibTaskBase::FindDialogRunner(code);
  CChemLibTaskBase::DialogRunner other = found ? *found : CChemLibTaskBase::DialogRunner();
  CChemLibTaskBase::SetDialogRunner(code, [other](CChemLibTaskBase& step, const SStepEditRequest& request) {
    if (auto* s = dynamic_cast<Step*>(&step)) {
      Dialog dialog(*s, request);
      return dialog.RunModal();
    }
    return other ? other(step, request) : false;
  });
}

}  // namespace

void InstallVostrikStepEditors() {
  Install<CGasCalStep, CGasCalEditor>(kCodeGasCal);
  Install<CLoopCalStep, CLoopCalEditor>(kCodeLoopCal);
  Install<CExperimentStep, CExperimentEditor>(kCodeExperiment);
  Install<CTerminationStep, CTerminationEditor>(kCodeTermination);
  Install<CFlowRampStep, CFlowRampEditor>(kCodeFlowRamp);
  Install<CGasFlowStep, CGasFlowEditor>(kCodeGasFlow);
  Install<CSetDetectorStep, CSetDetectorEditor>(kCodeSetDetector);
  Install<CSetValvesStep, CSetValvesEditor>(kCodeSetValves);
  Install<CDoseStep, CDoseEditor>(kCodeDose);
  Install<CStartRecordStep, CStartRecordEditor>(kCodeStartRecord);
  Install<CStartRepeatStep, CStartRepeatEditor>(kCodeStartRepeat);
  Install<CSetTriggerStep, CSetTriggerEditor>(kCodeSetTrigger);
  Install<CTempRampStep, CTempRampEditor>(kCodeTempRamp);
  Install<CWaitStep, CWaitEditor>(kCodeWait);
}

}  // namespace NFlowVostrik
