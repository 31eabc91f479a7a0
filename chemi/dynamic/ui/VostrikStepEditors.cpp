#include "chemi/dynamic/ui/VostrikStepEditors.h"

#include <algorithm>
#include <cmath>

#include "adsorptive/ui/AdsorptiveCombos.h"
#include "chemi/dynamic/program/VostrikSteps.h"
#include "chemi/dynamic/ui/StepStoichiometry.h"
#include "chemi/dynamic/ui/StoParamEditor.h"
#include "core/FormatText.h"
#include "forms/ButtonField.h"
#include "forms/CheckField.h"
#include "forms/QdComboField.h"
#include "forms/QdFormDialog.h"
#include "forms/QdNumericEditField.h"
#include "forms/RadioField.h"
#include "forms/RedrawLock.h"
#include "forms/StaticField.h"
#include "platform/ui/Application.h"

namespace NFlowVostrik {

enum : int { IDC_NAME = 100, IDC_CANCEL = 2, kFlowChemEditorTemplate = 21089 };
enum : unsigned { IDS_GASES_MISSING = 22714, IDS_BOTH_BLENDS = 22715, IDS_SAME_GAS = 22716 };

// A gas combo of the step dialogs whose error says what is wrong with the
// choice (a missing gas, the same gas twice, two blends) when it has the
// focus, as the status line did when the choice was made.
class CStepGasCombo : public CGasDescriptionComboBox {
 public:
  CStepGasCombo(int controlId, GasDescription* gas) : CGasDescriptionComboBox(controlId, gas, true) {}
  void SetError(bool error, const CStr& reason) {
    reason_ = reason;
    if (!error) {
      CQdField::SetError(true);
      return;
    }
    CQdField::SetError(false, 4);
    SetErrorText(4);
  }
  void SetErrorText(int code) override {
    if (code == 4 && !reason_.IsEmpty()) errorText_ = reason_;
    else CGasDescriptionComboBox::SetErrorText(code);
  }

 private:
  CStr reason_;
};

// The dialog base of the family's steps. Opened from a sample's conditions
// (form 21089) without edit rights, a step with a label lets only that label
// be changed; otherwise a step that may not be changed is shown read-only.
class CStepEditDialog : public CMessageFormDlg {
 public:
  CStepEditDialog(int templateId, CVostrikxxTask& step, const SStepEditRequest& request, CStr* name = nullptr,
                  bool showAtOnce = true)
      : CMessageFormDlg(plat::GetMainWindow(), templateId, ReadOnlyState(request, name != nullptr), showAtOnce),
        editable_(request.editable),
        ownerTemplate_(request.ownerTemplateId),
        readOnly_(ReadOnlyState(request, name != nullptr)),
        showAtOnce_(showAtOnce),
        step_(step) {
    if (name) nameField_ = AddTextEditField(*name, 51, 0, IDC_NAME);
  }
  bool InitFields() override {
    // The base answers false once it has put the focus on a field.
    const bool result = CMessageFormDlg::InitFields();
    if (readOnly_) {
      DisableAllFields();
      EnableField(IDC_CANCEL, true);
    }
    return result;
  }
  bool IsReadOnly() const { return readOnly_; }

  // A calibration or experiment opened from a sample's conditions without
  // edit rights: only its label stays open (OK opens once it is typed in).
  void ApplyNameOnlyMode() {
    if (readOnly_ || !nameField_ || ownerTemplate_ != kFlowChemEditorTemplate || editable_) return;
    DisableAllFields();
    nameField_->Enable(true);
    EnableField(IDC_CANCEL, true);
  }

  // The smallest flow a flow field of the calibrations and the gas flow
  // accepts: one unit of its last shown decimal, at least its format's minimum.
  static double MinimumFlow(const TFormattedNumeric<double>& flow) {
    const int decimals = std::max(0, flow.GetDisplayFormat().decimals);
    return std::max(std::pow(0.1, decimals), flow.GetFmt().minimum);
  }

 protected:
  static bool ReadOnlyState(const SStepEditRequest& r, bool hasName) {
    if (hasName && r.ownerTemplateId == kFlowChemEditorTemplate) return false;
    return !r.editable;
  }
  // A stored choice beyond the group starts at (and is stored as) the first.
  CQdRadioField* Radio(uint16_t& member, int firstId, int lastId) {
    if (member > static_cast<uint16_t>(lastId - firstId)) member = 0;
    return AddRadioField(reinterpret_cast<short&>(member), firstId, lastId);
  }
  CQdCheckField* Flag(uint16_t& member, int id) { return AddShortCheckField(reinterpret_cast<short&>(member), id); }
  CQdNumericEditField<double>* Number(int id, TFormattedNumeric<double>& q, int label = 0, int unit = 0) {
    return AddNumericEditField(id, q, label, unit);
  }
  // A gas combo of the family, with a handler on its choice when given.
  template <class D>
  CStepGasCombo* Gas(int id, GasDescription& gas, int (D::*handler)(zEvent*) = nullptr) {
    // The combo keeps its browse entry: a gas file kept elsewhere (the
    // program's standard gases) is chosen and added from there.
    auto* combo = static_cast<CStepGasCombo*>(AddField(new CStepGasCombo(id, &gas)));
    PrepareGasCombo(combo);
    if (combo && handler)
      combo->GetSelChangedServer().AddHandler(kEventSelChanged, 0, 0, static_cast<D*>(this), handler);
    return combo;
  }
  CStepGasCombo* Gas(int id, GasDescription& gas) { return Gas<CStepEditDialog>(id, gas, nullptr); }
  // The steps' gases are plain gases: no vapour, no gas of another dosing.
  static void PrepareGasCombo(CGasDescriptionComboBox* combo) {
    if (combo) combo->AddAttributeFilter(11, CStr(u"0"), true);
  }
  template <class D>
  void OnValueChange(CQdField* field, int (D::*handler)(zEvent*)) {
    if (auto* edit = dynamic_cast<CQdEditField*>(field))
      edit->GetChangedServer().AddHandler(kEventChanged, 0, 0, static_cast<D*>(this), handler);
  }
  // A range that follows the gases and flows: the value shown is checked
  // against it at once, so OK stays disabled while it lies outside.
  static void SetFlowRange(CQdNumericEditField<double>* field, double lower, double upper) {
    if (!field) return;
    field->SetRange(lower, upper);
    if (!field->GetWnd()) return;
    double typed = 0;
    const int code = field->ParseText(typed);
    if (code == 2) field->SetError(false, 2);
    else if (field->GetErrorCode() == 2) field->SetError(true);
    field->SetErrorText(field->GetErrorCode());
  }
  static void SetComboError(CStepGasCombo* combo, bool error, unsigned reason = IDS_GASES_MISSING) {
    if (combo) combo->SetError(error, CStr(reason));
  }
  void EnableIfEditable(CQdField* field, bool enable) {
    if (field && !readOnly_ && editable_) field->Enable(enable);
  }
  void ShowAtEnd() {
    if (!showAtOnce_) ShowWindow(true);
  }

  bool editable_;
  int ownerTemplate_;
  bool readOnly_;
  bool showAtOnce_;
  CQdField* nameField_ = nullptr;
  CVostrikxxTask& step_;
};

// ---------------------------------------------------------------- calibrations

class CGasCalStepEditor : public CStepEditDialog {
 public:
  CGasCalStepEditor(CGasCalStep& s, const SStepEditRequest& r)
      : CStepEditDialog(21074, s, r, &s.label, false), s_(s), minimumFlow_(MinimumFlow(s.flowRate)) {
    first_ = Gas(101, s.firstGas, &CGasCalStepEditor::OnGasOrFlowChanged);
    flow_ = Number(102, s.flowRate, 103, 104);
    if (flow_) flow_->SetRange(0.01, s.flowRate.GetFmt().maximum);
    OnValueChange(flow_, &CGasCalStepEditor::OnGasOrFlowChanged);
    second_ = Gas(112, s.secondGas, &CGasCalStepEditor::OnGasOrFlowChanged);
    concentration_ = Number(192, s.concentration, 193, 194);
    if (concentration_) concentration_->SetRange(1.0, 100.0);
    OnValueChange(concentration_, &CGasCalStepEditor::OnGasOrFlowChanged);
    Flag(s.trigger, 501);
    Number(146, s.filamentTemperature, 147, 144);
  }
  bool InitFields() override {
    const bool result = CStepEditDialog::InitFields();
    OnGasOrFlowChanged(nullptr);
    ApplyNameOnlyMode();
    ShowAtEnd();
    return result;
  }
  int OnGasOrFlowChanged(zEvent*) {
    CRedrawLock lock(GetWnd());
    SetFlowRange(flow_, minimumFlow_, s_.firstGas.GetMFCGasConstant() * 200.0);
    // At a high carrier flow the blend cannot reach a high concentration.
    const double flow = s_.flowRate.GetValue();
    SetFlowRange(concentration_, 1.0, std::min(100.0, 100.0 * 20.0 / (flow + 20.0)));
    const bool g1 = !s_.firstGas.IsDefault(), g2 = !s_.secondGas.IsDefault();
    EnableIfEditable(flow_, g1);
    EnableIfEditable(concentration_, g2);
    const bool blends = s_.firstGas.IsValidBlend() && s_.secondGas.IsValidBlend();
    const bool same = s_.firstGas.GetMnemonic().CollateNoCase(s_.secondGas.GetMnemonic()) == 0;
    unsigned status = 0;
    if (blends) status = IDS_BOTH_BLENDS;
    if (same) status = IDS_SAME_GAS;
    if (!g1 || !g2) status = IDS_GASES_MISSING;
    SetComboError(first_, blends || same || !g1, g1 ? status : IDS_GASES_MISSING);
    SetComboError(second_, blends || same || !g2, g2 ? status : IDS_GASES_MISSING);
    UpdateFields();
    if (status) ShowStatusText(CStr(status));
    return 1;
  }
  bool CanAccept() override {
    if (s_.firstGas.IsDefault() || s_.secondGas.IsDefault()) {
      ShowStatusText(CStr(IDS_GASES_MISSING));
      return false;
    }
    return CStepEditDialog::CanAccept();
  }

 private:
  CGasCalStep& s_;
  double minimumFlow_;
  CStepGasCombo* first_ = nullptr;
  CStepGasCombo* second_ = nullptr;
  CQdNumericEditField<double>* flow_ = nullptr;
  CQdNumericEditField<double>* concentration_ = nullptr;
};

class CLoopCalStepEditor : public CStepEditDialog {
 public:
  CLoopCalStepEditor(CLoopCalStep& s, const SStepEditRequest& r)
      : CStepEditDialog(21075, s, r, &s.label, false), s_(s), minimumFlow_(MinimumFlow(s.firstFlowRate)) {
    first_ = Gas(101, s.firstGas, &CLoopCalStepEditor::OnGasOrFlowChanged);
    flow_ = Number(102, s.firstFlowRate, 103, 104);
    OnValueChange(flow_, &CLoopCalStepEditor::OnGasOrFlowChanged);
    second_ = Gas(112, s.secondGas, &CLoopCalStepEditor::OnGasOrFlowChanged);
    Flag(s.trigger, 501);
    Number(146, s.filamentTemperature, 147, 144);
    Number(195, s.holdTime, 199, 200);
    auto* count = new CQdNumericEditField<unsigned short>(196, injections_, 198, 0);
    count->SetRange(3, 10);
    AddField(count);
  }
  bool InitFields() override {
    const bool result = CStepEditDialog::InitFields();
    OnGasOrFlowChanged(nullptr);
    ApplyNameOnlyMode();
    ShowAtEnd();
    return result;
  }
  int OnGasOrFlowChanged(zEvent*) {
    CRedrawLock lock(GetWnd());
    SetFlowRange(flow_, minimumFlow_, s_.firstGas.GetMFCGasConstant() * 200.0);
    const bool g1 = !s_.firstGas.IsDefault(), g2 = !s_.secondGas.IsDefault();
    EnableIfEditable(flow_, g1);
    SetComboError(first_, !g1);
    SetComboError(second_, !g2);
    UpdateFields();
    if (!g1 || !g2) ShowStatusText(CStr(IDS_GASES_MISSING));
    return 1;
  }
  bool CanAccept() override {
    if (s_.firstGas.IsDefault() || s_.secondGas.IsDefault() ||
        s_.firstFlowRate.Format() == s_.firstFlowRate.GetFmt().Format(0)) {
      ShowStatusText(CStr(IDS_GASES_MISSING));
      return false;
    }
    if (!CStepEditDialog::CanAccept()) return false;
    s_.injectionCount = injections_.GetValue();
    return true;
  }

 private:
  CLoopCalStep& s_;
  double minimumFlow_;
  UInjectionCount injections_{s_.injectionCount};
  CStepGasCombo* first_ = nullptr;
  CStepGasCombo* second_ = nullptr;
  CQdNumericEditField<double>* flow_ = nullptr;
};

// ---------------------------------------------------------------- experiment, termination

class CExperimentStepEditor : public CStepEditDialog {
 public:
  CExperimentStepEditor(CExperimentStep& s, const SStepEditRequest& r)
      : CStepEditDialog(21086, s, r, &s.label, false), s_(s) {
    type_ = static_cast<CQdComboBoxField*>(AddField(new CQdComboBoxField(101)));
    if (type_) type_->GetSelChangedServer().AddHandler(kEventSelChanged, 0, 0, this, &CExperimentStepEditor::OnTypeChanged);
    CQdCheckField* detector = Flag(s.detectorOn, 218);
    CQdField* filament = Number(146, s.filamentTemperature, 147, 144);
    if (detector && filament) detector->EnableWhenChecked(filament, false);
    stoichiometry_ = AddButtonField(kStoichiometry);
    if (stoichiometry_)
      stoichiometry_->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, &CExperimentStepEditor::OnEditStoichiometry);
  }
  bool InitFields() override {
    const bool result = CStepEditDialog::InitFields();
    if (type_)
      for (int i = 0; i < 3; ++i) type_->AddItem(CStr(22086u + static_cast<unsigned>(i)), i, i == s_.experimentType);
    ApplyNameOnlyMode();
    OnTypeChanged(nullptr);
    ShowAtEnd();
    return result;
  }
  int OnTypeChanged(zEvent*) {
    if (type_ && type_->GetCurSel() >= 0) s_.experimentType = static_cast<uint16_t>(type_->GetCurSel());
    // Only the experiment that uses the sample's metals has a stoichiometry.
    if (stoichiometry_) stoichiometry_->Enable(s_.experimentType == kMetalType);
    return 1;
  }
  int OnEditStoichiometry(zEvent*) {
    EditStepStoichiometry(this, s_.metals, s_.GetMetalTableSource(), editable_ && !readOnly_,
                          [](StoParamEditor& editor) {
                            // The stoichiometry names plain gases only, as the step's gas lists do.
                            editor.UpdateBrowseCombos(11, FormatTextWith(CStr(u"%d"), 0), true);
                          });
    return 1;
  }

 private:
  enum : int { kStoichiometry = 113 };
  enum : uint16_t { kMetalType = 1 };
  CQdButtonField* stoichiometry_ = nullptr;
  CExperimentStep& s_;
  CQdComboBoxField* type_ = nullptr;
};

class CTerminationStepEditor : public CStepEditDialog {
 public:
  CTerminationStepEditor(CTerminationStep& s, const SStepEditRequest& r)
      : CStepEditDialog(21073, s, r, nullptr, false), s_(s) {
    Flag(s.optionFlag, 502);
    Gas(101, s.firstGas, &CTerminationStepEditor::OnGasOrFlowChanged);
    flow_ = Number(102, s.firstFlowRate, 103, 104);
    OnValueChange(flow_, &CTerminationStepEditor::OnGasOrFlowChanged);
    Gas(112, s.secondGas, &CTerminationStepEditor::OnGasOrFlowChanged);
    detector_ = Flag(s.detectorOn, 218);
    Flag(s.trigger, 501);
    filament_ = Number(146, s.filamentTemperature, 147, 144);
    if (detector_ && filament_) detector_->EnableWhenChecked(filament_, false);
  }
  bool InitFields() override {
    const bool result = CStepEditDialog::InitFields();
    OnGasOrFlowChanged(nullptr);
    ShowAtEnd();
    return result;
  }
  // The detector can stay on after the program only while a first gas
  // flows at a positive rate.
  int OnGasOrFlowChanged(zEvent*) {
    CRedrawLock lock(GetWnd());
    SetFlowRange(flow_, 0.0, s_.firstGas.GetMFCGasConstant() * 200.0);
    if (!readOnly_) {
      const bool g1 = !s_.firstGas.IsDefault();
      const bool flowing = g1 && s_.firstFlowRate.GetValue() > 0;
      if (flow_) flow_->Enable(g1);
      if (!flowing) s_.detectorOn = 0;
      if (detector_) detector_->Enable(flowing);
      if (filament_) filament_->Enable(flowing && s_.detectorOn != 0);
    }
    UpdateFields();
    return 1;
  }
  bool CanAccept() override {
    if (!CStepEditDialog::CanAccept()) return false;
    if (s_.firstGas.IsDefault() || s_.firstFlowRate.GetValue() <= 0) s_.detectorOn = 0;
    return true;
  }

 private:
  CTerminationStep& s_;
  CQdNumericEditField<double>* flow_ = nullptr;
  CQdCheckField* detector_ = nullptr;
  CQdField* filament_ = nullptr;
};

// ---------------------------------------------------------------- gas flow, flow ramp, valves

class CFlowRampStepEditor : public CStepEditDialog {
 public:
  CFlowRampStepEditor(CFlowRampStep& s, const SStepEditRequest& r)
      : CStepEditDialog(21076, s, r, nullptr, false), s_(s) {
    Gas(101, s.gas, &CFlowRampStepEditor::OnGasChanged);
    AddStaticField(105, CStr(kNoteId));
    flow_ = Number(102, s.flowRate, 103, 104);
    Number(208, s.duration, 209, 210);
    Number(211, s.targetTemperature, 212, 213);
    Number(214, s.heatingRate, 215, 216);
    Flag(s.trigger, 501);
  }
  bool InitFields() override {
    const bool result = CStepEditDialog::InitFields();
    OnGasChanged(nullptr);
    ShowAtEnd();
    return result;
  }
  int OnGasChanged(zEvent*) {
    CRedrawLock lock(GetWnd());
    SetFlowRange(flow_, 0.0, s_.gas.GetMFCGasConstant() * 200.0);
    if (!readOnly_ && flow_) flow_->Enable(!s_.gas.IsDefault());
    UpdateFields();
    return 1;
  }

 private:
  enum : unsigned { kNoteId = 22726 };
  CFlowRampStep& s_;
  CQdNumericEditField<double>* flow_ = nullptr;
};

class CGasFlowStepEditor : public CStepEditDialog {
 public:
  CGasFlowStepEditor(CGasFlowStep& s, const SStepEditRequest& r)
      : CStepEditDialog(21077, s, r, nullptr, false), s_(s), minimumFlow_(MinimumFlow(s.firstFlowRate)) {
    first_ = Gas(101, s.firstGas, &CGasFlowStepEditor::OnGasOrFlowChanged);
    flow_ = Number(102, s.firstFlowRate, 103, 104);
    OnValueChange(flow_, &CGasFlowStepEditor::OnGasOrFlowChanged);
    second_ = Gas(112, s.secondGas, &CGasFlowStepEditor::OnGasOrFlowChanged);
    Radio(s.coldTrap, 123, 124);
    Radio(s.loopValve, 125, 126);
  }
  bool InitFields() override {
    const bool result = CStepEditDialog::InitFields();
    OnGasOrFlowChanged(nullptr);
    ShowAtEnd();
    return result;
  }
  int OnGasOrFlowChanged(zEvent*) {
    CRedrawLock lock(GetWnd());
    const bool g1 = !s_.firstGas.IsDefault(), g2 = !s_.secondGas.IsDefault();
    if (s_.blending) {
      // The second gas is blended into the first at the mix percentage: the
      // first flow must keep the second's controller within its range.
      const double p = std::max(s_.mixPercentage.GetValue() / 100.0, 0.01);
      const double m = s_.secondGas.GetMFCGasConstant();
      const double lower = std::max(minimumFlow_, 0.2 * m / p - 0.2 * m);
      const double upper = std::max(lower, 20.0 * m / p - 20.0 * m);
      SetFlowRange(flow_, lower, upper);
      s_.ApplyBlending();
      SetComboError(first_, !g1);
      SetComboError(second_, !g2);
    } else {
      SetFlowRange(flow_, 0.0, s_.firstGas.GetMFCGasConstant() * 200.0);
      SetComboError(first_, false);
      SetComboError(second_, false);
    }
    if (!readOnly_ && flow_) flow_->Enable(g1);
    UpdateFields();
    if (s_.blending && (!g1 || !g2)) ShowStatusText(CStr(IDS_GASES_MISSING));
    return 1;
  }
  bool CanAccept() override {
    if (s_.blending && (s_.firstGas.IsDefault() || s_.secondGas.IsDefault())) {
      ShowStatusText(CStr(IDS_GASES_MISSING));
      return false;
    }
    if (!CStepEditDialog::CanAccept()) return false;
    s_.ApplyBlending();
    return true;
  }

 private:
  CGasFlowStep& s_;
  double minimumFlow_;
  CStepGasCombo* first_ = nullptr;
  CStepGasCombo* second_ = nullptr;
  CQdNumericEditField<double>* flow_ = nullptr;
};

class CSetValvesStepEditor : public CStepEditDialog {
 public:
  CSetValvesStepEditor(CSetValvesStep& s, const SStepEditRequest& r) : CStepEditDialog(21079, s, r) {
    Radio(s.coldTrap, 123, 124);
    Radio(s.loopValve, 125, 126);
  }
};

// ---------------------------------------------------------------- detector, trigger, ramp

class CSetDetectorStepEditor : public CStepEditDialog {
 public:
  CSetDetectorStepEditor(CSetDetectorStep& s, const SStepEditRequest& r) : CStepEditDialog(21078, s, r) {
    CQdCheckField* detector = Flag(s.detectorOn, 218);
    CQdField* filament = Number(146, s.filamentTemperature, 147, 144);
    if (detector && filament) detector->EnableWhenChecked(filament, false);
  }
};

class CSetTriggerStepEditor : public CStepEditDialog {
 public:
  CSetTriggerStepEditor(CSetTriggerStep& s, const SStepEditRequest& r) : CStepEditDialog(21081, s, r) {
    Flag(s.trigger, 501);
  }
};

class CTempRampStepEditor : public CStepEditDialog {
 public:
  CTempRampStepEditor(CTempRampStep& s, const SStepEditRequest& r) : CStepEditDialog(21084, s, r) {
    CQdRadioField* type = Radio(s.rampType, 100, 102);
    CQdField* fields[] = {Number(103, s.targetTemperature, 104, 105), Number(106, s.heatingRate, 107, 108),
                          Number(109, s.holdTime, 110, 111)};
    // The kind without values leaves the three values as they are, unused.
    if (type)
      for (CQdField* f : fields)
        if (f) type->DisableWhenSelected(f, 102, false);
  }
};

// ---------------------------------------------------------------- dose, wait, markers

class CDoseStepEditor : public CStepEditDialog {
 public:
  CDoseStepEditor(CDoseStep& s, const SStepEditRequest& r) : CStepEditDialog(21082, s, r) {
    CQdRadioField* injection = Radio(s.injectionType, 123, 124);
    // The note on the syringe injection reads only while it is chosen.
    if (CQdField* note = AddField(new CQdStaticField(122)); injection && note)
      injection->EnableWhenSelected(note, 124, false);
    CQdRadioField* wait = Radio(s.waitAfterInjection, 116, 118);
    // Each hold time with its unit (statics 128, 127 and 126).
    for (int i = 0; i < 3; ++i) {
      CQdField* f = AddNumericEditField(119 + i, s.holdTimes[static_cast<size_t>(i)], 0, 128 - i);
      if (wait && f) wait->EnableWhenSelected(f, 116 + i, false);
    }
  }
};

class CWaitStepEditor : public CStepEditDialog {
 public:
  CWaitStepEditor(CWaitStep& s, const SStepEditRequest& r) : CStepEditDialog(21085, s, r) {
    if (s.waitType > 4) s.waitType = 0;
    CQdRadioField* type = AddRadioField(reinterpret_cast<int&>(s.waitType), 115, 119);
    CQdField* first = AddNumericEditField(122, s.firstHoldTime, 0, 113);
    CQdField* message = AddTextEditField(s.message, 200, 0, 120);
    CQdField* second = AddNumericEditField(123, s.secondHoldTime, 0, 114);
    if (type) {
      if (first) type->EnableWhenSelected(first, 115, false);
      if (message) type->EnableWhenSelected(message, 116, false);
      if (second) type->EnableWhenSelected(second, 118, false);
    }
  }
};

class CStartRecordStepEditor : public CStepEditDialog {
 public:
  CStartRecordStepEditor(CStartRecordStep& s, const SStepEditRequest& r) : CStepEditDialog(21080, s, r) {
    Number(100, s.interval, 101, 102);
  }
};

class CStartRepeatStepEditor : public CStepEditDialog {
 public:
  CStartRepeatStepEditor(CStartRepeatStep& s, const SStepEditRequest& r) : CStepEditDialog(21083, s, r), s_(s) {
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

namespace {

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
  Install<CGasCalStep, CGasCalStepEditor>(kCodeGasCal);
  Install<CLoopCalStep, CLoopCalStepEditor>(kCodeLoopCal);
  Install<CExperimentStep, CExperimentStepEditor>(kCodeExperiment);
  Install<CTerminationStep, CTerminationStepEditor>(kCodeTermination);
  Install<CFlowRampStep, CFlowRampStepEditor>(kCodeFlowRamp);
  Install<CGasFlowStep, CGasFlowStepEditor>(kCodeGasFlow);
  Install<CSetDetectorStep, CSetDetectorStepEditor>(kCodeSetDetector);
  Install<CSetValvesStep, CSetValvesStepEditor>(kCodeSetValves);
  Install<CDoseStep, CDoseStepEditor>(kCodeDose);
  Install<CStartRecordStep, CStartRecordStepEditor>(kCodeStartRecord);
  Install<CStartRepeatStep, CStartRepeatStepEditor>(kCodeStartRepeat);
  Install<CSetTriggerStep, CSetTriggerStepEditor>(kCodeSetTrigger);
  Install<CTempRampStep, CTempRampStepEditor>(kCodeTempRamp);
  Install<CWaitStep, CWaitStepEditor>(kCodeWait);
}

}  // namespace NFlowVostrik
